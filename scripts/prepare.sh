# Sourced by the top-level commands, from the repository root.

fail() {
  echo "sarvane: $*" >&2
  exit 1
}

# Installs what the given package list names and this machine lacks.
install_packages() {
  local package missing=() as_root=()
  command -v dpkg-query > /dev/null || fail "this script needs Debian 12; install the packages of $1 by hand"
  for package in $(grep -v '^#' "$1"); do
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2> /dev/null) == installed* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "sarvane: installing ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -q || fail "could not update the package index"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -q -y --no-install-recommends "${missing[@]}" ||
    fail "could not install: ${missing[*]}"
}

# build PRESET [TARGET...]; the variable `only` may hold the labels to restrict the build to.
build() {
  local preset=$1
  shift
  install_packages packages.txt
  cmake --preset "$preset" -DSARVANE_ONLY="${only:-}" --log-level=WARNING > /dev/null ||
    fail "configuring the $preset build failed"
  cmake --build --preset "$preset" ${1:+--target} "$@" || fail "the $preset build failed"
}

join_by() {
  local IFS=$1
  shift
  echo "$*"
}
