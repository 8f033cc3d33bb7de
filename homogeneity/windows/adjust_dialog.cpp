/*
 * A user-defined homogenization dialog: TTestFormUser holds the state of the form, and Run
 * repeatedly writes that state into a platform::FormModel, shows the registered Qt form, reads the
 * fields back and dispatches the button's action to the matching handler. While the form is on
 * screen, edits call the same handlers live through the file-level running pointer and copy their
 * outcome back into the widgets. Adjust applies the amount in Edit3 to the series on show and
 * saves, AdjustAll2Click adjusts every series and opens a report, and BitBtn3Click plots the
 * estimate's copy with its level curves.
 */
#include "homogeneity/windows/adjust_dialog.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "ui/data_table.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

// The object name of the Qt dialog and the key under which RunUserForm is registered; Run passes
// the same name to platform::RunForm.
const char* const UserAdjustmentForm = "TTestFormUser";

namespace {

void ShowException(const std::exception& e) {
    platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
}

// True in two-series modes; the constructor then locks the operation and shows which one the mode
// uses.
bool PairMode(const Workspace& ws) { return IsTwoSeriesMode(ws.SeriesMode); }

// The dialog whose form is on screen, for the form's live estimate.
TTestFormUser* running = nullptr;

// Every field is rewritten as text each round, with flags as "1" or "0". Clearing first drops any
// field left from the form's last run, and Action is reset so an action from the previous round is
// never dispatched again.
void ToModel(const TTestFormUser& d, platform::FormModel& m) {
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    m.fields.clear();
    m.fields["Caption"] = d.Caption;
    m.fields["Label5"] = d.Label5;
    m.fields["Hint"] = d.PeriodHint;
    m.fields["Label7"] = d.Label7;
    m.fields["Edit1"] = d.Edit1;
    m.fields["Edit2"] = d.Edit2;
    m.fields["Edit3"] = d.Edit3;
    m.fields["RadioButton2"] = flag(d.AfterChange);
    m.fields["RadioButton4"] = flag(d.Multiply);
    m.fields["GroupBox2"] = flag(d.OperationEnabled);
    m.fields["BitBtn3"] = flag(d.GraphEnabled);
    m.fields["Button2"] = flag(d.Button2Visible);
    m.fields["Button2Enabled"] = flag(d.Button2Enabled);
    m.fields["CheckBox1"] = flag(d.MakeGraphs);
    // Each tab name ends with a newline, so the form splits the list with empty parts skipped.
    std::string tabs;
    for (const auto& t : d.Tabs) tabs += t + "\n";
    m.fields["Tabs"] = tabs;
    m.fields["Tab"] = std::to_string(d.Tab);
    m.fields["Action"] = "";
}

// Edit3 is taken only when its text differs from the dialog's, so re-reading an unchanged amount
// keeps GraphEnabled.
void FromModel(TTestFormUser& d, const platform::FormModel& m) {
    d.Edit1 = m.get("Edit1", d.Edit1);
    d.Edit2 = m.get("Edit2", d.Edit2);
    if (m.get("Edit3", d.Edit3) != d.Edit3) {
        d.Edit3 = m.get("Edit3");
        d.GraphEnabled = false;  // a typed amount has no graph
    }
    d.AfterChange = m.get("RadioButton2", d.AfterChange ? "1" : "0") == "1";
    // With the operation group disabled (two-series modes) the choice set by the constructor
    // stands.
    if (d.OperationEnabled) d.Multiply = m.get("RadioButton4", d.Multiply ? "1" : "0") == "1";
    d.MakeGraphs = m.get("CheckBox1", d.MakeGraphs ? "1" : "0") == "1";
    // A tab index that does not parse or lies outside 0..Tabs.size()-1 is ignored and Tab keeps
    // its value, which TabCaption and SeriesOnShow index with.
    if (!d.Tabs.empty()) {
        const auto t = ParseInteger(m.get("Tab"));
        if (t && *t >= 0 && *t < (long long)d.Tabs.size()) d.Tab = int(*t);
    }
}

// Year text, window text, side and operation; the amount text is handed separately wherever it is
// needed.
UserAdjustmentRequest RequestOf(const TTestFormUser& d) {
    return {d.Edit1, d.Edit2, d.AfterChange, d.Multiply};
}

// The form previews keys: while the tab strip shows, Left and Right select
// the previous and the next series, wrapping around.
class KeyPreview : public QObject {
public:
    // Installed on the dialog and on each of its children, so the arrows switch series even while
    // a line edit has focus.
    explicit KeyPreview(QTabBar* tabs) : tabs_(tabs) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && tabs_->isVisible() && tabs_->count() > 0) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                const int n = tabs_->count();
                // Adding n - 1 instead of subtracting 1 keeps the sum non-negative for %: with 12
                // tabs, Left on tab 0 gives (0 + 11) % 12 = 11, Right on tab 11 gives 0.
                tabs_->setCurrentIndex((tabs_->currentIndex() + (key == Qt::Key_Left ? n - 1 : 1)) % n);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabBar* tabs_;
};

