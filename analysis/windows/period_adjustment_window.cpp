/*
 * Runs the series adjustment window: adding, multiplying, normalizing, value transforms,
 * differencing, and pair differences or ratios. Each round, ToModel writes the TAdjustForm1 state
 * and the enabled and visible flags derived from it into a FormModel. RunQtForm draws the dialog
 * and reports the pressed action, FromModel reads back the choice, check boxes and edit texts, and
 * Run dispatches to a handler. Options is the shared state; RadioButtonClick and CheckBox1Click
 * recompute its ValueText, which for period-based choices comes from PeriodValueText for the shown
 * tab. The loop ends when Closed is set, the form is closed, or an unknown action arrives.
 */
#include "analysis/windows/period_adjustment_window.h"

#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/data_table.h"
#include "ui/edit_form.h"
#include "ui/qt_helpers.h"
#include "ui/query_dialogs.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <map>
#include <exception>

const char* const AdjustFormName = "TAdjustForm1";

namespace {

using C = PeriodAdjustChoice;

// Ties a choice to the object name of its radio button; that name is what the form reports back in
// "Choice".
struct ChoiceButton {
    C choice;
    const char* name;
    const char* caption;
};

// The order of this table is the row order of the radio buttons in the dialog. NameOf and ChoiceOf
// take the first match, so each choice and each name must appear only once.
const ChoiceButton kButtons[] = {
    {C::Add, "RadioButton1", "Add Val&ue"},
    {C::Multiply, "RadioButton2", "&Multiply Value"},
    {C::Normalize, "RadioButton3", "&Normalize Series"},
    {C::Logarithms, "RadioButton4", "L&ogarithms"},
    {C::LogShifted, "RadioButton_logx1", "log(x+C)"},
    {C::SquareRoot, "RadioButton8", "Sq&uare root"},
    {C::SqrtShifted, "RadioButton_sqrtx1", "sqrt(x+C)"},
    {C::SqrtSum, "RadioButton_sqrtxx1", "sqrt(x)+sqrt(x+1)"},
    {C::Logit, "RadioButton_logit", "Logit:  log((p+C)/(1-p+C)), p=(x-min)/(max-min),  i.e. p <0-1>"},
    {C::Angular, "RadioButton_angular", "Angular: ArcSin( Sqrt(p) ), p=(x-min)/(max-min),  i.e. p <0-1>"},
    {C::Differencing, "RadioButton7", "Di&fferencing"},
    {C::PairDifferences, "RadioButton5", "&Differences (2-1)"},
    {C::PairRatios, "RadioButton6", "&Ratios         (2/1)"},
};

// Returns an empty name for a choice not in the table, such as None, so that no radio button
// starts checked.
std::string NameOf(C choice) {
    for (const auto& b : kButtons)
        if (b.choice == choice) return b.name;
    return "";
}

// Returns None for an unknown name, for example when no radio button was checked.
C ChoiceOf(const std::string& name) {
    for (const auto& b : kButtons)
        if (name == b.name) return b.choice;
    return C::None;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

bool AddOrMultiply(C c) { return c == C::Add || c == C::Multiply; }

std::string PeriodLabel(const PeriodAdjustOptions& o) { return YearsText(o.PeriodBegin, o.PeriodEnd); }

// Clearing first drops every field left from the previous round, including those StoreFormFields
// wrote back.
void ToModel(const TAdjustForm1& w, platform::FormModel& m) {
    const auto& o = w.Options;
    m.fields.clear();
    m.fields["Caption"] = w.Caption;
    m.fields["Choice"] = NameOf(o.Choice);
    m.fields["PairMode"] = Flag(w.PairMode);
    m.fields["CheckBox1"] = Flag(o.Averages);
    m.fields["CheckBox4"] = Flag(o.CertainPeriod);
    m.fields["CheckBox3"] = Flag(o.Natural);
    m.fields["CheckBox2"] = Flag(o.Relative);
    m.fields["CheckBox100"] = Flag(w.OneForZeroRatios);
    m.fields["Edit1"] = o.ValueText;
    m.fields["Edit2"] = o.LagText;
    m.fields["Edit3_log_C"] = o.LogC;
    m.fields["Edit4_sqrt_C"] = o.SqrtC;
    m.fields["Edit3_logit_C"] = o.LogitC;
    m.fields["Label1"] = PeriodLabel(o);
    // For example, Add with Averages in single mode enables Edit1 and shows Set Years and the
    // period label. In pair mode Edit1 is still enabled, but the period controls stay hidden.
    // Normalize with "Certain period" also enables both.
    const bool valueField = AddOrMultiply(o.Choice) || (o.Choice == C::Normalize && o.CertainPeriod);
    const bool period = !w.PairMode && ((AddOrMultiply(o.Choice) && o.Averages) ||
                                        (o.Choice == C::Normalize && o.CertainPeriod));
    m.fields["Edit1Enabled"] = Flag(valueField);
    m.fields["CheckBox1Visible"] = Flag(!w.PairMode && AddOrMultiply(o.Choice));
    m.fields["Button3Visible"] = Flag(period);
    m.fields["Label1Visible"] = Flag(period);
    m.fields["CheckBox4Enabled"] = Flag(o.Choice == C::Normalize);
    m.fields["CheckBox3Enabled"] = Flag(o.Choice == C::Logarithms || o.Choice == C::LogShifted);
    m.fields["CheckBox2Enabled"] = Flag(o.Choice == C::Differencing);
    m.fields["CheckBox100Enabled"] = Flag(o.Choice == C::PairRatios);
    std::string tabs;
    // The labels are joined with "|", for example " 1| 2| 3", and RunQtForm splits them again, so
    // no tab label may contain "|".
    for (size_t i = 0; i < w.Tabs.size(); ++i) tabs += (i ? "|" : "") + w.Tabs[i];
    m.fields["Tabs"] = tabs;
    m.fields["Tab"] = std::to_string(w.Tab);
    // The field named Button2 carries the visibility of "Adjust All Series": it is shown only when
    // there are tabs, and Run also ignores AdjustAll without tabs.
    m.fields["Button2"] = Flag(!w.Tabs.empty());
    m.fields["Action"] = "";
}

// Neither the tab nor the period is read back here. Those change only through the "Tab" and
// "SetYears" actions.
void FromModel(const platform::FormModel& m, TAdjustForm1& w) {
    auto& o = w.Options;
    o.Choice = ChoiceOf(m.get("Choice"));
    o.Averages = m.get("CheckBox1") == "1";
    o.CertainPeriod = m.get("CheckBox4") == "1";
    o.Natural = m.get("CheckBox3") == "1";
    o.Relative = m.get("CheckBox2") == "1";
    w.OneForZeroRatios = m.get("CheckBox100") == "1";
    o.ValueText = m.get("Edit1");
    o.LagText = m.get("Edit2");
    o.LogC = m.get("Edit3_log_C");
    o.SqrtC = m.get("Edit4_sqrt_C");
    o.LogitC = m.get("Edit3_logit_C");
}

bool RunQtForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("AdjustForm1");
    dlg.setWindowTitle(qs(model.get("Caption")));
    auto* grid = new QGridLayout(&dlg);
    // A flag counts as on only when its field is exactly "1".
    auto on = [&](const char* key) { return model.get(key) == "1"; };
    const bool pair = on("PairMode");
    auto finish = [&](const char* action) {
        model.fields["Action"] = action;
        dlg.accept();
    };
    auto* group = new QButtonGroup(&dlg);
    int row = 0;
    std::map<std::string, QLineEdit*> edits;
    // Each edit is recorded in edits under its key, so that StoreFormFields can copy its text into
    // the model after exec.
    auto edit = [&](const char* key, int r, int c, bool enabled) {
        auto* e = new QLineEdit(qs(model.get(key)), &dlg);
        e->setObjectName(key);
        e->setEnabled(enabled);
        grid->addWidget(e, r, c);
        edits[key] = e;
        return e;
    };
    // A caption with a mnemonic names the field it leads to, so that it
    // shows the underlined letter (not the "&") and Alt+letter reaches it.
    auto caption = [&](const char* text, QLineEdit* field, int r, int c) {
        auto* l = new QLabel(text, &dlg);
        l->setBuddy(field);
        grid->addWidget(l, r, c);
    };
    std::map<std::string, QCheckBox*> checks;
    // Each check box click finishes the round with "Option", so Run recomputes the dependent state
    // and redraws the dialog.
    auto check = [&](const char* key, const char* caption, int r, int c, bool enabled) {
        auto* b = new QCheckBox(caption, &dlg);
        b->setObjectName(key);
        b->setChecked(on(key));
        b->setEnabled(enabled);
        grid->addWidget(b, r, c);
        checks[key] = b;
        QObject::connect(b, &QCheckBox::clicked, &dlg, [&finish] { finish("Option"); });
        return b;
    };
    for (const auto& b : kButtons) {
        auto* rb = new QRadioButton(b.caption, &dlg);
        rb->setObjectName(b.name);
        rb->setChecked(model.get("Choice") == b.name);
        const bool pairButton = b.choice == C::PairDifferences || b.choice == C::PairRatios;
        // The two pair buttons are enabled only in pair mode; all others are always enabled.
        rb->setEnabled(pairButton ? pair : true);
        group->addButton(rb);
        grid->addWidget(rb, row, 0);
        QObject::connect(rb, &QRadioButton::clicked, &dlg, [&finish] { finish("Option"); });
        switch (b.choice) {
        case C::Add: {
            auto* box = check("CheckBox1", "Average(s)", row, 1, true);
            box->setToolTip("Use this option with \"Add Value\" to create anomalies (deviations or ratios) "
                            "from a given period. Each month will be adjusted individually.");
            box->setVisible(on("CheckBox1Visible"));
            break;
        }
        // The Multiply row carries the period label and Set Years. They also serve Add with
        // averages and Normalize with "Certain period", as set in ToModel.
        case C::Multiply: {
            auto* label = new QLabel(qs(model.get("Label1")), &dlg);
            label->setObjectName("Label1");
            label->setToolTip("Period for calculating the average");
            label->setVisible(on("Label1Visible"));
            grid->addWidget(label, row, 1);
            auto* years = new QPushButton("&Set  Years", &dlg);
            years->setObjectName("Button3");
            years->setVisible(on("Button3Visible"));
            grid->addWidget(years, row, 2);
            QObject::connect(years, &QPushButton::clicked, &dlg, [&finish] { finish("SetYears"); });
            break;
        }
        case C::Normalize:
            check("CheckBox4", "Certain period", row, 1, on("CheckBox4Enabled"));
            break;
        case C::Logarithms: check("CheckBox3", "na&tural", row, 1, on("CheckBox3Enabled")); break;
        case C::LogShifted: edit("Edit3_log_C", row, 1, true); break;
        case C::SqrtShifted: edit("Edit4_sqrt_C", row, 1, true); break;
        case C::Logit: edit("Edit3_logit_C", row, 1, true); break;
        case C::Differencing:
            check("CheckBox2", "r&elative", row, 1, on("CheckBox2Enabled"));
            // The lag field is always disabled. The caption names it as buddy, so Alt+G moves to
            // it.
            caption("La&g : ", edit("Edit2", row, 3, false), row, 2);
            break;
        case C::PairRatios: check("CheckBox100", "One for 0/0", row, 1, on("CheckBox100Enabled")); break;
        default: break;
        }
        ++row;
    }
    // The value field comes after all radio rows and is shared by every choice that needs a value.
    caption("&Value :", edit("Edit1", row, 1, on("Edit1Enabled")), row, 0);
    ++row;
    auto* adjust = new QPushButton("&Adjust", &dlg);
    adjust->setObjectName("BitBtn2");
    adjust->setToolTip("Adjust series");
    auto* all = new QPushButton("Adjust A&ll Series", &dlg);
    all->setObjectName("Button2");
    all->setToolTip("Adjust all series (in case of creating anomalies - proper month average is calculated)");
    all->setVisible(on("Button2"));
    auto* close = new QPushButton("Close", &dlg);
    close->setObjectName("BitBtn1");
    grid->addWidget(adjust, row, 0);
    grid->addWidget(all, row, 1);
    grid->addWidget(close, row, 2);
    ++row;
    QObject::connect(adjust, &QPushButton::clicked, &dlg, [&finish] { finish("Adjust"); });
    QObject::connect(all, &QPushButton::clicked, &dlg, [&finish] { finish("AdjustAll"); });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    const QStringList tabs = qs(model.get("Tabs")).split('|', Qt::SkipEmptyParts);
    if (!tabs.isEmpty()) {
        auto* bar = new QTabBar(&dlg);
        bar->setObjectName("TabSet1");
        bar->setToolTip("Switch among series");
        for (const QString& t : tabs) bar->addTab(t);
        // The current index is set before the signal is connected, so choosing the initial tab
        // does not end the round with "Tab".
        bar->setCurrentIndex(std::stoi(model.get("Tab", "0")));
        grid->addWidget(bar, row, 0, 1, 4);
        QObject::connect(bar, &QTabBar::currentChanged, &dlg, [&model, &finish](int i) {
            model.fields["Tab"] = std::to_string(i);
            finish("Tab");
        });
    }
    // The choice and the field values are written back only on accept; a reject leaves the model
    // unchanged.
    if (dlg.exec() != QDialog::Accepted) return false;
    // The button group is exclusive, so at most one button is checked. With none checked, "Choice"
    // keeps the value ToModel wrote.
    for (QAbstractButton* b : group->buttons())
        if (b->isChecked()) model.fields["Choice"] = b->objectName().toStdString();
    StoreFormFields(model, edits, checks);
    return true;
}

// The static flag keeps the registration to once per process.
void RegisterForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(AdjustFormName, RunQtForm);
}

