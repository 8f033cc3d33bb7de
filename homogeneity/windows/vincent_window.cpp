/*
 * Shows the Vincent method for a pair of series in a result window. Each series gets one of four
 * models: homogeneous, trend, step, or trends before and after a step. Vincent checks the mode,
 * creates the window, loads the Durbin-Watson table and then tests the single series or runs the
 * overview over every series. VincentProc computes the chosen model into Result and turns the
 * residuals into the TestValues curve; ShowVincentLabels and Vystup then display them.
 * VincentModel is the model on show, and "C&ontinue" steps it 1, 2, 3, 4 and back to 1. A tab
 * change or the overview resets it to EntryModel.
 */
#include "homogeneity/windows/vincent_window.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "homogeneity/pair_test_overviews.h"
#include "ui/commands.h"
#include "ui/graph_form.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>
#include <fstream>

namespace {

// A printf-style text with %s for the file name, passed to LoadTable when the table cannot be
// read.
const char* const kTableMissing = " Can not find file \"%s\" with critical values ";

// Model 1, and any number outside 2 to 4, reads "(Homogeneous)". Vincent turns the automation code
// 100 into 1 before calling this.
const char* ModelWord(uint8_t model) {
    switch (model) {
    case 2: return "(Trend):  ";
    case 3: return "(Step):  ";
    case 4: return "(Trends before and after a Step):  ";
    default: return "(Homogeneous): ";
    }
}

// A series of (value, value) nodes from a header pair.
Series CurveSeries(const ValuePair& header, int32_t count, const std::vector<ValuePair>& nodes) {
    // The head is taken from the cursor right after Vytvor, before Vloz moves it. The nodes are
    // inserted at positions 1 to n, and Index of the head is then set to count.
    SeriesCursor c;
    Vytvor(0, header, c);
    Series s = c.Current;
    int32_t i = 0;
    for (const ValuePair& p : nodes) Vloz(++i, p, c);
    s->Index = count;
    return s;
}

// The footer of the overview: the period of the last series and the legend,
// without the relation text of the other tests.
OverviewFrame VincentOverviewFrame() {
    // Only Closing is set, so the footer comes from VincentOverviewClosing and everything else
    // keeps its default.
    OverviewFrame frame;
    frame.Closing = [] { return VincentOverviewClosing(ProgramWorkspace()); };
    return frame;
}

}  // namespace

