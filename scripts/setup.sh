# Shared by scripts/test, scripts/run, scripts/screenshot and scripts/bench: installs what the build and
# the tests need when it is missing, and nothing when everything is present.
# Sourced, not run.

# Debian packages: the build, the libraries, the tools the tests make fixtures with,
# and clang with its libFuzzer runtime for the fuzzing build (scripts/fuzz).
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
    # The end-to-end test in a real DAW (tests/host/ardour): Ardour runs headless
    # through its Lua session tool; its session files are edited with Python.
    ardour python3
    # The fuzzing tree (scripts/fuzz): clang with libFuzzer and the sanitizers.
    clang libclang-rt-14-dev
    # The format every C++ file keeps (scripts/format --check, run by scripts/test).
    clang-format
    # A small installed CJK face (4 MB) for the tests that draw names the embedded faces lack.
    fonts-droid-fallback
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

# tolva_start_display DIR: starts a virtual X server on a free display (3840 x 2160, room
# for the largest window) with openbox as its window manager (JUCE's windows ask for the
# atoms a window manager makes), and exports DISPLAY for it. DIR keeps their logs;
# tolva_display_pids holds their process ids, the window manager's first. The caller
# stops them (tolva_stop_display).
tolva_start_display()
{
    local dir=$1
    local _
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
    tolva_display_pids=($!)

    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done

    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi

    export DISPLAY=":$(cat "$dir/display")"
    openbox > "$dir/openbox.log" 2>&1 &
    tolva_display_pids=($! "${tolva_display_pids[@]}")
}

tolva_stop_display()
{
    local pid
    for pid in "${tolva_display_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    tolva_display_pids=()
}
