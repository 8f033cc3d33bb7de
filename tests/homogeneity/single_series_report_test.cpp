// The single-series tests as the window and the overview show them: labels,
// one-line summaries with their marks, test values on the time axis of the
// full series, and the series that used to give wrong or broken results.

#include "homogeneity/single_series_report.h"

#include "core/gap_free_run.h"
#include "core/numtext.h"
#include "core/reader.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/computation_status.h"
#include "series_builders.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::vector<double>;
using series_builders::Make;
using series_builders::Nodes;

Vec Noise(int n, unsigned seed, double shiftFrom = 1e9, double shift = 0.0) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> d(10.0, 1.0);
    Vec x;
    for (int i = 0; i < n; ++i) x.push_back(std::round(d(rng) * 10) / 10 + (i >= shiftFrom ? shift : 0.0));
    return x;
}

class SingleSeriesReport : public testing_support::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The error reports of the tests must not wait for a person (the
        // refusal of a locked start is reported on the program's run flags).
        ws.InteractiveRun = false;
        ProgramWorkspace().InteractiveRun = false;
        ws.SeriesMode = 1;
        Dec_Places = 1;
    }
    SingleTestReport Run(uint8_t kind, const Vec& x, double first = 1961, bool middle = false) {
        SeriesOwner s(Make(first, x));
        SingleTestOptions o;
        o.MiddleOrder = middle;
        SingleTestReport r;
        RunSingleSeriesTest(ws, kind, s.get(), o, r);
        return r;
    }
    Workspace ws;
};

// The per-split lines, written when first read, carry the times the run
// gives its positions: annual, monthly from January, a monthly part that
// starts in April, daily; the t-test's lines begin at position 3, Pettitt's
// at position 1 with the rank before the statistic.
TEST_F(SingleSeriesReport, DetailLinesWrittenWhenReadCarryTheTimesOfTheRun) {
    struct Case {
        uint8_t mode;
        double first;
    };
    for (const Case c : {Case{1, 1961.0}, Case{11, 1961.0}, Case{11, 1961.25}, Case{31, 1990.0}}) {
        ws.SeriesMode = c.mode;
        const Vec x = Noise(50, 3, 25, 1.5);
        for (uint8_t kind : {4, 5, 8, 9}) {
            SeriesOwner s(Make(c.first, x));
            SingleTestReport r;
            ASSERT_EQ(RunSingleSeriesTest(ws, kind, s.get(), {}, r), TestOutcome::Done);
            GapFreeRun run(ws);
            ASSERT_EQ(run.Begin(s.get()), GapFreeRun::Start::Ready);
            const std::vector<std::string>& lines = r.Details();
            const size_t head = kind == 8 ? 2 : kind == 4 ? 4 : 3;
            const int32_t firstPosition = kind == 5 ? 3 : kind == 9 ? 2 : 1;
            const std::string what = "mode " + std::to_string(c.mode) + " kind " + std::to_string(kind);
            ASSERT_GT(lines.size(), head + 40) << what;
            for (size_t j = 0; j < 40; ++j) {
                const std::string time = " " + run.TimeText(firstPosition + int32_t(j)) + ":  ";
                EXPECT_EQ(lines[head + j].substr(0, time.size()), time) << what << " line " << j;
            }
        }
    }
}

TEST_F(SingleSeriesReport, CumulativeDeviationsOfAStep) {
    Vec x = Noise(40, 1, 20, 3.0);
    const SingleTestReport r = Run(4, x);
    ASSERT_EQ(r.Outcome, TestOutcome::Done);
    EXPECT_EQ(r.Label[3], " 1981");
    EXPECT_EQ(r.ChangeYear, 1981.0);
    EXPECT_EQ(r.MarkText, "< ,< ,");
    EXPECT_EQ(r.SummaryText.substr(0, 13), " 1981 < ,< , ");
    EXPECT_EQ(r.Label[7], "40");
    EXPECT_EQ(Nodes(r.TestValues.get()).size(), 40u);
    EXPECT_EQ(r.Details()[0], " Cumulative Deviations     ");
    EXPECT_EQ(r.Details()[4].substr(0, 8), " 1961:  ");
    // Without spread there is nothing to test: the reason, no year, no mark.
    const SingleTestReport flat = Run(4, Vec(12, 2.5));
    EXPECT_EQ(flat.MarkText, "");
    EXPECT_EQ(flat.Label[2], " Standard deviation of the series is zero - the test cannot be computed");
    EXPECT_EQ(flat.Label[3], "");
    EXPECT_EQ(flat.ChangeYear, 0.0);
}

