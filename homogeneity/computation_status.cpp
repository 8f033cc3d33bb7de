#include "homogeneity/computation_status.h"

#include "core/numtext.h"

#include <algorithm>
#include <cmath>

const char* const NoValuesReason = " No values to test - the test cannot be computed ";

std::string TooFewValuesReason(int32_t n, int32_t needed) {
    return " The series is too short for the test: " + std::to_string(n) + " values, at least " +
           std::to_string(needed) + " are needed ";
}

std::string NoSpreadReason(const std::string& what) {
    return " Standard deviation of " + what + " is zero - the test cannot be computed ";
}

bool WithoutSpread(const std::vector<double>& values) {
    if (values.size() < 2) return true;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double largest = std::max(std::fabs(*low), std::fabs(*high));
    // The range of the values, not their deviation: it does not overflow
    // near the top of the number range, and a spread of rounding residue
    // has a range of rounding residue too. Values that overflowed are no
    // values without spread.
    return RoundingResidue(*high - *low, largest);
}

bool RoundingResidue(double amount, double scale) { return std::isfinite(scale) && amount <= 1e-12 * scale; }

std::string NoResultOverviewLine(Workspace& ws, const std::string& label, const std::string& reason) {
    const std::string why = Trim(reason);
    if (std::find(ws.OverviewNoResult.begin(), ws.OverviewNoResult.end(), why) == ws.OverviewNoResult.end())
        ws.OverviewNoResult.push_back(why);
    return "     " + label + ":   " + why;
}
