/*
 * Builds the result window of the SNHT family and of the bivariate test, and registers the menu
 * commands that open it. A command (OwnFile, Pair or Bivariate) calls TestAlex or TestBivar. That
 * call creates the window, sets the kind and the family tag, and loads the critical-value text. It
 * then either tests the single series or runs the overview over every series of the file. RunTest
 * copies a series into SeriesCopy and fills the result fields, and ShowResults turns those fields
 * into labels, so RunTest has to come first. A non-empty NoResult blocks adjusting and splitting,
 * and the global Trend_length carries the trend length between runs and windows.
 */
#include "homogeneity/windows/snht_window.h"
#include "core/modes.h"
#include "homogeneity/windows/adjust_dialog.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/memory_info.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "homogeneity/single_series_report.h"
#include "homogeneity/computation_status.h"
#include "ui/commands.h"
#include "ui/app_link.h"
#include "core/paths.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One row per window kind: the caption text after "SNHT ", the critical-value file, the
// description put at the top of Memo1, the details heading, and the code written into the first
// line of the overview.
struct KindInfo {
    uint8_t kind;
    const char* caption;      // after "SNHT "
    const char* table;
    const char* description;
    const char* heading;
    const char* code;         // overview code
};

// Each test comes as a differences kind, a ratios kind and a single-series kind. Pair adds 1 to
// the differences kind in ratios mode, so 0, 10, 20, 30 and 40 become 1, 11, 21, 31 and 41. The
// single-series kinds 5, 110, 25, 52 and 210 come from OwnFile. Kind 88 is the bivariate row and
// has no caption, description or heading.
const KindInfo kKinds[] = {
    {0, "(Differences):  ", "TabAlex.txt", "Single shift of a mean level", "Single Shift of the Mean Level", "A"},
    {1, "(Ratios):  ", "TabAlex.txt", "Single shift of a mean level", "Single Shift of the Mean Level", "A"},
    {5, "(Single Series):  ", "TabAlex.txt", "Single shift of a mean level", "Single Shift of the Mean Level", "A"},
    {10, "(II - Differences):  ", "TabAlex.txt", "Single shift - standard deviation can differ   from unity",
     "Single Shift - Standard Deviation Differs from Unity", "A2"},
    {11, "(II - Ratios):  ", "TabAlex.txt", "Single shift - standard deviation can differ   from unity",
     "Single Shift - Standard Deviation Differs from Unity", "A2"},
    {110, "(II - Single Series):  ", "TabAlex.txt", "Single shift - standard deviation can differ   from unity",
     "Single Shift - Standard Deviation Differs from Unity", "A2"},
    {20, "(Double Shift - Differences):  ", "TabAlexD.txt", "Double shift of a mean level", "Double Shift of Mean Level", "Ad2"},
    {21, "(Double Shift - Ratios):  ", "TabAlexD.txt", "Double shift of a mean level", "Double Shift of Mean Level", "Ad2"},
    {25, "(Double Shift - Single Series):  ", "TabAlexD.txt", "Double shift of a mean level", "Double Shift of Mean Level", "Ad2"},
    {30, "(Trend - Differences):  ", "TabAlex.txt", "Test for a trend in a mean level", "Test for Trend in the Mean Level", "Atrend"},
    {31, "(Trend - Ratios):  ", "TabAlex.txt", "Test for a trend in a mean level", "Test for Trend in the Mean Level", "Atrend"},
    {52, "(Trend - Single Series):  ", "TabAlex.txt", "Test for a trend in a mean level", "Test for Trend in the Mean Level", "Atrend"},
    {40, "(Variance - Differences):  ", "TabAlexV.txt", "Single shift of mean level and standard deviation",
     "Single Shift of Mean Level and Standard Deviation", "Avar"},
    {41, "(Variance - Ratios):  ", "TabAlexV.txt", "Single shift of mean level and standard deviation",
     "Single Shift of Mean Level and Standard Deviation", "Avar"},
    {210, "(Variance - Single Series):  ", "TabAlexV.txt", "Single shift of mean level and standard deviation",
     "Single Shift of Mean Level and Standard Deviation", "Avar"},
    {88, "", "TabBivar.txt", "", "", "B"},
};

