# Sourced by the scripts beside it: package installation and building.

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named Debian packages that are missing.
install_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}" >&2
    as_root apt-get update -qq >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

install_build_packages() {
    install_packages g++ cmake ninja-build ccache mold libboost1.81-dev libboost-serialization1.81-dev \
        liblog4cxx-dev libgtest-dev libgmock-dev libbenchmark-dev
}

# build PRESET [TARGET...]: progress goes to standard error, which leaves standard output to the caller.
build() {
    local preset=$1
    shift
    (
        cd "$root"
        [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
        cmake --build --preset "$preset" ${1:+--target "$@"}
    ) >&2
}

# Keeps wine quiet and away from the user's own prefix, and from offering to download .NET or a browser engine. Wine
# takes its code page from the locale, Windows-1252 from C.UTF-8, and ZANTOR_WINE_LOCALE asks for another.
use_wine_prefix() {
    export WINEPREFIX=$root/build/wine WINEDEBUG=-all LC_ALL=${ZANTOR_WINE_LOCALE:-C.UTF-8}
    export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
}
