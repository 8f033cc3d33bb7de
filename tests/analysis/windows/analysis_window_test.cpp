// The analysis window driven through the frame's menus and the scripted
// desktop: the parameters dialog with its defaults and corrections, the
// heading and result lines of each kind, the tabs of a multi-series file,
// the normalisation boxes and the frequency switch, the graph with its
// curves, the saved tables "A_Val.txt" of each layout, the windows a window
// owns, and series with many missing values.

#include "analysis/windows/analysis_window.h"
#include "analysis/windows/relief_window.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/command_registry.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "ui/graph_form.h"
#include "platform/qt_desktop.h"
#include "series_builders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

namespace k = analysis_kind;
using testing_support::ReadFile;
using Lines = std::vector<std::string>;

std::vector<double> Wave(int n, double phase = 0.0, double level = 10.0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(level + std::sin(i * 0.9 + phase) + 0.4 * std::cos(i * 0.23 + 2 * phase) + 0.05 * ((i * 7) % 5));
    return v;
}

Lines MemoLines(QPlainTextEdit* m) {
    Lines out;
    for (const QString& l : m->toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
}

// The rows of a saved table, as numbers.
std::vector<std::vector<double>> Table(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::vector<double> row;
        std::string cell;
        while (cells >> cell) row.push_back(ParseReal(cell).value_or(NAN));
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

std::vector<TGrafForm1*> Graphs() {
    std::vector<TGrafForm1*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<TGrafForm1*>(w)) out.push_back(g);
    return out;
}

// The graph window that the analysis window's Graph button opens.
TGrafForm1* GraphOfButton(TAnalForm1* w) {
    const std::vector<TGrafForm1*> before = Graphs();
    w->BitBtn4->click();
    TGrafForm1* g = nullptr;
    for (TGrafForm1* x : Graphs())
        if (std::find(before.begin(), before.end(), x) == before.end()) g = x;
    return g;
}

class AnalysisWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        RegisterAllCommands();
    }
    void TearDown() override {
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (qobject_cast<TAnalForm1*>(w)) delete w;
        settle();
        FrameTest::TearDown();
        EXPECT_EQ(ws.MissingInTest, 0);
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    void loadOne(const std::vector<double>& v, uint8_t kind = 1) {
        loadState("station.txt", kind, makeSeries(1901, v));
    }
    void loadPair(const std::vector<double>& x, const std::vector<double>& y) {
        loadState("pair.txt", 2, makeSeries(1901, x, y));
    }
    // A file of several series (pairs when ys is given), analysed in the
    // given mode.
    void loadColumns(const std::vector<std::vector<double>>& columns, uint8_t mode,
                     const std::vector<std::vector<double>>& ys = {}) {
        std::vector<Series> list;
        for (size_t i = 0; i < columns.size(); ++i)
            list.push_back(ys.empty() ? makeSeries(1901, columns[i]) : makeSeries(1901, columns[i], ys[i]));
        loadState("stations.txt", 2, nullptr, int(columns.size()), list);
        ws.SeriesMode = mode;
        frame->UpdateMenus();
    }
    void loadPairMode(const std::vector<double>& x, const std::vector<double>& y) {
        loadPair(x, y);
        ws.SeriesMode = 2;
        frame->UpdateMenus();
    }
    bool button(const char* name) {
        auto* b = frame->findChild<QToolButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b && b->isEnabled();
    }
    // The newest analysis window.
    TAnalForm1* window() {
        TAnalForm1* last = nullptr;
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* a = qobject_cast<TAnalForm1*>(w)) last = a;
        return last;
    }
    // Runs a menu item answering the dialog with the given lag (or the
    // offered values when empty); the model as the program handed it in.
    // messages: the texts of the message boxes that follow the dialog.
    platform::FormModel run(const char* item, const std::string& lag = {}, const std::string& freq = {},
                            const std::vector<std::string>& messages = {}) {
        desk.expectForm(AnalysisParametersForm, [lag, freq](platform::FormModel& m) {
            if (!lag.empty()) m.fields["Edit1"] = lag;
            if (!freq.empty()) m.fields["Edit4"] = freq;
        });
        for (const std::string& text : messages) desk.expect(text, platform::Answer::OK);
        EXPECT_TRUE(RunFrameCommand(item)) << item;
        return desk.forms().empty() ? platform::FormModel{} : desk.forms().back().second;
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(AnalysisWindowTest, DialogOffersItsDefaultsAndTheWindowListsTheCoefficients) {
    loadOne(Wave(100));
    const platform::FormModel m = run("Autocorrelation1");
    EXPECT_EQ(m.get("Caption"), " Correlation Analysis:  station.txt");
    EXPECT_EQ(m.get("Edit1"), "20");
    EXPECT_EQ(m.get("Edit4"), "80");
    EXPECT_EQ(m.get("Label8"), "100");
    EXPECT_EQ(m.get("Label9"), "(10% N = 10 ;  20% N = 20 ;  30% N = 30)");
    EXPECT_EQ(m.get("Edit4Visible"), "0");
    TAnalForm1* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), " Autocorrelation:  station.txt");
    EXPECT_EQ(w->Label3->text().toStdString(), " Autocorrelation Coefficients ");
    EXPECT_EQ(w->LagValue->text().toStdString(), "20");
    EXPECT_EQ(w->FreqCount, 50);
    EXPECT_TRUE(w->GroupBox1->isHidden());
    const Lines lines = MemoLines(w->Memo1);
    ASSERT_GE(lines.size(), 23u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Lag + Values");
    EXPECT_EQ(lines[2].substr(0, 21), "    0 :       1.000 <");
    EXPECT_EQ(w->DetailLines.size() + 1, lines.size());
}