// This is a linear search. A kind missing from the table gets the first row (kind 0), so it shows
// the plain shift caption, table and heading instead of failing.
const KindInfo& InfoOf(uint8_t kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// A printf-style text with %s for the file name, handed to LoadTable for the case where the
// critical-value file cannot be opened.
const char* const kTableMissing = " Can Not Find File \"%s\" with Critical Values ";

// The groups overlap with SetControlsByKind's special case: kinds 0, 1 and 5 are shift kinds that
// keep the adjust button. Kind 88 belongs to none of the four groups.
bool IsShiftKind(uint8_t k) { return k == 0 || k == 1 || k == 5 || k == 10 || k == 11 || k == 110; }
bool IsVarianceKind(uint8_t k) { return k == 40 || k == 41 || k == 210; }
bool IsDoubleKind(uint8_t k) { return k == 20 || k == 21 || k == 25; }
bool IsTrendKind(uint8_t k) { return k == 30 || k == 31 || k == 52; }

// Moves a time label of a date series by the workspace's FirstDateValue minus FirstDateDay before
// it is formatted as a date.
std::string DateText(double label) {
    const Workspace& ws = ProgramWorkspace();
    return DateValueText(label + ws.FirstDateValue - ws.FirstDateDay);
}

// Date series get date text. Other series get the plain number from FormatNumber with the
// arguments 0 and 100.
std::string YearText(double year) {
    return ProgramWorkspace().DateSeries ? DateText(year) : FormatNumber(0, 100, year);
}

} // namespace

// The grid has three rows: time of change (Label5), statistic (Label6, with n in Label8 beside it)
// and amount of change (Label7). Labels 5 and 6 are bold. The trend-length row is hidden here;
// only SetControlsByKind shows it, and only for trend kinds.
TTestFormAB::TTestFormAB(QWidget* parent) : TTestWindowBase(parent) {
    auto* grid = new QGridLayout;
    Label2 = new QLabel("First Year After Change:");
    Label5 = new QLabel;
    Label3 = new QLabel("Test Statistic To:");
    Label6 = new QLabel;
    Label8 = new QLabel;
    Label4 = new QLabel("Amount of Change :");
    Label7 = new QLabel;
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label6->setFont(bold);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label5, 0, 1, 1, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Label6, 1, 1);
    grid->addWidget(Label8, 1, 2);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(Label7, 2, 1, 1, 2);
    Label10 = new QLabel("Min. length of the trend: ");
    Edit10 = new QLineEdit("5");
    grid->addWidget(Label10, 3, 0);
    grid->addWidget(Edit10, 3, 1);
    Label10->hide();
    Edit10->hide();
    ResultArea->addLayout(grid);
    // Both boxes start checked and hidden. A click on CheckBox1 runs the test again through
    // Edit10Change, the same path as editing the trend length.
    CheckBox1 = new QCheckBox("Length of the trend at least 5 years");
    CheckBox2 = new QCheckBox("Standartize Series");
    for (QCheckBox* c : {CheckBox1, CheckBox2}) {
        c->setChecked(true);
        c->hide();
        ResultArea->addWidget(c);
    }
    ResultArea->addStretch(1);

    BitBtn4 = new QPushButton("&Adjust");
    BitBtn4->setToolTip("Adjust series");
    BitBtn5 = new QPushButton("Split&&&Test");
    BitBtn5->setToolTip("Split period into two parts and test both of it");
    BitBtn5->hide();
    ButtonRow->insertWidget(1, BitBtn4);
    ButtonRow->insertWidget(4, BitBtn5);
    // Sends the events of these four controls through the window's eventFilter as well as to the
    // controls themselves.
    for (QWidget* w : {static_cast<QWidget*>(Edit10), static_cast<QWidget*>(BitBtn4),
                       static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(CheckBox1)})
        w->installEventFilter(this);

    {
        // Blocks textChanged while the stored Trend_length is written in. Otherwise Edit10Change
        // would run a test before any kind, tag or series has been set.
        const QSignalBlocker block(Edit10);
        Edit10->setText(QString::number(int(Trend_length)));
    }
    // Scales the default size by logical DPI over 96. For example, 144 dpi gives f = 1.5 and a
    // size of 960 x 630.
    if (QScreen* screen = this->screen()) {
        const double f = screen->logicalDotsPerInch() / 96.0;
        resize(int(640 * f), int(420 * f));
    }

    connect(BitBtn4, &QPushButton::clicked, this, [this] { Button5AdjustClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Button4FurtherClick(); });
    connect(Edit10, &QLineEdit::textChanged, this, [this] { Edit10Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Edit10Change(); });
    // The base window calls this for series k of SeriesList. It tests that series and refreshes
    // the labels only if the run did not start closing the window (the Locked outcome).
    ComputeSeries = [this](int k) {
        Workspace& ws = ProgramWorkspace();
        RunTest(ws.SeriesList[size_t(k)]);
        if (!Closing()) ShowResults();
    };
}

