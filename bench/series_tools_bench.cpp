// The direct band-pass filter with a period of ten years of days, its
// weights alone and the whole filter over 20,000 daily values.
#include "analysis/filters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> DailyValues(int n) {
    std::mt19937 rng(42);
    std::normal_distribution<double> g;
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = 10.0 + 8.0 * std::sin(i * 2.0 * 3.14159265 / 365.25) + g(rng);
    return v;
}

void BM_DirectBandWeights(benchmark::State& state) {
    const double period = double(state.range(0));
    for (auto _ : state) {
        auto w = DirectBandWeights(period, 2.0);
        benchmark::DoNotOptimize(w.data());
    }
}

void BM_DirectBandFilter(benchmark::State& state) {
    const auto x = DailyValues(int(state.range(1)));
    FilterOptions o;
    o.Type = FilterBandDirect;
    o.Period = double(state.range(0));
    o.Period2 = 2.0;
    o.EndsMissing = state.range(2) != 0;
    for (auto _ : state) {
        FilterComputation c;
        FilterCompute(x, o, c);
        benchmark::DoNotOptimize(c.Filtered.data());
    }
}

} // namespace

BENCHMARK(BM_DirectBandWeights)->Arg(365)->Arg(3650)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBandFilter)->Args({3650, 20000, 1})->Args({3650, 20000, 0})->Unit(benchmark::kMillisecond);
