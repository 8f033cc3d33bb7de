#include "homogeneity/adjustment.h"
#include "test_support.h"

#include "core/numtext.h"
#include "core/reader.h"
#include "series_builders.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using testing_support::HomeTest;
using namespace series_builders;

namespace {
constexpr double M = -999.0;

void ExpectValues(const std::vector<double>& want, const std::vector<double>& got,
                  const std::string& what) {
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == M) EXPECT_EQ(got[i], M) << what << " at " << i;
        else EXPECT_NEAR(got[i], want[i], 1e-9) << what << " at " << i;
    }
}

// 1961..1970: five values 1, then five values 3 (a missing value in each part).
Series StepSeries() { return Make(1961, {1, 1, 1, M, 1, 3, 3, M, 3, 3}); }

constexpr const char* Changed = "The series has/have been changed";
} // namespace

// The computations work on a workspace of the test's own.
class AdjustmentTest : public HomeTest {
protected:
    void TearDown() override {
        ws.FreeData();
        HomeTest::TearDown();
    }
    Workspace ws;
};

// Amounts worked out by hand: before window 1963..1965 holds 1, 1 (the
// missing 1964 is left out), after window 1966..1968 holds 3, 3.
TEST_F(AdjustmentTest, EstimateSingleSeries) {
    ws.SeriesMode = 1;
    SeriesOwner s(StepSeries());
    struct Case { const char* name; bool after, multiply; double amount; };
    for (const Case& c : {Case{"add before", false, false, 2.0}, Case{"add after", true, false, -2.0},
                          Case{"multiply before", false, true, 3.0},
                          Case{"multiply after", true, true, 1.0 / 3.0}}) {
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), ws.SeriesMode, {"1966", "3", c.after, c.multiply}, est);
        ASSERT_TRUE(est.valid) << c.name;
        EXPECT_NEAR(est.amount, c.amount, 1e-12) << c.name;
    }
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(s.get(), ws.SeriesMode, {"1966", "3", false, false}, est);
    EXPECT_EQ(UserAdjustmentAmountText(est, ws.SeriesMode), "2.000");
    // Graph levels over positions 1..8.
    ExpectValues({M, M, 1, M, 1, M, M, M}, Xs(est.levelBefore.get()), "before");
    ExpectValues({M, M, M, M, M, 3, 3, M}, Xs(est.levelAfter.get()), "after");
    ExpectValues({M, M, 3, M, 3, M, M, M}, Xs(est.levelAdjusted.get()), "adjusted");
    ExpectValues({1, 1, 1, M, 1, 3, 3, M, 3, 3}, Xs(est.copy.get()), "copy");
}

// A factor of change keeps six significant digits in the field, in what is
// applied and in the all-series report: a ratio 101350/101300 of station
// pressures is 1.00049, not 1.000 (which would adjust nothing). Amounts to
// add keep Dec_Places + 2 decimals.
TEST_F(AdjustmentTest, FactorsKeepTheirSignificantDigits) {
    Dec_Places = 1;
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentFileName = path("data.txt");
    SeriesOwner s(Make(1961, {101300, 101300, 101300, 101350, 101350, 101350}));
    struct Case { bool multiply; const char* text; };
    for (const Case& c : {Case{true, "1.00049"}, Case{false, "50.000"}}) {
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), ws.SeriesMode, {"1964", "3", false, c.multiply}, est);
        EXPECT_EQ(UserAdjustmentAmountText(est, ws.SeriesMode), c.text);
    }
    ws.SeriesCount = 2;
    for (int i = 1; i <= 2; ++i) ws.SeriesList[size_t(i)] = Make(1961, {101300, 101300, 101300, 101350, 101350, 101350});
    std::vector<std::string> report;
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(AdjustAllSeries(ws, {"1964", "3", false, true}, "1", 1, report));
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[2], "1: 1964 > 1.00049");
    EXPECT_EQ(report[3], "2: 1964 > 1.00049");
    for (int i = 1; i <= 2; ++i) {
        ExpectValues({101300 * 1.00049, 101300 * 1.00049, 101300 * 1.00049, 101350, 101350, 101350},
                     Xs(ws.SeriesList[size_t(i)]), "series " + std::to_string(i));
        ZrusFrontu(ws.SeriesList[size_t(i)]);
    }
    ws.SeriesCount = 0;
}

