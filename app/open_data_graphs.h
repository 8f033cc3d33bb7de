#pragma once
// The graphs of the open data: the series, its differences or ratios, the
// scatterplot of a pair, the Craddock test, the double mass curve, and one
// series of every open file. One procedure, graf, makes the graph window;
// a multi-series file gets one tab per series and the window follows them.

#include "ui/graph_form.h"

#include <QPointer>

#include <cstdint>
#include <string>

class QTabBar;
class TGrafForm1;

// The graph window that graf created last.
extern QPointer<TGrafForm1> GrafForm1;

// Plots the loaded data as graph kind 100 (series), 101 (differences or
// ratios), 115 (Craddock test), 50 (scatterplot), 18 (double mass curve) or
// 200 (a series of all files). Legends longer than 24 characters are cut.
// Does nothing without a current file and data.
void graf(uint8_t GraphKind, const std::string& Legend1, const std::string& Legend2);
// Shows series tab + 1 of the current file in the window.
void NaGrafTabs(TGrafForm1& form, int tab);
// Plots series SeriesNo (0: the single series) of every open file.
void PlotAllFiles(TGrafForm1& form, uint8_t SeriesNo);
// Writes the picture of every series of the current file to <file>_<i>.bmp.
// A picture that cannot be written is logged with the system's reason and
// counted (AutomationPictureFailures).
void SaveGraphPictures(uint8_t GraphKind, const std::string& Legend1, const std::string& Legend2);
// The same pictures without a window: each series of the current file drawn
// onto a picture the size of a new graph window and written.
void WriteOpenDataPictures(uint8_t GraphKind);

// Registers the graph items of the View and Homogeneity menus.
void RegisterOpenDataGraphCommands();
