#!/usr/bin/env bash
# Installs the package that check_deb.sh built, runs the programs from /usr/bin, then removes
# and purges it and checks that none of its files is left. Needs root (CI runs as root); skips
# when the package is already installed from elsewhere, so a user's installation is never
# replaced.
# Usage: check_deb_install.sh PACKAGE_DIR VERSION yes|no(desktop program built)
set -euo pipefail
source "$(dirname "$0")/common.sh"

dir=$1 version=$2 gui=$3

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v dpkg >/dev/null || skip "dpkg is not installed"
debs=("$dir"/varnel_*.deb)
[ -f "${debs[0]}" ] || skip "no package in $dir: the package check was skipped"
deb=${debs[0]}

# One installation at a time on this machine, whichever build folder runs it.
exec 9>/run/lock/varnel-package-test.lock
flock --timeout 600 9 || fail "another installation test holds /run/lock/varnel-package-test.lock"

installed_status() { dpkg-query --show --showformat='${db:Status-Status}' varnel 2>/dev/null || true; }
case $(installed_status) in
    "" | not-installed) ;;
    *) skip "the package varnel is already on this machine ($(installed_status)); leaving it alone" ;;
esac

# dpkg refuses to run while apt or dpkg works elsewhere; wait for it a while.
run_dpkg() {
    local output
    for _ in $(seq 60); do
        if output=$(dpkg "$@" 2>&1); then
            return 0
        fi
        grep -q 'lock' <<<"$output" || { echo "$output" >&2; return 1; }
        sleep 5
    done
    echo "$output" >&2
    return 1
}

# Whatever happens from here on, the package does not stay installed.
cleanup() {
    case $(installed_status) in
        "" | not-installed) ;;
        *) run_dpkg --purge varnel >/dev/null || true ;;
    esac
}
trap cleanup EXIT
trap 'exit 1' INT TERM

run_dpkg --install "$deb" || fail "dpkg --install $deb"
[ "$(installed_status)" = installed ] || fail "after dpkg --install the package is $(installed_status)"

# The package's files as dpkg knows them (directories aside), before anything goes.
files=$(dpkg-query --listfiles varnel | while read -r path; do [ -d "$path" ] || echo "$path"; done)
[ -n "$files" ] || fail "dpkg lists no files for varnel"

out=$(/usr/bin/varnelctl --version) || fail "/usr/bin/varnelctl --version failed"
[ "$out" = "varnelctl $version" ] || fail "/usr/bin/varnelctl --version says \"$out\""
out=$(/usr/bin/varnel-vups --list-profiles) || fail "/usr/bin/varnel-vups --list-profiles failed"
grep -q '^zc-dk: ZC1500DK' <<<"$out" || fail "/usr/bin/varnel-vups --list-profiles:"$'\n'"$out"
if [ "$gui" = yes ]; then
    out=$(QT_QPA_PLATFORM=offscreen /usr/bin/varnel --version) || fail "/usr/bin/varnel --version failed"
    grep -q "$version" <<<"$out" || fail "/usr/bin/varnel --version says \"$out\""
fi
echo "installed: varnelctl and varnel-vups run from /usr/bin"
# Ansible finds the collection on its own system path, with nothing configured.
if command -v ansible-doc >/dev/null; then
    ansible_home=$(mktemp -d)
    out=$(env -u ANSIBLE_COLLECTIONS_PATH -u ANSIBLE_CONFIG HOME="$ansible_home" \
              ANSIBLE_HOME="$ansible_home" ansible-doc --list varnel.ups 2>&1) || true
    rm -rf "$ansible_home"
    grep -q '^varnel.ups.varnel_settings ' <<<"$out" ||
        fail "ansible-doc does not find the installed collection varnel.ups:"$'\n'"$out"
    echo "installed: Ansible finds the collection varnel.ups"
fi

if command -v cockpit-bridge >/dev/null; then
    out=$(cockpit-bridge --packages 2>&1) || fail "cockpit-bridge --packages failed:"$'\n'"$out"
    grep -q '^varnel[[:space:]].*/usr/share/cockpit/varnel' <<<"$out" ||
        fail "Cockpit does not find the installed page varnel:"$'\n'"$out"
    echo "installed: Cockpit finds the page varnel"
fi

run_dpkg --remove varnel || fail "dpkg --remove varnel"
run_dpkg --purge varnel || fail "dpkg --purge varnel"
[ "$(installed_status)" = "" ] || [ "$(installed_status)" = not-installed ] ||
    fail "after dpkg --purge the package is $(installed_status)"
left=$(while read -r path; do [ ! -e "$path" ] || echo "$path"; done <<<"$files")
[ -z "$left" ] || fail "left behind after purging:"$'\n'"$left"
[ ! -e /usr/share/doc/varnel ] || fail "/usr/share/doc/varnel is left behind"
echo "removed and purged: nothing left"
