// The test runs on series: years of change, amounts, the test values on the
// time axis of the full series when values are missing, the missing-value
// lock, and the failure paths.

#include "core/copies.h"
#include "core/gap_free_run.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/bivariate.h"
#include "homogeneity/snht.h"
#include "test_support.h"

#include <cmath>
#include <vector>

namespace {

using testing_support::HomeTest;

// Annual series from firstYear; NAN marks a missing value. Pairs when ys
// is given.
Series MakeSeries(double firstYear, const std::vector<double>& xs, const std::vector<double>& ys = {}) {
    SeriesCursor c;
    Vytvor(int32_t(xs.size()), ValuePair{firstYear, ys.empty() ? 0.1 : firstYear}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = std::isnan(xs[i]) ? Missing_Values : xs[i];
        double y = ys.empty() ? 0.0 : ys[i];
        if (!ys.empty() && std::isnan(y)) y = Missing_Values;
        Vloz(int32_t(i + 1), ValuePair{x, y}, c);
    }
    return s;
}

std::vector<ValuePair> Nodes(Series s) {
    std::vector<ValuePair> v;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back({n->X, n->Y});
    return v;
}

// 30 years from 1961 with a step of +2 from 1976 on and a small wobble.
std::vector<double> StepValues() {
    std::vector<double> v;
    for (int i = 0; i < 30; ++i) v.push_back(10.0 + (i >= 15 ? 2.0 : 0.0) + 0.1 * ((i * 7) % 5 - 2));
    return v;
}

class SnhtRun : public HomeTest {
protected:
    void TearDown() override {
        ZrusFrontu(tv);
        ZrusFrontu(series);
        EXPECT_EQ(ws.MissingInTest, 0);
        EXPECT_EQ(ws.SavedSeriesWithMissing, nullptr);
        HomeTest::TearDown();
    }
    // The runs work on a workspace of their own, not on the data on screen.
    Workspace ws;
    Series series = nullptr;
    Series tv = nullptr;
    SnhtResults r;
};

} // namespace

TEST_F(SnhtRun, SingleSeriesStepGivesYearAndAmount) {
    series = MakeSeries(1961, StepValues());
    ASSERT_EQ(Alexandersson(5, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.N, 30);
    EXPECT_EQ(r.ChangeYear, 1976.0);
    // Means of the 15 values after and before, wobble included.
    const auto v = StepValues();
    double before = 0, after = 0;
    for (int i = 0; i < 15; ++i) { before += v[i]; after += v[i + 15]; }
    EXPECT_NEAR(r.ChangeAmount, (after - before) / 15, 1e-12);
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->X, 1961.0);
    EXPECT_EQ(tv->Index, 29);
    EXPECT_EQ(Velikost(tv), 29);
    // Detail lines: heading of 4, one per split, and the closing empty line.
    const auto& lines = r.Lines();
    ASSERT_EQ(lines.size(), 4u + 29u + 1u);
    EXPECT_EQ(lines[0], " Alexandersson Test");
    EXPECT_EQ(lines[1], " List of Statistic Ti, Zi and  Values");
    EXPECT_EQ(lines[4].substr(0, 7), "1961:  ");
    EXPECT_EQ(lines.back(), "");
    EXPECT_GT(r.ToValue, CritValShift95(30));
}

// A run on a workspace that is not the one on screen: the relation kind and
// the missing-value lock are its own, and the shared result lines of both
// are left to the reports.
TEST_F(SnhtRun, RunsOnTheWorkspaceItIsGiven) {
    Workspace& screen = ProgramWorkspace();
    screen.MissingInTest = 5;  // a computation on screen holds its lock
    screen.RelationKind = 2;
    screen.ResultLines = {"report on screen"};
    ws.RelationKind = 3;  // amounts as ratios
    ws.ResultLines = {"own report"};
    auto v = StepValues();
    v[4] = NAN;
    series = MakeSeries(1961, v);
    ASSERT_EQ(Alexandersson(5, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.ChangeYear, 1976.0);
    // The gap-free values: 14 before the change, 15 after it.
    v.erase(v.begin() + 4);
    double before = 0, after = 0;
    for (int i = 0; i < 14; ++i) before += v[i];
    for (int i = 14; i < 29; ++i) after += v[i];
    EXPECT_NEAR(r.ChangeAmount, (after / 15) / (before / 14), 1e-12);
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"  (1 value(s) missing) "});
    EXPECT_EQ(screen.MissingInTest, 5);
    EXPECT_EQ(screen.ResultLines, std::vector<std::string>{"report on screen"});
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"own report"});
    screen.MissingInTest = 0;
}

