#!/usr/bin/env bash
# Installs what is missing, builds, and measures each case beside its peer. Fails when one falls short of its target.
#   ./bench.sh triangles    only the cases whose name holds this text
#   ./bench.sh --once       runs each case once without judging its time
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

install_packages "${PROGRAM_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake --preset release -DPADDOCK_BENCH=ON --log-level=WARNING
cmake --build build/release --target paddock_bench
build/release/bin/paddock_bench "$@"
