// Adjustment by periods: the options and their operations, anomalies of a
// file of twelve monthly series from their own 1961-1990 means, and every
// refusal, each of which must leave the series and "Adjusted.txt" alone.

#include "analysis/period_adjustment.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>
#include <filesystem>

using testing_support::HomeTest;
using namespace series_builders;

namespace {

// Missing-value code: SetUp stores it in Missing_Values, the builders put it into series, and Mean
// below skips it, so a test can mark a year missing just by writing M.
constexpr double M = -999.0;
// The text of the dialog that follows a successful adjustment; each desk.expect with it answers
// that dialog with OK, and a refusal must not raise it.
constexpr const char* Changed = "The series has/have been changed";

// 1951..2000: a seasonal level for month m and a small wiggle.
std::vector<double> Month(int m) {
    std::vector<double> v;
    // Level m * 2.5 - 5 per month, plus a wiggle of 0.3 times (7y + m) mod 5 and a trend of 0.02 a
    // year, rounded to one decimal to match Dec_Places. For m = 1, y = 0 it gives -2.5 + 0.3 * 1 =
    // -2.2; for m = 12, y = 49 it gives 25 + 0 + 0.98, which rounds to 26.0.
    for (int y = 0; y < 50; ++y) v.push_back(std::round((m * 2.5 - 5 + 0.3 * ((y * 7 + m) % 5) + 0.02 * y) * 10) / 10);
    return v;
}

// Mean of the non-missing values at indices from..to, both inclusive; for a series that starts in
// 1951, indices 10..39 are the years 1961..1990.
double Mean(const std::vector<double>& v, size_t from, size_t to) {
    double s = 0;
    int n = 0;
    for (size_t i = from; i <= to; ++i)
        if (v[i] != M) {
            s += v[i];
            ++n;
        }
    return s / n;
}

class PeriodAdjustment : public HomeTest {
protected:
    // The globals are set before each test because the adjustment reads the missing code and the
    // decimals from them; the file name places Adjusted.txt where path() and adjusted() look for
    // it.
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        Dec_Places = 1;
        ws.CurrentFileName = path("station.txt");
    }
    void TearDown() override {
        // The fixture's own workspace holds the built series, so it frees them before the home
        // directory is torn down.
        ws.FreeData();
        HomeTest::TearDown();
    }
    // The data adjusted: not the program's.
    Workspace ws;
    // Twelve monthly series fill slots 1..12 of SeriesList, each from 1951 to 2000, in a file of
    // mode and kind 1.
    void loadMonths() {
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.SeriesCount = 12;
        for (int m = 1; m <= 12; ++m) ws.SeriesList[size_t(m)] = Make(1951, Month(m));
    }
    // Refusals must leave this false and successful adjustments must leave it true, so a leftover
    // file from an earlier case would hide a fault; the daily test removes it between cases.
    bool adjusted() const { return std::filesystem::exists(path("Adjusted.txt")); }
};

TEST_F(PeriodAdjustment, OptionsChooseTheirOperation) {
    using C = PeriodAdjustChoice;
    struct Case {
        C choice;
        bool certain, natural, relative;
        uint8_t op;
    };
    // Each flag changes the code only for some choices: CertainPeriod turns Normalize 3 into 30,
    // Natural false turns Logarithms 50 into 5 and LogShifted 52 into 51, and Relative turns
    // Differencing 6 into 60.
    const Case cases[] = {
        {C::Add, false, true, false, 0},          {C::Multiply, false, true, false, 1},
        {C::Normalize, false, true, false, 3},    {C::Normalize, true, true, false, 30},
        {C::Logarithms, false, true, false, 50},  {C::Logarithms, false, false, false, 5},
        {C::LogShifted, false, true, false, 52},  {C::LogShifted, false, false, false, 51},
        {C::SquareRoot, false, true, false, 8},   {C::SqrtShifted, false, true, false, 81},
        {C::SqrtSum, false, true, false, 85},     {C::Logit, false, true, false, 59},
        {C::Angular, false, true, false, 58},     {C::Differencing, false, true, false, 6},
        {C::Differencing, false, true, true, 60}, {C::PairDifferences, false, true, false, 10},
        {C::PairRatios, false, true, false, 11},  {C::None, false, true, false, 100},
    };
    for (const auto& c : cases) {
        PeriodAdjustOptions o;
        o.Choice = c.choice;
        o.CertainPeriod = c.certain;
        o.Natural = c.natural;
        o.Relative = c.relative;
        // The choice's number names the failing row, because several rows share a choice.
        EXPECT_EQ(PeriodAdjustOperation(o), c.op) << int(c.choice);
    }
}

