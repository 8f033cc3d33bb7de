#!/usr/bin/env bash
# Files per second of the batch mode beside a plain R script doing the same
# work (bench/automation_batch.R: read each station, compute the item's
# statistic, write one line). Generates N monthly station files of 100 years
# (twelve rows a year) in a fresh home made from examples/home, then runs
# `vemtar LIST` headless once per item (no seasonal pass) and the R script on
# the same list. Prints files/s of both, the ratio (ours / R's) and our peak
# memory. Each figure is the median of REPEAT runs.
#   bench/automation_batch.sh [N] [path/to/vemtar] [REPEAT]
# Without Rscript on the PATH only our figures are printed.
set -euo pipefail
n="${1:-1000}"
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${2:-$here/build/vemtar}")"
repeat="${3:-3}"
. "$here/bench/batch_home.sh"
awk -v n="$n" -v work="$work" 'BEGIN {
  srand(7);
  for (f = 1; f <= n; f++) {
    name = sprintf("%s/data/st%04d.txt", work, f);
    for (y = 1911; y <= 2010; y++)
      for (m = 1; m <= 12; m++)
        printf "%d %.1f\n", y, 10 * sin(m / 2) + rand() * 3 + (y > 1960 ? 0.5 : 0) > name;
    close(name);
    print "data/" sprintf("st%04d.txt", f) > (work "/stations.txt");
  }
}'

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours() {
  local item="$1"
  setting Set_automate_test1 "$item"
  setting Set_automate_test2 ""
  setting Include_seasons 0
  timed_batch stations.txt
}

theirs() {
  measure Rscript "$here/bench/automation_batch.R" "$work/stations.txt" "$1" "$work/r_out.txt"
}

printf "%-30s %6s %12s %12s %8s %12s\n" "item" "files" "ours files/s" "R files/s" "ratio" "peak MB"
row() {
  local item="$1" rname="$2" label="$3" times=() rss=() rtimes=()
  for ((i = 0; i < repeat; i++)); do
    read -r t m _ < <(ours "$item")
    times+=("$t")
    rss+=("$m")
    if command -v Rscript >/dev/null; then
      read -r t m _ < <(theirs "$rname")
      rtimes+=("$t")
    fi
  done
  local t m r
  t=$(printf "%s\n" "${times[@]}" | median)
  m=$(printf "%s\n" "${rss[@]}" | median)
  if ((${#rtimes[@]})); then
    r=$(printf "%s\n" "${rtimes[@]}" | median)
    awk -v l="$label" -v n="$n" -v t="$t" -v r="$r" -v m="$m" \
      'BEGIN { printf "%-30s %6d %12.1f %12.1f %8.2f %12.1f\n", l, n, n / t, n / r, r / t, m / 1024 }'
  else
    awk -v l="$label" -v n="$n" -v t="$t" -v m="$m" \
      'BEGIN { printf "%-30s %6d %12.1f %12s %8s %12.1f\n", l, n, n / t, "-", "-", m / 1024 }'
  fi
}
row 11 snht "item 11 (SNHT single series)"
row 12 pettitt "item 12 (Mann-Whitney-Pettitt)"
