#pragma once
// The regression models of the Statistics menu: a polynomial of one series on
// time (its positions 1..N, not the years, missing values kept in place so
// that a gap is time without values) or of the second series of a pair
// on the first, with its 95 % confidence band; the multiple linear regression
// of the first series of a file on all the others with the signal assessment
// of each predictor; and the stepwise variant that measures what each
// predictor adds. The least squares and their report are the statistics
// library's (core/least_squares.h); this prepares the data, turns the fit into
// the window's series and builds the memo. Qt-free.

#include "core/series.h"

#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

// The series of a regression window, owned by this record.
struct RegressionSeries {
    SeriesOwner TestValues;    // the data as plotted
    SeriesOwner AuxValues;     // coefficients (polynomial) or fitted values (multiple)
    SeriesOwner AuxValues2;    // fits of the even-numbered parts (several parts)
    SeriesOwner FittedValues;  // per time: (estimate, residual)
    SeriesOwner UpperBand, LowerBand;
    void Clear();
};

struct RegressionResult {
    RegressionSeries Series_;
    double Sr = 0.0, Se = 0.0;  // variances per case; Missing_Values without a fit
    int32_t Cases = 0;          // the cases that took part in the fit
    bool Fitted = false;        // coefficients were computed
    // The memo lines of this computation (see ReportMemoLines).
    std::vector<std::string> Memo;
    // The whole report of this computation with its matrices and trace
    // lines (what "Show Details" shows).
    std::vector<std::string> Lines;
    // The open data were changed (missing values unified): whoever shows
    // the open data must hear of it.
    bool DataChanged = false;
};

enum class RegressionOutcome : uint8_t {
    Done,    // computed (Fitted tells whether the fit succeeded)
    Locked,  // another computation holds a series without its missing values
    Close    // the user refused, or the data do not allow the model: the window closes
};

// The memo's view of report lines: from the first line that is exactly "."
// (from the first line when there is none), without the lines that begin
// with ".", and an empty line on top.
std::vector<std::string> ReportMemoLines(const std::vector<std::string>& lines);

// The 95 % band of a fitted line (x, estimate): half-width
// t * s * sqrt((x - xbar)^2 / Sxx + 1/n) over the n nodes whose estimate is
// present; a node without estimate gets missing pairs in both bands.
void ConfidenceLimits(Series line, Series& upper, Series& lower, double s);

// Polynomial regression, mode 0 (on the positions 1..N of the series, each
// value at its own position, missing values left out of the fit where they
// lie) or 2 (Y on X of the pairs), of the given degree (cut to 9 by the fit), with
// the missing-value protocol (its lock held in ws). The report is in
// out.Lines and in ws.ResultLines.
RegressionOutcome PolynomialRegression(uint8_t mode, int32_t degree, Series series, RegressionResult& out,
                                       Workspace& ws);

// For a multi-series file with missing values: asks once whether every
// position missing in one series may be made missing in all. False when the
// user refused (the window closes); true when nothing was missing or the
// data were unified; changed tells whether they were (whoever shows the
// open data must then hear of it).
bool ConfirmUnifiedMissing(Workspace& ws, bool& changed);

// Multiple linear regression of SeriesList[1] on SeriesList[2..SeriesCount]
// of ws as they are (call ConfirmUnifiedMissing first). The fitted values
// are missing wherever a series is. out.Lines and ws.ResultLines hold the
// report with the signal assessment.
RegressionOutcome MultipleRegression(RegressionResult& out, Workspace& ws);

// The stepwise model: the full model, then each model without one predictor
// with the F test of what that predictor adds (1 and N - p - 1 degrees of
// freedom). which = 1: every reduced model; k >= 2: only the model without
// predictor k - 1. Needs at least 3 series; asks the missing-value question
// once. The SeriesList and SeriesCount of ws are as before when it returns;
// the report list is in out.Lines and ws.ResultLines.
RegressionOutcome StepwiseRegression(int32_t which, RegressionResult& out, Workspace& ws);
