#!/usr/bin/env bash
# The manual pages format without a warning from man (groff), the check lintian makes.
# Usage: check_man_pages.sh PAGE...
set -euo pipefail
source "$(dirname "$0")/common.sh"

command -v man >/dev/null || skip "man is not installed (Debian package man-db; scripts/setup installs it)"

status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || true
    if [ -n "$warnings" ]; then
        echo "$page:"$'\n'"$warnings" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "manual pages: no warnings"
exit $status
