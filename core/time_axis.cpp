#include "core/time_axis.h"

#include <cmath>

int32_t GapFreePairs(Series series, int32_t stepsPerYear, double missingValue, std::vector<ValuePair>& pairs,
                     GapFreeAxis& axis) {
    pairs.clear();
    axis = GapFreeAxis{};
    axis.StepsPerYear = stepsPerYear;
    if (!series) return 0;
    axis.FirstYear = int32_t(std::floor(series->X));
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
