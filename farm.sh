#!/usr/bin/env bash
# One entry point: installs what is missing, builds, and runs the game, the tests, benchmarks or fuzzers.
#   ./farm.sh run [game options]   the game against the loopback servers and the sample content
#   ./farm.sh run --tutorial-demo DIR [--frame-cap N]
#                                  a new player's first game headless on a fresh save folder, the
#                                  tutorial walked to the first visitor's order by the tests' pilot:
#                                  a screenshot per step in DIR, the steps and commands sent printed
#   ./farm.sh test [ctest options] every test, on the dev build (AddressSanitizer + UndefinedBehaviorSanitizer)
#   ./farm.sh tsan [ctest options] the threaded suites under ThreadSanitizer
#   ./farm.sh bench [filter]       the benchmarks, on the release build
#   ./farm.sh fuzz TARGET [secs]   one libFuzzer target, on the fuzz build (no TARGET: the list)
#   ./farm.sh fuzz all [secs] [J]  every target for secs (default 60), at most J at once (default 3),
#                                  then one table of runs, edges and findings
#   ./farm.sh fuzz-build           build the fuzz targets only (the fuzz commands build first too)
# FARM_FUZZ_FUNCS=REGEX with one target also lists the functions it reached whose names match.
#   ./farm.sh build [preset]       configure and build only (default: dev)
#   ./farm.sh setup                install the Debian packages only
#   ./farm.sh help                 this text
# FARM_JOBS=N sets the number of parallel build and test jobs (default: every core).
set -euo pipefail
# Paths the caller names (the tutorial demo's folder) are the caller's.
caller_dir=$PWD
cd "$(dirname "$0")"

