#!/usr/bin/env bash
# The collection varnel.ups on a mixed fleet: three hosts (local connection), each with its own
# varnel-vups of a different profile on its own pseudo-terminal, one of them refusing a write.
# The playbooks assert what they find; this script runs them in order:
#   info.yml                       varnel_info equals varnelctl show
#   fleet.yml --check --diff       the dry run: reads only, says what would change
#   fleet.yml                      writes exactly the differing settings; the refusing host
#                                  fails alone, naming the setting
#   fleet.yml                      the second run changes nothing and writes nothing
#   failures.yml                   an unknown key and a rejected value fail before anything is
#                                  sent; src: behaves like settings:
#   journal.yml                    a change that the system journal cannot take is a warning
# The hosts run in parallel (forks), so a run takes about one host's time.
# Usage: run_playbooks.sh VARNELCTL VARNEL_VUPS COLLECTIONS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

varnelctl=$(realpath "$1") vups=$(realpath "$2") collections=$(realpath "$3")
[ -x /usr/bin/python3 ] || fail "/usr/bin/python3 is missing: the modules run with it"

work=$(mktemp -d)
pids=()
stop_upss() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop_upss EXIT
ansible_environment "$collections" "$work"

# name profile [fault options...]: starts a virtual UPS and waits for its pseudo-terminal.
start_ups() {
    local name=$1 profile=$2
    shift 2
    "$vups" --profile "$profile" --transcript "$work/$name.transcript" "$@" \
        >"$work/$name.pty" 2>"$work/$name.log" &
    pids+=($!)
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/$name.pty" ] && break
        sleep 0.1
    done
    head -1 "$work/$name.pty" | grep -q '^/dev/' ||
        fail "$name: varnel-vups did not start: $(cat "$work/$name.log")"
}
start_ups ups-4dk zc-4dk
start_ups ups-dk zc-dk
# This UPS answers "NAK" to every write of the reboot delay.
start_ups ups-t3qe t3qe --nak 'RBD*'

pty() { head -1 "$work/$1.pty"; }
cat >"$work/inventory.yml" <<YAML
ups:
  vars:
    ansible_connection: local
    ansible_python_interpreter: /usr/bin/python3
    varnelctl: $varnelctl
    work: $work
  hosts:
    ups-4dk:
      varnel_port: $(pty ups-4dk)
      transcript: $work/ups-4dk.transcript
      # RBD 000, SS 1, BUT 0000, BLD 030 before
      fleet_changes: [RBD, BUT]
      fleet_writes: [RBD045, "BUT:120"]
      # The memo as the UPS holds it, without its filling blanks: no change.
      src_file: "RBD,045\r\nSS,1\r\nMemRMemW,Server room A\r\nBUT,:120\r\nBLD,040\r\n"
    ups-dk:
      varnel_port: $(pty ups-dk)
      transcript: $work/ups-dk.transcript
      # RBD 030, SS 2, BUT :300, BLD 030 before
      fleet_changes: [RBD, SS, BUT]
      fleet_writes: [RBD045, SS1, "BUT:120"]
      src_file: "RBD,045\r\nSS,1\r\nBUT,:120\r\nBLD,040\r\n"
    ups-t3qe:
      varnel_port: $(pty ups-t3qe)
      transcript: $work/ups-t3qe.transcript
      # RBD 000 (its writes refused), SS 1, BUT :060, BLD 030 before
      refuses: RBD
      fleet_changes: [RBD, BUT]
      fleet_writes: [RBD045, "BUT:120"]
      src_file: "RBD,045\r\nSS,1\r\nBUT,:120\r\nBLD,040\r\n"
YAML

play() {
    echo "=== ansible-playbook $*"
    ansible-playbook -i "$work/inventory.yml" "$@" || fail "ansible-playbook $*"
}
play "$here/info.yml"
play --check --diff "$here/fleet.yml" -e phase=check
play "$here/fleet.yml" -e phase=first
play "$here/fleet.yml" -e phase=second
play "$here/failures.yml"

# A varnelctl that reaches no system journal: where one runs, the real varnelctl with the
# journal's sockets hidden behind an empty folder of its own (a mount namespace; needs root).
unrecorded=$work/varnelctl-unrecorded
if [ ! -e /run/systemd/journal/socket ]; then
    ln -s "$varnelctl" "$unrecorded"
elif [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    cat >"$unrecorded" <<SH
#!/bin/sh
exec unshare -m -- sh -c 'mount -t tmpfs none /run/systemd/journal && exec "\$0" "\$@"' \
    "$varnelctl" "\$@"
SH
    chmod +x "$unrecorded"
else
    unrecorded=""
    echo "=== journal.yml skipped: a system journal runs here, and hiding it needs root"
fi
[ -z "$unrecorded" ] || play "$here/journal.yml" -e unrecorded_varnelctl="$unrecorded"
echo "the fleet's playbooks: ok"
