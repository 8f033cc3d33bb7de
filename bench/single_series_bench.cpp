// The single-series tests on 1,200 and 20,000 values: the computations
// alone, the whole run with labels and detail lines as the window gets it,
// and for comparison the t-test as a loop of library TTest calls.
#include "core/series.h"
#include "core/stat_tests.h"
#include "core/workspace.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/normal_distribution.h"
#include "homogeneity/single_series_report.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> Values(int n) {
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    std::vector<double> v(size_t(n), 0.0);
    // One decimal, as station data are, so that ties occur.
    for (int i = 0; i < n; ++i) v[size_t(i)] = std::round((10.0 + g(rng) + (i > n / 2 ? 0.8 : 0.0)) * 10) / 10;
    return v;
}

Series SeriesOf(const std::vector<double>& x) {
    SeriesCursor c;
    Vytvor(0, ValuePair{1000.0, 0.1}, c);
    Series s = c.Current;
    int32_t i = 0;
    for (double v : x) Vloz(++i, ValuePair{v, 0.0}, c);
    s->Index = i;
    return s;
}

void BM_ChangePoint(benchmark::State& state) {
    const auto kind = uint8_t(state.range(0));
    const auto x = Values(int(state.range(1)));
    ChangePointOptions o;
    for (auto _ : state) {
        ChangePointComputation c;
        ChangePointCompute(kind, x, o, c);
        benchmark::DoNotOptimize(c.Value);
    }
}

void BM_NormalDistribution(benchmark::State& state) {
    const auto x = Values(int(state.range(0)));
    NormalDistrOptions o;
    for (auto _ : state) {
        NormalDistrComputation c;
        NormalDistrCompute(x, ProposeNormalClasses(x, -999.0), o, c);
        benchmark::DoNotOptimize(c.Chi);
    }
}

// The whole run: missing-value protocol, labels, detail lines, test values.
void BM_SingleSeriesRun(benchmark::State& state) {
    const auto kind = uint8_t(state.range(0));
    SeriesOwner s(SeriesOf(Values(int(state.range(1)))));
    Workspace ws;
    ws.SeriesMode = 1;
    ws.InteractiveRun = false;  // no dialog waits for a person
    for (auto _ : state) {
        SingleTestReport r;
        RunSingleSeriesTest(ws, kind, s.get(), {}, r);
        benchmark::DoNotOptimize(r.SummaryText);
    }
}

// The t-test as a loop of library TTest calls, one per split.
void BM_TTestLibraryLoop(benchmark::State& state) {
    const auto x = Values(int(state.range(0)));
    SeriesOwner s(SeriesOf(x));
    const int32_t n = int32_t(x.size());
    for (auto _ : state) {
        double best = 0;
        for (int32_t k = 3; k <= n - 1; ++k) {
            double F = 0, T = 0;
            int32_t a = 0, b = 0;
            std::string text;
            TTest(1, s.get(), k, F, T, a, b, text);
            if (T > best) best = T;
        }
        benchmark::DoNotOptimize(best);
    }
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (int kind : {4, 5, 6, 7, 8, 9})
        for (int n : {1200, 20000}) b->Args({kind, n});
}

} // namespace

// A million values: the computation beside its whole run.
void Million(benchmark::internal::Benchmark* b) {
    for (int kind : {4, 5, 6, 7, 8, 9}) b->Args({kind, 1000000});
}

BENCHMARK(BM_ChangePoint)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangePoint)->Apply(Million)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleSeriesRun)->Apply(Million)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalDistribution)->Arg(1200)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleSeriesRun)->Apply(Kinds)->Args({2, 1200})->Args({2, 20000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TTestLibraryLoop)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TTestLibraryLoop)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