// The residuals are saved under res_val.txt and plotted as "Residuals". The grid shows the model
// number, D, n and k. Panel1 is a button that returns to model 1. The confidence-limits box starts
// checked and is read when the autocorrelations are drawn.
TTestFormE2::TTestFormE2(QWidget* parent) : TTestWindowBase(parent) {
    SaveName = "res_val.txt";
    GraphLegend = "Residuals";
    auto* grid = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    auto* label7 = new QLabel("Model #");
    label7->setFont(bold);
    Label8 = new QLabel("1");
    Label8->setFont(bold);
    Label2 = new QLabel;
    Label4 = new QLabel;
    Label6 = new QLabel;
    grid->addWidget(label7, 0, 0);
    grid->addWidget(Label8, 0, 1);
    grid->addWidget(new QLabel("D="), 1, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(new QLabel("n="), 2, 0);
    grid->addWidget(Label4, 2, 1);
    grid->addWidget(new QLabel("k="), 3, 0);
    grid->addWidget(Label6, 3, 1);
    ResultArea->addLayout(grid);
    Panel1 = new QPushButton("Model #1");
    Panel1->setToolTip("Back to the model of a homogeneous series");
    ResultArea->addWidget(Panel1);
    CheckBox1 = new QCheckBox("Conf. &Limits");
    CheckBox1->setToolTip("Show Confidence Limits");
    CheckBox1->setChecked(true);
    ResultArea->addWidget(CheckBox1);
    ResultArea->addStretch(1);
    Label1->setText("");

    Button3->setText("Ta&ble");
    Button3->setToolTip("Show the Table of critical values or Calculation Details");
    BitBtn2->setText("Plot &Res.");
    BitBtn2->setToolTip("Plot Residuals");
    BitBtn3->setText("&Save Res");
    BitBtn3->setToolTip("Save Residuals");
    BitBtn4 = new QPushButton("&AC of Res.");
    BitBtn4->setToolTip("Plot Autocorrelations of Residuals");
    BitBtnSplit5 = new QPushButton("Split&&&Test");
    BitBtnSplit5->setToolTip("Split period into two parts and test both of it");
    BitBtnSplit5->hide();
    ContinueBitBtn5 = new QPushButton("C&ontinue");
    ContinueBitBtn5->setToolTip("Try another model");
    ButtonRow->insertWidget(3, BitBtn4);
    ButtonRow->insertWidget(4, BitBtnSplit5);
    ButtonRow->insertWidget(5, ContinueBitBtn5);

    // The details toggle and the graph keep this window's own meaning.
    Button3->disconnect();
    BitBtn2->disconnect();
    connect(Button3, &QPushButton::clicked, this, [this] {
        Button3->setText(Button3->text() != "Ta&ble" ? "Ta&ble" : "Show &Details");
        Vystup();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PlotResiduals(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { PlotAutocorrelations(); });
    connect(ContinueBitBtn5, &QPushButton::clicked, this, [this] { ContinueClick(); });
    connect(Panel1, &QPushButton::clicked, this, [this] { ModelOneClick(); });
    connect(BitBtnSplit5, &QPushButton::clicked, this, [this] { SplitTestClick(); });
    // Another series starts again from the model the window was opened
    // with, whatever model "C&ontinue" had reached on the last one.
    disconnect(TabSet1, &QTabBar::currentChanged, this, nullptr);
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab < 0 || Computing()) return;
        VincentModel = EntryModel;
        ContinueBitBtn5->setEnabled(true);
        NaTestE2Tabs(tab);
    });
    // Copies series k into SeriesCopy and computes it with the current model. Split, labels and
    // model changes then work on that copy.
    ComputeSeries = [this](int k) {
        SeriesCopy.reset();
        CopyFrontu(1, ws.SeriesList[size_t(k)], SeriesCopy.ref());
        VincentProc(VincentModel, SeriesCopy.get());
        ShowVincentLabels();
    };
}

TTestFormE2::~TTestFormE2() = default;

// Result and TestValues are cleared first, so a failed or empty run leaves nothing to plot or
// save. With no series it returns before Vystup, and the memo keeps its previous text.
void TTestFormE2::VincentProc(uint8_t model, Series series) {
    Result = VincentComputation{};
    ZrusFrontu(TestValues);
    if (!series) return;
    try {
        RunStoppable([&](const std::function<bool()>& stop) { VincentTestSeries(ws, model, series, stop, Result, Axis); });
        // The residuals on the full time axis: missing where the data were.
        std::vector<ValuePair> nodes;
        const int32_t full = Velikost(series);
        nodes.assign(size_t(std::max(full, 0)), ValuePair{Missing_Values, Missing_Values});
        // Residual p (counted from 0) goes to Axis.FullPosition(p + 1) on the full time axis, and
        // positions outside 1..full are dropped. For example, if FullPosition(3) is 4, the third
        // residual lands in nodes[3]. The second value is 0 for model 1 and the fitted value for
        // the others.
        for (size_t p = 0; p < Result.Residuals.size(); ++p) {
            const int32_t at = Axis.FullPosition(int32_t(p + 1));
            if (at >= 1 && at <= full)
                nodes[size_t(at - 1)] = ValuePair{Result.Residuals[p], model == 1 ? 0.0 : Result.Fitted[p]};
        }
        // The header keeps the first time whole: a part of monthly or daily
        // data may begin after the start of its year.
        if (!Result.Residuals.empty()) TestValues = CurveSeries(ValuePair{series->X, 0.0}, full, nodes);
    } catch (const std::exception& e) {
        ReportException(true, "ftestE2.VincentProc...", e);
    }
    Vystup();
}

