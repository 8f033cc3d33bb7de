# Sourced by the batch timing scripts, with `here` (the source tree) and
# `program` set: a fresh home made from examples/home in $work (removed at
# exit), its settings, and one timed run of the program in it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/scripts/prepare-home" "$work" >/dev/null
mkdir -p "$work/data"

# Sets KEY to VALUE in the home's Tesk.ini.
setting() { sed -i "s/^$1=.*/$1=$2/" "$work/Tesk.ini"; }

# Wall seconds, peak resident kilobytes and exit code of one command, as
# "seconds kB code".
measure() {
  local start end code=0
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>"$work/stderr" || code=$?
  end=$(date +%s.%N)
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }') $(tail -1 "$work/rss") $code"
}

# One batch run on the list $1 of the home, headless, after the reports,
# pictures and error log of an earlier run are removed: "seconds kB code".
timed_batch() {
  rm -f "$work"/SaveResults*.txt "$work"/data/*.bmp "$work"/errors.log
  (cd "$work" && QT_QPA_PLATFORM=offscreen measure "$program" "$1")
}
