#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to CTest: ./test.sh -L engine/stream
# PRESET=sanitize runs them under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

preset=${PRESET:-release}
install_packages "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset "$preset" -DPADDOCK_TESTS=ON --log-level=WARNING
cmake --build "build/$preset"
ctest --test-dir "build/$preset" --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
