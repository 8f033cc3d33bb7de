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

#include <string>
#include <vector>

namespace {

class TimeAxisTest : public testing_support::HomeTest {
protected:
    Workspace ws;
};

TEST_F(TimeAxisTest, EveryKindOfDataGivesTheTimeAndTextOfItsPositions) {
    Dec_Places = 1;
    const double M = Missing_Values;
    // 2005-03-01 is serial date 38412; the reader numbers it day 60.
    const double march1 = 38412.0;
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
        ws.SeriesMode = c.mode;
        ws.DateSeries = c.dates;
        ws.FirstDateValue = c.dates ? march1 : 0.0;
        ws.FirstDateDay = c.dates ? 60 : 0;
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

}  // namespace
