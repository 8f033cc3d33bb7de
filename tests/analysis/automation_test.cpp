// The automation without windows: periods of the scan, the characteristics
// gathered per series (against straightforward twins), the item numbers and
// list files of the batch mode, one-to-one reference names, and the report
// file with its names.

#include "analysis/automation.h"
#include "analysis/automation_report.h"
#include "core/descriptive.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

using series_builders::Make;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class AutomationTest : public testing_support::SeriesHomeTest {};

std::string fixed(double v, int decimals) { return FormatNumber(0, uint8_t(decimals), v); }

// The value fields of a gathered part ("a ; b ; ").
std::vector<std::string> fields(const std::string& part) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = part.find(" ; ", start);
        if (end == std::string::npos) break;
        out.push_back(part.substr(start, end - start));
        start = end + 3;
    }
    return out;
}

} // namespace

TEST_F(AutomationTest, ScanGivesCommonAndWholePeriods) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> periods;
        int32_t commonStart, commonEnd, wholeStart, wholeEnd;
        const char* commonText;
        const char* wholeText;
    };
    const Case cases[] = {
        {{{1961, 2000}, {1951, 1990}, {1971, 2010}}, 1971, 1990, 1951, 2010, "(20 y.)", "(60 y.)"},
        {{{1951, 1960}, {1971, 1980}}, 0, 0, 1951, 1980, "(0y.)", "(30 y.)"},
        {{{1961, 1961}}, 1961, 1961, 1961, 1961, "(1 y.)", "(1 y.)"},
    };
    for (const Case& c : cases) {
        AutomationScan scan;
        int32_t counts = 1;
        for (auto [first, last] : c.periods) scan.Add(counts++, first, last - first + 1);
        scan.Finish();
        EXPECT_EQ(scan.CommonStartYear, c.commonStart);
        EXPECT_EQ(scan.CommonEndYear, c.commonEnd);
        EXPECT_EQ(scan.WholeStartYear, c.wholeStart);
        EXPECT_EQ(scan.WholeEndYear, c.wholeEnd);
        EXPECT_EQ(PeriodYearsText(scan.CommonStartYear, scan.CommonEndYear), c.commonText);
        EXPECT_EQ(PeriodYearsText(scan.WholeStartYear, scan.WholeEndYear), c.wholeText);
        EXPECT_EQ(scan.MinSeriesCount, 1);
        EXPECT_EQ(scan.MaxSeriesCount, int32_t(c.periods.size()));
    }
}

TEST_F(AutomationTest, SeriesYearsRoundHalvesToEven) {
    struct Case { int32_t nodes; int mode; int32_t years; };
    const Case cases[] = {{40, 1, 40}, {480, 11, 40}, {18, 11, 2}, {30, 11, 2}, {42, 12, 4},
                          {31 * 3, 31, 3}, {46, 31, 1}};
    for (const Case& c : cases) EXPECT_EQ(SeriesYears(c.nodes, c.mode), c.years) << c.nodes << " " << c.mode;
}

TEST_F(AutomationTest, CharacteristicsMatchStraightforwardTwins) {
    Dec_Places = 1;
    Stat_Pop = true;
    Missing_Values = -999.0;
    // A missing value in the middle: every statistic works without it.
    const std::vector<double> xs = {8.1, 8.4, -999.0, 7.9, 9.2, 8.8, 7.5, 9.9, 8.0, 8.6, 9.4, 8.2};
    std::vector<double> v;
    for (double x : xs)
        if (x != -999.0) v.push_back(x);
    const double n = double(v.size());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    double ss = 0.0;
    for (double x : v) ss += (x - mean) * (x - mean);
    const double sd = std::sqrt(ss / (n - 1));
    // The trend runs against each value's own position: the gap keeps its
    // place.
    double st = 0.0, stt = 0.0, sx = 0.0;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == -999.0) continue;
        const double t = double(i + 1);
        st += t;
        stt += t * t;
        sx += t * xs[i];
    }
    const double tm = st / n;
    const double slope = (sx - n * tm * mean) / (stt - n * tm * tm);
    Series s = keep(Make(1961, xs));
    const std::vector<std::string> expected = {
        fixed(mean, 4), fixed(sd, 4), fixed(*std::max_element(v.begin(), v.end()), 4),
        fixed(*std::min_element(v.begin(), v.end()), 4), fixed(slope, 4)};
    for (int item = 1; item <= 5; ++item) {
        std::string part;
        ASSERT_EQ(CharacteristicsPart(ws, item, {s, s}, 1, part), GatherOutcome::Done);
        EXPECT_EQ(fields(part), std::vector<std::string>(2, expected[size_t(item - 1)])) << "item " << item;
        EXPECT_EQ(ws.MissingInTest, 0) << "the lock is released after each series";
    }
    // Spearman rs against time, from average ranks.
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (size_t k = i; k <= j; ++k) rank[order[k]] = (double(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    double dsq = 0.0;
    for (size_t i = 0; i < v.size(); ++i) dsq += (rank[i] - double(i + 1)) * (rank[i] - double(i + 1));
    const double rs = 1.0 - 6.0 * dsq / (n * (n * n - 1.0));
    // rs is read from the test's own text, which carries two more decimals
    // than the data.
    std::string part;
    ASSERT_EQ(CharacteristicsPart(ws, 6, {s}, 1, part), GatherOutcome::Done);
    EXPECT_EQ(fields(part), std::vector<std::string>{SpearmanValueText(RoundToDigits(-3, rs), int32_t(n), 1)});
}

namespace {

// The least-squares slope of the values against their positions 1..N in the
// series, the missing ones left out where they stand.
double slopeAgainstPositions(const std::vector<double>& xs) {
    double n = 0.0, st = 0.0, sx = 0.0;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == -999.0) continue;
        n += 1.0;
        st += double(i + 1);
        sx += xs[i];
    }
    const double tm = st / n, xm = sx / n;
    double sxy = 0.0, stt = 0.0;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == -999.0) continue;
        const double dt = double(i + 1) - tm;
        sxy += dt * (xs[i] - xm);
        stt += dt * dt;
    }
    return sxy / stt;
}

} // namespace

