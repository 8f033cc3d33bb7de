// The single-series test window driven through the frame and the scripted
// desktop: every menu item on a single series, the overview of a file of
// four series with its tabs, parts and hand-over to the automation, Save
// All, the class query of the normal distribution, Middle order, details,
// Esc during the overview and the unattended run.

#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "app/frame_form.h"
#include "ui/graph_form.h"
#include "app/menus.h"
#include "ui/query_dialogs.h"
#include "app/series_controller.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/regression_window.h"
#include "test_support.h"
#include "app/menu_bar_path.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

std::string Text(QLabel* l) { return l->text().toStdString(); }

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t p; (p = text.find("\r\n", from)) != std::string::npos; from = p + 2)
        lines.push_back(text.substr(from, p - from));
    lines.push_back(text.substr(from));
    return lines;
}

// Value of series c (0-based) in year i (0-based): noise with a step of
// 4 in the middle of the second series and of 3 after 2000 in the fourth.
double Value(int c, int i) {
    const double noise = 0.1 * ((i * 7 + c * 3) % 9 - 4);
    double v = 10.0 + c + noise;
    if (c == 1 && i >= 20) v += 4.0;
    if (c == 3 && i >= 30) v += 3.0;
    return v;
}

class SingleSeriesWindow : public HomeTest {
protected:
    // The windows work on the data on screen.
    Workspace& ws = ProgramWorkspace();
    void SetUp() override {
        HomeTest::SetUp();
        WriteFile(path("Tesk.ini"), "[COMMON]\n");
        WriteFile(path("Help_Vemtar.doc"), "help");
        for (const char* t : {"TabNormD.txt", "TabCumD.txt", "TabTtest.txt", "TabTstud.txt", "TabBayPr.txt", "TabPMT.txt"})
            WriteFile(path(t), std::string(t) + " critical values\n");
        frame = std::make_unique<TFrameForm1>();
        CreateSeriesController();
    }
    void TearDown() override {
        frame.reset();
        Settle();
        FreeWorkspaceData();
        EXPECT_EQ(ws.MissingInTest, 0);
        HomeTest::TearDown();
    }
    // A file of `columns` series of 40 years from 1961.
    std::string open(int columns, int years = 40, const std::string& name = "four.txt") {
        std::string text;
        for (int i = 0; i < years; ++i) {
            text += std::to_string(1961 + i);
            for (int c = 0; c < columns; ++c) text += "  " + FixedText(Value(c, i), 1);
            text += "\n";
        }
        WriteFile(path(name), text);
        std::string file = path(name);
        EXPECT_TRUE(frame->OpenDataFile(file));
        return file;
    }
    TTestForm1* run(const char* action) {
        QAction* item = FrameAction(action);
        EXPECT_NE(item, nullptr) << action;
        if (!item) return nullptr;
        EXPECT_TRUE(item->isEnabled()) << action;
        item->trigger();
        TTestForm1* w = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* f = qobject_cast<TTestForm1*>(sub)) w = f;
        return w;
    }
    std::unique_ptr<TFrameForm1> frame;
};

