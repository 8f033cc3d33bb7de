#!/usr/bin/env bash
# Files per second and peak memory of the batch mode for the items of the
# automation that paint pictures or run the Easterling-Peterson and Vincent
# tests: list 1 item 14 (Graph - Plot series) and list 2 items 7
# (Easterling & Peterson), 8 (Vincent, step model), 9 (Vincent, all models)
# and 11 (Graph - Diffs/Ratios). Generates N monthly stations of 100 years
# (twelve rows a year) with a reference beside each ("ref_" + name, found by
# the one-to-one mask), in a fresh home made from examples/home, and runs
# `vemtar LIST` headless once per item on the merged pairs (differences, no
# seasonal pass). Prints, per item, files/s, the peak resident memory and
# the exit code. Set VEMTAR_BATCH_WINDOWS=1 to time the run through the
# automation window.
#   bench/window_items_batch.sh [N] [path/to/vemtar] ["1-14 2-7 2-8 2-9 2-11"]
set -euo pipefail
n="${1:-1000}"
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${2:-$here/build/vemtar}")"
items="${3:-1-14 2-7 2-8 2-9 2-11}"
. "$here/bench/batch_home.sh"
awk -v n="$n" -v work="$work" 'BEGIN {
  srand(7);
  for (f = 1; f <= n; f++) {
    name = sprintf("st%05d.txt", f);
    station = work "/data/" name;
    reference = work "/data/ref_" name;
    for (y = 1911; y <= 2010; y++)
      for (m = 1; m <= 12; m++) {
        r = 10 * sin(m / 2) + rand() * 3;
        printf "%d %.1f\n", y, r > reference;
        printf "%d %.1f\n", y, r + rand() + (y > 1960 ? 0.5 : 0) > station;
      }
    close(station);
    close(reference);
    print "data/" name > (work "/stations.txt");
  }
}'

setting Set_Automatize 101000
setting Mask_refer 1
setting Affix_reference_series "ref_,.txt"
setting Include_seasons 0
setting Use_Series 2

printf "%-6s %7s %10s %10s %5s  %s\n" "item" "files" "files/s" "peak MB" "exit" "${VEMTAR_BATCH_WINDOWS:+VEMTAR_BATCH_WINDOWS=$VEMTAR_BATCH_WINDOWS}"
for item in $items; do
  list="${item%%-*}"
  number="${item#*-}"
  if [ "$list" = 1 ]; then
    setting Set_automate_test1 "$number"
    setting Set_automate_test2 ""
  else
    setting Set_automate_test1 ""
    setting Set_automate_test2 "$number"
  fi
  read -r seconds kb code < <(timed_batch stations.txt)
  awk -v i="$item" -v n="$n" -v t="$seconds" -v m="$kb" -v c="$code" \
    'BEGIN { printf "%-6s %7d %10.1f %10.1f %5d\n", i, n, n / t, m / 1024, c }'
done
