# shellcheck shell=bash
# What the Ansible checks share (sourced): the skip rule and a controller that reads nothing of
# the user's set-up, reaches no network and finds the collection in the source tree.

# skip, fail: as the packaging checks do.
source "$(dirname "${BASH_SOURCE[0]}")/../packaging/common.sh"

# Sets up the environment of ansible and ansible-doc: the collection from COLLECTIONS (the
# source tree's ansible/ folder) and nothing else, configuration and temporary files under WORK,
# a fixed UTF-8 locale with English messages.
ansible_environment() {
    local collections=$1 work=$2
    command -v ansible-playbook >/dev/null || skip "ansible-playbook is not installed" \
        "(Debian package ansible-core; scripts/setup installs it)"
    mkdir -p "$work/home" "$work/tmp"
    cat >"$work/ansible.cfg" <<CFG
[defaults]
forks = 10
retry_files_enabled = False
deprecation_warnings = False
nocolor = True
CFG
    export ANSIBLE_CONFIG=$work/ansible.cfg
    export ANSIBLE_HOME=$work/home
    export ANSIBLE_LOCAL_TEMP=$work/tmp
    export ANSIBLE_REMOTE_TEMP=$work/tmp
    export ANSIBLE_COLLECTIONS_PATH=$collections
    export ANSIBLE_COLLECTIONS_SCAN_SYS_PATH=False
    export ANSIBLE_GALAXY_SERVER_LIST=
    export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
    unset LC_MESSAGES
}