usage() { sed -n '2,/^[^#]/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; }

jobs=${FARM_JOBS:-$(nproc 2>/dev/null || echo 4)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "FARM_JOBS must be a whole number of jobs, not \"$jobs\"" >&2
    exit 2
fi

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

# Configures and builds the preset: every target, or only the targets named after it.
build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" -j "$jobs" --target "$@"
    else
        cmake --build --preset "$preset" -j "$jobs"
    fi
}

# What a run needs: the game, the loopback servers and the served content (not the tests and
# benchmarks, which `build` and `test` make).
run_targets=(farm farm-devserver content_resource_lists)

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
    local headless=""
    [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && headless=1
    # Headless, the servers' clock stands still and a new player gets the same ids, so that two runs of
    # the same frames write the same screenshot.
    local fixed=()
    [ -n "$headless" ] &&
        fixed=(--fixed-clock 1767225600 --fixed-device-id demo-device --fixed-account-id uuid-demo)
    "$out/devserver/farm-devserver" --content "$out/content/served" --accounts "$demo/accounts.json" \
        "${fixed[@]}" >"$server_ports" 2>&1 &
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
    if [ -n "$headless" ]; then
        # A run that cannot write its screen must not leave the last run's in its place.
        rm -f "$out/farm-screenshot.png"
        args+=(--headless --frames 1800 --until-in-game 60 --screenshot "$out/farm-screenshot.png")
        echo "No display: running headless until the game is entered; the screen then goes to $out/farm-screenshot.png"
    fi
    XDG_DATA_HOME="$(cd "$demo" && pwd)" "$out/farm" "${args[@]}" "$@" 2>&1 | grep -v '^ALSA lib'
}

# The libFuzzer targets: one per fuzz/fuzz_*.cpp.
fuzz_targets() {
    local src
    for src in fuzz/fuzz_*.cpp; do
        basename "$src" .cpp
    done
}

# Builds the fuzz preset under a lock: fuzz commands started side by side build one after the
# other, and the later ones find nothing left to do.
build_fuzz() {
    setup clang libclang-rt-14-dev
    mkdir -p build
    (
        flock 9
        build fuzz
    ) 9>build/.fuzz-build.lock
}

# A slow input counts as a finding: libFuzzer writes it as a time-out after this many seconds.
fuzz_input_timeout=${FARM_FUZZ_TIMEOUT:-5}

# Runs one target over its corpus (build/fuzz/corpus/TARGET: the seeds the build wrote and what the
# fuzzer adds) and the committed seeds, writes crashes, leaks and time-outs to build/fuzz/artifacts/TARGET/
# and ends with the coverage reached, also kept as one line in build/fuzz/artifacts/TARGET/summary
# (target, runs, edges, findings, seconds). With quiet, the fuzzer's output goes only to the log.
run_fuzzer() {
    local target=$1 seconds=$2 quiet=${3:-}
    local corpus=build/fuzz/corpus/$target artifacts=build/fuzz/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    local seeds=()
    [ -d "fuzz/corpus/$target" ] && seeds+=("fuzz/corpus/$target")
    local log=$artifacts/last-run.log status=0 started=$artifacts/.started
    touch "$started"
    local begin=$SECONDS
    # The system libraries' one-time caches (fontconfig) are not leaks of ours, as in the tests.
    local command=("build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout="$fuzz_input_timeout"
        -artifact_prefix="$artifacts/")
    [ -n "${FARM_FUZZ_FUNCS:-}" ] && [ -z "$quiet" ] && command+=(-print_coverage=1)
    command+=("$corpus" "${seeds[@]}")
    if [ -n "$quiet" ]; then
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" "${command[@]}" >"$log" 2>&1 ||
            status=$?
    else
        # The function list of FARM_FUZZ_FUNCS goes to the log; the matching part is printed below.
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" "${command[@]}" 2>&1 |
            tee "$log" | { grep -v -E '^ *(UN)?COVERED_(FUNC|PC):' || true; } || status=$?
    fi
    local elapsed=$((SECONDS - begin))
    local findings
    findings=$(find "$artifacts" -maxdepth 1 -type f -newer "$started" \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    local final runs=0 cov=0
    final=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    if [ -n "$final" ]; then
        local ft corp
        runs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$final")
        cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$final")
        ft=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$final")
        corp=$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$final")
        [ -n "$quiet" ] ||
            echo "$target: coverage $cov edges, $ft features, $corp inputs in the corpus, $runs runs in ${elapsed}s"
    fi
    if [ -n "${FARM_FUZZ_FUNCS:-}" ] && [ -z "$quiet" ]; then
        echo "$target reached (hits, edges covered/all, function):"
        grep -E '^COVERED_FUNC: hits: [1-9]' "$log" | sed -E 's/^COVERED_FUNC: hits: ([0-9]+) edges: ([0-9/]+) /  \1 \2 /' |
            grep -E -- "$FARM_FUZZ_FUNCS" || echo "  no function matching \"$FARM_FUZZ_FUNCS\""
    fi
    # A run that failed without leaving an input behind still counts as one finding.
    [ "$status" -ne 0 ] && [ "$findings" -eq 0 ] && findings=1
    echo "$target $runs $cov $findings $elapsed" >"$artifacts/summary"
    if [ "$status" -ne 0 ]; then
        echo "$target failed (status $status); what it found is in $artifacts/" >&2
    fi
    return "$status"
}

# Runs every target for the given seconds, at most jobs at once, then prints one table.
run_all_fuzzers() {
    local seconds=$1 parallel=$2
    local names=() target running=0 failed=0
    mapfile -t names < <(fuzz_targets)
    for target in "${names[@]}"; do
        rm -f "build/fuzz/artifacts/$target/summary"
    done
    for target in "${names[@]}"; do
        if [ "$running" -ge "$parallel" ]; then
            wait -n || failed=1
            running=$((running - 1))
        fi
        echo "started $target (${seconds}s)"
        run_fuzzer "$target" "$seconds" quiet &
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do
        wait -n || failed=1
        running=$((running - 1))
    done
    printf '\n| %-24s | %10s | %6s | %8s | %7s |\n' target runs edges findings seconds
    printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..12})" \
        "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..9})"
    local runs cov findings elapsed
    for target in "${names[@]}"; do
        if read -r _ runs cov findings elapsed 2>/dev/null <"build/fuzz/artifacts/$target/summary"; then
            printf '| %-24s | %10s | %6s | %8s | %7s |\n' "$target" "$runs" "$cov" "$findings" "$elapsed"
        else
            printf '| %-24s | %10s | %6s | %8s | %7s |\n' "$target" - - "not run" -
        fi
    done
    return "$failed"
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
    fuzz-build) build_fuzz ;;
    fuzz)
        target=${1:-}
        targets=$(fuzz_targets)
        whole_number='^[1-9][0-9]*$'
        if [ "$target" = all ]; then
            seconds=${2:-60}
            parallel=${3:-3}
            if ! [[ $seconds =~ $whole_number && $parallel =~ $whole_number ]]; then
                echo "usage: ./farm.sh fuzz all [seconds] [jobs]: both are whole numbers" >&2
                exit 2
            fi
            build_fuzz
            run_all_fuzzers "$seconds" "$parallel"
            exit
        fi
        if ! grep -qx -- "$target" <<<"$targets"; then
            [ -n "$target" ] && echo "No fuzz target \"$target\"." >&2
            echo "usage: ./farm.sh fuzz TARGET [seconds] | all [seconds] [jobs]; the targets:" >&2
            sed 's/^/  /' <<<"$targets" >&2
            exit 2
        fi
        seconds=${2:-60}
        if ! [[ $seconds =~ $whole_number ]]; then
            echo "usage: ./farm.sh fuzz TARGET [seconds]: seconds is a whole number, not \"$seconds\"" >&2
            exit 2
        fi
        build_fuzz
        run_fuzzer "$target" "$seconds"
        ;;
    run)
        setup
        if [ "${1:-}" = --tutorial-demo ]; then
            shift
            if [ $# -eq 0 ]; then
                echo "usage: ./farm.sh run --tutorial-demo DIR [--frame-cap N]" >&2
                exit 2
            fi
            # The walk runs its loopback servers in its own process, on the game's clock.
            build release farm-tutorial-demo
            demo=$PWD/build/release/farm-tutorial-demo
            cd "$caller_dir"
            exec "$demo" "$@"
        fi
        build release "${run_targets[@]}"
        run_game "$@"
        ;;
    help) usage ;;
    *)
        echo "Unknown command \"$cmd\"." >&2
        usage >&2
        exit 2
        ;;
esac
