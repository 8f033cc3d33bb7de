#pragma once
// Adjustment of the open series by periods: add a value or multiply by it
// (also by the mean of a chosen period, which makes anomalies or ratios to
// that period's mean), normalise (over the whole series or a period), take
// logarithms, square roots, the logit or the angular transform, difference
// the series, or turn a pair into its differences or ratios. The options of
// the adjustment window map to one operation of AdjustFrontu.
//
// Every value is checked before anything changes: a period without values,
// a mean of 0 to multiply by, a standard deviation of 0 or a value field
// that is no number refuse the adjustment with a message, and for all series
// of a file no series changes unless every series can be adjusted.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// The operation buttons of the window.
enum class PeriodAdjustChoice : uint8_t {
    None, Add, Multiply, Normalize, Logarithms, LogShifted, SquareRoot, SqrtShifted, SqrtSum, Logit,
    Angular, Differencing, PairDifferences, PairRatios
};

struct PeriodAdjustOptions {
    PeriodAdjustChoice Choice = PeriodAdjustChoice::Add;
    bool Averages = false;       // Add / Multiply: the value from the period mean
    bool CertainPeriod = false;  // Normalize over the period
    bool Natural = true;         // the two logarithm options
    bool Relative = false;       // Differencing: ratios instead of differences
    std::string ValueText;       // the value field
    std::string LagText = "1";
    std::string LogC = "1";
    std::string SqrtC = " 1";
    std::string LogitC = "0.001";
    int32_t PeriodBegin = 1961;
    int32_t PeriodEnd = 1990;
    // Use the value field as it stands when the period has a usable value
    // (the user may have edited the mean the window showed).
    bool KeepValueField = false;
};

// The operation code of AdjustFrontu for the options (100: none chosen).
uint8_t PeriodAdjustOperation(const PeriodAdjustOptions& options);
// Operations whose value field the user fills or the period mean fills.
bool UsesValueField(PeriodAdjustChoice choice);

// The first and last year of the data of series `series` of ws
// (SeriesList[series] for a file of several series, else CurrentSeries), on
// its own time axis: the years of its months, of its days, of its dates.
void PeriodDataYears(const Workspace& ws, int32_t series, int32_t& firstYear, int32_t& lastYear);

// The value field for series `series` of ws: -mean (Add) or 1/mean
// (Multiply) of the values of the period's years with "Average(s)",
// "mean;SD" when normalising over the period, with Dec_Places + 3 decimals
// (a factor 1/mean with more where it needs them to keep six significant
// digits).
// The years are those of the series' own time axis (twelve values a year of
// monthly data, the days of a month series of a daily file, the dates of a
// date series). Empty, with the reason in problem, when the period gives no
// usable value. Options without a period value give the value field as it
// stands.
std::string PeriodValueText(const PeriodAdjustOptions& options, const Workspace& ws, int32_t series,
                            std::string& problem);

// One prepared adjustment: the operation and its two values.
struct PreparedAdjustment {
    uint8_t Op = 100;
    double Value1 = 0.0;
    double Value2 = 0.0;
    std::string ValueText;  // what the report shows
};

// Prepares the adjustment of series `series` of ws. False, with the message
// in problem, when it must not be done.
bool PreparePeriodAdjustment(const PeriodAdjustOptions& options, const Workspace& ws, int32_t series,
                             PreparedAdjustment& out, std::string& problem);

// The mode after a pair has become one series of differences or ratios.
uint8_t ModeAfterPairOperation(uint8_t seriesMode);

// Adjusts the shown series of ws (SeriesList[series] for a file of several
// series, else CurrentSeries), writes "Adjusted.txt" and marks the data
// modified. False, with the message in problem (nothing changed), when
// refused.
bool AdjustShownSeries(Workspace& ws, const PeriodAdjustOptions& options, int32_t series, std::string& problem);

// Adjusts SeriesList[1..SeriesCount] of ws, each with its own period value, after
// every series has been checked (the day numbers of a daily file stay as
// they are and have no line); report gets " Series:  Adjustment: " and a
// line per series for the operations with a value. Writes "Adjusted.txt"
// and marks the data modified. False, with the message in problem and
// nothing changed, when any series cannot be adjusted.
bool AdjustAllSeriesByPeriod(Workspace& ws, const PeriodAdjustOptions& options, std::vector<std::string>& report,
                             std::string& problem);
