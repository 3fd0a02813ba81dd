# shellcheck shell=bash
# Helpers to run the window program on a virtual X display; sourced by the scripts that need one.
# They set DISPLAY, remember what they started and end it again in stop_started.

started_pids=""

# Starts Xvfb on the first display number that nobody uses and exports DISPLAY.
start_xvfb() {
    local display=99
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    started_pids="$! $started_pids"
    export DISPLAY=":$display"
    # The socket shows before the server answers: a program started in between cannot connect.
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$display" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}

# Starts a program in the background and remembers it; its pid is in started_pid.
start_program() {
    "$@" &
    started_pid=$!
    started_pids="$started_pid $started_pids"
}

# Waits for a window whose title matches the regular expression $1, of the program $2, to show;
# prints the window's id.
wait_for_window() {
    local title=$1 pid=$2 window
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed" >&2; return 1; }
        sleep 0.1
    done
    echo "no window titled $title showed" >&2
    return 1
}

# Ends what these helpers started, newest first; a failing kill or wait must not stop the
# clean-up halfway.
stop_started() {
    set +e
    for pid in $started_pids; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    started_pids=""
    return 0
}
