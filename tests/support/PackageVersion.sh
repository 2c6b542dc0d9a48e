#!/usr/bin/env bash
# The package's version (scripts/package_version.sh) on commits of a
# throwaway git repository: a commit a second after another and one a day
# after that each sort after the one before (dpkg --compare-versions), and
# after the program's version alone; the version is a Debian version (a digit
# first, then letters, digits and . + ~), written in UTC whatever the
# commit's zone; a folder outside a git checkout, also one inside another
# checkout, gets the program's version alone.
# Usage: PackageVersion.sh <package_version.sh>
set -u
SCRIPT=$(realpath "$1")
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

echo "package version passed"