TEST_F(AutomationTest, TrendOfASeriesWithGapsRunsAgainstTheTimeStepsOfItsValues) {
    Missing_Values = -999.0;
    Dec_Places = 6;
    const double M = -999.0;
    // Annual 1961-1990 without 1975 and 1982-1984: a rising series whose
    // trend is pulled up when the values after the gaps are moved earlier.
    std::vector<double> annual;
    for (int y = 1961; y <= 1990; ++y) {
        const bool gap = y == 1975 || (y >= 1982 && y <= 1984);
        annual.push_back(gap ? M : 8.0 + 0.02 * (y - 1961) + ((y * 7) % 5) * 0.1);
    }
    // Monthly: three years, two months missing; a time step is a month.
    std::vector<double> monthly;
    for (int k = 0; k < 36; ++k) monthly.push_back(k == 4 || k == 17 ? M : 1.0 + 0.05 * k + (k % 3) * 0.2);
    // The February of a daily file, 1991-1993: 31 rows a year, the days the
    // calendar lacks hold no value (29-31 in 1991 and 1993, 30-31 in 1992)
    // and a day of 1992 is missing. The rows keep their places.
    std::vector<double> february;
    for (int year = 1991; year <= 1993; ++year)
        for (int day = 1; day <= 31; ++day) {
            const int days = year == 1992 ? 29 : 28;
            const bool missing = day > days || (year == 1992 && day == 10);
            february.push_back(missing ? M : 0.3 * (year - 1991) + (day % 4) * 0.5);
        }
    // A date series: a value a day, two days missing.
    std::vector<double> days;
    for (int d = 0; d < 40; ++d) days.push_back(d == 6 || d == 21 ? M : 5.0 - 0.04 * d + (d % 6) * 0.3);
    struct Case {
        const char* name;
        std::vector<double> values;
        double first;
        int mode;
        bool dates;
    };
    const Case cases[] = {
        {"annual", annual, 1961, 1, false},
        {"monthly", monthly, 1961, 11, false},
        {"daily", february, 1991, 31, false},
        {"dates", days, 32, 1, true},
    };
    for (const Case& c : cases) {
        Series s = keep(Make(c.first, c.values));
        ws.SeriesMode = uint8_t(c.mode);
        ws.DateSeries = c.dates;
        std::string part;
        ASSERT_EQ(CharacteristicsPart(ws, 5, {s}, c.mode, part), GatherOutcome::Done) << c.name;
        const std::vector<std::string> got = fields(part);
        ASSERT_EQ(got.size(), 1u) << c.name << ": " << part;
        const double expected = slopeAgainstPositions(c.values);
        EXPECT_NEAR(std::stod(got[0]), expected, 1e-6) << c.name;
        // The fault this guards: the slope of the values moved together.
        std::vector<double> compacted;
        for (double v : c.values)
            if (v != M) compacted.push_back(v);
        EXPECT_GT(std::fabs(slopeAgainstPositions(compacted) - expected), 1e-4) << c.name;
        EXPECT_EQ(ws.MissingInTest, 0) << c.name;
        // The series keeps its gaps in place.
        EXPECT_EQ(series_builders::Xs(s), c.values) << c.name;
    }
    ws.DateSeries = false;
}

TEST_F(AutomationTest, TrendOfASeriesWithoutGapsIsTheFitAgainstItsPositions) {
    // The values as they stand give what they always gave, also near the
    // top of the number range.
    Missing_Values = -999.0;
    Dec_Places = 1;
    const std::vector<std::vector<double>> series = {
        {8.1, 8.4, 7.9, 9.2, 8.8, 7.5, 9.9, 8.0, 8.6, 9.4, 8.2},
        {-3.0, -2.5},
        {1e300, 1.2e300, 0.9e300, 1.4e300, 1.3e300},
    };
    for (const std::vector<double>& xs : series) {
        Series s = keep(Make(1961, xs));
        double b0 = 0.0, b1 = 0.0;
        LinRegrese(0, s, b0, b1);
        std::string part;
        ASSERT_EQ(CharacteristicsPart(ws, 5, {s}, 1, part), GatherOutcome::Done);
        EXPECT_EQ(part, FormatNumber(0, 4, b1, 1) + " ; ") << xs.front();
        EXPECT_EQ(part, FormatNumber(0, 4, slopeAgainstPositions(xs), 1) + " ; ") << xs.front();
    }
}

TEST_F(AutomationTest, SeriesWithoutEnoughValuesGiveTheMissingCode) {
    Dec_Places = 1;
    Stat_Pop = true;
    Missing_Values = -999.0;
    const std::string code = "-999.0000";
    Series none = keep(Make(1961, {-999.0, -999.0, -999.0}));
    Series one = keep(Make(1961, {-999.0, 5.0}));
    Series two = keep(Make(1961, {4.0, 5.0}));
    struct Case { int item; Series series; std::string value; };
    const Case cases[] = {
        {1, none, code}, {2, none, code}, {3, none, code}, {4, none, code}, {5, none, code}, {6, none, code},
        {2, one, code}, {5, one, code}, {6, two, code},
        {1, one, "5.0000"}, {3, two, "5.0000"}, {7, none, "/"},
    };
    for (const Case& c : cases) {
        std::string part;
        ASSERT_EQ(CharacteristicsPart(ws, c.item, {c.series}, 1, part), GatherOutcome::Done);
        EXPECT_EQ(fields(part), std::vector<std::string>{c.value}) << "item " << c.item;
    }
}

