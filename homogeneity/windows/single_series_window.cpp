/*
 * Runs one of several single-series tests in a result window. A registry maps each kind number to
 * a SingleSeriesKind: caption, heading, table file, overview code and header, pass count, legend
 * and optional hooks. It is filled with kinds 2 and 4 to 9 on first lookup and can be extended
 * through RegisterSingleSeriesKind. TTestForm1 builds its result panel in the base window's
 * ResultArea and rewires the details, graph and save buttons so a registered hook wins over the
 * built-in behaviour. Compute runs the test, and TakeReport or ShowNoResult moves the outcome into
 * fields, labels and the memo. Test1 creates, fills and places the window, then either runs the
 * overview over all series (Test1_12) or tests the current series.
 */
#include "homogeneity/windows/single_series_window.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/memory_info.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "ui/app_link.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/computation_status.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <limits>
#include <map>

namespace {

// Format handed to LoadTable when a kind's critical-value file is missing; its single %s receives
// the file name.
const char* const TableMissing = " Can not Find File  \"%s\"  with Critical Values ! ";

// A function-local static, so the map is built on first use and is there whichever registration or
// lookup comes first.
std::map<uint8_t, SingleSeriesKind>& Kinds() {
    static std::map<uint8_t, SingleSeriesKind> kinds;
    return kinds;
}

// The tests of this window; the regression models add their kinds the same way.
void RegisterTestKinds() {
    // Fills the built-in kinds once; both RegisterSingleSeriesKind and FindSingleSeriesKind call
    // this before touching the map.
    static bool done = false;
    if (done) return;
    done = true;
    // Arguments in order: kind number, caption prefix, heading, table file (empty means no table
    // is loaded), code appended to the overview's first line, overview header, passes (3 lets the
    // overview also test the parts before and after the change year), legend. emplace never
    // replaces a kind that is already present.
    auto test = [](uint8_t kind, std::string caption, std::string heading, std::string table, std::string code,
                   std::string header, int passes, std::string legend) {
        SingleSeriesKind k;
        k.CaptionPrefix = std::move(caption);
        k.Heading = std::move(heading);
        k.TableFile = std::move(table);
        k.OverviewCode = std::move(code);
        k.OverviewHeader = std::move(header);
        k.Passes = passes;
        k.Legend = std::move(legend);
        Kinds().emplace(kind, std::move(k));
    };
    const std::string pMark = "  (Mark \"<\" is used where p-value is under 0.05) ";
    test(2, "Normal Distribution: ", " Test for Normal Distribution ", "TabNormD.txt", ":  ND",
         " Series:   Chi2,  df;   K&S, N;    Interval, begin at: ", 1, "");
    test(4, "Cumulative Deviations: ", " Cumulative Deviations Test ", "TabCumD.txt", ":  CD",
         " Series:   Year,  Q/sqrt(N), R/sqrt(N) ;  N;", 3,
         "  (Mark \"<\" after a Year is used where Q/sqrt(N) exceeds 1.39 or R/sqrt(N) exceeds 1.75) ");
    test(5, "T-test: ", " Student's t-test ", "TabTtest.txt", ":  t_F",
         " Series:   Year,      t (t if not F),  df;     F, df1/df2;  [Levene's F, df1/df2];  (size 1,2;  avg 1,2; "
         "std 1,2) ",
         3, "  (Mark \"<\" is used where t value exceeds 95%) ");
    test(6, "Worsley Likelihood Ratio Test: ", " Worsley Likelihood Ratio Test ", "TabTstud.txt", ":  W",
         " Series:   Year,   W;      N ", 1, "");
    test(7, "Bayesian Procedures: ", " Bayesian Procedures ", "TabBayPr.txt", ":  UA", " Series:   U,      A;      N",
         1, "");
    // Kind 8 has no table file, so its memo shows the report's MemoLines instead of a table of
    // critical values.
    test(8, "Mann-Whitney-Pettit Test:", "Mann-Whitney-Pettit Test ", "", ":  Uk", " Series:   Year,   U(k);  p(k);  N",
         3, pMark);
    test(9, "Penalized maximal t-test: ", "Penalized maximal t-test: ", "TabPMT.txt", ":  PMT",
         " Series:   Year,  P(k)T(k)  (critical value 0.05)", 3, pMark);
}

// Kinds that the built-in RunSingleSeriesTest handles when no Run hook is registered; for any
// other kind, Compute returns Empty.
bool IsOwnTest(uint8_t kind) { return kind == 2 || IsChangePointKind(kind); }

} // namespace

