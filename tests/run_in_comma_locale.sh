#!/usr/bin/env bash
# Runs a test program under a desktop locale that writes numbers with a
# decimal comma (de_DE.UTF-8), built into the folder $1 by
# make_comma_locale.sh (here, when no run made it before). Skips (77) where
# the locale cannot be built.
set -u
here="$(dirname "$0")"
"$here/make_comma_locale.sh" "$1"
locdir="$(cd "$1" && pwd)" || exit 77
[ -d "$locdir/de_DE.UTF-8" ] || exit 77
shift
export LOCPATH="$locdir" LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
exec "$@"
