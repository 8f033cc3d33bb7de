#include "core/time_axis.h"

#include "core/copies.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace {

// How far a label may lie before the start of its step: labels written
// with two decimals are off by up to 0.0034 of a year at a month's start
// (1961.08 for 1961.0833), while one in the middle of a month lies 0.04
// after its start, so it stays in its month with room to spare.
constexpr double kLabelRounding = 0.005;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The first year and the steps before the first value of a first time.
void SetStart(GapFreeAxis& axis, double firstTime) {
    if (axis.StepsPerYear <= 1 || !std::isfinite(firstTime) || std::fabs(firstTime) > 1e8) {
        const double year = std::isfinite(firstTime) ? std::floor(firstTime) : 0.0;
        axis.FirstYear = int32_t(std::clamp(year, double(INT32_MIN), double(INT32_MAX)));
        axis.FirstStep = 0;
        return;
    }
    const int64_t step = StepOfLabel(firstTime, axis.StepsPerYear);
    axis.FirstYear = int32_t(FloorDiv(step, axis.StepsPerYear));
    axis.FirstStep = int32_t(step - int64_t(axis.FirstYear) * axis.StepsPerYear);
}

} // namespace

double TimeOfStep(int64_t step, int32_t stepsPerYear) {
    const int64_t steps = std::max(stepsPerYear, 1);
    const int64_t year = FloorDiv(step, steps);
    return double(year) + double(step - year * steps) / double(steps);
}

int64_t StepOfLabel(double label, int32_t stepsPerYear) {
    if (!std::isfinite(label)) return 0;
    const double year = std::floor(std::clamp(label, -1e12, 1e12));
    if (stepsPerYear <= 1) return int64_t(year);
    // The fraction is exact: it is taken from the label's own bits.
    const double fraction = label - year;
    const auto step = int64_t(std::floor((fraction + kLabelRounding) * stepsPerYear));
    return int64_t(year) * stepsPerYear + step;
}

std::string GapFreeAxis::TimeText(double time) const {
    if (Dates) return DateValueText(std::nearbyint(time) + FirstDateValue - FirstDateDay);
    if (StepsPerYear <= 1 || time == std::trunc(time)) return FormatNumber(0, 0, time, 1);
    // A month or day needs two decimals to be named (one decimal cannot tell
    // the middle of June from the start of July); more data decimals give
    // the label one more, as everywhere.
    return FormatNumber(0, uint8_t(std::clamp(Dec_Places + 1, 2, 15)), time, 1);
}

void TakeDates(GapFreeAxis& axis, const Workspace& ws) {
    axis.Dates = ws.DateSeries;
    axis.FirstDateValue = ws.FirstDateValue;
    axis.FirstDateDay = ws.FirstDateDay;
}

int32_t GapFreeAxis::PositionAt(double time) const {
    int64_t steps = 0;
    if (StepsPerYear <= 1) {
        if (!std::isfinite(time)) return 1;
        steps = int64_t(std::trunc(std::clamp(time, -1e12, 1e12))) - FirstYear;
    } else {
        steps = StepOfLabel(time, StepsPerYear) - (int64_t(FirstYear) * StepsPerYear + FirstStep);
    }
    return int32_t(std::clamp<int64_t>(steps + 1, INT32_MIN + 1, INT32_MAX));
}

