# shellcheck shell=bash
# Helpers shared by the packaging checks (sourced).

# CTest's SKIP_RETURN_CODE for these checks.
readonly SKIP=77

skip() {
    echo "SKIPPED: $*"
    exit $SKIP
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Prints the lines only in the first or only in the second sorted list, labelled; returns 1
# when the lists differ.
compare_lists() {
    local label1=$1 list1=$2 label2=$3 list2=$4 only1 only2
    only1=$(comm -23 <(printf '%s\n' "$list1" | sed '/^$/d' | sort -u) \
                     <(printf '%s\n' "$list2" | sed '/^$/d' | sort -u))
    only2=$(comm -13 <(printf '%s\n' "$list1" | sed '/^$/d' | sort -u) \
                     <(printf '%s\n' "$list2" | sed '/^$/d' | sort -u))
    [ -z "$only1$only2" ] && return 0
    [ -n "$only1" ] && printf 'only in %s:\n%s\n' "$label1" "$(sed 's/^/  /' <<<"$only1")" >&2
    [ -n "$only2" ] && printf 'only in %s:\n%s\n' "$label2" "$(sed 's/^/  /' <<<"$only2")" >&2
    return 1
}
