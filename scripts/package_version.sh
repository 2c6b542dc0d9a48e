#!/usr/bin/env bash
# Prints the Debian package's version. In a git checkout: the program's
# version followed by "+git", the checked-out commit's date and time in UTC to
# the second and its short hash (2.0.2+git20261217.075527.6755f91), so that a
# package made from a later commit sorts after one made from an earlier
# commit (dpkg --compare-versions) and installs over it. Outside a git
# checkout (a source archive): the program's version alone.
# With --epoch in place of the version: the checked-out commit's time in
# seconds since 1970 (for SOURCE_DATE_EPOCH), nothing outside a checkout.
#
# A source folder that holds .git is a checkout whatever git says of it: when
# git cannot read its commit (a checkout of another user, which git refuses
# as of "dubious ownership", for example when the package is made with sudo;
# git missing; no commit), the script stops with git's reason and what to do,
# for the program's version alone would sort below every package made from
# a commit before.
# Usage: package_version.sh <program version>|--epoch [<source folder>]
set -euo pipefail
version="$1"
source="${2:-.}"
# Only the source folder's own checkout counts, not one it happens to lie in.
if [ ! -e "$source/.git" ]; then
  [ "$version" = "--epoch" ] || echo "$version"
  exit 0
fi
format='%cd.%h'
[ "$version" = "--epoch" ] && format='%ct'
if ! command -v git >/dev/null 2>&1; then
  reason="git is not installed"
elif ! reason=$(TZ=UTC0 git -C "$source" log -1 --format="$format" --date='format-local:%Y%m%d.%H%M%S' 2>&1); then
  :
elif [ -z "$reason" ]; then
  reason="the checkout has no commit"
else
  stamp="$reason"
  if [ "$version" = "--epoch" ]; then echo "$stamp"; else echo "$version+git$stamp"; fi
  exit 0
fi
dir=$(realpath "$source")
{
  echo "package_version.sh: $dir holds a git checkout (.git), but git cannot read its commit:"
  echo "$reason" | sed 's/^/  /'
  echo "The package's version is made from that commit; the program's version alone would sort"
  echo "below the packages made before, and apt would not install the package over them. Either"
  echo "  - make the package as the user who owns the checkout (without sudo), or"
  echo "  - let the user who makes the package read the checkout:"
  echo "      git config --global --add safe.directory $dir"
  echo "    (as that user: with sudo in front where the package is made with sudo)."
  echo "Where git reports something else (git missing, no commit), set that right first."
} >&2
exit 1