TEST_F(AdjustmentTest, NoEstimateForBadYearOrWindow) {
    ws.SeriesMode = 1;
    SeriesOwner s(StepSeries());
    struct Case { const char* year; const char* window; };
    for (const Case& c : {Case{"1961", "3"}, Case{"1950", "3"}, Case{"5001", "3"},
                          Case{"abc", "3"}, Case{"1966.5", "3"}, Case{"", "3"},
                          Case{"1966", "All"}, Case{"1966", "0"}, Case{"1966", "-2"}}) {
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), ws.SeriesMode, {c.year, c.window, false, false}, est);
        EXPECT_FALSE(est.valid) << c.year << " / " << c.window;
        EXPECT_EQ(UserAdjustmentAmountText(est, ws.SeriesMode), "") << c.year << " / " << c.window;
    }
    // A window larger than the data before the year starts at the first value.
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(s.get(), ws.SeriesMode, {"1963", "10", false, false}, est);
    ASSERT_TRUE(est.valid);
    EXPECT_NEAR(est.amount, (1 + 1 + 3 + 3 + 3 + 3) / 6.0 - 1.0, 1e-12);  // 1964, 1968 missing
    // No base level to multiply from: no estimate instead of a division by 0.
    SeriesOwner zero(Make(1961, {0, 0, 2, 2}));
    EstimateUserAdjustment(zero.get(), ws.SeriesMode, {"1963", "2", false, true}, est);
    EXPECT_FALSE(est.valid);
}

// A side of the year of change without a value within the window has no
// level: no amount is made up (not a built-in small number minus the other
// side), and the estimate says why. Either side, adding or multiplying, and
// on a monthly series whose months of the year of change are all missing.
TEST_F(AdjustmentTest, NoEstimateWhenASideOfTheYearHasNoValues) {
    const std::string after = " No values from the year of change on within the window - no amount of change can be estimated ";
    const std::string before = " No values before the year of change within the window - no amount of change can be estimated ";
    std::vector<double> monthly(36, 4.0);
    for (int i = 12; i < 24; ++i) monthly[size_t(i)] = M;
    struct Case {
        const char* name;
        uint8_t mode;
        std::vector<double> values;
        const char* year;
        const char* window;
        bool multiply;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"year missing", 1, {7.6, 7.9, 8.1, M, 8.4, 8.0}, "1964", "1", false, after},
        {"year missing, multiply", 1, {7.6, 7.9, 8.1, M, 8.4, 8.0}, "1964", "1", true, after},
        {"year before missing", 1, {7.6, 7.9, M, 8.1, 8.4, 8.0}, "1964", "1", false, before},
        {"both years before missing", 1, {7.6, M, M, 8.1, 8.4, 8.0}, "1964", "2", false, before},
        {"monthly year missing", 11, monthly, "1962", "1", false, after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesOwner s(Make(1961, c.values));
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), c.mode, {c.year, c.window, false, c.multiply}, est);
        EXPECT_FALSE(est.valid);
        EXPECT_EQ(est.reason, c.reason);
        EXPECT_EQ(UserAdjustmentAmountText(est, c.mode), "");
    }
    // With a value on each side there is an amount and no reason.
    SeriesOwner s(Make(1961, {7.6, 7.9, 8.1, M, 8.4, 8.0}));
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(s.get(), 1, {"1964", "2", false, false}, est);
    ASSERT_TRUE(est.valid);
    EXPECT_TRUE(est.reason.empty());
    EXPECT_NEAR(est.amount, 8.4 - (7.9 + 8.1) / 2.0, 1e-12);
}

// Multiplying needs a level on both sides of the year of change: a mean of
// 0 there, also one that is 0 but for the rounding of its sum (0.1 + 0.2 -
// 0.3), gives no factor and says why, instead of a factor of 0 that wipes
// the series or one of 1e17.
TEST_F(AdjustmentTest, NoFactorFromALevelOfZero) {
    const std::string before = " The mean level before the year of change within the window is 0 - no factor of change can be estimated ";
    const std::string after = " The mean level from the year of change on within the window is 0 - no factor of change can be estimated ";
    struct Case {
        const char* name;
        std::vector<double> values;
        bool afterChange;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"zeros before", {0, 0, 0, 2, 2, 2}, false, before},
        {"rounding residue before", {0.1, 0.2, -0.3, 2, 2, 2}, false, before},
        {"zeros after", {2, 2, 2, 0, 0, 0}, false, after},
        {"rounding residue after, adjusting after", {2, 2, 2, 0.1, 0.2, -0.3}, true, after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesOwner s(Make(1961, c.values));
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), 1, {"1964", "3", c.afterChange, true}, est);
        EXPECT_FALSE(est.valid) << est.amount;
        EXPECT_EQ(est.reason, c.reason);
        EXPECT_EQ(UserAdjustmentAmountText(est, 1), "");
    }
}