TEST_F(SingleSeriesReport, TTestWithoutASplitGivesNoYear) {
    for (const Vec& x : {Vec{1, 2, 3}, Vec(20, 0.1)}) {
        const SingleTestReport r = Run(5, x);
        ASSERT_EQ(r.Outcome, TestOutcome::Done);
        EXPECT_EQ(r.ChangeYear, 0.0) << x.size();
        EXPECT_EQ(r.Label[3], "");
        EXPECT_EQ(r.MarkText, "");
        EXPECT_FALSE(r.NoResult.empty());
    }
    const SingleTestReport step = Run(5, Noise(30, 2, 15, 4.0));
    EXPECT_EQ(step.ChangeYear, 1976.0);
    EXPECT_EQ(step.MarkText, "< ,");
    EXPECT_NE(step.SummaryText.find("(n1=15, n2=15;"), std::string::npos);
    EXPECT_NE(step.SummaryText.find(" [F="), std::string::npos);
    EXPECT_EQ(step.TestValues.get()->X, 1963.0);  // the statistic starts at the third year
}

TEST_F(SingleSeriesReport, TTestShowsTheSeparateVariancesLineWhenTheVariancesDiffer) {
    Vec x = Noise(30, 3);
    for (int i = 15; i < 30; ++i) x[size_t(i)] = 20 + (x[size_t(i)] - 10) * 5;
    const SingleTestReport r = Run(5, x);
    ASSERT_TRUE(r.Shown[10]);
    EXPECT_EQ(r.Label[10].rfind("(If not F-test then t-test = ", 0), 0u);
    EXPECT_NE(r.Label[10].find("_95%)"), std::string::npos);
    Vec even;  // the same spread on both sides of the step
    for (int i = 0; i < 30; ++i) even.push_back((i < 15 ? 10.0 : 15.0) + (i % 3) - 1.0);
    const SingleTestReport r2 = Run(5, even);
    EXPECT_EQ(r2.ChangeYear, 1976.0);
    EXPECT_FALSE(r2.Shown[10]);
}

TEST_F(SingleSeriesReport, MissingValuesKeepTheTimeAxis) {
    Vec x = Noise(25, 5, 12, 10.0);
    x[0] = x[1] = x[2] = Missing_Values;
    for (uint8_t kind : {uint8_t(4), uint8_t(5), uint8_t(6), uint8_t(8), uint8_t(9)}) {
        SCOPED_TRACE(int(kind));
        const SingleTestReport r = Run(kind, x);
        ASSERT_EQ(r.Outcome, TestOutcome::Done);
        EXPECT_EQ(r.N, 22);
        EXPECT_EQ(r.Details(), std::vector<std::string>{"No output because of missing data ..."});
        EXPECT_EQ(ws.MissingInTest, 0);
        const auto nodes = Nodes(r.TestValues.get());
        ASSERT_FALSE(nodes.empty());
        // The gaps are back in front: the first three entries are missing.
        int missing = 0;
        for (const auto& n : nodes) missing += n.x == Missing_Values;
        EXPECT_EQ(missing, 3);
        if (kind != 5 && kind != 9) {
            EXPECT_EQ(nodes[0].x, Missing_Values);
        }
    }
    // The year of change is a year of the full series.
    EXPECT_EQ(Run(4, x).ChangeYear, 1973.0);
}

TEST_F(SingleSeriesReport, PettittMarksAndRanks) {
    const SingleTestReport flat = Run(8, Vec(30, 4.0));
    EXPECT_EQ(flat.Label[5], " 0.000");
    EXPECT_EQ(flat.Label[9], "1.000");
    EXPECT_EQ(flat.MarkText, "  ,");
    const SingleTestReport step = Run(8, Noise(40, 6, 20, 3.0));
    EXPECT_EQ(step.MarkText, " < ,");
    EXPECT_EQ(step.ChangeYear, 1981.0);
    EXPECT_EQ(step.MemoLines[3], "Critical values:");
    EXPECT_EQ(step.MemoLines[4].rfind("   p=0.05, n=40:    ", 0), 0u);
    const SingleTestReport ranks = Run(8, {5, 3, 5, 7});
    EXPECT_EQ(ranks.Details()[2].substr(0, 16), " 1961:       2, ");
    EXPECT_EQ(ranks.Details()[3].substr(0, 16), " 1962:       1, ");
}

