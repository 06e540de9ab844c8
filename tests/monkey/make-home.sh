#!/usr/bin/env bash
# Remakes tests/monkey/home, the monkey's filled user folder: settings changed,
# a user catalogue named in them and an N-star list (`monkey fill`), then the
# program itself keeps a list (the main menu's Messier button, shown on the
# chart) and writes a note with a non-ASCII comment.
# usage: tests/monkey/make-home.sh BUILD_DIR (holding orvinelle and tools/monkey/monkey)
set -euo pipefail
build=$(cd "${1:?usage: make-home.sh BUILD_DIR}" && pwd)
home="$(cd "$(dirname "$0")" && pwd)/home"
rm -rf "$home"
mkdir -p "$home"
"$build/tools/monkey/monkey" fill "$home"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# 240 x 320: the Messier button, back to the main menu, the observer log's
# Log button, a new note on M1, its comment, OK, save.
cat >"$script" <<'STEPS'
tap 178 258
wait 1000
tap 4 7
wait 500
tap 15 140
wait 300
tap 42 307
wait 300
tap 100 230
type Seen low; a µ filter, Ångström
tap 35 188
wait 200
tap 225 307
wait 300
quit
STEPS
"$build/orvinelle" --headless --home "$home" --clock 2026-12-15T21:30:00 --script "$script"
for f in userlists/last_list.lst userlogs/M1.log nstar_stars.txt usercatalogs/monkey.txt orvinelle_settings.dat; do
  [[ -s "$home/$f" ]] || { echo "make-home: $f was not made" >&2; exit 1; }
done
echo "made $home"
