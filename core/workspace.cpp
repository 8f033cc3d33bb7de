#include "core/workspace.h"

#include "core/numtext.h"
#include "core/settings.h"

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

void Workspace::FreeData() {
    ZrusFrontu(CurrentSeries);
    for (auto& s : SeriesList) ZrusFrontu(s);
}

namespace {
Workspace programWorkspace;
} // namespace

Workspace& ProgramWorkspace() { return programWorkspace; }

std::string& CurrentFileName = programWorkspace.CurrentFileName;
std::string& PairFirstFile = programWorkspace.PairFirstFile;
std::string& PairSecondFile = programWorkspace.PairSecondFile;
Series& CurrentSeries = programWorkspace.CurrentSeries;
int32_t& SeriesCount = programWorkspace.SeriesCount;
SeriesListArray& SeriesList = programWorkspace.SeriesList;
uint8_t& FileKind = programWorkspace.FileKind;
uint8_t& SeriesMode = programWorkspace.SeriesMode;
bool& OpenAllSeries = programWorkspace.OpenAllSeries;
bool& ForceAllSeries = programWorkspace.ForceAllSeries;
bool& UseSeasonalAggregates = programWorkspace.UseSeasonalAggregates;
bool& UseDifferences = programWorkspace.UseDifferences;
uint8_t& RelationKind = programWorkspace.RelationKind;
bool& WorkWithRelation = programWorkspace.WorkWithRelation;
bool& LogRatios = programWorkspace.LogRatios;
bool& DateSeries = programWorkspace.DateSeries;
double& FirstDateValue = programWorkspace.FirstDateValue;
int32_t& FirstDateDay = programWorkspace.FirstDateDay;
bool& DataModified = programWorkspace.DataModified;
std::string& HomeDir = programWorkspace.HomeDir;
std::string& AdjustedFileName = programWorkspace.AdjustedFileName;
std::string& OverviewText = programWorkspace.OverviewText;
bool& InteractiveRun = programWorkspace.InteractiveRun;
bool& AutomationMode = programWorkspace.AutomationMode;
bool& AutomationRunning = programWorkspace.AutomationRunning;
bool& Interrupted = programWorkspace.Interrupted;
bool& QuietLoad = programWorkspace.QuietLoad;
std::string& LastErrorKey = programWorkspace.LastErrorKey;
bool& ErrorsLogged = programWorkspace.ErrorsLogged;
uint8_t& SelectedSeriesNo = programWorkspace.SelectedSeriesNo;
int32_t& MissingInTest = programWorkspace.MissingInTest;
Series& SavedSeriesWithMissing = programWorkspace.SavedSeriesWithMissing;
std::vector<double>*& MissingPositions = programWorkspace.MissingPositions;
bool& AxisLockX = programWorkspace.AxisLockX;
bool& AxisLockY = programWorkspace.AxisLockY;
bool& AxisLockBoth = programWorkspace.AxisLockBoth;
std::vector<std::string>& ResultLines = programWorkspace.ResultLines;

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

void FinishWorkspace() {
    Workspace& w = programWorkspace;
    w.CurrentFileName.clear();
    w.PairFirstFile.clear();
    w.PairSecondFile.clear();
    w.HomeDir.clear();
    w.OverviewText.clear();
    w.LastErrorKey.clear();
    w.AdjustedFileName.clear();
    ClearTextSettings();
}
