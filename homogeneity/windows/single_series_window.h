#pragma once
// The result window of the tests of one series: the normal distribution
// (kind 2), cumulative deviations (4), the t-test (5), Worsley's test (6),
// the Bayesian procedures (7), the Mann-Whitney-Pettitt test (8) and the
// penalized maximal t test (9); their overview over all series of a file.
// The regression models of the Statistics menu open the same window with
// kinds 120 to 136 and plug in through RegisterSingleSeriesKind.

#include "core/workspace.h"
#include "homogeneity/single_series_report.h"
#include "homogeneity/windows/result_window_base.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class TTestForm1;

// What a kind of the window brings. The tests of this window fill Run with
// their computation; a regression model registers its own entry with its
// queries (Prepare, false closes the window) and its computation, graph and
// saves.
struct SingleSeriesKind {
    std::string CaptionPrefix;
    std::string Heading;
    std::string TableFile;       // empty: no critical-value text
    std::string OverviewCode;    // empty: tabs but no overview
    std::string OverviewHeader;
    int Passes = 1;              // 3: the parts before and after the change too
    std::string Legend;          // closes the footer of the overview
    std::function<bool(TTestForm1&)> Prepare;
    // Computes series into the window's fields and labels; interactive is
    // set when the window may ask (creation, "Change Intervals").
    std::function<TestOutcome(TTestForm1&, Series series, bool interactive)> Run;
    std::function<void(TTestForm1&)> Graph;
    std::function<void(TTestForm1&)> Save;
    std::function<void(TTestForm1&)> SaveAll;
    std::function<void(TTestForm1&)> ChangeSettings;
};
void RegisterSingleSeriesKind(uint8_t kind, SingleSeriesKind info);
const SingleSeriesKind* FindSingleSeriesKind(uint8_t kind);

class TTestForm1 : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TTestForm1(uint8_t kind, QWidget* parent = nullptr);
    ~TTestForm1() override;

    uint8_t TestKind = 0;
    std::string SummaryText;
    std::string MarkText;
    std::string NoResult;  // why the last run has no result (empty: it has one)
    int32_t SeriesLength = 0;
    int32_t FirstYear = 0;
    double ChangeYear = 0.0;
    double CriticalValue = 0.0;
    bool InputAccepted = true;
    SeriesOwner AuxValues;
    std::vector<std::string> MemoText;  // shown in place of a critical-value file

    // Runs the window's kind on a series (the current tab's, or the part of
    // an overview) and shows the result.
    TestOutcome Compute(Series series, bool interactive = false);
    // Shows a report of the tests of this window in its labels and fields.
    void TakeReport(SingleTestReport& report);
    void ShowResultLabels(bool visible);
    // Shows why the last run has no result in place of its numbers; the
    // details say the same, and nothing is left to plot or save.
    void ShowNoResult(const std::string& reason);
    void ShowTableOrDetails();
    // Series selection of a multi-series file (tab 0-based).
    void NaTest1Tabs(int tab);
    void Test1_12();
    void SaveAll4Click();
    void ChangeIntervalsClick();
    // A click on the result panel: the normal distribution asks for its
    // classes again; the other kinds do nothing.
    void Panel1Click();
    Series CurrentTestSeries() const;

    std::array<QLabel*, 11> Labels{};  // Labels[2] .. Labels[10]
    QCheckBox* CheckBox_Order_Pettit = nullptr;
    QPushButton* Button4 = nullptr;      // "Save &All Series"
    QPushButton* BitBtnChInt = nullptr;  // "Change Intervals"
    QFrame* Panel1 = nullptr;            // the result labels

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    const std::vector<std::string>& ShownDetailLines() const override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    bool overviewRunning_ = false;
    std::shared_ptr<const SingleTestDetails> details_;  // the lines of the last report
};

// Opens the window of a kind (2, 4..9, or a registered regression kind) on
// the open data: the single series, or every series of a multi-series file
// with its overview. Null when there are no data.
TTestForm1* Test1(uint8_t kind);

// The menu commands: Statistics > Normal Distribution, the six tests of
// "Homog 1" and the CumDev tool button.
void RegisterSingleSeriesCommands();