TEST_F(SingleSeriesWindow, EveryItemOpensItsWindowOnASingleSeries) {
    open(1, 40, "one.txt");
    ASSERT_EQ(ws.SeriesCount, 0);
    ws.InteractiveRun = false;  // the normal distribution asks for its classes otherwise
    struct Item { const char* action; std::string caption, label2; bool graph, pettitt; std::string memo; };
    const std::vector<Item> items = {
        {"Normal1", "Normal Distribution:  one.txt", "Degrees of freedom: ", true, false, "TabNormD.txt"},
        {"CumulatioveDeviations1", "Cumulative Deviations:  one.txt", "First Year of Change: ", true, false, "TabCumD.txt"},
        {"Ttest1", "T-test:  one.txt", "First Year of Change: ", true, false, "TabTtest.txt"},
        {"WorsleyLilkelihoodRatioTest1", "Worsley Likelihood Ratio Test:  one.txt", "First Year of Change: ", true, false,
         "TabTstud.txt"},
        {"BayesianProcedures1", "Bayesian Procedures:  one.txt", "             N = ", false, false, "TabBayPr.txt"},
        {"MannWhitneyPettittest1", "Mann-Whitney-Pettit Test: one.txt", "First Year of Change (k): ", true, true,
         "Critical values:"},
        {"PenalizedmaximalttestPMT1", "Penalized maximal t-test:  one.txt", "First Year of Change: ", true, false,
         "TabPMT.txt"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.action);
        TTestForm1* w = run(item.action);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), item.caption);
        EXPECT_EQ(Text(w->Labels[2]), item.label2);
        EXPECT_FALSE(w->Labels[2]->isHidden());
        EXPECT_EQ(w->BitBtn2->isHidden(), !item.graph);
        EXPECT_EQ(w->CheckBox_Order_Pettit->isHidden(), !item.pettitt);
        EXPECT_TRUE(w->TabSet1->isHidden());
        EXPECT_TRUE(w->Button4->isHidden());
        EXPECT_NE(w->Memo1->toPlainText().toStdString().find(item.memo), std::string::npos);
        EXPECT_FALSE(w->SummaryText.empty());
        EXPECT_TRUE(ws.OverviewText.empty());
        w->close();
        Settle();
    }
    ws.InteractiveRun = true;
}

TEST_F(SingleSeriesWindow, OverviewOfAFourSeriesFile) {
    open(4);
    ASSERT_EQ(ws.SeriesCount, 4);
    TTestForm1* w = run("Ttest1");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->TabSet1->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 4);
    EXPECT_EQ(w->TabSet1->tabText(3).toStdString(), " 4");
    EXPECT_FALSE(w->Button4->isHidden());
    const std::vector<std::string> lines = Split(ws.OverviewText);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "> four.txt:  t_F");
    EXPECT_EQ(lines[1].substr(0, 30), " Series:   Year,      t (t if ");
    EXPECT_EQ(lines[2].substr(0, 13), "       1:    ");
    // The stepped second series: its change, the mark, and no marked part.
    size_t second = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("       2:    1981 < ,", 0) == 0) second = i;
    ASSERT_NE(second, 0u) << ws.OverviewText;
    // The fourth series changes in 1991; the part before it is tested too.
    bool fourth = false;
    for (const std::string& l : lines) fourth = fourth || l.rfind("       4:    1991 < ,", 0) == 0;
    EXPECT_TRUE(fourth) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find("  (Mark \"<\" is used where t value exceeds 95%) "), std::string::npos);
    ASSERT_NE(w->OverviewWindow(), nullptr);
    EXPECT_EQ(w->OverviewWindow()->windowTitle().toStdString(), "Overview: four.txt");
    EXPECT_EQ(lines[lines.size() - 2],
              " ( 1961 - 2000 ;  n = 40 );     (Mark \"<\" is used where t value exceeds 95%) ");
    EXPECT_EQ(lines.back(), "> :");
    // The tab shows series 1 again and the window's fields hold its result.
    EXPECT_EQ(w->TabSet1->currentIndex(), 0);

    // Save All: the statistic of every series, the open data untouched.
    Series before[5];
    for (int i = 1; i <= 4; ++i) before[i] = ws.SeriesList[size_t(i)];
    const uint8_t mode = ws.SeriesMode, decimals = Dec_Places;
    desk.expectSaveFile(path("TkValues.txt"));
    w->Button4->click();
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ws.SeriesList[size_t(i)], before[i]);
    EXPECT_EQ(ws.SeriesMode, mode);
    EXPECT_EQ(Dec_Places, decimals);
    const std::string saved = ReadFile(path("TkValues.txt"));
    EXPECT_EQ(saved.substr(0, 4), "1963");  // the t statistic starts at the third year
    const std::string firstRow = saved.substr(0, saved.find('\n'));
    int columns = 0;
    for (size_t p = 0; (p = firstRow.find('.', p)) != std::string::npos; ++p) ++columns;
    EXPECT_EQ(columns, 4);
    EXPECT_NE(firstRow.find(FormatNumber(0, 3, 0.0).substr(0, 1)), std::string::npos);
    // Afterwards the graph still plots the current series.
    ASSERT_NE(w->TestValues, nullptr);
    const int32_t count = Velikost(w->TestValues);
    EXPECT_EQ(count, 40 - 3);
}