// Shows a warning with an OK button.
void Warn(const std::string& text) { platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK); }

} // namespace

// Copies the stored NormBeg, NormEnd, NormChecked and RatiosOne_00 values in. Pair mode means a
// nonzero SeriesMode that is not a single mode, and the pair choice is preselected from that mode.
// Tabs get a leading space below 10, for example " 7" and "12". The shown tab is the selected
// series, else the fifth when seasonal aggregates come with five series, else the first.
void TAdjustForm1::Prepare() {
    Workspace& ws = ProgramWorkspace();
    Caption = " Series Adjustment: " + FileNameOnly(ws.CurrentFileName);
    SourceFile = ws.CurrentFileName;
    Options.PeriodBegin = NormBeg;
    Options.PeriodEnd = NormEnd;
    Options.Averages = NormChecked;
    OneForZeroRatios = RatiosOne_00;
    PairMode = ws.SeriesMode != 0 && !IsSingleMode(ws.SeriesMode);
    if (PairMode) {
        if (IsDifferencesMode(ws.SeriesMode)) Options.Choice = C::PairDifferences;
        if (IsRatiosMode(ws.SeriesMode)) Options.Choice = C::PairRatios;
    }
    Tabs.clear();
    if (ws.SeriesCount > 0) {
        for (int i = 1; i <= ws.SeriesCount; ++i) Tabs.push_back((i < 10 ? " " : "") + std::to_string(i));
        Tab = 0;
        if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= ws.SeriesCount) Tab = ws.SelectedSeriesNo - 1;
        else if (ws.UseSeasonalAggregates && ws.SeriesCount == 5) Tab = 4;
    }
    // The years of the data (of the last series of a file), whatever the
    // kind of data: a monthly series of 1951-2010 ends in 2010.
    PeriodDataYears(ws, ws.SeriesCount > 0 ? ws.SeriesCount : 0, FirstYear, LastYear);
    // Fills ValueText for the initial choice and period before the first round.
    RadioButtonClick();
}

