#!/usr/bin/env bash
# Keeps the layers: every #include of a project header ("folder/file.h" or
# <folder/file.h>, the project root being on the include path) must name a
# folder that the table below allows it, and the pure layers include no window,
# font or picture library. Run by scripts/test.sh and by CTest (the test
# layers); prints each offending file and line and exits 1.
#
# check-layers.sh [LIBRARIES]: with the build's list of its layer libraries
# (BUILD/layer_libraries.txt: a line per archive, the archive and those it
# links), the built archives too: a symbol an archive needs and does not define
# must not come only from an archive that is not below it on its link chain.
# A function declared by hand instead of by its header's include is caught so.
set -euo pipefail
libraries=""
if [[ -n "${1:-}" ]]; then
  if [[ ! -f "$1" || ! -r "$1" ]]; then
    echo "check-layers.sh: $1: cannot be read; the list of layer libraries is BUILD/layer_libraries.txt, written when the build is configured" >&2
    exit 2
  fi
  libraries=$(realpath "$1")
fi
cd "$(dirname "$0")/.."

# folder: the folders its sources may include, bottom to top. services/ and
# skyview/ (the chart's state and the star-field engine) stand side by side
# on catalog/; the subsystems sit side by side on both and include no
# sibling: what several of them use lives there (or lower), and a form
# reaches another subsystem's form through the form table or a seam the
# program's start fills.
subsystems="chart scope settings assistants eclipse skyevents"
declare -A allowed=(
  [platform/core]="platform/core"
  [platform]="platform/core platform"
  [platform/sdl]="platform/core platform platform/sdl"
  [records]="platform/core records"
  [resources]="platform/core platform resources"
  [compute]="platform/core records compute"
  [ephemeris]="platform/core records compute ephemeris"
  [shell]="platform/core platform records resources compute ephemeris shell"
  [catalog]="platform/core platform records resources compute ephemeris shell catalog"
  [services]="platform/core platform records resources compute ephemeris shell catalog services"
  [skyview]="platform/core platform records resources compute ephemeris shell catalog skyview"
)
for s in $subsystems; do
  allowed[$s]="${allowed[services]} skyview $s"
done
allowed[app]="${allowed[services]} skyview $subsystems app"
allowed[app/main]="${allowed[app]} platform/sdl app/main"
# tests/, bench/, fuzz/ and tools/ may include anything.

# Computation links without the window system, fonts or pictures.
pure="platform/core records compute ephemeris"
outside_gui='^(SDL|ft2build\.h|freetype|png\.h|pngconf\.h|turbojpeg\.h|jpeglib\.h)'

