#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test headless.
# KORVELTA_JOBS=<n> limits the parallel jobs of the build and of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVELTA_SANITIZE=ON -DKORVELTA_TESTS=ON -DKORVELTA_UNITY=ON
jobs="${KORVELTA_JOBS:-$(nproc)}"
cmake --build build/test -j "$jobs"
cd build/test
ctest --output-on-failure -j "$jobs"
