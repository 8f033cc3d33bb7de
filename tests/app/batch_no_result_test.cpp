// Stations whose test cannot be computed, through the real program and both
// ways of running the items: a constant station, a dated one of too few or
// only missing values, a station that is its reference plus a constant. No
// report line shows a change time that is not one of the station's times, nor
// a significance mark; each item that gave no result names the station and
// the reason in errors.log, and the run ends with exit code 2. And a seasonal
// pass writes the same errors.log both ways, for a list in either order.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;

namespace {

class BatchNoResultTest : public BatchRunTest {
protected:
    void clean() {
        for (const std::string& r : reports()) fs::remove(home_ / r);
        fs::remove(home_ / "errors.log");
    }
    // errors.log without the time of each line.
    std::vector<std::string> logWithoutTimes() const {
        std::vector<std::string> log;
        for (const std::string& line : lines("errors.log"))
            log.push_back(std::regex_replace(line, std::regex("^[0-9]{2}/[0-9]{2}/[0-9]{2}: [0-9]{2}:[0-9]{2}:[0-9]{2}>"), ""));
        return log;
    }
};


const std::string kNoSpread = "Standard deviation of the series is zero - the test cannot be computed";
const std::string kNoDifferences = "Standard deviation of the differences is zero - the test cannot be computed";
const std::string kNoValues = "No values to test - the test cannot be computed";

} // namespace

TEST_F(BatchNoResultTest, StationsWithoutSpreadOrValuesGetNoChangeTimeButTheirReason) {
    // 30 years all 5.0; ten dates from 05/03/01 all 5.0; one date; two
    // dates; five dates all missing.
    std::ostringstream annual;
    for (int y = 1961; y <= 1990; ++y) annual << y << " 5.0\n";
    WriteFile(home_ / "data" / "flat.txt", annual.str());
    std::string dates = "1:05/03/01\n";
    for (int i = 0; i < 10; ++i) dates += "5.0\n";
    WriteFile(home_ / "data" / "flat_dates.txt", dates);
    WriteFile(home_ / "data" / "one_date.txt", "1:05/03/01\n5.0\n");
    WriteFile(home_ / "data" / "two_dates.txt", "1:05/03/01\n5.0\n6.0\n");
    WriteFile(home_ / "data" / "missing_dates.txt", "1:05/03/01\n-999\n-999\n-999\n-999\n-999\n");
    WriteFile(home_ / "list.txt", "data/flat.txt\ndata/flat_dates.txt\ndata/one_date.txt\ndata/two_dates.txt\n"
                                  "data/missing_dates.txt\n");
    settings({{"Set_automate_test1", "10,11,12"}, {"Include_seasons", "0"}});
    // The Mann-Whitney-Pettitt test ranks tied values: its answer for a
    // constant station is "no change", without a time; two dates are a
    // split it and the SNHT can test.
    const std::multiset<std::string> expected = {
        "1-10 data/flat.txt: " + kNoSpread,
        "1-10 data/flat_dates.txt: " + kNoSpread,
        "1-10 data/one_date.txt: The series is too short for the test: 1 values, at least 4 are needed",
        "1-10 data/two_dates.txt: The series is too short for the test: 2 values, at least 4 are needed",
        "1-10 data/missing_dates.txt: " + kNoValues,
        "1-11 data/flat.txt: " + kNoSpread,
        "1-11 data/flat_dates.txt: " + kNoSpread,
        "1-11 data/one_date.txt: The series is too short for the test: 1 values, at least 2 are needed",
        "1-11 data/missing_dates.txt: " + kNoValues,
        "1-12 data/one_date.txt: The series is too short for the test: 1 values, at least 2 are needed",
        "1-12 data/missing_dates.txt: " + kNoValues,
    };
    std::vector<std::string> firstLog;
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        EXPECT_EQ(noResults(), expected) << file("errors.log");
        for (const std::string report : {"SaveResults_t.txt", "SaveResults_A.txt", "SaveResults_MWP.txt"}) {
            SCOPED_TRACE(report);
            for (const std::string station : {"flat.txt", "flat_dates.txt", "one_date.txt", "missing_dates.txt"}) {
                const std::vector<std::string> overview = overviewOf(report, station);
                ASSERT_EQ(overview.size(), 1u) << station << "\n" << file(report);
                const std::string& line = overview[0];
                // No year 0, no day before the first date, no mark.
                EXPECT_EQ(line.find('<'), std::string::npos) << line;
                EXPECT_FALSE(std::regex_search(line, std::regex(":\\s+0\\s"))) << line;
                EXPECT_EQ(line.find("04/12/31"), std::string::npos) << line;
                const bool pettittOfTies = report == "SaveResults_MWP.txt" &&
                                           (station == "flat.txt" || station == "flat_dates.txt");
                if (pettittOfTies) {
                    // No change: no time, p = 1.
                    EXPECT_TRUE(std::regex_match(line, std::regex(" +1: +, 0\\.000; +1\\.000; [0-9]+\\s*"))) << line;
                } else {
                    EXPECT_TRUE(std::regex_search(line, std::regex("1: +[A-Z][^,;]* - the test cannot be computed|"
                                                                   "1: +The series is too short for the test")))
                        << line;
                }
            }
            // Two dates: the Mann-Whitney-Pettitt test and the SNHT have
            // their split at the second date; the t-test says why it has none.
            const std::vector<std::string> two = overviewOf(report, "two_dates.txt");
            ASSERT_EQ(two.size(), 1u) << file(report);
            if (report != "SaveResults_t.txt") EXPECT_NE(two[0].find("05/03/02"), std::string::npos) << two[0];
            else EXPECT_NE(two[0].find("too short for the test"), std::string::npos) << two[0];
        }
        if (firstLog.empty()) firstLog = logWithoutTimes();
        else EXPECT_EQ(logWithoutTimes(), firstLog);
    }
}

