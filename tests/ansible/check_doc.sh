#!/usr/bin/env bash
# The collection's modules document themselves: ansible-doc lists and renders both.
# Usage: check_doc.sh COLLECTIONS_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"

collections=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ansible_environment "$collections" "$work"

listed=$(ansible-doc --list varnel.ups 2>&1) || fail "ansible-doc --list: $listed"
for module in varnel_info varnel_settings; do
    grep -q "^varnel.ups.$module " <<<"$listed" || fail "ansible-doc does not list $module: $listed"
    doc=$(ansible-doc "varnel.ups.$module" 2>&1) || fail "ansible-doc varnel.ups.$module: $doc"
    for part in "OPTIONS" "EXAMPLES" "RETURN VALUES" "port" "varnelctl" "check_mode" "C.UTF-8"; do
        grep -qF -- "$part" <<<"$doc" || fail "ansible-doc varnel.ups.$module lacks \"$part\""
    done
done
echo "ansible-doc renders varnel.ups.varnel_info and varnel.ups.varnel_settings"