TEST_F(SingleSeriesReport, PenalizedTestNeedsFourValuesAndACriticalValue) {
    const SingleTestReport three = Run(9, {1, 2, 3});
    ASSERT_EQ(three.Outcome, TestOutcome::Done);
    EXPECT_EQ(three.MarkText, "");
    EXPECT_NE(three.SummaryText.find("3 values, at least 4 are needed"), std::string::npos);
    EXPECT_EQ(three.ChangeYear, 0.0);
    // No critical value beyond 800 values: no verdict, however large the step.
    const SingleTestReport longOne = Run(9, Noise(900, 7, 450, 5.0));
    EXPECT_EQ(longOne.Critical, 0.0);
    EXPECT_EQ(longOne.MarkText, " ,");
    EXPECT_NE(longOne.SummaryText.find("(no critical value)"), std::string::npos);
    const SingleTestReport step = Run(9, Noise(60, 8, 30, 3.0));
    EXPECT_EQ(step.MarkText, "< ,");
    EXPECT_EQ(step.ChangeYear, 1991.0);
    EXPECT_EQ(step.TestValues.get()->X, 1962.0);
    // A constant series stores the missing code as its statistic.
    const SingleTestReport flat = Run(9, Vec(20, 3.3));
    for (const auto& n : Nodes(flat.TestValues.get())) EXPECT_EQ(n.x, Missing_Values);
    EXPECT_EQ(flat.MarkText, "");
}

TEST_F(SingleSeriesReport, WorsleyAndBayesHaveNoVerdict) {
    Stat_Pop = false;
    for (uint8_t kind : {uint8_t(6), uint8_t(7)}) {
        for (const Vec& x : {Vec{1}, Vec{1, 2}, Vec{2, 2, 2, 6, 6, 6}}) {
            const SingleTestReport r = Run(kind, x);
            EXPECT_EQ(r.MarkText, "");
            for (const std::string& l : r.Label) {
                EXPECT_EQ(l.find("nan"), std::string::npos) << l;
                EXPECT_EQ(l.find("inf"), std::string::npos) << l;
            }
        }
    }
    Stat_Pop = true;
}

TEST_F(SingleSeriesReport, NormalDistributionLabels) {
    // A constant series, and one of only missing values: the reason in
    // place of every number, no interval, no mark.
    for (const Vec& v : {Vec(12, 5.0), Vec(6, -999.0)}) {
        const SingleTestReport none = Run(2, v);
        const std::string reason = v[0] == 5.0 ? NoSpreadReason("the series") : std::string(NoValuesReason);
        EXPECT_EQ(none.NoResult, reason);
        EXPECT_EQ(none.Label[2], " " + Trim(reason));
        EXPECT_TRUE(none.Shown[2]);
        for (int i : {1, 3, 4, 5, 8, 9, 10}) EXPECT_FALSE(none.Shown[size_t(i)]) << i;
        EXPECT_EQ(none.SummaryText, " " + Trim(reason));
        EXPECT_EQ(none.MarkText, "");
        EXPECT_EQ(none.SummaryText.find("-999"), std::string::npos);
    }
    Vec x = Noise(40, 9);
    EXPECT_FALSE(Run(2, x).Shown[10]);
    x.push_back(10.0);
    const SingleTestReport r = Run(2, x);
    ASSERT_TRUE(r.Shown[10]);
    EXPECT_EQ(r.Label[10], "D_krit_95% = " + FormatNumber(0, 3, 1.36 / std::sqrt(41.0)));
    EXPECT_EQ(r.Label[1].rfind("Intervals: ", 0), 0u);
    EXPECT_EQ(r.MarkText.substr(0, r.MarkText.find(',')), r.Label[1].substr(11));
    EXPECT_EQ(r.Details().back(), "To change intervals for actual series  double click on panel.");
    // The class query may change the classes, or cancel the test.
    SeriesOwner s(Make(1961, x));
    SingleTestOptions o;
    o.ChooseClasses = [](double& w, double& start) { w = 1.0; start = 5.0; return true; };
    SingleTestReport chosen;
    RunSingleSeriesTest(ws, 2, s.get(), o, chosen);
    EXPECT_EQ(chosen.MarkText, "1.00, 5.00");
    o.ChooseClasses = [](double&, double&) { return false; };
    EXPECT_EQ(RunSingleSeriesTest(ws, 2, s.get(), o, chosen), TestOutcome::Empty);
    EXPECT_FALSE(chosen.InputAccepted);
    EXPECT_EQ(ws.MissingInTest, 0);
}

