#!/usr/bin/env bash
# Builds the desktop locale that writes numbers with a decimal comma
# (de_DE.UTF-8) into the folder $1, so that no system locale has to be
# installed. The locale is made in a folder of its own and renamed into place
# when complete: a run that finds $1/de_DE.UTF-8 finds all of it, however
# many runs make it at once. Ends with 0 where localedef cannot build it;
# the runs that need it then skip.
set -u
locdir="$(mkdir -p "$1" && cd "$1" && pwd)" || exit 0
final="$locdir/de_DE.UTF-8"
[ -d "$final" ] && exit 0
work="$(mktemp -d "$locdir/.making.XXXXXX")" || exit 0
if localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" >/dev/null 2>&1; then
  # Another run may have put its own in place meanwhile: either is whole.
  mv -T "$work/de_DE.UTF-8" "$final" 2>/dev/null || true
else
  echo "localedef cannot build de_DE.UTF-8 here: the decimal-comma runs skip" >&2
fi
rm -rf "$work"
exit 0