// Typed years and windows are bounded by the data before anything is
// computed: a window wider than the series gives the estimate of the whole
// series, whatever its size, and the graph's levels never reach past the
// data; years beyond the data or the number range give no estimate.
TEST_F(AdjustmentTest, TypedYearAndWindowAreBoundedByTheData) {
    std::vector<double> v;
    for (int i = 0; i < 100; ++i) v.push_back(i < 40 ? 10.0 + 0.1 * (i % 3) : 12.0 - 0.1 * (i % 4));
    struct Mode { uint8_t mode; const char* year; };
    for (const Mode& m : {Mode{1, "1941"}, Mode{11, "1904"}, Mode{31, "1902"}}) {
        SCOPED_TRACE(int(m.mode));
        SeriesOwner s(Make(1901, v));
        UserAdjustmentEstimate whole;
        EstimateUserAdjustment(s.get(), m.mode, {m.year, "100", false, false}, whole);
        ASSERT_TRUE(whole.valid);
        for (const char* window : {"101", "10000000", "100000000", "999999999999999999", "9223372036854775807"}) {
            SCOPED_TRACE(window);
            UserAdjustmentEstimate est;
            EstimateUserAdjustment(s.get(), m.mode, {m.year, window, false, false}, est);
            ASSERT_TRUE(est.valid);
            EXPECT_EQ(est.amount, whole.amount);
            EXPECT_LE(Velikost(est.levelBefore.get()), 200);
            EXPECT_LE(Velikost(est.levelAdjusted.get()), 200);
        }
        for (const char* year : {"-9223372036854775808", "-2147483648", "1800", "2147483647", "5000"}) {
            UserAdjustmentEstimate est;
            EstimateUserAdjustment(s.get(), m.mode, {year, "999999999999999999", true, true}, est);
            EXPECT_FALSE(est.valid) << year;
        }
    }
    // A year right after the last value has its before window but no
    // value from the year on: no amount, and the reason.
    SeriesOwner s(Make(1901, v));
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(s.get(), 1, {"2001", "5", false, false}, est);
    EXPECT_FALSE(est.valid);
    EXPECT_NE(est.reason.find("No values from the year of change on"), std::string::npos);
    EstimateUserAdjustment(s.get(), 1, {"2002", "5", false, false}, est);
    EXPECT_FALSE(est.valid);
}

// Pairs: X the reference, Y the candidate; the copy shows the candidate first.
TEST_F(AdjustmentTest, EstimatePairs) {
    ws.SeriesMode = 2;
    SeriesOwner d(Make(1961, {10, 10, 10, 10}, {11, 11, 12, 13}));
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(d.get(), ws.SeriesMode, {"1963", "2", false, false}, est);
    ASSERT_TRUE(est.valid);
    EXPECT_NEAR(est.amount, 1.5, 1e-12);  // (2 + 3)/2 - 1
    ExpectValues({11, 11, 12, 13}, Xs(est.copy.get()), "copy candidate first");
    ExpectValues({11, 11, M, M}, Xs(est.levelBefore.get()), "level of the candidate");
    ExpectValues({M, M, 12.5, 12.5}, Xs(est.levelAfter.get()), "after level");

    ws.SeriesMode = 3;
    RatiosOne_00 = true;
    // Before: 0/0 counts 1, 10/10 = 1; after 20/10, 5/0 adds nothing.
    SeriesOwner r(Make(1961, {0, 10, 10, 0}, {0, 10, 20, 5}));
    EstimateUserAdjustment(r.get(), ws.SeriesMode, {"1963", "2", false, false}, est);
    ASSERT_TRUE(est.valid);
    EXPECT_NEAR(est.amount, 2.0, 1e-12);
    EstimateUserAdjustment(r.get(), ws.SeriesMode, {"1963", "2", true, false}, est);
    EXPECT_NEAR(est.amount, 0.5, 1e-12);
}