TEST_F(AnalysisWindowTest, DialogCorrectionsAndRefusals) {
    // N = 6000 is offered 950, not 1200.
    loadOne(Wave(6000));
    EXPECT_EQ(run("PSMESA1").get("Edit1"), "950");
    EXPECT_EQ(desk.forms().back().second.get("Edit4Visible"), "1");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->FreqCount, 3800);

    // M = 60 for N = 100: the note, and 50.
    loadOne(Wave(100));
    run("PSBlackmanTukey1", "60", {}, {" Lag M should not exceed N/2 ! "});
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->LagValue->text().toStdString(), "50");
    EXPECT_EQ(window()->windowTitle().toStdString(), " PS - Blackman & Tukey:  station.txt");
    EXPECT_EQ(window()->Label3->text().toStdString(), " Power Spectrum - Blackman & Tukey ");

    // A number that is none: the window opens empty.
    run("Autocorrelation1", "twenty", {}, {" Input error "});
    EXPECT_EQ(MemoLines(window()->Memo1), (Lines{""}));

    // Cancel: no window.
    const size_t before = frame->mdiArea()->subWindowList().size();
    desk.expectForm(AnalysisParametersForm, {}, false);
    ASSERT_TRUE(RunFrameCommand("Autocorrelation1"));
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), before);

    // Six values offer M = 1.
    loadOne(Wave(6));
    run("Autocorrelation1", {}, {}, {" Incorrect  M - value "});
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->Result.Result.Present);

    // The periodogram runs at once at every Fourier frequency.
    loadOne(Wave(11));
    const size_t forms = desk.forms().size();
    ASSERT_TRUE(RunFrameCommand("Periodogram1"));
    EXPECT_EQ(desk.forms().size(), forms);
    ASSERT_EQ(window()->Result.Result.Points.size(), 5u);
    EXPECT_TRUE(window()->LagValue->isHidden());
    EXPECT_EQ(MemoLines(window()->Memo1)[1], "Frequencies + Values + Periods");
}

TEST_F(AnalysisWindowTest, MenusAndToolButtonsOfBothAnalyseMenus) {
    loadOne(Wave(50));
    for (const char* item : {"Autocorrelation1", "Periodogram1", "PowerSpectrumWMO1", "PSBlackmanTukey1", "PSMESA1"})
        EXPECT_TRUE(enabled(item)) << item;
    for (const char* b : {"tbAutocorrelation", "tbPSBlackmanTukey", "tbPSMESA", "tbPSdynamicMESA", "tbDyn2d"})
        EXPECT_TRUE(button(b)) << b;
    for (const char* item : {"PSdynamicMESA1", "Dyn3dsygn1", "Dyn2d1"}) EXPECT_TRUE(enabled(item)) << item;
    EXPECT_FALSE(enabled("ParcialAutocorrelation1"));
    loadPairMode(Wave(50), Wave(50, 1.0));
    for (const char* item : {"CorrAnalysis1", "PSforbothSeries1", "PSforbothSeriesMESA1", "Cospectrum1",
                             "Quadraturspectrum1", "Amplitude1", "PhaseAngle1", "CrossSpectralAnal1",
                             "CoherenceAnalysis1"})
        EXPECT_TRUE(enabled(item)) << item;
    for (const char* item : {"Plotas3D1", "Plotas3D2", "Plotas2D1"}) EXPECT_TRUE(enabled(item)) << item;
    // The Coh button opens the coherency.
    ASSERT_TRUE(button("tbCoherence"));
    desk.expectForm(AnalysisParametersForm, {});
    frame->findChild<QToolButton*>("tbCoherence")->click();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->AnalysisKind, k::Coherency);
}

