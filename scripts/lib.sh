# Shared by run.sh and test.sh. Sourced, not run.
set -euo pipefail
ORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORV_JOBS=${ORV_JOBS:-$(nproc)}

# Installs, with apt-get, those packages of the given lists that are missing.
ensure_packages() {
  local missing=()
  local pkg
  for list in "$@"; do
    while read -r pkg; do
      [[ -z "$pkg" || "$pkg" == \#* ]] && continue
      if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
      fi
    done < "$list"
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
configure_build() {
  local dir=$1; shift
  cmake -S "$ORV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}
