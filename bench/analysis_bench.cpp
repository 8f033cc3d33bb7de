// Every correlation and spectral analysis on 1,200 and 20,000 values with
// the parameters the dialog offers (M = 20 % of N, at most 950; F = 4 M;
// the periodogram at every Fourier frequency), one work object reused as a
// window reuses it.
#include "analysis/analysis_results.h"
#include "analysis/correlation_spectra.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<ValuePair> Values(int n) {
    std::mt19937 rng(42);
    std::normal_distribution<double> g;
    std::vector<ValuePair> v(static_cast<size_t>(n));
    double e = 0.0;
    for (int i = 0; i < n; ++i) {
        e = 0.5 * e + g(rng);
        v[size_t(i)] = {10.0 + e, 8.0 + 0.6 * e + 0.5 * g(rng)};
    }
    return v;
}

void BM_Analysis(benchmark::State& state) {
    const auto kind = uint8_t(state.range(0));
    const int n = int(state.range(1));
    const auto values = Values(n);
    const AnalysisParameters defaults = AnalysisDialogDefaults(kind, n, 1);
    SpectralWork work;
    AnalysisOptions o;
    o.LagM = kind == analysis_kind::Periodogram ? n : defaults.LagM;
    o.FreqCount = defaults.FreqCount;
    o.Work = &work;
    for (auto _ : state) {
        AnalysisComputation c;
        AnalysisCompute(kind, values, o, c);
        benchmark::DoNotOptimize(c.Result.Points.data());
    }
}

// The window's path: the series through the missing-value protocol into
// the work arrays and the result the window keeps, from one computation to
// the next.
void BM_AnalysisWindowPath(benchmark::State& state) {
    const auto kind = uint8_t(state.range(0));
    const int n = int(state.range(1));
    const auto values = Values(n);
    Workspace ws;
    ws.InteractiveRun = false;
    SeriesCursor cursor;
    Vytvor(0, ValuePair{1001.0, 1001.0}, cursor);
    SeriesOwner series(cursor.Current);
    int32_t i = 0;
    for (const ValuePair& v : values) Vloz(++i, v, cursor);
    series.get()->Index = i;
    const AnalysisParameters defaults = AnalysisDialogDefaults(kind, n, 1);
    SpectralWork work;
    AnalysisOptions o;
    o.LagM = kind == analysis_kind::Periodogram ? n : defaults.LagM;
    o.FreqCount = defaults.FreqCount;
    o.Work = &work;
    AnalysisComputation c;
    for (auto _ : state) {
        ComputeAnalysis(ws, kind, series.get(), o, c);
        benchmark::DoNotOptimize(c.Result.Points.data());
    }
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 6, 5, 1, 2, 3, 10, 9, 99, 11, 12, 14, 16, 111, 112, 114})
        for (int n : {1200, 20000}) b->Args({kind, n});
}

} // namespace

BENCHMARK(BM_Analysis)->Apply(Kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisWindowPath)->Apply(Kinds)->Unit(benchmark::kMillisecond);