// Each two-series item opens its window with its heading and rows.
TEST_F(AnalysisWindowTest, EveryTwoSeriesItemOpensItsWindow) {
    struct Item {
        const char* action;
        const char* title;
        const char* heading;
        const char* header;
    } items[] = {
        {"CorrAnalysis1", " Cross-Correlation:  pair.txt", " Cross-Correlation Coefficients", "Lag + Values"},
        {"PSforbothSeries1", " PS for two Series (B&T):  pair.txt", " Power Spectrum - Blackman & Tukey ",
         "Frequencies + Values"},
        {"PSforbothSeriesMESA1", " PS for two Series (MESA):  pair.txt", " Power Spectrum - MESA ",
         "Frequencies + Values"},
        {"Cospectrum1", " Co-spectrum:  pair.txt", " Co-spectrum Spectral Estimates - B&T",
         "Frequencies + Values + Periods"},
        {"Quadraturspectrum1", " Quadrature Spectrum:  pair.txt", " Quadrature Spectral Estimates - B&T",
         "Frequencies + Values + Periods"},
        {"Amplitude1", " Amplitude:  pair.txt", " Amplitude of Cross Spectrum - B&T", "Frequencies + Values + Periods"},
        {"PhaseAngle1", " Phase Angle:  pair.txt", " Phase Angle of Cross Spectrum - B&T",
         "Frequencies + Values + Periods"},
        {"CrossSpectralAnal1", " Cross Spectrum:  pair.txt", " Cross Spectrum - B&T", "Frequencies + Values"},
        {"CoherenceAnalysis1", " Coherency Analysis (B&T):  pair.txt", " Coherency - Blackman & Tukey",
         "Frequencies + Values + Periods"},
    };
    loadPairMode(Wave(80), Wave(80, 0.5));
    for (const Item& item : items) {
        SCOPED_TRACE(item.action);
        run(item.action);
        TAnalForm1* w = window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), item.title);
        EXPECT_EQ(w->Label3->text().toStdString(), item.heading);
        const Lines lines = MemoLines(w->Memo1);
        ASSERT_GT(lines.size(), 10u);
        EXPECT_EQ(lines[1], item.header);
        for (const std::string& l : lines) EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
        delete w;
    }
}

TEST_F(AnalysisWindowTest, ShiftAndContinuousBoxesRecompute) {
    loadPairMode(Wave(60), Wave(60, 0.7));
    run("CorrAnalysis1", "3");
    TAnalForm1* w = window();
    EXPECT_EQ(w->CheckBox3->text().toStdString(), "+/-- Shift");
    EXPECT_EQ(w->Result.Result.Points.size(), 7u);
    w->CheckBox3->click();
    EXPECT_EQ(w->Result.Result.Points.size(), 4u);
    EXPECT_EQ(MemoLines(w->Memo1).back(), "");
    EXPECT_EQ(MemoLines(w->Memo1)[MemoLines(w->Memo1).size() - 2], "(Shifted 2nd Series)");

    run("PhaseAngle1", "20");
    w = window();
    EXPECT_EQ(w->CheckBox3->text().toStdString(), "Continuous");
    EXPECT_FALSE(w->CheckBox3->isChecked());
    EXPECT_EQ(w->CheckBox1->text().toStdString(), " Plot pi - Limits");
    for (const AnalysisPoint& p : w->Result.Result.Points) EXPECT_LE(std::fabs(p.Y), 3.14159265 / 2);
    w->CheckBox3->click();
    EXPECT_TRUE(w->CheckBox3->isChecked());
    EXPECT_EQ(w->Result.Result.Points.size(), 21u);
}

TEST_F(AnalysisWindowTest, NormalisationBoxesAndTheFrequencySwitch) {
    loadOne(Wave(200));
    run("PowerSpectrumWMO1", "20");
    TAnalForm1* w = window();
    w->CheckBox2->click();
    double lo = 1e9, hi = -1e9;
    for (const AnalysisPoint& p : w->Result.Result.Points) {
        lo = std::min(lo, p.Y);
        hi = std::max(hi, p.Y);
    }
    EXPECT_DOUBLE_EQ(hi, 1.0);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_FALSE(w->CheckBox2->isEnabled());
    EXPECT_FALSE(w->CheckBox4->isEnabled());

    // Harmonics with neither box checked: the warning, then % of variance.
    run("PowerSpectrumWMO1", "20");
    w = window();
    desk.expect(" Error while normalizing values ", platform::Answer::OK);
    w->RadioButton1->click();
    EXPECT_FALSE(w->UseFrequencies);
    double sum = 0;
    for (const AnalysisPoint& p : w->Result.Result.Points) sum += p.Y;
    EXPECT_NEAR(sum, 100.0, 1e-9);
    EXPECT_EQ(w->Result.Result.Points[3].X, 3.0);
    EXPECT_EQ(MemoLines(w->Memo1)[1], "Harmonic + Values + Periods");
}

