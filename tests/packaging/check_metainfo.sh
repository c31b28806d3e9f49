#!/usr/bin/env bash
# The AppStream metadata validates, names the desktop entry it belongs to (same id), carries
# the summary and description in the three languages, a screenshot, a content rating and the
# licences, its latest release is the project's version, and it offers the program for the
# USB device the udev rule is written for.
# Usage: check_metainfo.sh METAINFO DESKTOP_ENTRY VERSION UDEV_RULE
set -euo pipefail
source "$(dirname "$0")/common.sh"

metainfo=$1 desktop=$2 version=$3 rule=$4

command -v appstreamcli >/dev/null ||
    skip "appstreamcli is not installed (Debian package appstream; scripts/setup installs it)"

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"

id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
[ "$(basename "$desktop")" = "$id.desktop" ] || fail "the desktop entry is not named after $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "no launchable for $id.desktop"

for element in summary p caption; do
    for lang in ja zh_CN; do
        grep -q "<$element xml:lang=\"$lang\">" "$metainfo" || fail "no <$element> in $lang"
    done
done
for needed in '<screenshot type="default">' '<content_rating type="oars-1.1"' \
              '<project_license>MIT</project_license>' '<metadata_license>'; do
    grep -qF "$needed" "$metainfo" || fail "no $needed"
done
latest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)
[ "$latest" = "$version" ] || fail "the latest release is $latest, the project is $version"

# The modalias must match the devices the udev rule opens to the user: vendor 2B17, the
# product ids the link tries (0040 to 00FE).
vendor=$(sed -n 's/.*ATTRS{idVendor}=="\([0-9a-fA-F]*\)".*/\1/p' "$rule" | head -n 1)
[ -n "$vendor" ] || fail "no vendor id in $rule"
pattern=$(sed -n 's:.*<modalias>\(.*\)</modalias>.*:\1:p' "$metainfo")
[ -n "$pattern" ] || fail "no modalias"
matches() { case "$1" in $pattern) return 0 ;; *) return 1 ;; esac }
upper=$(tr 'a-f' 'A-F' <<<"$vendor")
for product in 0040 0041 007F 00A0 00FE; do
    matches "usb:v${upper}p${product}d0100dc00dsc00dp00ic03isc00ip00in00" ||
        fail "the modalias $pattern does not match product $product"
done
for product in 003F 0100 1040; do
    if matches "usb:v${upper}p${product}d0100dc00dsc00dp00ic03isc00ip00in00"; then
        fail "the modalias $pattern matches product $product, which no UPS has"
    fi
done
echo "AppStream metadata: ok"