TEST_F(SingleSeriesReport, MonthlyStatisticsStartAtTheirOwnMonth) {
    ws.SeriesMode = 11;
    const SingleTestReport t = Run(5, Noise(48, 10, 24, 3.0), 1990);
    EXPECT_NEAR(t.TestValues.get()->X, 1990 + 2.0 / 12, 1e-12);
    const SingleTestReport p = Run(9, Noise(48, 10, 24, 3.0), 1990);
    EXPECT_NEAR(p.TestValues.get()->X, 1990 + 1.0 / 12, 1e-12);
    EXPECT_NEAR(p.ChangeYear, 1992.0, 1e-9);
}

// Each workspace is tested by its own modes and holds its own lock: a file
// read into a workspace of its own is computed without touching the data on
// screen, and a lock held in one workspace does not stop the other.
TEST_F(SingleSeriesReport, TwoWorkspacesTestTheirOwnFiles) {
    std::string annualText, monthlyText;
    const Vec a = Noise(30, 11, 15, 4.0), m = Noise(48, 10, 24, 3.0);
    for (size_t i = 0; i < a.size(); ++i) annualText += std::to_string(1961 + i) + " " + FormatNumber(0, 1, a[i], 1) + "\n";
    for (size_t i = 0; i < m.size(); ++i)
        monthlyText += std::to_string(1990 + i / 12) + " " + (i == 5 ? std::string("-999") : FormatNumber(0, 1, m[i], 1)) + "\n";
    testing_support::WriteFile(path("annual.txt"), annualText);
    testing_support::WriteFile(path("monthly.txt"), monthlyText);
    Workspace annual, monthly;
    std::string name = path("annual.txt");
    ASSERT_TRUE(VstupSoub(annual, name, annual.CurrentSeries, annual.SeriesList));
    name = path("monthly.txt");
    ASSERT_TRUE(VstupSoub(monthly, name, monthly.CurrentSeries, monthly.SeriesList));
    ASSERT_EQ(annual.FileKind, 1);
    ASSERT_EQ(monthly.FileKind, 11);
    // A file of one series is analysed in the mode of its kind.
    annual.SeriesMode = annual.FileKind;
    monthly.SeriesMode = monthly.FileKind;

    SingleTestReport ra, rm;
    ASSERT_EQ(RunSingleSeriesTest(annual, 5, annual.CurrentSeries, {}, ra), TestOutcome::Done);
    ASSERT_EQ(RunSingleSeriesTest(monthly, 5, monthly.CurrentSeries, {}, rm), TestOutcome::Done);
    EXPECT_EQ(ra.ChangeYear, 1976.0);
    EXPECT_EQ(ra.Label[3], " 1976");
    EXPECT_NEAR(rm.ChangeYear, 1992.0, 1e-9);
    EXPECT_NEAR(rm.TestValues.get()->X, 1990 + 2.0 / 12, 1e-12);
    EXPECT_EQ(rm.N, 47);
    int gaps = 0;  // the removed value is back on the axis of the file
    for (const auto& n : Nodes(rm.TestValues.get())) gaps += n.x == Missing_Values;
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(monthly.MissingInTest, 0);
    const Workspace& screen = ProgramWorkspace();
    EXPECT_EQ(screen.CurrentSeries, nullptr);
    EXPECT_EQ(screen.SeriesMode, 0);
    EXPECT_EQ(screen.MissingInTest, 0);

    annual.MissingInTest = 3;  // another computation holds a series of this workspace
    EXPECT_EQ(RunSingleSeriesTest(annual, 5, annual.CurrentSeries, {}, ra), TestOutcome::Locked);
    EXPECT_EQ(RunSingleSeriesTest(monthly, 5, monthly.CurrentSeries, {}, rm), TestOutcome::Done);
    EXPECT_EQ(annual.MissingInTest, 3);
    annual.MissingInTest = 0;
    annual.FreeData();
    monthly.FreeData();
}

} // namespace

