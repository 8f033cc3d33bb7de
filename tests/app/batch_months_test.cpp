// The batch's tests of one series on monthly stations that start in July
// and in December: the second-level tests split each station at the month
// of its change, as the window's Split&Test does, and every report closes
// with the first and last month of the station.

#include "app/step_months_data.h"
#include "batch_run_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;
using namespace step_months;

namespace {

// A number of a report, whatever the locale of the test.
double Number(const std::string& text) { return ParseReal(text).value_or(-1.0); }

// A result line of an overview: the time of the change, the value after
// it and, on the line of a part, the part's period and length.
struct ResultLine {
    double time = 0.0;
    double value = 0.0;
    bool part = false;
    double from = 0.0, to = 0.0;
    int n = 0;
};

// The result lines of one station in a report and the period and length
// of its closing line.
struct Section {
    std::vector<ResultLine> lines;
    double first = 0.0, last = 0.0;
    int n = 0;
};

Section SectionOf(const std::string& report, const std::string& station) {
    Section s;
    const size_t start = report.find(" > " + station + ":");
    if (start == std::string::npos) return s;
    std::istringstream in(report.substr(start));
    const std::regex result(R"(^ +1: +([0-9.]+) *<? *, +([0-9.]+)[,; ])");
    const std::regex part(R"(\(([0-9.]+) - ([0-9.]+),  n=([0-9]+)\)$)");
    const std::regex closing(R"(^ \( ?([0-9.]+) - ([0-9.]+) ;  n = ([0-9]+) \))");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_search(line, m, closing)) {
            s.first = Number(m[1]);
            s.last = Number(m[2]);
            s.n = std::stoi(m[3]);
            break;
        }
        if (!std::regex_search(line, m, result)) continue;
        ResultLine r;
        r.time = Number(m[1]);
        r.value = Number(m[2]);
        if (std::regex_search(line, m, part)) {
            r.part = true;
            r.from = Number(m[1]);
            r.to = Number(m[2]);
            r.n = std::stoi(m[3]);
        }
        s.lines.push_back(r);
    }
    return s;
}

} // namespace

TEST_F(BatchRunTest, SecondLevelTestsOfStationsFromJulyAndDecemberSplitAtTheMonthOfTheChange) {
    WriteFile(home_ / "data" / "m7.txt", FileText(Values(6), 6));
    WriteFile(home_ / "data" / "m12.txt", FileText(Values(11), 11));
    WriteFile(home_ / "list.txt", "data/m7.txt\ndata/m12.txt\n");
    settings({{"Set_automate_test1", "10,11,12"}, {"Dec_Places", "2"}});
    // Both paths write the same reports.
    ASSERT_EQ(run("list.txt", Through(true)), 0) << stderr_;
    const std::string windowReports[] = {file("SaveResults_A.txt"), file("SaveResults_t.txt"),
                                         file("SaveResults_MWP.txt")};
    ASSERT_EQ(run("list.txt", Through(false)), 0) << stderr_;
    const std::string snht = file("SaveResults_A.txt"), t = file("SaveResults_t.txt"), mwp = file("SaveResults_MWP.txt");
    EXPECT_EQ(windowReports[0], snht);
    EXPECT_EQ(windowReports[1], t);
    EXPECT_EQ(windowReports[2], mwp);

    struct Station {
        const char* name;
        int first;
    };
    for (const Station& station : {Station{"m7.txt", 6}, Station{"m12.txt", 11}}) {
        SCOPED_TRACE(station.name);
        const std::vector<double> v = Values(station.first);
        const size_t before = size_t(kMarch1975 - station.first);  // 164 from July, 159 from December
        const std::vector<double> parts[] = {std::vector<double>(v.begin(), v.begin() + long(before)),
                                             std::vector<double>(v.begin() + long(before), v.end())};
        // The parts: their periods and lengths, and the change in each.
        const double periods[2][2] = {{MonthTime(station.first), MonthTime(kMarch1975 - 1)},
                                      {MonthTime(kMarch1975), MonthTime(station.first + kMonths - 1)}};
        const double changes[] = {MonthTime(kJuly1968), MonthTime(kJanuary1983)};
        // 1961.50 - 1991.42 from July, 1961.92 - 1991.83 from December.
        auto expectClosing = [&](const Section& s) {
            EXPECT_NEAR(s.first, MonthTime(station.first), 0.0051);
            EXPECT_NEAR(s.last, MonthTime(station.first + kMonths - 1), 0.0051);
            EXPECT_EQ(s.n, kMonths);
        };
        auto expectParts = [&](const Section& s) {
            ASSERT_EQ(s.lines.size(), 3u);
            EXPECT_FALSE(s.lines[0].part);
            EXPECT_NEAR(s.lines[0].time, MonthTime(kMarch1975), 0.0051);
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                const ResultLine& r = s.lines[size_t(i + 1)];
                ASSERT_TRUE(r.part);
                EXPECT_EQ(r.n, int(parts[i].size()));
                EXPECT_NEAR(r.from, periods[i][0], 0.0051);
                EXPECT_NEAR(r.to, periods[i][1], 0.0051);
                EXPECT_NEAR(r.time, changes[i], 0.0051);
            }
        };

        // SNHT: the T of the station and of each part as worked out here.
        const Section a = SectionOf(snht, station.name);
        expectParts(a);
        EXPECT_NEAR(a.lines[0].value, SnhtOf(v).T, 0.0051);
        for (int i = 0; i < 2; ++i) {
            const Snht part = SnhtOf(parts[i]);
            EXPECT_NEAR(a.lines[size_t(i + 1)].value, part.T, 0.0051) << i;
            EXPECT_NEAR(periods[i][0] + double(part.before) / 12.0, changes[i], 1e-9) << i;
        }
        expectClosing(a);
        // The t-test and Pettitt's test split the same way and close with
        // the last month of the station.
        for (const std::string* report : {&t, &mwp}) {
            const Section s = SectionOf(*report, station.name);
            expectParts(s);
            expectClosing(s);
        }
        EXPECT_NE(t.find("(n1=" + std::to_string(before) + ", n2=" + std::to_string(kMonths - before) + ";"),
                  std::string::npos)
            << t;
    }
}
