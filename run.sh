#!/usr/bin/env bash
# Installs what is missing, builds the program with its sample installation, and starts it.
# Arguments go to the program: ./run.sh -node yard
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

install_packages "${PROGRAM_PACKAGES[@]}"
# A folder that is configured already keeps what it has; a new one leaves out the tests and their packages.
[[ -f build/release/build.ninja ]] || cmake --preset release -DPADDOCK_TESTS=OFF --log-level=WARNING
cmake --build build/release --target paddock sample
exec build/release/bin/paddock "$@"