TEST_F(AnalysisWindowTest, GraphCarriesTheCurvesOfItsKind) {
    loadOne(Wave(120));
    run("PSBlackmanTukey1", "24");
    TAnalForm1* w = window();
    w->BitBtn4->click();
    std::vector<TGrafForm1*> graphs = Graphs();
    ASSERT_EQ(graphs.size(), 1u);
    TGrafForm1* g = graphs[0];
    EXPECT_EQ(g->windowTitle().toStdString(), "Plots of PS:  station.txt");
    EXPECT_EQ(g->GraphKind, 40);
    ASSERT_EQ(g->CurveCount(), 4);  // spectrum, red noise, its upper limit, white noise
    EXPECT_EQ(g->Curve(2).Name, "RN ");
    EXPECT_EQ(g->Curve(4).Name, "WN ");
    EXPECT_EQ(Velikost(g->Curve(1).List.get()), 25);
    EXPECT_EQ(g->Curve(1).List.get()->X, 0.0);
    w->CheckBox1->setChecked(false);
    w->CheckBox3->setChecked(false);
    w->BitBtn4->click();
    EXPECT_EQ(Graphs().size(), 2u);

    loadPairMode(Wave(90), Wave(90, 1.0));
    run("PSforbothSeries1", "10");
    window()->BitBtn4->click();
    TGrafForm1* both = Graphs().back();
    for (TGrafForm1* x : Graphs())
        if (x->windowTitle().startsWith("Plots of PS's")) both = x;
    EXPECT_EQ(both->LegendNames[1], "PS_1");
    EXPECT_EQ(both->LegendNames[2], "PS_2");
    EXPECT_EQ(both->CurveCount(), 2);
}

// The periodogram's frequency axis ends at 0.5, where frequencies end,
// for an odd number of values (whose last frequency lies just below it) as
// for an even one; the axis stays after a redraw and no curve is added.
TEST_F(AnalysisWindowTest, PeriodogramFrequencyAxisEndsAtOneHalf) {
    for (int N : {41, 40}) {
        SCOPED_TRACE(N);
        std::string text;
        for (int i = 0; i < N; ++i)
            text += std::to_string(1901 + i) + " " + FixedText(10.0 + 2.0 * std::sin(i * 0.9) + 0.1 * (i % 3), 2) + "\n";
        ASSERT_TRUE(openThroughMenu("annual" + std::to_string(N) + ".txt", text));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "&Periodogram"}));
        TAnalForm1* w = window();
        ASSERT_NE(w, nullptr);
        TGrafForm1* g = GraphOfButton(w);
        ASSERT_NE(g, nullptr);
        g->RedrawGraph();
        EXPECT_EQ(g->Axes.XMin, 0.0);
        EXPECT_EQ(g->Axes.XMax, 0.5);
        ASSERT_EQ(g->CurveCount(), 1);
        double last = 0.0;
        int points = 0;
        for (const SeriesNode* n = g->Curve(1).List.get()->Next; n; n = n->Next, ++points) last = n->X;
        EXPECT_EQ(points, N / 2);
        EXPECT_DOUBLE_EQ(last, double(N / 2) / N);
    }
}

// The periodogram of any number of values N: every line, the graph and the
// saved table put harmonic j at the frequency j/N with the period N/j (odd N
// as well as even).
TEST_F(AnalysisWindowTest, PeriodogramShowsDrawsAndSavesEachFrequencyItComputed) {
    for (int N : {5, 11, 59, 60}) {
        SCOPED_TRACE(N);
        loadOne(Wave(N));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "&Periodogram"}));
        TAnalForm1* w = window();
        ASSERT_NE(w, nullptr);
        const Lines lines = MemoLines(w->Memo1);
        ASSERT_EQ(lines.size(), 2u + size_t(N / 2) + 1u);
        EXPECT_EQ(lines[1], "Frequencies + Values + Periods");
        for (int j = 1; j <= N / 2; ++j) {
            std::istringstream row(lines[size_t(j + 1)]);
            double f = 0, value = 0, period = 0;
            std::string colon, semicolon;
            row >> f >> colon >> value >> semicolon >> period;
            EXPECT_NEAR(f, double(j) / N, 5e-4) << lines[size_t(j + 1)];
            EXPECT_NEAR(period, double(N) / j, 5e-5) << lines[size_t(j + 1)];
        }

        TGrafForm1* g = GraphOfButton(w);
        ASSERT_NE(g, nullptr);
        ASSERT_GE(g->CurveCount(), 1);
        int j = 0;
        for (const SeriesNode* n = g->Curve(1).List.get()->Next; n; n = n->Next)
            EXPECT_DOUBLE_EQ(n->X, double(++j) / N);
        EXPECT_EQ(j, N / 2);

        const std::string file = path("per" + std::to_string(N) + ".txt");
        desk.expectSaveFile(file);
        w->BitBtn5->click();
        const auto rows = Table(ReadFile(file));
        ASSERT_EQ(int(rows.size()), N / 2);
        for (int i = 1; i <= N / 2; ++i) {
            ASSERT_EQ(rows[size_t(i - 1)].size(), 3u);  // frequency, period, value
            EXPECT_NEAR(rows[size_t(i - 1)][0], double(i) / N, 5e-4);
            EXPECT_NEAR(rows[size_t(i - 1)][1], double(N) / i, 5e-5);
        }
    }
}

