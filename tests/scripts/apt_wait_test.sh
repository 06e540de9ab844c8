#!/usr/bin/env bash
# scripts/lib.sh's package installation against a stand-in apt-get: it waits
# while another process holds a package lock, gives up after ORV_APT_WAIT
# seconds, and passes other failures on at once.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in apt-get refuses with apt's lock message while $work/locked
# holds a number above 0 (one less each call), and fails plainly for the
# package "broken". dpkg-query finds nothing installed; id says root.
cat > "$work/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$STUB_DIR/calls"
n=$(cat "$STUB_DIR/locked" 2>/dev/null || echo 0)
if ((n > 0)); then
  echo $((n - 1)) > "$STUB_DIR/locked"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
  exit 100
fi
[[ " $* " == *" broken "* ]] && { echo "E: Unable to locate package broken" >&2; exit 100; }
exit 0
STUB
printf '#!/bin/sh\nexit 1\n' > "$work/dpkg-query"
printf '#!/bin/sh\necho 0\n' > "$work/id"
chmod +x "$work/apt-get" "$work/dpkg-query" "$work/id"
echo something > "$work/packages.txt"
echo broken > "$work/broken.txt"
export PATH="$work:$PATH" STUB_DIR="$work" ORV_APT_RETRY=0
source "$root/scripts/lib.sh"
set +e
failures=0
check() {  # check NAME EXPECTED_STATUS MIN_CALLS MAX_CALLS STATUS
  local calls
  calls=$(cat "$work/calls" 2>/dev/null | wc -l)
  if [[ "$5" != "$2" ]] || ((calls < $3 || calls > $4)); then
    echo "FAIL $1: status $5 (expected $2), $calls calls (expected $3 to $4)"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
  rm -f "$work/calls"
}

echo 3 > "$work/locked"
(set -e; ORV_APT_WAIT=60 ensure_packages "$work/packages.txt" >/dev/null 2>&1)
status=$?
grep -q -- "-o DPkg::Lock::Timeout=[1-9][0-9]* install" "$work/calls" \
  || { echo "FAIL apt-get install is not told to wait for dpkg's lock"; failures=$((failures + 1)); }
check "waits while the package lists are locked, then installs" 0 5 5 $status

echo 1000 > "$work/locked"
(set -e; ORV_APT_WAIT=2 ORV_APT_RETRY=1 ensure_packages "$work/packages.txt" >/dev/null 2>&1)
# However slow the machine, it stops once the wait is over (one call may
# already take that long).
check "gives up when the wait is over" 100 1 4 $?
echo 0 > "$work/locked"

(set -e; ORV_APT_WAIT=60 ensure_packages "$work/broken.txt" >/dev/null 2>&1)
check "passes another failure on at once" 100 2 2 $?
exit $((failures > 0))
