#pragma once
// The frame's statistics commands: the characteristics of the open data in a
// results window, and the table of the characteristics of all series of a
// file. The automation calls the table command with InteractiveRun 0 and
// takes its text from OverviewText.

#include <string>
#include <vector>

class TEditForm;

// "Statistical &Characteristics".
void Statistical1Click();
// "Statistical Charactesistics for A&ll Series".
void StatisticsForAllSeries1Click();
// Fills a statistics window's memo with the report of series number
// `series` (1..SeriesCount) of the open file; the window's tab handler calls
// it.
void FillCharacteristicsTab(TEditForm& form, int series);
// Labels of the series tabs: season names with seasonal aggregates, else
// the series numbers (a leading blank below 10).
std::vector<std::string> SeriesTabLabels();

// Registers the commands above under their menu component names.
void RegisterStatisticsCommands();