// Monthly series split after twelve values a year from their first time, as
// the adjustment itself does.
TEST_F(AdjustmentTest, MonthlyWindowsMatchTheAdjustedPart) {
    ws.SeriesMode = 11;
    std::vector<double> xs(24, 1.0);
    xs.insert(xs.end(), 24, 3.0);
    SeriesOwner s(Make(1961, xs));
    UserAdjustmentEstimate est;
    EstimateUserAdjustment(s.get(), ws.SeriesMode, {"1963", "1", false, false}, est);
    ASSERT_TRUE(est.valid);
    EXPECT_NEAR(est.amount, 2.0, 1e-12);
    ASSERT_TRUE(ApplyUserAdjustment(ws, s.ref(), {"1963", "1", false, false}, "2", false));
    std::vector<double> want(48, 3.0);
    ExpectValues(want, Xs(s.get()), "adjusted months");
}

// The values before the typed year are the ones whose own time lies before
// it, whatever month or day the series starts with; the estimate splits at
// the same value as the adjustment. Date series count day numbers.
TEST_F(AdjustmentTest, AdjustedPartHoldsTheValuesBeforeTheYearOnEveryKind) {
    struct Case {
        const char* name;
        uint8_t mode;
        double firstTime;   // header time of the series
        int stepsPerYear;   // 1: whole years (or day numbers)
        int firstStep;      // steps of the first year before the first value
        int count;
        int32_t year;
        bool dates = false;
    };
    const Case cases[] = {
        {"annual", 1, 1961, 1, 0, 30, 1971},
        {"monthly from January", 11, 1961, 12, 0, 48, 1963},
        {"monthly from April", 11, 1961.25, 12, 3, 48, 1963},
        {"monthly from December", 11, 1961 + 11.0 / 12.0, 12, 11, 30, 1962},
        {"daily", 31, 1991, 31, 0, 93, 1992},
        {"daily from the 11th", 31, 1991 + 10.0 / 31.0, 31, 10, 93, 1992},
        // 1 March 2005 is day 60.
        {"dates (day numbers)", 1, 60, 1, 0, 60, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = c.mode;
        ws.DateSeries = c.dates;
        ws.FirstDateValue = c.dates ? 38412.0 : 0.0;  // 1 March 2005
        ws.FirstDateDay = c.dates ? 60 : 0;
        // Values 1 before the year and 3 from it on, by the time of each
        // value counted here from the first step.
        std::vector<double> xs;
        int before = 0;
        for (int k = 0; k < c.count; ++k) {
            const long long step = c.firstStep + k;
            const long long yearOf = (long long)std::floor(c.firstTime) + step / c.stepsPerYear;
            const bool earlier = yearOf < c.year;
            before += earlier ? 1 : 0;
            xs.push_back(earlier ? 1.0 : 3.0);
        }
        SeriesOwner s(Make(c.firstTime, xs));
        s.get()->X = c.firstTime;
        UserAdjustmentEstimate est;
        EstimateUserAdjustment(s.get(), c.mode, {std::to_string(c.year), "1", false, false}, est);
        ASSERT_TRUE(est.valid);
        EXPECT_NEAR(est.amount, 2.0, 1e-12);
        ASSERT_TRUE(ApplyUserAdjustment(ws, s.ref(), {std::to_string(c.year), "1", false, false}, "2", false));
        ExpectValues(std::vector<double>(size_t(c.count), 3.0), Xs(s.get()), "levelled");
        // From the year on: the values before it stay.
        ASSERT_TRUE(ApplyUserAdjustment(ws, s.ref(), {std::to_string(c.year), "1", true, false}, "1", false));
        std::vector<double> want(size_t(c.count), 4.0);
        for (int k = 0; k < before; ++k) want[size_t(k)] = 3.0;
        ExpectValues(want, Xs(s.get()), "after raised");
    }
}

TEST_F(AdjustmentTest, ApplyChecksInputsAndAdjusts) {
    ws.SeriesMode = 1;
    SeriesOwner s(StepSeries());
    desk.expect(" Input error - Year of change ", platform::Answer::OK);
    EXPECT_FALSE(ApplyUserAdjustment(ws, s.ref(), {"19x", "3", false, false}, "2", true));
    desk.expect(" Input error - Amount of change ", platform::Answer::OK);
    EXPECT_FALSE(ApplyUserAdjustment(ws, s.ref(), {"1966", "3", false, false}, "two", true));
    ExpectValues({1, 1, 1, M, 1, 3, 3, M, 3, 3}, Xs(s.get()), "unchanged");
    desk.expect(Changed, platform::Answer::OK);
    EXPECT_TRUE(ApplyUserAdjustment(ws, s.ref(), {"1966", "3", false, false}, "2", true));
    ExpectValues({3, 3, 3, M, 3, 3, 3, M, 3, 3}, Xs(s.get()), "before raised");
    EXPECT_TRUE(ApplyUserAdjustment(ws, s.ref(), {"1966", "3", true, true}, "0.5", false));
    ExpectValues({3, 3, 3, M, 3, 1.5, 1.5, M, 1.5, 1.5}, Xs(s.get()), "after halved");
    // Pairs change the candidate only.
    ws.SeriesMode = 2;
    SeriesOwner d(Make(1961, {10, 10, 10, 10}, {11, 11, 12, 13}));
    EXPECT_TRUE(ApplyUserAdjustment(ws, d.ref(), {"1963", "2", false, false}, "1.5", false));
    ExpectValues({10, 10, 10, 10}, Xs(d.get()), "reference");
    ExpectValues({12.5, 12.5, 12, 13}, Ys(d.get()), "candidate");
}

TEST_F(AdjustmentTest, SaveWritesTheWorkingFile) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentFileName = path("data.txt");
    ws.CurrentSeries = StepSeries();
    ASSERT_TRUE(SaveAdjustedData(ws));
    EXPECT_TRUE(ws.DataModified);
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_EQ(ws.AdjustedFileName, path("Adjusted.txt"));

    // A file of that name that is open, by any spelling of its name, is
    // never written over: the working copy takes the first free name and
    // the user is told which. Open are the data on show, either file of a
    // pair and every file of the open files' list.
    const std::string before = testing_support::ReadFile(path("Adjusted.txt"));
    ZrusFrontu(ws.CurrentSeries);
    ws.CurrentSeries = Make(1961, {7, 7});
    struct Case {
        const char* what;
        std::string current, pairFirst, pairSecond, listed;
        const char* written;
    };
    const Case cases[] = {
        {"shown, another case", path("adjusted.TXT"), "", "", "", "Adjusted_2.txt"},
        {"listed by a relative name", path("data.txt"), "", "", "./Adjusted.txt", "Adjusted_2.txt"},
        {"pair file, the next name listed", "> Merged  series: a.txt, Adjusted.txt", path("a.txt"),
         path("Adjusted.txt"), path("Adjusted_2.txt"), "Adjusted_3.txt"},
    };
    for (const Case& c : cases) {
        ws.CurrentFileName = c.current;
        ws.PairFirstFile = c.pairFirst;
        ws.PairSecondFile = c.pairSecond;
        ws.OpenFiles = {path("data.txt")};
        if (!c.listed.empty()) ws.OpenFiles.push_back(c.listed);
        std::filesystem::remove(path(c.written));
        desk.expect("the working copy is \"" + path(c.written) + "\"", platform::Answer::OK);
        EXPECT_TRUE(SaveAdjustedData(ws)) << c.what;
        EXPECT_EQ(testing_support::ReadFile(path("Adjusted.txt")), before) << c.what;
        EXPECT_EQ(testing_support::ReadFile(path(c.written)), "1961    7.0 \n1962    7.0 \n") << c.what;
        EXPECT_EQ(ws.AdjustedFileName, path(c.written)) << c.what;
        EXPECT_TRUE(ws.DataModified) << c.what;
    }
    ws.PairFirstFile.clear();
    ws.PairSecondFile.clear();
    ws.OpenFiles.clear();

    // Daily data: the working copy is written, and then the user is told
    // that its dates were lost.
    ws.CurrentFileName = path("data.txt");
    ws.SeriesMode = 31;
    ws.FileKind = 31;
    std::filesystem::remove(path("Adjusted.txt"));
    desk.expect("Daily values saving not supported", platform::Answer::OK);
    EXPECT_TRUE(SaveAdjustedData(ws));
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_EQ(ws.AdjustedFileName, path("Adjusted.txt"));
    EXPECT_TRUE(ws.DataModified);
    ZrusFrontu(ws.CurrentSeries);

    // A failed write (a folder stands where the file would go) leaves no
    // stale working copy named.
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    std::filesystem::remove(path("Adjusted.txt"));
    std::filesystem::create_directory(path("Adjusted.txt"));
    ws.CurrentSeries = Make(1961, {1, 2});
    desk.expect("occurred", platform::Answer::OK);
    EXPECT_FALSE(SaveAdjustedData(ws));
    EXPECT_TRUE(ws.AdjustedFileName.empty());
    EXPECT_TRUE(ws.DataModified);
    ZrusFrontu(ws.CurrentSeries);
}

