# Shared by scripts/test, scripts/run and scripts/bench: installs what the build and
# the tests need when it is missing, and nothing when everything is present.
# Sourced, not run.

# Debian packages: the build, the libraries, and the tools the tests make fixtures with.
TOLVA_PACKAGES=(
    g++ cmake ninja-build pkg-config
    juce-modules-source
    libgtest-dev
    libflac-dev libvorbis-dev libogg-dev
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    sox libsox-fmt-mp3 lame flac ffmpeg espeak-ng
    # A virtual X server for the tests that open the plugin's window and for
    # scripts/screenshot, with a window manager and the tools that find and grab windows.
    xvfb openbox xdotool imagemagick
)

tolva_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

tolva_as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Need root to run: $*" >&2
        return 1
    fi
}

tolva_install_packages()
{
    local missing=()
    local package
    for package in "${TOLVA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done

    # npm fetches the fonts the UI embeds (scripts/fonts.sh). Node's own package may
    # bring it along; Debian's splits it out.
    if ! command -v npm >/dev/null 2>&1; then
        missing+=(npm)
    fi

    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    echo "Installing: ${missing[*]}"
    tolva_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    tolva_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

tolva_jobs()
{
    nproc 2>/dev/null || echo 2
}

# tolva_configure DIR [cmake options...]: configures a Release build in DIR once.
tolva_configure()
{
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$tolva_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    fi
}

tolva_setup()
{
    tolva_install_packages
}