TEST_F(SingleSeriesWindow, UnattendedOverviewsAskNothing) {
    // Series of four values: the penalized test meets its "should not occur"
    // case; the normal distribution would ask for its classes.
    open(4, 4, "tiny.txt");
    ws.InteractiveRun = false;  // the automation: any dialog fails the test
    for (const char* action : {"PenalizedmaximalttestPMT1", "Normal1", "MannWhitneyPettittest1"}) {
        ws.OverviewText.clear();
        TTestForm1* w = run(action);
        ASSERT_NE(w, nullptr) << action;
        EXPECT_NE(ws.OverviewText.find("       4:"), std::string::npos) << action;
        EXPECT_NE(ws.OverviewText.find("> :"), std::string::npos) << ws.OverviewText;
        w->close();
        Settle();
    }
    ws.InteractiveRun = true;
}

TEST_F(SingleSeriesWindow, NormalDistributionAsksForItsClasses) {
    open(1, 50, "one.txt");
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "0.5";
        m.fields["Edit2"] = "9";
    });
    TTestForm1* w = run("Normal1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->MarkText, "0.50, 9.00");
    EXPECT_EQ(Text(w->Label1), "Intervals: 0.50");
    EXPECT_FALSE(w->Labels[10]->isHidden());  // 50 values: the D line
    EXPECT_FALSE(w->BitBtnChInt->isHidden());
    // Change Intervals asks again; Cancel closes the window.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel&) {}, false);
    QPointer<TTestForm1> guard(w);
    w->BitBtnChInt->click();
    Settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(SingleSeriesWindow, MiddleOrderAndDetails) {
    open(1, 40, "one.txt");
    TTestForm1* w = run("MannWhitneyPettittest1");
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->Memo1->toPlainText().toStdString().find("See details for p-values ..."), std::string::npos);
    w->Button3->click();
    EXPECT_EQ(w->Button3->text().toStdString(), "Ta&ble");
    const std::string first = w->Memo1->toPlainText().toStdString();
    EXPECT_NE(first.find("Mann-Whitney-Pettit test"), std::string::npos);
    w->CheckBox_Order_Pettit->click();
    const std::string middle = w->Memo1->toPlainText().toStdString();
    EXPECT_NE(first, middle);  // tied values now share the middle of their ranks
    w->Button3->click();
    EXPECT_EQ(w->Button3->text().toStdString(), "Show &Details");
    EXPECT_NE(w->Memo1->toPlainText().toStdString().find("Critical values:"), std::string::npos);
}

TEST_F(SingleSeriesWindow, EscInterruptsTheOverview) {
    open(4);
    int steps = 0;
    desk.onProcessEvents = [&] {
        if (++steps == 2) AskToInterruptBusyJob();
    };
    desk.expect("Terminate the process? ", platform::Answer::Yes);
    TTestForm1* w = run("CumulatioveDeviations1");
    desk.onProcessEvents = nullptr;
    ASSERT_NE(w, nullptr);
    EXPECT_NE(ws.OverviewText.find(" ... interrupted! \r\n\r\n"), std::string::npos) << ws.OverviewText;
    EXPECT_EQ(ws.OverviewText.find("       4:"), std::string::npos);
}

} // namespace

namespace {

// Every item on the shipped sample series: one station, three stations
// (with the overview) and monthly data.
TEST_F(SingleSeriesWindow, EveryItemRunsOnTheSampleSeries) {
    const std::filesystem::path samples = std::filesystem::path(VEMTAR_EXAMPLES) / "series";
    ws.InteractiveRun = false;
    for (const char* name : {"annual_temperature.txt", "annual_three_stations.txt", "monthly_temperature.txt"}) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(samples / name, path(name));
        std::string file = path(name);
        ASSERT_TRUE(frame->OpenDataFile(file));
        for (const char* action : {"Normal1", "CumulatioveDeviations1", "Ttest1", "WorsleyLilkelihoodRatioTest1",
                                   "BayesianProcedures1", "MannWhitneyPettittest1", "PenalizedmaximalttestPMT1"}) {
            SCOPED_TRACE(action);
            ws.OverviewText.clear();
            TTestForm1* w = run(action);
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->SummaryText.empty());
            EXPECT_GT(w->SeriesLength, 0);
            EXPECT_EQ(ws.OverviewText.empty(), ws.SeriesCount == 0);
            for (int i = 2; i <= 10; ++i) {
                const std::string label = w->Labels[size_t(i)]->text().toStdString();
                EXPECT_EQ(label.find("nan"), std::string::npos) << label;
                EXPECT_EQ(label.find("inf"), std::string::npos) << label;
            }
            w->close();
            Settle();
        }
    }
    ws.InteractiveRun = true;
}

} // namespace

