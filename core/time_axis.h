#pragma once
// The time axis of a series that a test works on without its missing
// values: gap-free position p lies at full position FullPositions[p - 1]
// (the identity when nothing was removed), and a full position has its time
// from the first year and the steps per year (1 annual, 12 monthly, 31
// daily). Tests keep positions; only labels turn them into times.

#include "core/series.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct GapFreeAxis {
    int32_t FirstYear = 0;
    int32_t StepsPerYear = 1;
    std::vector<int32_t> FullPositions;  // empty: no value was removed

    int32_t FullPosition(int32_t position) const {
        if (position >= 1 && std::size_t(position) <= FullPositions.size()) return FullPositions[std::size_t(position - 1)];
        return position;
    }
    // Integral years for annual series, decimal times for monthly and daily
    // ones (first year + (full position - 1) / steps).
    double Time(int32_t position) const {
        const int32_t full = FullPosition(position);
        if (StepsPerYear <= 1) return double(FirstYear + full - 1);
        return FirstYear + double(full - 1) / StepsPerYear;
    }
};

// The pairs of a series without the nodes where either value is missing,
// and their time axis (first year = integral part of the series' first
// time). Returns the number of nodes left out.
int32_t GapFreePairs(Series series, int32_t stepsPerYear, double missingValue, std::vector<ValuePair>& pairs,
                     GapFreeAxis& axis);
