/*
 * Runs regressions for several test kinds and shows their report, graphs, residuals and saves. The
 * kinds are polynomial (120, 122), multiple linear (124), stepwise (125), several parts (130, 132)
 * and the year-of-change plots (135, 136). TestRegression asks each kind for its settings: a
 * degree, the parts dialog, or a year and period. It then computes one series, shows series tabs,
 * or runs an overview over every series. Compute calls Run, which fills Result, Sr, Se, Fitted,
 * MemoLines, DetailLines and SummaryText, and then ShowResult. The button handlers read those
 * fields afterwards, and ChangeSettingsClick asks again and recomputes. The parts dialog is a Qt
 * form that is registered once and run through platform::RunForm.
 */
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/single_series_report.h"
#include "homogeneity/computation_status.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "ui/data_table.h"
#include "ui/edit_form.h"
#include "ui/app_link.h"
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"
#include "ui/query_dialogs.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Kinds not listed, such as 135 and 136, take the two-parts caption.
std::string CaptionOf(uint8_t kind) {
    switch (kind) {
    case 120: case 122: return "Polynomial Regression: ";
    case 124: case 125: return "Linear Regression for More Variables: ";
    case 130: case 132: return "Regression for More Parts of Series: ";
    default: return "Regression for two Parts (averages) of Series: ";
    }
}

// Differs from CaptionOf only in the polynomial heading; unlisted kinds again fall to the
// two-parts text.
std::string HeadingOf(uint8_t kind) {
    switch (kind) {
    case 120: case 122: return "Polynomial Regression - by Least-Square Solution ";
    case 124: case 125: return "Linear Regression for More Variables ";
    case 130: case 132: return "Regression for More Parts of Series: ";
    default: return "Regression for two Parts (averages) of Series: ";
    }
}

// Also true for 135 and 136, which run through RunParts as well.
bool IsPartsKind(uint8_t kind) { return kind >= 130; }
// The mode handed to the parts search: 130 gives 0, 132 gives 2, 135 gives 10 and 136 gives 12.
// Modes of 10 and above report two lines.
uint8_t PartsMode(uint8_t kind) {
    switch (kind) {
    case 132: return 2;
    case 135: return 10;
    case 136: return 12;
    default: return 0;
    }
}

const char* const DegreeName = "Degree of Polynomial";

// The degree query; nullopt on Cancel, else the answer as typed.
std::optional<std::string> AskDegree(const std::string& preset) {
    // The preset is shown in the query and replaced by whatever the user typed.
    std::string value = preset;
    if (!platform::desktop().inputQuery("Regression", " Input Degree of Polynomial ", value)) return std::nullopt;
    return value;
}

// The degree a window opens with. An answer that is not a whole number goes
// on with the whole number it begins with, 0 when it begins with none ("2.5"
// is 2, "3x" 3, "abc" and "" 0), and the user is told which degree that is;
// only a negative degree is refused (" Error on Input ", left in refusal
// for the error report), and a number beyond 32 bits, which no degree can
// be (said here). Nothing: the window closes.
std::optional<int64_t> DegreeAtOpening(const std::string& answer, std::string& refusal) {
    refusal.clear();
    long long d = 0;
    if (const auto whole = ParseInteger(answer)) {
        d = *whole;
    } else {
        d = LeadingInteger(answer).value_or(0);
        // The note is shown only for degrees that go on to be accepted. "-3x" reads as -3 and is
        // refused below with no note.
        if (d >= 0 && d <= INT32_MAX)
            platform::ShowInfo(" " + QuotedFieldText(answer) + " is not a whole number; the degree read from it is " +
                               std::to_string(d) + " ");
    }
    if (d < 0) {
        refusal = " Error on Input ";
        return std::nullopt;
    }
    if (d > INT32_MAX) {
        // Said every time: the error report would hold back a second
        // refusal of the same kind within seconds.
        platform::ShowWarning(FieldRefusal(answer, FieldRule::Whole(DegreeName, 0)));
        return std::nullopt;
    }
    return d;
}

// The year of change and the period around it of the two-part plot: whole
// numbers, the period at least one value on each side. False on Cancel.
bool AskYearAndPeriod(int32_t& year, int32_t& period) {
    QueryTwoValuesRules rules;
    rules.first = FieldRule::Whole("");
    rules.second = FieldRule::Whole("", 1);
    // The query works on doubles, and the answers are cut back to whole numbers.
    double y = year, p = period;
    if (!QueryTwoValues(20, y, p, rules)) return false;
    year = int32_t(y);
    period = int32_t(p);
    return true;
}

