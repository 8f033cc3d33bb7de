#pragma once
// The Easterling-Peterson and Vincent tests of one series of the data in
// hand, and their overview lines over every series of a file. The test
// windows and the windowless automation both take their series results and
// overview text from here, so that both write the same lines.
//
// Qt-free.

#include "core/series.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "homogeneity/easterling.h"
#include "homogeneity/snht.h"  // StopRequest
#include "homogeneity/vincent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// --- Easterling and Peterson -------------------------------------------------

// One series tested: the gap-free values by the test's mode, their axis and
// the result.
struct EasterlingSeriesTest {
    EasterlingComputation Result;
    std::vector<double> Values;
    GapFreeAxis Axis;
    int32_t Missing = 0;  // values left out as missing
};

// Tests a series as the window does: mode 0 the first value, a pair mode
// (SeriesMode - 1) the differences or ratios. A series shorter than the test
// needs is reported; another computation that holds a series without its
// missing values (ws.MissingInTest) makes it refuse: false, with nothing
// computed (the caller says so).
bool EasterlingTestSeries(Workspace& ws, uint8_t mode, bool showAll, Series series, const StopRequest& stop,
                          EasterlingSeriesTest& out);

// The overview's first line ("> candidate:  E"), its header and its legend.
std::string EasterlingOverviewFirstLine(const Workspace& ws);
extern const char* const EasterlingOverviewHeader;
extern const char* const EasterlingOverviewLegend;
// The lines of one series in the overview: its correlation, then every
// significant period (the periods of a test with ShowAll); or the line of
// a series the test has no result for (see NoResultOverviewLine, which
// keeps the reason in ws).
void EasterlingOverviewSeriesLines(const std::string& label, const EasterlingComputation& result, Series series,
                                   std::vector<std::string>& lines, Workspace& ws = ProgramWorkspace());
// The whole overview over the series of the data in hand (the pair mode by
// ws.SeriesMode); empty when ws holds no series list.
std::string EasterlingOverviewText(Workspace& ws);

// --- Vincent -----------------------------------------------------------------

// Computes a model on a series (X reference, Y candidate) as the window
// does; axis receives the times of the gap-free pairs.
void VincentTestSeries(const Workspace& ws, uint8_t model, Series series, const StopRequest& stop,
                       VincentComputation& out, GapFreeAxis& axis);

std::string VincentOverviewFirstLine(const Workspace& ws);
extern const char* const VincentOverviewHeader;
// The closing lines: the period of the last series with the legend, then
// the reference file.
std::vector<std::string> VincentOverviewClosing(const Workspace& ws);

// Computes model on series and gives its result (the window's computation,
// which also keeps the result for its fields).
using VincentRun = std::function<const VincentComputation&(uint8_t model, Series series)>;
// The lines of one series: the model on the whole series and on the parts
// before and after a step found there, each a rejected model 1 followed up
// by the step model (and by the trend models too when allFollowUps).
// closing stops it between passes.
void VincentOverviewSeriesLines(Workspace& ws, uint8_t model, bool allFollowUps, Series whole,
                                const std::string& label, const VincentRun& run,
                                const std::function<bool()>& closing, std::vector<std::string>& lines);
// The whole overview of a model over the series of the data in hand; empty
// when ws holds no series list.
std::string VincentOverviewText(Workspace& ws, uint8_t model);
