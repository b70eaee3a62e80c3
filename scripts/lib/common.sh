# What the scripts share: the cache folder, package installation, cached recipes and builds.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export KEST_CACHE=${KEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kest-player}
mkdir -p "$KEST_CACHE"
source "$ROOT/scripts/lib/packages.sh"

# Quiet, and no offers to download the .NET and browser add-ons or to write desktop menus.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }
fail() { say "$*"; exit 1; }

as_root() { if ((EUID == 0)); then "$@"; else sudo "$@"; fi; }

# Runs a command, showing its output only if it fails.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 </dev/null || status=$?
  ((status == 0)) || tail -n 60 "$log" >&2
  rm -f "$log"
  return "$status"
}

# with_lock NAME COMMAND...: one checkout at a time. Servers that the command leaves running don't inherit the lock.
with_lock() {
  (
    flock 9
    "${@:2}" 9>&-
  ) 9>"$KEST_CACHE/$1.lock"
}

# install_packages PACKAGE...: a name may carry its architecture, as wine32:i386.
install_packages() {
  local missing
  missing=$(comm -23 <(printf '%s\n' "$@" | sort -u) \
    <(dpkg-query -W -f '${db:Status-Status} ${Package} ${Package}:${Architecture}\n' |
      sed -n 's/^installed //p' | tr ' ' '\n' | sort -u) | xargs)
  [[ $missing ]] || return 0
  say "Installing $missing"
  if [[ $missing == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    with_lock apt as_root dpkg --add-architecture i386
  fi
  with_lock apt as_root apt-get update -qq
  with_lock apt as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qy --no-install-recommends $missing
}

# recipe_folder RECIPE FLAVOUR: named after the recipe's text, so that editing the recipe rebuilds it.
recipe_folder() { echo "$KEST_CACHE/$1-$2-$(sha256sum "$ROOT/scripts/recipes/$1.sh" | cut -c1-12)"; }

# make_recipe RECIPE FLAVOUR: runs the recipe in a scratch folder unless its result is cached.
make_recipe() { [[ -d $(recipe_folder "$@") ]] || with_lock "$1-$2" _make_recipe "$@"; }

_make_recipe() {
  local result
  result=$(recipe_folder "$@")
  [[ ! -d $result ]] || return 0
  say "Building ${1//_/ } for $2 (once; kept in $KEST_CACHE)"
  rm -rf "$result.work"
  mkdir -p "$result.work/result"
  (cd "$result.work" && bash "$ROOT/scripts/recipes/$1.sh" "$2" "$PWD/result") || return
  mv "$result.work/result" "$result"
  rm -rf "$result.work"
}

# build PRESET [TARGET...]
build() {
  say "Building $*"
  [[ -f $ROOT/build/$1/build.ninja ]] || quietly cmake -S "$ROOT" --preset "$1"
  cmake --build "$ROOT/build/$1" ${2:+--target "${@:2}"}
}

# has_target PRESET TARGET
has_target() {
  quietly cmake -S "$ROOT" --preset "$1"
  ninja -C "$ROOT/build/$1" -t query "$2" >/dev/null 2>&1
}