// Closing one window closes its own graphs, not those of another window.
TEST_F(AnalysisWindowTest, ClosingAWindowClosesOnlyTheWindowsItOwns) {
    loadOne(Wave(100));
    run("Autocorrelation1");
    QPointer<TAnalForm1> first = window();
    first->BitBtn4->click();
    run("PSMESA1");
    QPointer<TAnalForm1> second = window();
    second->BitBtn4->click();
    std::vector<QPointer<TGrafForm1>> graphs;
    for (TGrafForm1* g : Graphs()) graphs.emplace_back(g);
    ASSERT_EQ(graphs.size(), 2u);
    first->close();
    settle();
    int open = 0;
    for (auto& g : graphs) open += g ? 1 : 0;
    EXPECT_EQ(open, 1);
    ASSERT_TRUE(second);
    for (auto& g : graphs)
        if (g) {
            EXPECT_TRUE(g->windowTitle().startsWith("Plots of PS:"));
        }
}

// One "A_Val.txt" of each layout.
TEST_F(AnalysisWindowTest, SavedTablesOfEachLayout) {
    loadOne(Wave(100));
    run("Autocorrelation1", "10");
    TAnalForm1* w = window();
    desk.expectSaveFile(path("acf.txt"));
    w->BitBtn5->click();
    EXPECT_EQ(desk.fileRequests().back().initialName, "A_Val.txt");
    auto rows = Table(ReadFile(path("acf.txt")));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].size(), 2u);  // lag, r: no period column
    EXPECT_EQ(rows[3][0], 3.0);
    EXPECT_NEAR(rows[3][1], w->Result.Result.Points[3].Y, 6e-4);

    run("PSBlackmanTukey1", "10");
    w = window();
    desk.expectSaveFile(path("ps.txt"));
    w->BitBtn5->click();
    rows = Table(ReadFile(path("ps.txt")));
    ASSERT_EQ(rows.size(), 11u);
    ASSERT_EQ(rows[2].size(), 3u);  // frequency, period, value
    EXPECT_NEAR(rows[2][1], 10.0, 1e-9);

    // With the limits: red noise, lower, upper, white noise in full columns.
    ASSERT_FALSE(w->CheckBox5->isHidden());
    w->CheckBox5->setChecked(true);
    desk.expectSaveFile(path("limits.txt"));
    w->BitBtn5->click();
    rows = Table(ReadFile(path("limits.txt")));
    ASSERT_EQ(rows.size(), 11u);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 7u);
    EXPECT_NEAR(rows[10][6], w->Result.WhiteNoise, 6e-4);
    EXPECT_NEAR(rows[4][3], w->Result.Limits[0].Points[4].Y, 6e-4);

    // All series of a file: one value column per series, no period.
    loadColumns({Wave(60), Wave(60, 1.0), Wave(60, 2.0)}, 1);
    run("PowerSpectrumWMO1", "6");
    w = window();
    ASSERT_FALSE(w->Button3->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 3);
    w->TabSet1->setCurrentIndex(1);
    const double shown = w->Result.Result.Points[2].Y;
    desk.expectSaveFile(path("all.txt"));
    w->Button3->click();
    rows = Table(ReadFile(path("all.txt")));
    ASSERT_EQ(rows.size(), 8u);  // the header naming the series, then M + 1 rows
    EXPECT_EQ(ReadFile(path("all.txt")).substr(0, ReadFile(path("all.txt")).find('\n')),
              "   Frequency     Series_1     Series_2     Series_3");
    for (const auto& row : rows) EXPECT_EQ(row.size(), 4u);
    EXPECT_NEAR(rows[3][2], shown, 6e-4);
    EXPECT_EQ(w->Result.Result.Points[2].Y, shown);  // the second tab shown again
}

TEST_F(AnalysisWindowTest, TabsFollowTheSeriesAlsoAfterANormalisationBox) {
    loadColumns({Wave(80), Wave(80, 1.5, 20.0)}, 2, {Wave(80, 0.3), Wave(80, 2.5, 5.0)});
    run("Cospectrum1", "8");
    TAnalForm1* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), " Co-spectrum:  stations.txt (1)");
    w->RadioButton1->click();  // harmonics; from now on every computation normalises
    const Lines first = MemoLines(w->Memo1);
    w->TabSet1->setCurrentIndex(1);
    EXPECT_EQ(w->windowTitle().toStdString(), " Co-spectrum:  stations.txt (2)");
    EXPECT_NE(MemoLines(w->Memo1), first);
    EXPECT_EQ(MemoLines(w->Memo1)[1], "Harmonic + Values + Periods");
}