TEST_F(PeriodAdjustment, AllMonthsBecomeAnomaliesFromTheirOwnMeans) {
    loadMonths();
    // Cleared first, so that the check at the end proves the adjustment itself set the flag.
    ws.DataModified = false;
    PeriodAdjustOptions o;
    o.Choice = PeriodAdjustChoice::Add;
    o.Averages = true;
    o.PeriodBegin = 1961;
    o.PeriodEnd = 1990;
    desk.expect(Changed, platform::Answer::OK);  // once, for the last series
    std::vector<std::string> report;
    std::string problem;
    ASSERT_TRUE(AdjustAllSeriesByPeriod(ws, o, report, problem)) << problem;
    // Two lines of header and then one line per series, with series m at index m + 1.
    ASSERT_EQ(report.size(), 2u + 12u);
    EXPECT_EQ(report[1], " Series:  Adjustment: ");
    for (int m = 1; m <= 12; ++m) {
        const auto original = Month(m);
        const double mean = Mean(original, 10, 39);  // 1961..1990
        // The amount reported is the negated period mean, written with four decimals, because
        // adding it turns each month into anomalies.
        EXPECT_EQ(report[size_t(m + 1)], std::to_string(m) + ": " + FormatNumber(0, 4, -mean));
        const auto now = Xs(ws.SeriesList[size_t(m)]);
        ASSERT_EQ(now.size(), original.size());
        // Every year from 1951 to 2000 is shifted, not only the years of the period.
        for (size_t y = 0; y < now.size(); ++y) EXPECT_NEAR(now[y], original[y] - mean, 1e-4) << m << " " << y;
        // Over 1961..1990 the anomalies average 0 to within the rounding of the shifted values.
        EXPECT_NEAR(Mean(now, 10, 39), 0.0, 1e-3) << m;
    }
    EXPECT_TRUE(adjusted());
    EXPECT_TRUE(ws.DataModified);
}

TEST_F(PeriodAdjustment, NormalizingOverAPeriodUsesItsMeanAndDeviation) {
    ws.SeriesMode = 1;
    ws.CurrentSeries = Make(1961, {1, 2, 3, 4, 10, 20});
    PeriodAdjustOptions o;
    o.Choice = PeriodAdjustChoice::Normalize;
    o.CertainPeriod = true;
    o.PeriodBegin = 1961;
    o.PeriodEnd = 1964;
    std::string problem;
    // Mean of 1, 2, 3, 4 is 2.5; the squared deviations add to 2.25 + 0.25 + 0.25 + 2.25 = 5, and
    // over n - 1 = 3 they give sqrt(5/3) = 1.2910, written as "mean;deviation".
    EXPECT_EQ(PeriodValueText(o, ws, 0, problem), "2.5000;1.2910");
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(AdjustShownSeries(ws, o, 0, problem)) << problem;
    const double sd = std::sqrt(5.0 / 3.0);
    const auto now = Xs(ws.CurrentSeries);
    EXPECT_NEAR(now[0], (1 - 2.5) / 1.291, 1e-3);
    // 1966 lies outside the period but is still normalized by that period's mean and deviation:
    // (20 - 2.5) / 1.291 is about 13.55.
    EXPECT_NEAR(now[5], (20 - 2.5) / sd, 1e-3);
    EXPECT_TRUE(adjusted());
}

