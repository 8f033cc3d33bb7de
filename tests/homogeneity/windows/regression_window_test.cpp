// The regression window driven through the scripted desktop: the queries
// at creation, the memo, the graph with and without the band, the saved
// estimates, the stepwise tabs, the several-parts overview and the menu
// commands.

#include "core/reader.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "series_builders.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <filesystem>
#include <sstream>

using testing_support::HomeTest;
using testing_support::ReadFile;
using platform::Answer;

namespace {

using series_builders::Make;
using window_test::MemoLines;
using window_test::Settle;

// The whole line has to match exactly; a line that only contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// This looks through all widgets, not just the top-level ones. The tests compare this count before
// and after a click.
std::vector<TGrafForm1*> Graphs() {
    std::vector<TGrafForm1*> g;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TGrafForm1*>(w)) g.push_back(f);
    return g;
}

class RegressionWindow : public HomeTest {
protected:
    // The windows work on the data on screen.
    Workspace& ws = ProgramWorkspace();
    void SetUp() override {
        HomeTest::SetUp();
        ws.CurrentFileName = path("station.txt");
        ws.PairFirstFile = path("ref.txt");
        // The commands are registered here so that RunCommand and HasCommand in
        // MenuCommandsOpenTheirWindows can find them.
        RegisterRegressionCommands();
    }
    void TearDown() override {
        // Windows are first gathered as QPointers. If deleting one window takes another with it,
        // that pointer turns null and the check below skips it instead of deleting it twice.
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TTestWindowBase*>(w) || qobject_cast<TGrafForm1*>(w) || qobject_cast<TEditForm*>(w))
                open.emplace_back(w);
        for (auto& w : open)
            if (w) delete w.data();
        Settle();
        // Series are handed to ZrusFrontu only after the windows are gone; SeriesList is walked
        // from index 1 to SeriesCount.
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        EXPECT_EQ(ws.MissingInTest, 0);
        HomeTest::TearDown();
    }
    void loadSingle(int n = 30) {
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        std::vector<double> v;
        // Each value has a trend of 0.05 a year, a sine of at most 0.4 and a step of 1 from i =
        // n/2. With n = 30 the step starts at 1961 + 15 = 1976.
        for (int i = 0; i < n; ++i) v.push_back(8 + 0.05 * i + std::sin(i * 1.3) * 0.4 + (i >= n / 2 ? 1.0 : 0.0));
        ws.CurrentSeries = Make(1961, v);
    }
    void loadColumns(int count, int n = 30) {
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.SeriesCount = count;
        for (int s = 1; s <= count; ++s) {
            std::vector<double> v;
            // Series s sits at 5 + s with a sine of frequency 0.3 + 0.4s, which is 0.7, 1.1 and
            // 1.5 for s = 1, 2 and 3. Only series 1 adds a trend of 0.02 a year.
            for (int i = 0; i < n; ++i) v.push_back(5 + s + std::sin(i * (0.3 + 0.4 * s)) + (s == 1 ? 0.02 * i : 0.0));
            ws.SeriesList[size_t(s)] = Make(1961, v);
        }
    }
};

} // namespace