// The form: every change of year, window or operation estimates at once;
// the buttons hand their action back to the dialog.
bool RunUserForm(QWidget* parent, platform::FormModel& model) {
    // The dialog is built anew from the model on each round of Run and lives only during this
    // call.
    QDialog dlg(parent);
    dlg.setObjectName(UserAdjustmentForm);
    dlg.setWindowTitle(QString::fromStdString(model.get("Caption")));
    auto* box = new QVBoxLayout(&dlg);
    auto* tabs = new QTabBar(&dlg);
    tabs->setObjectName("TabSet1");
    tabs->setToolTip("Switch among series");
    for (const auto& t : QString::fromStdString(model.get("Tabs")).split('\n', Qt::SkipEmptyParts))
        tabs->addTab(t);
    tabs->setVisible(tabs->count() > 0);
    // The current tab is set before currentChanged is connected, so building the tabs starts no
    // estimate.
    if (tabs->count() > 0) tabs->setCurrentIndex(int(ParseInteger(model.get("Tab")).value_or(0)));
    box->addWidget(tabs);

    auto* grid = new QGridLayout();
    box->addLayout(grid);
    const QString hint = QString::fromStdString(model.get("Hint"));
    auto* label1 = new QLabel("Years:  ", &dlg);
    auto* label5 = new QLabel(QString::fromStdString(model.get("Label5")), &dlg);
    label5->setObjectName("Label5");
    label5->setToolTip(hint);
    auto* label2 = new QLabel("First &Year of Change:", &dlg);
    label2->setToolTip(hint);
    auto* edit1 = new QLineEdit(QString::fromStdString(model.get("Edit1")), &dlg);
    edit1->setObjectName("Edit1");
    edit1->setToolTip(hint);
    label2->setBuddy(edit1);
    auto* label3 = new QLabel("From how many &values around the year  \n  calculate amount of change:", &dlg);
    auto* edit2 = new QLineEdit(QString::fromStdString(model.get("Edit2")), &dlg);
    edit2->setObjectName("Edit2");
    label3->setBuddy(edit2);
    auto* label6 = new QLabel("A&mount of Change:", &dlg);
    auto* edit3 = new QLineEdit(QString::fromStdString(model.get("Edit3")), &dlg);
    edit3->setObjectName("Edit3");
    label6->setBuddy(edit3);
    auto* label7 = new QLabel(QString::fromStdString(model.get("Label7")), &dlg);
    // Label7 is filled only in two-series modes, so the row shows there alone.
    label7->setVisible(!model.get("Label7").empty());
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label5, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(edit1, 1, 1);
    grid->addWidget(label3, 2, 0);
    grid->addWidget(edit2, 2, 1);
    grid->addWidget(label6, 3, 0);
    grid->addWidget(edit3, 3, 1);
    grid->addWidget(label7, 4, 1);

    auto* groups = new QHBoxLayout();
    box->addLayout(groups);
    auto* group1 = new QGroupBox(" Adjust series ", &dlg);
    auto* rb1 = new QRadioButton("&BEFORE change", group1);
    auto* rb2 = new QRadioButton("AFTE&R  change", group1);
    rb2->setObjectName("RadioButton2");
    (model.get("RadioButton2") == "1" ? rb2 : rb1)->setChecked(true);
    auto* g1 = new QVBoxLayout(group1);
    g1->addWidget(rb1);
    g1->addWidget(rb2);
    auto* group2 = new QGroupBox(" Operation ", &dlg);
    auto* rb3 = new QRadioButton("A&dd ", group2);
    rb3->setToolTip("Using Differences");
    auto* rb4 = new QRadioButton("M&ultiply ", group2);
    rb4->setObjectName("RadioButton4");
    rb4->setToolTip("Using Ratios");
    (model.get("RadioButton4") == "1" ? rb4 : rb3)->setChecked(true);
    auto* g2 = new QGridLayout(group2);
    g2->addWidget(rb3, 0, 0);
    g2->addWidget(rb4, 1, 0);
    const bool operation = model.get("GroupBox2") == "1";
    // With the operation locked, the disabled labels beside the buttons show the form of each
    // operation.
    if (!operation) {
        auto* labAdd = new QLabel("(2-1)", group2);
        auto* labMul = new QLabel("(2/1)", group2);
        labAdd->setEnabled(false);
        labMul->setEnabled(false);
        g2->addWidget(labAdd, 0, 1);
        g2->addWidget(labMul, 1, 1);
    }
    group2->setEnabled(operation);
    groups->addWidget(group1);
    groups->addWidget(group2);

    auto* checkBox = new QCheckBox("Make graphs", &dlg);
    checkBox->setObjectName("CheckBox1");
    checkBox->setToolTip("When adjusting all series, creates graphs showing adjustments for all months");
    checkBox->setChecked(model.get("CheckBox1") == "1");
    auto* buttons = new QHBoxLayout();
    box->addWidget(checkBox);
    box->addLayout(buttons);
    auto* adjust = new QPushButton("&Adjust", &dlg);
    adjust->setObjectName("BitBtn1");
    adjust->setToolTip("Adjust series");
    auto* graph = new QPushButton("&Graph", &dlg);
    graph->setObjectName("BitBtn3");
    graph->setToolTip("Plot tested series values and suggested adjustment");
    graph->setEnabled(model.get("BitBtn3") == "1");
    auto* all = new QPushButton("Adjust  A&ll Series", &dlg);
    all->setObjectName("Button2");
    all->setToolTip("Adjust all series (months previous to the selected one will be adjusted to the following "
                    "year). Overview window with all adjustments will be shown.");
    all->setEnabled(model.get("Button2Enabled") == "1");
    // The all-series button and the graph check box only make sense with several series (tabs).
    const bool several = model.get("Button2") == "1";
    all->setVisible(several);
    checkBox->setVisible(several);
    auto* close = new QPushButton("Close", &dlg);
    close->setObjectName("BitBtn2");
    // With auto-default off, focusing a button does not make it the one Enter presses.
    for (QPushButton* b : {adjust, graph, all, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    // Copies the widgets into the model; with no tabs the index -1 is stored as 0, which FromModel
    // then ignores because Tabs is empty.
    auto store = [&] {
        model.fields["Edit1"] = edit1->text().toStdString();
        model.fields["Edit2"] = edit2->text().toStdString();
        model.fields["Edit3"] = edit3->text().toStdString();
        model.fields["RadioButton2"] = rb2->isChecked() ? "1" : "0";
        model.fields["RadioButton4"] = rb4->isChecked() ? "1" : "0";
        model.fields["CheckBox1"] = checkBox->isChecked() ? "1" : "0";
        model.fields["Tab"] = std::to_string(tabs->currentIndex() < 0 ? 0 : tabs->currentIndex());
    };
    // The estimate runs in the dialog's state; the form shows its outcome.
    auto act = [&](const char* action) {
        // Without a dialog in Run there is no state to estimate in; the form then only collects
        // input.
        if (!running) return;
        store();
        // The dialog's state is refreshed from the widgets first, so the handler estimates from
        // what is typed now.
        FromModel(*running, model);
        if (std::string(action) == "Side") running->RadioButton1Click();
        else if (std::string(action) == "Tab") running->TabSet1Click();
        else running->Edit1Change();
        // Blocked so that writing the estimated amount does not fire edit3's handler, which would
        // disable the graph button just enabled.
        const QSignalBlocker block(edit3);
        edit3->setText(QString::fromStdString(running->Edit3));
        graph->setEnabled(running->GraphEnabled);
        dlg.setWindowTitle(QString::fromStdString(running->Caption));
        // The model gets the same amount, so the next FromModel sees no change in Edit3 and does
        // not clear GraphEnabled.
        model.fields["Edit3"] = running->Edit3;
    };
    QObject::connect(edit1, &QLineEdit::textChanged, &dlg, [&] { act("Estimate"); });
    QObject::connect(edit2, &QLineEdit::textChanged, &dlg, [&] { act("Estimate"); });
    // A typed amount no longer matches the estimate's copy, so the graph is disabled here, as
    // FromModel does in the dialog.
    QObject::connect(edit3, &QLineEdit::textChanged, &dlg, [&] { graph->setEnabled(false); });
    // In an exclusive group rb2 toggles on every change of side, so one signal covers both
    // directions; rb4 likewise for the operation.
    QObject::connect(rb2, &QRadioButton::toggled, &dlg, [&] { act("Side"); });
    QObject::connect(rb4, &QRadioButton::toggled, &dlg, [&] { act("Estimate"); });
    QObject::connect(tabs, &QTabBar::currentChanged, &dlg, [&] { act("Tab"); });
    // The widgets are stored before accepting, and Run dispatches the action after the form
    // closes.
    auto finish = [&](const char* action) {
        store();
        model.fields["Action"] = action;
        dlg.accept();
    };
    QObject::connect(adjust, &QPushButton::clicked, &dlg, [&] { finish("Adjust"); });
    QObject::connect(graph, &QPushButton::clicked, &dlg, [&] { finish("Graph"); });
    QObject::connect(all, &QPushButton::clicked, &dlg, [&] { finish("AdjustAll"); });
    // Close rejects: RunUserForm returns false and Run leaves its loop after reading the fields
    // back.
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    // The filter lives on the stack and outlives exec, which returns before it is destroyed.
    KeyPreview preview(tabs);
    dlg.installEventFilter(&preview);
    // Key presses reach the focused child first, so the filter must watch the children too.
    for (QWidget* w : dlg.findChildren<QWidget*>()) w->installEventFilter(&preview);
    edit1->setFocus();
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ok) return true;
    // Also stored on reject, so typed values survive into the dialog through FromModel.
    store();
    return false;
}

// Registered once per process; later calls see the static flag and return.
void RegisterUserForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(UserAdjustmentForm, RunUserForm);
}

