#!/usr/bin/env bash
# The journal daemon for the change-journal tests, where none runs (a container, CI):
#   journald.sh start STATE_DIR   starts systemd-journald when no journal answers
#   journald.sh stop STATE_DIR    stops the one `start` started, and only that one
# A journal that already answers (a machine running systemd) is used as it is and left alone.
# Without root, or without the daemon, nothing is started and the journal tests skip, saying
# why; under CI (CI=true) a daemon that cannot be started fails the set-up instead.
set -uo pipefail

action=${1:?start or stop}
state=${2:?state folder}
pidfile="$state/journald.pid"
daemon=/lib/systemd/systemd-journald

# Whether journald takes connections: a stream connection, as systemd-cat makes, with nothing
# written to the journal.
answers() { systemd-cat -t varnel-journal-probe true 2>/dev/null; }

case "$action" in
start)
    mkdir -p "$state"
    rm -f "$pidfile"
    if answers; then
        echo "journald.sh: the system journal answers; using it"
        exit 0
    fi
    why=""
    if [ "$(id -u)" -ne 0 ]; then
        why="not root"
    elif [ ! -x "$daemon" ]; then
        why="$daemon is missing (scripts/setup installs systemd)"
    else
        # Its own session, so that ctest's process group ending does not reach it before stop.
        setsid "$daemon" </dev/null >"$state/journald.log" 2>&1 &
        echo $! >"$pidfile"
        for _ in $(seq 100); do
            answers && break
            sleep 0.1
        done
        if answers; then
            echo "journald.sh: started systemd-journald (pid $(cat "$pidfile"))"
            exit 0
        fi
        why="systemd-journald did not come up: $(tail -3 "$state/journald.log" 2>/dev/null)"
    fi
    echo "journald.sh: no system journal, and none started: $why; the journal tests skip"
    [ "${CI:-}" = "true" ] && exit 1
    exit 0
    ;;
stop)
    [ -f "$pidfile" ] || exit 0
    pid=$(cat "$pidfile")
    rm -f "$pidfile"
    kill "$pid" 2>/dev/null || exit 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || exit 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    exit 0
    ;;
*)
    echo "usage: journald.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