status=0
edges=""
shopt -s nullglob
files=()
for folder in "${!allowed[@]}"; do
  files+=("$folder"/*.h "$folder"/*.cpp)
done
# One grep for every folder (a process costs more than the reading):
# file:line:quote:target.
while IFS=: read -r file line quote target; do
  folder=${file%/*}
  if [[ "$quote" == "<" ]]; then
    # <...> names a project header only when it starts with a project folder.
    if [[ "$target" =~ $outside_gui && " $pure " == *" $folder "* ]]; then
      echo "$file:$line: includes <$target>, but $folder links no window, font or picture library"
      status=1
      continue
    fi
    first=${target%%/*}
    [[ "$target" == */* && ( "$first" == .. || -d "$first" ) ]] || continue
  fi
  dir=${target%/*}
  # Within a folder, a module (a header and its source) depends on the
  # modules it includes; the pairs go to tsort below.
  if [[ "$quote" == '"' || "$dir" == "$folder" ]] && [[ "$target" != */* || "$dir" == "$folder" ]]; then
    from=${file%.*} base=${target%.*} to="$folder/${base##*/}"
    [[ "$from" != "$to" ]] && edges+="$from $to"$'\n'
  fi
  [[ "$target" == */* ]] || continue  # a file of the same folder, named bare
  ok=0
  for a in ${allowed[$folder]}; do
    [[ "$dir" == "$a" ]] && { ok=1; break; }
  done
  if ((!ok)); then
    echo "$file:$line: includes $target, but $folder may include only: ${allowed[$folder]}"
    status=1
  fi
done < <( ((${#files[@]})) &&
         grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${files[@]}" |
         sed -E 's/^([^:]*):([0-9]+):[^"<]*([<"])([^">]*)[">].*/\1:\2:\3:\4/')

# No circle inside a folder: each module can be read and changed with only
# the modules below it in mind. One tsort over every folder's pairs (a module
# is named with its folder, so circles never span two) names the modules on
# each circle it finds; they are listed by folder.
while read -r folder loop; do
  echo "$folder: modules that include each other in a circle: $loop"
  status=1
done < <(printf '%s' "$edges" | { tsort 2>&1 >/dev/null || true; } |
         awk '!/input contains a loop/ { m = $2; f = m; sub(/\/[^\/]*$/, "", f); print f, m }' |
         sort -u | awk '$1 != f { if (f != "") print f, m; f = $1; m = $2; next } { m = m " " $2 }
                        END { if (f != "") print f, m }')

# A folder with sources that the table does not name is a new layer: place it.
while read -r dir; do
  [[ -n "${allowed[$dir]+x}" ]] && continue
  case "$dir" in tests|tests/*|bench|bench/*|fuzz|fuzz/*|tools|tools/*) continue ;; esac
  echo "$dir: sources in a folder the layer table does not name"
  status=1
done < <(git ls-files '*.cpp' '*.h' | sed -E 's|/[^/]*$||' | sort -u)

# Symbols: the archives below each, then nm's list of every archive's
# symbols ("path/liborv_x.a[member.o]: symbol type ..."; U, w and v: needed,
# not defined); each need met only by archives not below is named.
symbols_downward() {
  local archive lower
  declare -A links=() below=()
  while read -r archive lower; do
    [[ -n "$archive" ]] && links[$archive]=$lower
  done < "$libraries"
  chain() {  # below[$1]: every archive on $1's link chain
    local a=$1 d
    [[ -n "${below[$a]+x}" ]] && return
    below[$a]=""
    for d in ${links[$a]}; do
      chain "$d"
      below[$a]+=" $d ${below[$d]}"
    done
  }
  if ((${#links[@]} == 0)); then
    echo "check-layers.sh: $libraries: lists no library" >&2
    return 1
  fi
  for archive in "${!links[@]}"; do
    if [[ ! -f "$archive" ]]; then
      echo "check-layers.sh: ${archive##*/}: not built; build before this check" >&2
      return 1
    fi
    chain "$archive"
  done
  nm -A -P -g -- "${!links[@]}" | awk '
    FNR == NR { lower[$1 " " $2] = 1; next }
    {
      sub(/\]:$/, "", $1); n = split($1, path, "/"); split(path[n], name, "[")
      if ($3 == "U" || $3 == "w" || $3 == "v") { need[++needs] = name[1] " " name[2] " " $2; next }
      if (!((name[1] " " $2) in own)) { own[name[1] " " $2] = 1; from[$2] = from[$2] " " name[1] }
    }
    END {
      for (k = 1; k <= needs; k++) {
        split(need[k], u, " ")  # archive, member, symbol
        if ((u[1] " " u[3]) in own || !(u[3] in from) || seen[u[1] " " u[3]]++) continue
        n = split(from[u[3]], by, " ")
        ok = 0
        for (i = 1; i <= n; i++) if ((u[1] " " by[i]) in lower) ok = 1
        if (ok) continue
        printf "%s (%s): takes %s from %s, which is not below it\n", u[1], u[2], u[3], by[1]
        bad = 1
      }
      exit bad
    }' <(echo "- -"  # never empty: the first file ends where the second starts
         for archive in "${!links[@]}"; do
           for lower in ${below[$archive]}; do echo "${archive##*/} ${lower##*/}"; done
         done) - | c++filt
}
if [[ -n "$libraries" ]]; then
  if symbols_downward; then
    echo "layers: every library takes symbols only from those below it"
  else
    status=1
  fi
fi

((status == 0)) && echo "layers: every include goes downward"
exit $status
