/*
 * Builds the texts a test's result record gives when it has no result, and the overview line of
 * such a series, which also keeps each distinct reason in the workspace.
 */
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

std::string NoResultOverviewLine(Workspace& ws, const std::string& label, const std::string& reason) {
    const std::string why = Trim(reason);
    // A linear search keeps each trimmed reason once, in the order of its first appearance.
    if (std::find(ws.OverviewNoResult.begin(), ws.OverviewNoResult.end(), why) == ws.OverviewNoResult.end())
        ws.OverviewNoResult.push_back(why);
    return "     " + label + ":   " + why;
}
