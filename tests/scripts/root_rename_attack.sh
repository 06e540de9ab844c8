#!/usr/bin/env bash
# Run by hand, as root (not part of the test command: it takes minutes):
# another local user (a uid with no account) renames entries beside their
# user folder while root starts the program on it, again and again.
#
#   root_rename_attack.sh BUILD_DIR [RUNS] [group|sticky]
#
# Their folder h lies in shared/, a folder of root's their group may write
# in (group, mode 2775) or a sticky one all may write in (sticky, 1777). In a
# loop they rename h away, put their link to a folder of root's (mode 700)
# at h, remove it and put h back. Each of RUNS headless starts as root on
# shared/h (a Messier list made and kept) must end with status 0 or 2 (with
# the reason said); root's folder must stay as it was (names, bytes, times),
# and nothing of root's may stay where the user renames entries (root makes
# no folder in either, not even at a free path in the sticky one). Prints
# what the runs did and exits 1 at the first breach.
set -uo pipefail
build=$(cd "${1:?usage: root_rename_attack.sh BUILD_DIR [RUNS] [group|sticky]}" && pwd)
runs=${2:-300}
kind=${3:-group}
program="$build/orvinelle"
[[ $(id -u) == 0 ]] || { echo "run it as root" >&2; exit 2; }
[[ -x "$program" ]] || { echo "no program at $program" >&2; exit 2; }

# A uid and a group no account has.
user=4242
while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do user=$((user + 1)); done
group=4300
while getent group "$group" >/dev/null || getent passwd "$group" >/dev/null; do group=$((group + 1)); done

base=$(mktemp -d /tmp/orv_attack_XXXXXX)
chmod 755 "$base"
swapper=
trap '[[ -n "$swapper" ]] && kill "$swapper" 2>/dev/null && wait "$swapper" 2>/dev/null; rm -rf "$base"' EXIT
shared=$base/shared roots=$base/roots
mkdir -p "$shared" "$roots"
chmod 700 "$roots"
echo "root's own" > "$roots/root.txt"
if [[ $kind == sticky ]]; then
  chmod 1777 "$shared"
else
  chown "0:$group" "$shared"
  chmod 2775 "$shared"
fi
as_user() { setpriv --reuid="$user" --regid="$user" --groups="$group" "$@"; }
as_user mkdir -m 700 "$shared/h"
printf 'tap 178 258\nwait 1000\nquit\n' > "$base/script.txt"
look() { (cd "$roots" && find . -printf '%p %U %m %T@ %s\n' | sort && cat root.txt); }
before=$(look)

# setpriv runs the loop in its own process: the end stops it by that number.
setpriv --reuid="$user" --regid="$user" --groups="$group" bash -c "cd '$shared' && while :; do \
  mv h h.away 2>/dev/null; ln -s '$roots' h 2>/dev/null; rm -f h 2>/dev/null; mv h.away h 2>/dev/null; done" &
swapper=$!

used=0 refused=0
for ((run = 1; run <= runs; run++)); do
  timeout 120 "$program" --headless --clock 2007-03-26T21:00:00 --home "$shared/h" \
    --script "$base/script.txt" 2>"$base/errors.txt"
  code=$?
  case $code in
    0) used=$((used + 1)) ;;
    2) refused=$((refused + 1))
       grep -q " cannot be used: " "$base/errors.txt" || { echo "run $run: status 2 without a reason"; exit 1; } ;;
    *) echo "run $run: status $code: $(cat "$base/errors.txt")"; exit 1 ;;
  esac
  if [[ "$(look)" != "$before" ]]; then
    echo "run $run: root's folder changed:"; look; exit 1
  fi
  if found=$(find "$shared" -mindepth 1 -uid 0 -print -quit 2>/dev/null); [[ -n "$found" ]]; then
    echo "run $run: root's entry where the user renames entries: $found"; exit 1
  fi
done
echo "$kind: $runs runs as root: $used used the user's folder, $refused refused; root's folder unchanged"
