// The reports of ordinary data, byte for byte: every item of both lists over
// the example files (with the seasonal pass) and over a noisy network of
// stations with references and breaks, through both ways of running the
// items, against the reports kept in tests/app/data/reports. A change that
// is meant to change them (a new column, a mended statistic) writes the new
// reports with VEMTAR_RECORD_REPORTS=1 and shows them in its diff; any other
// change of a single byte fails here.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;

namespace {

const char* const kAllFirstList = "1,2,3,4,5,6,7,8,9,10,11,12,13";

class BatchReportsUnchanged : public BatchRunTest {
protected:
    // Compares (or, when recording, keeps) every SaveResults file of the run.
    void compareWith(const std::string& set) {
        const fs::path kept = fs::path(VEMTAR_REPORTS_DATA) / set;
        const std::vector<std::string> written = reports();
        if (std::getenv("VEMTAR_RECORD_REPORTS")) {
            fs::remove_all(kept);
            fs::create_directories(kept);
            for (const std::string& name : written) fs::copy_file(home_ / name, kept / name);
            return;
        }
        std::vector<std::string> expected;
        for (const auto& e : fs::directory_iterator(kept)) expected.push_back(e.path().filename().string());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
        for (const std::string& name : expected)
            if (exists(name)) {
                EXPECT_EQ(file(name), ReadFile(kept / name)) << set << "/" << name;
            }
    }
    void clean() {
        for (const std::string& r : reports()) fs::remove(home_ / r);
        fs::remove(home_ / "errors.log");
    }
};

// Twelve stations of 1951-2000 beside their references: the reference is
// noise about 10, the station the reference plus smaller noise and, for most,
// a step in a year of its own. A fixed generator, so the files are the same
// on every machine.
void WriteNoisyNetwork(const fs::path& folder, const fs::path& list) {
    uint64_t state = 20261213;
    auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    };
    // Sums of twelve uniforms: noise of deviation one, without the library's
    // distributions (whose results may differ between standard libraries).
    auto noise = [&] {
        double s = -6.0;
        for (int i = 0; i < 12; ++i) s += uniform();
        return s;
    };
    const double steps[] = {0.0, 0.8, -1.2, 1.5};
    std::string names;
    for (int s = 0; s < 12; ++s) {
        const std::string name = "st" + std::to_string(10 + s) + ".txt";
        const int breakYear = 1965 + int(uniform() * 21);
        const double step = steps[s % 4];
        std::ostringstream station, reference;
        station.setf(std::ios::fixed);
        reference.setf(std::ios::fixed);
        station.precision(1);
        reference.precision(1);
        for (int year = 1951; year <= 2000; ++year) {
            const double ref = 10.0 + noise();
            const double cand = ref + 0.4 * noise() + (year >= breakYear ? step : 0.0);
            reference << year << " " << ref << "\n";
            station << year << " " << cand << "\n";
        }
        WriteFile(folder / name, station.str());
        WriteFile(folder / ("ref_" + name), reference.str());
        names += "data/" + name + "\n";
    }
    WriteFile(list, names);
}

// The monthly sample as a station of twelve month columns a year, the form
// whose seasons and year the seasonal pass aggregates.
std::string MonthColumns(const std::string& monthlyRows) {
    std::istringstream in(monthlyRows);
    std::ostringstream out;
    std::string year, value;
    for (int row = 0; in >> year >> value; ++row) {
        if (row % 12 == 0) out << (row ? "\n" : "") << year;
        out << " " << value;
    }
    out << "\n";
    return out.str();
}

} // namespace

TEST_F(BatchReportsUnchanged, ExampleFilesThroughEveryItemWithTheSeasonalPass) {
    std::string names;
    for (const auto& e : fs::directory_iterator(fs::path(VEMTAR_EXAMPLES) / "series")) {
        const std::string name = e.path().filename().string();
        if (!exists("data/" + name)) fs::copy_file(e.path(), home_ / "data" / name);
    }
    for (const char* name : {"annual_temperature.txt", "annual_three_stations.txt", "annual_two_columns.txt",
                             "daily_precipitation.txt", "header_daily_dates.txt", "monthly_temperature.txt"})
        names += std::string("data/") + name + "\n";
    WriteFile(home_ / "data" / "month_columns.txt", MonthColumns(file("data/monthly_temperature.txt")));
    WriteFile(home_ / "list.txt", names + "data/month_columns.txt\n");
    settings({{"Set_automate_test1", kAllFirstList}, {"Include_seasons", "1"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
        compareWith("examples");
    }
}

TEST_F(BatchReportsUnchanged, NoisyNetworkOfStationsAndReferencesThroughEveryItem) {
    WriteNoisyNetwork(home_ / "data", home_ / "list.txt");
    settings({{"Set_automate_test1", kAllFirstList}, {"Set_automate_test2", "1,2,3,4,5,6,7,8"},
              {"Set_Automatize", "101000"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
        compareWith("network");
    }
}
