// The test, regression and graph windows reached as a user reaches them: the
// menu item by its caption in the frame's menu bar, the window's buttons
// clicked, its tabs clicked, Esc as a key event; the curves a graph must
// show read from its curve list after a redraw.

#include "analysis/windows/analysis_window.h"
#include "analysis/windows/automation_window.h"
#include "analysis/windows/reference_series_window.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/vincent_window.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "app/frame_fixture.h"
#include "menu_bar_path.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <sstream>

using menu_bar_path::Choose;
using menu_bar_path::Item;
using testing_support::WriteFile;

namespace {

template <class W>
std::vector<W*> WindowsOf() {
    std::vector<W*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<W*>(w)) out.push_back(x);
    return out;
}

// The graph window that a click opened, when its caption begins with the
// text.
TGrafForm1* GraphOpenedBy(QPushButton* button, const QString& start) {
    const std::vector<TGrafForm1*> before = WindowsOf<TGrafForm1>();
    button->click();
    for (TGrafForm1* g : WindowsOf<TGrafForm1>())
        if (std::find(before.begin(), before.end(), g) == before.end() && g->windowTitle().startsWith(start))
            return g;
    return nullptr;
}

TGrafForm1* GraphTitled(const QString& start) {
    for (TGrafForm1* g : WindowsOf<TGrafForm1>())
        if (g->windowTitle().startsWith(start)) return g;
    return nullptr;
}

void ClickTab(QTabBar* bar, int index) {
    const QPoint at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

void PressEsc(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Every value of every curve of the graph, on the axis it is drawn on.
void ExpectCurvesInsideAxes(const TGrafForm1& g) {
    const GraphAxes& a = g.Axes;
    for (int i = 1; i <= g.CurveCount(); ++i) {
        const CurveRec& c = g.Curve(i);
        if (c.Kind == PlotPolynomial || c.Kind == PlotCoefficientsOnly) continue;
        for (SeriesNode* n = c.List.get()->Next; n; n = n->Next) {
            if (n->X == Missing_Values || n->Y == Missing_Values) continue;
            const double x = c.Kind >= PlotTime ? n->X - a.LabelBase : n->X;
            EXPECT_GE(n->Y, a.YMin) << "curve " << i;
            EXPECT_LE(n->Y, a.YMax) << "curve " << i;
            EXPECT_GE(x, a.XMin) << "curve " << i;
            EXPECT_LE(x, a.XMax) << "curve " << i;
        }
    }
}

bool Drawn(const TGrafForm1& g, const std::string& text) {
    for (const DrawnText& t : g.drawnTexts())
        if (t.text == text) return true;
    return false;
}

// A candidate against its reference: the reference a smooth wave, the
// candidate the reference with a slow drift (autocorrelated residuals) and,
// from position `stepAt` on, a step.
Series MakePair(int first, int n, double drift, double step, int stepAt, double phase = 0.0) {
    SeriesCursor c;
    Vytvor(0, ValuePair{double(first), double(first)}, c);
    Series s = c.Current;
    for (int i = 0; i < n; ++i) {
        const double r = 10.0 + 2.0 * std::sin(0.9 * i + phase) + std::cos(2.3 * i);
        const double y = r + drift * std::sin(0.15 * i) + 0.3 * std::sin(1.7 * i + phase) + (i >= stepAt ? step : 0.0);
        Vloz(i + 1, ValuePair{r, y}, c);
    }
    s->Index = n;
    return s;
}

std::string PairFileText(int first, int n, double drift) {
    SeriesOwner p(MakePair(first, n, drift, 0.0, n));
    std::ostringstream text;
    int year = first;
    for (SeriesNode* s = p.get()->Next; s; s = s->Next) text << year++ << " " << s->X << " " << s->Y << "\n";
    return text.str();
}

// A plain series: a wave with a step of `step` from position 20 on.
std::vector<double> Wave(int n, double step, double phase) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(5.0 + std::sin(0.8 * i + phase) + 0.5 * std::cos(2.1 * i) + (i >= 20 ? step : 0.0));
    return v;
}

class ResultWindowPaths : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
        for (const char* table : {"TabDWstat.txt", "TabEast.txt", "TabCumD.txt", "TabTtest.txt", "TabTstud.txt",
                                  "TabPMT.txt"})
            WriteFile(path(table), "critical values\n");
        frame->show();
    }
    void TearDown() override {
        desk.onProcessEvents = nullptr;
        FrameTest::TearDown();
    }
    // Opens a data file through File > Open.
    void openFile(const std::string& name, const std::string& text) {
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_EQ(ws.CurrentFileName, path(name));
    }
    // A file of several pairs as the reader leaves it (differences).
    void loadPairs(int count, double step) {
        std::vector<Series> list;
        for (int k = 0; k < count; ++k) list.push_back(MakePair(1951, 50, 1.5, k == 0 ? step : 0.3 * k, 25, 0.7 * k));
        loadState("pairs.txt", 2, nullptr, count, list);
        ASSERT_TRUE(IsDifferencesMode(ws.SeriesMode));
    }
    // A file of several single series.
    void loadColumns(int count, int n = 40) {
        std::vector<Series> list;
        for (int k = 0; k < count; ++k) list.push_back(makeSeries(1961, Wave(n, k == 0 ? 2.0 : 0.0, 0.5 * k)));
        loadState("columns.txt", 1, nullptr, count, list);
        ASSERT_TRUE(IsSingleMode(ws.SeriesMode));
    }
    Workspace& ws = ProgramWorkspace();
};

}  // namespace