TEST_F(AutomationTest, OutliersAreNamedByTheirYearsAndLeaveTheDataOnScreenAlone) {
    // 1965 is missing: the outlier of 1968 stands at position 7 of the
    // values without it and must still be named 1968.
    Dec_Places = 1;
    Missing_Values = -999.0;
    Series s = keep(Make(1961, {1, 2, 1, 2, -999.0, 1, 2, 50, 1, 2}));
    Workspace& program = ProgramWorkspace();
    program.ResultLines = {"shown"};
    std::string outliers, spearman;
    ASSERT_EQ(CharacteristicsPart(ws, 7, {s}, 1, outliers), GatherOutcome::Done);
    EXPECT_EQ(outliers, "1968 (50.0),  ; ");
    // The Spearman test writes report lines: none of them reaches a workspace.
    ASSERT_EQ(CharacteristicsPart(ws, 6, {s}, 1, spearman), GatherOutcome::Done);
    EXPECT_EQ(ws.MissingInTest, 0);
    EXPECT_EQ(program.MissingInTest, 0);
    EXPECT_EQ(program.ResultLines, std::vector<std::string>{"shown"});
    EXPECT_TRUE(ws.ResultLines.empty());
}

TEST_F(AutomationTest, SpearmanMarksSignificantValues) {
    Dec_Places = 1;
    Missing_Values = -999.0;
    struct Case { double rs; int32_t n; std::string text; };
    const Case cases[] = {
        {0.6, 12, "0.6000 *"},   // t = 0.6 sqrt(10 / 0.64) = 2.37 > 2.23
        {0.5, 12, "0.5000"},     // t = 1.83
        {-0.6, 12, "-0.6000 *"},
        {1.0, 3, "1.0000 *"},    // a perfect rank order
        {0.9, 2, "-999.0000"},   // m = 0: no test
        {0.9, 1, "-999.0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(SpearmanValueText(c.rs, c.n, 1), c.text) << c.rs << " " << c.n;
}

TEST_F(AutomationTest, AnotherComputationHoldingMissingValuesLocksTheGathering) {
    Series s = keep(Make(1961, {1.0, 2.0, 3.0}));
    ws.MissingInTest = 2;
    std::string part = "kept";
    EXPECT_EQ(CharacteristicsPart(ws, 1, {s}, 1, part), GatherOutcome::Locked);
    EXPECT_EQ(part, "kept");
    ws.MissingInTest = 0;
}

TEST_F(AutomationTest, YearAndSeriesParts) {
    Dec_Places = 1;
    Series s = keep(Make(1961, {1.5, 2.0, 3.0}));
    struct Case { int32_t year; std::string part; };
    const Case cases[] = {{1961, "1.5 ; "}, {1963, "3.0 ; "}, {1964, "-999.0 ; "}, {1959, "-999.0 ; "}};
    for (const Case& c : cases) EXPECT_EQ(YearValuesPart({s}, c.year, 1), c.part) << c.year;
    EXPECT_EQ(YearValuesPart({s, nullptr}, 1962, 1), "2.0 ; -999.0 ; ");
    EXPECT_EQ(SeriesValuesPart(nullptr, 3, 1), " >3.: Not Available ");
    EXPECT_EQ(SeriesValuesPart(s, 1, 1), " >1.: Start year: 1961: 1.5 ; 2.0 ; 3.0 ; ");
}

TEST_F(AutomationTest, YearOfMonthlyAndDailyDataGivesEveryStepOfThatYear) {
    Dec_Places = 1;
    // Monthly: 30 months from January 1961, value = 100 + the month's
    // number counted from January 1961 (1-based).
    std::vector<double> months;
    for (int k = 1; k <= 30; ++k) months.push_back(100 + k);
    Series m = keep(Make(1961, months));
    // A monthly series that starts in April 1961 (a part cut from a longer
    // one): its first value is April.
    Series april = keep(Make(1961, {7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0}));
    april->X = 1961.0 + 3.0 / 12.0;
    auto expectMonths = [&](Series s, int32_t year, const std::vector<double>& expected) {
        const std::vector<std::string> got = fields(YearValuesPart({s}, year, 11));
        std::vector<std::string> want;
        for (double v : expected) want.push_back(FormatNumber(0, 1, v, 11));
        EXPECT_EQ(got, want) << year;
    };
    std::vector<double> y1962, y1963, none(12, -999.0);
    for (int k = 13; k <= 24; ++k) y1962.push_back(100 + k);
    for (int k = 25; k <= 36; ++k) y1963.push_back(k <= 30 ? 100 + k : -999.0);
    expectMonths(m, 1962, y1962);
    expectMonths(m, 1963, y1963);  // ends with June
    expectMonths(m, 1964, none);
    expectMonths(m, 1960, none);
    // The year of the first value of a series that starts in April: the
    // months January to March lie before it.
    expectMonths(april, 1961, {-999, -999, -999, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    expectMonths(april, 1962, {16, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999});
    // Two series: twelve fields each.
    EXPECT_EQ(fields(YearValuesPart({m, nullptr}, 1961, 11)).size(), 24u);

    // Daily: the months of a daily file hold 31 rows a year; the days the
    // calendar lacks (30 February, 31 April, ...) are no values.
    std::vector<Series> daily;
    for (int month = 1; month <= 12; ++month) {
        std::vector<double> rows;
        for (int year = 1991; year <= 1992; ++year)
            for (int day = 1; day <= 31; ++day) rows.push_back(year == 1992 ? month * 100 + day : 0.5);
        daily.push_back(keep(Make(1991, rows)));
    }
    const std::vector<std::string> got = fields(YearValuesPart(daily, 1992, 31));
    std::vector<std::string> want;
    const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 1992 is a leap year
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= lengths[month - 1]; ++day) want.push_back(FormatNumber(0, 1, month * 100 + day, 31));
    EXPECT_EQ(got, want);
    EXPECT_EQ(fields(YearValuesPart(daily, 1991, 31)).size(), 365u);  // 1991 is no leap year
    // Annual data: one value a series, as before.
    EXPECT_EQ(YearValuesPart({keep(Make(1961, {1.5, 2.0}))}, 1962, 1), "2.0 ; ");
}

// Date series: the year typed is a calendar year; the series gives the
// value of every date of that year it holds. 20 December 2004 is day 355 of
// 2004 and serial day 38341 (from 30 December 1899).
TEST_F(AutomationTest, YearOfADateSeriesIsACalendarYear) {
    Dec_Places = 1;
    Workspace dates;
    dates.SeriesMode = 1;
    dates.DateSeries = true;
    dates.FirstDateValue = 38341.0;
    dates.FirstDateDay = 355;
    std::vector<double> v;
    for (int k = 0; k < 20; ++k) v.push_back(100 + k);  // 20 December 2004 .. 8 January 2005
    Series s = keep(Make(355, v));
    auto part = [&](const std::vector<double>& values) {
        std::string t;
        for (double x : values) t += FormatNumber(0, 1, x, 1) + " ; ";
        return t;
    };
    EXPECT_EQ(YearValuesPart({s}, 2004, dates), part({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}));
    EXPECT_EQ(YearValuesPart({s}, 2005, dates), part({112, 113, 114, 115, 116, 117, 118, 119}));
    EXPECT_EQ(YearValuesPart({s, nullptr}, 2006, dates), part({-999, -999}));
    // The day numbers are no years.
    EXPECT_EQ(YearValuesPart({s}, 355, dates), part({-999}));
    EXPECT_EQ(AutomationLinePrefix("/d/dates.txt", s, dates), "dates.txt (2004-2005):  ");
    int32_t y0 = 0, y1 = 0;
    ASSERT_TRUE(SeriesYearsOf(s, dates, y0, y1));
    EXPECT_EQ(std::make_pair(y0, y1), std::make_pair(2004, 2005));

    // The transposed output: a row for each date of 2004 and 2005, the
    // series' values at theirs.
    const auto rows = TransposedDateRows(2004, 2005);
    ASSERT_EQ(rows.size(), 366u + 365u);
    EXPECT_EQ(rows.front().Label, "04/01/01");
    EXPECT_EQ(rows.back().Label, "05/12/31");
    const auto column = TransposedDateColumn(s, rows, dates);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Row r is 1 January 2004 + r days; 20 December 2004 is row 354.
        const double expected = r >= 354 && r < 374 ? 100.0 + double(r - 354) : -999.0;
        EXPECT_EQ(column[r], expected) << rows[r].Label;
    }
    // The series of a date file starts at its first date.
    EXPECT_EQ(SeriesValuesPart(s, 1, dates).substr(0, 35), " >1.: Start year: 04/12/20: 100.0 ;");
    // Annual data keep their whole years.
    Workspace annual;
    annual.SeriesMode = 1;
    Series a = keep(Make(1961, {1.0, 2.0, 3.0}));
    EXPECT_EQ(AutomationLinePrefix("/d/a.txt", a, annual), "a.txt (1961-1963):  ");
    EXPECT_EQ(YearValuesPart({a}, 1962, annual), "2.0 ; ");
}

// The prefix of the data in hand names the calendar years its values lie
// in, on every kind of data: the years are counted here from the first
// value's own month, day or date, not taken from the axis.
TEST_F(AutomationTest, LinePrefixOfTheDataInHandNamesCalendarYears) {
    struct Case {
        const char* what;
        uint8_t mode;
        double firstTime;
        int count;
        int firstMonth;  // 1-based month (monthly), else 0
        int firstRow;    // 0-based row of a daily year, else 0
        std::string expected;
    };
    // Monthly: the n-th value from month m (1-based) of year y lies in year
    // y + (m - 1 + n - 1) / 12; daily: rows of 31 a year the same way.
    auto monthlyLast = [](int y, int m, int n) { return y + (m - 1 + n - 1) / 12; };
    auto dailyLast = [](int y, int row, int n) { return y + (row + n - 1) / 31; };
    const std::vector<Case> cases = {
        {"annual", 1, 1961, 40, 0, 0, "a.txt (1961-2000):  "},
        {"annual, one value", 1, 1961, 1, 0, 0, "a.txt (/):  "},
        {"monthly from January", 11, 1961, 480, 1, 0,
         "a.txt (1961-" + std::to_string(monthlyLast(1961, 1, 480)) + "):  "},
        // Twelve months from July reach into the next year; a differenced
        // series starts in February and its 479 values end in 2000.
        {"monthly from July", 11, 1961.5, 12, 7, 0,
         "a.txt (1961-" + std::to_string(monthlyLast(1961, 7, 12)) + "):  "},
        {"monthly from February", 11, 1961 + 1.0 / 12, 479, 2, 0,
         "a.txt (1961-" + std::to_string(monthlyLast(1961, 2, 479)) + "):  "},
        {"daily", 31, 1991, 4 * 31, 0, 0, "a.txt (1991-" + std::to_string(dailyLast(1991, 0, 124)) + "):  "},
        {"daily from row 5", 31, 1991 + 4.0 / 31, 31, 0, 4,
         "a.txt (1991-" + std::to_string(dailyLast(1991, 4, 31)) + "):  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace w;
        w.SeriesMode = c.mode;
        Series s = keep(Make(c.firstTime, std::vector<double>(size_t(c.count), 1.0)));
        EXPECT_EQ(AutomationLinePrefix("/d/a.txt", s, w), c.expected);
        // Annual data and monthly or daily data from January keep the form
        // the prefix has always had.
        if (c.firstMonth <= 1 && c.firstRow == 0) {
            EXPECT_EQ(AutomationLinePrefix("/d/a.txt", s, w), AutomationLinePrefix("/d/a.txt", s, c.mode));
        }
    }
    // A date series from 10 December 2005 (serial day 38696, day 344 of the
    // year): 40 days end on 18 January 2006, day 383 counted on.
    Workspace dates;
    dates.SeriesMode = 1;
    dates.DateSeries = true;
    dates.FirstDateValue = 38696.0;
    dates.FirstDateDay = 344;
    Series d = keep(Make(344, std::vector<double>(40, 1.0)));
    EXPECT_EQ(AutomationLinePrefix("/d/dated.txt", d, dates), "dated.txt (2005-2006):  ");
    EXPECT_EQ(AutomationLinePrefix("/d/dated.txt", d, 1), "dated.txt (344-383):  ");  // day numbers: no years
}

TEST_F(AutomationTest, LinePrefixNamesFileAndPeriod) {
    std::vector<double> forty(40, 1.0), monthly(480, 1.0);
    Series annual = keep(Make(1961, forty));
    Series months = keep(Make(1961, monthly));
    Series single = keep(Make(1961, {1.0}));
    EXPECT_EQ(AutomationLinePrefix("/d/a.txt", annual, 1), "a.txt (1961-2000):  ");
    EXPECT_EQ(AutomationLinePrefix("/d/m.txt", months, 11), "m.txt (1961-2000):  ");
    EXPECT_EQ(AutomationLinePrefix("/d/s.txt", single, 1), "s.txt (/):  ");
    EXPECT_EQ(AutomationLinePrefix("/d/n.txt", nullptr, 1), "n.txt (/):  ");
}

TEST_F(AutomationTest, HeaderLines) {
    EXPECT_EQ(AutomationHeaderLine(1, 1975, 0, ""), "Selecting Year > 1975 < from all open files:");
    EXPECT_EQ(AutomationHeaderLine(2, 0, 3, ""), "Selecting Series > 3 < from all open files:");
    EXPECT_EQ(AutomationHeaderLine(3, 0, 0, "Averages"), "Selecting Averages from all open files:");
    EXPECT_EQ(AutomationMergeLine(2, false, false, "/d/ref.txt"),
              "Using Differences (2-1) ;  Comparative files: /d/ref.txt");
    EXPECT_EQ(AutomationMergeLine(3, false, true, "r_...txt"), "Using Ratios (2/1) ;  Comparative files: r_...txt");
    EXPECT_EQ(AutomationMergeLine(3, true, true, "x"),
              "Using  ln - Ratios (2/1) (i.e. differences of ln(orig.series) ) ;  Comparative files: x");
}

TEST_F(AutomationTest, ItemNumbersOfTheSettings) {
    struct Case { const char* text; std::vector<int> numbers; };
    // A field that is not a whole number makes the list no list: nothing
    // runs on a guess.
    const Case cases[] = {{"1, 3", {1, 3}},     {"1,,3", {1, 3}},     {"0", {0}},         {"", {}},
                          {"14,200", {14, 200}}, {" 7 ,\t8\t", {7, 8}}, {" 12abc,x", {}},  {"1;2", {}},
                          {"1 2", {}},           {"1,x", {}},          {"1,-2", {}},       {"1,2.5", {}},
                          {"99999999999999999999", {100000}}};
    for (const Case& c : cases) EXPECT_EQ(AutomationItemNumbers(c.text), c.numbers) << c.text;
}

TEST_F(AutomationTest, BatchListNamesTakeTheListFolder) {
    const std::string text = "a.txt\r\n\r\n  /abs/b.txt  \r\nsub/c.txt\n   \nlast.txt";
    EXPECT_EQ(BatchListNames("/home/x/list.txt", text),
              (std::vector<std::string>{"/home/x/a.txt", "/abs/b.txt", "sub/c.txt", "/home/x/last.txt"}));
    EXPECT_EQ(BatchListNames("list.txt", "a.txt\r\n"), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(BatchListNames("list.txt", "\r\n\n").empty());
}

TEST_F(AutomationTest, ListFilesAreReadAsTextInPieces) {
    // The file is read in blocks of 64 KiB: names, "\r\n" line ends and
    // characters cut by a block's end, and long lines across several
    // blocks, read as in one piece.
    const std::string folder = (home() / "lists").string();
    std::filesystem::create_directories(folder);
    const std::string list = folder + "/list.txt";
    const size_t block = 64 * 1024;
    auto padTo = [](std::string& text, size_t at) {
        // Names of ten characters up to just before `at`.
        while (text.size() + 11 <= at) text += "pad_00.txt\n";
        text.append(at - text.size(), '\n');
    };
    for (size_t shift : {size_t(0), size_t(1), size_t(2), size_t(3)}) {
        std::string text;
        padTo(text, block - 3 + shift);
        // Three bytes of UTF-8 ("\u00e9" and a "\r\n") across the block's end.
        text += "st\xc3\xa9.txt\r\n";
        std::string longLine(MaxListLineLength + 1, 'x');
        text += longLine + "\n";
        text += std::string(3 * block, 'y') + "\r\n";  // over several blocks
        text += std::string(MaxListLineLength, 'z') + "\r\nlast.txt";
        WriteFile(list, text);
        const BatchList read = ReadBatchList(list);
        SCOPED_TRACE(shift);
        EXPECT_EQ(read.Problem, "");
        ASSERT_GE(read.Names.size(), 3u);
        const size_t pads = read.Names.size() - 3;
        EXPECT_EQ(read.Names[pads], folder + "/st\xc3\xa9.txt");
        EXPECT_EQ(read.Names[pads + 1], folder + "/" + std::string(MaxListLineLength, 'z'));
        EXPECT_EQ(read.Names.back(), folder + "/last.txt");
        EXPECT_EQ(read.LongLineCount, 2u);
        ASSERT_EQ(read.LongLines.size(), 2u);
        const size_t lines = size_t(std::count(text.begin(), text.begin() + long(block - 3 + shift), '\n'));
        EXPECT_EQ(read.LongLines[0], lines + 2);
        EXPECT_EQ(read.LongLines[1], lines + 3);
        EXPECT_EQ(BatchListNames(list, text), read.Names);
    }

    // Not text: refused with the line, also far into the file, and no name
    // comes out of it; only the first long lines are kept by number.
    struct Refused {
        std::string text;
        std::string problem;
    };
    std::string late;
    padTo(late, 3 * block + 5);
    const size_t lateLine = size_t(std::count(late.begin(), late.end(), '\n')) + 1;
    std::string many;
    for (size_t i = 0; i < MaxListedLongLines + 5; ++i) many += std::string(MaxListLineLength + 1, 'x') + "\n";
    const Refused refused[] = {
        {"a.txt\n\x7f" "ELF\x02\x01", "not a text file: the control character 0x7F in line 2"},
        {std::string("a.txt\nb\0c.txt\n", 14), "not a text file: a NUL byte in line 2"},
        {late + "\x01", "not a text file: the control character 0x01 in line " + std::to_string(lateLine)},
    };
    for (const Refused& r : refused) {
        WriteFile(list, r.text);
        const BatchList read = ReadBatchList(list);
        EXPECT_EQ(read.Problem, r.problem);
        EXPECT_TRUE(read.NotText);
        EXPECT_TRUE(read.Names.empty());
    }
    // Names in an 8-bit code page are their bytes, also where a byte looks
    // like the start of a UTF-8 character cut by the block's end or the line's.
    {
        std::string text;
        padTo(text, block - 1);
        text += "\xc3\n";
        text += "Brno_\xe9.txt\r\n\x8e" "atec_\x9aum.txt\nx\xe2\x82\nst\xc3\xa9.txt\n";
        WriteFile(list, text);
        const BatchList read = ReadBatchList(list);
        EXPECT_EQ(read.Problem, "");
        ASSERT_GE(read.Names.size(), 5u);
        const std::vector<std::string> last(read.Names.end() - 5, read.Names.end());
        EXPECT_EQ(last, (std::vector<std::string>{folder + "/\xc3", folder + "/Brno_\xe9.txt",
                                                  folder + "/\x8e" "atec_\x9aum.txt", folder + "/x\xe2\x82",
                                                  folder + "/st\xc3\xa9.txt"}));
    }
    WriteFile(list, many + "a.txt\n");
    const BatchList longOnes = ReadBatchList(list);
    EXPECT_EQ(longOnes.LongLineCount, MaxListedLongLines + 5);
    EXPECT_EQ(longOnes.LongLines.size(), MaxListedLongLines);
    EXPECT_EQ(longOnes.Names, std::vector<std::string>{folder + "/a.txt"});

    const BatchList missing = ReadBatchList(folder + "/none.txt");
    EXPECT_FALSE(missing.Problem.empty());
    EXPECT_FALSE(missing.NotText);
}

TEST_F(AutomationTest, OneToOneReferenceNames) {
    struct Case { const char* candidate; const char* mask; const char* expected; };
    const Case cases[] = {
        {"/d/stat1.txt", "ref_,.txt", "/d/ref_stat1.txt"},
        {"/d/st.a.txt", ",_r.txt", "/d/st_r.txt"},          // cut at the first point
        {"/d/s1.txt", "../ref/,.txt", "/w/../ref/s1.txt"},  // a climbing mask is taken from the current directory
        {"s1.txt", "r_,.txt", "r_s1.txt"},
        {"/d/s1.txt", "r?_,.txt", "/d/r?_s1.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(OneToOneReference(c.candidate, c.mask, "/w"), c.expected) << c.mask;
    EXPECT_EQ(MaskCaption("ref_,.txt"), "ref_....txt");
}

TEST_F(AutomationTest, TransposedRowsAndColumns) {
    Dec_Places = 1;
    const auto annual = TransposedRows(1961, 1963, 1);
    ASSERT_EQ(annual.size(), 3u);
    EXPECT_EQ(annual[2].Label, "1963");
    const auto months = TransposedRows(1961, 1962, 11);
    ASSERT_EQ(months.size(), 24u);
    EXPECT_EQ(months[0].Label, "1961/01");
    EXPECT_EQ(months[23].Label, "1962/12");
    std::vector<double> thirteen;
    for (int i = 1; i <= 13; ++i) thirteen.push_back(i);
    Series early = keep(Make(1961, thirteen));
    Series late = keep(Make(1962, {50.0, 51.0}));
    const auto a = TransposedColumn(early, months, 11);
    const auto b = TransposedColumn(late, months, 11);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[12], 13.0);
    EXPECT_EQ(a[13], -999.0);
    EXPECT_EQ(b[11], -999.0);
    EXPECT_EQ(b[12], 50.0);
    EXPECT_EQ(TransposedColumn(nullptr, annual, 1), std::vector<double>(3, -999.0));

    // Daily data of one month: a row for each day the calendar has.
    struct DayCase {
        int32_t month;
        size_t rows;
        const char* last;
    };
    const DayCase days[] = {{2, 28 + 29, "1992/29"}, {4, 60, "1992/30"}, {1, 62, "1992/31"}, {0, 62, "1992/31"}};
    for (const DayCase& c : days) {
        const auto rows = TransposedRows(1991, 1992, 31, c.month);
        ASSERT_EQ(rows.size(), c.rows) << c.month;
        EXPECT_EQ(rows.back().Label, c.last) << c.month;
        // Every row keeps the value of its own day.
        std::vector<double> values;
        for (int year = 1991; year <= 1992; ++year)
            for (int day = 1; day <= 31; ++day) values.push_back(year * 100 + day);
        Series s = keep(Make(1991, values));
        const auto column = TransposedColumn(s, rows, 31);
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(column[r], rows[r].Year * 100 + rows[r].Step + 1) << rows[r].Label;
    }
}

// --- The report file ------------------------------------------------------

namespace {

struct Written {
    std::string suffix, writer;
};

// Writes one report with a single line naming its writer.
std::string writeReport(const std::string& folder, const Written& w, AutomationReportNames* names,
                        std::vector<std::string>& log) {
    AutomationReportFile report;
    std::string error;
    EXPECT_TRUE(report.Create(folder, names, log, error)) << error;
    report.Write("by " + w.writer);
    return report.Finish(w.suffix, w.writer, names, log);
}

} // namespace

TEST_F(AutomationTest, ReportsOfOneBatchNeverReplaceEachOther) {
    const std::string folder = home().string();
    AutomationReportNames names;
    std::vector<std::string> log;
    // The first pass, then the seasonal pass of the same items.
    const std::vector<Written> batch = {
        {"", "1-1"}, {"", "1-2"}, {"_A", "1-11"}, {"_A", "2-1"}, {"_allstat", "1-13"},
        {"", "1-1s"}, {"_As", "1-11s"}, {"_As", "2-1s"},
    };
    for (const Written& w : batch) writeReport(folder, w, &names, log);
    const std::map<std::string, std::string> expected = {
        {"SaveResults.txt", "by 1-1s"},        {"SaveResults_1-1.txt", "by 1-1"},
        {"SaveResults_1-2.txt", "by 1-2"},     {"SaveResults_A.txt", "by 2-1"},
        {"SaveResults_A_1-11.txt", "by 1-11"}, {"SaveResults_allstat.txt", "by 1-13"},
        {"SaveResults_As.txt", "by 2-1s"},     {"SaveResults_As_1-11s.txt", "by 1-11s"},
    };
    std::map<std::string, std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(home())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("SaveResults", 0) == 0) found[name] = ReadFile(e.path()).substr(0, ReadFile(e.path()).size() - 1);
    }
    EXPECT_EQ(found, expected);
    // Every report kept under another name is logged, and nothing else.
    for (const char* kept : {"SaveResults_1-1.txt", "SaveResults_1-2.txt", "SaveResults_A_1-11.txt",
                             "SaveResults_As_1-11s.txt"})
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& l) { return l.find(kept) != std::string::npos; }))
            << kept;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find(" kept as ") != std::string::npos; }),
              4);
}

