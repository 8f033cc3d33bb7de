// Reading speed of series files: a 100-year daily file, a 300-year annual
// file of 98 columns, and 1,000 monthly files of 100 years, generated into a
// temporary directory at the start. Throughput is counted in bytes of file
// text. Each whole read (file to series lists, freed again) stands beside a
// bare one-pass std::from_chars parse of the same bytes, the yardstick of
// the reader: the ratio of the two rates is read off one run. The "Parse"
// cases leave out building the series lists.

#include "core/reader.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <benchmark/benchmark.h>

#include <charconv>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct BenchFiles {
    std::filesystem::path dir;
    std::string daily;
    std::string annual;
    std::vector<std::string> monthly;
    size_t dailyBytes = 0, annualBytes = 0, monthlyBytes = 0;
    // The workspace the files are read into.
    Workspace ws;

    BenchFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("vemtar-reader-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::mt19937 rng(42);
        std::normal_distribution<double> noise(0.0, 3.0);
        char buf[64];
        auto value = [&](double base) {
            std::snprintf(buf, sizeof buf, "%8.1f", base + noise(rng));
            return std::string(buf);
        };

        std::string text;
        for (int y = 1921; y <= 2020; ++y)
            for (int d = 1; d <= 31; ++d) {
                text += std::to_string(y) + " " + std::to_string(d);
                for (int m = 1; m <= 12; ++m) text += value(10.0 + m);
                text += "\n";
            }
        daily = write("daily.txt", text);
        dailyBytes = text.size();

        text.clear();
        for (int y = 1721; y <= 2020; ++y) {
            text += std::to_string(y);
            for (int k = 1; k <= 98; ++k) text += value(8.0);
            text += "\n";
        }
        annual = write("annual98.txt", text);
        annualBytes = text.size();

        for (int f = 0; f < 1000; ++f) {
            text.clear();
            for (int y = 1921; y <= 2020; ++y)
                for (int m = 1; m <= 12; ++m) text += std::to_string(y) + value(m * 1.5) + "\n";
            monthly.push_back(write("monthly" + std::to_string(f) + ".txt", text));
            monthlyBytes += text.size();
        }

        SetDefaultSettings();
        ResetWorkspace();
        // Nobody answers: no dialog, the error report goes to the log.
        Workspace& program = ProgramWorkspace();
        program.InteractiveRun = false;
        program.HomeDir = dir.string();
        ws.InteractiveRun = false;
        ws.HomeDir = dir.string();
    }
    ~BenchFiles() {
        ws.FreeData();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

BenchFiles& files() {
    static BenchFiles f;
    return f;
}

std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A whole read: the file into the series lists of the workspace, freed
// again.
void readFile(benchmark::State& state, const std::string& name) {
    Workspace& ws = files().ws;
    std::string fileName = name;
    if (!VstupSoub(ws, fileName, ws.CurrentSeries, ws.SeriesList)) state.SkipWithError("read failed");
    ws.FreeData();
    ws.SeriesCount = 0;
}

void BM_ReadDaily100Years(benchmark::State& state) {
    auto& f = files();
    for (auto _ : state) readFile(state, f.daily);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.dailyBytes));
}

void BM_ReadAnnual300Years98Columns(benchmark::State& state) {
    auto& f = files();
    for (auto _ : state) readFile(state, f.annual);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.annualBytes));
}

void BM_Read1000Monthly100Years(benchmark::State& state) {
    auto& f = files();
    for (auto _ : state)
        for (const auto& name : f.monthly) readFile(state, name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.monthlyBytes));
}

// The yardstick: every whitespace-separated token of the text parsed by
// std::from_chars in one pass, the values summed.
double fromCharsPass(const std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    double sum = 0.0;
    while (p < end) {
        while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
        if (p == end) break;
        double v = 0.0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc()) {
            while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
            continue;
        }
        sum += v;
        p = r.ptr;
    }
    return sum;
}

void fromChars(benchmark::State& state, const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const auto& n : names) {
        texts.push_back(slurp(n));
        bytes += texts.back().size();
    }
    for (auto _ : state)
        for (const auto& t : texts) benchmark::DoNotOptimize(fromCharsPass(t));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_FromCharsDaily100Years(benchmark::State& state) { fromChars(state, {files().daily}); }
void BM_FromCharsAnnual300Years98Columns(benchmark::State& state) { fromChars(state, {files().annual}); }
void BM_FromChars1000Monthly100Years(benchmark::State& state) { fromChars(state, files().monthly); }

// The text already in memory: tokenizing and counting the columns only.
void parseOnly(benchmark::State& state, const std::string& name) {
    const std::string text = slurp(name);
    TokenizedText tokens;
    for (auto _ : state) {
        TokenizeText(text, tokens);
        auto c = CountValueColumns(tokens, 0, 0);
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseDaily100Years(benchmark::State& state) { parseOnly(state, files().daily); }
void BM_ParseAnnual300Years98Columns(benchmark::State& state) { parseOnly(state, files().annual); }
void BM_ParseMonthly100Years(benchmark::State& state) { parseOnly(state, files().monthly[0]); }

} // namespace

BENCHMARK(BM_ReadDaily100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsDaily100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnnual300Years98Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsAnnual300Years98Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read1000Monthly100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars1000Monthly100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDaily100Years)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAnnual300Years98Columns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseMonthly100Years)->Unit(benchmark::kMicrosecond);
