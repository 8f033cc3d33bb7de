#pragma once
// The time of a position, for every kind of data: annual series count whole
// years, monthly and daily series decimal years (first year + steps / 12 or
// / 31), date series day numbers that stand for dates. A test that works on
// a series without its missing values keeps gap-free positions: gap-free
// position p lies at full position FullPositions[p - 1] (the identity when
// nothing was removed). Tests keep positions; only labels, graph axes and
// saved rows turn them into times, and all of them ask this axis, so that a
// value is shown at the time it has in the data file.

#include "core/series.h"
#include "core/workspace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GapFreeAxis {
    int32_t FirstYear = 0;
    int32_t StepsPerYear = 1;
    // Steps of the first year that lie before position 1: 2 for a monthly
    // series that starts in March (a part cut from a longer series).
    int32_t FirstStep = 0;
    std::vector<int32_t> FullPositions;  // empty: no value was removed
    // Date series: the times are day numbers; day FirstDateDay is the
    // serial date FirstDateValue.
    bool Dates = false;
    double FirstDateValue = 0.0;
    int32_t FirstDateDay = 0;

    int32_t FullPosition(int32_t position) const {
        if (position >= 1 && std::size_t(position) <= FullPositions.size()) return FullPositions[std::size_t(position - 1)];
        return position;
    }
    // Integral years (or day numbers) for annual series and date series,
    // decimal times for monthly and daily ones.
    double Time(int32_t position) const {
        const int32_t full = FullPosition(position) + FirstStep;
        if (StepsPerYear <= 1) return double(FirstYear) + double(full - 1);
        return FirstYear + double(full - 1) / StepsPerYear;
    }
    // A time as the program writes it beside a value: a whole year, a
    // decimal time with automatic decimals, or the date of a day number.
    std::string TimeText(double time) const;
    std::string Text(int32_t position) const { return TimeText(Time(position)); }
    // The other way round, for an axis with nothing removed: the position
    // whose step holds a time (the month or day a label names, counted from
    // the first value of the series, not from January of its first year).
    // A change found at time t splits a series into positions before
    // PositionAt(t) and the part that starts there.
    int32_t PositionAt(double time) const;

    // Years and positions, one rule for every kind of data: a year covers
    // the values that lie in it (one value of an annual series, twelve of a
    // monthly one, 31 rows of a daily one, the days of that year of a date
    // series), so a period of years chosen by the user picks the same values
    // whatever the kind of data. The calendar year of a position:
    int32_t Year(int32_t position) const;
    // The first and last year of count values.
    int32_t FirstDataYear() const { return Year(1); }
    int32_t LastDataYear(int32_t count) const { return Year(count > 0 ? count : 1); }
    // The positions 1..count whose values lie in the years fromYear..toYear;
    // First > Last when no value lies there.
    struct Span {
        int32_t First = 1;
        int32_t Last = 0;
        bool Empty() const { return First > Last; }
    };
    Span PositionsOfYears(int32_t fromYear, int32_t toYear, int32_t count) const;
    // Daily data hold 31 rows a month: false for a row of a day the
    // calendar lacks (30 February, 31 April), which holds no value. month is
    // 1..12 (the series of a daily file); other kinds of data always true.
    bool DayExists(int32_t position, int32_t month) const;
};

// The step that a monthly (12 steps a year) or daily (31) label names,
// counted from year 0: year * steps + the step of the year (0 for January
// or day 1). A label names the step whose span [year + s / steps,
// year + (s + 1) / steps) holds it, allowing for the rounding of labels
// written with two or three decimals: 1961.08 names February as 1961 + 1/12
// does, and labels in the middle of their month (1961.042, 1961.125) name
// that month. With one step a year the year itself.
int64_t StepOfLabel(double label, int32_t stepsPerYear);
// The time a step (counted as StepOfLabel counts) starts: year + s / steps,
// the time the program's own series hold for a value of that month or day.
double TimeOfStep(int64_t step, int32_t stepsPerYear);

// Whether the calendar has day 1..31 of month 1..12 of a year.
bool CalendarHasDay(int32_t year, int32_t month, int32_t day);
// A period of years typed by the user, clipped to the years of the data:
// the values are truncated; a start before the first year or after 3000
// becomes the first year; an end before the start or after the last year
// becomes the last year.
void ClampYearsToData(int32_t firstYear, int32_t lastYear, double begin, double end, int32_t& periodBegin,
                      int32_t& periodEnd);
// "first - last": the years of a period, as period labels and reports show
// them.
std::string YearsText(int32_t first, int32_t last);

// The axis of a series as it stands (nothing removed), from its first time
// (header X) and the kind of data of ws (series mode, dates).
GapFreeAxis SeriesAxis(Series series, const Workspace& ws);
// The same from a first time.
GapFreeAxis AxisFrom(double firstTime, uint8_t seriesMode, const Workspace& ws);
// The axis of data without dates (years, months or days) from a first time.
GapFreeAxis AxisFrom(double firstTime, uint8_t seriesMode);
// The same for data of 1, 12 or 31 steps a year, whatever their mode.
GapFreeAxis AxisOfSteps(double firstTime, int32_t stepsPerYear);
// Copies the date base of ws (date series) into the axis.
void TakeDates(GapFreeAxis& axis, const Workspace& ws);

// The pairs of a series without the nodes where either value is missing,
// and their time axis (first year = integral part of the series' first
// time). Returns the number of nodes left out.
int32_t GapFreePairs(Series series, int32_t stepsPerYear, double missingValue, std::vector<ValuePair>& pairs,
                     GapFreeAxis& axis);

// The times written beside the numbers of a test's detail list. The list
// exists only for a run without missing values, so position k is the k-th
// step from the run's first value.
struct DetailTimes {
    double FirstTime = 0.0;  // the integral part of the first time
    double StepTime = 0.0;   // the steps of the first year before the first value (see GapFreeRun)
    uint8_t SeriesMode = 0;  // monthly and daily times take automatic decimals
    bool Dates = false;
    // Date series: day FirstDateDay is the serial date FirstDateValue (the
    // first date of the data, also when the run tests a part of them).
    double FirstDateValue = 0.0;
    int32_t FirstDateDay = 0;

    // Appends the time of position k: a decimal time or a date.
    void Append(std::string& line, int32_t k) const;
};
