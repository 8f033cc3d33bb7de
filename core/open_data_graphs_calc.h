#pragma once
// The choices and lists behind the graphs of the open data: which
// graph-ready copy each graph kind plots in each series mode, the captions,
// the outlier fences, and the common period and frame of the plot of one
// series of every open file. Plain data only; the windows call these.

#include "core/modes.h"
#include "core/series.h"

#include <cstdint>
#include <string>


// The copy kind that graf plots for a graph kind (100, 101, 115, 18; 0 for
// any other) in a series mode.
int32_t GraphCopyKind(uint8_t graphKind, uint8_t seriesMode);
// The copy kind a tab of a multi-series file plots. Time kinds that graf
// turned into 112 or 131 keep graf's own choice (copyKind), so that the tabs
// of monthly and daily data show the series and not its empty second value.
int32_t TabCopyKind(uint8_t graphKind, uint8_t seriesMode, int32_t copyKind);
// Graph kinds 100..199 become 112 for monthly and 131 for daily data.
uint8_t TimeGraphKind(uint8_t graphKind, uint8_t seriesMode);

// Legend of the differences/ratios graphs: "Ratios", "Differences" or "".
std::string DifRatLegend(uint8_t seriesMode);
// Caption of a graph of the open data (legends already cut to 24).
std::string OpenDataGraphCaption(uint8_t graphKind, const std::string& legend1,
                                 const std::string& legend2, const std::string& fileName);
// A legend text as the window keeps it: at most 24 characters.
std::string CutLegend(const std::string& text);

// Lower and upper fence of the second values of a curve, with the
// coefficient Extreme_Val_Coef: Q1 - coef IQR and Q3 + coef IQR. Nodes with
// a missing value are left out on a private copy; nothing global changes.
// False when the curve holds no value.
bool OutlierFences(Series curve, float extremeValCoef, double& lower, double& upper);
// A horizontal line at value from firstLabel to lastLabel: header
// (firstLabel, 0.1), two nodes.
Series FenceLine(double firstLabel, double lastLabel, double value);
// The time label a fence line ends at: firstLabel + n - 1 for annual data
// and numeric axes; for monthly and daily curves (time kinds 112, 131) the
// label of the curve's last node, so that the line ends where the series
// ends and not n - 1 years after its start.
double FenceEnd(uint8_t graphKind, Series curve, double firstLabel, int32_t n);
// The coefficient list of the line y = x (coefficients 0 and 1).
Series DiagonalLine();

// First and last calendar year of the values of a series (annual, monthly
// or daily rows; a series without values ends the year before it starts).
void SeriesPeriod(Series series, uint8_t seriesMode, int32_t& first, int32_t& last);
// The frame of the plot of all files over first..last with the smallest and
// largest value at its first two positions and missing values elsewhere.
// Annual data: X = year. Monthly and daily data: X = year + k/12 (k/31) for
// every month (day) of the period, the time labels the curves carry, so
// that the time axis fixed on the frame fits the curves.
Series AllFilesFrame(int32_t first, int32_t last, uint8_t seriesMode, double minValue,
                     double maxValue);
// A file's curve name: without directory, trimmed, cut before its first ".".
std::string CurveNameOfFile(const std::string& fileName);
// Picture file of series i: the name with every occurrence of its extension
// removed (ignoring case), then "_" + i + ".bmp".
std::string PictureFileName(const std::string& dataFile, int32_t i);
