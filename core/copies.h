#pragma once
// Copies of series: plain and reshaped copies, parts before or after a split
// point, the years of a period, a series widened to a period, and a copy
// without missing values whose removed positions are remembered so that
// results can be put back on the full time axis.
//
// Every copy frees its result variable first unless that variable holds the
// source itself; then the source is freed after the copy and replaced by it.
// A null source gives a null result and false. On failure the result is null.
//
// The missing-value protocol of tests, filters and analyses, on the
// workspace whose data they work on (see GapFreeRun):
//   1. when a series holds missing values and MissingInTest is 0, keep it in
//      SavedSeriesWithMissing and compute on CopyFrontuBezChybi(10, ...);
//   2. MissingInTest := number of removed values (the caller sets it);
//   3. label results with TimeOfGapFreeIndex / FormatTimeOfGapFreeIndex;
//   4. put result series back with CopyFrontuVlozChybi;
//   5. restore the series and set MissingInTest to 0.
// While MissingInTest is not 0 callers refuse a second removal.
// MissingPositions is a growable vector: entry k (k >= 1) holds, for the k-th
// removed node, the position in the compacted series before which it stood.

#include "core/series.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Modes: 0 plain copy with header X set to 0; 1 plain copy; 2 X and Y of
// every data node exchanged; 3 the X values followed by the Y values (as X,
// with Y 0), 2N nodes with running positions.
bool CopyFrontu(uint8_t mode, Series source, Series& result);

// Part 1: positions 1..n-1; part 2: positions n..N, its header X the time of
// position n and header Y increased by n - 1. Running positions from 1.
// n < 0 counts as 1; n = 0 or n beyond the series gives null and false.
// The time of part 2 counts steps of the series mode of ws.
bool CopyCastFronty(uint8_t part, int32_t n, Series source, Series& result,
                    const Workspace& ws = ProgramWorkspace());
// The same split at the time of a change found in source: part 1 the values
// before the month (day, year) that holds changeTime, part 2 the values from
// it, counted from the series' own first value (GapFreeAxis::PositionAt).
// The parts that a test's further passes test, in the windows and the batch
// alike.
bool CopyPartAtChange(uint8_t part, double changeTime, Series source, Series& result, const Workspace& ws);

// The years fromYear..toYear (fromYear raised to the first year); a period
// outside the data gives a series without nodes and true.
bool CopyUsekFronty(int32_t fromYear, int32_t toYear, Series source, Series& result,
                    const Workspace& ws = ProgramWorkspace());

// Widens a series to fromYear..toYear with missing values around it (data
// beyond toYear are kept). Null and false, without a message, when the
// series starts outside the period. Monthly and daily series are widened by
// whole years of 12 or 31 nodes.
bool PridejCastFronty(int32_t fromYear, int32_t toYear, Series source, Series& result,
                      const Workspace& ws = ProgramWorkspace());

// Modes 10 (either value missing), 11 (X missing), 12 (Y missing) drop
// nodes and record their positions in the MissingPositions of ws (cleared
// first); 0 (header X := 0), 1 and 2 (X and Y exchanged) drop nothing.
// MissingInTest is not changed.
bool CopyFrontuBezChybi(uint8_t mode, Series source, Series& result, Workspace& ws = ProgramWorkspace());

// Puts missing pairs back at the positions of the MissingPositions entries
// 1..MissingInTest of ws; every node of the result gets its running position.
bool CopyFrontuVlozChybi(Series source, Series& result, Workspace& ws = ProgramWorkspace());

// Missing values of column 1 (X), 2 (Y) or 0 (either, each node once).
int32_t ChybiPozorovani(uint8_t column, Series series);
// The same over the CurrentSeries of ws or summed over its SeriesList
// 1..SeriesCount.
int32_t ChybiPozorovaniSouboru(uint8_t column, const Workspace& ws = ProgramWorkspace());

// The period label of the data of ws: "first - last  (n=years)", or "/".
void RokySouboru(int32_t& years, std::string& text, const Workspace& ws = ProgramWorkspace());

// Moves a label of the compacted series to the time axis before compaction
// (the removal recorded in ws, its series mode and dates).
double TimeOfGapFreeIndex(Series series, double label, const Workspace& ws = ProgramWorkspace());
double YearOfGapFreeIndex(Series series, double label, const Workspace& ws = ProgramWorkspace());
void FormatTimeOfGapFreeIndex(Series series, uint8_t width, uint8_t decimals, double label,
                              std::string& text, const Workspace& ws = ProgramWorkspace());

// Date values count days from 1899-12-30. The calendar day of a date
// value (its whole days), and the date value of a calendar day:
std::chrono::year_month_day DateOfValue(double dateValue);
double ValueOfDate(std::chrono::year_month_day date);
// The date text "yy/mm/dd" of a date value.
std::string DateValueText(double dateValue);

// Frees the series and rebuilds it from a work array: entry 0 holds the
// count n (X and Y should agree; a mismatch is reported and the rebuild goes
// on with X), entries 1..n the data and entry n + 1 the header. A count
// outside 0..size - 2 is held to that range; an array of fewer than two
// entries gives no series.
bool ULOzPoleDoFronty(const PairArray& pairs, Series& series);

// The MissingPositions of ws, allocated when nobody has done so yet.
std::vector<double>& MissingPositionsVector(Workspace& ws);
