#!/usr/bin/env bash
# The program at rest: its share of a core, full screen on a virtual display without a sound device, on both screens.
#   bench/at-rest.sh [--once] [text]    as bench.sh; --once looks for a second and does not judge
# The share is the processor time of all the program's threads, read from the scheduler in nanoseconds, over 60 s; the
# wakes are the times the main thread gave the processor back and was woken, a second.
set -euo pipefail
bin=$(cd "$(dirname "$0")/../build/release/bin" && pwd)
once=0 filter=
for argument in "$@"; do [[ $argument == --once ]] && once=1 || filter=$argument; done
seconds=$((once ? 1 : 60))

# case, scene, the most percent of a core that a healthy build takes (the run fails above it), and the goal
cases=("rest/yard yard 1.5 1" "rest/intro intromovie 3 3")

# Nanoseconds on a processor, over every thread that the process has now.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'; }
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$1"/status; }

measure() {  # screen (DirectDraw 1 or 0), scene: prints the percent of a core and the wakes a second
    local folder display=:$((200 + RANDOM % 700)) server pid
    folder=$(mktemp -d)
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & server=$!
    cp -r "$bin/sample" "$bin/settings.toml" "$bin/paddock" "$folder"
    mkdir -p "$folder/config/Dovrin/Paddock"
    echo "\"Use DirectDraw\" = $1" >"$folder/config/Dovrin/Paddock/1.0.toml"
    sleep 1
    (cd "$folder" && DISPLAY=$display XDG_CONFIG_HOME=$folder/config SDL_AUDIODRIVER=none exec ./paddock -node "$2") \
        >/dev/null 2>&1 & pid=$!
    sleep 3  # past the start and the fade
    local cpu0 cpu1 wakes0 wakes1 time0 time1
    cpu0=$(cpu_ns "$pid") wakes0=$(wakes "$pid") time0=$(date +%s.%N)
    sleep "$seconds"
    cpu1=$(cpu_ns "$pid") wakes1=$(wakes "$pid") time1=$(date +%s.%N)
    kill "$pid" "$server"
    wait "$pid" "$server" 2>/dev/null || true
    rm -rf "$folder"
    awk -v ns="$((cpu1 - cpu0))" -v w="$((wakes1 - wakes0))" -v s0="$time0" -v s1="$time1" \
        'BEGIN { printf "%.2f %.0f\n", 100 * ns / 1e9 / (s1 - s0), w / (s1 - s0) }'
}

shortfalls=0 rows=()
for entry in "${cases[@]}"; do
    read -r name scene ceiling goal <<<"$entry"
    [[ -z $filter || $name == *"$filter"* ]] || continue
    for screen in 1 0; do
        label=$([[ $screen == 1 ]] && echo DirectDraw || echo GDI)
        read -r percent wakes < <(measure "$screen" "$scene")
        verdict=$(awk -v p="$percent" -v c="$ceiling" -v g="$goal" \
            'BEGIN { print (p > c) ? "OVER CEILING" : (p > g) ? "above goal" : "meets goal" }')
        ((once)) && verdict=
        [[ $verdict == "OVER CEILING" ]] && shortfalls=$((shortfalls + 1))
        rows+=("$(printf '| %-20s | %-10s | %8s%% | %6s%% | %6s%% | %7s | %-12s |' "$name" "$label" "$percent" "$ceiling" \
            "$goal" "$wakes" "$verdict")")
    done
done
((${#rows[@]})) || exit 0
printf '\n| %-20s | %-10s | %9s | %7s | %7s | %7s | %-12s |\n' "at rest" screen "of a core" ceiling goal "wakes/s" verdict
printf '| %s | %s | %s: | %s: | %s: | %s: | %s |\n' "$(printf -- '-%.0s' {1..20})" ---------- -------- ------ ------ ------ \
    ------------
printf '%s\n' "${rows[@]}"
((shortfalls == 0)) || { echo; echo "$shortfalls over the ceiling."; exit 1; }