// Ratios to the period mean of series of any magnitude: station pressure in
// Pa, a height, precipitation. The factor keeps six significant digits
// (never 0), every result is x/mean to the decimals shown, and the period
// mean of the result is 1; one series at a time and all at once.
TEST_F(PeriodAdjustment, MultiplyByAveragesKeepsLargeMeans) {
    struct Case {
        std::vector<double> values;  // their mean is the mean below
        double mean;
        const char* factor;
    };
    // Each factor is 1 / mean to six significant digits: 1 / 101325 gives 0.00000986923, written
    // in full rather than rounded to 0 at four decimals.
    const Case cases[] = {
        {{101300, 101350, 101325, 101290.5, 101359.5}, 101325, "0.00000986923"},
        {{5490.5, 5509.5, 5500, 5480, 5520}, 5500, "0.000181818"},
        {{600.03, 634.03, 617.03, 610.53, 623.53}, 617.03, "0.00162067"},
    };
    PeriodAdjustOptions o;
    o.Choice = PeriodAdjustChoice::Multiply;
    o.Averages = true;
    o.PeriodBegin = 1961;
    o.PeriodEnd = 1965;
    // Checks each value against x / mean within half a unit of the fourth decimal, and checks that
    // the mean of the results formats as 1.0000.
    auto check = [&](const Case& c, Series s, const std::string& what) {
        const auto now = Xs(s);
        ASSERT_EQ(now.size(), c.values.size()) << what;
        double sum = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i], c.values[i] / c.mean, 0.5e-4) << what << " " << i;
            sum += now[i];
        }
        EXPECT_EQ(FormatNumber(0, 4, sum / double(now.size())), "1.0000") << what;
    };
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    for (const Case& c : cases) {
        ws.CurrentSeries = Make(1961, c.values);
        std::string problem;
        EXPECT_EQ(PeriodValueText(o, ws, 0, problem), c.factor);
        EXPECT_EQ(problem, "");
        desk.expect(Changed, platform::Answer::OK);
        ASSERT_TRUE(AdjustShownSeries(ws, o, 0, problem)) << problem;
        check(c, ws.CurrentSeries, c.factor);
        // Called on the series before the next case overwrites CurrentSeries, as each case in this
        // file does.
        ZrusFrontu(ws.CurrentSeries);
    }
    // The same three series as one file of three, so the report has 2 + 3 = 5 lines and names each
    // series with the factor it got alone.
    ws.SeriesCount = 3;
    for (int i = 1; i <= 3; ++i) ws.SeriesList[size_t(i)] = Make(1961, cases[i - 1].values);
    desk.expect(Changed, platform::Answer::OK);
    std::vector<std::string> report;
    std::string problem;
    ASSERT_TRUE(AdjustAllSeriesByPeriod(ws, o, report, problem)) << problem;
    ASSERT_EQ(report.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(report[size_t(i + 1)], std::to_string(i) + ": " + cases[i - 1].factor);
        check(cases[i - 1], ws.SeriesList[size_t(i)], "all, series " + std::to_string(i));
    }
}