std::string TabCaption(const TTestFormUser& d) {
    if (d.Tabs.empty()) return d.BaseCaption;
    // Tab must index Tabs here; e.g. base caption "X" with tab " 3" gives "X  (3)".
    return d.BaseCaption + "  (" + Trim(d.Tabs[size_t(d.Tab)]) + ")";
}

} // namespace

TTestFormUser::TTestFormUser() {
    // A ratios mode always multiplies; RelationKind 3 also selects multiplication, but only
    // outside pair mode.
    if (IsRatiosMode(ws.SeriesMode)) Multiply = true;
    if (PairMode(ws)) {
        OperationEnabled = false;
        Label7 = IsRatiosMode(ws.SeriesMode) ? "(using ratios)" : "(using differences)";
    } else if (ws.RelationKind == 3) {
        Multiply = true;
    }
}

Series* TTestFormUser::SeriesOnShow() const {
    // The list is used from index 1 (tab i - 1 holds series i), so Tab 0 shows SeriesList[1].
    if (!Tabs.empty()) return &ws.SeriesList[size_t(Tab + 1)];
    return Single;
}

std::string TTestFormUser::PeriodText(Series s) {
    const Workspace& ws = ProgramWorkspace();
    if (!s) return {};
    // Index is taken as the number of values of the series.
    const int32_t count = s->Index;
    if (IsMonthlyCode(ws.SeriesMode) || IsDailyCode(ws.SeriesMode)) {
        // The years that hold the values, whatever month or day the series
        // starts with: the year of change is typed as one of them.
        const GapFreeAxis axis = SeriesAxis(s, ws);
        return YearsText(axis.FirstDataYear(), axis.LastDataYear(count));
    }
    // Annual labels count one a value from the floored start: X = 1951.0 with 50 values gives
    // "1951 - 2000".
    const int32_t first = int32_t(std::floor(s->X));
    std::string text = std::to_string(first) + " - " + std::to_string(first + count - 1);
    if (ws.DateSeries) {
        // The order numbers of a date series stand for these dates.
        auto date = [&ws](double label) { return DateValueText(label + ws.FirstDateValue - ws.FirstDateDay); };
        text += "   (" + date(s->X) + " - " + date(s->X + count - 1) + ")";
    }
    return text;
}

