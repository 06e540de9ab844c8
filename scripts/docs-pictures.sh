#!/usr/bin/env bash
# Makes the user guide's pictures (docs/pictures/) with the program itself:
# each picture is a scripted headless run at 240 x 320 on a new user folder at
# a fixed moment, once by day and once at night. Run it after a change that
# shows on screen: bash scripts/docs-pictures.sh [BUILD_FOLDER [OUT_FOLDER]]
# (OUT_FOLDER, default docs/pictures: the test guide_pictures draws them
# into a folder of its own and compares them with the committed ones).
source "$(dirname "$0")/lib.sh"
build=${1:-$ORV_ROOT/build/release}
if [[ ! -x "$build/orvinelle" ]]; then
  ensure_packages "$ORV_ROOT/scripts/packages.txt"
  configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF -DORV_BENCH=OFF
  cmake --build "$build" -j "$ORV_JOBS" --target orvinelle
fi
[[ -d "$build/data" ]] || "$ORV_ROOT/scripts/build-data.sh" "$build"
out=${2:-$ORV_ROOT/docs/pictures}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The same pictures on every machine: the start-up site takes the system's
# time zone, and a density or a serial device of the environment would
# change the screen.
export TZ=UTC0
unset ORVINELLE_DPI ORVINELLE_SERIAL
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title menu: Tools, Assistants and Settings, then a row of the menu.
tools() { printf 'tap 40 10\nwait 200\ntap 40 %s\nwait 500\n' "$1"; }
assistants() { printf 'tap 40 10\nwait 200\ntap 70 12\nwait 200\ntap 70 %s\nwait 500\n' "$1"; }
settings() { printf 'tap 40 10\nwait 200\ntap 125 12\nwait 200\ntap 140 %s\nwait 500\n' "$1"; }

# picture NAME STEPS: NAME.png by day and NAME-night.png at night.
picture() {
  local name=$1 steps=$2 night
  for night in 0 1; do
    local home="$work/home-$name-$night" file="$out/$name.png"
    rm -rf "$home"
    mkdir -p "$home"
    {
      # Night mode at its first level: the mode's box, level 1, OK.
      ((night)) && { tools 58; printf 'tap 143 69\nwait 200\ntap 25 69\nwait 300\n'; }
      printf '%s\n' "$steps"
      printf 'screenshot %s\nquit\n' "$( ((night)) && echo "$out/$name-night.png" || echo "$file")"
    } >"$work/script.txt"
    "$build/orvinelle" --headless --home "$home" --clock 2026-12-15T21:30:00 --script "$work/script.txt" \
      2>>"$work/errors.txt" || { echo "picture $name failed:"; cat "$work/errors.txt"; exit 1; }
  done
  echo "$name"
}

picture main-menu ""
# The main menu's M button builds the Messier list; the finder finds M31 on
# its keypad (3, 1, Find).
messier=$'tap 178 258\nwait 1500'
picture sky-chart "$messier"
picture finder $'tap 17 258\nwait 500\ntap 96 62\ntap 19 62\ntap 95 169\nwait 500'
# Back to the main menu (the chart's arrow), then its NT button.
picture night-tripper "$messier"$'\ntap 8 12\nwait 500\ntap 137 258\nwait 800'

# Tonight's Messier list in the NightTripper: M1 (the first row) goes to the
# simulated mount with the telescope button; the scope control follows the slew.
picture goto "$messier"$'\ntap 8 12\nwait 500\ntap 137 258\nwait 800\ntap 40 47\nwait 300\ntap 63 308\nwait 1500'
# The finder's M31 on the chart, and the chart's telescope menu.
picture chart-scope-menu $'tap 17 258\nwait 500\ntap 96 62\ntap 19 62\ntap 95 169\nwait 500\ntap 58 205\nwait 1500\ntap 77 12\nwait 300'
picture night-mode "$(tools 58)"
# The NightTripper's criteria: Catalog Messier, Sky Elevation >30°.
picture criteria $'tap 137 258\nwait 800\ntap 173 308\nwait 800\ntap 150 137\nwait 400\ntap 140 87\nwait 400\ntap 150 191\nwait 400\ntap 140 193\nwait 400'

picture observing-log "$(assistants 58)"
# A new note after the finder found M31: New, a comment typed, its OK.
picture log-note $'tap 17 258\nwait 500\ntap 96 62\ntap 19 62\ntap 95 169\nwait 500\ntap 19 205\nwait 500\n'"$(assistants 58)"$'\ntap 44 308\nwait 500\ntap 120 250\nwait 300\ntype Dust lane plain at 45x\nwait 200\ntap 33 188\nwait 300'
picture scope-control "$(tools 247)"
picture two-star-alignment "$(tools 86)"
picture preferences "$(settings 37)"
picture location "$(settings 58)"
# The main menu's clock: the date and time form.
picture date-time $'tap 78 136\nwait 800'
picture moon "$(assistants 170)"
picture planets "$(assistants 191)"
picture jupiter "$(assistants 128)"
# The assistants' view popups: the Moon's Terminator, the planets' Rise&Set,
# Jupiter's Events (from the main menu's Moon, planets and Jupiter buttons).
picture moon-terminator $'tap 218 110\nwait 1000\ntap 160 10\nwait 400\ntap 150 106\nwait 1500'
picture planets-rise-set $'tap 218 207\nwait 1000\ntap 150 10\nwait 400\ntap 140 106\nwait 1500'
picture jupiter-events $'tap 218 143\nwait 1000\ntap 160 10\nwait 400\ntap 150 59\nwait 1500'
picture eclipses "$(assistants 107)"
# The total eclipse of 2006-03-29 (the list's second row) in the Map view,
# with the contacts at a tapped place in Libya.
picture eclipse-map "$(assistants 107)"$'\ntap 60 41\nwait 1000\ntap 150 9\nwait 300\ntap 150 73\nwait 1500\ntap 100 150\nwait 1500'
picture satellites "$(assistants 212)"
# Its Pass view: the coming passes of the first satellite of the file.
picture satellite-passes "$(assistants 212)"$'\ntap 170 10\nwait 400\ntap 180 59\nwait 3000'
picture comets "$(assistants 86)"
picture day-night "$(assistants 261)"
picture twilight "$(assistants 282)"