TEST_F(PeriodAdjustment, RefusalsChangeNothing) {
    using C = PeriodAdjustChoice;
    struct Case {
        const char* name;
        C choice;
        bool averages, certain;
        std::string value;
        int32_t begin, end;
        const char* message;
    };
    // The series is -1, 1, 5, 5, 7, 9 for 1961..1966: 1961..1962 has a mean of 0, and 1963..1964
    // has two equal values, which give a deviation of 0. Without Averages or CertainPeriod the
    // amount comes from the value field, which "ten" and "" cannot supply.
    const Case cases[] = {
        {"add, period after the last year", C::Add, true, false, "", 2001, 2010, " No values in the period  2001 - 2010 "},
        {"add, period before the first year", C::Add, true, false, "", 1900, 1950, " No values in the period "},
        {"multiply, empty period", C::Multiply, true, false, "", 2001, 2010, " No values in the period "},
        {"multiply, mean of 0", C::Multiply, true, false, "", 1961, 1962, "is 0: the series cannot be divided"},
        {"normalize, empty period", C::Normalize, false, true, "", 2001, 2010, " No values in the period "},
        {"normalize, constant period", C::Normalize, false, true, "", 1963, 1964, "standard deviation"},
        {"add, no number", C::Add, false, false, "ten", 1961, 1990, " Input error - amount of change "},
        {"multiply, empty field", C::Multiply, false, false, "", 1961, 1990, " Input error - amount of change "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = 1;
        // Rebuilt for every case, so that each refusal is checked against the same untouched
        // values.
        ws.CurrentSeries = Make(1961, {-1, 1, 5, 5, 7, 9});
        ws.DataModified = false;
        PeriodAdjustOptions o;
        o.Choice = c.choice;
        o.Averages = c.averages;
        o.CertainPeriod = c.certain;
        o.ValueText = c.value;
        o.PeriodBegin = c.begin;
        o.PeriodEnd = c.end;
        std::string problem;
        EXPECT_FALSE(AdjustShownSeries(ws, o, 0, problem));
        // Only a part of the message is matched; the first case also checks that the period is
        // written into it.
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
        EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{-1, 1, 5, 5, 7, 9}));
        EXPECT_FALSE(adjusted());
        EXPECT_FALSE(ws.DataModified);
        ZrusFrontu(ws.CurrentSeries);
    }
}

TEST_F(PeriodAdjustment, AllSeriesAreCheckedBeforeAnyChanges) {
    loadMonths();
    // June has no value in 1961..1990: no month may change.
    for (SeriesNode* n = ws.SeriesList[6]->Next; n; n = n->Next)
        if (n->Index >= 11 && n->Index <= 40) n->X = M;
    std::vector<std::vector<double>> before;
    for (int m = 1; m <= 12; ++m) before.push_back(Xs(ws.SeriesList[size_t(m)]));
    ws.DataModified = false;
    PeriodAdjustOptions o;
    o.Choice = PeriodAdjustChoice::Add;
    o.Averages = true;
    std::vector<std::string> report;
    std::string problem;
    EXPECT_FALSE(AdjustAllSeriesByPeriod(ws, o, report, problem));
    // The refusal names the series that stopped it.
    EXPECT_EQ(problem.substr(0, 11), " Series 6: ");
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Xs(ws.SeriesList[size_t(m)]), before[size_t(m - 1)]) << m;
    EXPECT_FALSE(adjusted());
    EXPECT_FALSE(ws.DataModified);
    // A value field that is no number stops before the first series too.
    o.Averages = false;
    // A comma is no decimal point here, so the field fails to parse, and the refusal names series
    // 1 before any series is touched.
    o.ValueText = "1,5";
    EXPECT_FALSE(AdjustAllSeriesByPeriod(ws, o, report, problem));
    EXPECT_EQ(problem, " Series 1: \r Input error - amount of change ");
    EXPECT_EQ(Xs(ws.SeriesList[1]), before[0]);
}

TEST_F(PeriodAdjustment, PairOperationsLeaveOneSeries) {
    // Each pair mode collapses to its single-series mode: 2 and 3 become 1, 12 and 13 become 11.
    // Modes ending in 2 take differences and the others take ratios.
    for (auto [mode, after] : {std::pair{2, 1}, {3, 1}, {12, 11}, {13, 11}}) {
        ws.SeriesMode = uint8_t(mode);
        ws.FileKind = uint8_t(mode);
        // Two series for 1961..1963, the first 2, 4, M and the second 3, 2, 1.
        ws.CurrentSeries = Make(1961, {2, 4, M}, {3, 2, 1}, 1961);
        PeriodAdjustOptions o;
        o.Choice = mode % 10 == 2 ? PeriodAdjustChoice::PairDifferences : PeriodAdjustChoice::PairRatios;
        desk.expect(Changed, platform::Answer::OK);
        std::string problem;
        ASSERT_TRUE(AdjustShownSeries(ws, o, 0, problem)) << problem;
        EXPECT_EQ(ws.SeriesMode, after);
        EXPECT_EQ(ws.FileKind, after);
        if (mode % 10 == 2) {
            // Second minus first: 3 - 2 = 1 and 2 - 4 = -2; a missing value in either series stays
            // missing.
            EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{1, -2, M}));
        } else {
            // Second over first: 3 / 2 = 1.5 and 2 / 4 = 0.5.
            EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{1.5, 0.5, M}));
        }
        ZrusFrontu(ws.CurrentSeries);
    }
}

