#!/usr/bin/env bash
# scripts/monkey.sh against a stand-in program: each kind of fault is named
# and kept with its script and user folder, passing runs leave nothing, and a
# failing script shrinks to the lines that make the fault.
# Arguments: the monkey and mountsim programs of a build, and the part to
# run (replay, shrink or seeds; all three without it), so that CTest runs the
# parts side by side.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/tools/monkey" "$work/build/tools/mountsim"
ln -s "$(realpath "$1")" "$work/build/tools/monkey/monkey"
ln -s "$(realpath "$2")" "$work/build/tools/mountsim/mountsim"
# The stand-in reads --home and --script; a script's lines choose its fault
# (lines the generator never writes, so that its seeds pass).
program="$work/build/orvinelle"
cat > "$program" <<'STUB'
#!/usr/bin/env bash
while (($#)); do
  case "$1" in --home) home=$2; shift ;; --script) script=$2; shift ;; esac
  shift
done
mkdir -p "$home"
if grep -qx 'key up' "$script" && grep -qx 'tap 66 66' "$script"; then
  echo "==42==ERROR: AddressSanitizer: heap-use-after-free on address 0x602 at pc 0x55" >&2
  exit 1
fi
grep -qx 'wait 999999' "$script" && exec sleep 1000
grep -qx 'type bad' "$script" && : > "$home/last_list.lst.bad"
grep -qx 'type crash' "$script" && kill -SEGV $$
exit 0
STUB
chmod +x "$program"
fail() { echo "FAIL: $*"; exit 1; }
export ORV_JOBS=2
part=${3:-all}

header='# options: --clock 2026-12-15T21:30:00
# home: fresh
# drive: 0'
if [[ $part == all || $part == replay ]]; then
mkdir -p "$work/scripts"
for case in "ok:tap 1 1" "uaf:key up" "hang:wait 999999" "aside:type bad" "crash:type crash"; do
  name=${case%%:*}
  printf '%s\ntap 66 66\n%s\nquit\n' "$header" "${case#*:}" > "$work/scripts/$name.script"
done
# The limit leaves the passing stubs room on a loaded machine.
bash "$root/scripts/monkey.sh" -p "$program" -o "$work/out" -t 8 --replay "$work"/scripts/*.script > "$work/log"
(($? == 1)) || fail "a replay with faults must fail"
expect() {
  grep -qF -- "-- $1: $2" "$work/log" || { cat "$work/log"; fail "$1: expected '$2'"; }
}
expect ok "ok"
expect uaf "FAULT: run: sanitizer: ERROR: AddressSanitizer: heap-use-after-free"
expect hang "FAULT: run: past its time limit (8s)"
expect aside "FAULT: files set aside: ./last_list.lst.bad"
expect crash "FAULT: run: signal 11"
[[ -e "$work/out/ok" ]] && fail "a passing run leaves its folder"
for name in uaf hang aside crash; do
  [[ -f "$work/out/$name/script" && -d "$work/out/$name/home" && -f "$work/out/$name/stderr" ]] ||
    fail "$name: the script, the user folder and the errors are kept"
done
fi

# Shrinking keeps the header and the two lines the fault needs.
if [[ $part == all || $part == shrink ]]; then
{
  echo "$header"
  for i in $(seq 1 12); do echo "tap $i $i"; [[ $i == 5 ]] && echo "key up"; done
  echo "tap 66 66"
  for i in $(seq 1 4); do echo "key down"; done
  echo quit
} > "$work/long.script"
bash "$root/scripts/monkey.sh" -p "$program" -o "$work/out" -t 20 --shrink "$work/long.script" > "$work/shrink.log" ||
  { cat "$work/shrink.log"; fail "the shrink failed"; }
expected=$(printf '%s\nkey up\ntap 66 66\n' "$header")
[[ "$(cat "$work/long.script.min")" == "$expected" ]] || { cat "$work/long.script.min"; fail "not shrunk to its two lines"; }
fi

# Seeds: the generator's scripts (mounts on mountsim among them) all pass here.
if [[ $part == all || $part == seeds ]]; then
bash "$root/scripts/monkey.sh" -p "$program" -o "$work/seeds" -t 20 -e 30 -c 4 > "$work/seeds.log" ||
  { cat "$work/seeds.log"; fail "passing seeds reported a fault"; }
(($(grep -c ': ok' "$work/seeds.log") == 4)) || { cat "$work/seeds.log"; fail "four seeds run"; }
fi
echo "monkey runner ($part): all checks passed"