void RegisterSingleSeriesKind(uint8_t kind, SingleSeriesKind info) {
    RegisterTestKinds();
    // Because the built-ins are filled first, this assignment replaces a built-in kind registered
    // under the same number.
    Kinds()[kind] = std::move(info);
}

const SingleSeriesKind* FindSingleSeriesKind(uint8_t kind) {
    RegisterTestKinds();
    auto it = Kinds().find(kind);
    // Null for an unknown kind. The pointer refers to the map entry itself, so it stays valid when
    // other kinds are added later.
    return it == Kinds().end() ? nullptr : &it->second;
}

TTestForm1::TTestForm1(uint8_t kind, QWidget* parent) : TTestWindowBase(parent), TestKind(kind) {
    ws.MissingInTest = 0;
    // The panel of the results: for the normal distribution a click on it
    // asks for the classes again, as the report says.
    Panel1 = new QFrame;
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Panel1);
    // Labels 2 to 10 start hidden, and TakeReport decides which of them show. Plain-text format
    // keeps report text from being read as rich text.
    for (int i = 2; i <= 10; ++i) {
        Labels[size_t(i)] = new QLabel;
        Labels[size_t(i)]->setTextFormat(Qt::PlainText);
        Labels[size_t(i)]->hide();
    }
    QFont bold = Labels[3]->font();
    bold.setBold(true);
    for (int i : {3, 5}) Labels[size_t(i)]->setFont(bold);
    // Labels fill the grid in pairs, one pair per row: row 1, for example, holds Labels[4] in
    // column 0 and Labels[5] in column 1. Label 10 spans both columns of row 4.
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(Labels[size_t(2 + 2 * row)], row, 0);
        grid->addWidget(Labels[size_t(3 + 2 * row)], row, 1);
    }
    grid->addWidget(Labels[10], 4, 0, 1, 2);
    ResultArea->addWidget(Panel1);
    CheckBox_Order_Pettit = new QCheckBox("Middle order");
    CheckBox_Order_Pettit->setToolTip(
        "If checked, In case of the same values, takes middle of orders (not order of the first occurence)");
    CheckBox_Order_Pettit->hide();
    ResultArea->addWidget(CheckBox_Order_Pettit);
    ResultArea->addStretch(1);

    BitBtnChInt = new QPushButton("Change Intervals");
    BitBtnChInt->hide();
    Button4 = new QPushButton("Save &All Series");
    Button4->setToolTip("Save test values for all series");
    Button4->hide();
    // Button4 is inserted before BitBtnChInt, so inserting BitBtnChInt at index 1 afterwards moves
    // Button4 from index 3 to index 4.
    ButtonRow->insertWidget(3, Button4);
    ButtonRow->insertWidget(1, BitBtnChInt);
    // These widgets are filtered so that Esc and panel clicks reach eventFilter; the constructor's
    // last line extends this to every child.
    for (QWidget* w : {static_cast<QWidget*>(CheckBox_Order_Pettit), static_cast<QWidget*>(BitBtnChInt),
                       static_cast<QWidget*>(Button4), static_cast<QWidget*>(Panel1)})
        w->installEventFilter(this);

    GraphLegend = "Stat";
    SaveName = "TkValues.txt";
    // The details, graph and save buttons act by kind.
    for (QPushButton* b : {Button3, BitBtn2, BitBtn3}) b->disconnect(this);
    connect(Button3, &QPushButton::clicked, this, [this] {
        // Toggles first, then ShowTableOrDetails rewrites the memo from MemoText when the kind has
        // no table.
        if (DetailsShown()) ShowTable();
        else ShowDetails();
        ShowTableOrDetails();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (!DataStillOpen()) return;
        const SingleSeriesKind* k = FindSingleSeriesKind(TestKind);
        if (k && k->Graph) { k->Graph(*this); return; }
        if (TestKind != 2) { PlotTestValues(); return; }
        // For the normal distribution, the graph draws the frequencies (TestValues) and the fitted
        // curve (AuxValues) on one plot, with Histo set to 2 while drawing and restored
        // afterwards.
        if (!TestValues) return;
        try {
            std::string suffix;
            if (!TabSet1->isHidden() && TabSet1->count() > 0)
                suffix = "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
            TGrafForm1* g = CreateGraphWindow(this);
            g->setWindowTitle(qs("Plots of Frequencies: " + FileNameOnly(ws.CurrentFileName) + suffix));
            g->LegendNames[1] = "Frequencies";
            g->LegendNames[2] = "Normal Distr.";
            const uint8_t oldHisto = Histo;
            Histo = 2;
            if (g->NastavPlochu(5, TestValues)) {
                g->LegendNames[0] = "Frequencies";
                g->GrafNorm(1, 5, TestValues, 1, 0, CurveSpareFlag);
                g->LegendNames[0] = "Normal Distr.";
                g->GrafNorm(1, 5, AuxValues.get(), 5, 10, CurveSpareFlag);
                g->RedrawGraph();
            }
            Histo = oldHisto;
        } catch (const std::exception& e) {
            platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
        }
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (!DataStillOpen()) return;
        const SingleSeriesKind* k = FindSingleSeriesKind(TestKind);
        if (k && k->Save) { k->Save(*this); return; }
        if (!TestValues) return;
        std::string name = "TkValues.txt";
        // The normal distribution saves through three UlozDoSRuzne calls: kind 1 with the
        // frequencies, kind 2 with the fitted curve, then kind 0 with no series.
        if (TestKind == 2) {
            UlozDoSRuzne(1, 0, TestValues, name);
            UlozDoSRuzne(2, 0, AuxValues.get(), name);
            UlozDoSRuzne(0, 0, nullptr, name);
        } else {
            // The remaining kinds save annual values with writer kind 2 rather than the default 1.
            SaveTestValues(2);
        }
    });
    connect(Button4, &QPushButton::clicked, this, [this] { SaveAll4Click(); });
    connect(BitBtnChInt, &QPushButton::clicked, this, [this] { ChangeIntervalsClick(); });
    // A change of the middle-order option recomputes what is shown: the selected tab through
    // SelectSeries (with its stale-data check), or the current series when there are no tabs. The
    // change is ignored while a computation runs.
    connect(CheckBox_Order_Pettit, &QCheckBox::clicked, this, [this] {
        if (Computing()) return;
        if (!DataStillOpen()) return;
        if (!TabSet1->isHidden() && ws.SeriesCount > 0) SelectSeries(SelectedTab());
        else Compute(ws.CurrentSeries);
    });
    // The base class passes a 1-based series number and NaTest1Tabs expects a 0-based tab: series
    // 3 becomes tab 2, which NaTest1Tabs turns back into series 3.
    ComputeSeries = [this](int k) { NaTest1Tabs(k - 1); };
    // Covers every child of the content area, so Esc closes the window whichever widget has focus.
    for (QWidget* w : widget()->findChildren<QWidget*>()) w->installEventFilter(this);
}