// "&AC of Res.": with "Conf. &Limits" checked (as it opens) both 95 % lines
// stay in the graph, so that a redraw shows them, inside the axes and named
// in the legend.
TEST_F(ResultWindowPaths, VincentAutocorrelationsKeepTheirLimitsOnRedraw) {
    openFile("pair.txt", PairFileText(1951, 50, 2.0));
    ASSERT_TRUE(IsDifferencesMode(ws.SeriesMode));
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "Vincent Test - &Homogeneous Series"}));
    ASSERT_EQ(WindowsOf<TTestFormE2>().size(), 1u);
    TTestFormE2* w = WindowsOf<TTestFormE2>().front();
    ASSERT_TRUE(w->CheckBox1->isChecked());
    const double limit = w->Result.ConfLimit;
    ASSERT_GT(limit, 0.0);

    TGrafForm1* g = GraphOpenedBy(w->BitBtn4, "Plots of Autocorrelations of Residuals: pair.txt");
    ASSERT_NE(g, nullptr);
    g->RedrawGraph();
    ASSERT_EQ(g->CurveCount(), 3);
    for (int i : {2, 3}) {
        const CurveRec& c = g->Curve(i);
        EXPECT_EQ(c.Name, "95%");
        EXPECT_EQ(c.Colour, 5);
        EXPECT_EQ(c.Style, 2);
        for (SeriesNode* n = c.List.get()->Next; n; n = n->Next) EXPECT_DOUBLE_EQ(n->Y, i == 2 ? limit : -limit);
    }
    ExpectCurvesInsideAxes(*g);
    EXPECT_TRUE(Drawn(*g, "Autocorrelations"));
    EXPECT_TRUE(Drawn(*g, "95%"));

    // Unchecked: the autocorrelations alone.
    w->CheckBox1->click();
    TGrafForm1* plain = GraphOpenedBy(w->BitBtn4, "Plots of Autocorrelations of Residuals: pair.txt");
    ASSERT_NE(plain, nullptr);
    plain->RedrawGraph();
    EXPECT_EQ(plain->CurveCount(), 1);
    EXPECT_FALSE(Drawn(*plain, "95%"));
}

// Another series starts from the model the window was opened with.
TEST_F(ResultWindowPaths, VincentTabChangeReturnsToTheEntryModel) {
    loadPairs(3, 2.0);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "Vincent Test - &Homogeneous Series"}));
    ASSERT_EQ(WindowsOf<TTestFormE2>().size(), 1u);
    TTestFormE2* w = WindowsOf<TTestFormE2>().front();
    ASSERT_FALSE(w->TabSet1->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 3);
    w->ContinueBitBtn5->click();
    w->ContinueBitBtn5->click();
    ASSERT_EQ(w->VincentModel, 3);
    ASSERT_EQ(w->Label8->text(), "3");

    ClickTab(w->TabSet1, 1);
    EXPECT_EQ(w->TabSet1->currentIndex(), 1);
    EXPECT_EQ(w->VincentModel, 1);
    EXPECT_EQ(w->Label8->text(), "1");
    EXPECT_TRUE(w->ContinueBitBtn5->isEnabled());
    EXPECT_TRUE(w->BitBtnSplit5->isHidden());
    EXPECT_NE(w->windowTitle().toStdString().find("(2)"), std::string::npos);
}