// The Qt form of the several-parts dialog.
bool RunPartsForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("FormLinesRegr1");
    dlg.setWindowTitle("Regression with more parts ...");
    auto* grid = new QGridLayout(&dlg);
    auto spin = [&](const char* name, int lo, int hi, const std::string& value) {
        auto* s = new QSpinBox(&dlg);
        s->setObjectName(name);
        s->setRange(lo, hi);
        // Text that is not a whole number opens on the range's lower bound, and QSpinBox clamps
        // any value outside the range.
        s->setValue(int(ParseInteger(value).value_or(lo)));
        return s;
    };
    auto* parts = spin("Edit1", 0, 10, model.get("Edit1", "5"));
    parts->setToolTip("Number of lines");
    auto* minimum = spin("Edit2", 0, 100, model.get("Edit2", "3"));
    auto* degree = spin("spin_edit1", 0, 10, model.get("spin_edit1", "2"));
    auto* overlap = spin("Edit3", 0, 10, model.get("Edit3", "1"));
    // Overlap and the link method cannot be changed, so they keep the value the model held, within
    // range.
    overlap->setEnabled(false);
    grid->addWidget(new QLabel("Number of parts:", &dlg), 0, 0);
    grid->addWidget(parts, 0, 1);
    grid->addWidget(new QLabel("Minimum number of years from the end:", &dlg), 1, 0);
    grid->addWidget(minimum, 1, 1);
    auto* group = new QGroupBox(" Method used ", &dlg);
    auto* g = new QGridLayout(group);
    auto* average = new QRadioButton("average", group);
    auto* linear = new QRadioButton("linear regression", group);
    auto* polynomial = new QRadioButton("polynomial regression, degree:", group);
    auto* link = new QRadioButton("link the first and the last values", group);
    average->setObjectName("RadioButton3");
    linear->setObjectName("RadioButton1");
    polynomial->setObjectName("RadioButton2");
    link->setObjectName("RadioButton4");
    link->setEnabled(false);
    g->addWidget(average, 0, 0);
    g->addWidget(linear, 1, 0);
    g->addWidget(polynomial, 2, 0);
    g->addWidget(degree, 2, 1);
    g->addWidget(link, 3, 0);
    grid->addWidget(group, 2, 0, 1, 2);
    grid->addWidget(new QLabel("Overlap - number of years:", &dlg), 3, 0);
    grid->addWidget(overlap, 3, 1);
    const std::string method = model.get("Method", "1");
    (method == "0" ? average : method == "-1" ? link : method == "1" ? linear : polynomial)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    grid->addWidget(buttons, 4, 0, 1, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    model.fields["Edit1"] = std::to_string(parts->value());
    model.fields["Edit2"] = std::to_string(minimum->value());
    model.fields["Edit3"] = std::to_string(overlap->value());
    model.fields["spin_edit1"] = std::to_string(degree->value());
    // Polynomial comes back as "2", and QueryRegressionParts then replaces it with the degree.
    model.fields["Method"] = average->isChecked() ? "0" : linear->isChecked() ? "1" : link->isChecked() ? "-1" : "2";
    return true;
}

void RegisterPartsForm() {
    // Registers the form only on the first call in the process.
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(RegressionPartsForm, RunPartsForm);
}

// The curves of the time series kinds are plotted against time: monthly
// and daily values at their own months and days; second: the second values
// (the residuals of the fitted values).
SeriesOwner TimeCurve(Series s, uint8_t seriesMode, bool second = false) {
    SeriesOwner c;
    // A null series gives an empty owner, which the graph code receives as a null curve.
    if (s) FrontaNaRokyUpr(second ? TimePlotSecondCopy(seriesMode) : TimePlotOf(seriesMode).Copy, s, c.ref());
    return c;
}

// A report as the window shows it: from its first line with text on, so
// that the window does not open on empty lines (the lines themselves stay
// as they are for the automation and the saves).
QString ReportText(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const auto& l : lines) {
        // Only the blank lines before the first text are dropped; blank lines after it stay.
        if (shown.isEmpty() && qs(l).trimmed().isEmpty()) continue;
        shown << qs(l);
    }
    return shown.join('\n');
}

} // namespace

