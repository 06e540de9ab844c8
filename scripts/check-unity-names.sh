#!/usr/bin/env bash
# Keeps the names of a unit apart: the test command compiles each library's
# sources as one unit (ORV_UNITY), and each test folder's files too, so a
# name at file scope (a function, variable, type or unscoped enumerator at
# namespace scope of a source, in an anonymous namespace or not) must be
# defined by one source of the folder only. Two such names fail the unity
# build when they clash, but overloads (two helpers of one name with other
# parameters, or a helper beside a public function of its name) compile,
# and a call may take the other file's one unseen. A public function whose
# overloads are defined in several sources and declared in a header is
# allowed. Run by scripts/test.sh and by CTest (the test unity_names);
# prints each name with its files and lines and exits 1.
#
# check-unity-names.sh [FOLDER...]: the folders to check (default: those
# compiled as one unit).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "check-unity-names.sh: Universal Ctags is needed (the Debian package universal-ctags)" >&2
  exit 2
fi

if (($#)); then
  folders=("$@")
else
  # The layer libraries (the folders of scripts/check-layers.sh's table),
  # the catalogue builder's library and the test folders.
  folders=()
  while read -r dir; do
    case "$dir" in
      bench | bench/* | fuzz | fuzz/* | app/main | tests/support | tests/pure | tests/*/* ) continue ;;
      tools/ppcbuild) ;;
      tools | tools/*) continue ;;
    esac
    folders+=("$dir")
  done < <(git ls-files '*.cpp' | sed -E 's|/[^/]*$||' | sort -u)
fi

shopt -s nullglob
status=0
headers=(platform/core/*.h)
for dir in $(git ls-files '*.h' | sed -E 's|/[^/]*$||' | sort -u); do
  [[ "$dir" == platform/core ]] || headers+=("$dir"/*.h)
done
# Every name a header declares or defines at namespace scope: a function of
# such a name defined in several sources is one public overload set.
public=$(ctags --kinds-c++=+p --fields=+K --extras=-q --sort=no -o - --language-force=c++ "${headers[@]}" |
         awk -F'\t' '{ scope = ""; for (i = 4; i <= NF; i++) if ($i ~ /^scope:/) scope = $i }
                     scope == "" || scope ~ /^scope:namespace:/ { print $1 }' | sort -u)

for folder in "${folders[@]}"; do
  sources=("$folder"/*.cpp)
  [[ "$folder" == tools/ppcbuild ]] && sources=($(printf '%s\n' "${sources[@]}" | grep -v '/main_[a-z]*\.cpp$'))
  ((${#sources[@]} > 1)) || continue
  # name file line kind internal: one line per definition at namespace scope.
  if ! ctags --fields=+KnZEt --fields-c++=+{properties} --extras=-q --sort=no -o - --language-force=c++ \
      "${sources[@]}" |
    awk -F'\t' -v public="$public" '
      BEGIN { n = split(public, p, "\n"); for (i = 1; i <= n; i++) pub[p[i]] = 1 }
      {
        name = $1; file = $2; kind = $4; scope = ""; line = 0; props = ""; type = ""
        for (i = 5; i <= NF; i++) {
          if ($i ~ /^scope:/) scope = substr($i, 7)
          else if ($i ~ /^line:/) line = substr($i, 6)
          else if ($i ~ /^properties:/) props = substr($i, 12)
          else if ($i ~ /^typeref:/) type = substr($i, 9)
        }
        if (kind == "enum") {  # an unscoped enumeration lends its enumerators to its scope
          whole = (scope == "" ? "" : substr(scope, index(scope, ":") + 1) "::") name
          if (props !~ /scopedenum/ && (scope == "" || scope ~ /^namespace:/)) open_enum[file " " whole] = scope
        }
        if (kind == "enumerator") {
          e = substr(scope, index(scope, ":") + 1)
          if (!((file " " e) in open_enum)) next
          scope = open_enum[file " " e]
        } else if (kind !~ /^(function|variable|struct|class|union|enum|typedef)$/) next
        if (scope != "" && scope !~ /^namespace:/) next
        # The macros of the test framework read as functions; operators are
        # overloaded by their nature (each for its own type).
        if (name ~ /^__anon/ || name ~ /^operator/ || name ~ /^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)$/) next
        local = (scope ~ /__anon/ || props ~ /(^|,)static(,|$)/ || kind != "function" || !(name in pub))
        # Names in other named namespaces never meet; those of an anonymous
        # namespace belong to the namespace around it.
        sub(/^namespace:/, "", scope)
        gsub(/(^|::)__anon[0-9a-f]+/, "", scope)
        sub(/^::/, "", scope)
        key = (scope == "" ? "" : scope "::") name
        if (!((key " " file) in seen)) { seen[key " " file] = 1; files[key]++ }
        where[key] = where[key] " " file ":" line
        if (local) anylocal[key] = 1
        # The same alias declared again (using Row = Table::Row) is one.
        alias = (kind == "typedef" ? "typedef " type : kind " " file)
        if (!((key) in first)) first[key] = alias
        else if (first[key] != alias) differ[key] = 1
      }
      END {
        bad = 0
        for (key in files) {
          if (files[key] < 2 || !(key in anylocal) || !(key in differ)) continue
          printf "%s: defined at file scope in more than one source of the unit:%s\n", key, where[key]
          bad = 1
        }
        exit bad
      }' | sort; then
    status=1
  fi
done
((status == 0)) && echo "unity names: every file-scope name belongs to one source of its unit"
exit $status