// After the overview of a file the period list follows "Show  only
// significant" (ticked): significant periods only; unticking lists them all.
TEST_F(ResultWindowPaths, EasterlingPeriodListFollowsShowOnlySignificantAfterTheOverview) {
    loadPairs(3, 3.0);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "&Easterling && Peterson Test"}));
    ASSERT_EQ(WindowsOf<TTestFormE>().size(), 1u);
    TTestFormE* w = WindowsOf<TTestFormE>().front();
    ASSERT_FALSE(ws.OverviewText.empty());
    ASSERT_TRUE(w->CheckBox1->isChecked());
    const int significant = w->ComboBox1->count();
    ASSERT_GE(significant, 1);
    for (int i = 0; i < significant; ++i)
        EXPECT_NE(w->ComboBox1->itemText(i).indexOf("<<"), -1) << w->ComboBox1->itemText(i).toStdString();
    EXPECT_EQ(w->Label3->text(), QString::number(significant));

    w->CheckBox1->click();
    EXPECT_GT(w->ComboBox1->count(), significant);
    w->CheckBox1->click();
    EXPECT_EQ(w->ComboBox1->count(), significant);
}

// Esc that arrives only when the overview is written stops the test of the
// series shown afterwards: the window says the list was cut short instead of
// showing no periods as the result.
TEST_F(ResultWindowPaths, EasterlingLateEscSaysTheListWasCut) {
    loadPairs(2, 6.0);
    ws.OverviewText.clear();
    bool pressed = false;
    desk.onProcessEvents = [&] {
        if (pressed || ws.OverviewText.empty()) return;
        pressed = true;
        PressEsc(frame.get());
    };
    desk.expect("Terminate the process?", platform::Answer::Yes);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "&Easterling && Peterson Test"}));
    desk.onProcessEvents = nullptr;
    ASSERT_TRUE(pressed);
    ASSERT_EQ(WindowsOf<TTestFormE>().size(), 1u);
    TTestFormE* w = WindowsOf<TTestFormE>().front();
    EXPECT_NE(w->ComboBox1->findText(" ... interrupted! "), -1);
    EXPECT_EQ(w->ComboBox1->findText(" None "), -1);
    EXPECT_TRUE(w->Label3->text().contains("interrupted"));
    // The overview itself was complete.
    EXPECT_EQ(ws.OverviewText.find("interrupted"), std::string::npos);
}

// The overview of the regression for several parts is written like the
// overviews of the other single-series tests, which the automation reads.
TEST_F(ResultWindowPaths, RegressionOverviewCaptionAndLastLine) {
    loadColumns(3);
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "2";
        m.fields["Edit2"] = "5";
        m.fields["Method"] = "0";
    });
    ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Regression for Several Parts ..."}));
    TEditForm* overview = nullptr;
    for (TEditForm* e : WindowsOf<TEditForm>())
        if (e->windowTitle() == "Overview: columns.txt") overview = e;
    ASSERT_NE(overview, nullptr);
    const std::vector<std::string> lines = overview->Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "> columns.txt:  LR");
    EXPECT_EQ(lines[lines.size() - 2], " ( 1961 - 2000 ;  n = 40 );   ");
    EXPECT_EQ(lines.back(), "> :");
    EXPECT_EQ(ws.OverviewText.substr(ws.OverviewText.size() - 5), "\r\n> :");
}

// "Show &Details" of the two-part plot is enabled again for each series
// chosen on the tabs, also after it was used.
TEST_F(ResultWindowPaths, TwoPartPlotDetailsComeBackOnEveryTab) {
    loadColumns(3);
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel&) {});
    ASSERT_TRUE(Choose(*frame, {"Homog &1", "Plot (Visualize) Adjustments "}));
    ASSERT_EQ(WindowsOf<TRegressionForm>().size(), 1u);
    TRegressionForm* w = WindowsOf<TRegressionForm>().front();
    ASSERT_EQ(w->TestKind, 135);
    ClickTab(w->TabSet1, 1);
    ASSERT_EQ(w->TabSet1->currentIndex(), 1);
    ASSERT_TRUE(w->Button3->isEnabled());
    w->Button3->click();
    EXPECT_FALSE(w->Button3->isEnabled());
    ClickTab(w->TabSet1, 2);
    EXPECT_TRUE(w->Button3->isEnabled());
}

