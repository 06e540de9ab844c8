# Sourced by the tests of a check script of scripts/ (its name the one
# argument): $root the source tree, $work a temporary tree holding
# scripts/NAME and removed at the end; fail counts a failure in $failures;
# check_tree [ARGS] runs the check on the work tree as git holds it and sets
# $out and $status.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
checked=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$root/scripts/$checked" "$work/scripts/"

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
check_tree() {
  rm -rf "$work/.git"
  git -C "$work" init -q && git -C "$work" add -A
  out=$(bash "$work/scripts/$checked" "$@" 2>&1)
  status=$?
}
