/*
 * The common base of the test result windows: an MDI subwindow with a read-only memo for the
 * critical-value table or the details, a result area on its right, a row of buttons and a hidden
 * tab bar of series at the bottom. A tab change goes through SelectSeries, which checks that the
 * data file is still the one the window was opened on and then calls the ComputeSeries callback.
 * Long work runs through RunStoppable or RunOverview, which share job_ and computing_ with
 * StopRequest. The closing_ flag makes late callbacks return once the window is closing.
 * SaveTimedValues writes a result series with the time of each value.
 */
#include "homogeneity/windows/result_window_base.h"
#include "homogeneity/single_series_report.h"
#include "core/modes.h"

#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/busy_jobs.h"
#include "ui/edit_form.h"
#include "ui/app_link.h"
#include "ui/graph_form.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>


// WA_DeleteOnClose makes closing delete the window, so the destructor runs on close. The key
// filter is installed on the window and on every child that exists at the end of this constructor.
// Widgets a subclass adds later are only watched if they are passed to watchKeys.
TTestWindowBase::TTestWindowBase(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget(this);
    auto* outer = new QVBoxLayout(body);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    Label1 = new QLabel("Critical  Values  of Test Statistic", body);
    Memo1 = new QPlainTextEdit(body);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(DocumentFont());
    left->addWidget(Label1);
    left->addWidget(Memo1, 1);
    // Extra width goes to the text; the results keep what they need.
    top->addLayout(left, 1);

    ResultArea = new QVBoxLayout;
    top->addLayout(ResultArea, 0);
    outer->addLayout(top, 1);

    ButtonRow = new QHBoxLayout;
    Button3 = new QPushButton("Show &Details", body);
    BitBtn2 = new QPushButton("&Graph", body);
    BitBtn2->setToolTip("Plot test values");
    BitBtn3 = new QPushButton("&Save", body);
    BitBtn3->setToolTip("Save test values");
    BitBtn1 = new QPushButton("&Close", body);
    for (QPushButton* b : {Button3, BitBtn2, BitBtn3}) ButtonRow->addWidget(b);
    ButtonRow->addStretch(1);
    ButtonRow->addWidget(BitBtn1);
    outer->addLayout(ButtonRow);

    TabSet1 = new QTabBar(body);
    TabSet1->setToolTip("Switch among series");
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setExpanding(false);
    TabSet1->hide();
    outer->addWidget(TabSet1);
    setWidget(body);

    connect(Button3, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PlotTestValues(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SaveTestValues(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    // currentChanged reports -1 when the last tab is removed, and that case is ignored.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0) SelectSeries(tab);
    });

    watchKeys(this);
    for (QWidget* w : body->findChildren<QWidget*>()) watchKeys(w);
    // Double clicks reach the viewport, not the memo itself, so the viewport gets the filter.
    Memo1->viewport()->installEventFilter(this);
}

TTestWindowBase::~TTestWindowBase() {
    ZrusFrontu(TestValues);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TTestWindowBase::watchKeys(QWidget* w) { w->installEventFilter(this); }

void TTestWindowBase::Place() {
    QMdiArea* area = DocumentArea();
    if (area) area->addSubWindow(this);
    // Sizes are given at 96 dpi and scaled by the screen. For example, at 144 dpi f is 1.5 and the
    // window becomes 960 by 630.
    const double f = screen() ? screen()->logicalDotsPerInch() / 96.0 : 1.0;
    resize(int(640 * f), int(420 * f));
    show();
    // Once the first result stands beside it, the text gets its room.
    QMetaObject::invokeMethod(this, [this] { fitTableText(); }, Qt::QueuedConnection);
}

void TTestWindowBase::fitTableText() {
    // The critical-value text is read beside the result: widen the window
    // until its longest line fits, as far as the document area allows.
    if (closing_ || !widget()) return;
    // Activating the layout first gives the viewport its current width before it is measured.
    if (QLayout* l = widget()->layout()) l->activate();
    const QFontMetrics fm(Memo1->font());
    int longest = 0;
    for (const QString& line : Memo1->toPlainText().split('\n'))
        longest = std::max(longest, fm.horizontalAdvance(line));
    // The longest line plus the document margin on both sides plus 4 pixels. For example, a line
    // of 500 px with a margin of 4 needs 512, so a viewport of 480 is missing 32.
    const int need = longest + 2 * int(std::ceil(Memo1->document()->documentMargin())) + 4;
    const int missing = need - Memo1->viewport()->width();
    if (missing <= 0) return;
    QMdiArea* area = DocumentArea();
    // Within the document area, right of where the window stands.
    const int limit = area ? area->viewport()->width() - std::max(0, x()) : 1000;
    // The window only grows, never shrinks. Growth is capped at the limit, and a window already
    // wider than the limit keeps its width.
    resize(std::max(width(), std::min(width() + missing, limit)), height());
}

void TTestWindowBase::StartCaption(const std::string& title) {
    Workspace& ws = ProgramWorkspace();
    SourceFile = ws.CurrentFileName;
    BaseCaption = title + FileNameOnly(ws.CurrentFileName);
    setWindowTitle(QString::fromStdString(BaseCaption));
}

// Only the first "%s" of the message is replaced by the file name. TableFile is kept so that
// ShowTable can reload the table later. Lines are appended to whatever the memo already holds, and
// a trailing CR is dropped so CRLF files show cleanly.
bool TTestWindowBase::LoadTable(const std::string& fileName, const std::string& missingFormat) {
    TableFile = HomePath(fileName);
    std::ifstream in(TableFile, std::ios::binary);
    if (!in) {
        std::string text = missingFormat;
        const size_t p = text.find("%s");
        if (p != std::string::npos) text.replace(p, 2, fileName);
        ReportError(true, "", "", text);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Memo1->appendPlainText(QString::fromStdString(line));
    }
    Memo1->moveCursor(QTextCursor::Start);
    return true;
}

std::string TTestWindowBase::TabLabel(int series) {
    Workspace& ws = ProgramWorkspace();
    if (ws.UseSeasonalAggregates) return SeasonName(series);
    // Numbers below 10 get a leading space, so " 9" and "10" take a similar width. Seasonal files
    // are labelled by season name instead.
    return (series < 10 ? " " : "") + std::to_string(series);
}

int TTestWindowBase::DefaultTab() {
    Workspace& ws = ProgramWorkspace();
    // SelectedSeriesNo is 1-based, so series 3 gives tab 2. Seasonal files with 5 series open on
    // the fifth tab (index 4).
    if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= ws.SeriesCount) return ws.SelectedSeriesNo - 1;
    if (ws.UseSeasonalAggregates && ws.SeriesCount == 5) return 4;
    return 0;
}

void TTestWindowBase::ShowSeriesTabs() {
    Workspace& ws = ProgramWorkspace();
    // Blocking signals keeps the removal and adding of tabs from firing currentChanged and
    // starting a computation.
    const QSignalBlocker block(TabSet1);
    while (TabSet1->count() > 0) TabSet1->removeTab(0);
    for (int i = 1; i <= ws.SeriesCount; ++i) TabSet1->addTab(QString::fromStdString(TabLabel(i)));
    TabSet1->show();
}

// With no tabs the index is -1, which is read as the first tab.
int TTestWindowBase::SelectedTab() const { return TabSet1->currentIndex() < 0 ? 0 : TabSet1->currentIndex(); }

// NaTestETAbs and its likes: one selection for every test window.
void TTestWindowBase::SelectSeries(int tab) {
    Workspace& ws = ProgramWorkspace();
    // While a computation runs, the event loop still turns through StopRequest. Ignoring tab
    // changes here keeps a second computation from starting inside the first.
    if (closing_ || computing_) return;
    int k = tab + 1;
    // k is 1-based; a tab past the count falls back to series 1.
    if (k > TabSet1->count()) k = 1;
    if (!DataStillOpen()) return;
    std::string caption = BaseCaption + " (" + std::to_string(k) + ")";
    if (ws.UseSeasonalAggregates)
        caption = BaseCaption + " (" + AggregationName(AveragesSums) + " " + SeasonName(k) + ")";
    setWindowTitle(QString::fromStdString(caption));
    // A tab change while the details are shown brings the table back.
    if (detailsShown_) ShowTable();
    if (k >= 1 && k <= ws.SeriesCount && ComputeSeries) ComputeSeries(k);
}

bool TTestWindowBase::DataStillOpen() {
    // Only the file name is compared. On a mismatch the user is warned and the window is closed
    // through the event queue.
    if (ProgramWorkspace().CurrentFileName == SourceFile) return true;
    platform::MessageDlg(platform::DlgKind::Warning,
                         " Source file of the data is not actual! \n The form  will by closed ",
                         platform::Buttons::OK);
    CloseLater();
    return false;
}

void TTestWindowBase::selectNeighbour(int step) {
    const int count = TabSet1->count();
    if (count == 0) return;
    // The neighbour wraps around. For example, step -1 from tab 0 of 5 gives (0 - 1 + 5) % 5 = 4.
    int next = (SelectedTab() + step + count) % count;
    TabSet1->setCurrentIndex(next);
}

void TTestWindowBase::ToggleDetails() {
    if (detailsShown_) ShowTable();
    else ShowDetails();
}

void TTestWindowBase::ShowDetails() {
    detailsShown_ = true;
    Button3->setText("Ta&ble");
    QStringList lines;
    // The memo gets a blank line, the heading and another blank line, then one line per detail.
    lines << "" << QString::fromStdString(DetailsHeading) << "";
    const std::vector<std::string>& details = ShownDetailLines();
    lines.reserve(qsizetype(details.size()) + 3);
    for (const auto& l : details) lines << qs(l);
    Memo1->setPlainText(lines.join('\n'));
    Memo1->moveCursor(QTextCursor::Start);
}

void TTestWindowBase::ShowTable() {
    detailsShown_ = false;
    Button3->setText("Show &Details");
    std::ifstream in(TableFile, std::ios::binary);
    // If the table file cannot be opened, the memo keeps its text, but the flag and the button
    // label already read as the table.
    if (!in) return;
    Memo1->clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Memo1->appendPlainText(QString::fromStdString(line));
    }
    Memo1->moveCursor(QTextCursor::Start);
}

