#!/usr/bin/env bash
# The house drawing, checked on the source tree: Qt is included only under gui/ (and the tests
# and benchmarks of gui/), and includes run downwards, so that the folder a file sits in says which layer it
# belongs to and what it may use.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

status=0
complain() {
    echo "$1" >&2
    printf '%s\n' "$2" | sed 's/^/  /' >&2
    status=1
}

sources=$(git ls-files '*.h' '*.cpp' '*.h.in' 2>/dev/null ||
          find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
          sed 's#^\./##')

# A Qt header: <QWidget>, <QtCore/...>, <qpa/...>, or "ui_*.h" from a Qt form.
qt=$(printf '%s\n' "$sources" | grep -v -E '^(gui|tests/gui|bench/gui)/' |
     xargs -r grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]|Qt[A-Za-z]*/|qpa/)' || true)
[ -z "$qt" ] || complain "Qt included outside gui/:" "$qt"

# folder: the project folders its files must not include
rules=(
    "base:link model items definitions resources layout binders app gui tools"
    "link:model items definitions layout binders app gui tools"
    "resources:link model items definitions layout binders app gui tools"
    "model:layout binders app gui tools"
    "items:layout binders app gui tools"
    "definitions:layout binders app gui tools"
    "layout:base link model items definitions resources binders app gui tools"
    "binders:layout app gui tools"
    "app:layout binders gui tools"
    "tools:layout gui"
)
for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    pattern=$(tr ' ' '|' <<<"${rule#*:}")
    bad=$(printf '%s\n' "$sources" | grep -E "^$folder/" |
          xargs -r grep -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" || true)
    [ -z "$bad" ] || complain "$folder/ includes a folder above or beside it (${rule#*:}):" "$bad"
done
exit $status
