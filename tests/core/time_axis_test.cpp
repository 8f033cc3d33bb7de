// The time of a position for every kind of data: annual, monthly, daily and
// date series, with and without removed missing values, and a first value
// that lies after the start of its year.

#include "core/copies.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class TimeAxisTest : public testing_support::HomeTest {
protected:
    Workspace ws;
    // The kind of data of ws; a date series starts on 1 March 2005 (serial
    // date 38412), which the reader numbers day 60.
    void useKind(uint8_t mode, bool dates) {
        ws.SeriesMode = mode;
        ws.DateSeries = dates;
        ws.FirstDateValue = dates ? 38412.0 : 0.0;
        ws.FirstDateDay = dates ? 60 : 0;
    }
};

TEST_F(TimeAxisTest, EveryKindOfDataGivesTheTimeAndTextOfItsPositions) {
    Dec_Places = 1;
    const double M = Missing_Values;
    struct Case {
        const char* label;
        uint8_t mode;
        double firstTime;
        bool dates;
        std::vector<double> values;
        // Time and text of gap-free positions 1..3.
        std::vector<double> times;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"annual", 1, 1961, false, {1, 2, 3, 4}, {1961, 1962, 1963}, {"1961", "1962", "1963"}},
        {"annual, missing", 1, 1961, false, {1, M, 3, 4}, {1961, 1963, 1964}, {"1961", "1963", "1964"}},
        {"monthly", 11, 1961, false, {1, 2, 3, 4}, {1961, 1961 + 1 / 12.0, 1961 + 2 / 12.0},
         {"1961", "1961.08", "1961.17"}},
        {"monthly, missing", 11, 1961, false, {M, 2, 3, M, 5}, {1961 + 1 / 12.0, 1961 + 2 / 12.0, 1961 + 4 / 12.0},
         {"1961.08", "1961.17", "1961.33"}},
        {"monthly from March", 11, 1961 + 2 / 12.0, false, {1, 2, 3}, {1961 + 2 / 12.0, 1961.25, 1961 + 4 / 12.0},
         {"1961.17", "1961.25", "1961.33"}},
        {"daily", 31, 1991, false, {1, 2, 3}, {1991, 1991 + 1 / 31.0, 1991 + 2 / 31.0}, {"1991", "1991.03", "1991.06"}},
        {"daily, missing", 31, 1991, false, {1, M, M, 4, 5}, {1991, 1991 + 3 / 31.0, 1991 + 4 / 31.0},
         {"1991", "1991.10", "1991.13"}},
        {"dates", 1, 60, true, {1, 2, 3}, {60, 61, 62}, {"05/03/01", "05/03/02", "05/03/03"}},
        {"dates, missing", 1, 60, true, {1, 2, M, 4}, {60, 61, 63}, {"05/03/01", "05/03/02", "05/03/04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useKind(c.mode, c.dates);
        SeriesOwner s(series_builders::Make(c.firstTime, c.values));
        std::vector<ValuePair> pairs;
        GapFreeAxis axis;
        GapFreePairs(s.get(), StepsPerYear(c.mode), M, pairs, axis);
        TakeDates(axis, ws);
        for (int32_t p = 1; p <= 3; ++p) {
            EXPECT_NEAR(axis.Time(p), c.times[size_t(p - 1)], 1e-9) << p;
            EXPECT_EQ(axis.Text(p), c.texts[size_t(p - 1)]) << p;
        }
        // The axis of the series as it stands starts at its first time.
        const GapFreeAxis full = SeriesAxis(s.get(), ws);
        EXPECT_NEAR(full.Time(1), c.firstTime, 1e-9);
    }
}

TEST_F(TimeAxisTest, YearsKeepTheirDigitsOutsideFourCharacters) {
    struct Case { uint8_t width; double year; const char* text; };
    const Case cases[] = {
        {4, 1961, "1961"}, {4, 25, "  25"}, {4, -999, "-999"}, {4, -1000, "-1000"},
        {4, 10000, "10000"}, {4, -100000, "-100000"}, {0, 100000, "100000"}, {6, 1961, "  1961"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatYear(c.width, c.year), c.text) << c.year;
    // The annual axis writes such years whole as well.
    GapFreeAxis axis;
    axis.FirstYear = -1000;
    EXPECT_EQ(axis.Text(1), "-1000");
    axis.FirstYear = 12000;
    EXPECT_EQ(axis.Text(2), "12001");
}

// A period of years picks the values that lie in those years, and every
// position lies in the year its time names, on every kind of data.
TEST_F(TimeAxisTest, YearsAndThePositionsOfAPeriodAgreeOnEveryKindOfData) {
    struct Case {
        const char* label;
        uint8_t mode;
        double firstTime;
        bool dates;
        int32_t count;
        int32_t firstYear, lastYear;
        int32_t from, to;            // a period
        int32_t spanFirst, spanLast; // its positions
    };
    const Case cases[] = {
        {"annual", 1, 1920, false, 20, 1920, 1939, 1925, 1930, 6, 11},
        {"annual, period beyond both ends", 1, 1920, false, 20, 1920, 1939, 1900, 3500, 1, 20},
        {"monthly", 11, 1920, false, 240, 1920, 1939, 1925, 1930, 61, 132},
        {"monthly from March", 11, 1920 + 2 / 12.0, false, 22, 1920, 1921, 1921, 1921, 11, 22},
        {"daily", 31, 1981, false, 62, 1981, 1982, 1982, 1982, 32, 62},
        {"daily, one year", 31, 1981, false, 62, 1981, 1982, 1981, 1981, 1, 31},
        // 1 March 2005 + 400 days: 2005 holds 306 of them (1 March - 31 December).
        {"dates", 1, 60, true, 400, 2005, 2006, 2006, 2006, 307, 400},
        {"period after the data", 11, 1920, false, 240, 1920, 1939, 1950, 1960, 241, 240},
        {"period before the data", 31, 1981, false, 62, 1981, 1982, 1900, 1950, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useKind(c.mode, c.dates);
        const GapFreeAxis axis = AxisFrom(c.firstTime, c.mode, ws);
        EXPECT_EQ(axis.FirstDataYear(), c.firstYear);
        EXPECT_EQ(axis.LastDataYear(c.count), c.lastYear);
        const GapFreeAxis::Span span = axis.PositionsOfYears(c.from, c.to, c.count);
        EXPECT_EQ(span.First, c.spanFirst);
        EXPECT_EQ(span.Last, c.spanLast);
        // Brute force: the year of every position against the period.
        for (int32_t p = 1; p <= c.count; ++p) {
            const int32_t y = axis.Year(p);
            EXPECT_EQ(y >= c.from && y <= c.to, p >= span.First && p <= span.Last) << p;
            if (!c.dates) {
                EXPECT_EQ(y, int32_t(std::floor(axis.Time(p) + 1e-9))) << p;
            }
        }
    }
}

TEST_F(TimeAxisTest, DailyRowsOfDaysTheCalendarLacksHoldNoDay) {
    ws.SeriesMode = 31;
    const GapFreeAxis axis = AxisFrom(1999, 31, ws);  // 1999, then the leap year 2000
    struct Case { int32_t position, month; bool exists; };
    const Case cases[] = {
        {28, 2, true}, {29, 2, false}, {30, 2, false}, {31, 2, false},  // February 1999
        {31 + 29, 2, true}, {31 + 30, 2, false},                        // February 2000
        {30, 4, true}, {31, 4, false}, {31, 1, true}, {31 + 31, 11, false}, {31 + 31, 12, true},
    };
    for (const Case& c : cases) EXPECT_EQ(axis.DayExists(c.position, c.month), c.exists) << c.position << " " << c.month;
    EXPECT_TRUE(CalendarHasDay(2000, 2, 29));
    EXPECT_FALSE(CalendarHasDay(1900, 2, 29));
    EXPECT_FALSE(CalendarHasDay(2001, 13, 1));
    // Monthly data have no such rows.
    EXPECT_TRUE(AxisFrom(1999, 11, ws).DayExists(31, 2));
}

}  // namespace

// Every month and every day of a year, labelled at its start and in its
// middle, with two and three decimals and as the exact time computed in
// double: the label names that month (day), and an axis that starts at
// the label starts there.
// The times of a test's detail list: a run over a part of the data starts
// at the part's own first time, and dates count from the first date of the
// data, not from the part.
TEST_F(TimeAxisTest, DetailTimesOfARunOverAPartStandAtTheTimesOfItsValues) {
    struct Case {
        const char* label;
        DetailTimes times;
        std::vector<std::string> texts;  // positions 1..3
    };
    // Data from 1 March 2005 (day 60, serial 38412); the part starts at day 91.
    const std::vector<Case> cases = {
        {"dates, whole", DetailTimes{60, 0, 1, true, 38412.0, 60}, {"05/03/01", "05/03/02", "05/03/03"}},
        {"dates, part", DetailTimes{91, 0, 1, true, 38412.0, 60}, {"05/04/01", "05/04/02", "05/04/03"}},
        {"monthly from March", DetailTimes{1961, 2 / 12.0, 11, false, 0, 0}, {"1961.17", "1961.25", "1961.33"}},
        {"annual", DetailTimes{1961, 0, 1, false, 0, 0}, {"1961", "1962", "1963"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (int32_t k = 1; k <= 3; ++k) {
            std::string line;
            c.times.Append(line, k);
            EXPECT_EQ(line, c.texts[size_t(k - 1)]) << k;
        }
    }
}

TEST_F(TimeAxisTest, LabelsNameTheStepWhoseSpanHoldsThem) {
    for (const int32_t steps : {12, 31}) {
        for (int32_t s = 0; s < steps; ++s) {
            const double start = 1961 + double(s) / steps;
            const double middle = 1961 + (s + 0.5) / steps;
            for (const double label : {start, middle, std::round(start * 100) / 100, std::round(start * 1000) / 1000,
                                       std::round(middle * 100) / 100, std::round(middle * 1000) / 1000}) {
                SCOPED_TRACE(testing::Message() << steps << " steps, step " << s << ", label " << label);
                EXPECT_EQ(StepOfLabel(label, steps), 1961 * steps + s);
                ws.SeriesMode = steps == 12 ? 11 : 31;
                const GapFreeAxis axis = AxisFrom(label, ws.SeriesMode, ws);
                EXPECT_EQ(axis.FirstYear, 1961);
                EXPECT_EQ(axis.FirstStep, s);
            }
        }
    }
    // The labels users write: January, February and December of 1961.
    struct Case { double label; int64_t month; };
    const Case cases[] = {{1961.0, 0}, {1961.04, 0}, {1961.042, 0}, {1961.08, 1}, {1961.083, 1},
                          {1961.125, 1}, {1961.917, 11}, {1961.958, 11}, {1962.0, 12}};
    for (const Case& c : cases) EXPECT_EQ(StepOfLabel(c.label, 12), 1961 * 12 + c.month) << c.label;
    // Years before 0 count down: July of the year -2.
    EXPECT_EQ(StepOfLabel(-1.5, 12), -2 * 12 + 6);
    // Annual data: the year.
    EXPECT_EQ(StepOfLabel(1961.5, 1), 1961);
}

// The position of a time, the way back from Time: the first position of the
// part after a change, counted from the first value of the series, wherever
// in its year that lies - and for every position the time it has.
TEST_F(TimeAxisTest, APositionIsFoundFromItsTimeCountedFromTheFirstValue) {
    struct Case {
        const char* name;
        uint8_t mode;
        bool dates;
        double firstTime, time;
        int32_t position;
    };
    const Case cases[] = {
        {"annual", 1, false, 1961, 1975, 15},
        {"monthly from January", 11, false, 1961, 1961 + 170 / 12.0, 171},
        // March 1975 is value 165 of a series from July 1961, 160 of one
        // from December, and value 2 of a part that starts in February.
        {"monthly from July", 11, false, 1961.5, 1961 + 170 / 12.0, 165},
        {"monthly from December", 11, false, 1961 + 11 / 12.0, 1961 + 170 / 12.0, 160},
        {"monthly part from February 1975", 11, false, 1975 + 1 / 12.0, 1961 + 170 / 12.0, 2},
        {"a label in the middle of its month", 11, false, 1961.5, 1975.208, 165},
        {"daily from 15 June", 31, false, 1991 + (5 * 31 + 14) / 31.0, 1991 + (6 * 31) / 31.0, 18},
        {"dates", 1, true, 60, 75, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useKind(c.mode, c.dates);
        const GapFreeAxis axis = AxisFrom(c.firstTime, c.mode, ws);
        EXPECT_EQ(axis.PositionAt(c.time), c.position);
        EXPECT_EQ(axis.PositionAt(axis.Time(1)), 1);
        for (const int32_t p : {1, 2, 12, 31, 200}) EXPECT_EQ(axis.PositionAt(axis.Time(p)), p) << p;
    }
}
