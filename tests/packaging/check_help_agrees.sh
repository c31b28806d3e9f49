#!/usr/bin/env bash
# A program's --help, its manual page and (for varnelctl) its bash completion name the same
# options, log flags and commands.
# Usage: check_help_agrees.sh PROGRAM MANUAL_PAGE [COMPLETION_FILE]
set -euo pipefail
source "$(dirname "$0")/common.sh"

program=$1 page=$2 completion=${3:-}
name=$(basename "$program")

help=$(QT_QPA_PLATFORM=offscreen "$program" --help) || fail "$name --help failed"
[ -n "$help" ] || fail "$name --help printed nothing"
# The page as plain text (roff's escaped hyphens and font changes removed), without the
# section on access rights, which shows commands of other programs (udevadm, cmake).
manual=$(sed -e '/^\.SH ACCESS RIGHTS/,/^\.SH /{/^\.SH ACCESS RIGHTS/d;/^\.SH /!d}' \
             -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$page")

# Long options: every "--name" mentioned.
long_options() { grep -oE -- '--[a-z][a-z0-9-]*[a-z0-9]' | sort -u; }
# The desktop program's log flags ("/L", "-LOG", "/t" ...), each by its one-letter name.
log_flags() {
    grep -oE '(^|[^-/A-Za-z0-9])[/-][A-Za-z]+' | sed -E 's/^.?[/-]//' | tr a-z A-Z |
        grep -xE 'L|LOG|F|FILE|T|TIME|C|CLOSE' | cut -c1 | sort -u || true
}
# varnelctl's commands: in --help the lines under "Commands:", in the page the .TP items of
# the COMMANDS section.
help_commands() { sed -n '/^Commands:/,/^$/p' | sed -nE 's/^  ([a-z][a-z-]*).*/\1/p' | sort -u; }
manual_commands() {
    sed -n '/^\.SH COMMANDS/,/^\.SH /p' | sed -n '/^\.TP/{n;p}' |
        sed -E 's/^\.[A-Z]+ +"?([a-z][a-z-]*).*/\1/' | sort -u
}

status=0
compare_lists "$name --help" "$(long_options <<<"$help")" "$page" "$(long_options <<<"$manual")" ||
    { echo "$name: the long options differ" >&2; status=1; }
compare_lists "$name --help" "$(log_flags <<<"$help")" "$page" "$(log_flags <<<"$manual")" ||
    { echo "$name: the log flags differ" >&2; status=1; }

if grep -q '^Commands:' <<<"$help"; then
    commands=$(help_commands <<<"$help")
    compare_lists "$name --help" "$commands" "$page" "$(manual_commands <<<"$manual")" ||
        { echo "$name: the commands differ" >&2; status=1; }
fi

if [ -n "$completion" ]; then
    # What the completion offers at the command, at an option, and at an option after load and
    # after set.
    offer() {
        bash -c 'source "$1"; shift
                 COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _varnelctl
                 printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@"
    }
    compare_lists "$name --help" "$commands" "$completion" "$(offer varnelctl '')" ||
        { echo "$name: the completion's commands differ" >&2; status=1; }
    compare_lists "$name --help" "$(long_options <<<"$help")" "$completion" \
        "$(offer varnelctl --; offer varnelctl load file --; offer varnelctl set --
           offer varnelctl history --)" ||
        { echo "$name: the completion's options differ" >&2; status=1; }
fi
[ $status -eq 0 ] && echo "$name: --help, manual page${completion:+ and completion} agree"
exit $status
