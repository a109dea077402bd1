#!/usr/bin/env bash
# Starts or stops a private X server (Xvfb) with a real window manager (openbox) for the
# tests that need one. Usage: xserver.sh start|stop STATE_DIR [WIDTHxHEIGHT]
# start writes STATE_DIR/xserver.env, which run.sh reads. The screen is 1280x1024 unless given.
set -euo pipefail
action=$1
state=$2
size=${3:-1280x1024}
mkdir -p "$state"

stop() {
    for f in "$state"/openbox.pid "$state"/xvfb.pid; do
        [[ -f $f ]] || continue
        kill "$(cat "$f")" 2>/dev/null || true
        rm -f "$f"
    done
    rm -f "$state/xserver.env"
}

case $action in
start)
    stop
    # The first display number that no other server holds.
    n=90
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    # -noreset: without it the server resets when its last client leaves, and the window
    # manager, connecting just after the check below has left, can find it resetting.
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    # Deadlines of 30 s for a loaded machine: the suite runs other servers and browsers beside.
    for _ in $(seq 300); do
        xdpyinfo -display ":$n" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo -display ":$n" >/dev/null 2>&1 || { cat "$state/xvfb.log"; stop; exit 1; }

    runtime="$state/runtime"
    mkdir -p "$runtime" && chmod 700 "$runtime"
    DISPLAY=":$n" XDG_RUNTIME_DIR="$runtime" openbox --sm-disable >"$state/openbox.log" 2>&1 &
    echo $! >"$state/openbox.pid"
    # openbox is ready once it has claimed the window manager selection; one that ends or
    # never claims it is said with its own words.
    managing() { xprop -display ":$n" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    for _ in $(seq 300); do
        managing || ! kill -0 "$(cat "$state/openbox.pid")" 2>/dev/null && break
        sleep 0.1
    done
    managing || { echo "openbox did not start:"; cat "$state/openbox.log"; stop; exit 1; } >&2
    echo "export DISPLAY=:$n" >"$state/xserver.env"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR [WIDTHxHEIGHT]" >&2
    exit 2
    ;;
esac
