#!/usr/bin/env bash
# Runs the README's run command as a newcomer would, on a virtual display of
# its own: the demo trial service answers, the program's window appears and
# stays up, and closing the window (as a window manager's close button does)
# ends the program, the demo and the command with status 0.
#   tests/scripts/run_check.sh            scripts/run (the Qt window)
#   tests/scripts/run_check.sh --windows  scripts/windows --run (under Wine)
set -uo pipefail
cd "$(dirname "$0")/../.."

usage() { local code=${1:-2}; echo "usage: tests/scripts/run_check.sh [--windows]" >&$((code ? 2 : 1)); exit "$code"; }
command=(scripts/run)
case "${1:-}" in
    "") ;;
    --windows) command=(scripts/windows --run) ;;
    -h|--help) usage 0 ;;
    *) usage ;;
esac
[[ $# -le 1 ]] || usage

# As a newcomer has it: no test settings for Qt.
unset QT_QPA_PLATFORM
port=${TRIALDESK_DEMO_PORT:-47380}
close_window=tests/scripts/close_window.py
log=$(mktemp)
xvfb_pid=
run_pid=
finish() {
    [[ -n $run_pid ]] && kill -- -"$run_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$log"
}
trap finish EXIT
fail() {
    echo "FAIL: ${command[*]}: $*"
    echo "--- what it printed (last lines):"
    tail -n 30 "$log"
    exit 1
}

# A display of its own, on the first free number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
[[ -s $display_file ]] || fail "no virtual display"
export DISPLAY=":$(head -n 1 "$display_file")"
rm -f "$display_file"

# In a process group of its own, so that whatever it leaves can be ended.
setsid "${command[@]}" >"$log" 2>&1 </dev/null &
run_pid=$!

# It builds first: minutes on a fresh machine.
demo_seen=false
for _ in $(seq 1800); do
    grep -q "serving on" "$log" && { demo_seen=true; break; }
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.5
done
$demo_seen || fail "the demo service never said it was serving"

answer=$(curl -s --max-time 10 -o /dev/null -w '%{http_code}' -H "Host: list.trialdesk.localhost:$port" \
         "http://127.0.0.1:$port/list-1.html?type=0&keyword=")
[[ $answer == 200 ]] || fail "the demo service answered a listing page with '$answer'"

shown=0
for _ in $(seq 120); do
    shown=$("$close_window" find TrialDesk 2>/dev/null || echo 0)
    [[ $shown -ge 1 ]] && break
    kill -0 "$run_pid" 2>/dev/null || fail "ended before its window appeared"
    sleep 0.5
done
[[ $shown -ge 1 ]] || fail "no TrialDesk window appeared within a minute of the demo"

sleep 4
kill -0 "$run_pid" 2>/dev/null || fail "ended by itself a few seconds after its window appeared"
[[ $("$close_window" find TrialDesk) -ge 1 ]] || fail "its window went away by itself"

"$close_window" close TrialDesk || fail "could not ask the window to close"
# Closing opens the publisher's page; where no browser is installed (as on
# a build machine) a message box says so and waits: a user reads and closes it.
for _ in $(seq 60); do
    kill -0 "$run_pid" 2>/dev/null || break
    if [[ $("$close_window" find 打开网页) -ge 1 ]]; then
        echo "closing: no browser here, the program said so in a message box"
        "$close_window" close 打开网页 || true
    fi
    sleep 0.5
done
kill -0 "$run_pid" 2>/dev/null && fail "still running 30 s after its window was closed"
wait "$run_pid"
status=$?
run_pid=
[[ $status -eq 0 ]] || fail "ended with status $status after its window was closed"
if curl -s --max-time 5 -o /dev/null "http://127.0.0.1:$port/" -H "Host: list.trialdesk.localhost:$port"; then
    fail "the demo service still answers after the command ended"
fi
echo "run check passed: ${command[*]}"
