#!/usr/bin/env bash
# Installs what is missing, builds, and fuzzes each reader for so many seconds. Fails on any finding.
#   fuzz/run.sh 600                  every target, as many at a time as there are processors
#   JOBS=2 fuzz/run.sh 60 canvas blit
# A target that draws divides its time among the screens. Corpora grow from run to run in build/fuzz/corpus; the logs
# and the inputs of findings are in build/fuzz/findings. To try one again:
#   FUZZ_SCREEN=dd16 build/fuzz/bin/fuzz_canvas build/fuzz/findings/canvas-dd16-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

every_screen="dd8 gdi8 dd15 dd16 gdi16 dd32 gdi32"
# The longest input of each target, and its screens.
declare -A plan=(
    [container]="4096 dd8"
    [canvas]="8192 $every_screen"
    [palette]="8192 dd8 gdi8 dd16 gdi32"
    [blit]="4096 $every_screen"
    [engine_sound]="2048 dd8"
    [named_sound]="20000 dd8"
    [script]="1024 dd8 gdi8 dd32"
    [anim]="4096 $every_screen"
    [cache_file]="8192 dd8 gdi16 dd32"
    [movie]="8192 $every_screen"
    [vertices]="512 dd8"
    [settings]="4096 dd8"
)

if [[ ! ${1:-} =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run.sh SECONDS [target...]" >&2
    echo "targets: $(printf '%s\n' "${!plan[@]}" | sort | xargs)" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
((${#targets[@]})) || mapfile -t targets < <(printf '%s\n' "${!plan[@]}" | sort)
for target in "${targets[@]}"; do
    [[ -v plan[$target] ]] || { echo "There is no target $target, only: ${!plan[*]}" >&2 && exit 2; }
done
jobs=${JOBS:-$(nproc)}
build=$PWD/build/fuzz

# fuzz <target>: prints its line, and fails if it found anything.
fuzz() {
    local target=$1 max_len screens screen log runs=0 edges=0 failed=()
    read -r max_len screens <<<"${plan[$target]}"
    read -ra screens <<<"$screens"
    mkdir -p "$build/corpus/$target"
    rm -f "$build/findings/$target"-*.log
    for screen in "${screens[@]}"; do
        log=$build/findings/$target-$screen.log
        # The engine's log goes to the standard error, which is closed for it alone. Leaks are looked for at the end:
        # doing so after each input, like the entropic schedule, would take half the time.
        FUZZ_SCREEN=$screen TMPDIR=$scratch UBSAN_OPTIONS=print_stacktrace=1 "$build/bin/fuzz_$target" \
            -max_total_time=$(((seconds + ${#screens[@]} - 1) / ${#screens[@]})) -max_len="$max_len" \
            -timeout=20 -malloc_limit_mb=256 -rss_limit_mb=2048 -entropic=0 -detect_leaks=0 \
            -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/findings/$target-$screen-" \
            "$build/corpus/$target" "$build/seeds/$target" &>"$log" || failed+=("$log")
        read -r runs edges < <(awk -v runs="$runs" -v edges="$edges" '
            /^stat::number_of_executed_units:/ { runs += $2 }
            $3 == "cov:" && $4 > edges { edges = $4 }
            END { print runs, edges }' "$log")
    done
    printf '%-13s %9d runs %6d edges %2d findings\n' "$target" "$runs" "$edges" "${#failed[@]}"
    for log in "${failed[@]}"; do
        echo "${log#"$PWD"/}:"
        grep -m1 -A16 -E 'ERROR|runtime error' "$log" || tail "$log"
    done >&2
    ((${#failed[@]} == 0))
}

install_packages "${PROGRAM_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
cmake --preset fuzz --log-level=WARNING >/dev/null
cmake --build "$build" --parallel "$jobs" --target make_seeds "${targets[@]/#/fuzz_}"
rm -rf "$build/seeds"
"$build/bin/make_seeds" "$build/seeds"
mkdir -p "$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
running=0
for target in "${targets[@]}"; do
    if ((++running > jobs)); then
        wait -n || status=1
        ((running--))
    fi
    fuzz "$target" &
done
for (( ; running > 0; running--)); do wait -n || status=1; done
exit "$status"