TTestForm1::~TTestForm1() = default;

bool TTestForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc closes the window (while a job runs, the application asks to
        // stop it before this sees the key).
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    // A double click counts, and so does a left release inside the panel's rectangle. A release
    // after dragging out of the panel is ignored.
    if (watched == Panel1 && (event->type() == QEvent::MouseButtonDblClick ||
                              (event->type() == QEvent::MouseButtonRelease &&
                               Panel1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())))) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Panel1Click();
            return true;
        }
    }
    return TTestWindowBase::eventFilter(watched, event);
}

void TTestForm1::Panel1Click() {
    // Only the normal distribution reacts to a panel click, by asking for new intervals.
    if (TestKind == 2) ChangeIntervalsClick();
}

void TTestForm1::ShowResultLabels(bool visible) {
    // Label 10 is left as it is.
    for (int i = 2; i <= 9; ++i) Labels[size_t(i)]->setVisible(visible);
}

Series TTestForm1::CurrentTestSeries() const {
    // With visible tabs, the series is the selected tab plus one, or null when that number lies
    // outside 1..SeriesCount. Without tabs, it is the open current series.
    if (ws.SeriesCount > 0 && !TabSet1->isHidden()) {
        const int k = SelectedTab() + 1;
        return k >= 1 && k <= ws.SeriesCount ? ws.SeriesList[size_t(k)] : nullptr;
    }
    return ws.CurrentSeries;
}

const std::vector<std::string>& TTestForm1::ShownDetailLines() const {
    // When the report left a lazy detail source, its lines are written on demand; otherwise the
    // lines stored in DetailLines are used.
    return details_ ? SingleTestDetailLines(*details_) : DetailLines;
}

