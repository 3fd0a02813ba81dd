#!/bin/sh
# Starts the window program, sends it a termination signal once it handles one, and expects the
# ordinary exit of a closed window. Usage: termination_signal_test.sh PROGRAM SIGNAL-NUMBER
program=$1
number=$2
QT_QPA_PLATFORM=offscreen "$program" &
pid=$!

# Bit n-1 of the caught-signal mask stands for signal n.
caught=0
attempts=0
while [ "$caught" = 0 ] && [ "$attempts" -lt 600 ]; do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$mask" ] && [ $(( (0x$mask >> (number - 1)) & 1 )) = 1 ]; then caught=1; fi
    [ "$caught" = 1 ] || { sleep 0.1; attempts=$((attempts + 1)); }
done
if [ "$caught" = 0 ]; then
    echo "the program never installed a handler for signal $number"
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi

kill -"$number" "$pid"
wait "$pid"
status=$?
echo "exit status after signal $number: $status"
[ "$status" = 0 ]
