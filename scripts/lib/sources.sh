# Fetches Debian source packages into the current folder. It uses a private apt state, made from the machine's own
# package sources, so it needs no root and changes no system file.

_debian_archives() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Origin: Debian' 'Component: main' | sort -u
}

# _private_apt apt-get|apt-cache ARGUMENT...
_private_apt() {
  "$1" -o Dir::Etc::SourceList="$PWD/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$PWD/apt/lists" -o Dir::Cache="$PWD/apt/cache" -o APT::Sandbox::User="$(id -un)" \
    -o Acquire::Retries=3 "${@:2}"
}

# Takes the newest version that is served: a mirror may list an update whose source it doesn't carry.
_download_source() {
  local version
  for version in $(_private_apt apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -urV); do
    _private_apt apt-get source --only-source --download-only "$1=$version" &>apt/log && return
    say "  $1 $version is not served"
    rm -f "$1"_*
  done
  tail apt/log >&2
  fail "The source of $1 cannot be fetched"
}

# fetch_sources RELEASE PACKAGE...: unpacks each package, with Debian's patches, into a folder of its name.
fetch_sources() {
  local release=$1 uri suite package
  mkdir -p apt/lists/partial apt/cache
  [[ $(_debian_archives) ]] || with_lock apt as_root apt-get update -qq
  _debian_archives | while read -r uri suite; do
    [[ $suite != *-backports ]] || continue
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release${suite#"${suite%%-*}"} main"
  done >apt/sources.list
  say "Fetching the sources of ${*:2}"
  quietly _private_apt apt-get update
  for package in "${@:2}"; do
    _download_source "$package"
    quietly dpkg-source -x "$package"_*.dsc "$package"
  done
}
