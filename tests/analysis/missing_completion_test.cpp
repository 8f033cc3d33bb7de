/*
 * Tests the completion of missing values in series that hold a reference and a candidate value at
 * each node. Replace averages the complete pairs inside a period and fills each missing candidate
 * value. In the differences case it shifts the reference value by the difference of the averages,
 * and in the ratios case it scales it by their ratio. ClampCompletionPeriod clips a requested
 * period to the years the data cover. CompleteMissingValues runs Replace over the current series
 * or every series of the workspace and returns report lines, a replaced count and, optionally, a
 * reason.
 */
#include "analysis/missing_completion.h"
#include "test_support.h"

#include "core/settings.h"
#include "core/workspace.h"
#include "series_builders.h"

#include <string>
#include <vector>

using testing_support::HomeTest;
using namespace series_builders;

namespace {
// Missing-value code; SetUp installs it as the setting, so Make's inputs and Replace's checks use
// the same number.
constexpr double M = -999.0;

// 2001..2006. Complete pairs inside 2001..2005: (8, 7.5) and (10, 9.5), so
// the averages of the period are 9 and 8.5. 2003 lacks the candidate, 2004
// and 2005 the reference; 2006 lies outside the period.
Series DifferenceData() {
    return Make(2001, {8, 10, 10, M, M, 20}, {7.5, 9.5, M, 5, M, 50});
}

// Each test gets a fresh workspace; TearDown frees whatever series a test left in it.
class MissingCompletionTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        // Two decimals is the floor for completed values; the data may require more, as
        // CompletedValuesKeepTheDecimalsOfTheData shows.
        Dec_Places = 2;
    }
    void TearDown() override {
        // Needed because tests store series in ws (CurrentSeries, SeriesList) without owning them.
        ws.FreeData();
        HomeTest::TearDown();
    }
    Workspace ws;
};
} // namespace

TEST_F(MissingCompletionTest, DifferencesOverAPeriod) {
    ws.SeriesMode = 2;
    ws.DataModified = false;
    Series s = DifferenceData();
    std::vector<std::string> lines;
    // The period is 2001 to 2005, so 2006's pair is ignored. The same series is source and target.
    // The 4 is the series number printed at the start of each report line.
    EXPECT_EQ(Replace(ws, 2001, 2005, s, s, 4, lines), 1);
    // Ownership is taken only after Replace, since the target is passed by reference and may be
    // rebuilt.
    SeriesOwner own(s);
    // 10 + (8.5 - 9) = 9.5; the nodes without a reference stay as they were.
    EXPECT_EQ(Ys(s), (std::vector<double>{7.5, 9.5, 9.5, 5, M, 50}));
    EXPECT_EQ(Xs(s), (std::vector<double>{8, 10, 10, M, M, 20}));
    EXPECT_EQ(s->X, 2001);
    // The head node keeps the first year and the count of values.
    EXPECT_EQ(s->Index, 6);
    EXPECT_TRUE(ws.DataModified);
    ASSERT_EQ(lines.size(), 3u);
    // Columns are the series number, year, reference average, candidate average, reference value
    // and completed value.
    EXPECT_EQ(lines[0], "> 4 ;   2003 ;          9.00 ;          8.50 ;         10.00 ;          9.50 ;");
    EXPECT_EQ(lines[1], "> 4 ;  2004 ;  missing value in Reference Series");
    EXPECT_EQ(lines[2], "> 4 ;  2005 ;  missing value in Reference Series");
}

TEST_F(MissingCompletionTest, WholePeriodTakesEveryCompletePair) {
    ws.SeriesMode = 12;
    Series s = DifferenceData();
    std::vector<std::string> lines;
    // With 2006 inside the period, the pair (20, 50) joins the averages.
    EXPECT_EQ(Replace(ws, 2001, 2006, s, s, 1, lines), 1);
    SeriesOwner own(s);
    // averages (8 + 10 + 20) / 3 and (7.5 + 9.5 + 50) / 3: 10 + 29 / 3,
    // written with the two decimal places of the settings (the data have one).
    EXPECT_DOUBLE_EQ(Ys(s)[2], 19.67);
}

