#!/usr/bin/env bash
# Builds the Debian package with CPack from the build folder and checks it: the control fields,
# the dependencies computed from the shared libraries, the maintainer scripts, every file and
# its mode, and lintian (no errors, no warnings).
# Usage: check_deb.sh BUILD_DIR OUTPUT_DIR VERSION yes|no(desktop program built)
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=$1 out=$2 version=$3 gui=$4

command -v dpkg-deb >/dev/null ||
    skip "dpkg-deb is not installed: no Debian package can be built here"
command -v dpkg-shlibdeps >/dev/null ||
    skip "dpkg-shlibdeps is not installed (Debian package dpkg-dev; scripts/setup installs it)"

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack -G DEB:"$'\n'"$(cat "$out/cpack.log")"
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made ${#debs[@]} packages: ${debs[*]}"
fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "varnel_${version}_${arch}.deb" ] || fail "package file $(basename "$deb")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Suggests)" = cockpit ] || fail "Suggests: $(field Suggests), not cockpit"
for f in Maintainer Section Priority Description; do
    [ -n "$(field $f)" ] || fail "no $f field"
done
# The dependencies come from the programs' shared libraries, not from a hand-written list.
depends=$(field Depends)
packages=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
needed="libc6 libstdc++6 libhidapi-hidraw0 libsystemd0"
[ "$gui" = yes ] && needed+=" libqt6widgets6"
for package in $needed; do
    grep -qxF "$package" <<<"$packages" || fail "Depends lacks $package: $depends"
done

# Maintainer scripts: present, executable, valid shell.
control=$out/control
dpkg-deb --control "$deb" "$control"
for script in postinst postrm; do
    [ -x "$control/$script" ] || fail "$script is missing or not executable"
    sh -n "$control/$script" || fail "$script is not valid sh"
done

# Every file, with its mode and owner; directories aside.
expected="-rwxr-xr-x root/root ./usr/bin/varnelctl
-rwxr-xr-x root/root ./usr/bin/varnel-vups
-rw-r--r-- root/root ./usr/lib/systemd/catalog/varnel.catalog
-rw-r--r-- root/root ./usr/lib/udev/rules.d/60-varnel.rules
-rw-r--r-- root/root ./usr/share/bash-completion/completions/varnelctl
-rw-r--r-- root/root ./usr/share/doc/varnel/README.md
-rw-r--r-- root/root ./usr/share/doc/varnel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/varnel/copyright
-rw-r--r-- root/root ./usr/share/doc/varnel/varnelctl-output.schema.json
-rw-r--r-- root/root ./usr/share/man/man1/varnelctl.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/varnel-vups.1.gz"
collection=./usr/share/ansible/collections/ansible_collections/varnel/ups
for file in README.md galaxy.yml meta/runtime.yml plugins/doc_fragments/varnelctl.py \
    plugins/module_utils/varnelctl.py \
    plugins/modules/varnel_info.py plugins/modules/varnel_settings.py; do
    expected+=$'\n'"-rw-r--r-- root/root $collection/$file"
done
# The Cockpit page: only what the build made of it.
for file in manifest.json index.html index.js index.css po.ja.js po.zh_CN.js; do
    expected+=$'\n'"-rw-r--r-- root/root ./usr/share/cockpit/varnel/$file"
done
if [ "$gui" = yes ]; then
    expected+="
-rwxr-xr-x root/root ./usr/bin/varnel
-rw-r--r-- root/root ./usr/share/man/man1/varnel.1.gz
-rw-r--r-- root/root ./usr/share/applications/io.github.varnel.Varnel.desktop
-rw-r--r-- root/root ./usr/share/metainfo/io.github.varnel.Varnel.metainfo.xml
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/varnel.svg"
    for size in 16 24 32 48 64 128 256; do
        expected+=$'\n'"-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/varnel.png"
    done
fi
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }')
compare_lists "the expected files" "$expected" "$(basename "$deb")" "$files" ||
    fail "the package's files are not the expected ones"

# Compressed files really are gzip data, and the programs are stripped.
data=$out/data
dpkg-deb --extract "$deb" "$data"
for gz in "$data"/usr/share/man/man1/*.gz "$data"/usr/share/doc/varnel/changelog.gz; do
    gzip -t "$gz" || fail "$gz is not gzip data"
done
zcat "$data/usr/share/doc/varnel/changelog.gz" | head -1 | grep -q "^varnel ($version) " ||
    fail "the changelog's latest entry is not for $version: $(zcat "$data/usr/share/doc/varnel/changelog.gz" | head -1)"
# Stripped, without the compilers' .comment, and hardened as Debian builds its programs:
# position-independent, relocations read-only and bound at start, buffer functions checked.
for program in "$data"/usr/bin/*; do
    sections=$(readelf -S "$program")
    if grep -q '\.debug_info' <<<"$sections"; then fail "$program is not stripped"; fi
    if grep -q ' \.comment ' <<<"$sections"; then fail "$program has a .comment section"; fi
    # (Output read whole before grep -q: with pipefail an early grep would fail the pipe.)
    header=$(readelf -h "$program") segments=$(readelf -l "$program")
    dynamic=$(readelf -d "$program") symbols=$(readelf --dyn-syms -W "$program")
    grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position-independent"
    grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
    grep -q -E 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$program is not bound now"
    grep -q -E '__[a-z_]+_chk@' <<<"$symbols" ||
        fail "$program calls no checked buffer function (_FORTIFY_SOURCE)"
    grep -q '__stack_chk_fail@' <<<"$symbols" || fail "$program has no stack protector"
done

if command -v lintian >/dev/null; then
    # The tags are shown, info tags included; an error or a warning fails the check.
    status=0
    report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || status=$?
    grep -v '^running with root privileges' <<<"$report" || true
    [ $status -eq 0 ] || fail "lintian reports errors or warnings (above)"
    for tag in hardening-no-bindnow hardening-no-fortify-functions hardening-no-relro \
               hardening-no-pie binary-has-unneeded-section; do
        if grep -q -- "$tag" <<<"$report"; then fail "lintian: $tag"; fi
    done
else
    echo "NOTE: lintian is not installed (scripts/setup installs it): lintian not run"
fi
echo "package $(basename "$deb"): ok"