// "Ta&ble" on the toggle means the memo shows the details lines of Result. Otherwise the table
// file is read line by line with any trailing CR removed. If the file cannot be opened, the memo
// is left unchanged.
void TTestFormE2::Vystup() {
    try {
        if (Button3->text() == "Ta&ble") {
            QStringList lines;
            for (const std::string& l : Result.Lines) lines << QString::fromStdString(l);
            Memo1->setPlainText(lines.join('\n'));
        } else {
            std::ifstream in(TableFile, std::ios::binary);
            if (!in) return;
            Memo1->clear();
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                Memo1->appendPlainText(QString::fromStdString(line));
            }
        }
        Memo1->moveCursor(QTextCursor::Start);
    } catch (const std::exception& e) {
        ReportException(true, "ftestE2.Vystup...", e);
    }
}

void TTestFormE2::ShowVincentLabels() {
    // A model without result, or with residuals without spread, has no D:
    // "-", never the missing-value code.
    const bool noD = !SeriesCopy.get() || !Result.NoResult.empty() || Result.ResidualsWithoutSpread;
    // k is 2 for model 3 and the model number otherwise; for example, model 4 shows k = 4 and
    // model 3 shows k = 2. Split&Test is shown only for models 3 and 4.
    Label2->setText(noD ? QString("-") : QString::fromStdString(FormatNumber(0, 3, Result.D)));
    Label4->setText(QString::number(Result.N));
    Label6->setText(QString::number(VincentModel == 3 ? 2 : VincentModel));
    Label8->setText(QString::number(VincentModel));
    if (Series s = SeriesCopy.get())
        Label1->setText(QString::fromStdString("(" + PeriodText(ws.SeriesMode, s->X, Velikost(s)) + ")"));
    BitBtnSplit5->setVisible(VincentModel > 2);
}

// With tabs, the current tab is selected again so that ComputeSeries copies it fresh. A single
// series is computed again on its kept copy.
void TTestFormE2::computeCurrent() {
    if (Computing()) return;
    if (ws.SeriesCount > 0 && !TabSet1->isHidden()) {
        SelectSeries(SelectedTab());
        return;
    }
    VincentProc(VincentModel, SeriesCopy.get());
    ShowVincentLabels();
}

// The workspace is used while tabs are shown or the window's file is still the current one.
// Otherwise the single series is recomputed on its copy.
void TTestFormE2::NaTestE2Tabs(int tab) {
    if (!TabSet1->isHidden() || ws.CurrentFileName == SourceFile) {
        SelectSeries(tab);
        return;
    }
    // A single series whose file is gone: computed again on the kept copy.
    VincentProc(VincentModel, SeriesCopy.get());
    ShowVincentLabels();
}

void TTestFormE2::ContinueClick() {
    if (!DataStillOpen()) return;
    // Steps the model round: 1 to 2, 2 to 3, 3 to 4, and 4 (or anything above) back to 1.
    VincentModel = uint8_t(VincentModel >= 4 ? 1 : VincentModel + 1);
    computeCurrent();
}

// Goes straight back to model 1, re-enables "C&ontinue" and computes again.
void TTestFormE2::ModelOneClick() {
    if (!DataStillOpen()) return;
    VincentModel = 1;
    ContinueBitBtn5->setEnabled(true);
    computeCurrent();
}

// A single series gets no suffix. With seasonal aggregates the suffix names the aggregation and
// the season of tab + 1; otherwise it is the tab's text.
std::string TTestFormE2::plotSuffix() const {
    if (ws.SeriesCount <= 0 || TabSet1->isHidden()) return "";
    if (ws.UseSeasonalAggregates) return "  (" + AggregationName(AveragesSums) + " " + SeasonName(SelectedTab() + 1) + ")";
    return "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
}