void TTestForm1::TakeReport(SingleTestReport& r) {
    SeriesLength = r.N;
    FirstYear = r.FirstYear;
    ChangeYear = r.ChangeYear;
    CriticalValue = r.Critical;
    SummaryText = r.SummaryText;
    MarkText = r.MarkText;
    // The window owns TestValues: the previous statistic is freed before the report's is taken
    // over. AuxValues replaces its previous value in the same way.
    ZrusFrontu(TestValues);
    TestValues = r.TestValues.release();
    AuxValues.reset(r.AuxValues.release());
    // The detail lines are written when first read: by "Show Details", or
    // for the shared result lines of the series shown. An overview passes
    // through its series without them (it shows series 1 again at its end).
    DetailLines.clear();
    details_ = r.DetailSource;
    // During an overview the shared result lines are left alone; Test1_12 sets them once the
    // overview ends.
    if (!overviewRunning_) ws.ResultLines = r.Details();
    MemoText = r.MemoLines;
    // Label1 keeps its heading unless the report supplies a new one.
    if (!r.Label[1].empty()) Label1->setText(qs(r.Label[1]));
    for (int i = 2; i <= 10; ++i) {
        Labels[size_t(i)]->setText(qs(r.Label[size_t(i)]));
        Labels[size_t(i)]->setVisible(r.Shown[size_t(i)]);
    }
    ShowTableOrDetails();
}

TestOutcome TTestForm1::Compute(Series series, bool interactive) {
    // These are cleared before any early return. The overview reads ChangeYear, SummaryText and
    // NoResult after each Compute, so none of them may carry over from the previous series.
    ChangeYear = 0.0;
    SummaryText.clear();
    NoResult.clear();
    if (const SingleSeriesKind* k = FindSingleSeriesKind(TestKind); k && k->Run) return k->Run(*this, series, interactive);
    if (!IsOwnTest(TestKind)) return TestOutcome::Empty;
    SingleTestOptions o;
    o.MiddleOrder = CheckBox_Order_Pettit->isChecked();
    // The class-width query is only offered when the caller passes interactive and the run is
    // interactive. Overview and tab computations never stop to ask.
    if (TestKind == 2 && interactive && ws.InteractiveRun)
        o.ChooseClasses = [](double& w, double& start) {
            // A class width the user types is used as typed: 0 or less is
            // refused, not replaced.
            QueryTwoValuesRules rules;
            rules.first = FieldRule::Real("", 0.0, std::numeric_limits<double>::infinity(), true);
            return QueryTwoValues(5, w, start, rules);
        };
    SingleTestReport r;
    {
        // The wait cursor lasts only as long as the test itself.
        WaitCursor wait;
        RunSingleSeriesTest(ws, TestKind, series, o, r);
    }
    InputAccepted = r.InputAccepted;
    NoResult = r.NoResult;
    // A locked run or refused input closes the window later, which is safe even when Compute is
    // running inside one of the window's own handlers.
    if (r.Outcome == TestOutcome::Locked || !r.InputAccepted) {
        CloseLater();
        return r.Outcome;
    }
    // A series without values has no report, but the window says why
    // rather than stand empty or keep the numbers of the series before.
    if (r.Outcome == TestOutcome::Empty && !r.NoResult.empty()) {
        ShowNoResult(r.NoResult);
        return r.Outcome;
    }
    // Any other outcome that is not Done leaves the previous display untouched.
    if (r.Outcome != TestOutcome::Done) return r.Outcome;
    // A penalty of at most 1 in the middle of a short series is a property
    // of the penalty's formula, not of the data: the result stands as it is.
    TakeReport(r);
    return r.Outcome;
}

void TTestForm1::ShowNoResult(const std::string& reason) {
    // Clears every result field so that no number from an earlier series stays. The trimmed reason
    // becomes the only detail line and the only visible label (label 2).
    const std::string why = Trim(reason);
    SeriesLength = 0;
    ChangeYear = 0.0;
    CriticalValue = 0.0;
    SummaryText = " " + why;
    MarkText.clear();
    ZrusFrontu(TestValues);
    AuxValues.reset();
    MemoText.clear();
    details_.reset();
    DetailLines = {" " + why};
    if (!overviewRunning_) ws.ResultLines = DetailLines;
    for (int i = 2; i <= 10; ++i) {
        Labels[size_t(i)]->setText(i == 2 ? qs(" " + why) : QString());
        Labels[size_t(i)]->setVisible(i == 2);
    }
    ShowTableOrDetails();
}

