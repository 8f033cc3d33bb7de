#pragma once
// The workspace: the open data file and the flags that the frame, the
// automation and the error report share. Only the series controller and the
// reader/merge it calls replace the loaded data; everything else reads them.

#include "core/modes.h"
#include "core/series.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxSeriesCount = 1200;
constexpr int MissingPositionsSize = 20002;

extern std::string CurrentFileName;
extern std::string PairFirstFile;
extern std::string PairSecondFile;
extern Series CurrentSeries;
extern int32_t SeriesCount;
// Entries 1..SeriesCount are used; entry 0 stays null.
extern std::array<Series, MaxSeriesCount + 1> SeriesList;
extern uint8_t FileKind;
extern uint8_t SeriesMode;
extern bool OpenAllSeries;
extern bool ForceAllSeries;
extern bool UseSeasonalAggregates;
extern bool UseDifferences;
extern uint8_t RelationKind;
extern bool WorkWithRelation;
extern bool LogRatios;
extern bool DateSeries;
extern double FirstDateValue;
extern int32_t FirstDateDay;
extern bool DataModified;
extern std::string HomeDir;
extern std::string AdjustedFileName;
extern std::string OverviewText;
extern bool InteractiveRun;
extern bool AutomationMode;
extern bool AutomationRunning;
extern bool Interrupted;
extern bool QuietLoad;
extern std::string LastErrorKey;
extern bool ErrorsLogged;
extern uint8_t SelectedSeriesNo;
extern int32_t MissingInTest;
extern Series SavedSeriesWithMissing;
// Positions of removed missing values; allocated by the frame at start-up.
// A growable vector, so that long daily series never write past its end.
extern std::vector<double>* MissingPositions;

// Axis lock flags of the graph engine, reset with the workspace.
extern bool AxisLockX;
extern bool AxisLockY;
extern bool AxisLockBoth;

// The shared list of result text lines.
extern std::vector<std::string> ResultLines;

// Module start: gives every workspace variable its start value.
void ResetWorkspace();
// Module end: empties the text variables.
void FinishWorkspace();
