// Every SNHT kind and the bivariate test on 1,200 and 20,000 values.
#include "homogeneity/bivariate.h"
#include "homogeneity/snht.h"
#include "core/workspace.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<double> Values(int n) {
    std::mt19937 rng(42);
    std::normal_distribution<double> g;
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = 10.0 + g(rng) + (i > n / 2 ? 0.8 : 0.0);
    return v;
}

void BM_Snht(benchmark::State& state) {
    const auto kind = uint8_t(state.range(0));
    const auto q = Values(int(state.range(1)));
    SnhtOptions o;
    for (auto _ : state) {
        SnhtComputation c;
        SnhtCompute(kind, q, o, c);
        benchmark::DoNotOptimize(c.T0);
    }
}

void BM_Bivariate(benchmark::State& state) {
    const auto x = Values(int(state.range(0)));
    std::vector<ValuePair> p(x.size());
    std::mt19937 rng(1);
    std::normal_distribution<double> g(0.0, 0.3);
    for (size_t i = 0; i < x.size(); ++i) p[i] = {x[i], 0.9 * x[i] + g(rng)};
    for (auto _ : state) {
        BivariateComputation c;
        BivariateCompute(p, true, c);
        benchmark::DoNotOptimize(c.T0);
    }
}

// The whole run on a series: work arrays, statistic, times, test values and
// one detail line per split.
void BM_AlexanderssonRun(benchmark::State& state) {
    ResetWorkspace();
    const auto kind = uint8_t(state.range(0));
    const auto q = Values(int(state.range(1)));
    SeriesCursor c;
    Vytvor(0, ValuePair{1.0, 0.1}, c);
    Series s = c.Current;
    for (size_t i = 0; i < q.size(); ++i) Vloz(int32_t(i + 1), ValuePair{q[i], 0.0}, c);
    s->Index = int32_t(q.size());
    Series values = nullptr;
    for (auto _ : state) {
        SnhtResults r;
        Alexandersson(kind, 5, s, r, values);
        benchmark::DoNotOptimize(r.ToValue);
    }
    ZrusFrontu(values);
    ZrusFrontu(s);
}

} // namespace

// kind: 0 shift, 10 version II, 40 two deviations, 20 double shift, 30 trend
BENCHMARK(BM_Snht)->ArgsProduct({{0, 10, 40}, {1200, 20000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snht)->ArgsProduct({{20, 30}, {1200, 20000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bivariate)->Arg(1200)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlexanderssonRun)->ArgsProduct({{5, 110, 210}, {1200, 20000}})->Unit(benchmark::kMicrosecond);
// A million values: the computation beside its whole run.
BENCHMARK(BM_Snht)->ArgsProduct({{0, 10, 40}, {1000000}})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlexanderssonRun)->ArgsProduct({{5, 110, 210}, {1000000}})->Iterations(5)->Unit(benchmark::kMillisecond);