TEST_F(SnhtRun, LongSeriesIsTestedWhole) {
    // 200,000 years from 1000 with a step of +5 from 121000 on: the step
    // lies far beyond the first 20,000 values, and is found.
    std::vector<double> xs(200000);
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] = double((i * 7919) % 1000) / 1000.0 + (i >= 120000 ? 5.0 : 0.0);
    series = MakeSeries(1000, xs);
    ASSERT_EQ(Alexandersson(5, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.N, 200000);
    EXPECT_EQ(r.ChangeYear, 121000.0);
    EXPECT_EQ(Velikost(tv), 199999);
    EXPECT_EQ(r.Lines().size(), 4u + 199999u + 1u);
}

// The detail lines are written when first read, with the time axis of the
// run: years, the steps of monthly and daily data, or dates.
TEST_F(SnhtRun, DetailLabelsFollowTheTimeAxis) {
    struct Axis {
        uint8_t mode;
        bool dates;
    };
    std::vector<double> v(40);
    for (int i = 0; i < 40; ++i) v[i] = std::sin(i * 0.7) + (i >= 25 ? 1.0 : 0.0);
    for (const Axis a : {Axis{1, false}, Axis{11, false}, Axis{31, false}, Axis{1, true}}) {
        SCOPED_TRACE(int(a.mode) + (a.dates ? 1000 : 0));
        ws.SeriesMode = a.mode;
        ws.DateSeries = a.dates;
        ws.FirstDateValue = 36526.0;
        ws.FirstDateDay = 1961;  // the series' first day is that date
        ZrusFrontu(series);
        series = MakeSeries(1961, v);
        for (uint8_t kind : {uint8_t(5), uint8_t(110)}) {
            ASSERT_EQ(Alexandersson(kind, 5, series, r, tv, {}, ws), TestOutcome::Done);
            // The labels as the series' own axis gives them, taken before the
            // lines are first read.
            const int32_t firstSplit = kind == 5 ? 1 : 2;
            std::vector<std::string> labels;
            for (int32_t k = firstSplit; k <= (kind == 5 ? 39 : 38); ++k) {
                std::string text;
                FormatTimeOfGapFreeIndex(series, 0, 100, 1961.0 + k - 1, text, ws);
                labels.push_back(text + ":  ");
            }
            ws.SeriesMode = 2;
            ws.DateSeries = !a.dates;
            const auto& lines = r.Lines();
            ASSERT_EQ(lines.size(), 4 + labels.size() + 1);
            for (size_t j = 0; j < labels.size(); ++j)
                EXPECT_EQ(lines[4 + j].substr(0, labels[j].size()), labels[j]) << j;
            ws.SeriesMode = a.mode;
            ws.DateSeries = a.dates;
        }
    }
}

