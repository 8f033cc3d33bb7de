#pragma once
// The user-defined adjustment of a series: the amount of change estimated
// from the values around a year of change, the adjustment of the part before
// or after that year, and the working file "Adjusted.txt".

#include "core/series.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Workspace;

// What the dialog's fields ask for.
struct UserAdjustmentRequest {
    std::string yearText;    // first year of change
    std::string windowText;  // values on each side used for the estimate
    bool afterChange = false;  // adjust the part from the year on
    bool multiply = false;     // multiply instead of add
};

// An estimate and the series for its graph. The copy holds the series on
// show (pairs with the candidate first); the levels hold the mean before and
// after the change and the adjusted level over positions 1..p+K.
struct UserAdjustmentEstimate {
    bool valid = false;  // an amount could be estimated
    double amount = 0.0;
    bool multiplicative = false;  // the amount is a factor
    // Why no amount could be estimated from the values (no value on one
    // side of the year within the window); empty for a request that is not
    // complete yet or was estimated.
    std::string reason;
    SeriesOwner copy;
    SeriesOwner levelBefore;
    SeriesOwner levelAfter;
    SeriesOwner levelAdjusted;
};

// Estimates the amount of change of the series, of the given series mode
// (a pair is tested as differences or ratios), for the request into est
// (freed first). No estimate (valid false, the field stays empty) for a year
// that is not an integer, after 5000 or not after the first year, a window
// that is not a positive integer, or a multiplicative estimate whose base
// level is 0.
void EstimateUserAdjustment(Series series, uint8_t seriesMode, const UserAdjustmentRequest& request,
                            UserAdjustmentEstimate& est);

// The amount as the dialog shows it (Dec_Places + 2 decimals; a factor with
// at least six significant digits), empty when there is no estimate.
std::string UserAdjustmentAmountText(const UserAdjustmentEstimate& est, uint8_t seriesMode);

// Adjusts a series of ws by the amount text before the year (or from it on
// with afterChange). Invalid year or amount: " Input error - Year of change " or
// " Input error - Amount of change " and nothing changes. False when nothing
// was adjusted.
bool ApplyUserAdjustment(Workspace& ws, Series& series, const UserAdjustmentRequest& request,
                         const std::string& amountText, bool showMessage);

// Writes the data of ws to "Adjusted.txt" in the current directory without
// the save dialog and marks them modified. When a file of that name is open
// (any file of the open files' list, either file of a pair) the working copy
// takes another name (WorkingFilePath) and the user is told which.
// AdjustedFileName names the working copy only when it was written.
bool SaveAdjustedData(Workspace& ws);

// One line of the all-series report.
struct AllSeriesAdjustment {
    int32_t series = 0;
    int32_t year = 0;
    bool adjusted = false;
    double amount = 0.0;
};

// Adjusts SeriesList[1..SeriesCount] of ws for a file of several series: series
// before the selected one (1-based) at year + 1, the others at the year, each
// by the amount estimated for it as the dialog shows it (Dec_Places + 2
// decimals, what the single Adjust adds). The report gets " Series:  Adjustment: "
// and one line per series. Invalid year or amount of the dialog: the input
// messages and false. One message tells that the series have changed.
// onEstimate sees each series' estimate before it is
// adjusted (the graphs). Saves "Adjusted.txt" when anything was adjusted.
bool AdjustAllSeries(Workspace& ws, const UserAdjustmentRequest& request, const std::string& amountText,
                     int32_t selected, std::vector<std::string>& report,
                     std::vector<AllSeriesAdjustment>* done = nullptr,
                     const std::function<void(int32_t, const UserAdjustmentEstimate&)>& onEstimate = {});