// Series that cannot be tested give their reason in place of every number:
// no time, no mark, no statistic in the details, the test values missing.
// The same tests on a series they can test give a result.
TEST_F(SingleSeriesReport, SeriesThatCannotBeTestedGiveTheirReason) {
    Stat_Pop = true;
    const std::string flat = "Standard deviation of the series is zero - the test cannot be computed";
    const std::string parts = "Standard deviation of the parts before and after the change is zero - the test cannot be computed";
    const std::string few = "The series is too short for the test: 3 values, at least 4 are needed";
    Vec step(15, 5.0);
    step.insert(step.end(), 15, 8.0);
    // Differences of a candidate and its reference plus a constant: equal
    // but for the rounding of the subtraction, with a step in the middle.
    Vec residue;
    for (int i = 0; i < 20; ++i) residue.push_back(i < 10 ? (i % 2 ? 0.1 + 0.2 : 0.3) : (i % 2 ? 3.1 + 0.2 : 3.3));
    struct Case {
        std::string name;
        Vec x;
        std::array<std::string, 6> reason;  // kinds 4..9; empty: a result
    };
    const std::vector<Case> cases = {
        {"constant", Vec(12, 2.5), {flat, flat, flat, flat, "", flat}},
        {"constant decimals", Vec(20, 0.1), {flat, flat, flat, flat, "", flat}},
        {"three values", {5.1, 4.8, 5.6}, {"", few, "", "", "", few}},
        {"step without noise", step, {"", parts, "", "", "", parts}},
        {"step of rounding residue", residue, {"", parts, "", "", "", parts}},
        {"four values", {4.1, 6.3, 5.2, 7.9}, {"", "", "", "", "", ""}},
        {"noise", Noise(30, 4), {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        for (uint8_t kind = 4; kind <= 9; ++kind) {
            SCOPED_TRACE(c.name + " kind " + std::to_string(kind));
            const SingleTestReport r = Run(kind, c.x);
            ASSERT_EQ(r.Outcome, TestOutcome::Done);
            const std::string& reason = c.reason[size_t(kind - 4)];
            EXPECT_EQ(Trim(r.NoResult), reason);
            if (reason.empty()) {
                EXPECT_EQ(r.SummaryText.find("cannot"), std::string::npos);
                continue;
            }
            EXPECT_EQ(r.Label[2], " " + reason);
            EXPECT_EQ(r.Label[3], "");
            EXPECT_EQ(r.Label[7], std::to_string(c.x.size()));
            EXPECT_EQ(r.ChangeYear, 0.0);
            EXPECT_EQ(r.MarkText, "");
            EXPECT_EQ(r.SummaryText, " " + reason);
            for (int i : {3, 4, 5, 8, 9, 10}) EXPECT_FALSE(r.Shown[size_t(i)]) << i;
            const std::vector<std::string>& lines = r.Details();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), " " + reason);
            EXPECT_LE(lines.size(), 2u);
            for (const auto& n : Nodes(r.TestValues.get())) EXPECT_EQ(n.x, Missing_Values);
        }
    }
}

// The statistics of the t-test's split that cannot be computed show " - "
// and the rest of the line stands: Levene's F of two halves of two values
// (their deviations from their means are alike), and the variance ratio of
// a part without spread.
TEST_F(SingleSeriesReport, TTestShowsADashForAStatisticThatCannotBeComputed) {
    const SingleTestReport four = Run(5, {4.1, 6.3, 5.2, 7.9});
    ASSERT_TRUE(four.NoResult.empty());
    EXPECT_EQ(four.ChangeYear, 1963.0);
    EXPECT_NE(four.SummaryText.find(" [F= - , 1/2]"), std::string::npos) << four.SummaryText;
    EXPECT_EQ(four.SummaryText.find("E+"), std::string::npos);
    EXPECT_EQ(four.Label[9], "1.506");
    // Constant first half, spread in the second: no variance ratio.
    const SingleTestReport half = Run(5, {3, 3, 3, 3, 3, 3, 9, 7, 10, 6, 8, 11});
    ASSERT_TRUE(half.NoResult.empty());
    EXPECT_EQ(half.ChangeYear, 1967.0);
    EXPECT_EQ(half.Label[9], " - ");
    EXPECT_EQ(half.Label[8], "                   F = ");
    EXPECT_EQ(half.SummaryText.find("-999"), std::string::npos) << half.SummaryText;
}
