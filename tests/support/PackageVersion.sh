#!/usr/bin/env bash
# The package's version (scripts/package_version.sh) on commits of a
# throwaway git repository: a commit a second after another and one a day
# after that each sort after the one before (dpkg --compare-versions), and
# after the program's version alone; the version is a Debian version (a digit
# first, then letters, digits and . + ~), written in UTC whatever the
# commit's zone; a folder outside a git checkout, also one inside another
# checkout, gets the program's version alone. A checkout whose commit git
# refuses to read (as of another user: GIT_TEST_ASSUME_DIFFERENT_OWNER makes
# git refuse without one) gets no version: the script fails, naming git's
# reason and the way out; and the package build (scripts/package.sh, with
# stand-ins for the tools it calls) stops there before it installs or builds
# anything, where in a readable checkout and in a source archive it goes on
# to configure the build, with the commit's time as SOURCE_DATE_EPOCH and
# without one.
# Usage: PackageVersion.sh <package_version.sh>
set -u
unset SOURCE_DATE_EPOCH
SCRIPT=$(realpath "$1")
PACKAGE="$(dirname "$SCRIPT")/package.sh"
for tool in git dpkg; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

REPO="$T/repo"
mkdir -p "$REPO"
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Stand GIT_AUTHOR_EMAIL=stand@example.org
export GIT_COMMITTER_NAME=Stand GIT_COMMITTER_EMAIL=stand@example.org
git -C "$REPO" init -q || fail "no repository"
# A commit whose committer date is $1 (the author's an hour earlier: only the
# commit's own time counts); prints the package version at it.
commit_at() {
  echo "$1" >>"$REPO/file"
  git -C "$REPO" add file
  GIT_AUTHOR_DATE="2020-01-01T00:00:00+0000" GIT_COMMITTER_DATE="$1" git -C "$REPO" commit -q -m "at $1" ||
    fail "no commit at $1"
  (cd "$T" && bash "$SCRIPT" 2.0.2 "$REPO") || fail "the script failed at $1"
}

first=$(commit_at "2026-12-17T08:55:27+0100") || exit 1
hash=$(git -C "$REPO" rev-parse --short HEAD)
[ "$first" = "2.0.2+git20261217.075527.$hash" ] || fail "first commit: '$first', expected 2.0.2+git20261217.075527.$hash"
second=$(commit_at "2026-12-17T07:55:28+0000") || exit 1
day=$(commit_at "2026-12-18T07:55:28+0000") || exit 1
# Past midnight in UTC, still the day before in the commit's own zone.
night=$(commit_at "2026-12-18T20:30:00-0500") || exit 1
[ "${night%.*}" = "2.0.2+git20261219.013000" ] || fail "the commit's time is not written in UTC: '$night'"

for v in "$first" "$second" "$day" "$night"; do
  [[ "$v" =~ ^[0-9][A-Za-z0-9.+~]*$ ]] || fail "'$v' is no Debian upstream version"
  dpkg --compare-versions "$v" gt 2.0.2 || fail "'$v' does not sort after the program's version 2.0.2"
  dpkg --compare-versions "$v" lt 2.0.3 || fail "'$v' does not sort before the next version 2.0.3"
done
later() { dpkg --compare-versions "$2" gt "$1" || fail "'$2' (later commit) does not sort after '$1'"; }
later "$first" "$second"
later "$second" "$day"
later "$day" "$night"

# Outside a git checkout, and in a folder of the checkout that is not its
# top (a source tree laid into another project's checkout).
mkdir -p "$T/plain" "$REPO/inner"
plain=$(bash "$SCRIPT" 2.0.2 "$T/plain") || fail "the script failed outside a checkout"
[ "$plain" = "2.0.2" ] || fail "outside a checkout: '$plain', expected 2.0.2"
inner=$(bash "$SCRIPT" 2.0.2 "$REPO/inner") || fail "the script failed inside another checkout"
[ "$inner" = "2.0.2" ] || fail "inside another checkout: '$inner', expected 2.0.2"

