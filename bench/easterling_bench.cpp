// The Easterling and Peterson recursion on 1,200 and 20,000 values, with a
// step in the middle so that the recursion goes several levels deep.
#include "homogeneity/easterling.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void BM_Easterling(benchmark::State& state) {
    const int n = int(state.range(0));
    std::mt19937 rng(42);
    std::normal_distribution<double> g;
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = 10.0 + g(rng) + (i > n / 2 ? 0.8 : 0.0);
    EasterlingOptions options;
    options.ShowAll = true;
    options.Axis.FirstYear = 1000;
    for (auto _ : state) {
        EasterlingComputation out;
        EasterlingCompute(v, options, out);
        benchmark::DoNotOptimize(out.Periods.size());
    }
}

}  // namespace

BENCHMARK(BM_Easterling)->Arg(1200)->Arg(20000)->Unit(benchmark::kMillisecond);