TTestFormAB::~TTestFormAB() = default;

// The first branch has to come before IsShiftKind, because that group also contains 0, 1 and 5.
// Only those three kinds keep adjusting. The other shift kinds and the variance kinds lose adjust
// and the amount row but keep Split&Test. Trend and double kinds also disable the details, graph
// and save buttons. Kind 88 matches no branch, so only its empty heading is set. adjustByKind_ is
// set here and read by ShowResults.
void TTestFormAB::SetControlsByKind() {
    const uint8_t k = SnhtKind;
    DetailsHeading = InfoOf(k).heading;
    if (k == 0 || k == 1 || k == 5) {
        BitBtn5->show();
        Button3->setEnabled(true);
    } else if (IsShiftKind(k) || IsVarianceKind(k)) {
        adjustByKind_ = false;
        BitBtn4->setEnabled(false);
        BitBtn5->show();
        Button3->setEnabled(true);
        Label4->hide();
        Label7->hide();
    } else if (IsTrendKind(k)) {
        adjustByKind_ = false;
        for (QPushButton* b : {BitBtn4, Button3, BitBtn2, BitBtn3}) b->setEnabled(false);
        Label2->setText(" Years of change: ");
        Label10->show();
        Edit10->show();
    } else if (IsDoubleKind(k)) {
        adjustByKind_ = false;
        for (QPushButton* b : {BitBtn4, Button3, BitBtn2, BitBtn3}) b->setEnabled(false);
        Label2->setText(" First years of changes: ");
        Label4->hide();
        Label7->hide();
    }
}

// Reads the edit text. Text that is not an integer, or is negative, gives 5. Larger values are
// capped to fit a uint8_t, so "300" gives 255, "-2" gives 5 and "0" gives 0.
uint8_t TTestFormAB::TrendLength() const {
    const auto v = ParseInteger(Edit10->text().toStdString());
    if (!v || *v < 0) return 5;
    return uint8_t(std::min<long long>(*v, 255));
}

// Every result field is reset first, so a run that fails or is refused never shows values from the
// previous series. The series is copied into SeriesCopy, which the labels, split and overview read
// afterwards. The tag picks BivariateTest ('B') or the stoppable Alexandersson run. On Locked the
// window is scheduled to close, and callers check Closing() before they touch any labels.
TestOutcome TTestFormAB::RunTest(Series series) {
    Workspace& ws = ProgramWorkspace();
    ChangeYear = ToValue = ChangeAmount = SecondChangeYear = 0.0;
    N = 0;
    DetailLines.clear();
    snht_ = SnhtResults{};
    SeriesCopy.reset();
    CopyFrontu(1, series, SeriesCopy.ref());
    WaitCursor wait;
    TestOutcome outcome = TestOutcome::Empty;
    if (TestFamilyTag == 'B') {
        BivariateResults r;
        outcome = BivariateTest(SeriesCopy.get(), r, TestValues, ws);
        N = r.N;
        ChangeYear = r.ChangeYear;
        ToValue = r.ToValue;
        ChangeAmount = r.ChangeAmount;
        Moments = r.Moments;
        NoResult = r.NoResult;
        DetailLines = std::move(r.Lines);
    } else {
        // For trend kinds the edit is read and stored back into Trend_length, so later runs and
        // new windows start from it. Other kinds pass the stored value through unchanged.
        uint8_t len = Trend_length;
        if (IsTrendKind(SnhtKind)) {
            len = TrendLength();
            Trend_length = len;
        }
        SnhtResults r;
        RunStoppable([&](const std::function<bool()>& stop) {
            outcome = Alexandersson(SnhtKind, len, SeriesCopy.get(), r, TestValues, stop, ws);
        });
        N = r.N;
        ChangeYear = r.ChangeYear;
        SecondChangeYear = r.SecondChangeYear;
        ToValue = r.ToValue;
        ChangeAmount = r.ChangeAmount;
        NoResult = r.NoResult;
        snht_ = std::move(r);
    }
    LastOutcome = outcome;
    if (outcome == TestOutcome::Locked) CloseLater();
    return outcome;
}