TEST_F(MissingCompletionTest, RatiosOnlyInAnnualRatioMode) {
    // pairs (30, 20) and (50, 40): averages 40 and 30; 50 * 30 / 40 = 37.5
    struct Case { uint8_t mode; double expected; };
    // Only mode 3 scales: 50 * 30 / 40 = 37.5. Modes 13 and 33 shift instead: 50 + (30 - 40) = 40.
    for (const Case& c : {Case{3, 37.5}, Case{13, 40.0}, Case{33, 40.0}}) {
        ws.SeriesMode = c.mode;
        Series s = Make(1961, {30, 50, 50}, {20, 40, M});
        std::vector<std::string> lines;
        EXPECT_EQ(Replace(ws, 1961, 1963, s, s, 1, lines), 1) << int(c.mode);
        SeriesOwner own(s);
        EXPECT_NEAR(Ys(s)[2], c.expected, 1e-12) << int(c.mode);
    }
}

TEST_F(MissingCompletionTest, NoAverageLeavesTheDataAlone) {
    // No complete pair: the missing-value code must not turn into data.
    for (uint8_t mode : {uint8_t(2), uint8_t(3)}) {
        ws.SeriesMode = mode;
        ws.DataModified = false;
        Series s = Make(1961, {30, 50}, {M, M});
        std::vector<std::string> lines;
        EXPECT_EQ(Replace(ws, 1961, 1962, s, s, 1, lines), 0);
        SeriesOwner own(s);
        EXPECT_EQ(Ys(s), (std::vector<double>{M, M}));
        EXPECT_FALSE(ws.DataModified);
        // Each uncompletable node still produces one report line.
        EXPECT_EQ(lines.size(), 2u);
    }
    // A zero reference average with ratios would give an infinite value;
    // one that is 0 but for rounding (0.1 + 0.2 - 0.3) a value of 1e16.
    ws.SeriesMode = 3;
    // In the first case the pairs (-1, 2) and (1, 2) give a reference average of exactly 0. In the
    // second, 0.1 + 0.2 - 0.3 leaves only a tiny residue.
    for (const auto& reference : {std::vector<double>{-1, 1, 5}, std::vector<double>{0.1, 0.2, -0.3, 5}}) {
        std::vector<double> candidate(reference.size() - 1, 2.0);
        candidate.push_back(M);
        Series s = Make(1961, reference, candidate);
        std::vector<std::string> lines;
        // The end year is the last node's year, so the period covers every complete pair.
        EXPECT_EQ(Replace(ws, 1961, 1960 + int32_t(reference.size()), s, s, 1, lines), 0);
        SeriesOwner own(s);
        EXPECT_EQ(Ys(s).back(), M);
    }
}

TEST_F(MissingCompletionTest, SeparateTargetKeepsTheSource) {
    ws.SeriesMode = 2;
    SeriesOwner src(DifferenceData());
    SeriesOwner dst(Make(1900, {1}));
    std::vector<std::string> lines;
    // With separate source and target, only dst receives the completed data.
    EXPECT_EQ(Replace(ws, 2001, 2005, src.get(), dst.ref(), 1, lines), 1);
    EXPECT_EQ(Ys(src.get())[2], M);
    EXPECT_EQ(Ys(dst.get())[2], 9.5);
}

TEST_F(MissingCompletionTest, PeriodIsClippedToTheData) {
    struct Case { double b, e; int32_t wb, we; };
    // Fractional years are cut down, so 1970.7 becomes 1970. A begin past the data, as in 3001,
    // falls back to the first year 1961. An end before the begin, as in 1970 after 1980, is raised
    // to the last year 2000.
    for (const Case& c : {Case{1900, 3500, 1961, 2000}, Case{1970.7, 1980.9, 1970, 1980},
                          Case{3001, 1990, 1961, 1990}, Case{1980, 1970, 1980, 2000},
                          Case{1961, 2000, 1961, 2000}, Case{2000, 2000, 2000, 2000}}) {
        int32_t b = 0, e = 0;
        ClampCompletionPeriod(1961, 40, c.b, c.e, b, e);
        EXPECT_EQ(b, c.wb) << c.b << " " << c.e;
        EXPECT_EQ(e, c.we) << c.b << " " << c.e;
    }
}

