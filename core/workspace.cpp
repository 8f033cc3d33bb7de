#include "core/workspace.h"

#include "core/settings.h"

std::string CurrentFileName;
std::string PairFirstFile;
std::string PairSecondFile;
Series CurrentSeries = nullptr;
int32_t SeriesCount = 0;
std::array<Series, MaxSeriesCount + 1> SeriesList{};
uint8_t FileKind = 0;
uint8_t SeriesMode = 0;
bool OpenAllSeries = false;
bool ForceAllSeries = false;
bool UseSeasonalAggregates = false;
bool UseDifferences = false;
uint8_t RelationKind = 2;
bool WorkWithRelation = false;
bool LogRatios = false;
bool DateSeries = false;
double FirstDateValue = 0.0;
int32_t FirstDateDay = 0;
bool DataModified = false;
std::string HomeDir;
std::string AdjustedFileName;
std::string OverviewText;
bool InteractiveRun = true;
bool AutomationMode = false;
bool AutomationRunning = false;
bool Interrupted = false;
bool QuietLoad = false;
std::string LastErrorKey;
bool ErrorsLogged = false;
uint8_t SelectedSeriesNo = 0;
int32_t MissingInTest = 0;
Series SavedSeriesWithMissing = nullptr;
std::vector<double>* MissingPositions = nullptr;
bool AxisLockX = false;
bool AxisLockY = false;
bool AxisLockBoth = false;
std::vector<std::string> ResultLines;

void ResetWorkspace() {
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
}

void FinishWorkspace() {
    CurrentFileName.clear();
    PairFirstFile.clear();
    PairSecondFile.clear();
    HomeDir.clear();
    OverviewText.clear();
    LastErrorKey.clear();
    AdjustedFileName.clear();
    ClearTextSettings();
}
