# What the set-up scripts share. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${TESMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tesmar}
runtime=$cache/runtime

say() { echo "$(basename "$0"): $*" >&2; }
fail() { say "$@" && exit 1; }

# lock NAME: waits until no other checkout is doing NAME, and holds that lock until this script ends.
lock() {
  mkdir -p "$cache"
  exec 9>"$cache/$1.lock"
  flock --nonblock 9 || { say "waiting for another checkout to finish with the $1" && flock 9; }
}

# private_apt STATE ARCH KIND: sets the array `apt` to an apt-get that sees only Debian 13's packages (KIND deb) or
# sources (deb-src) and keeps its state below STATE, so that it needs no rights and changes nothing on the system.
private_apt() {
  local state=$1 arch=$2 kind=$3
  local mirror=${DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' | sed -n 1p)}
  [[ -n $mirror ]] || fail "no Debian mirror is known: run apt-get update, or set DEBIAN_MIRROR"
  mkdir -p "$state"/{lists/partial,archives/partial}
  touch "$state/status"
  echo "$kind [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" >"$state/sources.list"
  apt=(apt-get -qq -o Dir::Etc::sourcelist="$state/sources.list" -o Dir::Etc::sourceparts=/dev/null
    -o Dir::State::lists="$state/lists" -o Dir::State::status="$state/status" -o Dir::Cache="$state"
    -o APT::Architecture="$arch" -o APT::Architectures="$arch" -o APT::Sandbox::User="$(id -un)"
    -o Acquire::Retries=3)
  "${apt[@]}" update || fail "could not read Debian 13's package lists"
}

# Wine would otherwise offer to download these, open a debugger on a crash and add menu entries.
quiet_wine() {
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES='mscoree,mshtml,winedbg.exe,winemenubuilder.exe='
}

# create_prefix FOLDER: a Wine prefix for tests, made with the `wine` on the PATH. Its virtual desktop offers the
# display modes that full screen needs; Xvfb alone has only one.
create_prefix() {
  quiet_wine
  WINEPREFIX=$1 xvfb-run -a sh -ec '
    wine wineboot --init
    wine reg add "HKCU\Software\Wine\Explorer" /v Desktop /d tests
    wine reg add "HKCU\Software\Wine\Explorer\Desktops" /v tests /d 1280x960
    wineserver --wait' </dev/null >"$1.log" 2>&1 9>&- || { cat "$1.log" >&2 && fail "Wine did not start"; }
}
