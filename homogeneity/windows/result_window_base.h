#pragma once
// What every test result window does alike: the caption and the stale-data
// check, the tab strip with one tab per series (Left/Right wrap around), the
// critical-value text beside the result and the detail lines in its place,
// the graph and save buttons of the test values, the overview over all
// series of a file with its hand-over to the automation, and the windows a
// test window owns. A test window derives from this class and plugs in its
// computation; everything else is here.

#include "core/series.h"
#include "ui/qt_helpers.h"
#include "ui/edit_form.h"
#include "core/paths.h"
#include "core/workspace.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BusyJob;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class QHBoxLayout;

// The overview window's caption (before the file name) and, when set, the
// lines that close the overview text in place of the footer of the last
// series with its relation and legend and the reference-file line.
struct OverviewFrame {
    std::string Caption = "Homogenization Overview: ";
    std::function<std::vector<std::string>()> Closing;
};

// Writes a result series whose header carries the time of its first value
// through the save dialog (proposing fileName): annual series as rows of
// year and value (writer kind annualKind, 1 the first value, 2 the second,
// 0 both), monthly and daily series one row per value beside its decimal
// time, date series beside its date. True when the file was written.
bool SaveTimedValues(uint8_t annualKind, std::string& fileName, Series values, const Workspace& ws);

class TTestWindowBase : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TTestWindowBase(QWidget* parent = nullptr);
    ~TTestWindowBase() override;

    std::string BaseCaption;  // caption at creation, without a series suffix
    std::string SourceFile;   // CurrentFileName when the window was created
    std::string TableFile;    // full path of the critical-value text
    Series TestValues = nullptr;  // owned; the statistic of the last run

    // What the concrete window plugs in.
    std::function<void(int series)> ComputeSeries;  // test SeriesList[series] and show it
    std::string DetailsHeading;                    // heading above the detail lines
    // The detail lines of this window's last computation: "Show &Details"
    // shows them, whatever other windows computed since.
    std::vector<std::string> DetailLines;
    std::string GraphLegend = "Ti Values";
    std::string SaveName = "Ti_values.txt";

    // Puts the window into the frame's document area (a free window without
    // a frame) and shows it.
    void Place();
    // Caption := title + file name of CurrentFileName; BaseCaption the same;
    // SourceFile := CurrentFileName.
    void StartCaption(const std::string& title);
    // Loads HomeDir/fileName into the memo (appending) or reports the missing
    // file with the message format (one %s for the file name).
    bool LoadTable(const std::string& fileName, const std::string& missingFormat);

    // " 1" .. " 9", "10", ... or the season names with seasonal aggregates.
    static std::string TabLabel(int series);
    // The tab that a finished overview shows: SelectedSeriesNo when valid,
    // else the fifth of five seasonal series, else the first (0-based).
    static int DefaultTab();
    void ShowSeriesTabs();
    int SelectedTab() const;
    // Series selection, the tab change of every test window (NaTestABTAbs of
    // the SNHT window, NaTestETAbs of Easterling and Peterson, NaTest1Tabs of
    // the single-series tests): refuses stale data (warning and close), sets
    // the caption with the series suffix, returns to the table and computes.
    void SelectSeries(int tab);
    // Whether the data this window was made from (SourceFile) are still the
    // open data. If not, a command that reads or changes data says so, as a
    // tab change does, and the window closes: it never acts on other data
    // under its own caption.
    bool DataStillOpen();

    // Details toggle.
    void ToggleDetails();
    void ShowDetails();
    void ShowTable();
    bool DetailsShown() const { return detailsShown_; }

    void PlotTestValues();  // "&Graph"
    // "&Save": annual values with the writer's kind (1 the first value, 2
    // the second), monthly, daily and dated values beside their own times.
    void SaveTestValues(uint8_t annualKind = 1);

    // Overview over all series of the file. testSeries(i, label, lines)
    // tests series i and appends its lines; footerLegend gives the legend
    // that closes the footer line. Leaves the text in OverviewText.
    void RunOverview(const std::string& firstLine, const std::string& headerLine,
                     const std::function<void(int, const std::string&, std::vector<std::string>&)>& testSeries,
                     const std::string& footerLegend,
                     const std::function<void()>& beforeSeries = {},
                     const OverviewFrame& frame = {});
    // The period of a part with its count.
    static std::string PartPeriod(Series part);
    TEditForm* OverviewWindow() const { return overview_; }

    // A stop request for long computations: lets the event loop run now
    // and then (only in interactive runs) and says whether Esc stopped it.
    std::function<bool()> StopRequest();
    // Runs work with a stop request; in an interactive run this window
    // registers a busy job for it (unless its overview holds one already).
    void RunStoppable(const std::function<void(const std::function<bool()>&)>& work);
    bool Closing() const { return closing_; }
    // True while a computation of this window runs (it lets the event loop
    // run for Esc; a tab change or a recomputation must wait until it ends).
    bool Computing() const { return computing_; }

    // Closes this window later (safe from inside its own handlers).
    void CloseLater();
    // Windows this one owns close when it goes.
    void Own(QWidget* window);

    QPlainTextEdit* Memo1 = nullptr;
    QTabBar* TabSet1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button3 = nullptr;  // details
    QPushButton* BitBtn2 = nullptr;  // graph
    QPushButton* BitBtn3 = nullptr;  // save
    QPushButton* BitBtn1 = nullptr;  // close
    // Where the concrete window puts its result labels and extra buttons.
    QVBoxLayout* ResultArea = nullptr;
    QHBoxLayout* ButtonRow = nullptr;

protected:
    // The lines "Show &Details" shows: DetailLines, unless the window
    // writes its lines only when they are first shown.
    virtual const std::vector<std::string>& ShownDetailLines() const { return DetailLines; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void selectNeighbour(int step);
    void fitTableText();
    void watchKeys(QWidget* w);

    bool detailsShown_ = false;
    QPointer<TEditForm> overview_;
    BusyJob* job_ = nullptr;  // the overview's job while it runs
    bool closing_ = false;
    bool computing_ = false;
};