TEST_F(AnalysisWindowTest, MovingWindowKindsKeepTheirCompactFaceWithoutSaveAll) {
    loadColumns({Wave(400), Wave(400, 1.0)}, 1);
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "9");
        EXPECT_EQ(m.get("Edit2"), "30");
        EXPECT_EQ(m.get("Edit3"), "20");
        EXPECT_EQ(m.get("StepVisible"), "1");
        EXPECT_EQ(m.get("Label13Visible"), "1");
    });
    TAnalForm1* w = StartAnalysis(k::DynamicMesa3D);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Button3->isHidden());
    EXPECT_TRUE(w->Memo1->isHidden());
    EXPECT_FALSE(w->TabSet1->isHidden());
    EXPECT_EQ(w->LagCaption->text().toStdString(), "M = 9");
    EXPECT_EQ(w->Label15->text().toStdString(), "Starting each 20 year");
    // "&Graph" opens the relief of the selected series, owned by this window.
    w->BitBtn4->click();
    TGraf_RelForm1* relief = frame->findChild<TGraf_RelForm1*>();
    if (!relief)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<TGraf_RelForm1*>(top)) relief = r;
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->DrawMode, 1);
    EXPECT_EQ(relief->Spectra.size(), size_t((400 - 30) / 20 + 1));
    QPointer<TGraf_RelForm1> guard(relief);
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
}

// The coherency of a pair in moving windows: the relief of every window.
TEST_F(AnalysisWindowTest, DynamicCoherencyOfAPairOpensItsRelief) {
    loadPairMode(Wave(300), Wave(300, 1.0));
    desk.expectForm(AnalysisParametersForm, {});
    StartAnalysis(43);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    TGraf_RelForm1* relief = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TGraf_RelForm1*>(top)) relief = r;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* r = qobject_cast<TGraf_RelForm1*>(sub)) relief = r;
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->DrawMode, 1);
    ASSERT_FALSE(relief->Spectra.empty());
    for (const ReliefSpectrum& s : relief->Spectra)
        for (double y : s.Values) {
            EXPECT_GE(y, 0.0);
            EXPECT_LE(y, 1.0);
        }
    delete relief;
}

// A single series: the band map opens and the analysis window closes.
TEST_F(AnalysisWindowTest, MovingMesaOfOneSeriesLeavesItsBandMap) {
    loadOne(Wave(400));
    desk.expectForm(AnalysisParametersForm, {});
    QPointer<TAnalForm1> w = StartAnalysis(36);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    TGraf_RelForm1* map = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TGraf_RelForm1*>(top)) map = r;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* r = qobject_cast<TGraf_RelForm1*>(sub)) map = r;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DrawMode, 2);
    delete map;
}

// 100 values of which 70 are missing: M = 20 passes the dialog but the 30
// values analysed allow 15; nothing undefined reaches the window.
TEST_F(AnalysisWindowTest, ManyMissingValuesComputeWithoutUndefinedNumbers) {
    std::vector<double> v = Wave(100);
    for (int i = 0; i < 100; ++i)
        if (i % 10 < 7) v[size_t(i)] = Missing_Values;
    loadOne(v);
    for (const char* item : {"Autocorrelation1", "PowerSpectrumWMO1", "PSBlackmanTukey1", "PSMESA1"}) {
        SCOPED_TRACE(item);
        run(item, {}, {}, {" Lag M should not exceed N/2 ! "});
        TAnalForm1* w = window();
        EXPECT_EQ(w->LagValue->text().toStdString(), "15");
        for (const std::string& l : MemoLines(w->Memo1)) {
            EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
            EXPECT_EQ(l.find("INF"), std::string::npos) << l;
        }
        EXPECT_EQ(ws.MissingInTest, 0);
    }
}

// A click on a tab of the strip, as the user makes it.
void ClickTab(QTabBar* bar, int index) {
    const QPoint at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

// The analyses leave missing values out; the dialog and the window say how
// many, for the series on show (a pair loses a node when either value is
// missing), and say nothing when none is missing.
TEST_F(AnalysisWindowTest, TheWindowSaysHowManyMissingValuesWereLeftOut) {
    // The window's note of the values left out; empty when it is not shown.
    auto Missing = [](TAnalForm1* w) {
        auto* label = w->findChild<QLabel*>("LabelMissing");
        return label && !label->isHidden() ? label->text().toStdString() : std::string();
    };
    std::vector<double> v = Wave(100);
    for (int i : {5, 40, 77}) v[size_t(i)] = Missing_Values;
    loadOne(v);
    platform::FormModel m = run("Autocorrelation1");
    EXPECT_EQ(m.get("Label8"), "100");
    EXPECT_EQ(m.get("LabelMissing"), "  (3 value(s) missing) ");
    TAnalForm1* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Missing(w), "  (3 value(s) missing) ");
    Lines lines = MemoLines(w->Memo1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "  (3 value(s) missing) ");
    EXPECT_EQ(lines[2], "Lag + Values");

    loadOne(Wave(100));
    m = run("PSMESA1");
    EXPECT_EQ(m.get("LabelMissing"), "");
    w = window();
    EXPECT_EQ(Missing(w), "");
    EXPECT_EQ(MemoLines(w->Memo1)[1].substr(0, 11), "Frequencies");

    std::vector<double> x = Wave(80), y = Wave(80, 1.0);
    x[3] = Missing_Values;
    y[3] = Missing_Values;
    y[10] = Missing_Values;
    loadPairMode(x, y);
    m = run("CorrAnalysis1");
    EXPECT_EQ(m.get("LabelMissing"), "  (2 value(s) missing) ");
    EXPECT_EQ(MemoLines(window()->Memo1)[1], "  (2 value(s) missing) ");

    // Every series of a file its own count, the moving-window kinds too.
    std::vector<double> a = Wave(400), b = Wave(400, 1.0);
    a[0] = a[200] = Missing_Values;
    loadColumns({a, b}, 1);
    for (uint8_t kind : {k::Periodogram, k::DynamicMesa3D}) {
        SCOPED_TRACE(int(kind));
        if (kind != k::Periodogram) desk.expectForm(AnalysisParametersForm, {});
        w = StartAnalysis(kind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Missing(w), "  (2 value(s) missing) ");
        ClickTab(w->TabSet1, 1);
        ASSERT_EQ(w->TabSet1->currentIndex(), 1);
        EXPECT_EQ(Missing(w), "");
        ClickTab(w->TabSet1, 0);
        EXPECT_EQ(Missing(w), "  (2 value(s) missing) ");
    }
}

