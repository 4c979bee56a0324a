#!/usr/bin/env bash
# One entry point: installs what is missing, builds, and runs the game, the tests, benchmarks or fuzzers.
#   ./farm.sh run [game options]   the game against the loopback servers and the sample content
#   ./farm.sh test [ctest options] every test, on the dev build (AddressSanitizer + UndefinedBehaviorSanitizer)
#   ./farm.sh tsan [ctest options] the threaded suites under ThreadSanitizer
#   ./farm.sh bench [filter]       the benchmarks, on the release build
#   ./farm.sh fuzz TARGET [secs]   one libFuzzer target, on the fuzz build
#   ./farm.sh build [preset]       configure and build only (default: dev)
#   ./farm.sh setup                install the Debian packages only
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 4)

packages() { grep -v '^#' debian-packages.txt | grep -v '^$'; }

setup() {
    local missing=()
    local pkg
    for pkg in $(packages) "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

# Starts the loopback servers on the built sample content, then the game against them: in a window
# when there is a display, otherwise headless until the game is entered (a new player taps through
# the start-up screens; at most 60 s), printing each start-up state with its time and writing a
# screenshot. The demo keeps its accounts, save folder and settings under build/release/demo, so the
# next run logs in with the account the first one made (remove that folder to start afresh).
run_game() {
    local out=build/release
    local demo=$out/demo
    mkdir -p "$demo"
    # Globals: the exit trap runs after this function has returned.
    server_ports=$(mktemp)
    "$out/devserver/farm-devserver" --content "$out/content/served" --accounts "$demo/accounts.json" \
        >"$server_ports" 2>&1 &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null; rm -f "$server_ports"' EXIT
    local content=""
    for _ in $(seq 50); do
        content=$(awk '$1 == "content" { print $2 }' "$server_ports")
        [ -n "$content" ] && break
        sleep 0.1
    done
    [ -n "$content" ] || { echo "The loopback servers did not start." >&2; exit 1; }
    local socket
    socket=$(awk '$1 == "game" { print $3 }' "$server_ports")
    # The developer test scene (--dev-test-scene) talks to the loopback game server; the game ignores it.
    local args=(--server-list "${content}serverlist.plist" --resources "$out/content/packaged" --dev-socket "$socket")
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        args+=(--headless --frames 1800 --until-in-game 60 --screenshot "$out/farm-screenshot.png")
        echo "No display: running headless until the game is entered; the screen then goes to $out/farm-screenshot.png"
    fi
    XDG_DATA_HOME="$(cd "$demo" && pwd)" "$out/farm" "${args[@]}" "$@" 2>&1 | grep -v '^ALSA lib'
}

cmd=${1:-help}
[ $# -gt 0 ] && shift
case "$cmd" in
    setup) setup ;;
    build) setup; build "${1:-dev}" ;;
    test)
        setup
        build dev
        ctest --preset dev -j "$jobs" "$@"
        ;;
    tsan)
        setup
        build tsan
        ctest --preset tsan -j "$jobs" -L tsan "$@"
        ;;
    bench)
        setup
        build release
        for b in build/release/bench/bench_*; do
            [ -x "$b" ] || continue
            "$b" --benchmark_filter="${1:-.}"
        done
        ;;
    fuzz)
        setup clang libclang-rt-14-dev
        build fuzz
        target=${1:?usage: ./farm.sh fuzz TARGET [seconds]}
        seconds=${2:-60}
        corpus=build/fuzz/corpus/$target
        mkdir -p "$corpus"
        seeds=fuzz/corpus/$target
        [ -d "$seeds" ] || seeds=""
        "build/fuzz/fuzz/$target" -max_total_time="$seconds" "$corpus" $seeds
        ;;
    run)
        setup
        build release
        run_game "$@"
        ;;
    *)
        sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
        [ "$cmd" = help ] || exit 2
        ;;
esac
