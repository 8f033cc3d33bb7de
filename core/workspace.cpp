/*
 * Holds the program's single workspace and the helpers that read its modes. Reset restores the
 * names and flags while FreeData frees the series, so each is called separately. Number formatters
 * called without a workspace use this workspace's series mode.
 */
#include "core/workspace.h"

#include "core/numtext.h"
#include "core/settings.h"

// Series pointers are set to null without being freed, so data still held must go through FreeData
// before this.
void Workspace::Reset() {
    CurrentFileName.clear();
    PairFirstFile.clear();
    PairSecondFile.clear();
    CurrentSeries = nullptr;
    SeriesCount = 0;
    SeriesList.fill(nullptr);
    FileKind = 0;
    SeriesMode = 0;
    OpenAllSeries = false;
    ForceAllSeries = false;
    UseSeasonalAggregates = false;
    UseDifferences = false;
    RelationKind = Use_Series;
    WorkWithRelation = false;
    LogRatios = false;
    DateSeries = false;
    FirstDateValue = 0.0;
    FirstDateDay = 0;
    DataModified = false;
    AdjustedFileName.clear();
    OverviewText.clear();
    OverviewNoResult.clear();
    InteractiveRun = true;
    AutomationMode = false;
    AutomationRunning = false;
    Interrupted = false;
    QuietLoad = false;
    LastErrorKey.clear();
    ErrorsLogged = false;
    SelectedSeriesNo = 0;
    MissingInTest = 0;
    SavedSeriesWithMissing = nullptr;
    AxisLockX = AxisLockY = AxisLockBoth = false;
    ResultLines.clear();
    OpenFiles.clear();
    ActiveFile = -1;
}

// Passes all MaxSeriesCount + 1 entries to ZrusFrontu, not only 1..SeriesCount, and leaves
// SeriesCount unchanged.
void Workspace::FreeData() {
    ZrusFrontu(CurrentSeries);
    for (auto& s : SeriesList) ZrusFrontu(s);
}

namespace {
Workspace programWorkspace;
} // namespace

Workspace& ProgramWorkspace() { return programWorkspace; }

void FormatNumber(uint8_t width, uint8_t decimals, std::string& text, double x) {
    FormatNumber(width, decimals, text, x, programWorkspace.SeriesMode);
}

std::string FormatNumber(uint8_t width, uint8_t decimals, double x) {
    return FormatNumber(width, decimals, x, programWorkspace.SeriesMode);
}

void AppendNumber(std::string& out, uint8_t width, uint8_t decimals, double x) {
    AppendNumber(out, width, decimals, x, programWorkspace.SeriesMode);
}

void ResetWorkspace() { programWorkspace.Reset(); }

// In a daily mode without seasonal aggregates, entry 3 gives 3 and entry 13 gives 0; in any other
// mode every entry gives 0.
int32_t DailyMonthOf(const Workspace& ws, int32_t series) {
    const bool months = IsDailyCode(ws.SeriesMode) && !ws.UseSeasonalAggregates;
    return months && series >= 1 && series <= 12 ? series : 0;
}

// With 13 entries of daily data, entry 13 holds the day numbers and ValueSeriesCount gives 12;
// with 12 or fewer entries, no entry does.
bool IsDayNumberSeries(const Workspace& ws, int32_t series) {
    return IsDailyCode(ws.FileKind) && IsDailyCode(ws.SeriesMode) && !ws.UseSeasonalAggregates &&
           ws.SeriesCount > 12 && series == ws.SeriesCount;
}

int32_t ValueSeriesCount(const Workspace& ws) {
    return IsDayNumberSeries(ws, ws.SeriesCount) ? ws.SeriesCount - 1 : ws.SeriesCount;
}

// Unlike Reset, this clears HomeDir and leaves flags, series and counts as they are.
void FinishWorkspace() {
    Workspace& w = programWorkspace;
    w.CurrentFileName.clear();
    w.PairFirstFile.clear();
    w.PairSecondFile.clear();
    w.HomeDir.clear();
    w.OverviewText.clear();
    w.OverviewNoResult.clear();
    w.LastErrorKey.clear();
    w.AdjustedFileName.clear();
    ClearTextSettings();
}