void TTestWindowBase::PlotTestValues() {
    Workspace& ws = ProgramWorkspace();
    if (!TestValues || !DataStillOpen()) return;
    try {
        std::string suffix;
        // The suffix names the chosen series only while the tabs are shown, that is, for a file of
        // several series.
        if (!TabSet1->isHidden() && TabSet1->count() > 0) {
            if (ws.UseSeasonalAggregates)
                suffix = "  (" + AggregationName(AveragesSums) + " " + SeasonName(SelectedTab() + 1) + ")";
            else
                suffix = "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
        }
        const auto [copyKind, axis] = TimePlotOf(ws.SeriesMode);
        SeriesOwner curve;
        // The test values are turned into a curve according to the series mode. If that fails, no
        // graph window is opened.
        if (!FrontaNaRokyUpr(copyKind, TestValues, curve.ref())) return;
        TGrafForm1* g = CreateGraphWindow(this);
        g->setWindowTitle(QString::fromStdString("Plots of Test Values:  " + FileNameOnly(ws.CurrentFileName) + suffix));
        g->LegendNames[1] = GraphLegend;
        if (!g->NastavPlochu(axis, curve.get())) return;
        g->LegendNames[0] = GraphLegend;
        g->GrafNorm(1, axis, curve.get(), 1, 0, CurveSpareFlag);
        g->RedrawGraph();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

void TTestWindowBase::SaveTestValues(uint8_t annualKind) {
    Workspace& ws = ProgramWorkspace();
    if (!TestValues || !DataStillOpen()) return;
    std::string name = SaveName;
    SaveTimedValues(annualKind, name, TestValues, ws);
}

// Returns false on a null series or a cancelled file choice. Date axes, and value pairs (kind 0)
// of data with several steps per year, are written as text here. Annual data goes straight to
// Uloz1Frontu. Other monthly and daily data is rebuilt with its times as X and written with kind
// 10. Kind 2 writes Y, and every other kind writes X.
bool SaveTimedValues(uint8_t annualKind, std::string& fileName, Series values, const Workspace& ws) {
    if (!values) return false;
    // The header of a result series carries the time of its first value,
    // which may lie months or days after the start of the series.
    const GapFreeAxis axis = SeriesAxis(values, ws);
    // Both values of a node (kind 0) of monthly and daily data are written
    // here too: the writer labels such rows one year per value.
    if (axis.Dates || (annualKind == 0 && axis.StepsPerYear > 1)) {
        std::string name;
        if (!ChooseResultSaveFile(name, FileNameOnly(fileName), " The file \"", ws)) return false;
        // A missing value is written exactly as the code is set.
        auto cell = [&ws](double v) {
            // Every value other than the missing code uses Dec_Places decimals.
            return v == Missing_Values ? ExactRealText(v) : FormatNumber(0, Dec_Places, v, ws.SeriesMode);
        };
        std::string text;
        int32_t k = 0;
        // The header node is skipped, and k numbers the values from 1 on.
        for (const SeriesNode* n = values->Next; n; n = n->Next) {
            text += axis.Text(++k) + "  " + cell(annualKind == 2 ? n->Y : n->X) + "  ";
            if (annualKind == 0) text += cell(n->Y) + "  ";
            text += "\n";
        }
        WriteFileAtomically(name, text);
        // The caller gets the name that was actually chosen.
        fileName = name;
        return true;
    }
    if (axis.StepsPerYear <= 1) return Uloz1Frontu(annualKind, 0, fileName, values, ws);
    // Monthly and daily values: one row per value beside its own time
    // (the writer's kind that labels each row with the node's X).
    SeriesCursor c;
    // The new series takes the header's X and Y, and its Index is set to the number of values once
    // they are all in.
    Vytvor(0, ValuePair{values->X, values->Y}, c);
    SeriesOwner timed(c.Current);
    int32_t k = 0;
    for (const SeriesNode* n = values->Next; n; n = n->Next) {
        ++k;
        Vloz(k, ValuePair{axis.Time(k), annualKind == 2 ? n->Y : n->X}, c);
    }
    timed.get()->Index = k;
    return Uloz1Frontu(10, 0, fileName, timed.get(), ws);
}

std::function<bool()> TTestWindowBase::StopRequest() {
    using Clock = std::chrono::steady_clock;
    // The first ask lets the event loop run at once, later ones every 40 ms.
    return [this, last = Clock::now() - std::chrono::seconds(1)]() mutable {
        if (!ProgramWorkspace().InteractiveRun || !job_) return false;
        const auto now = Clock::now();
        if (now - last < std::chrono::milliseconds(40)) return job_->interrupted();
        last = now;
        return !job_->step();
    };
}

void TTestWindowBase::RunStoppable(const std::function<void(const std::function<bool()>&)>& work) {
    Workspace& ws = ProgramWorkspace();
    computing_ = true;
    // The guard clears computing_ on every way out of this method, exceptions included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{computing_};
    // A busy job is made only for an interactive run without one, so a nested call reuses the
    // outer job.
    if (ws.InteractiveRun && !job_) {
        BusyJob job(this, windowTitle());
        job_ = &job;
        // Reset is declared after job, so it is destroyed first and job_ is cleared before the
        // BusyJob it points at goes away.
        struct Reset {
            BusyJob*& j;
            ~Reset() { j = nullptr; }
        } reset{job_};
        work(StopRequest());
        return;
    }
    work(StopRequest());
}

void TTestWindowBase::RunOverview(
    const std::string& firstLine, const std::string& headerLine,
    const std::function<void(int, const std::string&, std::vector<std::string>&)>& testSeries,
    const std::string& footerLegend, const std::function<void()>& beforeSeries, const OverviewFrame& frame) {
    Workspace& ws = ProgramWorkspace();
    // The tabs are rebuilt and set to 0 silently. The explicit SelectSeries(0) then sets the
    // caption and computes series 1 exactly once. If it closed the window because the data
    // changed, the overview stops.
    ShowSeriesTabs();
    {
        const QSignalBlocker block(TabSet1);
        TabSet1->setCurrentIndex(0);
    }
    SelectSeries(0);
    if (closing_) return;

    ShowStatusText("Press ESC to interrupt ...");
    std::unique_ptr<BusyJob> job;
    if (ws.InteractiveRun) {
        job = std::make_unique<BusyJob>(this, windowTitle());
        job_ = job.get();
    }

    auto* out = new TEditForm();
    AddDocumentWindow(out);
    out->setWindowTitle(QString::fromStdString(frame.Caption + FileNameOnly(ws.CurrentFileName)));
    overview_ = out;
    // The overview window is closed when this window is destroyed.
    Own(out);

    std::vector<std::string> lines;
    lines.push_back(firstLine);
    lines.push_back(headerLine);
    for (int32_t i = 1; i <= ValueSeriesCount(ws); ++i) {
        // Before each series the job is stepped. An Esc or a failed step ends the loop with an
        // "interrupted" line.
        if (job && (job->interrupted() || !job->step())) {
            lines.push_back(" ... interrupted! ");
            lines.push_back("");
            break;
        }
        if (closing_) break;
        if (beforeSeries) beforeSeries();
        const std::string label = ws.UseSeasonalAggregates
                                      ? AggregationName(AveragesSums) + " " + SeasonName(i)
                                      : FormatNumber(3, 0, double(i));
        const size_t before = lines.size();
        testSeries(i, label, lines);
        // Esc during this series: its computation stopped half way, so its
        // line would show zeros as results. It is left out.
        if (job && job->interrupted()) {
            lines.resize(before);
            lines.push_back(" ... interrupted! ");
            lines.push_back("");
            break;
        }
    }

    if (frame.Closing) {
        for (std::string& l : frame.Closing()) lines.push_back(std::move(l));
    } else {
        for (std::string& l : ReferenceOverviewClosing(ws, footerLegend)) lines.push_back(std::move(l));
    }

    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines are joined with CRLF for the workspace copy of the overview.
        if (i) text += "\r\n";
        text += lines[i];
    }
    ws.OverviewText = text;
    if (overview_) {
        overview_->SetLines(lines);
        overview_->FinishReport();
        overview_->show();
    }
    // job_ is cleared before the BusyJob is destroyed, so StopRequest never reaches a deleted job.
    job_ = nullptr;
    job.reset();
    if (closing_) return;

    // The window's fields hold series 1 again; then the usual tab.
    if (ComputeSeries) ComputeSeries(1);
    // The usual tab is set silently. Series 1 was just computed, so SelectSeries runs only for
    // another tab.
    const int tab = DefaultTab();
    const QSignalBlocker block(TabSet1);
    TabSet1->setCurrentIndex(tab);
    if (tab != 0) SelectSeries(tab);
}

std::string TTestWindowBase::PartPeriod(Series part) {
    Workspace& ws = ProgramWorkspace();
    const int32_t count = Velikost(part);
    // The text gives the part's period followed by ",  n=" and its number of values.
    return OverviewPeriodText(ws, part->X, count) + ",  n=" + std::to_string(count);
}

void TTestWindowBase::CloseLater() {
    // Later calls do nothing. closing_ is set at once so callbacks return early, while the close
    // itself is queued so the current call stack finishes before the window deletes itself.
    if (closing_) return;
    closing_ = true;
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TTestWindowBase::Own(QWidget* window) {
    if (!window) return;
    // The guarded pointer makes the close a no-op when the owned window is already gone.
    QPointer<QWidget> guarded(window);
    connect(this, &QObject::destroyed, window, [guarded] {
        if (guarded) guarded->close();
    });
}

// Returning true consumes the event. Double click selects the whole memo, and Ctrl+A anywhere
// focuses the memo and selects it. While the tabs are shown, Left and Right in any watched widget
// switch series and never move the cursor.
bool TTestWindowBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == Memo1->viewport()) {
        Memo1->selectAll();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            Memo1->setFocus();
            Memo1->selectAll();
            return true;
        }
        if (!TabSet1->isHidden() && TabSet1->count() > 0 &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            selectNeighbour(key->key() == Qt::Key_Left ? -1 : 1);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TTestWindowBase::closeEvent(QCloseEvent* event) {
    // closing_ is set before the base closes, so queued calls such as fitTableText and
    // SelectSeries return early.
    closing_ = true;
    QMdiSubWindow::closeEvent(event);
}
