/*
 * Tests one series for breaks by recursive splitting, lists the periods found in ComboBox1, and on
 * a choice computes that period's U values into TestValues for the inherited graph and save
 * buttons. EasterlingPet fills the window state: Result, Values, Axis and HadMissing.
 * ComboBox1Change then reads that state, so a series must be tested before any period can be
 * chosen. Easter builds the window, sets EpMode and the caption, and loads the critical-value
 * table. It then runs TestE12 over every series of a file, or tests the current series alone.
 * CheckBox1 flips ShowAll and tests the shown series again.
 */
#include "homogeneity/windows/easterling_window.h"

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/pair_test_overviews.h"
#include "ui/commands.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>

namespace {

// Handed to LoadTable with the table file name, as the text for when that file cannot be found.
const char* const kTableMissing = " Can not find file \"%s\" with critical values ";
const char* const kNone = " None ";
// Added as the last list entry when Esc stopped the search, after the periods found so far.
const char* const kInterrupted = " ... interrupted! ";

}  // namespace

TTestFormE::TTestFormE(QWidget* parent) : TTestWindowBase(parent) {
    GraphLegend = "U Values";
    SaveName = "U_Values.txt";
    auto* grid = new QGridLayout;
    auto* label1 = new QLabel("Number of estimated years: ");
    Label3 = new QLabel("0");
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label4 = new QLabel("Year:      Period:          N:   Test Statistics: ");
    ComboBox1 = new QComboBox;
    ComboBox1->setToolTip("Select period from combobox");
    ComboBox1->setMinimumContentsLength(48);
    CheckBox1 = new QCheckBox("Show  only      significant ");
    CheckBox1->setChecked(true);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(CheckBox1, 0, 2);
    grid->addWidget(Label4, 1, 0, 1, 3);
    grid->addWidget(ComboBox1, 2, 0, 1, 3);
    ResultArea->addLayout(grid);
    Label1->setText("Critical Values of  U :");
    ResultArea->addStretch(1);
    Button3->hide();  // no detail lines: the periods are the result
    Button2 = new QPushButton("&Test Significance");
    BitBtn4 = new QPushButton("&Adjust");
    Button2->setEnabled(false);
    BitBtn4->setEnabled(false);
    ButtonRow->insertWidget(1, Button2);
    ButtonRow->insertWidget(2, BitBtn4);
    // Graph and save stay off until ComboBox1Change has built U values for a period.
    setGraphSave(false);

    // activated fires only on a user choice, not on setCurrentIndex, and nothing is recomputed
    // once the data file is closed.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (DataStillOpen()) ComboBox1Change(i);
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // The tab strip calls this with a series index k and tests that entry of SeriesList.
    ComputeSeries = [this](int k) { EasterlingPet(ws.SeriesList[size_t(k)]); };
}

TTestFormE::~TTestFormE() = default;

void TTestFormE::setGraphSave(bool enabled) {
    BitBtn2->setEnabled(enabled);
    BitBtn3->setEnabled(enabled);
}

// Every result field is reset first, so a refusal or a failed search leaves no stale period list
// or U values on screen.
bool TTestFormE::EasterlingPet(Series series) {
    HadMissing = false;
    Result = EasterlingComputation{};
    Values.clear();
    ZrusFrontu(TestValues);
    setGraphSave(false);
    ComboBox1->clear();
    // A nonzero MissingInTest stops the test: the user is warned, the window closes, and the
    // caller sees false.
    if (ws.MissingInTest != 0) {
        platform::ShowWarning(" Cannot work with more than one series with missing values ");
        CloseLater();
        return false;
    }
    {
        EasterlingSeriesTest test;
        WaitCursor wait;
        // RunStoppable hands the search a stop predicate so Esc can end it; whatever the test
        // object has gathered is still taken over below.
        RunStoppable([&](const std::function<bool()>& stop) { EasterlingTestSeries(ws, EpMode, ShowAll, series, stop, test); });
        Result = std::move(test.Result);
        Values = std::move(test.Values);
        Axis = test.Axis;
        HadMissing = test.Missing > 0;
        // With missing values, ComboBox1Change refuses to compute, so the filter that would
        // trigger a new test is switched off.
        CheckBox1->setEnabled(!HadMissing);
    }
    {
        // Signals are blocked while the list is filled, so adding items never runs
        // ComboBox1Change.
        const QSignalBlocker block(ComboBox1);
        for (const EasterlingPeriod& p : Result.Periods) ComboBox1->addItem(QString::fromStdString(p.Line));
        // A search that Esc stopped lists only the periods found so far:
        // the list says so, rather than that there are none.
        if (Result.Interrupted) ComboBox1->addItem(kInterrupted);
        else if (!Result.NoResult.empty()) ComboBox1->addItem(QString::fromStdString(Trim(Result.NoResult)));
        else if (Result.Periods.empty()) ComboBox1->addItem(kNone);
    }
    Label3->setText(QString::number(Result.Periods.size()) + (Result.Interrupted ? " (interrupted)" : ""));
    // A negative FirstPeriod means no period is preferred, and the list opens on its first entry.
    const int first = Result.FirstPeriod >= 0 ? Result.FirstPeriod : 0;
    ComboBox1->setCurrentIndex(first);
    // setCurrentIndex does not fire activated, so the preselected period's U values are computed
    // here directly.
    if (!Result.Periods.empty() && !HadMissing) ComboBox1Change(first);
    return true;
}

