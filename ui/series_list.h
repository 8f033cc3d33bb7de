#pragma once
// The list window: a read-only list of one series, or of one series per tab
// for a file of several series. It frees itself when closed; its menus
// ("&List" and a hidden "&File" that forwards to the frame) stand in the
// frame's menu bar while it is active.

#include "core/series.h"

#include <QMdiSubWindow>

#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QMenuBar;
class QTabBar;

// The rows of the list of a series: year label, the value in a fixed width
// of 12 with Dec_Places decimals ("     missing " for the missing-value
// code) and, when the series shows pairs, the second value the same way.
std::vector<std::string> SeriesListRows(Series series);

class TListForm1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TListForm1(QWidget* parent = nullptr);
    ~TListForm1() override;

    // Fills the tab's list with series tab + 1 (the tab strip's change
    // handler).
    void ShowSeries(int tab);
    // Shows the open data again as they are now in memory (after an
    // adjustment, another file chosen, a change of mode): one list, or a tab
    // a series for a file of several; the tab in view stays where it still
    // exists. False when no data are open.
    bool Refresh();
    // Menu commands.
    void Font1Click();
    void Print1Click();

    QListWidget* List() const { return list1_; }     // the list of one series
    QListWidget* TabList() const { return list2_; }  // the list under the tabs
    QTabBar* Tabs() const { return tabs_; }
    QMenu* ListMenu() const { return listMenu_; }
    QMenu* FileMenu() const { return fileMenu_; }
    // The visible list's lines.
    std::vector<std::string> Lines() const;

    // Used by the producers below.
    void ShowTabs(const std::vector<std::string>& labels);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void placeMenus();
    QListWidget* visibleList() const;
    void fillTab(int k);

    QWidget* body_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QListWidget* list1_ = nullptr;
    QWidget* page_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QListWidget* list2_ = nullptr;
    bool closing_ = false;
    int number_ = 0;  // the "(Number) " of the caption

    friend TListForm1* FrontaNaList(Series series, int number);
};

// The list window of one series (Number > 0 puts "(Number) " before the
// caption). Null for an empty series.
TListForm1* FrontaNaList(Series series, int number);
// The list window with one tab per series of SeriesList. Null without
// series.
TListForm1* FrontaNaListTabs();
// The View command: tabs for a file of several series, else the current
// series.
void List1Click();

// After any change of the open data (the data tables' refresh calls it):
// every open list window shows the data in memory again, or closes when no
// data are left. A list therefore never shows values that are gone.
void RefreshSeriesLists();