// SNHT detail lines come from the kept SnhtResults of the last run; any other tag gets
// DetailLines, which only the bivariate branch fills.
const std::vector<std::string>& TTestFormAB::ShownDetailLines() const {
    return TestFamilyTag == 'A' ? snht_.Lines() : DetailLines;
}

// The period label uses dates for date series and PeriodText otherwise, and is cut to 24
// characters. For example, first label 1961 with 40 values gives 1961 + 40 - 1 = 2000 as the last
// label.
void TTestFormAB::ShowResults() {
    Workspace& ws = ProgramWorkspace();
    Series s = SeriesCopy.get();
    if (s) {
        const double first = s->X;
        const int32_t count = Velikost(s);
        std::string period;
        if (ws.DateSeries) {
            period = "(" + DateText(first) + " - " + DateText(first + count - 1) + ")";
        } else {
            period = "(" + PeriodText(ws.SeriesMode, first, count) + ")";
        }
        Label1->setText(QString::fromStdString(period.substr(0, 24)));
    }
    // The count of values tested; a series refused before it was counted
    // (no values, too few) has its count in the reason.
    Label8->setText(N > 0 ? QString::fromStdString("(n = " + std::to_string(N) + ") ") : QString());
    // A test that cannot be computed has no change: no time (year 0 would
    // read as a date before the series), no statistic, no amount; the
    // reason stands where the time would, and there is nothing to split
    // at or to adjust.
    const bool result = NoResult.empty();
    // Adjust needs both a result and a kind that allows adjusting. Split needs only a result.
    BitBtn4->setEnabled(result && adjustByKind_);
    BitBtn5->setEnabled(result);
    if (!result) {
        Label5->setText(QString::fromStdString(Trim(NoResult)));
        Label6->clear();
        Label7->clear();
        return;
    }
    // Trend kinds show the start and end of the trend ("1950 - 1970"). Double kinds show both
    // change times separated by "; ". The other kinds show one time.
    std::string year = YearText(ChangeYear);
    if (IsTrendKind(SnhtKind)) year += " - " + YearText(SecondChangeYear);
    else if (IsDoubleKind(SnhtKind)) year += "; " + YearText(SecondChangeYear);
    Label5->setText(QString::fromStdString(year));
    Label6->setText(QString::fromStdString(FormatNumber(0, uint8_t(Dec_Places + 2), ToValue)));
    Label7->setText(QString::fromStdString(FormatNumber(0, uint8_t(Dec_Places + 2), ChangeAmount)));
}

void TTestFormAB::NaTestABTAbs(int tab) { SelectSeries(tab); }

// A statistic above the 95% critical value for n gets "< "; otherwise three spaces keep the
// columns aligned. Shift and bivariate kinds use n-dependent values, and variance kinds use a
// fixed one. Trend and double kinds fall through to the end: they mark with "< " or "/ " and
// always add the second time after the mark.
std::string TTestFormAB::mark(int32_t n) const {
    const uint8_t k = SnhtKind;
    if (IsShiftKind(k)) return ToValue > CritValShift95(n) ? "< " : "   ";
    if (k == 88) return ToValue > CritValBivar95(n) ? "< " : "   ";
    if (IsVarianceKind(k)) return ToValue > CritValTwoDeviations95 ? "< " : "   ";
    const bool significant =
        ToValue > (IsDoubleKind(k) ? CritValDoubleShift95(n) : CritValShift95(n));
    return std::string(significant ? "< " : "/ ") + OverviewTimeText(ProgramWorkspace(), SecondChangeYear);
}

// Builds one overview line: the label, the change time, the mark, To, the amount and the
// correlation of the tested series. The widths grow with Dec_Places so that the columns stay
// aligned.
std::string TTestFormAB::resultLine(const std::string& label, Series tested) const {
    const uint8_t d = Dec_Places;
    return "     " + label + ":     " + OverviewTimeText(ProgramWorkspace(), ChangeYear) + " " +
           mark(Velikost(tested)) + ",  " +
           FormatNumber(uint8_t(d + 6), uint8_t(d + 2), ToValue) + ",  " +
           FormatNumber(uint8_t(d + 6), d, ChangeAmount) + ",      " +
           FormatNumber(uint8_t(d + 5), uint8_t(d + 2), Korelace(tested));
}

