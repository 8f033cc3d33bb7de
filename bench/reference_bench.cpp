// The statistics of the characteristics report and the SNHT on the data set
// that bench/r_reference.R times in base R: 1,000 annual station series of
// 100 values and 200 series of 20,000 values, drawn by the same generator
// (Park-Miller, exact in doubles, so R draws the same numbers). Every
// benchmark covers the whole set, so its time compares directly with the
// line of the R script of the same name.
//
// Besides the set, one characteristics report and one SNHT run as the menus
// make them (copy without missing values, report lines included) on 100 and
// 20,000 values, beside the bare SNHT computation of the same values.

#include "core/characteristics.h"
#include "core/copies.h"
#include "core/descriptive.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "core/workspace.h"
#include "homogeneity/snht.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// The generator of bench/r_reference.R: series s (1-based) of length n.
// Three uniforms make a rough normal noise of spread about 1.7 around 10,
// with a slight trend and a step of 1 after 60 % of the series.
std::vector<double> referenceValues(int s, int n) {
    double seed = double((12345 + 7919 * s) % 2147483647);
    auto uniform = [&seed] {
        seed = std::fmod(16807.0 * seed, 2147483647.0);
        return seed / 2147483647.0;
    };
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const double u = uniform() + uniform() + uniform();
        x[size_t(i - 1)] = 10.0 + 2.0 * (u - 1.5) + 0.002 * i + (i > 0.6 * n ? 1.0 : 0.0);
    }
    return x;
}

Series toSeries(const std::vector<double>& x, double firstYear) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstYear, 0.1}, c);
    Series s = c.Current;
    int32_t i = 0;
    for (double v : x) Vloz(++i, ValuePair{v, 0.0}, c);
    s->Index = i;
    return s;
}

struct ReferenceSet {
    std::vector<std::vector<double>> values;
    std::vector<SeriesOwner> series;
    ReferenceSet(int count, int length) {
        for (int s = 1; s <= count; ++s) {
            values.push_back(referenceValues(s, length));
            series.emplace_back(toSeries(values.back(), 1901.0));
        }
    }
};

// The statistics report into the program's workspace, as from the menus.
void prepareWorkspace() {
    static bool done = false;
    if (done) return;
    done = true;
    Workspace& ws = ProgramWorkspace();
    SetDefaultSettings();
    ResetWorkspace();
    ws.InteractiveRun = false;
    ws.QuietLoad = true;
    MissingPositionsVector(ws);
}

// range 0: 1,000 x 100; range 1: 200 x 20,000.
ReferenceSet& referenceSet(int64_t which) {
    prepareWorkspace();
    static ReferenceSet annual(1000, 100);
    static ReferenceSet longSeries(200, 20000);
    return which == 0 ? annual : longSeries;
}

void setLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "1000 x 100" : "200 x 20000");
}

// Mean and standard deviation asked together.
void BM_RefMoments(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) benchmark::DoNotOptimize(MomentsOf(s.get()));
    setLabel(state);
}

// The same asked one by one, as the characteristics report asks.
void BM_RefMomentsOneByOne(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            benchmark::DoNotOptimize(Prumer_rozpt(0, 1, 0, 0, s.get()));
            benchmark::DoNotOptimize(Prumer_rozpt(0, 3, 0, 0, s.get()));
        }
    setLabel(state);
}

void BM_RefQuartiles(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            ValuePair q;
            Kvantily_P(1, s.get(), q, 0.25);
            Kvantily_P(1, s.get(), q, 0.5);
            Kvantily_P(1, s.get(), q, 0.75);
            benchmark::DoNotOptimize(q);
        }
    setLabel(state);
}

// The trend against time with its t value: the numbers of the report's
// regression lines, asked without the lines (as R's trend() gives them).
void BM_RefTrend(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            const TimeTrend t = TrendOnTime(s.get());
            benchmark::DoNotOptimize(t);
        }
    setLabel(state);
}

// r1 and V without their report lines.
void BM_RefLagOneCorrelation(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            const SerialRandomness r = SerialRandomnessOf(s.get());
            benchmark::DoNotOptimize(r);
        }
    setLabel(state);
}

// The same two with their report lines, as the characteristics report
// asks for them.
void BM_RefTrendWithLines(benchmark::State& state) {
    Workspace& ws = ProgramWorkspace();
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            ws.ResultLines.clear();
            double r2 = 0.0;
            LinRegreseTime(1, s.get(), r2, Prumer_rozpt(0, 1, 0, 0, s.get()));
            float r1 = 0.0f;
            SerCorCoef(s.get(), r1);
            benchmark::DoNotOptimize(r2);
            benchmark::DoNotOptimize(r1);
        }
    setLabel(state);
}