// A monthly or daily part cut after the first step of its year (a part of
// Split&Test or of an overview) lists its splits from the month or day it
// starts in.
TEST_F(SnhtRun, DetailLabelsOfAPartStartWhereThePartStarts) {
    std::vector<double> v(40);
    for (int i = 0; i < 40; ++i) v[i] = std::sin(i * 0.7) + (i >= 25 ? 1.0 : 0.0);
    for (const auto& [mode, first] : {std::pair{uint8_t(11), 1961.25}, std::pair{uint8_t(31), 1961.0 + 5.0 / 31}}) {
        SCOPED_TRACE(int(mode));
        ws.SeriesMode = mode;
        ZrusFrontu(series);
        series = MakeSeries(first, v);
        ASSERT_EQ(Alexandersson(5, 5, series, r, tv, {}, ws), TestOutcome::Done);
        std::vector<std::string> labels;
        {
            GapFreeRun run(ws);
            ASSERT_EQ(run.Begin(series), GapFreeRun::Start::Ready);
            for (int32_t k = 1; k <= 39; ++k) labels.push_back(run.TimeText(k) + ":  ");
        }
        const auto& lines = r.Lines();
        ASSERT_EQ(lines.size(), 4 + labels.size() + 1);
        for (size_t j = 0; j < labels.size(); ++j) EXPECT_EQ(lines[4 + j].substr(0, labels[j].size()), labels[j]) << j;
    }
}

TEST_F(SnhtRun, HeaderCountIsTheTrueCountForEveryKind) {
    // Version II and two deviations have n - 3 values from the second year;
    // the trend one per start year; the double shift none.
    series = MakeSeries(1961, StepValues());
    struct Row { uint8_t kind; int32_t count; double header; };
    for (const Row& row : {Row{10, 27, 1962}, Row{110, 27, 1962}, Row{40, 27, 1962}, Row{210, 27, 1962},
                           Row{0, 29, 1961}, Row{30, 25, 1961}, Row{20, 0, 1961}}) {
        ASSERT_EQ(Alexandersson(row.kind, 5, series, r, tv, {}, ws), TestOutcome::Done) << int(row.kind);
        EXPECT_EQ(tv->Index, row.count) << int(row.kind);
        EXPECT_EQ(Velikost(tv), row.count) << int(row.kind);
        EXPECT_EQ(tv->X, row.header) << int(row.kind);
    }
}

// The statistic of a monthly series that starts in July, and of a daily
// part that starts on 15 June, lies on the months (days) of the series: its
// header is the first month (day), the next for the form that starts at the
// second value, with or without missing values, also when the first value
// is missing; with gaps it runs over the full series.
TEST_F(SnhtRun, StatisticStartsAtTheFirstMonthOrDayOfTheSeries) {
    std::vector<double> v;
    for (int i = 0; i < 48; ++i) v.push_back(10.0 + (i >= 20 ? 2.0 : 0.0) + 0.1 * ((i * 7) % 5 - 2));
    struct Kind {
        uint8_t mode;
        int steps;
        double first;
    };
    struct Gaps {
        const char* name;
        std::vector<int> missing;  // indices of missing values
    };
    for (const Kind& k : {Kind{11, 12, 1961.5}, Kind{31, 31, 1991 + (5 * 31 + 14) / 31.0}}) {
        ws.SeriesMode = k.mode;
        for (const Gaps& c : {Gaps{"complete", {}}, Gaps{"gaps", {9, 30}}, Gaps{"first value missing", {0}}}) {
            std::vector<double> w = v;
            for (int i : c.missing) w[size_t(i)] = NAN;
            for (const uint8_t kind : {5, 110}) {
                SCOPED_TRACE(testing::Message() << int(k.mode) << ", " << c.name << ", kind " << int(kind));
                ZrusFrontu(series);
                series = MakeSeries(k.first, w);
                ASSERT_EQ(Alexandersson(kind, 5, series, r, tv, {}, ws), TestOutcome::Done);
                EXPECT_NEAR(tv->X, k.first + (kind == 5 ? 0 : 1) / double(k.steps), 1e-12);
                // n - 1 splits, n - 3 for the second form, gaps included.
                EXPECT_EQ(Velikost(tv), kind == 5 ? 47 : 45);
                EXPECT_NEAR(r.ChangeYear, k.first + 20 / double(k.steps), 1e-12);
            }
        }
    }
}

