# shellcheck shell=bash
# The Debian 12 packages that the project needs, and the way to get them. Sourced by the scripts that build.

PROGRAM_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libavformat-dev libavcodec-dev libavutil-dev libcairo2-dev libcups2-dev libtomlplusplus-dev libhwy-dev libx11-dev
    fonts-dejavu-core xfonts-base
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    ffmpeg
    xvfb xdotool x11-apps x11-utils
    cups-daemon cups-client poppler-utils
)
BENCH_PACKAGES=(libbenchmark-dev libosmesa6-dev libpixman-1-dev xvfb)
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm)
CHECK_PACKAGES=(git clang clang-format)

# install_packages <package>...: installs those that are missing, through sudo when not root.
install_packages() {
    local package missing=() as_root=()
    for package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
