#!/usr/bin/env bash
# Prints the Debian package's version. In a git checkout: the program's
# version followed by "+git", the checked-out commit's date and time in UTC to
# the second and its short hash (2.0.2+git20261217.075527.6755f91), so that a
# package made from a later commit sorts after one made from an earlier
# commit (dpkg --compare-versions) and installs over it. Outside a git
# checkout: the program's version alone.
# Usage: package_version.sh <program version> [<source folder>]
set -euo pipefail
version="$1"
source="${2:-.}"
stamp=""
# Only the source folder's own checkout counts, not one it happens to lie in.
if top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null) &&
   [ "$(realpath "$top")" = "$(realpath "$source")" ]; then
  stamp=$(TZ=UTC0 git -C "$source" log -1 --format='%cd.%h' --date='format-local:%Y%m%d.%H%M%S' 2>/dev/null) ||
    stamp=""
fi
if [ -n "$stamp" ]; then
  echo "$version+git$stamp"
else
  echo "$version"
fi
