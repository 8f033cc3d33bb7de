#pragma once
// One single-series test run on a series, as the test window and the
// overview show it: the missing-value protocol around the computation
// (change_point_tests.h, normal_distribution.h), the result labels, the
// one-line summary with its verdict mark, the detail lines and the test
// values on the time axis of the full series. Qt-free.

#include "core/series.h"
#include "homogeneity/snht.h"  // TestOutcome, StopRequest

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The verdict marks of the one-line summaries.
inline constexpr const char* PassMark = " ,";
inline constexpr const char* ExceedsMark = "< ,";

struct SingleTestOptions {
    bool MiddleOrder = false;  // Pettitt: tied values share the middle of their ranks
    // Normal distribution: shown the proposed class width and start, may
    // change them; false cancels the test. Unset: the proposal is used.
    std::function<bool(double& width, double& start)> ChooseClasses;
    StopRequest Stop;
};

// What the detail lines of one run are written from (see SingleTestReport).
struct SingleTestDetails;

struct SingleTestReport {
    TestOutcome Outcome = TestOutcome::Empty;
    int32_t N = 0;          // values tested (missing values removed)
    int32_t FirstYear = 0;  // truncated first time of the series
    // Time of the change found (0: none, or a test that finds none).
    double ChangeYear = 0.0;
    // Label[1] .. Label[10] of the window; Label[1] empty keeps the heading.
    std::array<std::string, 11> Label{};
    std::array<bool, 11> Shown{};
    std::string SummaryText;
    std::string MarkText;
    // Why the test has no result (see ChangePointComputation::NoResult):
    // no time and no mark may be shown then. Empty when it has one.
    std::string NoResult;
    // The detail lines: the heading, a line per split (per value for the
    // Mann-Whitney-Pettitt test) and the closing lines; the one
    // missing-data line instead when values were missing. A long series has
    // a line for each of its splits and few runs are looked at in detail, so
    // the lines are written on the first call, from the numbers of the run
    // and with its formatting (decimals, series mode, time axis).
    const std::vector<std::string>& Details() const;
    std::shared_ptr<const SingleTestDetails> DetailSource;
    std::vector<std::string> MemoLines;  // shown in place of a critical-value file
    SeriesOwner TestValues;  // the statistic per split, or the class counts
    SeriesOwner AuxValues;   // expected class counts (normal distribution)
    double Critical = 0.0;   // penalized maximal t: the 95 % value (0: none)
    int32_t Unusual = 0;     // penalized maximal t: penalties at most 1 in the middle
    bool InputAccepted = true;  // normal distribution: the class query was not cancelled
};

// The lines of a detail source, written on the first call.
const std::vector<std::string>& SingleTestDetailLines(const SingleTestDetails& details);

struct Workspace;

// Runs kind 2 (normal distribution) or 4..9 (change-point tests) on a
// series of ws: its series mode gives the time steps and the number format,
// and ws holds the missing-value lock while the test runs. The detail lines
// stay in the report (the caller decides what to share). Done: the report
// is complete; Locked: another computation holds a series without its
// missing values (reported); Empty: no values; Failed: an exception was
// reported under the test's tag; Interrupted: stopped.
TestOutcome RunSingleSeriesTest(Workspace& ws, uint8_t kind, Series series, const SingleTestOptions& options,
                                SingleTestReport& report);

// A time of the data in ws as the overviews write it (a change, the start
// of a part): the date of a day number of a date series, else the year or
// decimal time.
std::string OverviewTimeText(const Workspace& ws, double time);
// The period of count values from the time first, as the overviews write
// it: "first - last", dates for a date series.
std::string OverviewPeriodText(const Workspace& ws, double first, int32_t count);

// The closing lines of an overview of the single-series tests or of the
// regressions: the period of the last series of the list followed by the
// legend, then "> :", or for merged data "> Reference file: " and the first
// file of the pair.
std::vector<std::string> SingleSeriesOverviewClosing(const Workspace& ws, const std::string& legend);

// The closing lines of an overview of a test against a reference (the SNHT
// family, the bivariate test): the period of the last series of the list,
// the relation ("(Differences)" or "(Ratios)") and the legend, then
// "> Reference file: " and the reference file.
std::vector<std::string> ReferenceOverviewClosing(const Workspace& ws, const std::string& legend);
