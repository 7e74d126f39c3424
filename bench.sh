#!/usr/bin/env bash
# Installs what is missing, builds, and measures each case beside its peer. Fails when one falls short of its target.
#   ./bench.sh triangles    only the cases whose name holds this text
#   ./bench.sh --once       runs each case once without judging its time
#   ./bench.sh rest         only the program at rest
# The cases that have a held target run again in a process of their own, as on a processor without AVX2: the engine
# held to SSE4 (PADDOCK_TARGET names any instruction set that it is built for) beside llvmpipe held to 128-bit vectors.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

install_packages "${PROGRAM_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake --preset release -DPADDOCK_BENCH=ON --log-level=WARNING
cmake --build build/release --target paddock_bench paddock sample
status=0
# The program at rest is measured apart, by its share of a core.
if [[ " $* " != *" rest"* ]]; then
    build/release/bin/paddock_bench "$@" || status=$?
    PADDOCK_TARGET=SSE4 LP_NATIVE_VECTOR_WIDTH=128 build/release/bin/paddock_bench "$@" || status=$?
fi
bench/at-rest.sh "$@" || status=$?
exit "$status"
