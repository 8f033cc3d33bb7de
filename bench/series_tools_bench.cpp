// The direct band-pass filter with a period of ten years of days, its
// weights alone and the whole filter over 20,000 daily values; a reference
// series from 100 files.
#include "analysis/filters.h"
#include "analysis/reference_series.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <random>
#include <vector>

namespace {

// Seed 42 gives the same series on every run: a yearly cycle of amplitude 8 about 10 (period
// 365.25 days) plus unit normal noise, so that i = 0 gives 10 plus noise and i = 91 gives about 18
// plus noise.
std::vector<double> DailyValues(int n) {
    std::mt19937 rng(42);
    std::normal_distribution<double> g;
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = 10.0 + 8.0 * std::sin(i * 2.0 * 3.14159265 / 365.25) + g(rng);
    return v;
}

void BM_DirectBandWeights(benchmark::State& state) {
    // The period in days comes from the registration: 365 and 3650.
    const double period = double(state.range(0));
    for (auto _ : state) {
        auto w = DirectBandWeights(period, 2.0);
        benchmark::DoNotOptimize(w.data());
    }
}

void BM_DirectBandFilter(benchmark::State& state) {
    // The input is built before the timed loop, so only FilterCompute is measured; range(1) is its
    // length, 20,000.
    const auto x = DailyValues(int(state.range(1)));
    FilterOptions o;
    o.Type = FilterBandDirect;
    o.Period = double(state.range(0));
    o.Period2 = 2.0;
    // A nonzero third argument sets EndsMissing; the two registrations time the filter with and
    // without it.
    o.EndsMissing = state.range(2) != 0;
    for (auto _ : state) {
        // A fresh result each iteration, so no output from an earlier pass is reused.
        FilterComputation c;
        FilterCompute(x, o, c);
        benchmark::DoNotOptimize(c.Filtered.data());
    }
}

} // namespace

BENCHMARK(BM_DirectBandWeights)->Arg(365)->Arg(3650)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBandFilter)->Args({3650, 20000, 1})->Args({3650, 20000, 0})->Unit(benchmark::kMillisecond);

// A reference series from 100 open files of 12 series (100 years each):
// every file read once, the scan, and method 3 (correlations and weights).
namespace {

struct ReferenceFilesOnDisk {
    std::string dir;
    std::vector<std::string> names;
    ReferenceFilesOnDisk() {
        // The process id in the directory name keeps concurrent runs from writing into one
        // another's files.
        dir = (std::filesystem::temp_directory_path() / ("vemtar-reference-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        std::mt19937 rng(7);
        std::normal_distribution<double> g;
        // Each file has 100 lines, years 1901 to 2000, with twelve values near 10 + k; substr
        // keeps six characters, so 10.123456 is written as 10.123.
        for (int f = 0; f < 100; ++f) {
            std::string text;
            for (int y = 0; y < 100; ++y) {
                text += std::to_string(1901 + y);
                for (int k = 0; k < 12; ++k) text += " " + std::to_string(10.0 + k + g(rng)).substr(0, 6);
                text += "\n";
            }
            names.push_back(dir + "/station" + std::to_string(f) + ".txt");
            std::ofstream(names.back()) << text;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ReferenceFilesOnDisk() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_ReferenceSeries100Files(benchmark::State& state) {
    SetDefaultSettings();
    Workspace like;
    like.InteractiveRun = false;
    // Static, so the files are written once and shared by both method arguments; they are removed
    // at program exit.
    static ReferenceFilesOnDisk disk;
    for (auto _ : state) {
        std::vector<ReferenceFile> files(disk.names.size());
        std::string problem;
        // Reading every file is part of the timed loop.
        for (size_t i = 0; i < files.size(); ++i) ReadReferenceFile(disk.names[i], like, files[i], problem);
        ReferenceScan scan;
        // The scan's common period becomes the period of the computation below.
        ScanReferenceFiles(files, 1, scan, problem);
        ReferenceOptions o;
        o.Method = uint8_t(state.range(0));
        o.PeriodStart = scan.CommonStart;
        o.PeriodEnd = scan.CommonEnd;
        o.MissingValue = Missing_Values;
        ReferenceComputation c;
        ComputeReferenceSeries(files, scan, o, c, problem);
        benchmark::DoNotOptimize(c.References.data());
    }
}

} // namespace

BENCHMARK(BM_ReferenceSeries100Files)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