// A series without spread has no correlation: the window lists the reason
// instead of coefficients of 0, and its graph and save say it instead of
// drawing or writing anything. The menu items as the user reaches them.
TEST_F(AnalysisWindowTest, CorrelationOfValuesWithoutSpreadShowsTheReasonEverywhere) {
    struct Case {
        const char* what;
        std::vector<double> x, y;  // y: a pair in differences mode
        QString item;
        std::string reason;
    } cases[] = {
        {"constant series", std::vector<double>(40, 3.5), {}, "&Autocorrelation        ",
         " Standard deviation of the series is zero - the correlation cannot be computed "},
        {"constant 2nd column", Wave(40), std::vector<double>(40, 1.25), "Cross-correl&ation ",
         " Standard deviation of the 2nd series is zero - the correlation cannot be computed "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.y.empty()) loadOne(c.x);
        else loadPairMode(c.x, c.y);
        desk.expectForm(AnalysisParametersForm, {});
        const QString menu = c.y.empty() ? "A&nalyse 1" : "&Analyse 2";
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {menu, c.item}));
        TAnalForm1* w = window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(MemoLines(w->Memo1), (Lines{"", c.reason}));
        EXPECT_FALSE(w->Result.Result.Present);

        const size_t graphs = Graphs().size();
        desk.expect(c.reason, platform::Answer::OK);
        w->BitBtn4->click();
        EXPECT_EQ(Graphs().size(), graphs);
        const size_t requests = desk.fileRequests().size();
        desk.expect(c.reason, platform::Answer::OK);
        w->BitBtn5->click();
        EXPECT_EQ(desk.fileRequests().size(), requests);  // no save dialog, no file
        EXPECT_TRUE(desk.queueEmpty());
    }

    // "Save All Series" agrees with the window: the constant series' column
    // holds the missing code at every lag (lag 0 too), and the message says why.
    loadColumns({Wave(40), std::vector<double>(40, 3.5)}, 1);
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) { m.fields["Edit1"] = "5"; });
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "&Autocorrelation        "}));
    TAnalForm1* w = window();
    ASSERT_NE(w, nullptr);
    desk.expectSaveFile(path("all.txt"));
    desk.expect("Series_2: Standard deviation of the series is zero", platform::Answer::OK);
    w->Button3->click();
    EXPECT_TRUE(desk.queueEmpty());
    const auto rows = Table(ReadFile(path("all.txt")));
    ASSERT_EQ(rows.size(), 7u);  // header, lags 0..5
    for (size_t lag = 0; lag <= 5; ++lag) {
        ASSERT_EQ(rows[lag + 1].size(), 3u);
        EXPECT_EQ(rows[lag + 1][0], double(lag));
        EXPECT_EQ(rows[lag + 1][2], -999.0) << lag;
    }
    EXPECT_EQ(rows[1][1], 1.0);
}