// Method packs both choices: 0 average, 1 linear, -1 link, and 2 or more a polynomial of that
// degree. Method 3 shows as polynomial with degree 3 and comes back as 3. q changes only when
// every field reads as a whole number; otherwise, or on Cancel, the result is false.
bool QueryRegressionParts(RegressionPartsQuery& q) {
    RegisterPartsForm();
    // Values out of the dialog's ranges fall back to its defaults.
    int32_t method = q.Method > 10 ? 1 : q.Method;
    const int32_t parts = q.Parts > 10 ? 2 : q.Parts;
    const int32_t minimum = q.MinValues > 100 ? 5 : q.MinValues;
    platform::FormModel model;
    model.fields["Edit1"] = std::to_string(parts);
    model.fields["Edit2"] = std::to_string(minimum);
    model.fields["Edit3"] = "1";
    model.fields["Method"] = std::to_string(method >= 2 ? 2 : method);
    model.fields["spin_edit1"] = std::to_string(method >= 2 ? method : 2);
    if (!platform::RunForm(RegressionPartsForm, model)) return false;
    const auto p = ParseInteger(Trim(model.get("Edit1")));
    const auto m = ParseInteger(Trim(model.get("Edit2")));
    const auto o = ParseInteger(Trim(model.get("Edit3")));
    const auto how = ParseInteger(Trim(model.get("Method")));
    // Any unreadable field leaves q as it was.
    if (!p || !m || !o || !how) return false;
    method = int32_t(*how);
    if (method >= 2) {
        const auto d = ParseInteger(Trim(model.get("spin_edit1")));
        if (!d) return false;
        method = int32_t(*d);
    }
    q.Parts = int32_t(*p);
    q.MinValues = int32_t(*m);
    q.Overlap = int32_t(*o);
    q.Method = method;
    return true;
}

