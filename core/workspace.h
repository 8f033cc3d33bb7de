#pragma once
// The workspace: the loaded data, their modes and the flags that the frame,
// the automation and the error report share, in one record. The program
// owns one (ProgramWorkspace(): the data the user sees); a computation over
// all open files can read each file into a workspace of its own. The reader,
// pairs, seasons, transforms and writers take the workspace they work on.

#include "core/modes.h"
#include "core/series.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int MaxSeriesCount = 1200;
constexpr int MissingPositionsSize = 20002;

using SeriesListArray = std::array<Series, MaxSeriesCount + 1>;

struct Workspace {
    Workspace() = default;
    // The series belong to their owner, who frees them (FreeData); a copy
    // would free them twice.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() { delete MissingPositions; }

    // --- The loaded data
    std::string CurrentFileName;
    std::string PairFirstFile;
    std::string PairSecondFile;
    Series CurrentSeries = nullptr;
    int32_t SeriesCount = 0;
    // Entries 1..SeriesCount are used; entry 0 stays null.
    SeriesListArray SeriesList{};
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
    std::string AdjustedFileName;
    uint8_t SelectedSeriesNo = 0;

    // --- The open files, in the order the user opened them; the series
    // controller's lists show them. ActiveFile is the index of the file
    // whose data are loaded (-1: none).
    std::vector<std::string> OpenFiles;
    int ActiveFile = -1;

    // --- The run
    std::string HomeDir;
    std::string OverviewText;
    // Why the tests of the overview in OverviewText had no result for some
    // series (each reason once): the automation reads it with the text.
    std::vector<std::string> OverviewNoResult;
    bool InteractiveRun = true;
    bool AutomationMode = false;
    bool AutomationRunning = false;
    bool Interrupted = false;
    bool QuietLoad = false;
    std::string LastErrorKey;
    bool ErrorsLogged = false;
    // The missing-value lock of tests and analyses (see core/gap_free_run.h).
    int32_t MissingInTest = 0;
    Series SavedSeriesWithMissing = nullptr;
    // Positions of removed missing values; allocated on first use. A
    // growable vector, so that long daily series never write past its end.
    std::vector<double>* MissingPositions = nullptr;
    // Axis lock flags of the graph engine, reset with the workspace.
    bool AxisLockX = false;
    bool AxisLockY = false;
    bool AxisLockBoth = false;
    // The shared list of result text lines.
    std::vector<std::string> ResultLines;

    // Gives every variable its start value (the data are not freed; see
    // FreeData). HomeDir and MissingPositions stay.
    void Reset();
    // Frees CurrentSeries and every SeriesList entry and empties them.
    void FreeData();
};

// The program's workspace: the data on screen.
Workspace& ProgramWorkspace();

// Daily data hold twelve month series of 31 rows a year and, behind them
// (the last entry of the list), the day numbers of those rows. The month
// 1..12 of entry series of daily data, else 0:
int32_t DailyMonthOf(const Workspace& ws, int32_t series);
// Whether entry series holds those day numbers, which are no values to
// average, complete or adjust.
bool IsDayNumberSeries(const Workspace& ws, int32_t series);
// The entry series 1..ValueSeriesCount(ws) hold values: every series of
// the data but those day numbers. A result over all series runs over these.
int32_t ValueSeriesCount(const Workspace& ws);

// For as long as it lives, the data in hand of ws are named as one file
// alone (no pair): what is reported meanwhile (errors.log names the file in
// hand) is about that file. The names come back afterwards.
class NamesOfFile {
public:
    // file by value: it may be one of the names it replaces.
    NamesOfFile(Workspace& ws, std::string file)
        : ws_(ws), current_(std::move(ws.CurrentFileName)), first_(std::move(ws.PairFirstFile)),
          second_(std::move(ws.PairSecondFile)) {
        ws.CurrentFileName = std::move(file);
        ws.PairFirstFile.clear();
        ws.PairSecondFile.clear();
    }
    ~NamesOfFile() {
        ws_.CurrentFileName = std::move(current_);
        ws_.PairFirstFile = std::move(first_);
        ws_.PairSecondFile = std::move(second_);
    }
    NamesOfFile(const NamesOfFile&) = delete;
    NamesOfFile& operator=(const NamesOfFile&) = delete;

private:
    Workspace& ws_;
    std::string current_, first_, second_;
};



// Module start: gives every workspace variable its start value.
void ResetWorkspace();
// Module end: empties the text variables.
void FinishWorkspace();
