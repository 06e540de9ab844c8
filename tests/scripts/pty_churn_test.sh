#!/usr/bin/env bash
# The serial, mount and GPS suites beside a program that opens and closes
# pseudo-terminals all the while, as other programs on a shared machine do.
# The kernel gives the lowest free number to the next terminal opened
# anywhere, so a test that opened a closed terminal's /dev/pts path again
# would meet this program's terminal (locked, as a program that owns its
# line locks it) instead of its own device gone. Every suite passes.
# Arguments: the test programs test_scope and test_settings of a build.
set -uo pipefail
scope=${1:?usage: pty_churn_test.sh TEST_SCOPE TEST_SETTINGS}
settings=${2:?usage: pty_churn_test.sh TEST_SCOPE TEST_SETTINGS}
work=$(mktemp -d)
churn=""
cleanup() {
  [[ -n "$churn" ]] && kill "$churn" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Opens terminals in batches of 32 (each takes the lowest number free, a
# number a test let go among them), holds them 4 ms, closes them and starts
# again: a closed number is soon this program's, most of the time. Ends when
# asked or after ten minutes.
python3 - "$work/stop" "$work/opened" <<'PY' &
import fcntl, os, sys, time
stop, opened = sys.argv[1], sys.argv[2]
end = time.monotonic() + 600
count = 0
while time.monotonic() < end and not os.path.exists(stop):
    held = []
    for _ in range(32):
        master, slave = os.openpty()
        fcntl.flock(slave, fcntl.LOCK_EX | fcntl.LOCK_NB)
        held += [master, slave]
    count += 32
    time.sleep(0.004)
    for fd in held:
        os.close(fd)
    if count % 3200 == 0:
        with open(opened + ".tmp", "w") as f:
            f.write(str(count))
        os.replace(opened + ".tmp", opened)
PY
churn=$!
# The churn is under way before the suites start.
for _ in $(seq 600); do [[ -s "$work/opened" ]] && break; sleep 0.05; done
if [[ ! -s "$work/opened" ]]; then echo "the terminal loop did not start"; exit 1; fi

# The suites that open simulated devices, two runs of each side by side so
# that they take each other's numbers too; the test whose device goes away
# and is opened again, fifty times (it takes a fifth of a second).
scope_suites='PtyTest.*:PtyRead.*:ProtocolPtyTest.*:EncoderPtyTest.*:GpsPtyTest.*'
scope_suites+=':MountFaultRoad.EveryFamilysConnectFailureNamesThePortAndTheReason'
settings_suites='LocationFormTest.Gps*'
pids=()
for run in 1 2; do
  "$scope" --gtest_filter="$scope_suites" > "$work/scope$run.log" 2>&1 &
  pids+=($!)
  "$scope" --gtest_filter=MountFaultRoad.APortThatGoesAwayIsSaidAsSuch --gtest_repeat=50 \
    > "$work/gone$run.log" 2>&1 &
  pids+=($!)
  "$settings" --gtest_filter="$settings_suites" > "$work/settings$run.log" 2>&1 &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
touch "$work/stop"
wait "$churn" 2>/dev/null
churn=""
opened=$(cat "$work/opened")
echo "the terminal loop opened $opened terminals meanwhile"
for log in "$work"/*.log; do
  echo "$(basename "$log" .log): $(grep -c '^\[       OK \]' "$log") passed, $(grep -c '^\[  FAILED  \] .* ms)$' "$log") failed"
done
if ((failed)); then
  for log in "$work"/*.log; do
    grep -q '^\[  FAILED' "$log" && { echo "--- $(basename "$log")"; grep -B2 -A12 'Failure' "$log" | head -n 80; }
  done
  echo "FAIL: a suite failed beside the terminal loop"
  exit 1
fi
echo "all passed"