// The first line names PairSecondFile and the kind's overview code, with "s" added for seasonal
// aggregates. The legend depends on the kind; variance kinds fall to the last branch with its
// fixed threshold text.
void TTestFormAB::TestAB12() {
    Workspace& ws = ProgramWorkspace();
    const KindInfo& info = InfoOf(SnhtKind);
    const std::string first = "> " + FileNameOnly(ws.PairSecondFile) + ":  " + info.code +
                              (ws.UseSeasonalAggregates ? "s" : "");
    std::string legend;
    if (IsShiftKind(SnhtKind) || SnhtKind == 88)
        legend = "  (Mark \"<\" is used where To value exceeds 95%) (Adjust:from 20 values around the change) ";
    else if (IsTrendKind(SnhtKind))
        legend = "  (Mark \"<\" is used where To value exceeds 95%) (Min. lenght of the trend: " +
                 Edit10->text().toStdString() + ") ";
    else if (IsDoubleKind(SnhtKind))
        legend = "  (Mark \"<\" is used where To value exceeds 95%) ";
    else
        legend = "  (Mark \"<\" is used where To value exceeds 16.9) ";
    // Split&Test is shown only for shift and variance kinds (SetControlsByKind), so only their
    // overviews also test the two parts around each change. TestBivar leaves the button hidden.
    const bool parts = !BitBtn5->isHidden();

    RunOverview(
        first, " Series:  Change, To_value,  Adjust,  Correlation: ",
        [this, parts, &ws](int i, const std::string& label, std::vector<std::string>& lines) {
            // A Locked run or a closing window ends this series' lines. A series without a result
            // gets the reason line and no parts. The parts are skipped when there is no change
            // time or no whole series.
            Series whole = ws.SeriesList[size_t(i)];
            if (RunTest(whole) == TestOutcome::Locked || Closing()) return;
            if (!NoResult.empty()) {
                lines.push_back(NoResultOverviewLine(ws, label, NoResult));
                return;
            }
            lines.push_back(resultLine(label, SeriesCopy.get()));
            const double y0 = ChangeYear;
            if (!parts || y0 == 0.0 || !whole) return;
            // Each part is cut at the change time. Parts under 10 values are skipped, so a part of
            // exactly 10 is tested here, while Split&Test needs more than 10. A part's line is
            // kept only if it contains "<", so only parts with a significant change appear.
            for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
                SeriesOwner cut;
                if (!CopyPartAtChange(part, y0, whole, cut.ref(), ws) || !cut.get()) continue;
                if (Velikost(cut.get()) < 10) continue;
                if (RunTest(cut.get()) == TestOutcome::Locked || Closing()) return;
                const std::string line = "   " + resultLine(label, SeriesCopy.get()) + ";  (" +
                                         TTestWindowBase::PartPeriod(SeriesCopy.get()) + ")";
                if (line.find('<') != std::string::npos) lines.push_back(line);
            }
        },
        legend, [] {
            // Sets the status line during the overview: the interrupt hint plus the memory text.
            std::string memory;
            MemoryInfoText(memory);
            ShowStatusText("Press ESC to interrupt ...   " + memory);
        });
    // Every RunTest overwrites the window's fields, so this shows the last run of the overview,
    // which may be a part of the last series.
    if (!Closing()) ShowResults();
}

