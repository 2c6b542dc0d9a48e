#!/usr/bin/env bash
# Makes the manual's pictures again from the program (docs/manual/*.png, the
# English ones *_eng.png, and their stamps in docs/manual/pictures.stamp):
# builds the test build and runs the tests that make them, in German and in
# English. KORVELTA_JOBS=<n> limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVELTA_SANITIZE=ON -DKORVELTA_TESTS=ON -DKORVELTA_UNITY=ON
jobs=()
[ -n "${KORVELTA_JOBS:-}" ] && jobs=(-j "$KORVELTA_JOBS")
cmake --build build/test "${jobs[@]}"
KORVELTA_MANUAL_PICTURES="$PWD/docs/manual" ASAN_OPTIONS=detect_leaks=0 \
  build/test/tests/korvelta_tests --gtest_filter='ManualPictures.Make*'
