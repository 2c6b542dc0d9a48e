#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVELTA_SANITIZE=ON -DKORVELTA_TESTS=ON -DKORVELTA_UNITY=ON
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)"