// Opens one new window for each part of the shown copy, cut at its change time. Parts of 10 values
// or fewer get no window. This window then loses the details toggle and Adjust, because a split
// series is not adjusted from here.
void TTestFormAB::Button4FurtherClick() {
    if (Computing() || !DataStillOpen()) return;
    if (!NoResult.empty()) return;  // no change to split at
    try {
        Series s = SeriesCopy.get();
        if (!s) return;
        Button3->setEnabled(false);
        adjustByKind_ = false;  // the split stands: the whole is not adjusted from here
        BitBtn4->setEnabled(false);
        const double y0 = ChangeYear;
        for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
            SeriesOwner cut;
            if (!CopyPartAtChange(part, y0, s, cut.ref(), ProgramWorkspace()) || !cut.get()) continue;
            if (Velikost(cut.get()) <= 10) continue;
            // Each part window is owned by this one. It takes over the kind, tag, heading, table
            // and trend length. The length is copied with signals blocked so that no test runs
            // before the part is set. A window that starts closing during RunTest is skipped.
            auto* w = new TTestFormAB();
            Own(w);
            w->SourceFile = SourceFile;
            w->BaseCaption = windowTitle().toStdString() + " - IN";
            w->setWindowTitle(QString::fromStdString(w->BaseCaption));
            w->TestFamilyTag = TestFamilyTag;
            w->SnhtKind = SnhtKind;
            w->SetControlsByKind();
            w->DetailsHeading = DetailsHeading;
            w->adjustByKind_ = false;  // a part is tested, not adjusted
            {
                const QSignalBlocker block(w->Edit10);
                w->Edit10->setText(Edit10->text());
            }
            w->TableFile = TableFile;
            w->ShowTable();
            w->Place();
            w->RunTest(cut.get());
            if (w->Closing()) continue;
            w->ShowResults();
            QFont f = w->Label1->font();
            f.setBold(true);
            // The bold period marks a part window. Split&Test stays visible so the part can be
            // split again.
            w->Label1->setFont(f);
            w->Button3->setEnabled(false);
            w->BitBtn4->setEnabled(false);
            w->BitBtn5->show();
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftestAB.further", e);
    }
}

