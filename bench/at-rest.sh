#!/usr/bin/env bash
# The program at rest: its share of a core, full screen on a virtual display without a sound device, on both screens,
# with the debug display and without.
#   bench/at-rest.sh [--once] [text]    as bench.sh; --once looks for a second and does not judge
# The share is the processor time of all the program's threads, read from the scheduler in nanoseconds: over 60 s of
# the yard, and over the intro while its movie plays, 3 s of each of 10 runs. The wakes are the times the main thread
# gave the processor back and was woken, a second.
set -euo pipefail
bin=$(cd "$(dirname "$0")/../build/release/bin" && pwd)
once=0 filter=
for argument in "$@"; do [[ $argument == --once ]] && once=1 || filter=$argument; done
seconds=$((once ? 1 : 60)) introRuns=$((once ? 1 : 10))

# The intro's movie plays from about 0.5 s after its scene is made to 4.8 s after; this lies within.
introFrom=1 introSeconds=3

# case, scene, debug display, the most percent of a core that a healthy build takes (the run fails above it), and the
# goal. The goal of the debug display is one point of a core more than the same row without it, measured before it.
cases=("rest/yard yard 0 1.5 1" "rest/yard/debug yard 1 2.5 +1" "rest/intro intromovie 0 5 3"
    "rest/intro/debug intromovie 1 6 +1")

# Nanoseconds on a processor, over every thread that the process has now.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'; }
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$1"/status; }

run() {  # screen (DirectDraw 1 or 0), scene, debug display (1 or 0): prints nanoseconds, wakes and seconds measured
    local folder display=:$((200 + RANDOM % 700)) server pid
    folder=$(mktemp -d)
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & server=$!
    cp -r "$bin/sample" "$bin/settings.toml" "$bin/paddock" "$folder"
    mkdir -p "$folder/config/Dovrin/Paddock"
    printf '"Use DirectDraw" = %s\n"Debug Display" = %s\n' "$1" "$3" >"$folder/config/Dovrin/Paddock/1.0.toml"
    sleep 1
    (cd "$folder" && DISPLAY=$display XDG_CONFIG_HOME=$folder/config SDL_AUDIODRIVER=none exec ./paddock -node "$2") \
        >/dev/null 2>&1 & pid=$!
    local from=3 length=$seconds  # the yard: past the start and the fade
    if [[ $2 == intromovie ]]; then
        for ((wait = 0; wait < 1000; ++wait)); do
            grep -qs "Node \"intromovie\" created" "$folder/log.txt" && break
            sleep 0.01
        done
        from=$introFrom length=$introSeconds
    fi
    sleep "$from"
    local cpu0 cpu1 wakes0 wakes1 time0 time1
    cpu0=$(cpu_ns "$pid") wakes0=$(wakes "$pid") time0=$(date +%s.%N)
    sleep "$length"
    cpu1=$(cpu_ns "$pid") wakes1=$(wakes "$pid") time1=$(date +%s.%N)
    kill "$pid" "$server"
    wait "$pid" "$server" 2>/dev/null || true
    rm -rf "$folder"
    echo "$((cpu1 - cpu0)) $((wakes1 - wakes0)) $(awk -v s0="$time0" -v s1="$time1" 'BEGIN { print s1 - s0 }')"
}

measure() {  # screen, scene, debug display: prints the percent of a core and the wakes a second
    local runs=1 ns=0 woken=0 time=0 n w t i
    [[ $2 == intromovie ]] && runs=$introRuns
    for ((i = 0; i < runs; ++i)); do
        read -r n w t < <(run "$@")
        ns=$((ns + n)) woken=$((woken + w)) time=$(awk -v a="$time" -v b="$t" 'BEGIN { print a + b }')
    done
    awk -v ns="$ns" -v w="$woken" -v s="$time" 'BEGIN { printf "%.2f %.0f\n", 100 * ns / 1e9 / s, w / s }'
}

shortfalls=0 rows=()
declare -A measured
for entry in "${cases[@]}"; do
    read -r name scene debug ceiling goal <<<"$entry"
    [[ -z $filter || $name == *"$filter"* ]] || continue
    for screen in 1 0; do
        label=$([[ $screen == 1 ]] && echo DirectDraw || echo GDI)
        read -r percent wakes < <(measure "$screen" "$scene" "$debug")
        measured[$scene/$debug/$screen]=$percent
        rowCeiling=$ceiling rowGoal=$goal
        if [[ $goal == +* ]]; then
            # The same row without the display, which a filter may have left out.
            without=${measured[$scene/0/$screen]:-}
            rowGoal=$([[ -n $without ]] && awk -v a="$without" -v b="${goal#+}" 'BEGIN { printf "%.2f", a + b }' || echo -)
        fi
        verdict=$(awk -v p="$percent" -v c="$rowCeiling" -v g="$rowGoal" \
            'BEGIN { print (p > c) ? "OVER CEILING" : (g != "-" && p > g) ? "above goal" : "meets goal" }')
        ((once)) && verdict=
        [[ $verdict == "OVER CEILING" ]] && shortfalls=$((shortfalls + 1))
        rows+=("$(printf '| %-20s | %-10s | %8s%% | %6s%% | %6s%% | %7s | %-12s |' "$name" "$label" "$percent" \
            "$rowCeiling" "$rowGoal" "$wakes" "$verdict")")
    done
done
((${#rows[@]})) || exit 0
printf '\n| %-20s | %-10s | %9s | %7s | %7s | %7s | %-12s |\n' "at rest" screen "of a core" ceiling goal "wakes/s" verdict
printf '| %s | %s | %s: | %s: | %s: | %s: | %s |\n' "$(printf -- '-%.0s' {1..20})" ---------- -------- ------ ------ ------ \
    ------------
printf '%s\n' "${rows[@]}"
((shortfalls == 0)) || { echo; echo "$shortfalls over the ceiling."; exit 1; }
