#pragma once
// What the analysis window does with a computation: the run on a series
// through the missing-value protocol, the result lines, the rescaling of the
// spectra for "Normalize PS" and "% Variance", the switch between
// frequencies and harmonics, the series that graphs and saves take, and the
// parameters asked before a window opens. Qt-free.

#include "analysis/correlation_spectra.h"
#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

enum class AnalysisOutcome : uint8_t {
    Done,
    IncorrectLag,  // " Incorrect  M - value " was shown; no results
    Empty,         // no values (out.Reason says so)
    NoResult,      // values without spread for a correlation (out.Reason says whose)
    Locked,        // another computation holds a series without its missing values
    Interrupted,
    Failed         // an exception, reported
};

// The reason of a series without values to analyse.
extern const char* const NoAnalysisValuesReason;

// Runs one kind on a series (a single series, or the pairs of two series):
// refuses M of 1 or less, removes missing values (refused while another
// computation holds the lock of ws), computes on the gap-free values, tells
// the user when M had to come down to N/2 of those values (when
// ws.InteractiveRun), and releases the lock. options.FirstTime is taken from
// the series. Without a result out.Reason says why (no values, no spread).
AnalysisOutcome ComputeAnalysis(Workspace& ws, uint8_t kind, Series series, AnalysisOptions options,
                                AnalysisComputation& out);

// The result lines of a computation: the header line, one row per result
// node with its mark and period, and the notes below.
struct AnalysisLineOptions {
    bool UseFrequencies = true;
    uint8_t DecPlaces = 1;
    double MissingValue = -999.0;
    uint8_t SeriesMode = 1;  // of the data analysed: monthly and daily data print automatic decimals
};
std::vector<std::string> AnalysisResultLines(uint8_t kind, const AnalysisComputation& c,
                                             const AnalysisLineOptions& options);

// The table of "Save All Series": one column per series, named in a header
// line, and one row per line of the results. Kinds whose result lines are
// lags, frequencies or harmonics share their rows by that value: a row for
// every value any series has (series of different lengths have different
// frequencies), the missing-value code where a series has none, and a whole
// column of it for a series without a result. The kinds whose result nodes
// pair two values (both spectra, the cross spectrum) are numbered by line
// and give each series two columns. Empty when no series has a result.
struct AnalysisTableColumn {
    std::string Name;                    // one word: it heads the column
    const AnalysisCurve* Curve = nullptr;  // null or absent: no result
};
struct AnalysisTableOptions {
    bool UseFrequencies = true;
    uint8_t DecPlaces = 1;
    double MissingValue = -999.0;
};
std::string AnalysisTableText(uint8_t kind, const std::vector<AnalysisTableColumn>& columns,
                              const AnalysisTableOptions& options);

// Rescales a spectrum with its level and companion curves by the limits of
// the spectrum itself: to 0..1 (unitRange) or to per cent of its sum. Acts
// only when the result and the level exist (the lag-window and
// maximum-entropy spectra); false otherwise. Missing values stay missing.
bool NormaliseAnalysis(AnalysisComputation& c, bool unitRange, double missingValue);

// Re-expresses X of every curve: frequency k/(2M) or harmonic number k.
void ConvertAnalysisAxis(AnalysisComputation& c, bool toFrequencies, double missingValue);

// A curve as a series (its header counting the nodes); null when it is absent.
Series AnalysisCurveSeries(const AnalysisCurve& curve);
// A curve for a table of several columns: a line given by its two ends is
// laid onto every X of the result, so that it fills its column.
Series AnalysisCurveOnGrid(const AnalysisCurve& curve, const AnalysisCurve& result);

// The parameters asked before a window opens and what the window starts
// from (N the header count of the data, seriesMode the open mode).
struct AnalysisParameters {
    int32_t N = 0;
    int32_t LagM = 0;
    int32_t FreqCount = 50;
    int32_t StepLength = 30;
    int32_t StartStep = 1;
};
// The values the dialog offers.
AnalysisParameters AnalysisDialogDefaults(uint8_t kind, int32_t N, uint8_t seriesMode);
// The values a window starts from before it reads the dialog.
AnalysisParameters AnalysisWindowDefaults(uint8_t kind, int32_t N);
// "(10% N = a ;  20% N = b ;  30% N = c)", the numbers as the series mode
// prints them.
std::string AnalysisShareText(int32_t N, uint8_t seriesMode);

// Largest number of frequencies: the moving-window kinds draw at most 1000
// steps of frequency; every other kind is held to 20000.
int32_t MaxFrequencyCount(uint8_t kind);

// The dialog's texts read into the parameters (each a 32-bit integer) and
// the checks that follow. False when a number does not convert (the window
// says " Input error "), or when the window length L or the step S cannot
// be used: then refusal (when given) names that field and what it takes.
// notes receives the information texts of the corrections, in order.
bool ReadAnalysisParameters(uint8_t kind, const std::string& lag, const std::string& frequencies,
                            const std::string& stepLength, const std::string& startStep,
                            AnalysisParameters& p, std::vector<std::string>& notes,
                            std::string* refusal = nullptr);