TEST_F(AutomationTest, OutsideABatchTheNewReportReplacesTheOld) {
    const std::string folder = home().string();
    WriteFile(home() / "SaveResults_A.txt", "from yesterday\n");
    std::vector<std::string> log;
    EXPECT_EQ(writeReport(folder, {"", "1-1"}, nullptr, log), (home() / "SaveResults.txt").string());
    writeReport(folder, {"", "1-2"}, nullptr, log);
    EXPECT_EQ(ReadFile(home() / "SaveResults.txt"), "by 1-2\n");
    EXPECT_EQ(writeReport(folder, {"_A", "1-11"}, nullptr, log), (home() / "SaveResults_A.txt").string());
    EXPECT_EQ(ReadFile(home() / "SaveResults_A.txt"), "by 1-11\n");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(std::filesystem::exists(home() / "SaveResults_1-1.txt"));
}

// A file of the report's name that the user has open is never replaced: the
// report takes the working files' next free name, a log line names both, and
// a batch records the report under the name it took.
TEST_F(AutomationTest, AReportNeverReplacesAnOpenFile) {
    const std::string folder = home().string();
    const int failures = AutomationReportFailures();
    struct Case {
        std::string suffix;
        std::vector<std::string> open;
        std::string written;
    };
    for (const Case& c : {Case{"", {"SaveResults.txt"}, "SaveResults_2.txt"},
                          Case{"", {"SaveResults.txt", "SaveResults_2.txt"}, "SaveResults_3.txt"},
                          Case{"_A", {"SaveResults_A.txt"}, "SaveResults_A_2.txt"},
                          Case{"_A", {"SaveResults.txt"}, "SaveResults_A.txt"}}) {
        SCOPED_TRACE(c.written);
        ws.OpenFiles.clear();
        for (const std::string& name : c.open) {
            WriteFile(home() / name, "open data " + name + "\n");
            ws.OpenFiles.push_back(path(name));
        }
        AutomationReportNames batch;
        for (AutomationReportNames* names : {static_cast<AutomationReportNames*>(nullptr), &batch}) {
            std::filesystem::remove(home() / c.written);
            AutomationReportFile report;
            std::vector<std::string> log;
            std::string error;
            ASSERT_TRUE(report.Create(folder, names, log, error)) << error;
            report.Write("the report");
            EXPECT_EQ(report.Finish(c.suffix, "1-1", names, log, ws), path(c.written));
            EXPECT_EQ(ReadFile(home() / c.written), "the report\n");
            for (const std::string& name : c.open)
                EXPECT_EQ(ReadFile(home() / name), "open data " + name + "\n");
            const std::string wanted = "SaveResults" + c.suffix + ".txt";
            if (c.written == wanted) {
                EXPECT_TRUE(log.empty());
            } else {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("\"" + path(wanted) + "\" is an open data file"), std::string::npos) << log[0];
                EXPECT_NE(log[0].find("\"" + path(c.written) + "\""), std::string::npos) << log[0];
            }
            if (names) {
                EXPECT_EQ(names->WriterOf(c.written), "1-1");
            }
        }
    }
    EXPECT_EQ(AutomationReportFailures(), failures);
}

