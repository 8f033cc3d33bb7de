// The trend item of the batch through the real program, in both of its paths
// (without windows and through the automation window): stations with gaps
// get the least-squares slope of their values against their own time steps,
// computed here from the files.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;

namespace {

constexpr double Missing = -999.0;

// The least-squares slope of y on t over the points whose y is not missing.
double slope(const std::vector<double>& t, const std::vector<double>& y) {
    double n = 0.0, st = 0.0, sy = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        if (y[i] == Missing) continue;
        n += 1.0;
        st += t[i];
        sy += y[i];
    }
    const double tm = st / n, ym = sy / n;
    double sty = 0.0, stt = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        if (y[i] == Missing) continue;
        sty += (t[i] - tm) * (y[i] - ym);
        stt += (t[i] - tm) * (t[i] - tm);
    }
    return sty / stt;
}

// The numbers of a report line after its "name (period):  " prefix.
std::vector<double> values(const std::string& line) {
    std::vector<double> out;
    const auto start = line.find("):  ");
    if (start == std::string::npos) return out;
    std::istringstream in(line.substr(start + 4));
    for (std::string field; std::getline(in, field, ';');) {
        std::istringstream number(field);
        double v = 0.0;
        if (number >> v) out.push_back(v);
    }
    return out;
}

} // namespace

TEST_F(BatchRunTest, TrendOfStationsWithGapsIsTheFitAgainstTheirOwnTimeSteps) {
    // An annual station 1961-1990 without 1975 and 1982-1984, once with the
    // rows left out and once with the missing-value code in them.
    std::vector<double> years, annual;
    std::ostringstream skipped, coded;
    for (int y = 1961; y <= 1990; ++y) {
        const bool gap = y == 1975 || (y >= 1982 && y <= 1984);
        const double v = 8.0 + 0.015 * (y - 1961) + ((y * 7) % 5) * 0.1 - (y > 1984 ? 0.2 : 0.0);
        years.push_back(y);
        annual.push_back(gap ? Missing : v);
        if (!gap) skipped << y << " " << v << "\n";
        coded << y << " " << (gap ? Missing : v) << "\n";
    }
    WriteFile(home_ / "data" / "rows_left_out.txt", skipped.str());
    WriteFile(home_ / "data" / "coded.txt", coded.str());
    // A monthly station with missing months: a time step is a month.
    std::vector<double> months, monthly;
    std::ostringstream monthlyText;
    for (int y = 1981; y <= 1985; ++y)
        for (int m = 1; m <= 12; ++m) {
            const int k = int(monthly.size());
            const bool gap = (y == 1981 && m <= 5) || (y == 1983 && m == 7);
            const double v = gap ? Missing : 2.0 + 0.04 * k + (k % 4) * 0.3;
            months.push_back(k + 1);
            monthly.push_back(v);
            monthlyText << y << " " << v << "\n";
        }
    WriteFile(home_ / "data" / "monthly.txt", monthlyText.str());
    // The shipped daily station: each month is a series of 31 rows a year,
    // the rows of days the calendar lacks hold the missing-value code and
    // keep their places.
    fs::copy_file(fs::path(VEMTAR_EXAMPLES) / "series" / "daily_precipitation.txt",
                  home_ / "data" / "daily_precipitation.txt");
    std::vector<std::vector<double>> daily(12);
    {
        std::ifstream in(home_ / "data" / "daily_precipitation.txt");
        for (std::string row; std::getline(in, row);) {
            std::istringstream fields(row);
            double year = 0.0, day = 0.0;
            if (!(fields >> year >> day)) continue;
            for (auto& month : daily) {
                double v = Missing;
                fields >> v;
                month.push_back(v);
            }
        }
    }
    ASSERT_FALSE(daily[1].empty());
    WriteFile(home_ / "list.txt", "data/rows_left_out.txt\ndata/coded.txt\ndata/monthly.txt\n"
                                  "data/daily_precipitation.txt\n");
    settings({{"Set_automate_test1", "5"},
              {"Set_automate_test2", ""},
              {"Set_Automatize", "000000"},
              {"Include_seasons", "0"},
              {"Dec_Places", "4"}});

    std::vector<double> rows(daily[0].size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = double(i + 1);
    const double annualSlope = slope(years, annual);
    // The fault: the values after the gaps moved up to close them.
    std::vector<double> closed;
    for (double v : annual)
        if (v != Missing) closed.push_back(v);
    std::vector<double> closedT(closed.size());
    for (size_t i = 0; i < closedT.size(); ++i) closedT[i] = double(i + 1);
    ASSERT_GT(std::fabs(slope(closedT, closed) - annualSlope), 1e-3);

    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        std::error_code ec;
        fs::remove(home_ / "SaveResults.txt", ec);
        Child child = Through(windows);
        const int code = run("list.txt", child);
        // The skipped years of one station are worth a line of errors.log,
        // not a station left out.
        ASSERT_EQ(code, 0) << stderr_;
        // Annual values carry seven decimals, monthly and daily ones five.
        struct Expected {
            const char* start;
            double value, tolerance;
        };
        const Expected lines[] = {
            {"rows_left_out.txt (1961-1990):  ", annualSlope, 0.6e-7},
            {"coded.txt (1961-1990):  ", annualSlope, 0.6e-7},
            {"monthly.txt (1981-1985):  ", slope(months, monthly), 0.6e-5},
        };
        for (const Expected& e : lines) {
            const std::vector<double> got = values(lineOf("SaveResults.txt", e.start));
            ASSERT_EQ(got.size(), 1u) << e.start << "\n" << file("SaveResults.txt");
            EXPECT_NEAR(got[0], e.value, e.tolerance) << e.start;
        }
        const std::vector<double> got = values(lineOf("SaveResults.txt", "daily_precipitation.txt ("));
        ASSERT_GE(got.size(), 12u) << file("SaveResults.txt");
        for (size_t m = 0; m < 12; ++m) EXPECT_NEAR(got[m], slope(rows, daily[m]), 0.6e-5) << "month " << m + 1;
    }
}

