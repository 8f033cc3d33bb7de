// Statistics library on series of 20000 values (the work-array limit).

#include "core/descriptive.h"
#include "core/mesa.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "core/workspace.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int BenchLength = 20000;
// The report lines print annual numbers (fixed decimals).
constexpr uint8_t AnnualMode = 1;

// Seed 42 in each call, with mean 10, deviation 3 and a rise of 0.0001 per step (2.0 over 20,000
// values); with pairs the second column is the first plus noise of deviation 0.3, otherwise 0.
Series makeBenchSeries(bool pairs) {
    std::mt19937 gen(42);
    std::normal_distribution<double> d(10.0, 3.0);
    SeriesCursor c;
    Vytvor(BenchLength, ValuePair{1.0, 1.0}, c);
    Series s = c.Current;
    // Values are inserted at positions 1 to BenchLength, in order.
    for (int i = 1; i <= BenchLength; ++i) {
        const double x = d(gen) + 0.0001 * i;
        Vloz(i, ValuePair{x, pairs ? x + d(gen) * 0.1 : 0.0}, c);
    }
    return s;
}

// SeriesOwner frees both series when the static holder is destroyed at exit.
struct BenchData {
    SeriesOwner single{makeBenchSeries(false)};
    SeriesOwner pair{makeBenchSeries(true)};
};

// Built on the first call from any benchmark and then shared by all of them.
BenchData& data() {
    static BenchData d;
    return d;
}

void BM_Moments(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prumer_rozpt(0, 1, 0, 0, data().single.get()));
        benchmark::DoNotOptimize(Prumer_rozpt(0, 3, 0, 0, data().single.get()));
    }
}
BENCHMARK(BM_Moments)->Unit(benchmark::kMicrosecond);

void BM_Quartiles(benchmark::State& state) {
    for (auto _ : state) {
        ValuePair q;
        // The three calls reuse q; only the last result is passed to DoNotOptimize.
        Kvantily_P(1, data().single.get(), q, 0.25);
        Kvantily_P(1, data().single.get(), q, 0.5);
        Kvantily_P(1, data().single.get(), q, 0.75);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_Quartiles)->Unit(benchmark::kMicrosecond);

void BM_TTest(benchmark::State& state) {
    const uint8_t kind = uint8_t(state.range(0));
    for (auto _ : state) {
        double F, T;
        int32_t df1, df2;
        std::string text;
        // The split falls at BenchLength / 2 = 10,000; kind takes the values 1, 2 and 9 from the
        // registration.
        TTest(kind, data().single.get(), BenchLength / 2, F, T, df1, df2, text);
        benchmark::DoNotOptimize(T);
    }
}
BENCHMARK(BM_TTest)->Arg(1)->Arg(2)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_LeveneTest(benchmark::State& state) {
    for (auto _ : state) {
        double F, Fcrit;
        int32_t df1, df2;
        // Same split as the t-test, so the two timings cover equal halves.
        LeveneTest(data().single.get(), BenchLength / 2, F, Fcrit, df1, df2);
        benchmark::DoNotOptimize(F);
    }
}
BENCHMARK(BM_LeveneTest)->Unit(benchmark::kMicrosecond);

void BM_SerCorCoef(benchmark::State& state) {
    for (auto _ : state) {
        // Fresh lines each iteration, so the report does not grow from pass to pass.
        std::vector<std::string> lines;
        float r1;
        SerCorCoef(data().single.get(), r1, lines, AnnualMode);
        benchmark::DoNotOptimize(r1);
    }
}
BENCHMARK(BM_SerCorCoef)->Unit(benchmark::kMicrosecond);

// 1 Spearman against time, 2 Spearman of two columns, 3 Wilcoxon,
// 4 Mann-Kendall, 5 Bradley-Blackwood.
void BM_SpearWildMKend(benchmark::State& state) {
    const uint8_t kind = uint8_t(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::string text;
        // The series with two columns, since kinds 2, 3 and 5 compare columns; DenseRange
        // registers kinds 1 to 5.
        SpearWildMKend(kind, data().pair.get(), text, lines, AnnualMode);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SpearWildMKend)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void BM_KSNormalTest(benchmark::State& state) {
    for (auto _ : state) {
        double p;
        // Only the returned distance is kept; p is discarded.
        benchmark::DoNotOptimize(KSNormalTest(data().single.get(), p));
    }
}
BENCHMARK(BM_KSNormalTest)->Unit(benchmark::kMicrosecond);

void BM_Normonovani(benchmark::State& state) {
    for (auto _ : state) {
        double mx = 0, mn = 0;
        Series out = nullptr;
        Normonovani(0, 1, mx, mn, data().pair.get(), out);
        // The output series is created by each call and freed here, so memory does not build up
        // across iterations.
        ZrusFrontu(out);
    }
}
BENCHMARK(BM_Normonovani)->Unit(benchmark::kMicrosecond);

// The analysis window's default: order M = 0.2 n, 2M frequency steps.
void BM_Mespek(benchmark::State& state) {
    // The default order is BenchLength / 5 = 4000, with 8000 frequency steps; 200 gives 400 steps.
    const int32_t M = int32_t(state.range(0));
    for (auto _ : state) {
        Series spectrum = nullptr;
        double power = 0;
        Mespek(data().single.get(), M, 2 * M, spectrum, power);
        // The spectrum is allocated by each call and freed here.
        ZrusFrontu(spectrum);
    }
}
BENCHMARK(BM_Mespek)->Arg(BenchLength / 5)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