void TTestForm1::ShowTableOrDetails() {
    if (DetailsShown()) {
        ShowDetails();
        return;
    }
    // When a critical-value table has been loaded, the memo keeps it. MemoText is written only
    // when there is no table file, or the file is missing, and only if MemoText has lines.
    if (TableFile.empty() || !FileExists(TableFile)) {
        QStringList lines;
        for (const auto& l : MemoText) lines << qs(l);
        if (!MemoText.empty()) Memo1->setPlainText(lines.join('\n'));
    }
}

void TTestForm1::NaTest1Tabs(int tab) {
    if (Closing()) return;
    // Clamps to the series range. With 5 series, tab 7 gives k = 5. With no series, k becomes 1
    // and SelectedSeriesNo is set, but nothing is computed.
    const int k = std::clamp(tab + 1, 1, std::max(ws.SeriesCount, 1));
    ws.SelectedSeriesNo = k;
    if (k >= 1 && k <= ws.SeriesCount) Compute(ws.SeriesList[size_t(k)]);
}

void TTestForm1::ChangeIntervalsClick() {
    if (Computing()) return;
    if (!DataStillOpen()) return;
    if (const SingleSeriesKind* k = FindSingleSeriesKind(TestKind); k && k->ChangeSettings) {
        k->ChangeSettings(*this);
        return;
    }
    if (TestKind != 2) return;
    if (ws.CurrentFileName != SourceFile) {
        SelectSeries(SelectedTab());  // the stale-data warning closes the window
        return;
    }
    // Passes interactive so the normal distribution asks for class width and start again.
    Compute(CurrentTestSeries(), true);
}