TEST_F(RegressionWindow, PolynomialWithBandGraphAndSavedEstimates) {
    loadSingle();
    // The queued answer "2" is the degree the window asks for while it is created.
    desk.expectInput("2");
    QPointer<TRegressionForm> w = TestRegression(120);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Polynomial Regression: station.txt");
    EXPECT_EQ(w->RegressionDegree, 2);
    EXPECT_TRUE(w->Fitted);
    // The size Velikost reports for AuxValues follows the degree: 3 here, and 2 after the degree
    // drops to 1 below.
    EXPECT_EQ(Velikost(w->Result.AuxValues.get()), 3);
    const auto memo = MemoLines(w->Memo1);
    EXPECT_EQ(memo.front(), "Results:");  // the window opens on its report
    EXPECT_FALSE(w->BitBtn3->isEnabled());
    EXPECT_FALSE(w->CheckBoxCL->isHidden());

    // The data and the fit; with the box checked also the two band lines.
    for (bool band : {false, true}) {
        // Each pass deletes its graph, so the title search on the next pass finds only the new
        // one. The graph has two curves without the band and four with it.
        w->CheckBoxCL->setChecked(band);
        const size_t before = Graphs().size();
        w->BitBtn2->click();
        ASSERT_EQ(Graphs().size(), before + 1);
        TGrafForm1* g = nullptr;
        for (TGrafForm1* f : Graphs()) if (f->windowTitle().startsWith("Regression: station.txt")) g = f;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Curves.size(), band ? 4u : 2u);
        delete g;
    }
    w->BitBtn5->click();  // residuals
    bool residuals = false;
    for (TGrafForm1* f : Graphs()) residuals |= f->windowTitle().startsWith("Plots of Residuals: station.txt");
    EXPECT_TRUE(residuals);

    // The file name is queued before Button4 opens the save dialog. The saved file has 30 lines,
    // one for each value from loadSingle().
    desk.expectSaveFile(path("Y_Res.txt"));
    w->Button4->click();
    ASSERT_FALSE(desk.fileRequests().empty());
    EXPECT_EQ(desk.fileRequests().back().initialName, "Y_Res.txt");
    const std::string saved = ReadFile(path("Y_Res.txt"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 30);

    // A new degree recomputes.
    desk.expectInput("1");
    w->BitBtnChInt->click();
    EXPECT_EQ(w->RegressionDegree, 1);
    EXPECT_EQ(Velikost(w->Result.AuxValues.get()), 2);

    // The whole report with its matrices.
    w->Button3->click();
    // Button3 turns itself off once the full report with its matrices is shown.
    EXPECT_FALSE(w->Button3->isEnabled());
    EXPECT_TRUE(Contains(MemoLines(w->Memo1), ". Matrix before solving "));
}

TEST_F(RegressionWindow, QueriesAtCreationCanRefuse) {
    loadSingle();
    // Three refusals, none of which leaves a window: a cancelled query, a degree of -1 with its
    // error message, and eleven columns for kind 125.
    desk.expectInput("", false);
    EXPECT_EQ(TestRegression(120), nullptr);
    desk.expectInput("-1");
    desk.expect("Error on Input", Answer::OK);
    EXPECT_EQ(TestRegression(120), nullptr);
    // The clock is moved past the guard that keeps a repeated message from showing twice, before
    // the next message is queued.
    desk.advance(std::chrono::seconds(20));
    loadColumns(11);
    desk.expect("not possible to work with so many series", Answer::OK);
    EXPECT_EQ(TestRegression(125), nullptr);
    Settle();
}

TEST_F(RegressionWindow, MultipleRegressionShowsNoTabsAndSavesItsFit) {
    loadColumns(3);
    // Kind 124 with three columns opens without tabs, can save its values and opens a detail view
    // whose title is checked below.
    QPointer<TRegressionForm> w = TestRegression(124);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->TabSet1->isHidden());
    EXPECT_TRUE(w->Fitted);
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    EXPECT_FALSE(w->BitBtn4->isHidden());
    EXPECT_TRUE(Contains(MemoLines(w->Memo1), " Signal Assessment:        Average:     Maximum:    Minimum:"));
    desk.expectSaveFile(path("TkValues.txt"));
    w->BitBtn3->click();
    EXPECT_FALSE(ReadFile(path("TkValues.txt")).empty());
    w->BitBtn4->click();
    bool shown = false;
    for (QWidget* x : QApplication::allWidgets())
        if (auto* e = qobject_cast<TEditForm*>(x)) shown |= e->windowTitle().startsWith(" Multiliear Regression: ");
    EXPECT_TRUE(shown);
}

TEST_F(RegressionWindow, StepwiseTabsShowOneReducedModelEach) {
    // Four columns give four tabs. The first view lists every reduced model, and tab index 2 shows
    // only the model without X_2.
    loadColumns(4);
    QPointer<TRegressionForm> w = TestRegression(125);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->TabSet1->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 4);
    auto memo = MemoLines(w->Memo1);
    for (const char* k : {"1", "2", "3"})
        EXPECT_TRUE(Contains(memo, std::string(" REGRESSION WITHOUT   X_") + k + "   IN ORIGINAL SERIES ")) << k;
    w->TabSet1->setCurrentIndex(2);
    memo = MemoLines(w->Memo1);
    EXPECT_TRUE(Contains(memo, " REGRESSION WITHOUT   X_2   IN ORIGINAL SERIES "));
    EXPECT_FALSE(Contains(memo, " REGRESSION WITHOUT   X_1   IN ORIGINAL SERIES "));
    // Switching tabs leaves the count of loaded series unchanged.
    EXPECT_EQ(ws.SeriesCount, 4);
}