void BM_RefMannKendall(benchmark::State& state) {
    Workspace& ws = ProgramWorkspace();
    auto& set = referenceSet(state.range(0));
    for (auto _ : state)
        for (const auto& s : set.series) {
            ws.ResultLines.clear();
            std::string text;
            SpearWildMKend(4, s.get(), text);
            benchmark::DoNotOptimize(text);
        }
    setLabel(state);
}

// The shift statistic, its maximum T0 and the year of the change.
void BM_RefSnhtShift(benchmark::State& state) {
    auto& set = referenceSet(state.range(0));
    SnhtOptions o;
    for (auto _ : state)
        for (const auto& q : set.values) {
            SnhtComputation c;
            SnhtCompute(5, q, o, c);
            benchmark::DoNotOptimize(c.T0);
            benchmark::DoNotOptimize(c.K0);
        }
    setLabel(state);
}

// The report and the SNHT run as the menus make them, series after series.
void BM_RefReportAndSnhtRun(benchmark::State& state) {
    Workspace& ws = ProgramWorkspace();
    auto& set = referenceSet(state.range(0));
    Series testValues = nullptr;
    for (auto _ : state)
        for (const auto& s : set.series) {
            ws.ResultLines.clear();
            Charakt_1(s.get());
            SnhtResults r;
            Alexandersson(5, 5, s.get(), r, testValues);
            benchmark::DoNotOptimize(r.ToValue);
        }
    ZrusFrontu(testValues);
    setLabel(state);
}

// The rows of the table without Mann-Kendall: moments, quartiles, trend
// and its t, lag-one correlation, SNHT shift.
void BM_RefAllButMannKendall(benchmark::State& state) {
    Workspace& ws = ProgramWorkspace();
    auto& set = referenceSet(state.range(0));
    SnhtOptions o;
    for (auto _ : state)
        for (size_t k = 0; k < set.series.size(); ++k) {
            Series s = set.series[k].get();
            ws.ResultLines.clear();
            const SeriesMoments m = MomentsOf(s);
            benchmark::DoNotOptimize(m);
            ValuePair q;
            Kvantily_P(1, s, q, 0.25);
            Kvantily_P(1, s, q, 0.5);
            Kvantily_P(1, s, q, 0.75);
            benchmark::DoNotOptimize(TrendOnTime(s, m.Mean));
            benchmark::DoNotOptimize(SerialRandomnessOf(s));
            SnhtComputation c;
            SnhtCompute(5, set.values[k], o, c);
            benchmark::DoNotOptimize(c.T0);
        }
    setLabel(state);
}

// One series of n values, as the menus see it.
struct OneSeries {
    std::vector<double> values;
    SeriesOwner series;
    explicit OneSeries(int n) : values(referenceValues(1, n)), series(toSeries(values, 1001.0)) {}
};

OneSeries& oneSeries(int64_t n) {
    prepareWorkspace();
    static OneSeries shortOne(100), longOne(20000);
    return n == 100 ? shortOne : longOne;
}

void BM_CharacteristicsReport(benchmark::State& state) {
    Workspace& ws = ProgramWorkspace();
    auto& one = oneSeries(state.range(0));
    for (auto _ : state) {
        ws.ResultLines.clear();
        Charakt_1(one.series.get());
        benchmark::DoNotOptimize(ws.ResultLines.data());
    }
}

void BM_SnhtRun(benchmark::State& state) {
    auto& one = oneSeries(state.range(0));
    Series testValues = nullptr;
    for (auto _ : state) {
        SnhtResults r;
        Alexandersson(5, 5, one.series.get(), r, testValues);
        benchmark::DoNotOptimize(r.ToValue);
    }
    ZrusFrontu(testValues);
}

// The computation alone on the same values: the run's yardstick.
void BM_SnhtComputation(benchmark::State& state) {
    auto& one = oneSeries(state.range(0));
    SnhtOptions o;
    for (auto _ : state) {
        SnhtComputation c;
        SnhtCompute(5, one.values, o, c);
        benchmark::DoNotOptimize(c.T0);
    }
}

} // namespace

BENCHMARK(BM_RefMoments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefMomentsOneByOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefQuartiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefTrend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefLagOneCorrelation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefTrendWithLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefMannKendall)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefSnhtShift)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefReportAndSnhtRun)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefAllButMannKendall)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharacteristicsReport)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnhtRun)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnhtComputation)->Arg(100)->Arg(20000)->Unit(benchmark::kMicrosecond);