# A checkout git refuses to read: no version, and the reason on the error
# output; a folder inside it is no checkout of its own.
refused() { GIT_TEST_ASSUME_DIFFERENT_OWNER=1 "$@"; }
for arg in 2.0.2 --epoch; do
  if out=$(refused bash "$SCRIPT" "$arg" "$REPO" 2>"$T/err"); then
    fail "a checkout git cannot read gave '$out' ($arg)"
  fi
  [ -z "$out" ] || fail "a checkout git cannot read printed '$out' ($arg)"
  grep -q "dubious ownership" "$T/err" || fail "git's reason is not given ($arg): $(cat "$T/err")"
  grep -q "safe.directory $(realpath "$REPO")" "$T/err" || fail "no way out is given ($arg): $(cat "$T/err")"
done
inner=$(refused bash "$SCRIPT" 2.0.2 "$REPO/inner") || fail "a folder inside a refused checkout failed"
[ "$inner" = "2.0.2" ] || fail "inside a refused checkout: '$inner', expected 2.0.2"

# The commit's time for SOURCE_DATE_EPOCH; none outside a checkout.
epoch=$(bash "$SCRIPT" --epoch "$REPO") || fail "no commit time in a checkout"
[ "$epoch" = "$(git -C "$REPO" log -1 --format=%ct)" ] || fail "commit time '$epoch'"
epoch=$(bash "$SCRIPT" --epoch "$T/plain") || fail "the commit time failed outside a checkout"
[ -z "$epoch" ] || fail "a commit time outside a checkout: '$epoch'"

# The package build in a source tree of its own: its scripts, with stand-ins
# for the dependencies' installation, dpkg-buildflags and cmake, which notes
# SOURCE_DATE_EPOCH and stops the build there.
tree() {
  rm -rf "$1"
  mkdir -p "$1/scripts"
  cp "$SCRIPT" "$PACKAGE" "$1/scripts/"
  printf '#!/usr/bin/env bash\ntouch "%s/deps ran"\n' "$1" >"$1/scripts/deps.sh"
}
mkdir -p "$T/bin"
printf '#!/usr/bin/env bash\necho "${SOURCE_DATE_EPOCH:-none}" >"$PWD/cmake ran"\nexit 97\n' >"$T/bin/cmake"
printf '#!/usr/bin/env bash\necho\n' >"$T/bin/dpkg-buildflags"
chmod +x "$T/bin/cmake" "$T/bin/dpkg-buildflags"
package() { (PATH="$T/bin:$PATH" bash "$1/scripts/package.sh" >"$T/out" 2>"$T/err"); echo $?; }

tree "$T/checkout"
git -C "$T/checkout" init -q && git -C "$T/checkout" add -A &&
  GIT_COMMITTER_DATE="2026-12-17T07:55:27+0000" git -C "$T/checkout" commit -q -m tree || fail "no checkout"
rc=$(refused package "$T/checkout")
[ "$rc" != 0 ] && [ "$rc" != 97 ] || fail "the package build went on in a checkout git cannot read (rc $rc)"
grep -q "dubious ownership" "$T/err" || fail "the package build does not say why it stopped: $(cat "$T/err")"
grep -q "safe.directory" "$T/err" || fail "the package build does not say what to do: $(cat "$T/err")"
[ ! -e "$T/checkout/deps ran" ] && [ ! -e "$T/checkout/cmake ran" ] || fail "the package build installed or built"

rc=$(package "$T/checkout")
[ "$rc" = 97 ] || fail "the package build stopped in a readable checkout (rc $rc): $(cat "$T/err")"
[ "$(cat "$T/checkout/cmake ran")" = "$(git -C "$T/checkout" log -1 --format=%ct)" ] ||
  fail "SOURCE_DATE_EPOCH in a checkout: '$(cat "$T/checkout/cmake ran")'"

tree "$T/archive"
rc=$(refused package "$T/archive")
[ "$rc" = 97 ] || fail "the package build stopped in a source archive (rc $rc): $(cat "$T/err")"
[ "$(cat "$T/archive/cmake ran")" = none ] || fail "SOURCE_DATE_EPOCH in an archive: '$(cat "$T/archive/cmake ran")'"

echo "package version passed"