TRegressionForm::TRegressionForm(QWidget* parent) : TTestWindowBase(parent) {
    // The base window's handlers for these three buttons are removed, so only the handlers
    // connected below run.
    for (QPushButton* b : {Button3, BitBtn2, BitBtn3}) disconnect(b, &QPushButton::clicked, this, nullptr);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    Label6 = new QLabel(this);
    Label8 = new QLabel(this);
    // The labels stay hidden until ShowResult chooses which ones the kind needs.
    for (QLabel* l : {Label2, Label3, Label4, Label6, Label8}) {
        ResultArea->addWidget(l);
        l->hide();
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    ResultArea->addWidget(ProgressBar1);
    CheckBoxCL = new QCheckBox("Conf.limits", this);
    CheckBoxCL->setToolTip("Plot 95% confidence limits");
    CheckBoxCL->hide();
    ResultArea->addWidget(CheckBoxCL);
    ResultArea->addStretch(1);

    BitBtnChInt = new QPushButton("Change degree", this);
    Button4 = new QPushButton("Sa&ve Y^&&RES", this);
    Button4->setToolTip(" Save Estimates Y^ and Residuals ");
    BitBtn5 = new QPushButton("Plot &Res.", this);
    BitBtn5->setToolTip("Plot Residuals");
    BitBtn4 = new QPushButton("Show in &EditF", this);
    BitBtn4->setToolTip("Show Results in Edit Form");
    BitBtn4->hide();
    BitBtnChInt->hide();
    // Each insert goes at position 3, so the row ends up as BitBtn4, BitBtn5, Button4,
    // BitBtnChInt.
    for (QPushButton* b : {BitBtnChInt, Button4, BitBtn5, BitBtn4}) ButtonRow->insertWidget(3, b);
    BitBtn2->setToolTip("Plot series");
    BitBtn3->setToolTip("Save calculated series");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    connect(Button3, &QPushButton::clicked, this, [this] { DetailsClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { GraphClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BitBtnChInt, &QPushButton::clicked, this, [this] { ChangeSettingsClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { SaveFittedClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { ResidualsClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { ShowInEditClick(); });
    // A series chosen on the tabs has its report to show, whatever the kind.
    ComputeSeries = [this](int k) {
        Compute(k);
        if (!Closing()) Button3->setEnabled(true);
    };
    // The filter covers every child that exists now, so Esc reaches eventFilter whichever of them
    // has focus.
    for (QWidget* w : widget()->findChildren<QWidget*>()) w->installEventFilter(this);
}

TRegressionForm::~TRegressionForm() = default;

bool TRegressionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc closes the window (while a search runs, the application asks
        // to stop it before this sees the key).
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return TTestWindowBase::eventFilter(watched, event);
}

// 0 or below means the current series, 1..SeriesCount an entry of SeriesList, and anything beyond
// that null.
Series TRegressionForm::SeriesOf(int series) const {
    if (series <= 0) return ws.CurrentSeries;
    return series <= ws.SeriesCount ? ws.SeriesList[size_t(series)] : nullptr;
}

void TRegressionForm::RunParts(Series s) {
    PartsOptions o;
    o.Mode = PartsMode(TestKind);
    o.Parts = Parts.Parts;
    o.MinValues = Parts.MinValues;
    o.Degree = RegressionDegree;
    o.Year = AdjustYear;
    o.Period = AdjustPeriod;
    o.SeriesMode = ws.SeriesMode;
    PartsResult r;
    // The progress bar appears only for modes below 10 with at least three parts in an interactive
    // run.
    const bool bar = o.Mode < 10 && Parts.Parts >= 3 && ws.InteractiveRun;
    if (bar) {
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        o.Progress = [this](int p) { ProgressBar1->setValue(p); };
    }
    ShowStatusText("Press ESC to interrupt ..." + overviewProgress_);
    RunStoppable([&](const std::function<bool()>& stop) {
        o.Stop = stop;
        // A refused search closes the window later; what it returned is still copied below.
        if (kMNC_parts(s, o, r) == PartsOutcome::Refused) CloseLater();
    });
    // The lines are copied before they are moved into the workspace, so the window keeps its own
    // detail report.
    DetailLines = r.Lines;
    ws.ResultLines = std::move(r.Lines);
    ProgressBar1->hide();
    Result = std::move(r.Series_);
    Sr = r.Sr;
    Se = r.Se;
    Fitted = r.Found;
    SummaryText = r.SummaryText;
    NoResult = r.NoResult;
    MemoLines = r.Memo;
    Label2->setText(qs("Polynom Degree: " + std::to_string(RegressionDegree)));
    // Modes of 10 and above always report two lines, whatever the part count.
    Label4->setText(qs("Number of lines: " + std::to_string(o.Mode >= 10 ? 2 : Parts.Parts)));
    Label6->setText(qs("First year of change: " + std::to_string(AdjustYear)));
    Label8->setText(qs("Period around: " + std::to_string(AdjustPeriod)));
}

void TRegressionForm::Run(int series) {
    current_ = series;
    // Everything is cleared first, so a refusal or an early return shows no result from a previous
    // series.
    Result.Clear();
    Sr = Se = 0.0;
    Fitted = false;
    NoResult.clear();
    MemoLines.clear();
    Series s = SeriesOf(series);
    // Multiple and stepwise regression work on the workspace's series and go on without a single
    // series.
    if (!s && TestKind != 124 && TestKind != 125) return;
    RegressionResult r;
    switch (TestKind) {
    case 120: case 122: {
        WaitCursor wait;
        // 120 passes 0 and 122 passes 2, with the chosen degree. A Locked outcome closes the
        // window.
        if (PolynomialRegression(TestKind == 120 ? 0 : 2, RegressionDegree, s, r, ws) == RegressionOutcome::Locked) {
            CloseLater();
            return;
        }
        break;
    }
    case 124: {
        // A value typed into a gap in an open data table goes in first: the
        // gap it fills must not take the other series' values of its year.
        ApplyTableEdits();
        // A refusal to unify the missing values closes the window. Changed data is announced
        // before computing.
        if (!ConfirmUnifiedMissing(ws, r.DataChanged)) { CloseLater(); return; }
        if (r.DataChanged) OpenDataChanged();
        WaitCursor wait;
        MultipleRegression(r, ws);
        break;
    }
    case 125: {
        ApplyTableEdits();
        WaitCursor wait;
        // A series number of 0 is raised to 1.
        const RegressionOutcome outcome = StepwiseRegression(std::max(1, series), r, ws);
        if (r.DataChanged) OpenDataChanged();
        // The data change is announced even when the outcome then closes the window.
        if (outcome == RegressionOutcome::Close) { CloseLater(); return; }
        break;
    }
    default:
        // The parts kinds set their own labels and SummaryText in RunParts and return here.
        RunParts(s);
        return;
    }
    Result = std::move(r.Series_);
    Sr = r.Sr;
    Se = r.Se;
    Fitted = r.Fitted;
    MemoLines = r.Memo;
    // Only the parts kinds leave a summary line; the other kinds clear it.
    SummaryText.clear();
    DetailLines = std::move(r.Lines);
    Label2->setText(" Degree: ");
    Label3->setText(qs(std::to_string(RegressionDegree)));
}

void TRegressionForm::ShowResult() {
    if (Closing()) return;
    const bool parts = IsPartsKind(TestKind);
    Label2->show();
    // The degree number shows only for the non-parts kinds, and the line count only for the parts
    // kinds.
    Label3->setVisible(!parts);
    Label4->setVisible(parts);
    // The year and period labels show only for kinds 135 and 136.
    Label6->setVisible(TestKind >= 135);
    Label8->setVisible(TestKind >= 135);
    Memo1->setPlainText(ReportText(MemoLines));
    Memo1->moveCursor(QTextCursor::Start);
    // For 135 and 136 the details button keeps the state set at opening; the tab callback enables
    // it on its own.
    if (TestKind != 135 && TestKind != 136) Button3->setEnabled(true);
    Label1->setText(qs(HeadingOf(TestKind)));
}

// An exception from either step is shown as a warning naming its class; nothing is rethrown.
void TRegressionForm::Compute(int series) {
    try {
        Run(series);
        ShowResult();
    } catch (const std::exception& e) {
        platform::MessageDlg(platform::DlgKind::Warning, "An " + ExceptionClassName(e) + " occurred",
                             platform::Buttons::OK);
    }
}

void TRegressionForm::DetailsClick() {
    // The whole report with its matrices and trace lines, once per result.
    Button3->setEnabled(false);
    Memo1->setPlainText(ReportText(DetailLines));
    Memo1->moveCursor(QTextCursor::Start);
    Label1->clear();
}

void TRegressionForm::ChangeSettingsClick() {
    if (Computing()) return;
    if (!DataStillOpen()) return;
    // Without tabs the current series (0) is recomputed; otherwise the series of the selected tab,
    // counted from 1.
    const int series = TabSet1->isHidden() ? 0 : SelectedTab() + 1;
    if (TestKind == 120 || TestKind == 122) {
        const auto answer = AskDegree(SummaryText);
        if (!answer) return;
        // A new degree is a whole number above 0; anything else keeps the
        // degree shown, and says so.
        std::string refusal;
        const auto d = ReadTypedField(*answer, FieldRule::Whole(DegreeName, 1), refusal);
        if (!d) {
            platform::ShowWarning(refusal + "The degree stays " + std::to_string(RegressionDegree) + ". ");
            return;
        }
        // A typed degree above 1000 is held at 1000; 5000 becomes 1000.
        RegressionDegree = int32_t(std::min<double>(*d, 1000));
    } else if (TestKind == 130 || TestKind == 132) {
        RegressionPartsQuery q = Parts;
        if (!QueryRegressionParts(q)) return;
        // A negative method from the dialog, such as the link choice -1, is refused and the
        // settings stay unchanged.
        if (q.Method < 0) {
            ReportError(true, "ftest1....", "", " Error on Input ");
            return;
        }
        // The settings are kept both in the window and in No_lines, No_fromEnd and
        // Type_Regression, which TestRegression reads when it opens a window of kind 130 or 132.
        Parts = q;
        No_lines = q.Parts;
        No_fromEnd = q.MinValues;
        Type_Regression = q.Method;
        RegressionDegree = q.Method;
    } else if (TestKind >= 135) {
        // Cancel leaves the year and the period unchanged, and nothing is recomputed.
        if (!AskYearAndPeriod(AdjustYear, AdjustPeriod)) return;
    } else {
        return;
    }
    // Tabs are counted from 0 in SelectSeries, hence series - 1.
    if (series == 0) Compute(0);
    else SelectSeries(series - 1);
}

std::string TRegressionForm::GraphSuffix() const {
    // Multiple and stepwise regression, and windows without tabs, add nothing to the caption.
    if (TestKind == 124 || TestKind == 125 || TabSet1->isHidden() || TabSet1->count() == 0) return "";
    // With seasonal aggregates the suffix names the aggregation and the season of the tab.
    // Otherwise it is the tab's own text.
    if (ws.UseSeasonalAggregates) return "  (" + AggregationName(AveragesSums) + " " + SeasonName(SelectedTab() + 1) + ")";
    return "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
}

void TRegressionForm::GraphClick() {
    if (!DataStillOpen()) return;
    if (!Result.TestValues.get()) return;
    try {
        std::string caption = "Regression: " + FileNameOnly(ws.CurrentFileName) + GraphSuffix();
        if (TestKind == 136) caption += IsDifferencesMode(ws.SeriesMode) ? " (differences)" : IsRatiosMode(ws.SeriesMode) ? " (ratios)" : "";
        // The pair kinds 122 and 132 plot on a fixed axis code instead of the series mode's time
        // axis.
        const bool pairs = TestKind == 122 || TestKind == 132;
        const uint8_t axis = pairs ? 50 : TimePlotOf(ws.SeriesMode).Axis;
        SeriesOwner first;
        // The tested values are copied and drawn first, as "Original".
        CopyFrontu(0, Result.TestValues.get(), first.ref());
        TGrafForm1* g = CreateGraphWindow(this);
        Own(g);
        g->setWindowTitle(qs(caption));
        g->LegendNames[1] = "Original";
        g->LegendNames[2] = "Regr.";
        // If the plot area cannot be set up, the new graph window stays open but no curves are
        // drawn.
        if (!g->NastavPlochu(axis, first.get())) return;
        uint8_t spare = CurveSpareFlag;
        g->LegendNames[0] = "Original";
        g->GrafNorm(1, axis, first.get(), 1, 0, spare);
        g->LegendNames[0] = "Regr.";
        // Bands are drawn only when both limits exist and "Conf.limits" is checked.
        const bool bands = Result.UpperBand.get() && Result.LowerBand.get() && CheckBoxCL->isChecked();
        switch (TestKind) {
        case 120: case 124: case 125: {
            // Fitted values are converted to time points like the other time-series curves.
            SeriesOwner fit = TimeCurve(Result.FittedValues.get(), ws.SeriesMode);
            g->GrafNorm(1, axis, fit.get(), 5, 10, spare);
            if (bands) {
                g->GrafNorm(1, axis, Result.UpperBand.get(), 8, 2, spare);
                g->GrafNorm(1, axis, Result.LowerBand.get(), 8, 2, spare);
            }
            break;
        }
        case 122:
            // For 122 the curve is drawn with the PlotPolynomial code, and the bands with their
            // own fixed code.
            g->GrafNorm(1, PlotPolynomial, Result.AuxValues.get(), 5, 10, spare);
            if (bands) {
                g->GrafNorm(1, 52, Result.UpperBand.get(), 8, 2, spare);
                g->GrafNorm(1, 52, Result.LowerBand.get(), 8, 2, spare);
            }
            break;
        case 132:
            g->GrafNorm(1, 51, Result.AuxValues.get(), 5, 10, spare);
            g->GrafNorm(1, 51, Result.AuxValues2.get(), 5, 10, spare);
            break;
        // Kinds 130, 135 and 136 draw the two sets of values, AuxValues and AuxValues2, against
        // time.
        default: {
            SeriesOwner odd = TimeCurve(Result.AuxValues.get(), ws.SeriesMode),
                        even = TimeCurve(Result.AuxValues2.get(), ws.SeriesMode);
            g->GrafNorm(1, axis, odd.get(), 5, 10, spare);
            g->GrafNorm(1, axis, even.get(), 5, 10, spare);
            break;
        }
        }
        g->RedrawGraph();
    } catch (const std::exception& e) {
        platform::MessageDlg(platform::DlgKind::Warning, "An " + ExceptionClassName(e) + " occurred",
                             platform::Buttons::OK);
    }
}

void TRegressionForm::ResidualsClick() {
    if (!DataStillOpen()) return;
    if (!Result.FittedValues.get()) return;
    try {
        // The residuals are the second values of the fitted series.
        SeriesOwner res = TimeCurve(Result.FittedValues.get(), ws.SeriesMode, true);
        const uint8_t axis = TimePlotOf(ws.SeriesMode).Axis;
        TGrafForm1* g = CreateGraphWindow(this);
        Own(g);
        g->setWindowTitle(qs("Plots of Residuals: " + FileNameOnly(ws.CurrentFileName) + GraphSuffix()));
        if (!g->NastavPlochu(axis, res.get())) return;
        uint8_t spare = CurveSpareFlag;
        g->GrafNorm(1, axis, res.get(), 1, 0, spare);
        g->RedrawGraph();
    } catch (const std::exception& e) {
        ReportException(true, "ftest1.graphRes...", e);
    }
}

void TRegressionForm::SaveClick() {
    if (!DataStillOpen()) return;
    // Only multiple and stepwise regression have values to save here.
    if ((TestKind != 124 && TestKind != 125) || !Result.AuxValues.get()) return;
    std::string name = "TkValues.txt";
    Uloz1Frontu(1, 0, name, Result.AuxValues.get());
}

void TRegressionForm::SaveFittedClick() {
    if (!DataStillOpen()) return;
    if (!Result.FittedValues.get()) return;
    std::string name = "Y_Res.txt";
    // Fitted value and residual beside the time of each value.
    SaveTimedValues(0, name, Result.FittedValues.get(), ws);
}

void TRegressionForm::ShowInEditClick() {
    if (!DataStillOpen()) return;
    // While the details button is still enabled, the detail lines go through ReportMemoLines.
    // After the details have been shown, the raw lines are used.
    std::vector<std::string> lines = Button3->isEnabled() ? ReportMemoLines(DetailLines) : DetailLines;
    TEditForm* e = ShowResultText(" Multiliear Regression: " + FileNameOnly(ws.CurrentFileName), lines);
    if (e) {
        Own(e);
        // The editor's parent window, when there is one, is resized.
        if (e->parentWidget()) e->parentWidget()->resize(400, 450);
    }
}

void TRegressionForm::Overview() {
    // Written like the overviews of the other tests of one series: the
    // automation reads these lines the same way.
    const bool merged = ws.CurrentFileName.find("> Merged") != std::string::npos;
    std::string first = "> " + FileNameOnly(ws.CurrentFileName);
    if (merged) {
        std::string field;
        StrField(ws.CurrentFileName, ",", 2, field);
        first = "> Merged Series - " + field;
    }
    // The label gets an "s" when seasonal aggregates are in use.
    first += std::string(":  LR") + (ws.UseSeasonalAggregates ? "s" : "");
    OverviewFrame frame;
    frame.Caption = "Overview: ";
    frame.Closing = [this] { return SingleSeriesOverviewClosing(ws, ""); };
    RunOverview(first, " Series:   Year(s);  (S_e, r^2) ...",
                [this](int i, const std::string& label, std::vector<std::string>& lines) {
                    // Which series of the file is being searched, in the status bar.
                    overviewProgress_ = "   Series " + std::to_string(i) + " of " + std::to_string(ValueSeriesCount(ws));
                    Run(i);
                    overviewProgress_.clear();
                    // A series without a break to find shows why, with no
                    // year and no number.
                    if (!NoResult.empty()) lines.push_back(NoResultOverviewLine(ws, label, NoResult));
                    else lines.push_back("     " + label + ":   " + SummaryText);
                },
                "", {}, frame);
}

// Returns nullptr when there is no data or the user cancels or is refused; in those cases refuse
// deletes the window. After a reported exception, the window is still returned.
TRegressionForm* TestRegression(uint8_t kind) {
    Workspace& ws = ProgramWorkspace();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TRegressionForm* w = nullptr;
    try {
        w = new TRegressionForm();
        w->TestKind = kind;
        std::string title = CaptionOf(kind);
        w->StartCaption(title);
        if (kind == 136) {
            const std::string rel = IsDifferencesMode(ws.SeriesMode) ? " (differences)" : IsRatiosMode(ws.SeriesMode) ? " (ratios)" : "";
            w->BaseCaption += rel;
            w->setWindowTitle(qs(w->BaseCaption));
        }
        w->Label1->setText(qs(HeadingOf(kind)));
        int64_t d = 0;
        auto refuse = [&](const std::string& text) {
            if (!text.empty()) ReportError(true, "ftest1.Test1...", "", text);
            delete w;
            return static_cast<TRegressionForm*>(nullptr);
        };
        if (kind == 120 || kind == 122) {
            const auto answer = AskDegree("1");
            if (!answer) return refuse("");
            std::string refusal;
            const auto degree = DegreeAtOpening(*answer, refusal);
            if (!degree) return refuse(refusal);
            d = *degree;
            w->BitBtnChInt->setText("Change degree");
            w->BitBtnChInt->setToolTip("Double click to change degree of polynom");
            w->BitBtnChInt->show();
            w->CheckBoxCL->show();
        } else if (kind >= 130) {
            w->BitBtnChInt->setText("Change settings");
            w->BitBtnChInt->setToolTip("Double click to change settings");
            w->BitBtnChInt->show();
        }
        if (kind == 135 || kind == 136) {
            // The first year of change is preset to the middle of the first series. With X 1950.5,
            // 100 values and StepsPerYear 12, it is 1950 + trunc(100 / 2 / 12) = 1954.
            Series firstSeries = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
            // The year and the period belong to this window; the settings of
            // the several-parts search stay as the user left them.
            w->AdjustYear = int32_t(std::trunc(firstSeries->X) +
                                    std::trunc(Velikost(firstSeries) / 2.0 / StepsPerYear(ws.SeriesMode)));
            w->AdjustPeriod = 20;
            if (!AskYearAndPeriod(w->AdjustYear, w->AdjustPeriod)) return refuse("");
            // These kinds use no degree.
            d = 0;
            w->Button3->setEnabled(false);
            w->Button4->setEnabled(false);
            w->BitBtn5->setEnabled(false);
        }
        if (kind == 130 || kind == 132) {
            // The dialog opens on the parts settings left by the last window of kind 130 or 132.
            RegressionPartsQuery q{No_lines, No_fromEnd, Type_Regression, 0};
            if (!QueryRegressionParts(q)) return refuse("");
            No_lines = q.Parts;
            No_fromEnd = q.MinValues;
            Type_Regression = q.Method;
            w->Parts = q;
            // The method code, or polynomial degree, doubles as RegressionDegree.
            d = q.Method;
        }
        if (kind == 124 || kind == 125) {
            // The degree is the number of series less one. With SeriesCount 0 this is -1, which is
            // refused below.
            d = ws.SeriesCount - 1;
            // Stepwise regression refuses more than ten series.
            if (kind == 125 && ws.SeriesCount > 10) return refuse(" It is not possible to work with so many series ");
        }
        if (d < 0) return refuse(" Error on Input ");
        // Degrees are held at 1000 at most.
        w->RegressionDegree = int32_t(std::min<int64_t>(d, 1000));
        w->Memo1->clear();
        w->Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        w->Button4->show();
        w->BitBtn5->show();
        w->BitBtn3->setEnabled(kind == 124 || kind == 125);
        w->BitBtn4->setVisible(kind == 124 || kind == 125);
        w->Place();
        // With several series, the parts kinds run an overview over all series. The other kinds,
        // except 124, show tabs.
        if (ws.SeriesCount > 0 && kind != 124) {
            if (IsPartsKind(kind)) {
                w->Overview();
            } else {
                w->ShowSeriesTabs();
                // Signals are blocked so that setting the tab does not compute; SelectSeries
                // computes once.
                const QSignalBlocker block(w->TabSet1);
                w->TabSet1->setCurrentIndex(TTestWindowBase::DefaultTab());
                w->SelectSeries(w->SelectedTab());
            }
        } else {
            // Multiple regression starts from series 1, and a single series from the current
            // series.
            w->Compute(ws.SeriesCount > 0 ? 1 : 0);
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftest1.Test1...", e);
    }
    return w;
}

void RegisterRegressionCommands() {
    // The commands act on the data on screen when they run.
    auto mode = [] { return ProgramWorkspace().SeriesMode; };
    // Each command does nothing while no file is open.
    auto ifOpen = [](auto f) {
        return [f] {
            if (!ProgramWorkspace().CurrentFileName.empty()) f();
        };
    };
    // The Poly tool button runs the same command.
    RegisterCommand("polynomalRegresion1", ifOpen([mode] { TestRegression(IsSingleMode(mode()) ? 120 : 122); }));
    RegisterCommand("LinearRegresion1", ifOpen([] { TestRegression(124); }));
    RegisterCommand("DetailMultivariateRegression1", ifOpen([] { TestRegression(125); }));
    RegisterCommand("MoreLines1", ifOpen([mode] { TestRegression(IsSingleMode(mode()) ? 130 : 132); }));
    // The year-of-change plot for one series runs only in single mode.
    RegisterCommand("PlotAdjustmentsvisualise1", ifOpen([mode] {
        if (IsSingleMode(mode())) TestRegression(135);
    }));
    RegisterCommand("PlotVisualizeAdjustments1", ifOpen([mode] {
        // The pair plot needs a mode above 1 that is not single.
        if (mode() > 1 && !IsSingleMode(mode())) TestRegression(136);
    }));
}