TEST_F(BatchNoResultTest, AStationThatIsItsReferencePlusAConstantHasNoBreaks) {
    // same.txt is its reference plus 1.0: every difference is 1.0 (with the
    // rounding of the arithmetic). other.txt differs from its reference by
    // a step, and keeps its results.
    std::ostringstream same, sameRef, other, otherRef;
    for (int y = 1961; y <= 1990; ++y) {
        const double r = 10.0 + 0.1 * ((y * 37) % 23);
        sameRef << y << " " << r << "\n";
        same << y << " " << r + 1.0 << "\n";
        otherRef << y << " " << r << "\n";
        other << y << " " << r + (y > 1975 ? 1.5 : 0.0) + 0.05 * ((y * 11) % 7) << "\n";
    }
    WriteFile(home_ / "data" / "same.txt", same.str());
    WriteFile(home_ / "data" / "ref_same.txt", sameRef.str());
    WriteFile(home_ / "data" / "other.txt", other.str());
    WriteFile(home_ / "data" / "ref_other.txt", otherRef.str());
    WriteFile(home_ / "list.txt", "data/same.txt\ndata/other.txt\n");
    settings({{"Set_automate_test1", ""}, {"Set_automate_test2", "1,2,3,4,5,6,7,8,9"}, {"Set_Automatize", "101000"},
              {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"},
              {"Use_Series", "2"}});
    std::multiset<std::string> expected;
    for (int item = 1; item <= 7; ++item) expected.insert("2-" + std::to_string(item) + " data/same.txt: " + kNoDifferences);
    for (int item = 8; item <= 9; ++item)
        expected.insert("2-" + std::to_string(item) +
                        " data/same.txt: Standard deviation of the residuals is zero - the test cannot be computed");
    std::vector<std::string> firstLog;
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        EXPECT_EQ(noResults(), expected) << file("errors.log");
        const std::vector<std::string> names = reports();
        EXPECT_EQ(names.size(), 9u);
        for (const std::string& report : names) {
            SCOPED_TRACE(report);
            const std::vector<std::string> lines = overviewOf(report, "same.txt");
            ASSERT_EQ(lines.size(), 1u) << file(report);
            EXPECT_EQ(lines[0].find('<'), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("19"), std::string::npos) << lines[0];  // no year of the series, nor 0
            EXPECT_NE(lines[0].find("the test cannot be computed"), std::string::npos) << lines[0];
            // The other station's overview has its numbers.
            const std::vector<std::string> others = overviewOf(report, "other.txt");
            ASSERT_FALSE(others.empty()) << file(report);
            EXPECT_EQ(others[0].find("cannot be computed"), std::string::npos) << others[0];
        }
        if (firstLog.empty()) firstLog = logWithoutTimes();
        else EXPECT_EQ(logWithoutTimes(), firstLog);
    }
}