namespace {

TTestForm1* OpenTestWindow(TFrameForm1& frame, std::initializer_list<QString> path) {
    if (!menu_bar_path::Choose(frame, path)) return nullptr;
    TTestForm1* w = nullptr;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* f = qobject_cast<TTestForm1*>(sub)) w = f;
    return w;
}

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

void Mouse(QWidget* target, QEvent::Type type) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

} // namespace

// Esc in the window, wherever the focus stands, closes it; an Esc during
// an overview asks to stop instead (the busy-job tests cover that).
TEST_F(SingleSeriesWindow, EscClosesTheWindow) {
    open(1, 40, "one.txt");
    for (QString item : {"T - &test", "&Mann-Whitney-Pettit Test"}) {
        SCOPED_TRACE(item.toStdString());
        QPointer<TTestForm1> w = OpenTestWindow(*frame, {"Homog &1", item});
        ASSERT_FALSE(w.isNull());
        Press(item.startsWith("T") ? static_cast<QWidget*>(w->Memo1) : w->CheckBox_Order_Pettit, Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(w.isNull());
    }
}

// The report of the normal distribution ends with "double click on panel":
// a double click (or a click) on the result panel asks for the classes
// again and recomputes with them; the panel says so in its hint.
TEST_F(SingleSeriesWindow, ClickOnThePanelChangesTheIntervalsOfTheNormalDistribution) {
    open(1, 50, "one.txt");
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "0.5";
        m.fields["Edit2"] = "9";
    });
    TTestForm1* w = OpenTestWindow(*frame, {"&Statistics", "&Normal Distribution (Histogram)"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->MarkText, "0.50, 9.00");
    EXPECT_EQ(w->Panel1->toolTip().toStdString(), "Double click to change the intervals");
    bool told = false;
    for (const std::string& l : ws.ResultLines) told = told || l.find("double click on panel") != std::string::npos;
    EXPECT_TRUE(told);

    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1";
        m.fields["Edit2"] = "8";
    });
    Mouse(w->Panel1, QEvent::MouseButtonDblClick);
    EXPECT_EQ(w->MarkText, "1.00, 8.00");
    EXPECT_EQ(Text(w->Label1), "Intervals: 1.00");

    // A click on a result label lands on the panel too.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "0.2";
        m.fields["Edit2"] = "9";
    });
    Mouse(w->Labels[5], QEvent::MouseButtonPress);
    Mouse(w->Labels[5], QEvent::MouseButtonRelease);
    EXPECT_EQ(w->MarkText, "0.20, 9.00");
    EXPECT_TRUE(desk.queueEmpty());

    // Other tests have no classes: a click changes nothing.
    TTestForm1* t = OpenTestWindow(*frame, {"Homog &1", "T - &test"});
    ASSERT_NE(t, nullptr);
    const std::string summary = t->SummaryText;
    Mouse(t->Panel1, QEvent::MouseButtonDblClick);
    EXPECT_EQ(t->SummaryText, summary);
    EXPECT_TRUE(t->Panel1->toolTip().isEmpty());
}

// The regression models share the window's keys: Esc closes it.
TEST_F(SingleSeriesWindow, EscClosesTheRegressionWindow) {
    open(1, 40, "one.txt");
    desk.expectInput("2");
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "&Polynomial Regression (X=time)"}));
    QPointer<TRegressionForm> w;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* f = qobject_cast<TRegressionForm*>(sub)) w = f;
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->RegressionDegree, 2);
    Press(w->BitBtnChInt, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(w.isNull());
}