TEST_F(SnhtRun, MissingValuesKeepTheTimeAxis) {
    auto v = StepValues();
    v[4] = NAN;   // 1965
    v[19] = NAN;  // 1980
    series = MakeSeries(1961, v);

    // The gap-free twin: the same test on the series without those years.
    std::vector<double> compact;
    for (double x : v) if (!std::isnan(x)) compact.push_back(x);
    Series twin = MakeSeries(1961, compact);
    Series twinValues = nullptr;
    SnhtResults rt;

    for (uint8_t kind : {5, 110}) {
        SCOPED_TRACE(int(kind));
        ASSERT_EQ(Alexandersson(kind, 5, twin, rt, twinValues, {}, ws), TestOutcome::Done);
        ASSERT_EQ(Alexandersson(kind, 5, series, r, tv, {}, ws), TestOutcome::Done);
        EXPECT_EQ(r.Lines(), std::vector<std::string>{"  (2 value(s) missing) "});
        EXPECT_EQ(ws.MissingInTest, 0);
        EXPECT_EQ(r.N, 28);
        EXPECT_EQ(r.ChangeYear, 1976.0);   // position 14 of 28 is 1976 again
        const double header = kind == 5 ? 1961 : 1962;
        EXPECT_EQ(tv->X, header);
        EXPECT_EQ(Velikost(tv), tv->Index);
        const auto got = Nodes(tv);
        const auto expect = Nodes(twinValues);
        // Walk the years: missing where the data are missing, else the
        // twin's next value.
        size_t t = 0;
        for (size_t j = 0; j < got.size(); ++j) {
            const int year = int(header) + int(j);
            if (year == 1965 || year == 1980) {
                EXPECT_EQ(got[j].X, Missing_Values) << year;
            } else {
                ASSERT_LT(t, expect.size()) << year;
                EXPECT_EQ(got[j].X, expect[t++].X) << year;
            }
        }
        EXPECT_EQ(t, expect.size());
    }
    ZrusFrontu(twin);
    ZrusFrontu(twinValues);
}

TEST_F(SnhtRun, SecondComputationIsRefusedWhileALockIsHeld) {
    series = MakeSeries(1961, StepValues());
    ws.MissingInTest = 3;
    desk.expect("Cannot work with more than one series with missing values", platform::Answer::OK);
    EXPECT_EQ(Alexandersson(5, 5, series, r, tv, {}, ws), TestOutcome::Locked);
    EXPECT_EQ(ws.MissingInTest, 3);  // the other computation's lock stays
    EXPECT_EQ(tv, nullptr);
    ws.MissingInTest = 0;
}

