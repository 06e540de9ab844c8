#!/usr/bin/env bash
# scripts/build-data.sh on a fresh cache (ORV_CACHE) of stand-in packages and
# a build folder of stand-in tools: the first run unpacks every file it
# needs, the Messier textures too, and builds the catalogue files; a second
# run with nothing changed builds none; a source touched, or an output gone,
# builds them again, and says why. Element sets the user built the guide's
# way (ppcbuild --tle) are kept by every later run.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache="$work/cache" build="$work/build" packages="$work/packages" bin="$work/bin"
mkdir -p "$cache/debs" "$build/tools/ppcbuild" "$build/tools/planetmaps" "$build/tools/messierpics" "$bin"

# Every package's files in one tree: what build-data.sh unpacks from the
# Debian packages, and three Messier textures beside the nebulae catalogue.
files=(usr/share/xplanet/stars/BSC
  usr/share/stellarium/stars/default/cross-id.dat usr/share/stellarium/stars/default/hip_pm.dat
  usr/share/stellarium/skycultures/western/constellationship.fab
  usr/share/stellarium/skycultures/western_rey/constellationship.fab
  usr/share/stellarium/skycultures/western/star_names.fab usr/share/stellarium/data/constellations_spans.dat
  usr/share/stellarium/nebulae/default/catalog.dat usr/share/kstars/OpenNGC.kscat
  usr/share/kstars/cometels.json.gz usr/share/kstars/asteroids.dat
  usr/share/gpredict/data/satdata/satellites.dat usr/share/gpredict/data/satdata/visual.cat
  usr/share/xplanet/images/earth.jpg usr/share/kstars/citydb.sqlite usr/share/stellarium/textures/mars.png
  usr/share/stellarium/textures/moon_4k.jpg usr/share/stellarium/data/nomenclature.dat
  usr/share/stellarium/nebulae/default/m1.png usr/share/stellarium/nebulae/default/m31.png
  usr/share/stellarium/nebulae/default/textures.json)
for f in "${files[@]}"; do
  mkdir -p "$packages/$(dirname "$f")"
  echo "$f" > "$packages/$f"
done
for pkg in xplanet stellarium-data kstars-data gpredict xplanet-images; do
  : > "$cache/debs/${pkg}_1.0-1_all.deb"
done
# The npm package's file, unpacked already (its archive is never asked for).
mkdir -p "$cache/npm/d3-celestial/package/data"
echo '{}' > "$cache/npm/d3-celestial/package/data/stars.14.json"

# dpkg-deb lists and gives the tree whatever the package; cmake builds
# nothing (the tools are here already).
cat > "$bin/dpkg-deb" <<STUB
#!/usr/bin/env bash
case "\$1" in
  -c) (cd "$packages" && find . -type f | sort) | awk '{print "-rw-r--r-- root/root 10 2024-01-01 00:00 " \$0}' ;;
  --fsys-tarfile) tar -C "$packages" -cf - . ;;
  *) exit 2 ;;
