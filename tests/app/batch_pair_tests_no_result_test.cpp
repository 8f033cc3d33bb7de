// Candidate/reference stations that some tests cannot test, through the real
// program and both ways of running the items: a candidate that is its
// reference plus a clean step, one that is its reference plus a constant but
// for one year, one of five years, and one whose first thirty years differ
// from the reference by a constant (but for rounding). Each item that has no
// result for a station writes one errors.log line that names the station once
// and the reason; no report shows a time, a mark or a number made of a
// spread of zero; the run ends with exit code 2.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace batch_run;

namespace {

class BatchPairTestsNoResult : public BatchRunTest {
protected:
    // A station and its reference (ref_name) from firstYear.
    void station(const std::string& name, int firstYear, int years, const std::function<double(int, double)>& cand) {
        std::ostringstream c, r;
        for (int i = 0; i < years; ++i) {
            const double ref = 10.0 + 0.1 * ((i * 37) % 23);
            r << firstYear + i << " " << ref << "\n";
            c << firstYear + i << " " << cand(i, ref) << "\n";
        }
        WriteFile(home_ / "data" / name, c.str());
        WriteFile(home_ / "data" / ("ref_" + name), r.str());
    }
};

const std::string kParts = "Standard deviation of the parts is zero - the test cannot be computed";
const std::string kResiduals = "Standard deviation of the residuals is zero - the test cannot be computed";

} // namespace

TEST_F(BatchPairTestsNoResult, EachItemWithoutResultSaysWhyOnceAndShowsNoNumbersOfNothing) {
    station("step.txt", 1961, 30, [](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0); });
    station("oneyear.txt", 1941, 50, [](int i, double r) { return r + (i == 30 ? 4.0 : 2.5); });
    station("five.txt", 1961, 5, [](int i, double r) { return r + 0.4 * ((i * 3) % 5); });
    station("flatfirst.txt", 1941, 50,
            [](int i, double r) { return i < 30 ? r + 0.7 : r + 2.7 + 0.3 * ((i * 11) % 7) / 7.0; });
    WriteFile(home_ / "list.txt", "data/step.txt\ndata/oneyear.txt\ndata/five.txt\ndata/flatfirst.txt\n");
    settings({{"Set_automate_test1", ""}, {"Set_automate_test2", "2,3,7,8"}, {"Set_Automatize", "101000"},
              {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"},
              {"Use_Series", "2"}});
    const std::multiset<std::string> expected = {
        "2-2 data/step.txt: " + kParts,
        "2-3 data/step.txt: " + kParts,
        "2-3 data/oneyear.txt: " + kParts,
        "2-7 data/step.txt: " + kResiduals,
        "2-7 data/five.txt: The series is too short for the test: 5 values, at least 11 are needed",
        "2-8 data/five.txt: The series is too short for the test: 5 values, at least 7 are needed",
    };
    std::vector<std::string> firstLog;
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        for (const std::string& r : reports()) fs::remove(home_ / r);
        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        EXPECT_EQ(noResults(), expected) << file("errors.log");
        // The item's line alone: no line of a test beside it, no class of
        // the program; the station named as it was listed, not as the pair
        // merged from it and its reference.
        std::vector<std::string> log;
        for (const std::string& line : lines("errors.log")) {
            EXPECT_EQ(line.find("occurred"), std::string::npos) << line;
            EXPECT_EQ(line.find("ftest"), std::string::npos) << line;
            const size_t at = line.find("gave no result for ");
            if (at == std::string::npos) continue;
            EXPECT_EQ(line.find("Merged"), std::string::npos) << line;
            EXPECT_EQ(line.find("ref_"), std::string::npos) << line;
            log.push_back(line.substr(line.find('>')));
        }
        if (firstLog.empty()) firstLog = log;
        else EXPECT_EQ(log, firstLog);

        // The stations without result show the reason, no time, no mark.
        for (const auto& [report, name, reason] : {std::tuple<std::string, std::string, std::string>{
                                                       "SaveResults_A2.txt", "step.txt", kParts},
                                                   {"SaveResults_Avar.txt", "step.txt", kParts},
                                                   {"SaveResults_Avar.txt", "oneyear.txt", kParts},
                                                   {"SaveResults_E.txt", "step.txt", kResiduals}}) {
            SCOPED_TRACE(report + " " + name);
            const std::vector<std::string> overview = overviewOf(report, name);
            ASSERT_EQ(overview.size(), 1u) << file(report);
            EXPECT_NE(overview[0].find(reason), std::string::npos) << overview[0];
            EXPECT_EQ(overview[0].find('<'), std::string::npos) << overview[0];
            EXPECT_FALSE(std::regex_search(overview[0], std::regex("19[0-9][0-9]"))) << overview[0];
        }
        // Easterling and Peterson list no period of the thirty years without
        // spread; the change after them stands.
        const std::string easterling = file("SaveResults_E.txt");
        EXPECT_EQ(easterling.find("(1941-1970)"), std::string::npos) << easterling;
        const std::vector<std::string> flatFirst = overviewOf("SaveResults_E.txt", "flatfirst.txt");
        ASSERT_EQ(flatFirst.size(), 2u) << easterling;
        EXPECT_NE(flatFirst[1].find("1971 <, (1941-1990);"), std::string::npos) << flatFirst[1];
        // Vincent's step model finds the clean step, with no D, r1 or lags
        // of residuals without spread and no mark; no second-level line for
        // a part whose differences are constant.
        const std::vector<std::string> step = overviewOf("SaveResults_V.txt", "step.txt");
        ASSERT_FALSE(step.empty()) << file("SaveResults_V.txt");
        EXPECT_NE(step[0].find(" 1976 , 3.0"), std::string::npos) << step[0];
        EXPECT_NE(step[0].find("; -, -, -"), std::string::npos) << step[0];
        EXPECT_EQ(step[0].find('<'), std::string::npos) << step[0];
        for (const std::string& line : overviewOf("SaveResults_V.txt", "oneyear.txt"))
            EXPECT_EQ(line.find("(1941 - 1970"), std::string::npos) << line;
        const std::vector<std::string> five = overviewOf("SaveResults_V.txt", "five.txt");
        ASSERT_EQ(five.size(), 1u) << file("SaveResults_V.txt");
        EXPECT_NE(five[0].find("5 values, at least 7 are needed"), std::string::npos) << five[0];
    }
}

