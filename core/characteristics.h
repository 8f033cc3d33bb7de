#pragma once
// The statistical characteristics: the descriptive report of one series
// (Charakt1) and of the two columns of a pair series (Charakt), and their
// entries Charakt_1 / Charakt_2 that remove missing values for the length of
// the report and set LinePrefix. Without printing the two reports only
// return their moments, which transforms, tests and analyses use.
//
// Each report reads what its heading and period need (file names, modes,
// dates, the missing-value removal) from the workspace it is given. The forms
// with a lines vector fill it and leave the workspace's ResultLines alone;
// the forms without one put the report into the ResultLines of ws.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One series (no missing values expected). fullSeries is the same series
// with its gaps, for the time trend (may be null when print is 0). Returns
// the mean and the standard deviation (divisor n - Stat_Pop); print 1
// replaces lines by the report. False only after an exception.
bool Charakt1(Series series, Series fullSeries, uint8_t print, double& mean, double& SD,
              std::vector<std::string>& lines, const Workspace& ws);
bool Charakt1(Series series, Series fullSeries, uint8_t print, double& mean, double& SD,
              Workspace& ws = ProgramWorkspace());

// Pair series: column 1 (X) the first series, column 2 (Y) the second.
// kind 1 differences, 2 ratios (11 and 31 are taken as 1, 12 and 32 as 2).
// Returns both means, both standard deviations and the covariance (divisors
// n - Stat_Pop); a column, differences or ratios whose values are equal but
// for rounding residue have none. With print 1 the report, in which a
// statistic that cannot be computed (no spread, an exact correlation) shows
// " - " and the reason, without a verdict. False for a null or empty series
// or an exception.
bool Charakt(uint8_t kind, uint8_t print, Series series, double& mean1, double& mean2, double& SD1,
             double& SD2, double& cov, std::vector<std::string>& lines, const Workspace& ws);
bool Charakt(uint8_t kind, uint8_t print, Series series, double& mean1, double& mean2, double& SD1,
             double& SD2, double& cov, Workspace& ws = ProgramWorkspace());

// The report entries of the menus and of the all-series table: LinePrefix
// from EditOutputAll, missing values removed for the report through the
// MissingInTest of ws (refused while another removal is active there), then
// the report. True when the report was made.
bool Charakt_1(Series series, std::vector<std::string>& lines, Workspace& ws);
bool Charakt_2(Series series, std::vector<std::string>& lines, Workspace& ws);
bool Charakt_1(Series series, Workspace& ws = ProgramWorkspace());
bool Charakt_2(Series series, Workspace& ws = ProgramWorkspace());

// The table of the characteristics of every series of the data of ws
// (SeriesList 1..SeriesCount): one row per report line, the label up to the
// line's first ":" followed by the values of all series, each in its own
// column. memoLines receives the rows as a results window shows them (an
// empty line first). Each series' report passes through the ResultLines of
// ws. False when there is no series to report.
bool StatisticsTableOfAllSeries(std::vector<std::string>& memoLines, Workspace& ws = ProgramWorkspace());

// The rows of that table. A row is a report line's label (its text up to the
// first ":", the whole line without one) and which occurrence of that label
// in a report it is; each series has a cell in every row, absent where its
// report has no such line (a constant series has no regression block), so
// that no value ever lands under another line's label or in another
// series' column.
struct AllSeriesTable {
    struct Row {
        std::string Label;
        int32_t Occurrence = 0;
        std::vector<std::optional<std::string>> Cells;
    };
    std::vector<Row> Rows;
    int32_t SeriesCount = 0;
};
// Adds the next series' report (its first line, empty, is skipped): each
// line fills the cell of its row, a line no earlier report had gets a new
// row after the row of the line before it.
void AddReportToAllSeriesTable(const std::vector<std::string>& report, AllSeriesTable& table);
// The rows a window shows: the label, then per series its value and " ;  "
// (" - ;  " where a series has no value in a row others fill, nothing in a
// row no series fills); the first row marked as a calculation for all
// series; up to the first row with nothing after its first ":"; an empty
// line first. With wholeReports (the reports of pairs) every row up to the
// last one without a ":" (the empty line before the note of the source).
std::vector<std::string> AllSeriesTableOutput(const AllSeriesTable& table, bool wholeReports = false);