// A daily file holds its day numbers as its last series: they are times,
// and no operation of "Adjust A&ll Series" changes them, nor "&Adjust" on
// their tab; the months are adjusted.
TEST_F(PeriodAdjustment, DayNumbersOfADailyFileStayAsRead) {
    using C = PeriodAdjustChoice;
    struct Case {
        const char* name;
        C choice;
        std::string value;
    };
    const Case cases[] = {
        {"add", C::Add, "2"},
        {"normalize", C::Normalize, ""},
        {"logarithms", C::Logarithms, ""},
        {"differencing", C::Differencing, ""},
    };
    // Two years of day numbers 1..31, 62 values, which become series 13.
    std::vector<double> days;
    for (int y = 0; y < 2; ++y)
        for (int d = 1; d <= 31; ++d) days.push_back(d);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws.FreeData();
        ws.SeriesMode = 31;
        ws.FileKind = 31;
        ws.SeriesCount = 13;
        for (int m = 1; m <= 12; ++m) {
            std::vector<double> v;
            // The months vary with the day, i mod 7, so normalizing and logarithms have spread and
            // positive values to work with.
            for (size_t i = 0; i < days.size(); ++i) v.push_back(m + 0.5 * double(i % 7));
            ws.SeriesList[size_t(m)] = Make(1991, v);
        }
        ws.SeriesList[13] = Make(1991, days);
        const std::vector<double> january = Xs(ws.SeriesList[1]);
        PeriodAdjustOptions o;
        o.Choice = c.choice;
        o.ValueText = c.value;
        std::string problem;
        // Slot 13 holds the day numbers, so adjusting it alone is refused, and no file is written.
        EXPECT_FALSE(AdjustShownSeries(ws, o, 13, problem));
        EXPECT_EQ(problem, " The day numbers of a daily file are not adjusted ");
        EXPECT_FALSE(adjusted());
        // The whole file is adjusted and raises two dialogs: the change message and then the
        // saving of the daily values.
        desk.expect(Changed, platform::Answer::OK);  // for the last month
        desk.expect("Daily values saving", platform::Answer::OK);
        std::vector<std::string> report;
        ASSERT_TRUE(AdjustAllSeriesByPeriod(ws, o, report, problem)) << problem;
        EXPECT_EQ(Xs(ws.SeriesList[13]), days);
        EXPECT_NE(Xs(ws.SeriesList[1]), january);
        // Only an adjustment by a value reports one line per month; the other operations write
        // just the two header lines.
        EXPECT_EQ(report.size(), c.choice == C::Add ? 2u + 12u : 2u);  // a line a month for a value
        // Removed so that the check after the next case's refusal starts from no file.
        std::filesystem::remove(path("Adjusted.txt"));
    }
}

} // namespace

