#!/usr/bin/env bash
# Makes the Debian package build/package/korvelta_<version>_<arch>.deb: a
# Release build of its own (build/deb, no tests) with Debian's hardening
# flags, packed by CPack's DEB generator (cmake/Package.cmake) and checked
# with lintian, which must report no error. The version is the program's,
# in a git checkout followed by the checked-out commit's date, time and hash
# (scripts/package_version.sh), taken as the build is configured here.
# KORVELTA_JOBS=<n> limits the build's parallel jobs; KORVELTA_MAINTAINER
# ("Name <address>") names the package's maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."
# The version and the dates come from the checked-out commit. A checkout
# whose commit git cannot read (one of another user when made with sudo)
# stops the package here, before anything is installed or built, with git's
# reason and what to do (scripts/package_version.sh); a source archive
# without .git has no commit and goes on.
epoch=$(bash scripts/package_version.sh --epoch .) || exit 1
bash scripts/deps.sh package

# The dates of the changelog and of the AppStream release: the last commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -n "$epoch" ]; then
  SOURCE_DATE_EPOCH=$epoch
  export SOURCE_DATE_EPOCH
fi
# Debian's compiler and linker flags with every hardening option, as a
# package build of Debian passes them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
cflags=$(dpkg-buildflags --get CFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
args=(-DCMAKE_BUILD_TYPE=Release -DKORVELTA_TESTS=OFF -DKORVELTA_SANITIZE=OFF
      "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_C_FLAGS=$cppflags $cflags"
      "-DCMAKE_EXE_LINKER_FLAGS=$ldflags")
[ -n "${KORVELTA_MAINTAINER:-}" ] && args+=("-DKORVELTA_MAINTAINER=$KORVELTA_MAINTAINER")
cmake -S . -B build/deb -G Ninja "${args[@]}"
jobs=()
[ -n "${KORVELTA_JOBS:-}" ] && jobs=(-j "$KORVELTA_JOBS")
cmake --build build/deb "${jobs[@]}"

rm -rf build/deb/cpack build/package
mkdir -p build/package
(cd build/deb && cpack -G DEB -B "$PWD/cpack")
mv build/deb/cpack/korvelta_*.deb build/package/
deb=$(ls build/package/korvelta_*.deb)
echo "Made $deb"
# lintian fails on errors only; its warnings and notes are shown.
lintian --fail-on error --info --display-info "$deb"
echo "lintian reports no error on $deb"