TEST_F(RegressionWindow, SeveralPartsOverviewOverAFile) {
    loadColumns(2, 40);
    // The parts form is answered with Edit1 = 2, Edit2 = 5 and method 0. The globals No_lines and
    // Type_Regression take these values.
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "2";
        m.fields["Edit2"] = "5";
        m.fields["Method"] = "0";
    });
    QPointer<TRegressionForm> w = TestRegression(130);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RegressionDegree, 0);
    EXPECT_EQ(No_lines, 2);
    EXPECT_EQ(Type_Regression, 0);
    ASSERT_FALSE(ws.OverviewText.empty());
    EXPECT_NE(ws.OverviewText.find("station.txt:  LR"), std::string::npos);
    // The overview holds one numbered line per column, here 1 and 2.
    EXPECT_NE(ws.OverviewText.find("    1:   "), std::string::npos);
    EXPECT_NE(ws.OverviewText.find("    2:   "), std::string::npos);
    EXPECT_TRUE(w->Fitted);
    EXPECT_NE(w->Result.AuxValues2.get(), nullptr);
    EXPECT_EQ(w->Label4->text().toStdString(), "Number of lines: 2");
}

// The overview over a file whose second series is constant: its line holds
// the reason, with no year and no number; the first series keeps its break.
TEST_F(RegressionWindow, SeveralPartsOverviewGivesTheReasonOfAConstantSeries) {
    loadColumns(2, 40);
    // Series 2 is handed to ZrusFrontu and replaced by a constant 3.25 over the same 40 years.
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961, std::vector<double>(40, 3.25));
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "2";
        m.fields["Edit2"] = "5";
        m.fields["Method"] = "1";
    });
    QPointer<TRegressionForm> w = TestRegression(130);
    ASSERT_NE(w, nullptr);
    std::istringstream overview(ws.OverviewText);
    std::string first, second;
    for (std::string l; std::getline(overview, l);) {
        // Overview lines may end in "\r", which is cut off before the prefix tests. rfind at
        // position 0 matches only at the start of the line.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("       1:   ", 0) == 0) first = l;
        if (l.rfind("       2:   ", 0) == 0) second = l;
    }
    EXPECT_EQ(second, "       2:   Standard deviation of the series is zero - the test cannot be computed") << ws.OverviewText;
    EXPECT_EQ(first.find("Standard deviation"), std::string::npos) << first;
    EXPECT_NE(first.find(";"), std::string::npos) << first;
    // No -999 may reach the overview for the constant series.
    EXPECT_EQ(ws.OverviewText.find("-999"), std::string::npos) << ws.OverviewText;
}

TEST_F(RegressionWindow, TwoPartsAroundAYearLeaveTheSettingsAlone) {
    loadSingle(40);
    // These values are set beforehand to check that this kind leaves them as they were.
    No_lines = 3;
    Type_Regression = 1;
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        // The year offered first is 1981, that is 1961 + 20 for this 40-year series; the answer
        // moves it to 1975.
        EXPECT_EQ(m.get("Edit1"), "1981");
        m.fields["Edit1"] = "1975";
        m.fields["Edit2"] = "10";
    });
    QPointer<TRegressionForm> w = TestRegression(135);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Contains(MemoLines(w->Memo1), " Solution for: (5)-15-(24)"));
    EXPECT_EQ(w->Label6->text().toStdString(), "First year of change: 1975");
    EXPECT_EQ(No_lines, 3);
    EXPECT_EQ(Type_Regression, 1);
    EXPECT_FALSE(w->Button4->isEnabled());
}

TEST_F(RegressionWindow, MenuCommandsOpenTheirWindows) {
    loadSingle();
    desk.expectInput("1");
    // RunCommand runs the command by its registered name. The loop counts windows of TestKind 120,
    // and there must be exactly one.
    ASSERT_TRUE(RunCommand("polynomalRegresion1"));
    int count = 0;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TRegressionForm*>(x)) count += r->TestKind == 120;
    EXPECT_EQ(count, 1);
    // Each command name must be registered, whether or not it is run here.
    for (const char* c : {"polynomalRegresion1", "LinearRegresion1", "DetailMultivariateRegression1", "MoreLines1",
                          "PlotAdjustmentsvisualise1", "PlotVisualizeAdjustments1"})
        EXPECT_TRUE(HasCommand(c)) << c;
}