void TTestFormUser::Edit1Change() {
    try {
        Series* s = SeriesOnShow();
        // A null pointer is passed when no series is on show, and the estimate decides validity
        // itself.
        EstimateUserAdjustment(s ? *s : nullptr, ws.SeriesMode, RequestOf(*this), Estimate);
        // On an invalid estimate the amount is cleared but Estimate keeps its reason, which
        // Adjust1Click shows.
        if (!Estimate.valid) {
            Edit3.clear();
            return;
        }
        Edit3 = UserAdjustmentAmountText(Estimate, ws.SeriesMode);
        GraphEnabled = true;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TTestFormUser::RadioButton1Click() {
    // Without a window to estimate from (the bivariate test's "All"), the
    // amount the test found is turned to the other side and kept.
    const auto window = ParseInteger(Trim(Edit2));
    if (!window || *window <= 0) {
        const auto a = ParseReal(Trim(Edit3));
        if (!a) return;
        // A factor on the other side is its reciprocal: 1.25 becomes 0.8. A zero factor has none
        // and is left as typed.
        if (Multiply || IsRatiosMode(ws.SeriesMode)) {
            if (*a == 0.0) return;
            // A factor keeps its significant digits, as the estimate shows it.
            Edit3 = FactorText(1.0 / *a, Dec_Places + 2);
            return;
        }
        // A difference changes sign on the other side: 0.4 becomes -0.4.
        Edit3 = FormatNumber(0, uint8_t(Dec_Places + 2), -*a);
        return;
    }
    Edit1Change();
}

void TTestFormUser::TabSet1Click() {
    // A new series on show updates the caption and estimates again on it.
    Caption = TabCaption(*this);
    Edit1Change();
}

void TTestFormUser::Adjust1Click() {
    try {
        Series* s = SeriesOnShow();
        // Returns both when no series is selected and when the selected series is empty.
        if (!s || !*s) return;
        // No amount could be estimated and none was typed: the reason, and
        // the data stay as they are.
        if (Trim(Edit3).empty() && !Estimate.reason.empty()) {
            platform::MessageDlg(platform::DlgKind::Warning, Estimate.reason, platform::Buttons::OK);
            return;
        }
        // A refused adjustment saves nothing and leaves the form open.
        if (!ApplyUserAdjustment(ws, *s, RequestOf(*this), Edit3, true)) return;
        SaveAdjustedData(ws);
        OpenDataChanged();
        // With a single series the dialog ends: Closed stops Run's loop. With tabs the series is
        // re-estimated on its adjusted data.
        if (Tabs.empty()) {
            Closed = true;
            return;
        }
        Edit1Change();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TTestFormUser::AdjustAll2Click() {
    // Only meaningful with tabs; the selected series goes to AdjustAllSeries as its 1-based
    // number.
    if (Tabs.empty() || ws.SeriesCount <= 0) return;
    try {
        std::vector<std::string> report;
        const int selected = Tab;
        std::vector<AllSeriesAdjustment> done;
        const std::string year = Edit1;
        const bool makeGraphs = MakeGraphs;
        const bool adjusted = AdjustAllSeries(
            ws, RequestOf(*this), Edit3, selected + 1, report, &done,
            [&](int32_t i, const UserAdjustmentEstimate&) {
                if (!makeGraphs) return;
                Tab = i - 1;
                Edit1 = std::to_string(i < selected + 1 ? ParseInteger(Trim(year)).value_or(0) + 1
                                                        : ParseInteger(Trim(year)).value_or(0));
                Edit1Change();
                BitBtn3Click();
            });
        // The selection and year changed by the callback are restored before the report.
        Tab = selected;
        Edit1 = year;
        Caption = TabCaption(*this);
        // A report of at most two lines with nothing adjusted means the input was refused, and no
        // report window opens.
        if (report.size() <= 2 && !adjusted) return;  // the input was refused
        Edit1Change();
        // The first report line is dropped before display.
        report.erase(report.begin());
        TEditForm* out = ShowResultText("Adjustement of all series - Report", report);
        if (out) out->SetModified(false);
    } catch (const std::exception& e) {
        ReportException(true, "ftestUH.AdjustAll2Click", e);
    }
}

void TTestFormUser::BitBtn3Click() {
    // Graphs only from an estimate that holds a copy of the series.
    if (!Estimate.copy.get()) return;
    try {
        std::string caption = "Adjustments: " + FileNameOnly(PairMode(ws) ? ws.PairSecondFile : ws.CurrentFileName);
        if (!Tabs.empty()) caption += "  (" + Trim(Tabs[size_t(Tab)]) + ")";
        // Monthly and daily values go on their own time axis (a month or a
        // day per value), annual values and date series one step a value.
        const auto [copyKind, axis] = TimePlotOf(ws.SeriesMode);
        SeriesOwner curve;
        if (!FrontaNaRokyUpr(copyKind, Estimate.copy.get(), curve.ref())) return;
        TGrafForm1* g = CreateGraphWindow(nullptr);
        g->setWindowTitle(QString::fromStdString(caption));
        // Legend names are set before each GrafNorm, so every curve takes the name current at its
        // drawing.
        g->LegendNames[1] = "Original series";
        g->LegendNames[2] = "Adjustment";
        // If NastavPlochu returns false the window stays without curves.
        if (!g->NastavPlochu(axis, curve.get())) return;
        g->LegendNames[0] = "Original series";
        g->GrafNorm(1, axis, curve.get(), 1, 0, CurveSpareFlag);
        g->LegendNames[0] = "Adjustment";
        // The levels before and after the change are drawn in colour 1 and the adjusted level in
        // colour 5; any the estimate lacks is skipped.
        const struct { Series s; uint16_t colour; } levels[] = {
            {Estimate.levelBefore.get(), 1}, {Estimate.levelAfter.get(), 1}, {Estimate.levelAdjusted.get(), 5}};
        for (const auto& l : levels) {
            SeriesOwner c;
            if (!l.s || !FrontaNaRokyUpr(copyKind, l.s, c.ref())) continue;
            g->GrafNorm(1, axis, c.get(), l.colour, 10, CurveSpareFlag);
        }
        g->RedrawGraph();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TTestFormUser::Run() {
    RegisterUserForm();
    // The previous pointer is restored on leaving, also when an exception passes through, so a
    // nested Run hands the live estimate back to its caller.
    TTestFormUser* previous = running;
    running = this;
    try {
        Caption = TabCaption(*this);
        platform::FormModel model;
        // One round per form showing: the form is rebuilt from the state after each action, until
        // the dialog closes itself, the form is rejected, or an unknown action arrives.
        while (!Closed) {
            ToModel(*this, model);
            const bool ok = platform::RunForm(UserAdjustmentForm, model);
            FromModel(*this, model);
            if (!ok) break;
            const std::string action = model.get("Action");
            if (action == "Adjust") Adjust1Click();
            else if (action == "AdjustAll") AdjustAll2Click();
            else if (action == "Graph") BitBtn3Click();
            else if (action == "Side") RadioButton1Click();
            else if (action == "Tab") TabSet1Click();
            else if (action == "Estimate") Edit1Change();
            else break;
        }
    } catch (...) {
        running = previous;
        throw;
    }
    running = previous;
}

void OpenUserHomogenization() {
    Workspace& ws = ProgramWorkspace();
    // Needs either a current series or a series list.
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return;
    try {
        // A cell edited in an open data table goes into the data first, so
        // that it is adjusted with the others rather than written unadjusted
        // over the adjusted values.
        ApplyTableEdits();
        TTestFormUser d;
        d.BaseCaption = " User Defined Homogenization: " + FileNameOnly(ws.CurrentFileName);
        d.DataFileName = ws.CurrentFileName;
        d.Single = &ws.CurrentSeries;
        if (ws.SeriesCount > 0) {
            for (int i = 1; i <= ws.SeriesCount; ++i)
                d.Tabs.push_back(ws.UseSeasonalAggregates ? SeasonName(i)
                                                       : (i < 10 ? " " : "") + std::to_string(i));
            if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= ws.SeriesCount) d.Tab = ws.SelectedSeriesNo - 1;
            else if (ws.UseSeasonalAggregates && ws.SeriesCount == 5) d.Tab = 4;
            d.Button2Visible = true;
        }
        // With several series the period shown is that of series 1.
        d.Label5 = TTestFormUser::PeriodText(ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries);
        if (ws.DateSeries)
            d.PeriodHint = "See \"View - Show data in table\" for good interpretation of the description (order) values";
        d.Run();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void RegisterUserAdjustmentCommands() {
    // The command works only with an open file of a nonzero kind.
    RegisterCommand("UserDefinedHomogenisation1", [] {
        const Workspace& ws = ProgramWorkspace();
        if (ws.CurrentFileName.empty() || ws.FileKind == 0) return;
        OpenUserHomogenization();
    });
}