TEST_F(SnhtRun, VersionIIOfPartsWithoutSpreadSaysSoInItsOwnWords) {
    // A step without noise: the series has spread, its parts have none.
    series = MakeSeries(1961, {1, 1, 1, 1, NAN, 3, 3, 3, 3});
    const std::string reason = " Standard deviation of the parts is zero - the test cannot be computed ";
    desk.expect(reason, platform::Answer::OK);
    EXPECT_EQ(Alexandersson(10, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.NoResult, reason);
    EXPECT_EQ(r.N, 8);
    EXPECT_EQ(r.ChangeYear, 0.0);
    EXPECT_EQ(r.ToValue, 0.0);
    EXPECT_EQ(r.ChangeAmount, 0.0);
    // The message names no part of the program.
    EXPECT_EQ(testing_support::ReadFile(HomePath("errors.log", ws)).find("occurred"), std::string::npos);
}

// Too short a series is refused with a message instead of a year and an
// amount from nothing; a series without spread reports no change.
TEST_F(SnhtRun, TooShortOrConstantSeries) {
    struct Short {
        uint8_t kind;
        std::vector<double> values;
        const char* message;
    };
    // Each form states what its search needs: the shift a split, the
    // others two values on either side, the trend its length and one more.
    for (const Short& c : {Short{5, {7.5}, "too short for the test: 1 values, at least 2 are needed"},
                           Short{110, {3, 3.5, 4}, "3 values, at least 4"},
                           Short{210, {3, NAN, NAN, 4, 5}, "3 values, at least 4"},
                           Short{25, {1, 2, 3}, "3 values, at least 4"},
                           Short{52, {1, 2, 3, 4, 5}, "5 values, at least 6"}}) {
        SCOPED_TRACE(c.message);
        desk.advance(std::chrono::seconds(11)); // past the repeat guard of the error report
        ZrusFrontu(series);
        series = MakeSeries(1961, c.values);
        desk.expect(c.message, platform::Answer::OK);
        EXPECT_EQ(Alexandersson(c.kind, 5, series, r, tv, {}, ws), TestOutcome::Failed);
        EXPECT_NE(r.NoResult.find(c.message), std::string::npos) << r.NoResult;
        EXPECT_EQ(tv, nullptr);
        EXPECT_EQ(r.ChangeYear, 0.0);
        EXPECT_EQ(r.ChangeAmount, 0.0);
    }
    // Constant values: no change, no year, no amount.
    for (uint8_t kind : {uint8_t(5), uint8_t(0), uint8_t(1), uint8_t(25), uint8_t(52)}) {
        SCOPED_TRACE(int(kind));
        ZrusFrontu(series);
        ZrusFrontu(tv);
        series = kind == 5 || kind == 25 || kind == 52
                     ? MakeSeries(1961, std::vector<double>(10, 5.0))
                     : MakeSeries(1961, std::vector<double>(10, 2.0), std::vector<double>(10, 6.0));
        ASSERT_EQ(Alexandersson(kind, 5, series, r, tv, {}, ws), TestOutcome::Done);
        // Done, and no result: the reason is what an overview shows.
        const char* of = kind == 0 ? "differences" : kind == 1 ? "ratios" : "series";
        EXPECT_EQ(r.NoResult, std::string(" Standard deviation of the ") + of + " is zero - the test cannot be computed ");
        EXPECT_EQ(r.ToValue, 0.0);
        EXPECT_EQ(r.ChangeYear, 0.0);
        EXPECT_EQ(r.SecondChangeYear, 0.0);
        EXPECT_EQ(r.ChangeAmount, 0.0);
    }
}

TEST_F(SnhtRun, DoubleShiftAndTrendYears) {
    // Levels 0, 3, 0 with changes after 1970 and 1980.
    std::vector<double> v;
    for (int i = 0; i < 30; ++i) v.push_back((i >= 10 && i < 20 ? 3.0 : 0.0) + 0.05 * (i % 3));
    series = MakeSeries(1961, v);
    ASSERT_EQ(Alexandersson(25, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.ChangeYear, 1971.0);
    EXPECT_EQ(r.SecondChangeYear, 1981.0);
    EXPECT_EQ(r.ChangeAmount, 0.0);

    // A ramp from 1971 to 1980 between two levels.
    v.clear();
    for (int i = 0; i < 30; ++i) v.push_back(i < 10 ? 0.0 : i < 20 ? 0.4 * (i - 9) : 4.0);
    ZrusFrontu(series);
    series = MakeSeries(1961, v);
    ASSERT_EQ(Alexandersson(52, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.ChangeYear, 1970.0);
    EXPECT_EQ(r.SecondChangeYear, 1980.0);
    EXPECT_GT(r.ChangeAmount, 0.0);
}

TEST_F(SnhtRun, EscStopsTheTrendSearch) {
    std::vector<double> v(400);
    for (int i = 0; i < 400; ++i) v[i] = std::sin(i * 0.37);
    series = MakeSeries(1601, v);
    int steps = 0;
    EXPECT_EQ(Alexandersson(52, 5, series, r, tv, [&] { return ++steps > 10; }, ws), TestOutcome::Interrupted);
    EXPECT_EQ(tv, nullptr);
    EXPECT_EQ(r.Lines().size(), 4u);  // the heading only

    // The window's event loop runs between the steps and may ask for the
    // lines meanwhile: what it reads then does not stand for the finished run.
    const auto peek = [&] {
        EXPECT_TRUE(r.Lines().empty());
        return false;
    };
    ASSERT_EQ(Alexandersson(52, 5, series, r, tv, peek, ws), TestOutcome::Done);
    EXPECT_EQ(r.Lines().size(), 4u + 1u);  // the heading and the closing line
}

TEST_F(SnhtRun, BivariateWarnsOnceForAConstantReference) {
    std::vector<double> x(20, 5.0), y;
    for (int i = 0; i < 20; ++i) y.push_back(i % 4 + (i >= 10 ? 1.5 : 0.0));
    series = MakeSeries(1961, x, y);
    desk.expect("variance is equal zero", platform::Answer::OK);
    BivariateResults b;
    ASSERT_EQ(BivariateTest(series, b, tv, ws), TestOutcome::Done);
    EXPECT_EQ(b.NoResult, " Standard deviation of the reference series is zero - the test cannot be computed ");
    EXPECT_EQ(b.ChangeYear, 0.0);
    EXPECT_EQ(b.ChangeAmount, 0.0);
    EXPECT_EQ(b.N, 20);
    // No statistic to plot or save, and no line Y = B + c X that a
    // reference without spread cannot give: the heading and the reason.
    EXPECT_EQ(tv, nullptr);
    EXPECT_EQ(ws.ResultLines, (std::vector<std::string>{" Bivariate Test", "", b.NoResult, ""}));
}

TEST_F(SnhtRun, BivariateYearOfChangeWithMissingValues) {
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(10 + std::sin(i * 1.3));
        y.push_back(0.8 * x.back() + (i >= 18 ? 1.0 : 0.0) + 0.05 * std::cos(i * 2.1));
    }
    y[3] = NAN;  // 1964
    series = MakeSeries(1961, x, y);
    BivariateResults b;
    ASSERT_EQ(BivariateTest(series, b, tv, ws), TestOutcome::Done);
    EXPECT_EQ(b.ChangeYear, 1979.0);
    EXPECT_EQ(b.NoResult, "");  // a station with a result says nothing of one
    EXPECT_NEAR(b.ChangeAmount, 1.0, 0.1);
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"  (1 value(s) missing) "});
    const auto nodes = Nodes(tv);
    ASSERT_EQ(nodes.size(), 29u);  // 28 splits of 29 values, and the gap put back
    EXPECT_EQ(nodes[3].X, Missing_Values);
}