// Multiply without averages gets a default of "0.1" when Dec_Places is 1 and "10" otherwise, while
// Add keeps its text. Other choices clear the value, except Normalize with "Certain period".
void TAdjustForm1::RadioButtonClick() {
    if (AddOrMultiply(Options.Choice)) {
        if (!Options.Averages && Options.Choice == C::Multiply) Options.ValueText = Dec_Places == 1 ? "0.1" : "10";
    } else if (!(Options.Choice == C::Normalize && Options.CertainPeriod)) {
        Options.ValueText.clear();
    }
    CheckBox1Click();
}

// Storing Averages in NormChecked makes the next window open with the same setting.
// ShowAverageValue takes a 1-based series number, hence Tab + 1.
void TAdjustForm1::CheckBox1Click() {
    if (AddOrMultiply(Options.Choice)) NormChecked = Options.Averages;
    if (Options.Choice == C::Normalize && !Options.CertainPeriod) Options.ValueText.clear();
    ShowAverageValue(Tab + 1);
}

// The value is recomputed only for period-based choices; otherwise the text stays as
// RadioButtonClick left it. Without tabs, series 0 is passed. The problem text is ignored here.
void TAdjustForm1::ShowAverageValue(int series) {
    const bool fromPeriod = (AddOrMultiply(Options.Choice) && Options.Averages) ||
                            (Options.Choice == C::Normalize && Options.CertainPeriod);
    if (!fromPeriod) return;
    std::string problem;
    // A period without a usable value leaves the field empty; "&Adjust"
    // then says why.
    Options.ValueText = PeriodValueText(Options, ProgramWorkspace(), Tabs.empty() ? 0 : series, problem);
}