esac
STUB
printf '#!/bin/sh\nexit 0\n' > "$bin/cmake"
# The tools: ppcbuild counts its runs and writes a star file and the
# satellite file (from --tle, kept beside it as the real builder keeps it,
# else from the packaged sets); planetmaps writes the picture it is asked
# for; messierpics writes a picture and its credit.
cat > "$build/tools/ppcbuild/ppcbuild" <<STUB
#!/usr/bin/env bash
echo run >> "$work/ppcbuild_runs"
tle=""
while (( \$# )); do [[ "\$1" == --out ]] && out=\$2; [[ "\$1" == --tle ]] && tle=\$2; shift; done
echo built > "\$out/orvinelle_hr.ppc"
if [[ -n "\$tle" ]]; then
  head -n 1 "\$tle" > "\$out/orvinelle_satellites.ppc"
  [[ "\$tle" -ef "\$out/orvinelle_satellites.tle" ]] || cp "\$tle" "\$out/orvinelle_satellites.tle"
else
  echo "ATLAS CENTAUR 2" > "\$out/orvinelle_satellites.ppc"
fi
echo "stars: 1"
STUB
cat > "$build/tools/planetmaps/planetmaps" <<'STUB'
#!/usr/bin/env bash
echo "$4" > "$3/$4.png"
STUB
cat > "$build/tools/messierpics/messierpics" <<'STUB'
#!/usr/bin/env bash
mkdir -p "$2"
for png in "$1"/m*.png; do
  name=$(basename "$png" .png)
  echo picture > "$2/M${name#m}.jpg"
  echo "M${name#m}.jpg ($name.png)" >> "$2/CREDITS.txt"
done
STUB
chmod +x "$bin"/* "$build"/tools/*/*

failures=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
runs() { wc -l < "$work/ppcbuild_runs" 2>/dev/null || echo 0; }
build_data() {
  PATH="$bin:$PATH" ORV_CACHE="$cache" ORV_DATA_TOOLS_BUILT=1 ORV_JOBS=1 \
    bash "$root/scripts/build-data.sh" "$build" > "$work/out" 2>&1
}

build_data
status=$?
check "the first run succeeds" test "$status" -eq 0
check "the first run builds the files" test "$(runs)" -eq 1
check "the Messier textures are unpacked" test -f "$cache/src/usr/share/stellarium/nebulae/default/m31.png"
check "the pictures are beside the program" test -f "$build/img/M31.jpg"

build_data
status=$?
check "the second run succeeds" test "$status" -eq 0
check "the second run with nothing changed builds nothing" test "$(runs)" -eq 1
check "the second run says the files are up to date" grep -q "are up to date" "$work/out"

touch -d '2001-01-01' "$cache/src/usr/share/xplanet/stars/BSC"
build_data
check "a touched source builds the files again" test "$(runs)" -eq 2
check "and says why" grep -q "again: the packaged sources changed" "$work/out"
build_data
check "and then nothing again" test "$(runs)" -eq 2

rm "$build/img/M1.jpg"
build_data
check "a picture gone builds the files again" test "$(runs)" -eq 3
check "the picture is back" test -f "$build/img/M1.jpg"
check "the rebuild names the file gone" grep -q "gone since the last build: img/M1.jpg" "$work/out"

# Current element sets built as docs/catalogue-data.md says: the next runs
# (scripts/run.sh runs this script) keep them, and say so.
printf 'ISS (ZARYA)\n1 25544U\n2 25544\n' > "$work/visual.txt"
"$build/tools/ppcbuild/ppcbuild" --debian "$cache/src" --npm "$cache/npm/d3-celestial" \
  --out "$build/data" --tle "$work/visual.txt" > /dev/null
before=$(runs)
build_data
check "the run after a --tle build keeps the user's satellites" grep -qx "ISS (ZARYA)" "$build/data/orvinelle_satellites.ppc"
check "and says which files changed" grep -q "changed, added or gone since the last build: data/orvinelle_hr.ppc" "$work/out"
check "and whose element sets the satellites are" grep -q "your element sets in $build/data/orvinelle_satellites.tle" "$work/out"
build_data
check "the run after that builds nothing" test "$(runs)" -eq $((before + 1))
check "and keeps them still" grep -qx "ISS (ZARYA)" "$build/data/orvinelle_satellites.ppc"
printf 'HST\n1 20580U\n2 20580\n' > "$build/data/orvinelle_satellites.tle"
build_data
check "new sets in the kept file are built" grep -qx "HST" "$build/data/orvinelle_satellites.ppc"
check "and the run says so" grep -q "again: the element sets in data/orvinelle_satellites.tle changed" "$work/out"
rm "$build/data/orvinelle_satellites.tle"
build_data
check "without the kept file the packaged sets come back" grep -qx "ATLAS CENTAUR 2" "$build/data/orvinelle_satellites.ppc"
check "and the run says so" grep -q "orvinelle_satellites.tle was removed" "$work/out"

# The npm package fetched afresh: npm (a stand-in that keeps its cache where
# npm's --cache or npm_config_cache puts it, else in ~/.npm, and packs an
# archive that is not the one expected) writes nothing under the home folder;
# its cache is in the catalogue cache, which the README's removal deletes.
cat > "$bin/npm" <<'STUB'
#!/usr/bin/env bash
npm_cache=${npm_config_cache:-$HOME/.npm}
while (( $# )); do [[ "$1" == --cache ]] && npm_cache=$2; [[ "$1" == --cache=* ]] && npm_cache=${1#--cache=}; shift; done
mkdir -p "$npm_cache/_cacache" "$npm_cache/_logs"
echo log > "$npm_cache/_logs/debug.log"
echo archive > d3-celestial-0.7.35.tgz
STUB
chmod +x "$bin/npm"
rm -f "$cache/npm/d3-celestial/package/data/stars.14.json"
mkdir -p "$work/home"
HOME="$work/home" build_data
check "a fetch whose archive differs fails" grep -q "is not the archive expected" "$work/out"
check "npm writes nothing in the home folder" test -z "$(ls -A "$work/home")"
check "npm's cache is in the catalogue cache" test -f "$cache/npm-cache/_logs/debug.log"

if ((failures)); then
  echo "--- last output:"; cat "$work/out"
  echo "$failures failed"
  exit 1
fi
echo "all passed"