// Monthly, daily and date series offer and keep the years their values lie
// in, not first year + number of values.
TEST_F(MissingCompletionTest, PeriodIsClippedToTheYearsOfTheData) {
    Workspace dates;
    dates.DateSeries = true;
    dates.FirstDateValue = 38657;  // 1 November 2005, day 305 of its year
    dates.FirstDateDay = 305;
    struct Case {
        const char* what;
        GapFreeAxis axis;
        int32_t count;
        double b, e;
        int32_t wb, we;
    };
    // 240 monthly values cover 1920 to 1939. Twelve values starting in March end in 1921. 120
    // dates starting on day 305 of 2005 reach into 2006, and a begin of 300 is raised to 2005.
    const Case cases[] = {
        {"monthly", AxisFrom(1920, 12, ws), 240, 1900, 2159, 1920, 1939},
        {"monthly", AxisFrom(1920, 12, ws), 240, 1925.9, 1930.2, 1925, 1930},
        {"monthly", AxisFrom(1920, 12, ws), 240, 3001, 1925, 1920, 1925},
        {"monthly", AxisFrom(1920, 12, ws), 240, 1930, 1925, 1930, 1939},
        {"monthly from March", AxisFrom(1920 + 2.0 / 12, 12, ws), 12, 1920, 1925, 1920, 1921},
        {"daily", AxisFrom(1981, 32, ws), 62, 1981, 2042, 1981, 1982},
        {"daily", AxisFrom(1981, 32, ws), 62, 1982, 1982, 1982, 1982},
        {"dates", AxisFrom(305, 2, dates), 120, 300, 2100, 2005, 2006},
        {"dates", AxisFrom(305, 2, dates), 120, 2006, 2006, 2006, 2006},
    };
    for (const Case& c : cases) {
        int32_t b = 0, e = 0;
        ClampCompletionPeriod(c.axis, c.count, c.b, c.e, b, e);
        EXPECT_EQ(b, c.wb) << c.what << " " << c.b << " " << c.e;
        EXPECT_EQ(e, c.we) << c.what << " " << c.b << " " << c.e;
    }
}