// The t-test of stations it cannot test, and the characteristics of a
// constant station and of one of missing values only, both ways: the t-test
// names its reason (a step without noise has parts without spread; three
// values are fewer than its splits need); four values keep their t but not
// Levene's F of halves of two values; the characteristics mark no rank or
// randomness test of tied values, print no negative count and no missing
// code as a statistic.
TEST_F(BatchNoResultTest, TTestAndCharacteristicsOfStationsTheyCannotTest) {
    std::ostringstream step, flat, none;
    for (int y = 1961; y <= 1990; ++y) {
        step << y << (y < 1976 ? " 5.0\n" : " 8.0\n");
        flat << y << " 5.0\n";
        none << y << " -999\n";
    }
    WriteFile(home_ / "data" / "step.txt", step.str());
    WriteFile(home_ / "data" / "flat.txt", flat.str());
    WriteFile(home_ / "data" / "none.txt", none.str());
    WriteFile(home_ / "data" / "three.txt", "1961 5.1\n1962 4.8\n1963 5.6\n");
    WriteFile(home_ / "data" / "four.txt", "1961 4.1\n1962 6.3\n1963 5.2\n1964 7.9\n");
    WriteFile(home_ / "list.txt", "data/step.txt\ndata/three.txt\ndata/four.txt\ndata/flat.txt\ndata/none.txt\n");
    settings({{"Set_automate_test1", "6,10,13"}, {"Include_seasons", "0"}});
    const std::multiset<std::string> expected = {
        "1-10 data/step.txt: Standard deviation of the parts before and after the change is zero - the test cannot be computed",
        "1-10 data/three.txt: The series is too short for the test: 3 values, at least 4 are needed",
        "1-10 data/flat.txt: " + kNoSpread,
        "1-10 data/none.txt: " + kNoValues,
    };
    std::vector<std::string> firstLog;
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        EXPECT_EQ(noResults(), expected) << file("errors.log");
        for (const std::string station : {"step.txt", "three.txt", "flat.txt", "none.txt"}) {
            const std::vector<std::string> overview = overviewOf("SaveResults_t.txt", station);
            ASSERT_EQ(overview.size(), 1u) << station << "\n" << file("SaveResults_t.txt");
            EXPECT_EQ(overview[0].find('<'), std::string::npos) << overview[0];
            EXPECT_EQ(overview[0].find("19"), std::string::npos) << overview[0];
            EXPECT_TRUE(std::regex_search(overview[0], std::regex("the test cannot be computed|too short for the test")))
                << overview[0];
        }
        const std::vector<std::string> four = overviewOf("SaveResults_t.txt", "four.txt");
        ASSERT_FALSE(four.empty()) << file("SaveResults_t.txt");
        EXPECT_NE(four[0].find(" 1963 "), std::string::npos) << four[0];
        EXPECT_NE(four[0].find("[F= - , 1/2]"), std::string::npos) << four[0];
        EXPECT_EQ(four[0].find("E+"), std::string::npos) << four[0];
        // The characteristics of every station: nothing marked on tied
        // values, no negative degrees of freedom, no missing code.
        const std::string all = file("SaveResults_allstat.txt");
        ASSERT_FALSE(all.empty());
        for (const std::string station : {"flat.txt", "none.txt"}) {
            const size_t at = all.find(station);
            ASSERT_NE(at, std::string::npos) << station << "\n" << all;
            const size_t end = all.find("> ", at + station.size());
            const std::string report = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_EQ(report.find("(out"), std::string::npos) << report;
            EXPECT_EQ(report.find("O.K."), std::string::npos) << report;
            EXPECT_EQ(report.find("-999"), std::string::npos) << report;
            EXPECT_EQ(report.find("Freedom: -"), std::string::npos) << report;
        }
        // Spearman's rs of item 6: tied values have no statistic and no mark
        // (the cell of a value that could not be computed, as for too few
        // values); the step keeps its rs.
        EXPECT_EQ(lineOf("SaveResults.txt", "flat.txt (").rfind("flat.txt (1961-1990):  -999.0000 ; ", 0), 0u);
        // The step's rs is the correlation of its mid-ranks with time (R: 0.8665).
        EXPECT_EQ(lineOf("SaveResults.txt", "step.txt (").rfind("step.txt (1961-1990):  0.8670 * ; ", 0), 0u);
        if (firstLog.empty()) firstLog = logWithoutTimes();
        else EXPECT_EQ(logWithoutTimes(), firstLog);
    }
}

TEST_F(BatchNoResultTest, TheSeasonalPassLogsTheSameBothWaysForAListInEitherOrder) {
    // An annual station and one of three columns: neither has seasonal
    // aggregates. The SNHT and the plot, with the seasonal pass.
    fs::copy_file(fs::path(VEMTAR_EXAMPLES) / "series" / "annual_three_stations.txt",
                  home_ / "data" / "annual_three_stations.txt");
    for (const char* items : {"11", "11,14"}) {
        for (const std::string& list : {std::string("data/annual_temperature.txt\ndata/annual_three_stations.txt\n"),
                                        std::string("data/annual_three_stations.txt\ndata/annual_temperature.txt\n")}) {
            SCOPED_TRACE(std::string(items) + "\n" + list);
            WriteFile(home_ / "list.txt", list);
            settings({{"Set_automate_test1", items}, {"Include_seasons", "1"}});
            std::map<bool, std::vector<std::string>> logs;
            std::map<bool, std::string> snht;
            for (const bool windows : {false, true}) {
                clean();
                for (const auto& e : fs::directory_iterator(home_ / "data"))
                    if (e.path().extension() == ".bmp") fs::remove(e.path());
                EXPECT_EQ(run("list.txt", Through(windows)), 0) << PathName(windows) << stderr_ << file("errors.log");
                logs[windows] = logWithoutTimes();
                snht[windows] = file("SaveResults_A.txt");
            }
            EXPECT_EQ(logs[false], logs[true]);
            EXPECT_EQ(snht[false], snht[true]);
            // Each station left out of the seasonal pass is said once, and
            // the reader says nothing more of them.
            size_t seasons = 0;
            for (const std::string& line : logs[false])
                if (line.find("Averages for seasons and year can NOT be calculated") != std::string::npos) ++seasons;
            EXPECT_EQ(seasons, 2u) << ::testing::PrintToString(logs[false]);
        }
    }
}
