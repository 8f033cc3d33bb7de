// Least-squares fits and the regression for several parts: one report-free
// fit, one fit with its report, and the whole search of the window (trace
// lines, best split, refits, curves and lines) on 100 and 1,200 values.
#include "core/least_squares.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/several_parts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> Values(int n) {
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    std::vector<double> v(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) v[size_t(i)] = 10.0 + g(rng) + (i > n / 3 ? 0.8 : 0.0) - (i > 2 * n / 3 ? 1.1 : 0.0);
    return v;
}

Series AnnualSeries(const std::vector<double>& v) {
    SeriesCursor c;
    Vytvor(int32_t(v.size()), ValuePair{1800, 0.1}, c);
    Series s = c.Current;
    for (size_t i = 0; i < v.size(); ++i) Vloz(int32_t(i + 1), ValuePair{v[i], 0.0}, c);
    return s;
}

void BM_FitPolynomial(benchmark::State& state) {
    Missing_Values = -999;
    const auto v = Values(int(state.range(0)));
    std::vector<ValuePair> p;
    for (size_t i = 0; i < v.size(); ++i) p.push_back({double(i + 1), v[i]});
    for (auto _ : state) {
        const TMNC f = FitPolynomial(p, int32_t(state.range(1)), false);
        benchmark::DoNotOptimize(f.Se);
    }
}

void BM_MncWithReport(benchmark::State& state) {
    ResetWorkspace();
    Missing_Values = -999;
    Dec_Places = 1;
    const auto v = Values(int(state.range(0)));
    SeriesCursor c;
    Vytvor(0, ValuePair{1.0, 0.1}, c);
    SeriesOwner s(c.Current);
    for (size_t i = 0; i < v.size(); ++i) Vloz(int32_t(i + 1), ValuePair{double(i + 1), v[i]}, c);
    s.get()->Index = int32_t(v.size());
    for (auto _ : state) {
        int32_t degree = int32_t(state.range(1));
        Series coefs = nullptr, fitted = nullptr;
        double sr = 0, se = 0;
        MNC(0, degree, 1, s.get(), coefs, fitted, sr, se);
        ZrusFrontu(coefs);
        ZrusFrontu(fitted);
        benchmark::DoNotOptimize(se);
    }
}

// The window's whole run: N values, parts, degree.
void BM_RegressionParts(benchmark::State& state) {
    ResetWorkspace();
    Missing_Values = -999;
    Dec_Places = 1;
    SeriesOwner s(AnnualSeries(Values(int(state.range(0)))));
    PartsOptions o;
    o.Parts = int32_t(state.range(1));
    o.MinValues = 5;
    o.Degree = int32_t(state.range(2));
    for (auto _ : state) {
        PartsResult r;
        kMNC_parts(s.get(), o, r);
        benchmark::DoNotOptimize(r.Se);
    }
    state.counters["splits"] = [&] {
        PartsResult r;
        kMNC_parts(s.get(), o, r);
        return r.Splits;
    }();
}

// Regression for several parts over a whole file of 60 series of 20,000
// values with the settings' defaults (two parts of at least five values,
// straight lines), series after series as the overview runs them.
void BM_RegressionPartsFile(benchmark::State& state) {
    ResetWorkspace();
    Missing_Values = -999;
    Dec_Places = 1;
    std::vector<SeriesOwner> file;
    for (int k = 0; k < 60; ++k) {
        std::vector<double> v = Values(20000);
        for (size_t i = 0; i < v.size(); ++i) v[i] += 0.01 * k * std::sin(0.001 * double(i) * (k + 1));
        file.emplace_back(AnnualSeries(v));
    }
    PartsOptions o;
    o.Parts = 2;
    o.MinValues = 5;
    o.Degree = 1;
    for (auto _ : state)
        for (const SeriesOwner& s : file) {
            PartsResult r;
            kMNC_parts(s.get(), o, r);
            benchmark::DoNotOptimize(r.Se);
        }
    state.SetLabel("60 x 20000");
}

} // namespace

BENCHMARK(BM_RegressionPartsFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitPolynomial)->Args({100, 1})->Args({100, 3})->Args({1200, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MncWithReport)->Args({100, 1})->Args({100, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegressionParts)
    ->Args({100, 3, 1})
    ->Args({100, 3, 0})
    ->Args({100, 10, 1})
    ->Args({1200, 3, 1})
    ->Args({1200, 3, 2})
    ->Args({1200, 4, 1})
    ->Args({1200, 3, 5})
    ->Unit(benchmark::kMillisecond);
