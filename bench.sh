#!/usr/bin/env bash
# Installs what is missing, builds, and measures each case beside its peer. Fails when one falls under its floor.
# The cases that have a held bar run again in a process of their own, as on a processor without AVX2: the engine held
# to SSE4 (PADDOCK_TARGET names any instruction set that it is built for) beside llvmpipe held to 128-bit vectors.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'END'
Usage: ./bench.sh [--once] [TEXT]
Builds the release programs and measures each case of the engine beside a peer that does the same work, on one thread.
Prints a Markdown table for each pass: the times, their ratio, and the floor and the goal of that ratio.

  TEXT       measures only the cases whose name holds TEXT; "rest" measures only the program at rest
  --once     runs each case once without judging its time, as CI does; the pictures are still checked
  -h, --help shows this text and builds nothing

Exits 1 when a ratio is under its floor or a case fails; a ratio under its goal is shown as "below goal" and fails
nothing. Pin it to one core for figures worth comparing: taskset -c 3 ./bench.sh
END
}
for argument in "$@"; do
    if [[ $argument == -h || $argument == --help ]]; then
        usage
        exit 0
    fi
done

source scripts/packages.sh

# The standard output is the tables alone, so that docs/performance.md can take them as they are.
install_packages "${PROGRAM_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" >&2
cmake --preset release -DPADDOCK_BENCH=ON --log-level=WARNING >&2
cmake --build build/release --target paddock_bench paddock sample >&2
status=0
# The program at rest is measured apart, by its share of a core.
if [[ " $* " != *" rest"* ]]; then
    build/release/bin/paddock_bench "$@" || status=$?
    PADDOCK_TARGET=SSE4 LP_NATIVE_VECTOR_WIDTH=128 build/release/bin/paddock_bench "$@" || status=$?
fi
bench/at-rest.sh "$@" || status=$?
exit "$status"