// Every regression on the shipped sample series, read by the reader: each
// window opens, fits and asks nothing it should not.
TEST_F(RegressionWindow, EveryItemWorksOnTheSampleSeries) {
    // The sample files are read from the series folder under VEMTAR_EXAMPLES.
    const std::string dir = std::string(VEMTAR_EXAMPLES) + "/series/";
    struct Case {
        const char* file;
        uint8_t mode;
        uint8_t kind;
    };
    const std::vector<Case> cases = {
        {"annual_temperature.txt", 1, 120},   {"annual_temperature.txt", 1, 130},
        {"annual_temperature.txt", 1, 135},   {"annual_two_columns.txt", 2, 122},
        {"annual_two_columns.txt", 3, 132},   {"annual_two_columns.txt", 2, 136},
        {"annual_three_stations.txt", 1, 124}, {"annual_three_stations.txt", 1, 125},
        {"annual_three_stations.txt", 1, 120}, {"monthly_temperature.txt", 11, 130},
        {"monthly_temperature.txt", 11, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.kind));
        std::string name = dir + c.file;
        ASSERT_TRUE(VstupSoub(name, ws.CurrentSeries, ws.SeriesList));
        ws.CurrentFileName = name;
        ws.SeriesMode = c.mode;
        // Each kind's query is answered in advance: degree 1 for 120 and 122, the parts form for
        // 130 and 132, and the two-value form left as it is for 135 and 136. The other kinds get
        // no queued answer.
        if (c.kind == 120 || c.kind == 122) desk.expectInput("1");
        if (c.kind == 130 || c.kind == 132)
            desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
                m.fields["Edit1"] = "3";
                m.fields["Edit2"] = "5";
                m.fields["Method"] = "1";
            });
        if (c.kind == 135 || c.kind == 136) desk.expectForm(QueryTwoValuesForm, [](platform::FormModel&) {});
        QPointer<TRegressionForm> w = TestRegression(c.kind);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Fitted);
        EXPECT_NE(w->Result.FittedValues.get(), nullptr);
        EXPECT_GT(w->Memo1->toPlainText().size(), 50);
        const size_t graphs = Graphs().size();
        w->BitBtn2->click();
        EXPECT_EQ(Graphs().size(), graphs + 1);
        // The window, the graphs and the series are cleared in every pass, so the next file starts
        // from an empty workspace.
        delete w.data();
        for (TGrafForm1* g : Graphs()) delete g;
        Settle();
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        // An empty queue shows that every queued answer was used, so no window skipped a query it
        // was expected to ask.
        EXPECT_TRUE(desk.queueEmpty());
    }
}

TEST_F(RegressionWindow, ChangedPartsSettingsRecompute) {
    loadSingle(40);
    // Only the method is set and the other fields keep the form's values. The fit covers all 40
    // values.
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) { m.fields["Method"] = "0"; });
    QPointer<TRegressionForm> w = TestRegression(130);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Velikost(w->Result.FittedValues.get()), 40);
    // The second answer sets three lines, method 2 and spin_edit1 = 2, and the last shows up as
    // RegressionDegree 2.
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "3";
        m.fields["Method"] = "2";
        m.fields["spin_edit1"] = "2";
    });
    w->BitBtnChInt->click();
    EXPECT_EQ(w->RegressionDegree, 2);
    EXPECT_EQ(No_lines, 3);
    EXPECT_EQ(Type_Regression, 2);
    EXPECT_TRUE(w->Fitted);
    EXPECT_TRUE(Contains(MemoLines(w->Memo1), " Number of cases: 40, Degree of polynom: 2"));
    // A method the search cannot use is refused and changes nothing.
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) { m.fields["Method"] = "-1"; });
    desk.expect("Error on Input", Answer::OK);
    w->BitBtnChInt->click();
    EXPECT_EQ(w->RegressionDegree, 2);
    EXPECT_EQ(Type_Regression, 2);
}