// The regression windows open on their report, not on empty lines, in the
// result and in the details.
TEST_F(SingleSeriesWindow, RegressionReportsStartWithTheirFirstLine) {
    open(1, 40, "one.txt");
    desk.expectForm(RegressionPartsForm, [](platform::FormModel&) {});
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "&Regression for Several Parts ..."}));
    TRegressionForm* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* f = qobject_cast<TRegressionForm*>(sub)) w = f;
    ASSERT_NE(w, nullptr);
    const QString result = w->Memo1->toPlainText();
    ASSERT_FALSE(result.isEmpty());
    EXPECT_FALSE(result.startsWith('\n')) << result.left(80).toStdString();
    EXPECT_TRUE(result.contains("Best Solution"));
    w->Button3->click();  // Show Details
    const QString details = w->Memo1->toPlainText();
    EXPECT_FALSE(details.isEmpty());
    EXPECT_FALSE(details.startsWith('\n')) << details.left(80).toStdString();
}

// Series the tests cannot test, opened and tested as a user does: each
// window shows the reason in place of a time and a statistic, with the
// count of values; the details say it too; nothing pops up.
TEST_F(SingleSeriesWindow, SeriesThatCannotBeTestedShowTheirReasonInTheWindow) {
    const std::string flat = " Standard deviation of the series is zero - the test cannot be computed";
    const std::string parts =
        " Standard deviation of the parts before and after the change is zero - the test cannot be computed";
    std::string constant, step, four = "1961 4.1\n1962 6.3\n1963 5.2\n1964 7.9\n";
    for (int y = 1961; y <= 1990; ++y) {
        constant += std::to_string(y) + " 5.0\n";
        step += std::to_string(y) + (y < 1976 ? " 5.0\n" : " 8.0\n");
    }
    struct Case {
        const char* file;
        const std::string* text;
        QString item;
        std::string reason;  // empty: a result
    };
    const QString cumDev = "Cumulative &Deviations", tTest = "T - &test",
                  worsley = "&Worsley Lilkelihood Ratio Test", pmt = "Penalized maximal t-test (PMT)";
    const std::vector<Case> cases = {
        {"flat.txt", &constant, cumDev, flat},  {"flat.txt", &constant, tTest, flat},
        {"flat.txt", &constant, worsley, flat}, {"flat.txt", &constant, pmt, flat},
        {"step.txt", &step, tTest, parts},      {"step.txt", &step, pmt, parts},
        {"four.txt", &four, pmt, ""},           {"four.txt", &four, tTest, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.item.toStdString());
        WriteFile(path(c.file), *c.text);
        std::string file = path(c.file);
        ASSERT_TRUE(frame->OpenDataFile(file));
        const size_t dialogs = desk.dialogs().size();
        TTestForm1* w = OpenTestWindow(*frame, {"Homog &1", c.item});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(desk.dialogs().size(), dialogs);
        if (c.reason.empty()) {
            EXPECT_TRUE(w->NoResult.empty()) << w->NoResult;
            EXPECT_NE(w->ChangeYear, 0.0);
            EXPECT_FALSE(w->Labels[3]->isHidden());
        } else {
            EXPECT_EQ(Text(w->Labels[2]), c.reason);
            EXPECT_FALSE(w->Labels[2]->isHidden());
            for (int i : {3, 4, 5, 8, 9, 10}) EXPECT_TRUE(w->Labels[size_t(i)]->isHidden()) << i;
            EXPECT_EQ(Text(w->Labels[7]), std::to_string(w->SeriesLength));
            EXPECT_EQ(w->ChangeYear, 0.0);
            EXPECT_TRUE(w->MarkText.empty());
            // "Show Details" says the same.
            w->Button3->click();
            const std::string details = w->Memo1->toPlainText().toStdString();
            EXPECT_NE(details.find(c.reason), std::string::npos) << details;
            EXPECT_EQ(details.find("0.000"), std::string::npos) << details;
        }
        w->close();
        Settle();
    }
}
