#pragma once
// What a window needs of the application that hosts it: the document area
// it opens in, the fonts, the status line, the series controller's refresh,
// the file commands of the frame. The kit declares these; the application
// fills them in: the frame when it starts, the tools that serve without a
// frame (the settings dialog, the graphs of the open data) when their code
// is loaded. Until then each does nothing or answers "none".

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QMdiArea;
class TGrafForm1;
class QWidget;

struct AppLink {
    // The frame's document area, or null.
    std::function<QMdiArea*()> documentArea;
    // Replaces the text of the first status panel.
    std::function<void(const std::string&)> showStatusText;
    // The one refresh after a change of the open data or the analysis mode.
    std::function<void()> refreshController;
    // The open data changed in place (an adjustment, the table's edits):
    // the controller's period and counts follow them; no window closes.
    std::function<void()> dataChanged;
    // Replaces oldName by newName in the list of open files and opens newName.
    std::function<void(const std::string&, const std::string&)> renameOpenFile;
    // The one entry of every open of a data file; the name may be changed.
    std::function<bool(std::string&)> openDataFile;
    // Before a command replaces the open data: a pending table edit is
    // applied and modified data are offered for saving. False when the user
    // kept them (the command is not done).
    std::function<bool()> askBeforeReplacingData;
    // Runs one of the frame's own file commands by its component name
    // ("New1", "Open1", "Close1", "CloseAll", "Save1", "EXit1"), bypassing
    // what a child window forwards under that name.
    std::function<void(const QString&)> frameCommand;
    // Triggers the frame's item when it is enabled (the user's command).
    std::function<bool(const QString&)> runFrameCommand;
    // The menus of a child window changed: merge them again if it is active.
    std::function<void(QWidget*)> childMenusChanged;
    // The series controller's window (never closed with the others), or null.
    std::function<QWidget*()> controllerWindow;
    // Whether the seasonal and annual aggregates are to be used; and
    // setting the controller's choice before a file is read.
    std::function<bool()> seasonalAggregatesChosen;
    std::function<void(bool)> chooseSeasonalAggregates;
    // The settings dialog on a page (the page shown last comes back).
    std::function<void(uint8_t&)> showSettings;
    // Plots series tab + 1 of the open data again in a graph window.
    std::function<void(TGrafForm1&, int)> replotGraphTab;
    // Writes the picture of every series of the current file.
    std::function<void(uint8_t, const std::string&, const std::string&)> saveGraphPictures;
};

// The application's side, filled in field by field.
AppLink& AppLinks();

QMdiArea* DocumentArea();
// Adds a window to the frame's document area when there is one.
void AddDocumentWindow(QWidget* window);
// Whether the window (a sub-window or its content) stands in the frame's
// document area.
bool InDocumentArea(const QWidget* window);
void ShowStatusText(const std::string& text);
void RefreshController();
void OpenDataChanged();
void RenameOpenFile(const std::string& oldName, const std::string& newName);
bool OpenDataFileOfFrame(std::string& fileName);
bool AskBeforeReplacingOpenData();
void FrameCommand(const QString& name);
bool RunFrameCommand(const QString& name);
void ChildMenusChanged(QWidget* child);
QWidget* ControllerWindow();
bool SeasonalAggregatesChosen();
void ChooseSeasonalAggregates(bool seasonal);
void ShowSettingsPage(uint8_t& page);
void ReplotGraphTab(TGrafForm1& graph, int tab);
void SaveOpenDataPictures(uint8_t GraphKind, const std::string& Legend1, const std::string& Legend2);

// The fonts of the run: graphs start with GraphFont (the settings dialog and
// a graph's options page change it); text windows and lists use
// DocumentFont, fixed pitch, so that report columns line up.
QFont& GraphFont();
QFont& DocumentFont();