int32_t GapFreeAxis::Year(int32_t position) const {
    const int64_t full = int64_t(FullPosition(position)) + FirstStep - 1;  // steps after the first year began
    if (Dates) {
        const double serial = Time(position) + FirstDateValue - FirstDateDay;
        if (!std::isfinite(serial) || std::fabs(serial) > 1e8) return FirstYear;
        return int32_t(int(DateOfValue(serial).year()));
    }
    const int64_t steps = StepsPerYear > 1 ? StepsPerYear : 1;
    // Floor division: a position before the first one lies in an earlier year.
    const int64_t years = full >= 0 ? full / steps : -((-full + steps - 1) / steps);
    const int64_t y = int64_t(FirstYear) + years;
    return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

GapFreeAxis::Span GapFreeAxis::PositionsOfYears(int32_t fromYear, int32_t toYear, int32_t count) const {
    Span span;
    if (count <= 0 || fromYear > toYear) return span;
    // The year never falls as the position rises: the first position at or
    // after a year is found by halving.
    auto firstAtOrAfter = [&](int64_t year) {
        int32_t lo = 1, hi = count + 1;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (Year(mid) >= year) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    };
    span.First = firstAtOrAfter(fromYear);
    span.Last = firstAtOrAfter(int64_t(toYear) + 1) - 1;
    return span;
}

bool CalendarHasDay(int32_t year, int32_t month, int32_t day) {
    if (month < 1 || month > 12 || day < 1) return false;
    using namespace std::chrono;
    const auto last = year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{unsigned(month)}}};
    return unsigned(day) <= unsigned(last.day());
}

bool GapFreeAxis::DayExists(int32_t position, int32_t month) const {
    if (StepsPerYear != 31 || Dates || month < 1 || month > 12) return true;
    const int64_t full = int64_t(FullPosition(position)) + FirstStep - 1;
    const int32_t day = int32_t(((full % 31) + 31) % 31) + 1;
    return CalendarHasDay(Year(position), month, day);
}

void ClampYearsToData(int32_t firstYear, int32_t lastYear, double begin, double end, int32_t& periodBegin,
                      int32_t& periodEnd) {
    auto truncated = [](double v) -> int32_t {
        if (!std::isfinite(v)) return 0;
        return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
    };
    int32_t b = truncated(begin);
    int32_t e = truncated(end);
    if (b < firstYear || b > 3000) b = firstYear;
    if (e < b || e > lastYear) e = lastYear;
    periodBegin = b;
    periodEnd = e;
}

std::string YearsText(int32_t first, int32_t last) { return std::to_string(first) + " - " + std::to_string(last); }

GapFreeAxis AxisOfSteps(double firstTime, int32_t stepsPerYear) {
    GapFreeAxis axis;
    axis.StepsPerYear = std::max(stepsPerYear, 1);
    SetStart(axis, firstTime);
    return axis;
}

GapFreeAxis AxisFrom(double firstTime, uint8_t seriesMode) { return AxisOfSteps(firstTime, StepsPerYear(seriesMode)); }

GapFreeAxis AxisFrom(double firstTime, uint8_t seriesMode, const Workspace& ws) {
    GapFreeAxis axis = AxisFrom(firstTime, seriesMode);
    TakeDates(axis, ws);
    return axis;
}

GapFreeAxis SeriesAxis(Series series, const Workspace& ws) {
    return AxisFrom(series ? series->X : 0.0, ws.SeriesMode, ws);
}

int32_t GapFreePairs(Series series, int32_t stepsPerYear, double missingValue, std::vector<ValuePair>& pairs,
                     GapFreeAxis& axis) {
    pairs.clear();
    axis = GapFreeAxis{};
    axis.StepsPerYear = stepsPerYear;
    if (!series) return 0;
    SetStart(axis, series->X);
    int32_t position = 0, missing = 0;
    std::vector<int32_t> full;
    for (SeriesNode* node = series->Next; node; node = node->Next) {
        ++position;
        if (node->X == missingValue || node->Y == missingValue) {
            ++missing;
            continue;
        }
        pairs.push_back(ValuePair{node->X, node->Y});
        full.push_back(position);
    }
    if (missing > 0) axis.FullPositions = std::move(full);
    return missing;
}

void DetailTimes::Append(std::string& line, int32_t k) const {
    const double t = FirstTime + double(k - 1) / StepsPerYear(SeriesMode);
    if (Dates) line += DateValueText(std::nearbyint(t) + FirstDateValue - FirstDateDay);
    else AppendNumber(line, 0, 100, StepTime == 0.0 ? t : t + StepTime, SeriesMode);
}