void TTestFormE::ComboBox1Change(int index) {
    try {
        if (HadMissing) {
            platform::ShowWarning(" Can not procede with missing values ");
            setGraphSave(false);
            return;
        }
        if (Result.Periods.empty()) return;
        // An index past the periods, such as the added " ... interrupted! " entry at index 3 after
        // three periods, falls back to FirstPeriod, or to 0 when that is negative.
        if (index < 0 || size_t(index) >= Result.Periods.size()) index = std::max(0, Result.FirstPeriod);
        const EasterlingPeriod& chosen = Result.Periods[size_t(index)];
        const int32_t a = chosen.Start, b = chosen.End;
        // a and b are positions in Values: a at least 1, b no further than its size, and a
        // strictly before b.
        if (a < 1 || b > int32_t(Values.size()) || a >= b) {
            platform::ShowWarning(" Can not calculate ");
            return;
        }
        EasterlingPeriod best;
        std::vector<double> u;
        // A period whose two lines fit without residue has no U values.
        if (!FindInh(Values, a, b, best, &u, Axis) || best.NoSpread) {
            platform::ShowWarning(" Can not calculate ");
            return;
        }
        // Node j belongs to the split whose second part starts at a + 4 + j;
        // the header carries the time of position a + 5 (monthly and daily
        // data step by months and days, not by years).
        ZrusFrontu(TestValues);
        // The new series takes node 0 as its header and nodes 1..n as the U values; five U values
        // give nodes 1 to 5 and Index 5.
        SeriesCursor c;
        const double header = Axis.Time(a + 5);
        Vytvor(0, ValuePair{header, header}, c);
        Series s = c.Current;
        int32_t j = 0;
        for (double value : u) Vloz(++j, ValuePair{value, value}, c);
        s->Index = j;
        // The window's TestValues now owns the series, replacing the one released above.
        TestValues = s;
        setGraphSave(true);
    } catch (const std::exception& e) {
        ReportException(true, "ftestE.ComboBoxChange", e);
    }
}

void TTestFormE::CheckBox1Click() {
    // A click during a running computation, or after the data closed, changes nothing.
    if (Computing()) return;
    if (!DataStillOpen()) return;
    setGraphSave(false);
    // Checked means only significant periods, so ShowAll is its opposite.
    ShowAll = !CheckBox1->isChecked();
    if (ws.SeriesCount > 0 && !TabSet1->isHidden()) {
        SelectSeries(SelectedTab());
    } else if (ws.CurrentSeries) {
        EasterlingPet(ws.CurrentSeries);
    }
}

// Runs the overview over all series, with one call of the lambda per series and its label.
void TTestFormE::TestE12() {
    RunOverview(
        EasterlingOverviewFirstLine(ws), EasterlingOverviewHeader,
        [this](int i, const std::string& label, std::vector<std::string>& lines) {
            Series s = ws.SeriesList[size_t(i)];
            // The overview reads every period of a series; the list the
            // window shows afterwards follows "Show  only significant".
            ShowAll = true;
            const bool tested = EasterlingPet(s);
            ShowAll = !CheckBox1->isChecked();
            // A refused test, or a window closing mid-overview, adds no lines for that series.
            if (!tested || Closing()) return;
            EasterlingOverviewSeriesLines(label, Result, s, lines);
        },
        EasterlingOverviewLegend);
}

// Returns nullptr only when there is no data. After a reported exception, the window built so far
// is still returned.
TTestFormE* Easter(uint8_t mode) {
    Workspace& ws = ProgramWorkspace();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TTestFormE* w = nullptr;
    try {
        w = new TTestFormE();
        w->EpMode = mode;
        // A pair mode passes SeriesMode - 1: differences 1, 11, 31 and
        // ratios 2, 12, 32.
        const char* word = mode == 0                     ? "(Single Series):  "
                           : IsDifferencesMode(mode + 1) ? "(Differences):  "
                           : IsRatiosMode(mode + 1)      ? "(Ratios):  "
                                                         : "";
        w->StartCaption(std::string("Easterling & Peterson ") + word);
        w->Memo1->clear();
        // The critical values are loaded before any test runs.
        w->LoadTable("TabEast.txt", kTableMissing);
        w->Place();
        // A file of several series goes through the overview; otherwise only the current series is
        // tested.
        if (ws.SeriesCount > 0) w->TestE12();
        else w->EasterlingPet(ws.CurrentSeries);
    } catch (const std::exception& e) {
        ReportException(true, "ftestE.Easter...", e);
    }
    return w;
}

void RegisterEasterlingCommands() {
    // The single-series command needs an open file and records that file as PairSecondFile before
    // running mode 0.
    RegisterCommand("EasterlingPeterson1", [] {
        Workspace& ws = ProgramWorkspace();
        if (ws.CurrentFileName.empty()) return;
        ws.PairSecondFile = ws.CurrentFileName;
        Easter(0);
    });
    RegisterCommand("EasterlingPetersonTest1", [] {
        const Workspace& ws = ProgramWorkspace();
        // The pair command does nothing outside a two-series mode.
        if (!IsTwoSeriesMode(ws.SeriesMode)) return;
        Easter(uint8_t(ws.SeriesMode - 1));
    });
}
