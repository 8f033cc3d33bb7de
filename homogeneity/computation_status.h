#pragma once
// Why a test has no result for a series, as its result record says it, and
// the overview line of such a series: the tests that cannot be computed
// (no values, too few, no spread) give no time and no significance mark,
// and the automation reads the reason with the overview (see
// Workspace::OverviewNoResult). Qt-free.

#include "core/descriptive.h"  // WithoutSpread, RoundingResidue: what "no spread" means
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// " No values to test - the test cannot be computed ".
extern const char* const NoValuesReason;
// " The series is too short for the test: n values, at least needed are
// needed ".
std::string TooFewValuesReason(int32_t n, int32_t needed);
// " Standard deviation of <what> is zero - the test cannot be computed ".
std::string NoSpreadReason(const std::string& what);


// The line of series `label` in an overview whose test has no result: the
// label and the reason, with no time and no mark. The reason is kept (once)
// in ws.OverviewNoResult.
std::string NoResultOverviewLine(Workspace& ws, const std::string& label, const std::string& reason);
