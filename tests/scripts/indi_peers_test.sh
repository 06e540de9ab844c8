#!/usr/bin/env bash
# Clients of each family that no one here wrote, Debian's INDI drivers, against
# mountsim on a pseudo-terminal: each connects, reads the position and sends a
# goto to 5 h, +30 degrees, which the mount reaches. Skipped (code 77) without
# the indi-bin package.
set -uo pipefail
mountsim=${1:?usage: indi_peers_test.sh MOUNTSIM}
command -v indiserver > /dev/null || { echo "indi-bin is not installed"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The drivers keep their settings under ~/.indi: here, in the work folder.
export HOME="$work"
failed=0
port=$((7700 + RANDOM % 200))

# value PORT PROPERTY: one property's value, empty when the server has none.
value() { indi_getprop -1 -p "$1" -t 2 "$2" 2> /dev/null; }

near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }

# family DRIVER DEVICE PROTOCOL DONE: DONE "state" waits for the goto's
# property to turn Ok, "place" for the position to reach the target.
family() {
  local driver=$1 dev=$2 protocol=$3 done=$4
  port=$((port + 1))
  # A port no other server (another run of this test) listens on.
  while (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; do port=$((port + 1)); done
  # One family at a time: its mount and server end with it.
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  wait 2> /dev/null
  pids=()
  "$mountsim" "$protocol" > "$work/$protocol.pty" 2>&1 &
  pids+=($!)
  local pty=""
  # Each wait below looks again until what it waits for is there, for a
  # generous while: a loaded machine starts and answers slowly.
  for _ in $(seq 600); do pty=$(head -n 1 "$work/$protocol.pty" 2> /dev/null); [[ $pty == /dev/* ]] && break; sleep 0.1; done
  # Its local socket is named after this run: the default name is one a
  # machine, and a second run's server would refuse to start.
  indiserver -p "$port" -u "$work/indiserver" "$driver" > "$work/$protocol.log" 2>&1 &
  pids+=($!)
  # A loaded machine (two busy cores) starts a driver slowly: wait for its
  # port property, and ask for the connection again while it is not made.
  for _ in $(seq 150); do [[ -n $(value "$port" "$dev.DEVICE_PORT.PORT") ]] && break; sleep 0.2; done
  local connected="" try
  for try in $(seq 90); do
    if ((try % 30 == 1)); then
      indi_setprop -p "$port" "$dev.DEVICE_PORT.PORT=$pty"
      indi_setprop -p "$port" "$dev.CONNECTION.CONNECT=On"
    fi
    connected=$(value "$port" "$dev.CONNECTION.CONNECT"); [[ $connected == On ]] && break; sleep 0.5
  done
  if [[ $connected != On ]]; then echo "$protocol: $driver did not connect"; failed=1; return; fi
  # A site: the Temma driver reads nothing before it knows one.
  indi_setprop -p "$port" "$dev.GEOGRAPHIC_COORD.LAT;LONG;ELEV=48;2;100" 2> /dev/null
  local ra="" dec=""
  for _ in $(seq 120); do ra=$(value "$port" "$dev.EQUATORIAL_EOD_COORD.RA"); [[ -n $ra ]] && break; sleep 0.5; done
  if [[ -z $ra ]]; then echo "$protocol: no position read"; failed=1; return; fi
  indi_setprop -p "$port" "$dev.EQUATORIAL_EOD_COORD.RA;DEC=5;30"
  local reached=0
  for _ in $(seq 60); do
    ra=$(value "$port" "$dev.EQUATORIAL_EOD_COORD.RA")
    dec=$(value "$port" "$dev.EQUATORIAL_EOD_COORD.DEC")
    local state
    state=$(value "$port" "$dev.EQUATORIAL_EOD_COORD._STATE")
    if [[ -n $ra ]] && near "$ra" 5 0.01 && near "$dec" 30 0.05; then
      if [[ $done == place || $state == Ok ]]; then reached=1; break; fi
    fi
    sleep 0.5
  done
  # The simulator says at its end what it left unanswered: nothing a
  # controller of the family answers.
  kill "${pids[0]}" 2> /dev/null
  wait "${pids[0]}" 2> /dev/null
  if grep -q "left unanswered" "$work/$protocol.pty"; then
    echo "$protocol: $(grep "left unanswered" "$work/$protocol.pty")"
    failed=1
  fi
  if ((reached)); then
    echo "$protocol: $driver connected, read the position and went to $ra h, $dec degrees"
  else
    echo "$protocol: $driver's goto did not finish (at $ra h, $dec degrees)"
    failed=1
  fi
}

family indi_lx200basic "LX200 Basic" lx200 state
family indi_celestron_gps "Celestron GPS" nexstar state
# The Temma driver ends a goto when the pier side reads 'F', which mountsim
# (as the program) takes for a turn-over: the place reached is the test.
family indi_temma_telescope "Temma Takahashi" takahashi place
exit $failed