// Opens the user adjustment dialog filled in with the change found: the time, a window of "All"
// values for the bivariate test or "20" for SNHT, and the amount. With tabs, tab t edits
// SeriesList[t + 1]; for example, tab 0 edits SeriesList[1].
void TTestFormAB::Button5AdjustClick() {
    Workspace& ws = ProgramWorkspace();
    if (Computing() || !DataStillOpen()) return;
    // Without a change found there is no year or amount to offer.
    if (!NoResult.empty()) return;
    try {
        const bool several = ws.SeriesCount > 0 && !TabSet1->isHidden();
        const int k = SelectedTab() + 1;
        TTestFormUser d;
        d.BaseCaption = "Adjustment: " + FileNameOnly(ws.CurrentFileName);
        d.DataFileName = ws.CurrentFileName;
        d.Single = &ws.CurrentSeries;
        if (several) {
            for (int i = 1; i <= ws.SeriesCount; ++i)
                d.Tabs.push_back((i < 10 ? " " : "") + std::to_string(i));
            d.Tab = k - 1;
            d.Button2Enabled = false;
            d.OperationEnabled = false;
        }
        Series s = several ? ws.SeriesList[size_t(k)] : ws.CurrentSeries;
        if (!s) return;
        // The period as the dialog shows it when opened from the menu:
        // monthly and daily series count their years, not their values.
        d.Label5 = TTestFormUser::PeriodText(s);
        d.Edit1 = FormatNumber(0, 100, ChangeYear);
        d.Edit2 = TestFamilyTag == 'B' ? "All" : "20";
        d.Edit3 = FormatNumber(0, uint8_t(Dec_Places + 2), ChangeAmount);
        // The dialog may have changed the series, so it is tested again: through SelectSeries when
        // there are tabs, directly for a single series.
        d.Run();
        // The dialog may have adjusted the series: test it again.
        if (several) {
            SelectSeries(SelectedTab());
        } else {
            RunTest(ws.CurrentSeries);
            if (!Closing()) ShowResults();
        }
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

// Only SNHT windows react, and not during a computation. With tabs, the current tab is run again
// through ComputeSeries, whose RunTest reads the edit itself. A single series stores the length
// first and is then tested.
void TTestFormAB::Edit10Change() {
    Workspace& ws = ProgramWorkspace();
    if (TestFamilyTag != 'A' || Computing() || !DataStillOpen()) return;
    if (ws.SeriesCount > 0 && !TabSet1->isHidden()) {
        SelectSeries(SelectedTab());
        return;
    }
    Trend_length = TrendLength();
    if (!ws.CurrentSeries) return;
    RunTest(ws.CurrentSeries);
    if (!Closing()) ShowResults();
}

namespace {
// A single series is tested at once; the series of a file one tab each.
void RunOnWorkspace(TTestFormAB* w) {
    // A SeriesCount of zero or less means a single open series.
    Workspace& ws = ProgramWorkspace();
    if (ws.SeriesCount <= 0) {
        w->RunTest(ws.CurrentSeries);
        if (!w->Closing()) w->ShowResults();
    } else {
        w->TestAB12();
    }
}
} // namespace

// Clears the workspace's overview text, then returns null when there is no current series and no
// series list. SnhtKind has to be set before SetControlsByKind, and the tag before RunOnWorkspace,
// because RunTest branches on it. Variance kinds get an extra note. The description goes above
// whatever LoadTable put in the memo. After an exception the window may be returned only partly
// set up.
TTestFormAB* TestAlex(uint8_t kind) {
    Workspace& ws = ProgramWorkspace();
    ws.OverviewText.clear();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TTestFormAB* w = nullptr;
    try {
        const KindInfo& info = InfoOf(kind);
        w = new TTestFormAB();
        w->SnhtKind = kind;
        w->StartCaption(std::string("SNHT ") + info.caption);
        w->SetControlsByKind();
        w->Memo1->clear();
        w->LoadTable(info.table, kTableMissing);
        if (IsVarianceKind(kind))
            w->Memo1->appendPlainText("This test can be oversensitive at the beginning and the end of series ");
        const QString text = w->Memo1->toPlainText();
        w->Memo1->setPlainText(QString::fromStdString(info.description) + "\n\n" + text);
        w->TestFamilyTag = 'A';
        w->Place();
        RunOnWorkspace(w);
    } catch (const std::exception& e) {
        ReportException(true, "ftestAB.TestAlex...", e);
    }
    return w;
}

// Unlike TestAlex, this never calls SetControlsByKind, so Split&Test and the trend row stay
// hidden. It also leaves the overview text as it is.
TTestFormAB* TestBivar() {
    Workspace& ws = ProgramWorkspace();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TTestFormAB* w = nullptr;
    try {
        w = new TTestFormAB();
        w->Button3->setEnabled(true);
        w->StartCaption("Bivariate Test: ");
        w->LoadTable("TabBivar.txt", kTableMissing);
        w->TestFamilyTag = 'B';
        w->SnhtKind = 88;
        w->Place();
        RunOnWorkspace(w);
    } catch (const std::exception& e) {
        ReportException(true, "ftestAB.TestBivar...", e);
    }
    return w;
}

namespace {


// Without a current file name nothing opens. Otherwise that file also becomes PairSecondFile,
// which the overview's first line names.
void OwnFile(uint8_t kind) {
    Workspace& ws = ProgramWorkspace();
    if (ws.CurrentFileName.empty()) return;
    ws.PairSecondFile = ws.CurrentFileName;
    TestAlex(kind);
}

// Runs only in two-series modes. In ratios mode the kind goes up by one, so Pair(40) opens kind
// 41.
void Pair(uint8_t differencesKind) {
    Workspace& ws = ProgramWorkspace();
    if (!IsTwoSeriesMode(ws.SeriesMode)) return;
    TestAlex(uint8_t(differencesKind + (IsRatiosMode(ws.SeriesMode) ? 1 : 0)));
}

// In ratios mode this reports an error, lowers SeriesMode by one and refreshes the controller. The
// test then runs only if the mode is a differences mode and there are data.
void Bivariate() {
    Workspace& ws = ProgramWorkspace();
    if (IsRatiosMode(ws.SeriesMode)) {
        ReportError(true, "mdizaklad.Bivar1Click...", "",
                    " Bivariate test uses differences - a proper option was switched. ");
        ws.SeriesMode = uint8_t(ws.SeriesMode - 1);
        RefreshController();
    }
    if (IsDifferencesMode(ws.SeriesMode) && (ws.CurrentSeries || ws.SeriesCount > 0)) TestBivar();
}

} // namespace

// Registers five single-series commands on the current file, five pair commands and the bivariate
// command.
void RegisterSnhtCommands() {
    RegisterCommand("SNHTforsingleSeries1", [] { OwnFile(5); });
    RegisterCommand("SNHTIISingle1", [] { OwnFile(110); });
    RegisterCommand("SNHTSingle1", [] { OwnFile(210); });
    RegisterCommand("SNHTDoubleShiftSingle1", [] { OwnFile(25); });
    RegisterCommand("SNHTTrendSingle1", [] { OwnFile(52); });
    RegisterCommand("Alexanderssontest1", [] { Pair(0); });
    RegisterCommand("SNHTII1", [] { Pair(10); });
    RegisterCommand("SNHTfortwoVariants1", [] { Pair(40); });
    RegisterCommand("SNHTDoubleShift1", [] { Pair(20); });
    RegisterCommand("SNHTfortrends1", [] { Pair(30); });
    RegisterCommand("Bivar1", [] { Bivariate(); });
}
