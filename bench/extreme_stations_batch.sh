#!/usr/bin/env bash
# Seconds of the batch mode on stations whose values lie near the top of the
# number range, through every item of both automation lists. Generates, in a
# fresh home made from examples/home, the extreme stations, each with a
# reference beside it ("ref_" + name, found by the one-to-one mask):
#   big       annual, about 1e300 with a step, against about 12
#   overflow  annual, 30 values of 1.7e308 then 30 of -1.7e308, against
#             -1.7e308 (the differences overflow)
#   top       annual, about 1e308, against about 12
#   months    monthly, about -1e308, against about 12
#   daily     daily, about -1e300, against about 12
#   dated     a date series of about 1e300, against about 12
# and runs `vemtar LIST` headless once a station, with list 1 items 1 to 14
# and list 2 items 1 to 11 on the merged pair (differences, seasonal pass
# as the settings say: Include_seasons=0 unless SEASONS=1). Prints the
# seconds, the peak memory and the exit code of every station, and the
# total. Set VEMTAR_BATCH_WINDOWS=1 to time the run through the automation
# window.
#   bench/extreme_stations_batch.sh [path/to/vemtar]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/vemtar}")"
. "$here/bench/batch_home.sh"
awk -v data="$work/data" 'BEGIN {
  # Annual: 60 years from 1951.
  for (i = 0; i < 60; i++) {
    y = 1951 + i;
    step = (i >= 30 ? 0.4 : 0);
    ref = 12 + 0.3 * sin(i * 0.9);
    printf "%d %.17g\n", y, 1e300 * (1 + 0.3 * sin(i * 1.7) + step) > (data "/big.txt");
    printf "%d %.3f\n", y, ref > (data "/ref_big.txt");
    printf "%d %.17g\n", y, (i < 30 ? 1.7e308 : -1.7e308) > (data "/overflow.txt");
    printf "%d %.17g\n", y, -1.7e308 > (data "/ref_overflow.txt");
    printf "%d %.17g\n", y, 1e308 * (1 + 0.3 * sin(i * 1.7) + step) > (data "/top.txt");
    printf "%d %.3f\n", y, ref > (data "/ref_top.txt");
  }
  # Monthly: 20 years, a row a month.
  for (i = 0; i < 240; i++) {
    y = 1981 + int(i / 12);
    printf "%d %.17g\n", y, -1e308 * (1 + 0.3 * sin(i * 1.7) + (i >= 120 ? 0.4 : 0)) > (data "/months.txt");
    printf "%d %.3f\n", y, 12 + 10 * sin((i % 12) / 2) > (data "/ref_months.txt");
  }
  # Daily: a year, the day and the twelve months; days a month lacks are missing.
  split("31 28 31 30 31 30 31 31 30 31 30 31", days, " ");
  for (y = 1991; y <= 1994; y++)
    for (d = 1; d <= 31; d++) {
      row = y " " d;
      ref = y " " d;
      for (m = 1; m <= 12; m++) {
        if (d > days[m]) {
          row = row " -999";
          ref = ref " -999";
        } else {
          row = row sprintf(" %.17g", -1e300 * (1 + 0.3 * sin(d * 12 + m) + (y >= 1993 ? 0.4 : 0)));
          ref = ref sprintf(" %.3f", 12 + 0.5 * sin(d + m));
        }
      }
      print row > (data "/daily.txt");
      print ref > (data "/ref_daily.txt");
    }
  # A date series: its first date, then a value a row.
  print "1:05/03/01" > (data "/dated.txt");
  print "1:05/03/01" > (data "/ref_dated.txt");
  for (i = 0; i < 60; i++) {
    printf "%.17g\n", 1e300 * (1 + 0.3 * sin(i * 1.7) + (i >= 30 ? 0.4 : 0)) > (data "/dated.txt");
    printf "%.3f\n", 12 + 0.3 * sin(i * 0.9) > (data "/ref_dated.txt");
  }
}'

setting Set_Automatize 101000
setting Mask_refer 1
setting Affix_reference_series "ref_,.txt"
setting Include_seasons "${SEASONS:-0}"
setting Use_Series 2
setting Set_automate_test1 "1,2,3,4,5,6,7,8,9,10,11,12,13,14"
setting Set_automate_test2 "1,2,3,4,5,6,7,8,9,10,11"

printf "%-10s %9s %9s %5s  %s\n" "station" "seconds" "peak MB" "exit" "${VEMTAR_BATCH_WINDOWS:+VEMTAR_BATCH_WINDOWS=$VEMTAR_BATCH_WINDOWS}"
total=0
for station in big overflow top months daily dated; do
  echo "data/$station.txt" >"$work/list.txt"
  read -r seconds kb code < <(timed_batch list.txt)
  total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { printf "%.2f", t + s }')
  awk -v n="$station" -v s="$seconds" -v m="$kb" -v c="$code" \
    'BEGIN { printf "%-10s %9.2f %9.1f %5d\n", n, s, m / 1024, c }'
done
printf "%-10s %9.2f\n" "total" "$total"
