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

#include "homogeneity/vincent.h"

namespace {

// Every Vincent model on a pair of n values with a step in the middle.
void BM_Vincent(benchmark::State& state) {
    const auto model = uint8_t(state.range(0));
    const int n = int(state.range(1));
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    std::vector<ValuePair> pairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double r = 10.0 + g(rng);
        pairs[size_t(i)] = {r, 0.9 * r + 0.3 * g(rng) + (i > n / 2 ? 0.8 : 0.0)};
    }
    VincentOptions options;
    options.Axis.FirstYear = 1000;
    for (auto _ : state) {
        VincentComputation out;
        VincentCompute(model, pairs, options, out);
        benchmark::DoNotOptimize(out.D);
    }
}

}  // namespace

BENCHMARK(BM_Vincent)->ArgsProduct({{1, 2, 3, 4}, {1200, 20000}})->Unit(benchmark::kMillisecond);