void TTestForm1::SaveAll4Click() {
    if (Computing()) return;
    if (!DataStillOpen()) return;
    if (const SingleSeriesKind* k = FindSingleSeriesKind(TestKind); k && k->SaveAll) {
        k->SaveAll(*this);
        return;
    }
    try {
        // The statistic of every series into a list of its own; the open
        // data, the mode and the decimals stay as they are.
        std::vector<SeriesOwner> statistics;
        // Each series is tested into its own report, and its statistic is kept here. The columns
        // below borrow these pointers, so this vector must outlive the write.
        statistics.reserve(size_t(std::max(ws.SeriesCount, 0)));
        SingleTestOptions o;
        o.MiddleOrder = CheckBox_Order_Pettit->isChecked();
        for (int32_t i = 1; i <= ValueSeriesCount(ws); ++i) {
            SingleTestReport r;
            // A locked test stops the whole save without writing anything.
            if (RunSingleSeriesTest(ws, TestKind, ws.SeriesList[size_t(i)], o, r) == TestOutcome::Locked) return;
            statistics.push_back(std::move(r.TestValues));
        }
        std::vector<Series> columns;
        for (const SeriesOwner& s : statistics) columns.push_back(s.get());
        std::string name = "TkValues.txt";
        UlozSeriesDoSouboru(columns, ws.SeriesMode, 3, 2, name, true);
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

void TTestForm1::Test1_12() {
    const SingleSeriesKind* kind = FindSingleSeriesKind(TestKind);
    // Without an overview code, the tabs are shown and the default tab is selected with signals
    // blocked, so that SelectSeries computes it exactly once instead of a second time through the
    // tab-change signal.
    if (!kind || kind->OverviewCode.empty()) {
        ShowSeriesTabs();
        const QSignalBlocker block(TabSet1);
        TabSet1->setCurrentIndex(DefaultTab());
        SelectSeries(DefaultTab());
        return;
    }
    // For a file a.txt with kind 4, the first line reads "> a.txt:  CD", or "> a.txt:  CDs" with
    // seasonal aggregates. Merged data use the second comma-separated field of the name instead of
    // the file name.
    std::string first = "> " + FileNameOnly(ws.CurrentFileName);
    if (ws.CurrentFileName.find("> Merged") != std::string::npos) {
        std::string field;
        StrField(ws.CurrentFileName, ",", 2, field);
        first = "> Merged Series - " + field;
    }
    first += kind->OverviewCode + (ws.UseSeasonalAggregates ? "s" : "");
    const int passes = kind->Passes;
    // While this flag is set, TakeReport and ShowNoResult leave ws.ResultLines alone.
    overviewRunning_ = true;
    RunOverview(
        first, kind->OverviewHeader,
        [this, passes](int i, const std::string& label, std::vector<std::string>& lines) {
            // Each series adds one summary line. With 3 passes and a change year, the part before
            // the change and the part after it are tested again if each has at least 10 values. A
            // part's line is kept only if it carries a "<" mark.
            Series whole = ws.SeriesList[size_t(i)];
            if (!whole) return;
            if (Compute(whole) == TestOutcome::Locked || Closing()) return;
            if (!NoResult.empty()) {
                lines.push_back(NoResultOverviewLine(ws, label, NoResult));
                return;
            }
            lines.push_back("     " + label + ":   " + SummaryText);
            const double t0 = ChangeYear;
            if (passes < 3 || t0 == 0.0) return;
            for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
                SeriesOwner cut;
                if (!CopyPartAtChange(part, t0, whole, cut.ref(), ws) || !cut.get()) continue;
                if (Velikost(cut.get()) < 10) continue;
                if (Compute(cut.get()) == TestOutcome::Locked || Closing()) return;
                const std::string line =
                    "        " + label + ":   " + SummaryText + ",      ;  (" + PartPeriod(cut.get()) + ")";
                if (line.find('<') != std::string::npos) lines.push_back(line);
            }
        },
        kind->Legend,
        [] {
            std::string memory;
            MemoryInfoText(memory);
            ShowStatusText("Press ESC to interrupt ...   " + memory);
        },
        OverviewFrame{"Overview: ", [this, legend = kind->Legend] { return SingleSeriesOverviewClosing(ws, legend); }});
    overviewRunning_ = false;
    // The series the window shows again after the overview.
    if (details_) ws.ResultLines = SingleTestDetailLines(*details_);
}

TTestForm1* Test1(uint8_t kind) {
    Workspace& ws = ProgramWorkspace();
    // Returns null when no data are open or the kind is unknown. Otherwise it returns the window,
    // even when Prepare refuses and the window is already set to close.
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    const SingleSeriesKind* info = FindSingleSeriesKind(kind);
    if (!info) return nullptr;
    ws.OverviewText.clear();
    TTestForm1* w = nullptr;
    try {
        w = new TTestForm1(kind);
        w->StartCaption(info->CaptionPrefix + " ");
        w->Label1->setText(qs(info->Heading));
        w->DetailsHeading = info->Heading;
        // Per-kind extras: the interval button and tooltips for the normal distribution, the
        // middle-order option for kind 8, and no graph, save or details buttons for kind 7.
        if (kind == 2) {
            w->BitBtn2->setToolTip("Plot values");
            w->BitBtn3->setToolTip("Save frequency values");
            w->Panel1->setToolTip("Double click to change the intervals");
            w->BitBtnChInt->show();
        }
        if (kind == 8) w->CheckBox_Order_Pettit->show();
        if (kind == 7) {
            w->BitBtn2->hide();
            w->BitBtn3->hide();
            w->Button3->hide();
        }
        if (info->Prepare && !info->Prepare(*w)) {
            w->CloseLater();
            return w;
        }
        w->Memo1->clear();
        if (!info->TableFile.empty()) w->LoadTable(info->TableFile, TableMissing);
        w->Place();
        // With a series list, the window offers Save All (except for kinds 2 and 7) and runs the
        // overview. Otherwise only the current series is tested, interactively.
        if (ws.SeriesCount > 0) {
            if (kind != 2 && kind != 7) w->Button4->show();
            w->Test1_12();
        } else {
            w->Compute(ws.CurrentSeries, true);
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftest1.Test1...", e);
    }
    return w;
}

void RegisterSingleSeriesCommands() {
    struct Item { const char* action; uint8_t kind; };
    static const Item items[] = {
        {"Normal1", 2}, {"CumulatioveDeviations1", 4}, {"Ttest1", 5}, {"WorsleyLilkelihoodRatioTest1", 6},
        {"BayesianProcedures1", 7}, {"MannWhitneyPettittest1", 8}, {"PenalizedmaximalttestPMT1", 9},
    };
    // Each menu action runs its test only while a file is open.
    for (const Item& item : items) {
        const uint8_t kind = item.kind;
        RegisterCommand(item.action, [kind] {
            if (!ProgramWorkspace().CurrentFileName.empty()) Test1(kind);
        });
    }
}
