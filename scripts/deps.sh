# Shared by scripts/play and scripts/test: installs the Debian packages the build needs.
# Sourced, not run. As root it installs what is missing; as another user it prints the
# exact command and exits 2.
LASTBAR_PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libpugixml-dev libpcre2-dev
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  fonts-dejavu-core librsvg2-bin sox xvfb xauth
  clang libclang-rt-14-dev)

lastbar_install_deps() {
    local missing=() p
    for p in "${LASTBAR_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 2
    fi
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

lastbar_build() {
    # lastbar_build BUILD_DIR [cmake options...]; LASTBAR_TARGETS="a b" builds only those.
    local dir=$1; shift
    cmake -S "$LASTBAR_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    local targets=()
    [ -n "${LASTBAR_TARGETS:-}" ] && targets=(--target ${LASTBAR_TARGETS})
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