// "&New ..." leaves no current file behind: the controller shows no data,
// and every item that needs data or a current file is disabled.
TEST_F(ResultWindowPaths, NewFileRefreshesTheControllerAndTheMenus) {
    loadColumns(3);
    ASSERT_TRUE(Item(*frame, {"A&nalyse 1", "&Autocorrelation        "})->isEnabled());
    ASSERT_TRUE(Choose(*frame, {"&File", "&New ..."}));
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    EXPECT_EQ(ws.SeriesMode, 0);
    EXPECT_EQ(controller->fileCount(), 1);
    EXPECT_EQ(controller->Label3->text(), "0/1");
    bool editor = false;
    for (TEditForm* e : WindowsOf<TEditForm>()) editor |= e->windowTitle() == " Edit New File";
    EXPECT_TRUE(editor);
    const std::vector<std::vector<QString>> needData = {
        {"&File", "&Save Series as ..."},
        {"&View", "&Show Data in Table"},
        {"&Statistics", "Statistical &Characteristics"},
        {"&Statistics", "&Normal Distribution (Histogram)"},
        {"Homog &1", "Cumulative &Deviations"},
        {"A&nalyse 1", "&Autocorrelation        "},
        {"A&nalyse 1", "PS  -  &MESA"},
        {"F&ilters", "Moving &Average"},
        {"F&ilters", "Low Pass Filter - &Gauss"},
        {"&Tools", "Create &Reference Series "},
    };
    for (const auto& p : needData) {
        QAction* a = Item(*frame, {p[0], p[1]});
        ASSERT_NE(a, nullptr) << p[1].toStdString();
        EXPECT_FALSE(a->isEnabled()) << p[1].toStdString();
    }
    // Choosing one anyway opens nothing.
    const size_t windows = frame->mdiArea()->subWindowList().size();
    EXPECT_FALSE(Choose(*frame, {"F&ilters", "Moving &Average"}));
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), windows);
}

// Spectra of two series: the second, with its one sharp peak far above the
// first, lies inside the axes too.
TEST_F(ResultWindowPaths, SpectraOfTwoSeriesBothInsideTheAxes) {
    std::vector<double> x, y;
    for (int i = 0; i < 90; ++i) {
        x.push_back(std::sin(0.5 * i) + std::sin(1.1 * i) + std::sin(1.7 * i) + std::sin(2.5 * i));
        y.push_back(8.0 * std::sin(0.6 * i + 0.4));
    }
    loadState("pair.txt", 2, makeSeries(1901, x, y));
    ASSERT_TRUE(IsTwoSeriesMode(ws.SeriesMode));
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) { m.fields["Edit1"] = "10"; });
    ASSERT_TRUE(Choose(*frame, {"&Analyse 2", "PS  for tw&o Series    (B&&T)"}));
    std::vector<TAnalForm1*> analyses = WindowsOf<TAnalForm1>();
    ASSERT_EQ(analyses.size(), 1u);
    TGrafForm1* g = GraphOpenedBy(analyses.front()->BitBtn4, "Plots of PS's");
    ASSERT_NE(g, nullptr);
    g->RedrawGraph();
    ASSERT_EQ(g->CurveCount(), 2);
    ExpectCurvesInsideAxes(*g);
}

// Autocorrelations of a trend-free wave with their 95 % limits: the lower
// limit lies below every coefficient and still inside the axes.
TEST_F(ResultWindowPaths, AutocorrelationLimitsInsideTheAxes) {
    std::vector<double> v;
    for (int i = 0; i < 60; ++i) v.push_back(5.0 + std::sin(0.05 * i) + 0.2 * std::cos(2.0 * i));
    loadState("station.txt", 1, makeSeries(1901, v));
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) { m.fields["Edit1"] = "10"; });
    ASSERT_TRUE(Choose(*frame, {"A&nalyse 1", "&Autocorrelation        "}));
    std::vector<TAnalForm1*> analyses = WindowsOf<TAnalForm1>();
    ASSERT_EQ(analyses.size(), 1u);
    TGrafForm1* g = GraphOpenedBy(analyses.front()->BitBtn4, "");
    ASSERT_NE(g, nullptr);
    g->RedrawGraph();
    ASSERT_GE(g->CurveCount(), 2);
    ExpectCurvesInsideAxes(*g);
}