TEST_F(SnhtRun, DetailLinesOfDifferencesAndRatios) {
    // Computed in python from the definitions: z standardised with n - 1,
    // T(k) = k z1^2 + (n - k) z2^2, version II T(k) = -2n ln sigma(k) - 1;
    // T and z with Dec_Places + 2 decimals, differences with Dec_Places,
    // ratios with Dec_Places + 2, all in width 10.
    Dec_Places = 1;
    ws.RelationKind = 2;
    const std::vector<double> x = {10, 11, 9, 10, 12, 10, 11, 9};
    const std::vector<double> d = {0.5, 0.3, 0.6, 0.4, 1.5, 1.7, 1.4, 1.6};
    std::vector<double> y;
    for (size_t i = 0; i < x.size(); ++i) y.push_back(x[i] + d[i]);
    series = MakeSeries(1961, x, y);

    ASSERT_EQ(Alexandersson(0, 5, series, r, tv, {}, ws), TestOutcome::Done);
    // The lines are those of the run, whatever the settings are when they
    // are first read.
    const uint8_t mode = ws.SeriesMode;
    Dec_Places = 3;
    ws.SeriesMode = 12;
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{
                                   " Alexandersson Test",
                                   " List of Statistic Ti, Zi and Differences",
                                   "    (values of Ti are \"shifted\" backwards) ",
                                   "",
                                   "1961:       0.794 ;     -0.833 ;        0.5",
                                   "1962:       2.667 ;     -1.167 ;        0.3",
                                   "1963:       3.793 ;     -0.667 ;        0.6",
                                   "1964:       6.722 ;     -1.000 ;        0.4",
                                   "1965:       4.281 ;      0.833 ;        1.5",
                                   "1966:       1.852 ;      1.167 ;        1.7",
                                   "1967:       1.143 ;      0.667 ;        1.4",
                                   "",
                           }));
    EXPECT_EQ(r.ChangeYear, 1965.0);
    EXPECT_NEAR(r.ToValue, 6.722222222222227, 1e-12);
    EXPECT_NEAR(r.ChangeAmount, 1.1, 1e-12);

    Dec_Places = 1;
    ws.SeriesMode = mode;
    ASSERT_EQ(Alexandersson(11, 5, series, r, tv, {}, ws), TestOutcome::Done);
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{
                                   " Alexandersson Test",
                                   " List of Statistic Ti, Zi and Ratios;",
                                   "    (values of Ti are \"shifted\" backwards) ",
                                   "",
                                   "1962:       3.881 ;     -1.189 ;      1.027",
                                   "1963:       5.369 ;     -0.527 ;      1.067",
                                   "1964:      16.589 ;     -0.975 ;      1.040",
                                   "1965:       9.844 ;      0.454 ;      1.125",
                                   "1966:       3.152 ;      1.210 ;      1.170",
                                   "",
                           }));
    EXPECT_EQ(r.ChangeYear, 1965.0);
    EXPECT_NEAR(r.ToValue, 16.589342586118814, 1e-10);
    EXPECT_NEAR(r.ChangeAmount, 0.10402777777777772, 1e-10);
}