// The stored NormBeg and NormEnd keep the entered years, truncated (1950.7 gives 1950), before any
// clamping. Only the period in Options goes through ClampYearsToData with the data years.
void TAdjustForm1::SetYears3Click() {
    double v1 = Options.PeriodBegin, v2 = Options.PeriodEnd;
    if (!QueryTwoValues(10, v1, v2, TwoYearsRules())) return;
    NormBeg = int32_t(std::trunc(v1));
    NormEnd = int32_t(std::trunc(v2));
    ClampYearsToData(FirstYear, LastYear, v1, v2, Options.PeriodBegin, Options.PeriodEnd);
    CheckBox1Click();
}

// The tab is 0-based, and k past the last tab wraps to 1. The workspace selection changes even
// when the window then closes because another file has become current.
void TAdjustForm1::NaAdjustTabs(int tab) {
    Workspace& ws = ProgramWorkspace();
    int k = tab + 1;
    if (k > int(Tabs.size())) k = 1;
    ws.SelectedSeriesNo = uint8_t(k);
    Tab = k - 1;
    if (ws.CurrentFileName != SourceFile) {
        Warn(" Source file for the data is not actual! \n The form  will by closed ");
        Closed = true;
        return;
    }
    ShowAverageValue(k);
}

// Works on a copy, so KeepValueField never reaches Options. Without tabs, series 0 is adjusted. On
// failure a warning appears only when a problem text came back.
void TAdjustForm1::Adjust1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        RatiosOne_00 = OneForZeroRatios;
        PeriodAdjustOptions o = Options;
        o.KeepValueField = true;
        std::string problem;
        if (!AdjustShownSeries(ws, o, Tabs.empty() ? 0 : Tab + 1, problem)) {
            if (!problem.empty()) Warn(problem);
            return;
        }
        // After a pair operation the window leaves pair mode, and SourceFile follows the new
        // current file, so that a later tab switch does not close the window.
        if (PeriodAdjustOperation(o) == OpPairDifference || PeriodAdjustOperation(o) == OpPairRatio) {
            RefreshController();
            PairMode = false;
            SourceFile = ws.CurrentFileName;
        } else {
            // Differencing drops the first value: the period shown follows.
            OpenDataChanged();
        }
        CheckBox1Click();
        // A file without tabs closes after one adjustment.
        if (Tabs.empty()) Closed = true;
    } catch (const std::exception& e) {
        ReportException(true, "fAdjust.Adjust1Click...", e);
    }
}