// "Create &Reference Series " > "&Plot  ": one line per file at its own
// height, none flattened onto the frame.
TEST_F(ResultWindowPaths, ReferenceSeriesPlotDrawsALinePerFile) {
    WriteFile(path("a.txt"), "1961 10\n1962 11\n1963 12\n1964 13\n1965 14\n1966 15\n");
    WriteFile(path("b.txt"), "1961 20\n1962 22\n1963 -999\n1964 23\n1965 22\n1966 24\n");
    WriteFile(path("c.txt"), "1963 30\n1964 31\n1965 33\n1966 34\n1967 35\n");
    for (const char* f : {"a.txt", "b.txt", "c.txt", "a.txt"}) ASSERT_TRUE(controller->VlozDoComboBoxu(path(f)));
    desk.expectForm(RefSerFormName, [](platform::FormModel& m) { m.fields["Action"] = "Plot"; });
    desk.expectForm(RefSerFormName, [](platform::FormModel& m) { m.fields["Action"] = "Close"; });
    ASSERT_TRUE(Choose(*frame, {"&Tools", "Create &Reference Series "}));
    TGrafForm1* g = GraphTitled(" Plots of 1st Series of All Files:  ");
    ASSERT_NE(g, nullptr);
    g->RedrawGraph();
    ASSERT_EQ(g->CurveCount(), 1 + 2 * 3);
    ExpectCurvesInsideAxes(*g);
    // The three whole-period lines at heights 3, 2 and 1 lie apart.
    std::vector<int32_t> heights;
    for (int i = 2; i <= g->CurveCount(); i += 2) heights.push_back(AxisPosY(g->Axes, g->Curve(i).List.get()->Next->Y));
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    EXPECT_LT(heights[2], AxisPosY(g->Axes, g->Axes.YMin));
}

// A long report is shown whole in the automation window: no message says
// that the shown output is incomplete.
TEST_F(ResultWindowPaths, AutomationShowsALongReportWholeWithoutWarning) {
    std::ostringstream a, b;
    for (int y = 1701; y <= 2000; ++y) {
        a << y << " " << (y % 7) << "\n";
        b << y << " " << (y % 5) << "\n";
    }
    WriteFile(path("a.txt"), a.str());
    WriteFile(path("b.txt"), b.str());
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("a.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("b.txt")));
    ASSERT_TRUE(Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    ASSERT_TRUE(RadyZjistiForm1);
    TRadyZjistiForm1* w = RadyZjistiForm1.data();
    w->RBSer2->click();
    w->CheckBoxTranspose->click();
    w->BitBtn1OK->click();
    EXPECT_GT(w->MemoLines().size(), 300u);
    for (const auto& d : desk.dialogs()) EXPECT_EQ(d.text.find("not complete"), std::string::npos) << d.text;
    delete RadyZjistiForm1.data();
}

// A series of one value, and a constant one, change nowhere: the tests of
// one series name no year of change and no negative degrees of freedom, and
// the controller gives the single year as the period.
TEST_F(ResultWindowPaths, OneValueAndConstantSeriesReportNoChange) {
    const char* const tests[] = {"Cumulative &Deviations", "T - &test", "&Worsley Lilkelihood Ratio Test",
                                 "&Mann-Whitney-Pettit Test", "Penalized maximal t-test (PMT)"};
    for (const char* file : {"one.txt", "flat.txt"}) {
        SCOPED_TRACE(file);
        openFile(file, std::string(file) == "one.txt" ? "1961 4.2\n" : "1961 3\n1962 3\n1963 3\n1964 3\n1965 3\n1966 3\n");
        if (std::string(file) == "one.txt") {
            EXPECT_EQ(controller->LabelRoky->text(), "1961  (n=1) ;");
        }
        for (const char* item : tests) {
            SCOPED_TRACE(item);
            ASSERT_TRUE(Choose(*frame, {"Homog &1", item}));
            std::vector<TTestForm1*> windows = WindowsOf<TTestForm1>();
            ASSERT_EQ(windows.size(), 1u);
            TTestForm1* w = windows.front();
            for (int i = 2; i <= 10; ++i) {
                const std::string text = w->Labels[size_t(i)]->text().toStdString();
                EXPECT_EQ(text.find("1961"), std::string::npos) << i << ": " << text;
                EXPECT_EQ(text.find("-1"), std::string::npos) << i << ": " << text;
            }
            EXPECT_EQ(w->ChangeYear, 0.0);
            delete w;
        }
    }
}
