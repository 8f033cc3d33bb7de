#!/usr/bin/env bash
# Files per second of the batch mode: generates N monthly station files of
# 100 years (twelve rows a year) in a fresh home made from examples/home,
# then runs `vemtar LIST` headless once with a characteristic item (1,
# averages) and once with an SNHT item (11), each with the seasonal pass.
#   bench/automation_batch.sh [N] [path/to/vemtar]
set -euo pipefail
n="${1:-1000}"
here="$(cd "$(dirname "$0")/.." && pwd)"
program="${2:-$here/build/vemtar}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/scripts/prepare-home" "$work" >/dev/null
mkdir -p "$work/data"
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
run() {
  local item="$1" label="$2"
  sed -i "s/^Set_automate_test1=.*/Set_automate_test1=$item/; s/^Include_seasons=.*/Include_seasons=1/" "$work/Tesk.ini"
  rm -f "$work"/SaveResults*.txt
  local start end
  start=$(date +%s.%N)
  (cd "$work" && QT_QPA_PLATFORM=offscreen "$program" stations.txt 2>/dev/null)
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v n="$n" -v l="$label" \
    'BEGIN { t = e - s; printf "%-32s %6d files  %8.2f s  %9.1f files/s (both passes: %.1f file runs/s)\n", l, n, t, n / t, 2 * n / t }'
}
run 1 "item 1 (averages)"
run 11 "item 11 (SNHT single series)"
