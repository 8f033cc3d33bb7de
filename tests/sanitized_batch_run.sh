#!/usr/bin/env bash
# The program built with the sanitizers runs a batch to its end, once
# without windows and once through the automation window, each in a fresh
# home laid out by scripts/prepare-home. The batch runs every item of both
# lists (each station merged with its reference) and the seasonal pass, so
# the automation window, the windows of the items and the frame's teardown
# at exit all run under AddressSanitizer and UndefinedBehaviorSanitizer. A
# finding ends the program with a nonzero code and its report on stderr; the
# run must end with 0 and leave the reports, naming every station.
# usage: sanitized_batch_run.sh PROGRAM
set -euo pipefail
program="${1:?usage: sanitized_batch_run.sh PROGRAM}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

root="$(mktemp -d "${TMPDIR:-/tmp}/vemtar-sanitized.XXXXXX")"
trap 'rm -rf "$root"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$root/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A home with three stations, each with a reference "ref_" + name beside
# it: the annual and monthly samples, and the monthly sample as twelve
# month columns a year (the form the seasonal pass aggregates).
prepare_home() {
  local home="$1" s
  "$source_dir/scripts/prepare-home" "$home"
  awk '{ v[NR] = $2; y[NR] = $1 }
       END { for (i = 1; i + 11 <= NR; i += 12) {
               printf "%s", y[i]; for (j = 0; j < 12; ++j) printf " %s", v[i + j]; print "" } }' \
    "$home/series/monthly_temperature.txt" > "$home/series/annual_months.txt"
  for s in annual_temperature monthly_temperature annual_months; do
    # The reference: the station with a small wobble, and a step of 0.5
    # half way that the tests on differences find.
    awk '{ printf "%s", $1
           for (i = 2; i <= NF; ++i) printf " %.1f", $i + (NR % 4) * 0.1 - 0.15 + (NR > 20 ? 0.5 : 0)
           print "" }' "$home/series/$s.txt" > "$home/series/ref_$s.txt"
    echo "series/$s.txt" >> "$home/stations.txt"
  done
  sed -i -e 's/^Set_automate_test1=.*/Set_automate_test1=1,2,3,4,5,6,7,8,9,10,11,12,13,14/' \
         -e 's/^Set_automate_test2=.*/Set_automate_test2=1,2,3,4,5,6,7,8,9,10,11/' \
         -e 's/^Set_Automatize=.*/Set_Automatize=101000/' \
         -e 's/^Affix_reference_series=.*/Affix_reference_series=ref_,.txt/' \
         -e 's/^Include_seasons=.*/Include_seasons=1/' "$home/Tesk.ini"
  for setting in Set_automate_test1=1, Set_automate_test2=1, Set_Automatize=101000 Include_seasons=1; do
    grep -q "^$setting" "$home/Tesk.ini" || { echo "Tesk.ini of the home lacks $setting"; exit 1; }
  done
}

failed=0
fail() { echo "FAIL ($way): $*"; failed=1; }

for windows in 0 1; do
  if [ "$windows" = 1 ]; then way="through the automation window"; else way="without windows"; fi
  home="$root/home-$windows"
  prepare_home "$home"

  code=0
  (cd "$home" && VEMTAR_BATCH_WINDOWS="$windows" "$program" stations.txt) || code=$?
  if [ "$code" != 0 ]; then
    fail "the program ended with exit code $code"
    if [ -f "$home/errors.log" ]; then echo "errors.log:"; cat "$home/errors.log"; fi
    continue
  fi
  # Averages, the t-test and the SNHT of the first list, the SNHT II and the
  # bivariate test of the second (on the differences with the references).
  for report in SaveResults_1-1.txt SaveResults_t.txt SaveResults_A2.txt SaveResults_B.txt; do
    for station in annual_temperature.txt monthly_temperature.txt annual_months.txt; do
      grep -qF "$station" "$home/$report" 2>/dev/null || fail "$report is missing or does not name $station"
    done
  done
  # The seasonal pass: the station of month columns only.
  for report in SaveResults_1-1s.txt SaveResults_A2s.txt; do
    grep -qF annual_months.txt "$home/$report" 2>/dev/null || fail "$report is missing or does not name annual_months.txt"
  done
  [ "$failed" = 0 ] && echo "ok ($way)"
done
exit "$failed"