// TimePlotOf gives the copy kind and axis for the mode, so monthly and daily residuals are placed
// by time. If the curve cannot be made or the plot area cannot be set up, nothing is drawn.
void TTestFormE2::PlotResiduals() {
    if (!DataStillOpen()) return;
    if (!TestValues) return;
    try {
        // Monthly and daily residuals lie at their own months and days, on
        // the time axis of such data, as the values of the other tests do.
        const auto [copyKind, axis] = TimePlotOf(ws.SeriesMode);
        SeriesOwner curve;
        if (!FrontaNaRokyUpr(copyKind, TestValues, curve.ref())) return;
        TGrafForm1* g = CreateGraphWindow(this);
        g->setWindowTitle(QString::fromStdString("Plots of Residuals: " + FileNameOnly(ws.CurrentFileName) + plotSuffix()));
        g->LegendNames[0] = g->LegendNames[1] = GraphLegend;
        if (!g->NastavPlochu(axis, curve.get())) return;
        g->GrafNorm(1, axis, curve.get(), 1, 0, CurveSpareFlag);
        g->RedrawGraph();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

void TTestFormE2::PlotAutocorrelations() {
    if (!DataStillOpen()) return;
    if (Result.Acf.empty()) return;
    try {
        // Acf[0] is lag 0, so 21 values give lags 0 to 20 and a curve of 21 nodes.
        const int32_t lags = int32_t(Result.Acf.size()) - 1;
        std::vector<ValuePair> acf, upper, lower;
        for (int32_t k = 0; k <= lags; ++k) acf.push_back({double(k), Result.Acf[size_t(k)]});
        // The limits run under the lags the autocorrelations have.
        for (int32_t k = 0; k <= lags; ++k) {
            upper.push_back({double(k), Result.ConfLimit});
            lower.push_back({double(k), -Result.ConfLimit});
        }
        SeriesOwner curve(CurveSeries({0.0, 0.1}, lags + 1, acf));
        TGrafForm1* g = CreateGraphWindow(this);
        g->setWindowTitle(QString::fromStdString("Plots of Autocorrelations of Residuals: " +
                                                 FileNameOnly(ws.CurrentFileName) + plotSuffix()));
        // The legend entry at 0 is rewritten before each GrafNorm call, so each stored curve gets
        // its own name. The limits at plus and minus ConfLimit are drawn only while the box is
        // checked.
        const bool limits = CheckBox1->isChecked();
        g->LegendNames[1] = "Autocorrelations";
        g->LegendNames[2] = limits ? "95%" : "";
        if (!g->NastavPlochu(0, curve.get())) return;
        g->LegendNames[0] = "Autocorrelations";
        g->GrafNorm(1, 0, curve.get(), 1, 0, CurveSpareFlag);
        if (limits) {
            // Both limit lines are stored, so that every redraw shows them.
            g->LegendNames[0] = "95%";
            SeriesOwner up(CurveSeries({0.0, 0.1}, lags + 1, upper));
            SeriesOwner down(CurveSeries({0.0, 0.1}, lags + 1, lower));
            g->GrafNorm(1, 0, up.get(), 5, 2, CurveSpareFlag);
            g->GrafNorm(1, 0, down.get(), 5, 2, CurveSpareFlag);
        }
        g->RedrawGraph();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

void TTestFormE2::SplitTestClick() {
    // A StepFullPosition of 0 means no step was found, so there is nothing to split. Otherwise the
    // copy is cut at that position on the full axis.
    if (Computing() || Result.StepFullPosition == 0) return;
    if (!DataStillOpen()) return;
    try {
        Series s = SeriesCopy.get();
        if (!s) return;
        const int32_t e = Result.StepFullPosition;
        for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
            SeriesOwner cut;
            if (!CopyCastFronty(part, e, s, cut.ref()) || !cut.get()) continue;
            // Parts of 10 values or fewer get no window. Each part window starts at the current
            // model as both its entry and its shown model, and works on its own copy of the part.
            if (Velikost(cut.get()) <= 10) continue;
            auto* w = new TTestFormE2();
            Own(w);
            w->SourceFile = SourceFile;
            w->TableFile = TableFile;
            w->BaseCaption = windowTitle().toStdString() + " - IN";
            w->setWindowTitle(QString::fromStdString(w->BaseCaption));
            w->VincentModel = w->EntryModel = VincentModel;
            w->Place();
            CopyFrontu(1, cut.get(), w->SeriesCopy.ref());
            w->VincentProc(VincentModel, w->SeriesCopy.get());
            w->ShowVincentLabels();
            QFont f = w->Label1->font();
            f.setBold(true);
            // The bold period marks the window as a part.
            w->Label1->setFont(f);
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftestE2.bitBtn5Click...", e);
    }
}

void TTestFormE2::TestE2_12() {
    // Lets the overview run any model on any series and read the resulting Result.
    const VincentRun run = [this](uint8_t model, Series s) -> const VincentComputation& {
        VincentProc(model, s);
        return Result;
    };
    RunOverview(
        VincentOverviewFirstLine(ws), VincentOverviewHeader,
        [&](int r, const std::string& label, std::vector<std::string>& lines) {
            // The overview may ask questions only when the workspace run is interactive and the
            // window was not opened for automation.
            VincentOverviewSeriesLines(ws, VincentModel, ws.InteractiveRun && !OverviewOnlyStep, ws.SeriesList[size_t(r)],
                                       label, run, [this] { return Closing(); }, lines);
        },
        "", {}, VincentOverviewFrame());
    // After the overview the model goes back to EntryModel and "C&ontinue" is enabled again.
    VincentModel = EntryModel;
    ContinueBitBtn5->setEnabled(true);
    ShowVincentLabels();
}

TTestFormE2* Vincent(uint8_t model) {
    Workspace& ws = ProgramWorkspace();
    // Outside a two-series mode a warning is shown and no window opens. With no data at all, null
    // is returned silently.
    if (!IsTwoSeriesMode(ws.SeriesMode)) {
        platform::MessageDlg(platform::DlgKind::Warning, " Cannot continue ... wrong input ", platform::Buttons::OK);
        return nullptr;
    }
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TTestFormE2* w = nullptr;
    try {
        w = new TTestFormE2();
        // Model code 100 means automation: it runs as model 1 with OverviewOnlyStep set, which
        // makes the overview non-interactive.
        const bool automation = model == 100;
        if (automation) model = 1;
        w->OverviewOnlyStep = automation;
        w->VincentModel = w->EntryModel = model;
        w->StartCaption(std::string("Vincent method: ") + ModelWord(model));
        w->Memo1->clear();
        w->LoadTable("TabDWstat.txt", kTableMissing);
        w->Place();
        // A file with several series goes to the overview. A single series is copied and computed
        // directly.
        if (ws.SeriesCount > 0) {
            w->TestE2_12();
        } else {
            w->ContinueBitBtn5->setEnabled(true);
            CopyFrontu(1, ws.CurrentSeries, w->SeriesCopy.ref());
            w->VincentProc(model, w->SeriesCopy.get());
            w->ShowVincentLabels();
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftestE.VIncent...", e);
    }
    return w;
}

// One command for each of the four models.
void RegisterVincentCommands() {
    RegisterCommand("VincentTest1", [] { Vincent(1); });
    RegisterCommand("VincentTestTrend1", [] { Vincent(2); });
    RegisterCommand("VincentTestStep1", [] { Vincent(3); });
    RegisterCommand("VincentTesttredsbeforeandafterastep1", [] { Vincent(4); });
}
