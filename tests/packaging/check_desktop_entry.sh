#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, starts the program by the name it is
# installed under and names the icon; every PNG of the icon has the size its name says.
# Usage: check_desktop_entry.sh DESKTOP_FILE ICON_DIR SIZE...
set -euo pipefail
source "$(dirname "$0")/common.sh"

entry=$1 icons=$2
shift 2

command -v desktop-file-validate >/dev/null ||
    skip "desktop-file-validate is not installed (Debian package desktop-file-utils; scripts/setup installs it)"

# It prints errors, warnings and hints; a clean entry prints nothing.
report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate $entry:"$'\n'"$report"

field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Exec)" = varnel ] || fail "Exec is \"$(field Exec)\", not the installed program varnel"
[ "$(field Icon)" = varnel ] || fail "Icon is \"$(field Icon)\", not the installed icon varnel"
for key in 'Name[ja]' 'Name[zh_CN]' 'Comment[ja]' 'Comment[zh_CN]'; do
    [ -n "$(field "${key/[/\\[}")" ] || fail "$key is missing"
done

# A PNG's width and height are the big-endian 32-bit numbers at bytes 16 and 20.
for size in "$@"; do
    png=$icons/varnel-$size.png
    [ -f "$png" ] || fail "$png is missing"
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    if [ "$width" != "$size" ] || [ "$height" != "$size" ]; then
        fail "$png is ${width}x${height}, not ${size}x${size}"
    fi
done
echo "desktop entry and icon: ok"