// Tab 2 selected: series 1 is adjusted at the following year, the others at
// the year given, each by its own estimate (worked out by hand).
TEST_F(AdjustmentTest, AdjustAllSeries) {
    ws.FileKind = 2;
    ws.SeriesMode = 1;
    ws.CurrentFileName = path("data.txt");
    ws.SeriesCount = 3;
    for (int i = 1; i <= 3; ++i) ws.SeriesList[size_t(i)] = Make(1961, {1, 1, 1, 1, 1, 3, 3, 3, 3, 3});
    std::vector<std::string> report;
    std::vector<AllSeriesAdjustment> done;
    int graphs = 0;
    desk.expect(Changed, platform::Answer::OK);  // for the last series only
    ASSERT_TRUE(AdjustAllSeries(ws, {"1966", "3", false, false}, "2", 2, report, &done,
                                [&](int32_t, const UserAdjustmentEstimate&) { ++graphs; }));
    EXPECT_EQ(graphs, 3);
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[0], "");
    EXPECT_EQ(report[1], " Series:  Adjustment: ");
    // Each series gets the amount the dialog shows for it (Dec_Places + 2
    // decimals), as the single Adjust adds it, and the report says just that:
    // 3 - (1 + 1 + 3)/3 = 1.3333... is added as 1.333.
    EXPECT_EQ(report[2], "1: 1967 > 1.3330");
    EXPECT_EQ(report[3], "2: 1966 > 2.0000");
    EXPECT_EQ(report[4], "3: 1966 > 2.0000");
    ExpectValues({2.333, 2.333, 2.333, 2.333, 2.333, 4.333, 3, 3, 3, 3}, Xs(ws.SeriesList[1]), "series 1");
    EXPECT_EQ(ws.SeriesList[1]->Next->X, 1 + 1.333);
    ExpectValues({3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, Xs(ws.SeriesList[3]), "series 3");
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_TRUE(ws.DataModified);

    // A series without an estimate is reported, not adjusted.
    // The last series without an estimate: the change is still told once.
    report.clear();
    ZrusFrontu(ws.SeriesList[3]);
    ws.SeriesList[3] = Make(1961, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(AdjustAllSeries(ws, {"1966", "3", false, true}, "2", 1, report));
    EXPECT_EQ(report.back(), "3: 1966 > not adjusted");
    report.clear();
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(AdjustAllSeries(ws, {"1966", "3", false, true}, "2", 1, report));
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[3], "2: 1966 > not adjusted");
    ExpectValues({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Xs(ws.SeriesList[2]), "series 2 untouched");
    report.clear();
    desk.expect(" Input error - Amount of change ", platform::Answer::OK);
    EXPECT_FALSE(AdjustAllSeries(ws, {"1966", "3", false, false}, "", 1, report));
    for (int i = 1; i <= 3; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
    ws.SeriesCount = 0;
}

// An adjusted value (868.6 + 0.05) is written to "Adjusted.txt" as 868.65,
// not rounded to Dec_Places, and reads back as held but for the noise of
// the last bit of the sum.
TEST_F(AdjustmentTest, AdjustedFileKeepsEveryDecimal) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    Dec_Places = 1;
    ws.CurrentFileName = path("data.txt");
    ws.CurrentSeries = Make(1961, {868.6, 868.6, 870.2, 870.2});
    ASSERT_TRUE(ApplyUserAdjustment(ws, ws.CurrentSeries, {"1963", "2", false, false}, "0.05", false));
    const std::vector<double> held = Xs(ws.CurrentSeries);
    ASSERT_TRUE(SaveAdjustedData(ws));
    EXPECT_EQ(testing_support::ReadFile(path("Adjusted.txt")).substr(0, 13), "1961 868.65 \n");
    ZrusFrontu(ws.CurrentSeries);
    std::string name = path("Adjusted.txt");
    ASSERT_TRUE(VstupSoub(ws, name, ws.CurrentSeries, ws.SeriesList));
    const std::vector<double> back = Xs(ws.CurrentSeries);
    ASSERT_EQ(back.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i) EXPECT_DOUBLE_EQ(back[i], held[i]) << i;
    EXPECT_EQ(back[0], 868.65);
    ZrusFrontu(ws.CurrentSeries);
    ZrusFrontu(ws.SeriesList[1]);
}
