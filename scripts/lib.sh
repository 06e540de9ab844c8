# Shared by run.sh and test.sh. Sourced, not run.
set -euo pipefail
ORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORV_JOBS=${ORV_JOBS:-$(nproc)}

# Installs, with apt-get, those packages of the given lists that are missing.
ensure_packages() {
  local wanted=() missing=() pkg status
  local -A installed=()
  for list in "$@"; do
    while read -r pkg; do
      [[ -z "$pkg" || "$pkg" == \#* ]] && continue
      wanted+=("$pkg")
    done < "$list"
  done
  # One query for all, matched without a process per package: a later run
  # checks its packages in a moment.
  while read -r pkg status; do
    [[ "$status" == "install ok installed" ]] && installed[$pkg]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
  for pkg in "${wanted[@]}"; do
    [[ -n "${installed[$pkg]:-}" ]] || missing+=("$pkg")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
      echo "Packages are missing and this is not root: ${missing[*]}" >&2
      return 1
    fi
    apt_get update -qq
    DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# apt_get ARGS...: apt-get that waits, up to ORV_APT_WAIT seconds (default
# 300), while another apt-get or dpkg holds a package lock. dpkg's own lock
# waits inside apt-get (DPkg::Lock::Timeout); the lock of the package lists
# (apt-get update) and of the download folder are never waited for there, so
# a refusal that names a lock is tried again every ORV_APT_RETRY seconds.
apt_get() {
  local wait=${ORV_APT_WAIT:-300} retry=${ORV_APT_RETRY:-5}
  local deadline=$((SECONDS + wait)) errors status
  errors=$(mktemp)
  while true; do
    status=0
    apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" \
      2>"$errors" || status=$?
    cat "$errors" >&2
    if ((status == 0)) || ! grep -qE 'Could not get lock|Unable to (lock|acquire)' "$errors" \
      || ((SECONDS + retry > deadline)); then
      rm -f "$errors"
      return "$status"
    fi
    echo "apt-get: a package lock is held by another process; trying again in ${retry}s" >&2
    sleep "$retry"
  done
}

# configure_build DIR [cmake options...]
# A build folder configured with the same options is left as it is: its
# build tool configures again by itself when a CMake file changed.
configure_build() {
  local dir=$1; shift
  local options="$*"
  if [[ -f "$dir/build.ninja" && -f "$dir/configure.options" && "$(<"$dir/configure.options")" == "$options" ]]; then
    return 0
  fi
  rm -f "$dir/configure.options"
  cmake -S "$ORV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  printf '%s' "$options" >"$dir/configure.options"
}

# build_program: the program and the catalogue builders into build/release
# (ORV_PROGRAM_BUILD), as the run command builds them for the user and the
# test command builds them once (in the same folder, so that a run after the
# tests finds them built): each library compiled as one unit at GCC's -O3.
ORV_PROGRAM_BUILD="$ORV_ROOT/build/release"
build_program() {
  configure_build "$ORV_PROGRAM_BUILD" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF -DORV_BENCH=OFF -DORV_UNITY=ON
  # The catalogue builders with the program: one check of the build, not two.
  cmake --build "$ORV_PROGRAM_BUILD" -j "$ORV_JOBS" --target orvinelle ppcbuild ppccheck planetmaps
}