TEST_F(MissingCompletionTest, ReportOverAllSeriesOfAFile) {
    ws.SeriesMode = 12;
    ws.PairFirstFile = path("ref.txt");
    ws.PairSecondFile = path("cand.txt");
    ws.SeriesCount = 12;
    // Indices 1 to 12 are filled, so slot 0 is left untouched.
    for (int i = 1; i <= 12; ++i) ws.SeriesList[size_t(i)] = Make(1961, {1, 3, 5}, {2, 4, M});
    int32_t count = -1;
    const std::vector<std::string> lines = CompleteMissingValues(ws, 1961, 1963, count);
    EXPECT_EQ(count, 12);
    // At least eight header lines, one line per series and six closing lines.
    ASSERT_GE(lines.size(), 8u + 12u + 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Completing Missing Values (differences):");
    EXPECT_EQ(lines[2], "   Reference Series: ref.txt");
    EXPECT_EQ(lines[3], "   Candidate Series: cand.txt");
    EXPECT_EQ(lines[4], " Average taken from period 1961 - 1963");
    EXPECT_EQ(lines[6], "Series: Year: AverageRef: AverageCan: ValueRef: NewValCan:");
    // Monthly data print their numbers with automatic decimals, whatever
    // the data on screen, and each value at its own month (the third month
    // of 1961).
    EXPECT_EQ(lines[8], "> 1 ;   1961.167 ;             2 ;             3 ;             5 ;             6 ;");
    // A two-digit series number widens the first field.
    EXPECT_EQ(lines[19].substr(0, 18), "> 12 ;   1961.167 ");
    EXPECT_EQ(lines[lines.size() - 4], ">12 values have been replaced ");
    EXPECT_EQ(lines[lines.size() - 2], "> To make changes permanent  save the series into a file ");
    // 5 + (3 - 2) is exact, so rounding plays no part.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(Ys(ws.SeriesList[size_t(i)])[2], 6.0) << i;  // 5 + (3 - 2)
}

TEST_F(MissingCompletionTest, NothingMissingStillReports) {
    ws.SeriesMode = 3;
    // With no series count set, the current series is the one completed.
    ws.CurrentSeries = Make(1961, {1, 3}, {2, 4});
    int32_t count = -1;
    const std::vector<std::string> lines = CompleteMissingValues(ws, 1961, 1962, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(lines[1], "Completing Missing Values (ratios):");
    EXPECT_EQ(lines[lines.size() - 4], ">0 values have been replaced ");
    EXPECT_EQ(Ys(ws.CurrentSeries), (std::vector<double>{2, 4}));
}

// A completed value has the decimals of the data (at least the decimal
// places of the settings), never the binary residue of the averages.
TEST_F(MissingCompletionTest, CompletedValuesKeepTheDecimalsOfTheData) {
    struct Case {
        const char* what;
        uint8_t decPlaces;
        std::vector<double> ref, cand;
        double completed;
    } cases[] = {
        // averages 8.5 and 8.26666...: 9.1 - 0.2333... = 8.8666...
        {"one decimal", 1, {9.1, 7.9, 8.5, 9.1}, {8.7, 7.8, 8.3, M}, 8.9},
        {"three decimals in the data", 1, {9.125, 7.9, 8.5, 9.1}, {8.7, 7.8, 8.3, M}, 8.858},
        {"settings with more decimals", 3, {9.1, 7.9, 8.5, 9.1}, {8.7, 7.8, 8.3, M}, 8.867},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dec_Places = c.decPlaces;
        ws.SeriesMode = 2;
        Series s = Make(1961, c.ref, c.cand);
        std::vector<std::string> lines;
        // The period 1961 to 1963 excludes 1964, whose candidate value is the one filled.
        EXPECT_EQ(Replace(ws, 1961, 1963, s, s, 1, lines), 1);
        SeriesOwner own(s);
        EXPECT_DOUBLE_EQ(Ys(s)[3], c.completed);
    }
}

// When nothing could be completed the caller hears why, and the data are
// neither changed nor marked modified.
TEST_F(MissingCompletionTest, NothingCompletedSaysWhy) {
    struct Case {
        const char* what;
        uint8_t mode;
        std::vector<double> ref, cand;
        int32_t begin, end;
        std::string reason;
    } cases[] = {
        {"no complete pair in the period", 2, {5, 6, 7, 8}, {M, M, 4, M}, 1961, 1962,
         " No complete pair of values in the period 1961 - 1962 - no average, no value was completed. "},
        {"a reference average of 0 for ratios", 3, {-1, 1, 5, 8}, {2, 4, M, 6}, 1961, 1962,
         " The average of the reference series in the period 1961 - 1962 is 0 or cannot be formed - no ratio, "
         "no value was completed. "},
        {"no missing value with a reference", 2, {5, M, 7, 8}, {3, M, 4, 6}, 1961, 1964,
         " No missing value of the series to be completed has a reference value - no value was completed. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the previous case's current series before a new one is made.
        ws.FreeData();
        ws.SeriesMode = c.mode;
        ws.DataModified = false;
        ws.CurrentSeries = Make(1961, c.ref, c.cand);
        int32_t count = -1;
        // The "stale" start shows that the function overwrites the reason in every case.
        std::string reason = "stale";
        CompleteMissingValues(ws, c.begin, c.end, count, &reason);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(reason, c.reason);
        // c.cand is compared whole, so every node, missing ones included, must be unchanged.
        EXPECT_EQ(Ys(ws.CurrentSeries), c.cand);
        EXPECT_FALSE(ws.DataModified);
    }
    // A completion that replaced something has no reason.
    ws.FreeData();
    ws.SeriesMode = 2;
    ws.CurrentSeries = Make(1961, {5, 6, 7}, {4, 5, M});
    int32_t count = 0;
    std::string reason = "stale";
    CompleteMissingValues(ws, 1961, 1963, count, &reason);
    EXPECT_EQ(count, 1);
    // An empty reason means the count of replaced values is the whole answer.
    EXPECT_EQ(reason, "");
}
