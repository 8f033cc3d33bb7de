#pragma once
// Series file writers: the open workspace in the layouts the reader reads
// back, one series with a label column by kind, tables of several series
// that share their X values, and the presence table of the reference-series
// scan. Every file is written whole through a temporary file, so that a
// failure never leaves a truncated file behind. Series values are written
// with Dec_Places decimals where that form is exact and in their shortest
// exact form otherwise, so a saved file reads back to the values held; a
// value equal to the missing-value code is written exactly as the code is set.

#include "core/series.h"
#include "core/transforms.h"
#include "core/workspace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The save dialog: starts in folder (the current directory when empty) with
// the proposed name; a name without extension gets ".txt"; a name that
// refuse refuses (it has said why) ends here; an existing file needs the
// confirmation overwritePrefix + name + "\" already exists, \r Overwrite ? ".
// False when cancelled at any step or refused.
bool ChooseSaveFile(std::string& name, const std::string& proposed, const std::string& folder,
                    const std::string& overwritePrefix,
                    const std::function<bool(const std::string&)>& refuse = {});

// True when a save of the open data cannot keep their times: daily data and
// date series are written with rows counted instead of dates.
bool SavingLosesTime(const Workspace& ws);

// Results are never written over a file the user has open (IsOpenFile):
// Uloz1Frontu, UlozDoSRuzne, UlozPoleDoSoub and UlozSeriesDoSouboru refuse
// such a name with a warning that names it (in unattended runs a line of
// the error log) and ask the save dialog again; without the dialog nothing
// is written. Only the data themselves may go over their own file (the data
// table saves the open series through Uloz1Frontu). UlozDoSouboru saves the
// open data and is not bound by this: saving them over their file is its
// purpose.

// The save dialog of a writer of results outside this file (as
// ChooseSaveFile, starting in the current directory): a file open in ws is
// refused with the warning and the dialog asked again. False when cancelled.
bool ChooseResultSaveFile(std::string& name, const std::string& proposed, const std::string& overwritePrefix,
                          const Workspace& ws = ProgramWorkspace());

// Writes the open data of the workspace (CurrentSeries, or
// SeriesList[1..SeriesCount]) as a series file. Value kinds: 0 automatic (single series: X, with the second
// value when the series holds pairs; multi-column: X, or the second value of
// merged pairs in a differences or ratios mode), 1 X, 2 Y, 20 X and Y. With
// showDialog the save dialog chooses the name (proposed: the given file
// name, or "_" + the candidate's name for merged files) and an existing file
// needs the overwrite confirmation; without it the given name's file name is
// written in the current directory. A name without extension gets ".txt".
// Daily data and date series (SavingLosesTime) are written with
// row-counting labels (a daily file as an annual file of its columns, the
// day column last; a date series as a single series), followed by a warning
// that the dates were lost which names the file written. Such a file never
// replaces the open data file (either file of a merged pair): that name is
// refused with a message that says why and where the changed values are
// (the working copy AdjustedFileName), and nothing is written. Columns that
// cannot be aligned are refused before anything is written. On success
// fileName becomes the name written, DataModified is cleared and the result
// is true.
bool UlozDoSouboru(uint8_t valueKind, std::string& fileName, bool showDialog,
                   Workspace& ws = ProgramWorkspace());

// Whether UlozDoSouboru writes the columns of a multi-column workspace by
// their second value (merged pairs in a differences or ratios mode).
bool ColumnsWrittenBySecondValue(const Workspace& ws, uint8_t valueKind);

// Writes the given series side by side as the columns of a file of several
// series are written (value kinds 1 X, 2 Y, 20 X and Y; twelve rows a year
// for a monthly file kind) with the given decimals, whatever the open data
// hold: the open data are neither read nor changed, and DataModified stays
// as it is. Names and dialog as UlozDoSouboru; daily kinds are refused
// (warnings as the run flags of ws say). A name that refuse refuses (it has
// said why) is not written.
bool UlozSeriesDoSouboru(const std::vector<Series>& columns, uint8_t fileKind, uint8_t decimals,
                         uint8_t valueKind, std::string& fileName, bool showDialog,
                         Workspace& ws = ProgramWorkspace(),
                         const std::function<bool(const std::string&)>& refuse = {});

// Writes one series with a label column chosen by kind (0, 1, 2 years;
// 10 the node's X; 12, 13, 14 years of monthly data, twelve rows each),
// always through the save dialog; values formatted for the series mode of
// ws. True when the file was written.
bool Uloz1Frontu(uint8_t kind, uint8_t unused, std::string& fileName, Series series,
                 const Workspace& ws = ProgramWorkspace());

// Collects series that share their X values (lags, frequencies, class
// limits) and writes them side by side: step 1 starts a new collection with a
// copy of the series, step 2 or more adds a copy (at most 255 series), step 0
// writes the collection through the save dialog and frees it. Kind 40 adds a
// period column 1/X. True when the step did its work. Numbers are formatted
// for the series mode of ws.
bool UlozDoSRuzne(uint8_t step, uint8_t kind, Series series, std::string& fileName,
                  Workspace& ws = ProgramWorkspace());

// Writes the presence table (rows firstYear.., one 0/1 column per file)
// through the save dialog, proposing "PresSer.txt".
bool UlozPoleDoSoub(const PresenceTable& table, uint8_t fileCount, int32_t firstYear,
                    int32_t rows, const Workspace& ws = ProgramWorkspace());