TEST_F(SnhtRun, BivariateHeadingAndDetailLines) {
    // Computed in python from the definitions (K(i), D(i), T(i) and the
    // regression around the change): B with 4 decimals, c and B2 with
    // Dec_Places + 3, T with Dec_Places + 2, D and Y - X with Dec_Places.
    Dec_Places = 1;
    Stat_Pop = true;
    series = MakeSeries(1961, {10.0, 11.2, 9.7, 10.5, 10.9, 9.9, 10.3, 11.0, 10.1, 10.6, 10.8, 9.8},
                        {12.1, 13.0, 11.9, 12.6, 13.2, 12.0, 13.4, 14.3, 13.1, 13.9, 14.0, 12.8});
    BivariateResults b;
    ASSERT_EQ(BivariateTest(series, b, tv, ws), TestOutcome::Done);
    EXPECT_EQ(ws.ResultLines, (std::vector<std::string>{
                                   " Bivariate Test",
                                   " Dependence Y on X :      Y=B+c*X ; ",
                                   "   where B = 1.8414; c = 1.0249 ;",
                                   "   after change B = 2.8898 ;",
                                   "",
                                   "  List of  Statistics Ti,",
                                   "    Differences Di and  Real Differences ",
                                   "    (values of Ti are \"shifted\" backwards) ",
                                   "",
                                   "1961:       0.935 ;        0.6 ;        2.1",
                                   "1962:       4.096 ;        0.9 ;        1.8",
                                   "1963:       4.688 ;        0.8 ;        2.2",
                                   "1964:       6.692 ;        0.9 ;        2.1",
                                   "1965:       8.341 ;        0.9 ;        2.3",
                                   "1966:      11.204 ;        1.0 ;        2.1",
                                   "1967:       8.281 ;        0.9 ;        3.1",
                                   "1968:       5.339 ;        0.8 ;        3.3",
                                   "1969:       4.007 ;        0.7 ;        3.0",
                                   "1970:       1.943 ;        0.6 ;        3.3",
                                   "1971:       0.817 ;        0.6 ;        3.2",
                                   "",
                           }));
    EXPECT_EQ(b.ChangeYear, 1967.0);
    EXPECT_NEAR(b.ToValue, 11.203615952753326, 1e-9);
    EXPECT_NEAR(b.ChangeAmount, 1.0483372921615208, 1e-10);
    EXPECT_EQ(tv->X, 1961.0);
    EXPECT_EQ(tv->Index, 11);
}