// The seasonal pass names its item as it is listed: "1-11s" for the SNHT of
// a single series, here of a monthly station whose values are all equal.
TEST_F(BatchPairTestsNoResult, TheSeasonalPassNamesItsItemWithItsS) {
    std::ostringstream monthly;  // a year and its twelve months a line
    for (int y = 1961; y <= 1990; ++y) {
        monthly << y;
        for (int m = 1; m <= 12; ++m) monthly << " 5.0";
        monthly << "\n";
    }
    WriteFile(home_ / "data" / "flat_months.txt", monthly.str());
    WriteFile(home_ / "list.txt", "data/flat_months.txt\n");
    settings({{"Set_automate_test1", "11"}, {"Include_seasons", "1"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        const std::multiset<std::string> found = noResults();
        EXPECT_EQ(found.count("1-11 data/flat_months.txt: Standard deviation of the series is zero - the test cannot be computed"),
                  1u)
            << file("errors.log");
        EXPECT_EQ(found.count("1-11s data/flat_months.txt: Standard deviation of the series is zero - the test cannot be computed"),
                  1u)
            << file("errors.log");
    }
}

// The bivariate test (2-6) of a candidate without spread, or one that is a
// straight line of its reference, and the normal distribution (1-9) of a
// constant station and of one of missing values only, both ways: each gives
// its reason in the station's report line and one errors.log line, no year,
// no amount, no chi-square of nothing and no missing code; the run ends
// with exit code 2. A candidate with a step keeps its change.
TEST_F(BatchPairTestsNoResult, BivariateAndNormalDistributionOfStationsWithoutSpreadSayWhy) {
    station("flat.txt", 1961, 30, [](int, double) { return 7.5; });
    station("line.txt", 1961, 30, [](int, double r) { return 1.0 + 2.0 * r; });
    station("step.txt", 1961, 30,
            [](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0) + 0.3 * ((i * 11) % 7) / 7.0; });
    std::ostringstream none;
    for (int y = 1961; y <= 1990; ++y) none << y << " -999\n";
    WriteFile(home_ / "data" / "none.txt", none.str());
    const std::string noSpread = "Standard deviation of the series is zero - the test cannot be computed";
    const std::string noValues = "No values to test - the test cannot be computed";
    struct Run {
        std::vector<std::pair<std::string, std::string>> settings;
        std::string list, report;
        std::multiset<std::string> expected;
    };
    const std::vector<Run> runs = {
        {{{"Set_automate_test1", ""}, {"Set_automate_test2", "6"}, {"Set_Automatize", "101000"}},
         "data/flat.txt\ndata/line.txt\ndata/step.txt\n",
         "SaveResults_B.txt",
         {"2-6 data/flat.txt: Standard deviation of the candidate series is zero - the test cannot be computed",
          "2-6 data/line.txt: Standard deviation of the residuals is zero - the test cannot be computed"}},
        {{{"Set_automate_test1", "9"}, {"Set_automate_test2", ""}, {"Set_Automatize", "000000"}},
         "data/ref_flat.txt\ndata/flat.txt\ndata/none.txt\n",
         "SaveResults.txt",
         {"1-9 data/flat.txt: " + noSpread, "1-9 data/none.txt: " + noValues}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.report);
        WriteFile(home_ / "list.txt", r.list);
        std::vector<std::pair<std::string, std::string>> values = {
            {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"}, {"Use_Series", "2"}};
        values.insert(values.end(), r.settings.begin(), r.settings.end());
        settings(values);
        for (const bool windows : {false, true}) {
            SCOPED_TRACE(PathName(windows));
            for (const std::string& report : reports()) fs::remove(home_ / report);
            fs::remove(home_ / "errors.log");
            EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
            EXPECT_EQ(noResults(), r.expected) << file("errors.log");
            const std::string report = file(r.report);
            EXPECT_EQ(report.find("-999"), std::string::npos) << report;
            for (const std::string& expected : r.expected) {
                const std::string name = expected.substr(expected.find('/') + 1,
                                                         expected.find(':') - expected.find('/') - 1);
                const std::vector<std::string> overview = overviewOf(r.report, name);
                ASSERT_EQ(overview.size(), 1u) << name << "\n" << report;
                EXPECT_NE(overview[0].find(expected.substr(expected.find(": ") + 2)), std::string::npos)
                    << overview[0];
                EXPECT_EQ(overview[0].find('<'), std::string::npos) << overview[0];
                EXPECT_FALSE(std::regex_search(overview[0], std::regex("19[0-9][0-9]|[0-9]\\.[0-9]"))) << overview[0];
            }
            // The stations with spread keep their result: the step at its
            // year, the reference's chi-square.
            const std::string control = r.report == "SaveResults_B.txt" ? "step.txt" : "ref_flat.txt";
            const std::vector<std::string> kept = overviewOf(r.report, control);
            ASSERT_EQ(kept.size(), 1u) << report;
            EXPECT_NE(kept[0].find(r.report == "SaveResults_B.txt" ? " 1976 < ," : ";  "), std::string::npos)
                << kept[0];
        }
    }
}
