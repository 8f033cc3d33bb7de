#pragma once
// Completion of missing values of a candidate series from a reference
// series. The data are merged pairs: the reference in X, the candidate in Y.
// A missing candidate value whose reference value exists becomes the
// reference value shifted by the difference of the two averages over a
// period (differences), or scaled by their ratio (ratios, SeriesMode 3).

#include "core/series.h"
#include "core/time_axis.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// The averaging period clipped to the years of the data: a start before
// the first year or after 3000 becomes the first year; an end before the
// start or after the last year becomes the last year. The first and last
// year are those of seriesLength values on the axis (twelve values a year of
// monthly data, 31 rows a year of daily data, the years of the dates of a
// date series). The values are truncated first.
void ClampCompletionPeriod(const GapFreeAxis& axis, int32_t seriesLength, double begin, double end,
                           int32_t& periodBegin, int32_t& periodEnd);
// The same for annual data from firstYear (last year firstYear +
// seriesLength - 1).
void ClampCompletionPeriod(int32_t firstYear, int32_t seriesLength, double begin, double end,
                           int32_t& periodBegin, int32_t& periodEnd);

// Completes one pair series: target receives the completed copy (source and
// target may be the same variable; the source is freed then), report lines
// are appended to lines, and the number of replaced values is returned.
// ws gives the relation (ratios in mode 3) and the kind of data, and is
// marked modified when a value was replaced. The averages are taken over the
// values of the years periodBegin..periodEnd, and each line carries the time
// of its value as the program labels it. On daily data the series number is
// the month (series 1..12 of a daily file): a row of a day the calendar
// lacks is no value, so it is neither averaged, completed nor reported.
// When an average cannot be formed (no complete pair in the period, or a
// zero reference average with ratios) nothing is replaced and a line says
// so, so that no value is made from the missing-value code. On an exception
// the error is reported, target is left as it was and 0 is returned.
int32_t Replace(Workspace& ws, int32_t periodBegin, int32_t periodEnd, Series source, Series& target,
                int32_t seriesNo, std::vector<std::string>& lines);

// Completes the data of ws (SeriesList[1..SeriesCount], else CurrentSeries)
// and gives the whole report: the heading lines, the lines of every series
// and the closing lines with the total count. Line 0 is an empty line that
// is not shown. The day numbers that follow the twelve months of daily data
// are left alone. A completed value has the decimals of the data (at least
// Dec_Places), not the binary residue of the averages. When no
// value was replaced, nothingDone (when given) receives why (no complete pair
// in the period, a reference average of 0 for ratios, or no missing value
// with a reference value); else it is emptied.
std::vector<std::string> CompleteMissingValues(Workspace& ws, int32_t periodBegin, int32_t periodEnd,
                                               int32_t& count, std::string* nothingDone = nullptr);