TEST_F(AutomationTest, ReportInAFolderThatCannotTakeItFailsCleanly) {
    AutomationReportFile report;
    std::vector<std::string> log;
    std::string error;
    EXPECT_FALSE(report.Create((home() / "no" / "such" / "folder").string(), nullptr, log, error));
    EXPECT_NE(error.find("SaveResults.txt"), std::string::npos);
    EXPECT_FALSE(report.Write("lost"));
}

TEST_F(AutomationTest, LinesAreOnDiskAsSoonAsWrittenButNeverUnderAFinalName) {
    WriteFile(home() / "SaveResults.txt", "the last report\n");
    {
        AutomationReportFile report;
        std::vector<std::string> log;
        std::string error;
        ASSERT_TRUE(report.Create(home().string(), nullptr, log, error));
        report.Write("first");
        EXPECT_EQ(ReadFile(report.Path()), "first\n");
        EXPECT_NE(report.Path().find(".part"), std::string::npos);
        EXPECT_EQ(ReadFile(home() / "SaveResults.txt"), "the last report\n");
        // A run that does not finish leaves nothing behind.
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"SaveResults.txt"});
    EXPECT_EQ(ReadFile(home() / "SaveResults.txt"), "the last report\n");
}

TEST_F(AutomationTest, AnItemWorksOnTheMonthsOfDailyDataAndOnASingleSeriesAsSeriesOne) {
    // Daily data: twelve months and the day numbers behind them.
    auto fillDaily = [this] {
        ws.FileKind = 31;
        ws.SeriesMode = 31;
        ws.SeriesCount = 13;
        for (int i = 1; i <= 13; ++i) ws.SeriesList[size_t(i)] = Make(1991, {double(i), double(i) + 1.0});
    };
    fillDaily();
    Series days = ws.SeriesList[13];
    {
        const AutomationSeriesView view(ws);
        EXPECT_EQ(ws.SeriesCount, 12);
        EXPECT_EQ(WorkspaceSeries(ws).size(), 12u);
        EXPECT_EQ(ws.SeriesList[13], nullptr);
    }
    EXPECT_EQ(ws.SeriesCount, 13);
    EXPECT_EQ(ws.SeriesList[13], days);
    // Seasonal aggregates of such data hold no day numbers: nothing is left out.
    ws.UseSeasonalAggregates = true;
    {
        const AutomationSeriesView view(ws);
        EXPECT_EQ(ws.SeriesCount, 13);
    }
    ws.UseSeasonalAggregates = false;
    // The data read again while the item works: the day numbers set aside
    // go, those of the new data stay.
    {
        const AutomationSeriesView view(ws);
        ws.FreeData();
        fillDaily();
    }
    EXPECT_EQ(ws.SeriesCount, 13);
    ASSERT_NE(ws.SeriesList[13], nullptr);
    EXPECT_EQ(ws.SeriesList[13]->Next->X, 13.0);
    ws.FreeData();

    // A file of one series held alone (a date file): series 1 of the list
    // while the item works, a copy of it.
    ws.SeriesCount = 0;
    ws.FileKind = 1;
    ws.SeriesMode = 1;
    ws.DateSeries = true;
    ws.CurrentSeries = Make(60, {2.5, 3.5, 4.5});
    {
        const AutomationSeriesView view(ws);
        EXPECT_EQ(ws.SeriesCount, 1);
        ASSERT_NE(ws.SeriesList[1], nullptr);
        EXPECT_NE(ws.SeriesList[1], ws.CurrentSeries);
        EXPECT_EQ(Velikost(ws.SeriesList[1]), 3);
        EXPECT_EQ(ws.SeriesList[1]->X, 60.0);
    }
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.SeriesList[1], nullptr);
    ws.FreeData();
}