// CheckBox1Click runs first to refresh ValueText from the shown tab before every series is
// adjusted. A refused adjustment leaves the window open; success or an exception closes it.
void TAdjustForm1::AdjustAll2Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        RatiosOne_00 = OneForZeroRatios;
        CheckBox1Click();
        std::vector<std::string> report;
        std::string problem;
        if (!AdjustAllSeriesByPeriod(ws, Options, report, problem)) {
            if (!problem.empty()) Warn(problem);
            return;
        }
        const uint8_t op = PeriodAdjustOperation(Options);
        if (op == OpPairDifference || op == OpPairRatio) {
            RefreshController();
        } else {
            OpenDataChanged();
        }
        if (op == OpAdd || op == OpMultiply || op == OpScale) {
            // Only for adding, multiplying or scaling is a report shown, without its first line,
            // in an editor marked unmodified.
            report.erase(report.begin());
            if (TEditForm* out = ShowResultText("Adjustement of all series - Report", report)) out->SetModified(false);
        }
        CheckBox1Click();
        Closed = true;
    } catch (const std::exception& e) {
        ReportException(true, "fadjust.AdjustAll2Click...", e);
        Closed = true;
    }
}

// The choice and the two period flags are saved before FromModel so that "Option" can tell what
// changed. A new choice runs RadioButtonClick and a changed period flag runs CheckBox1Click; other
// check boxes are only stored.
void TAdjustForm1::Run() {
    RegisterForm();
    platform::FormModel model;
    while (!Closed) {
        ToModel(*this, model);
        if (!platform::RunForm(AdjustFormName, model)) break;
        const C before = Options.Choice;
        const bool averages = Options.Averages, certain = Options.CertainPeriod;
        FromModel(model, *this);
        const std::string action = model.get("Action");
        if (action == "Adjust") Adjust1Click();
        else if (action == "AdjustAll") { if (!Tabs.empty()) AdjustAll2Click(); }
        else if (action == "SetYears") SetYears3Click();
        else if (action == "Tab") NaAdjustTabs(std::stoi(model.get("Tab", "0")));
        else if (action == "Option") {
            if (Options.Choice != before) RadioButtonClick();
            else if (Options.Averages != averages || Options.CertainPeriod != certain) CheckBox1Click();
        } else break;
    }
}

// Returns silently when there is no current file, FileKind is 0, or there is no series.
void Adjust() {
    Workspace& ws = ProgramWorkspace();
    try {
        if (ws.CurrentFileName.empty() || ws.FileKind == 0 || (!ws.CurrentSeries && ws.SeriesCount <= 0)) return;
        // A cell edited in an open data table belongs to the data being
        // adjusted: it goes in first (the data are marked modified), so that
        // the averages shown include it and it is adjusted with the others.
        // Applied afterwards it would no longer fit a series that
        // differencing or a pair adjustment has reshaped, and would be lost.
        ApplyTableEdits();
        TAdjustForm1 w;
        w.Prepare();
        w.Run();
    } catch (const std::exception& e) {
        ReportException(true, "fAdjust.Adjust...", e);
    }
}

// Binds the "Adjust1" command to Adjust.
void RegisterPeriodAdjustmentCommands() { RegisterCommand("Adjust1", Adjust); }