// A daily file of 1961-1965 whose February holds no value: "Save All Series"
// of its periodogram writes one whole table, headed by the series, a row for
// every frequency any month has (31- and 30-day months differ), the values of
// each month at its own frequencies, the missing code elsewhere and a whole
// column of it for February, which the message names. The autocorrelation's
// table of the same file holds February's column too.
TEST_F(AnalysisWindowTest, SaveAllOfADailyFileWritesOneWholeTable) {
    std::string text;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year = 1961; year <= 1965; ++year)
        for (int day = 1; day <= 31; ++day) {
            text += std::to_string(year) + " " + std::to_string(day);
            for (int month = 1; month <= 12; ++month) {
                const bool value = month != 2 && day <= lengths[month - 1];
                const double v = 10 + month + std::sin(day * 0.7 + month) + 0.3 * std::cos(year * 1.3 + day);
                text += " " + (value ? FixedText(v, 2) : std::string("-999"));
            }
            text += "\n";
        }
    testing_support::WriteFile(path("daily.txt"), text);
    desk.expectOpenFiles({path("daily.txt")});
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Open ..."}));
    ASSERT_EQ(ws.CurrentFileName, path("daily.txt"));

    auto table = [&](const std::string& file) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(ReadFile(file));
        for (std::string line; std::getline(in, line);) {
            std::istringstream cells(line);
            rows.emplace_back();
            for (std::string cell; cells >> cell;) rows.back().push_back(cell);
        }
        return rows;
    };
    auto number = [](const std::string& cell) { return ParseReal(cell).value_or(NAN); };

    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "&Periodogram"}));
    TAnalForm1* w = window();
    ASSERT_NE(w, nullptr);
    ClickTab(w->TabSet1, 0);  // January
    const std::vector<AnalysisPoint> january = w->Result.Result.Points;
    ASSERT_EQ(january.size(), 77u);  // 155 days
    desk.expectSaveFile(path("periodogram.txt"));
    desk.expect("Series_2: No values", platform::Answer::OK);
    w->Button3->click();
    EXPECT_TRUE(desk.queueEmpty());
    auto rows = table(path("periodogram.txt"));
    ASSERT_GT(rows.size(), 1u);
    std::vector<std::string> header{"Frequency"};
    for (int m = 1; m <= 12; ++m) header.push_back("Series_" + std::to_string(m));
    EXPECT_EQ(rows[0], header);
    // 77 frequencies j/155 and 75 j/150 of which two coincide.
    EXPECT_EQ(rows.size(), 1u + 77u + 75u - 2u);
    std::vector<int> values(13, 0);
    double previous = -1;
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 13u) << r;
        const double f = number(rows[r][0]);
        EXPECT_GT(f, previous);
        previous = f;
        EXPECT_EQ(rows[r][2], "-999");  // February
        for (size_t m = 1; m <= 12; ++m)
            if (rows[r][m] != "-999") ++values[m];
    }
    for (int m = 1; m <= 12; ++m) {
        const int days = m == 2 ? 0 : lengths[m - 1] == 31 ? 77 : 75;
        EXPECT_EQ(values[size_t(m)], days) << m;
    }
    // January's values stand at January's frequencies.
    size_t r = 1;
    for (const AnalysisPoint& p : january) {
        while (r < rows.size() && std::fabs(number(rows[r][0]) - p.X) > 6e-5) ++r;
        ASSERT_LT(r, rows.size()) << p.X;
        EXPECT_NEAR(number(rows[r][1]), p.Y, 5e-4) << p.X;
    }

    // The autocorrelation of the same file: one column per month, February's
    // the missing code.
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) { m.fields["Edit1"] = "10"; });
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "&Autocorrelation        "}));
    w = window();
    ASSERT_NE(w, nullptr);
    desk.expectSaveFile(path("acf.txt"));
    desk.expect("Series_2: No values", platform::Answer::OK);
    w->Button3->click();
    rows = table(path("acf.txt"));
    ASSERT_EQ(rows.size(), 12u);  // header and lags 0..10
    header[0] = "Lag";
    EXPECT_EQ(rows[0], header);
    for (size_t lag = 0; lag <= 10; ++lag) {
        const auto& row = rows[lag + 1];
        ASSERT_EQ(row.size(), 13u);
        EXPECT_EQ(row[0], std::to_string(lag));
        for (size_t m = 1; m <= 12; ++m) {
            if (m == 2) {
                EXPECT_EQ(row[m], "-999");
            } else {
                EXPECT_NE(row[m], "-999") << m;
            }
        }
        if (lag == 0) {
            EXPECT_EQ(row[1], "1.000");
        }
    }
}

TEST_F(AnalysisWindowTest, AnotherComputationHoldingMissingValuesClosesTheWindow) {
    std::vector<double> v = Wave(50);
    v[3] = Missing_Values;
    loadOne(v);
    ws.MissingInTest = 2;
    run("Autocorrelation1", {}, {}, {" Cannot work with more than one series with missing values "});
    QPointer<TAnalForm1> w = window();
    settle();
    EXPECT_FALSE(w);
    ws.MissingInTest = 0;
}

} // namespace

namespace {

// The Qt face of the parameters dialog shows what the kind asks and hands
// the edited texts back.
TEST_F(AnalysisWindowTest, QtDialogHandsBackTheEditedValues) {
    loadOne(Wave(100));
    platform::install(platform::qtDesktop());
    bool frequencyShown = true, stepsShown = true;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        frequencyShown = !dlg->findChild<QLineEdit*>("Edit4")->isHidden();
        stepsShown = !dlg->findChild<QLineEdit*>("Edit2")->isHidden();
        dlg->findChild<QLineEdit*>("Edit1")->setText("12");
        dlg->accept();
    });
    ASSERT_TRUE(RunFrameCommand("PowerSpectrumWMO1"));
    desk.installAsDesktop();
    EXPECT_EQ(caption.toStdString(), " Variance Spectrum Analysis:  station.txt");
    EXPECT_FALSE(frequencyShown);
    EXPECT_FALSE(stepsShown);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->Result.LagM, 12);
}

} // namespace