TEST_F(AutomationTest, SeasonalAggregatesAreFormedOfTwelveAnnualSeriesOnly) {
    struct Case {
        uint8_t fileKind;
        int32_t seriesCount;
        bool dates;
        bool possible;
    };
    for (const Case c : {Case{1, 12, false, true}, Case{1, 14, false, true}, Case{1, 11, false, false},
                         Case{11, 12, false, false}, Case{31, 13, false, false}, Case{1, 0, true, false},
                         Case{2, 0, false, false}, Case{0, 12, false, false}}) {
        SCOPED_TRACE(std::to_string(c.fileKind) + " " + std::to_string(c.seriesCount));
        ws.FileKind = c.fileKind;
        ws.SeriesCount = c.seriesCount;
        ws.DateSeries = c.dates;
        EXPECT_EQ(SeasonalAggregatesPossible(ws), c.possible);
    }
    ws.SeriesCount = 0;
}

TEST(BatchPicturePlanTest, APictureTakesItsItemInItsNameOnlyWhenALaterItemDrawsItAgain) {
    struct Case {
        std::vector<std::string> plan;
        std::string item;
        int32_t series;
        bool seasons;
        std::string later;  // "" : the plain name
    };
    const std::vector<std::string> both = {"1-14", "2-11", "1-14s", "2-11s"};
    const std::vector<std::string> first = {"1-14", "1-14s"};
    for (const Case& c : std::vector<Case>{
             {both, "1-14", 9, false, "2-11"},    // the same pass draws every series again
             {both, "2-11", 3, true, "1-14s"},    // the seasonal pass draws the first five
             {both, "2-11", 6, true, ""},         // ... and no more
             {first, "1-14", 5, true, "1-14s"},
             {first, "1-14", 1, false, ""},       // a station without seasons is not drawn again
             {first, "1-14s", 1, true, ""},       // the last graph item of the run
             {first, "2-11", 1, true, ""},        // an item the run does not draw
         }) {
        SCOPED_TRACE(c.item + " " + std::to_string(c.series));
        BatchPicturePlan plan;
        plan.Items = c.plan;
        std::string later = "?";
        const std::string name = plan.NameFor("data/st_" + std::to_string(c.series) + ".bmp", c.item, c.series,
                                              c.seasons, later);
        EXPECT_EQ(later, c.later);
        EXPECT_EQ(name, c.later.empty() ? "data/st_" + std::to_string(c.series) + ".bmp"
                                        : "data/st_" + std::to_string(c.series) + "_" + c.item + ".bmp");
    }
}
