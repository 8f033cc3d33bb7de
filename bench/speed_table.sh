#!/bin/sh
# The speed table: each figure of this program beside its reference, timed
# in one run on one machine.
#   - correlations and spectra beside numpy/scipy (bench/numpy_reference.py),
#     the computation and the window's path;
#   - the statistics of bench/r_reference.R beside base R, its per-series
#     loop and its matrix form (the faster of the two is the reference);
#   - whole single-series, SNHT and regression runs beside their bare
#     computation at 1,200 and 1,000,000 values;
#   - regression for several parts over a file of 60 series of 20,000 values.
#
#   bench/speed_table.sh [BENCH] [BEFORE]
#
# BENCH is the benchmark program (build/vemtar_bench); BEFORE, when given, a
# benchmark program of an earlier state, whose figures get a column of their
# own. numpy/scipy and R are measuring tools only (Debian: python3-numpy
# python3-scipy r-base-core); rows whose tool is missing say so.
# Every figure of this program is the median of three repetitions of its
# benchmark, in wall-clock time as the references take theirs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-build/vemtar_bench}
before=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

filter='BM_Analysis|BM_Ref(Moments|Trend|LagOneCorrelation|SnhtShift)/|BM_ChangePoint|BM_SingleSeriesRun|BM_Snht/(0|10|40)/|BM_AlexanderssonRun'
run_bench() {
    "$1" --benchmark_filter="$filter" --benchmark_format=json --benchmark_min_time=0.2 \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$2.json" 2>/dev/null
    # The whole file once: it takes a minute and more where it is slow.
    "$1" --benchmark_filter=BM_RegressionPartsFile --benchmark_format=json >"$2-file.json" 2>/dev/null
}
run_bench "$bench" "$out/after"
[ -n "$before" ] && run_bench "$before" "$out/before"
if /usr/bin/python3 -c 'import numpy, scipy' 2>/dev/null; then
    /usr/bin/python3 "$here/numpy_reference.py" >"$out/numpy.txt"
fi
if command -v Rscript >/dev/null; then
    Rscript "$here/r_reference.R" >"$out/r.txt"
fi

/usr/bin/python3 - "$out" <<'EOF'
import json, os, re, sys
out = sys.argv[1]

def load(name):
    ms = {}
    for part in (name + ".json", name + "-file.json"):
        path = os.path.join(out, part)
        if os.path.exists(path):
            ms.update(load_file(path))
    return ms

def load_file(path):
    ms = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        name = re.sub(r"/iterations:\d+", "", b.get("run_name", b["name"]))
        ms[re.sub(r"_median$", "", name)] = b["real_time"] * scale
    return ms

after, before = load("after"), load("before")
numpy = {}
if os.path.exists(os.path.join(out, "numpy.txt")):
    for line in open(os.path.join(out, "numpy.txt")):
        kind, n, ms, _ = line.split()
        numpy[(int(kind), int(n))] = float(ms)
r = {}
if os.path.exists(os.path.join(out, "r.txt")):
    for line in open(os.path.join(out, "r.txt")):
        m = re.match(r"(\S+)\s+(1000 x 100|200 x 20000)( \(matrix form\))?\s+([\d.]+) ms", line)
        if m:
            r[(m.group(1), m.group(2), bool(m.group(3)))] = float(m.group(4))

def fig(ms):
    return "-" if ms is None else (f"{ms:.3f}" if ms < 10 else f"{ms:.1f}")

def ratio(ref, ms):
    return "-" if ref is None or ms is None else f"{ref / ms:.2f}x"

names = {0: "autocorrelation", 6: "partial autocorr.", 5: "periodogram", 1: "PS Tukey", 2: "PS Blackman-Tukey",
         3: "PS MESA", 10: "cross-correlation", 9: "two spectra B&T", 99: "two spectra MESA", 11: "co-spectrum",
         12: "quadrature spectrum", 14: "cross spectrum", 16: "coherency", 111: "amplitude", 112: "phase angle",
         114: "cross spectrum (polar)"}
print("Correlations and spectra beside numpy/scipy: ms, and numpy's time / ours")
print(f"{'analysis':24} {'N':>6} {'numpy':>8} | {'before':>8} {'ratio':>7} {'after':>8} {'ratio':>7} |"
      f" {'window before':>13} {'ratio':>7} {'window after':>12} {'ratio':>7}")
for n in (1200, 20000):
    for kind in names:
        ref = numpy.get((kind, n))
        b, a = before.get(f"BM_Analysis/{kind}/{n}"), after.get(f"BM_Analysis/{kind}/{n}")
        wb, wa = before.get(f"BM_AnalysisWindowPath/{kind}/{n}"), after.get(f"BM_AnalysisWindowPath/{kind}/{n}")
        print(f"{names[kind]:24} {n:>6} {fig(ref):>8} | {fig(b):>8} {ratio(ref, b):>7} {fig(a):>8} {ratio(ref, a):>7} |"
              f" {fig(wb):>13} {ratio(ref, wb):>7} {fig(wa):>12} {ratio(ref, wa):>7}")

print()
print("Statistics beside base R (the faster of its per-series loop and its matrix form): ms, and R's time / ours")
print(f"{'group':22} {'set':12} {'R loop':>9} {'R matrix':>9} | {'before':>8} {'ratio':>7} {'after':>8} {'ratio':>7}")
for group in ("RefMoments", "RefTrend", "RefLagOneCorrelation", "RefSnhtShift"):
    for arg, label in ((0, "1000 x 100"), (1, "200 x 20000")):
        loop, matrix = r.get((group, label, False)), r.get((group, label, True))
        ref = min([v for v in (loop, matrix) if v is not None], default=None)
        b, a = before.get(f"BM_{group}/{arg}"), after.get(f"BM_{group}/{arg}")
        print(f"{group:22} {label:12} {fig(loop):>9} {fig(matrix):>9} | {fig(b):>8} {ratio(ref, b):>7} {fig(a):>8} {ratio(ref, a):>7}")

print()
print("Whole runs beside their bare computation: ms, and run / computation (target at most 3)")
print(f"{'run':30} {'N':>8} | {'computation':>11} {'run before':>10} {'x':>6} | {'computation':>11} {'run after':>10} {'x':>6}")
runs = [(f"change point kind {k}", f"BM_ChangePoint/{k}", f"BM_SingleSeriesRun/{k}") for k in (4, 5, 6, 7, 8, 9)]
runs += [(f"SNHT kind {k}", f"BM_Snht/{c}", f"BM_AlexanderssonRun/{k}") for k, c in ((5, 0), (110, 10), (210, 40))]
for name, comp, whole in runs:
    for n in (1200, 1000000):
        cb, rb = before.get(f"{comp}/{n}"), before.get(f"{whole}/{n}")
        ca, ra = after.get(f"{comp}/{n}"), after.get(f"{whole}/{n}")
        x = lambda run, comp: "-" if run is None or comp is None else f"{run / comp:.2f}"
        print(f"{name:30} {n:>8} | {fig(cb):>11} {fig(rb):>10} {x(rb, cb):>6} | {fig(ca):>11} {fig(ra):>10} {x(ra, ca):>6}")

print()
b, a = before.get("BM_RegressionPartsFile"), after.get("BM_RegressionPartsFile")
print("Regression for several parts, 60 series x 20,000 values (target under 10 s):"
      f" before {'-' if b is None else f'{b / 1000:.2f} s'}, after {'-' if a is None else f'{a / 1000:.2f} s'}")
EOF