// The trend per ten years of the characteristics (item 13) counts years of
// the series' own time: a monthly station rising 0.5 a year gives 5 per ten
// years, twelve times ten its slope per month of item 5; an annual station
// keeps ten times its slope per year. Both ways of running the batch.
TEST_F(BatchRunTest, TrendPerTenYearsOfMonthlyAndAnnualStationsCountsYears) {
    std::vector<double> months, monthly, years, annual;
    std::ostringstream monthlyText, annualText;
    for (int y = 1981; y <= 2000; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int k = int(monthly.size());
            const double v = 10.0 + 0.5 * k / 12.0 + ((k * 5) % 7) * 0.1;
            months.push_back(k + 1);
            monthly.push_back(v);
            monthlyText << y << " " << v << "\n";
        }
        const double a = 7.0 + 0.3 * (y - 1981) + ((y * 3) % 5) * 0.2;
        years.push_back(y);
        annual.push_back(a);
        annualText << y << " " << a << "\n";
    }
    WriteFile(home_ / "data" / "monthly.txt", monthlyText.str());
    WriteFile(home_ / "data" / "annual.txt", annualText.str());
    WriteFile(home_ / "list.txt", "data/monthly.txt\ndata/annual.txt\n");
    settings({{"Set_automate_test1", "5,13"}, {"Set_automate_test2", ""}, {"Set_Automatize", "000000"},
              {"Include_seasons", "0"}, {"Dec_Places", "4"}});
    const double perMonth = slope(months, monthly), perYear = slope(years, annual);
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        std::error_code ec;
        fs::remove(home_ / "SaveResults.txt", ec);
        fs::remove(home_ / "SaveResults_allstat.txt", ec);
        ASSERT_EQ(run("list.txt", Through(windows)), 0) << stderr_;
        // Item 5: per time step.
        const std::vector<double> step = values(lineOf("SaveResults.txt", "monthly.txt ("));
        ASSERT_EQ(step.size(), 1u) << file("SaveResults.txt");
        EXPECT_NEAR(step[0], perMonth, 0.6e-5);
        // Item 13: per ten years, in the order of the list.
        std::vector<double> trends;
        for (const std::string& line : lines("SaveResults_allstat.txt")) {
            const auto at = line.find("Trend /10 years:");
            if (at == std::string::npos) continue;
            std::istringstream in(line.substr(at + 16));
            double v = 0.0;
            if (in >> v) trends.push_back(v);
        }
        ASSERT_EQ(trends.size(), 2u) << file("SaveResults_allstat.txt");
        EXPECT_NEAR(trends[0], 120.0 * perMonth, 1e-3);
        EXPECT_NEAR(trends[0], 5.0, 0.05);
        EXPECT_NEAR(trends[1], 10.0 * perYear, 1e-3);
    }
}
