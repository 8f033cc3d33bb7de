#!/usr/bin/env bash
# Runs a test program under a desktop locale that writes numbers with a
# decimal comma (de_DE.UTF-8), built into the build tree so that no system
# locale has to be installed. Skips (77) where the locale cannot be built.
set -u
locdir="$(mkdir -p "$1" && cd "$1" && pwd)"; shift
if [ ! -d "$locdir/de_DE.UTF-8" ]; then
  mkdir -p "$locdir"
  localedef -i de_DE -f UTF-8 "$locdir/de_DE.UTF-8" >/dev/null 2>&1 || exit 77
fi
export LOCPATH="$locdir" LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
exec "$@"