// Adding an amount keeps the decimals of the data and of the amount: the
// values are the decimal sums, not sums with binary residue (0.0259260000000001),
// so that Adjusted.txt holds them as such.
TEST_F(PeriodAdjustment, AddedAmountsKeepTheDecimalsOfDataAndAmount) {
    const std::vector<double> data = {0.1, 9.3, 7.7, 10.2, M, 9.9, 0.3};
    struct Case {
        const char* amount;
        int decimals;  // of the sums; -1: the sums as the arithmetic gives them
    } cases[] = {{"0.2", 1}, {"-7.4074", 4}, {"2", 1}, {"0.003", 3}, {"1e-1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ws.FreeData();
        ws.SeriesMode = ws.FileKind = 1;
        ws.CurrentSeries = Make(1961, data);
        PeriodAdjustOptions o;
        o.Choice = PeriodAdjustChoice::Add;
        o.ValueText = c.amount;
        o.KeepValueField = true;
        desk.expect(Changed, platform::Answer::OK);
        std::string problem;
        ASSERT_TRUE(AdjustShownSeries(ws, o, 1, problem)) << problem;
        // The amount as ParseReal reads the same text, so that the expected sums use the value the
        // adjustment used.
        const double amount = *ParseReal(c.amount);
        const std::vector<double> now = Xs(ws.CurrentSeries);
        for (size_t i = 0; i < data.size(); ++i) {
            if (data[i] == M) {
                EXPECT_EQ(now[i], M);
                continue;
            }
            const double sum = data[i] + amount;
            // RoundToDigits with -decimals rounds each sum to that many decimals; for example, 0.1
            // + 0.2 is expected as 0.3 rather than the binary sum.
            EXPECT_EQ(now[i], c.decimals < 0 ? sum : RoundToDigits(-c.decimals, sum)) << i;
            if (c.decimals >= 0) {
                // The exact text of the stored double must show no more decimals than the case
                // allows, so that a value such as 0.0259260000000001 is not hidden by formatting.
                const std::string text = ExactRealText(now[i]);
                const size_t point = text.find('.');
                EXPECT_TRUE(point == std::string::npos || int(text.size() - point - 1) <= c.decimals) << text;
            }
        }
    }
}

// A mean or a deviation that is 0 but for the rounding of the arithmetic
// (0.1 + 0.2 - 0.3 is 5.6e-17, the deviation of 0.1, 0.1, 0.1 is about
// 1e-17) is no divisor: dividing by it made a factor of 5.4e16 out of the
// period mean, or turned a constant series into missing values. Each is
// refused with its reason, and the series stays as it was.
TEST_F(PeriodAdjustment, DivisorsOfRoundingResidueAreRefused) {
    using C = PeriodAdjustChoice;
    struct Case {
        const char* name;
        C choice;
        bool averages, certain;
        std::vector<double> values;
        const char* message;
    };
    // 0.1 + 0.2 - 0.3 sums to a residue and not to 0. A single value has no deviation over n - 1,
    // and a constant series has a deviation of exactly 0; each must be refused.
    const Case cases[] = {
        {"multiply, mean of residue", C::Multiply, true, false, {0.1, 0.2, -0.3}, "is 0: the series cannot be divided"},
        {"normalize a period, deviation of residue", C::Normalize, false, true, {0.1, 0.1, 0.1}, "standard deviation"},
        {"normalize the series, deviation of residue", C::Normalize, false, false, {0.1, 0.1, 0.1}, "standard deviation"},
        {"normalize the series, constant", C::Normalize, false, false, {5, 5, 5, M}, "standard deviation"},
        {"normalize the series, one value", C::Normalize, false, false, {M, 5, M}, "standard deviation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = 1;
        ws.CurrentSeries = Make(1961, c.values);
        ws.DataModified = false;
        PeriodAdjustOptions o;
        o.Choice = c.choice;
        o.Averages = c.averages;
        o.CertainPeriod = c.certain;
        o.PeriodBegin = 1961;
        o.PeriodEnd = 1990;
        std::string problem;
        EXPECT_FALSE(AdjustShownSeries(ws, o, 0, problem));
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
        // The values must equal the input exactly: a refusal may not turn them into missing codes.
        EXPECT_EQ(Xs(ws.CurrentSeries), c.values);
        EXPECT_FALSE(adjusted());
        EXPECT_FALSE(ws.DataModified);
        ZrusFrontu(ws.CurrentSeries);
    }
    // A small mean of values that really have it is divided by.
    ws.SeriesMode = 1;
    // A true mean of 0.1 / 3 passes the zero check and gives the factor 1 / 0.0333 = 30.
    ws.CurrentSeries = Make(1961, {0.1, 0.2, -0.2});
    PeriodAdjustOptions o;
    o.Choice = C::Multiply;
    o.Averages = true;
    o.PeriodBegin = 1961;
    o.PeriodEnd = 1990;
    std::string problem;
    EXPECT_EQ(PeriodValueText(o, ws, 0, problem), "30.0000");
    EXPECT_EQ(problem, "");
}
