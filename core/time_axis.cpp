#include "core/time_axis.h"

#include "core/copies.h"
#include "core/modes.h"
#include "core/numtext.h"

#include <cmath>

namespace {

// The first year and the steps before the first value of a first time.
void SetStart(GapFreeAxis& axis, double firstTime) {
    const double year = std::floor(firstTime);
    axis.FirstYear = int32_t(year);
    axis.FirstStep = axis.StepsPerYear > 1 ? int32_t(std::lround((firstTime - year) * axis.StepsPerYear)) : 0;
}

} // namespace

std::string GapFreeAxis::TimeText(double time) const {
    if (Dates) return DateValueText(std::nearbyint(time) + FirstDateValue - FirstDateDay);
    // Mode 1: the decimals asked for, whatever the data on screen.
    return FormatNumber(0, StepsPerYear <= 1 ? 0 : 100, time, 1);
}

void TakeDates(GapFreeAxis& axis, const Workspace& ws) {
    axis.Dates = ws.DateSeries;
    axis.FirstDateValue = ws.FirstDateValue;
    axis.FirstDateDay = ws.FirstDateDay;
}

GapFreeAxis AxisFrom(double firstTime, uint8_t seriesMode, const Workspace& ws) {
    GapFreeAxis axis;
    axis.StepsPerYear = StepsPerYear(seriesMode);
    SetStart(axis, firstTime);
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
    if (Dates) line += DateValueText(std::nearbyint(t) + FirstDateValue - FirstTime);
    else AppendNumber(line, 0, 100, StepTime == 0.0 ? t : t + StepTime, SeriesMode);
}
