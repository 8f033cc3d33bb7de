/*
 * Runs the window that completes missing values as a loop of form rounds. ToModel copies the
 * TReplaceForm1 state into a FormModel, and the registered Qt dialog RunQtForm builds its widgets
 * from those fields. The button pressed comes back in "Action", and Run passes it to the matching
 * click handler, which changes the state before the form is shown again. GoReplace is the menu
 * entry: it refuses single-series mode, applies table edits, then calls Prepare and Run in that
 * order. BitBtnGoClick does the completion and marks the data modified only when at least one
 * value was completed.
 */
#include "analysis/windows/missing_completion_window.h"
#include "core/modes.h"

#include "analysis/missing_completion.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "ui/data_table.h"
#include "ui/commands.h"
#include "ui/query_dialogs.h"
#include "ui/qt_helpers.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "homogeneity/adjustment.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

const char* const ReplaceFormName = "TReplaceForm1";

namespace {

// RadioButton5 and BitBtn2 both follow CertainPeriod, so "Set Years" is enabled only while
// "Certain Period only" is chosen. The model is reused across rounds, so Action is reset here to
// keep the last round's button from being read again.
void ToModel(const TReplaceForm1& w, platform::FormModel& m) {
    m.fields["Caption"] = "Complete Missing Values";
    m.fields["RadioButton5"] = w.CertainPeriod ? "1" : "0";
    m.fields["BitBtn2"] = w.CertainPeriod ? "1" : "0";
    m.fields["LabelYears"] = w.LabelYears;
    m.fields["LabelRefSer"] = w.LabelRefSer;
    m.fields["LabelCompleteSer"] = w.LabelCompleteSer;
    m.fields["BitBtnGo"] = w.GoVisible ? "1" : "0";
    m.fields["Memo1Visible"] = w.ResultsVisible ? "1" : "0";
    m.fields["Memo1"] = w.Memo;
    m.fields["Width"] = std::to_string(w.Width);
    m.fields["Height"] = std::to_string(w.Height);
    m.fields["Action"] = "";
}

// Every active button, radio clicks included, stores its action and accepts, so each click closes
// the dialog and Run draws it again from the new state. Close rejects, which makes the call return
// false and ends Run. Width and Height fall back to 365 by 295 when absent.
bool RunQtForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("ReplaceForm1");
    dlg.setWindowTitle(qs(model.get("Caption")));
    dlg.resize(std::stoi(model.get("Width", "365")), std::stoi(model.get("Height", "295")));
    auto* grid = new QGridLayout(&dlg);
    auto* title = new QLabel("Completing missing values", &dlg);
    title->setObjectName("Label1");
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(new QLabel("For calculation of average use: ", &dlg), 1, 0, 1, 3);
    auto* rb4 = new QRadioButton("&Whole Period of the Series", &dlg);
    rb4->setObjectName("RadioButton4");
    auto* rb5 = new QRadioButton("Certain &Period only", &dlg);
    rb5->setObjectName("RadioButton5");
    auto* rb6 = new QRadioButton("20 years before and after Missing &Value", &dlg);
    rb6->setObjectName("RadioButton6");
    // The third radio button and "Set Length" are always disabled, so they can never produce an
    // action.
    rb6->setEnabled(false);
    (model.get("RadioButton5") == "1" ? rb5 : rb4)->setChecked(true);
    auto* setYears = new QPushButton("Set &Years", &dlg);
    setYears->setObjectName("BitBtn2");
    setYears->setEnabled(model.get("BitBtn2") == "1");
    auto* setLength = new QPushButton("Set &Length", &dlg);
    setLength->setObjectName("BitBtn1");
    setLength->setEnabled(false);
    grid->addWidget(rb4, 2, 0, 1, 3);
    grid->addWidget(rb5, 3, 0, 1, 2);
    grid->addWidget(setYears, 3, 2);
    grid->addWidget(rb6, 4, 0, 1, 2);
    grid->addWidget(setLength, 4, 2);
    grid->addWidget(new QLabel("Average for period:", &dlg), 5, 0);
    auto* years = new QLabel(qs(model.get("LabelYears")), &dlg);
    years->setObjectName("LabelYears");
    grid->addWidget(years, 5, 1, 1, 2);
    grid->addWidget(new QLabel("Reference Series: ", &dlg), 6, 0);
    auto* ref = new QLabel(qs(model.get("LabelRefSer")), &dlg);
    ref->setObjectName("LabelRefSer");
    grid->addWidget(ref, 6, 1, 1, 2);
    grid->addWidget(new QLabel("Series to be Completed: ", &dlg), 7, 0);
    auto* can = new QLabel(qs(model.get("LabelCompleteSer")), &dlg);
    can->setObjectName("LabelCompleteSer");
    grid->addWidget(can, 7, 1, 1, 2);
    auto* go = new QPushButton("&Go", &dlg);
    go->setObjectName("BitBtnGo");
    go->setVisible(model.get("BitBtnGo") == "1");
    auto* close = new QPushButton("Close", &dlg);
    close->setObjectName("BitBtn4");
    grid->addWidget(go, 8, 1);
    grid->addWidget(close, 8, 2);
    // The results label and memo stay hidden until a Go sets ResultsVisible. They take column 3,
    // rows 1 to 8, beside the controls.
    const bool results = model.get("Memo1Visible") == "1";
    auto* resLabel = new QLabel("Results", &dlg);
    resLabel->setObjectName("LabelResult");
    resLabel->setVisible(results);
    auto* memo = new QPlainTextEdit(qs(model.get("Memo1")), &dlg);
    memo->setObjectName("Memo1");
    memo->setVisible(results);
    grid->addWidget(resLabel, 0, 3);
    grid->addWidget(memo, 1, 3, 8, 1);
    // The lambda captures model and dlg by reference; both live until exec returns, which is the
    // only time the lambda can run.
    auto finish = [&](const char* action) {
        model.fields["Action"] = action;
        dlg.accept();
    };
    QObject::connect(rb4, &QRadioButton::clicked, &dlg, [&] { finish("Whole"); });
    QObject::connect(rb5, &QRadioButton::clicked, &dlg, [&] { finish("Certain"); });
    QObject::connect(setYears, &QPushButton::clicked, &dlg, [&] { finish("SetYears"); });
    QObject::connect(go, &QPushButton::clicked, &dlg, [&] { finish("Go"); });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    return dlg.exec() == QDialog::Accepted;
}

// The static flag makes the registration happen once, although Run calls this every time a window
// opens.
void RegisterForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(ReplaceFormName, RunQtForm);
}

} // namespace

// With several series in a file, series 1 supplies the axis; otherwise the current series does.
// SeriesLength is 0 when there is no series. The period starts as the full data years, and the
// labels show only the file names of the merged pair.
void TReplaceForm1::Prepare() {
    const Workspace& ws = ProgramWorkspace();
    Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
    SeriesLength = s ? s->Index : 0;
    Axis = SeriesAxis(s, ws);
    FirstYear = Axis.FirstDataYear();
    LastYear = Axis.LastDataYear(SeriesLength);
    PeriodBegin = FirstYear;
    PeriodEnd = LastYear;
    LabelYears = YearsText(PeriodBegin, PeriodEnd);
    LabelRefSer = FileNameOnly(ws.PairFirstFile);
    LabelCompleteSer = FileNameOnly(ws.PairSecondFile);
}

// This does nothing while CertainPeriod is set. For the "Certain" action the period therefore
// stays as it last was, while "Whole" resets it to the full data years.
void TReplaceForm1::RadioButton4Click() {
    if (!CertainPeriod) {
        PeriodBegin = FirstYear;
        PeriodEnd = LastYear;
        LabelYears = YearsText(PeriodBegin, PeriodEnd);
    }
}

// The query starts at the current period; a cancel leaves it unchanged. The answers become the
// period only after passing through ClampCompletionPeriod with the axis and length.
void TReplaceForm1::BitBtn2Click() {
    double v1 = PeriodBegin, v2 = PeriodEnd;
    if (!QueryTwoValues(10, v1, v2, TwoYearsRules())) return;
    ClampCompletionPeriod(Axis, SeriesLength, v1, v2, PeriodBegin, PeriodEnd);
    LabelYears = YearsText(PeriodBegin, PeriodEnd);
}

void TReplaceForm1::BitBtnGoClick() {
    try {
        Workspace& ws = ProgramWorkspace();
        std::string nothingDone;
        ReplaceLines = CompleteMissingValues(ws, PeriodBegin, PeriodEnd, Count, &nothingDone);
        Memo.clear();
        // The loop starts at index 1, so the first returned line never reaches the memo.
        for (size_t i = 1; i < ReplaceLines.size(); ++i) Memo += ReplaceLines[i] + "\n";
        // Width 681 makes room for the results column, which the next round's dialog then shows.
        Width = 681;
        ResultsVisible = true;
        if (Count == 0) {
            // Nothing completed: the data stay as they were, unmarked, and no
            // working copy is written; the user hears why.
            platform::ShowInfo(nothingDone + "\r The series have not been changed. ");
            return;
        }
        platform::ShowInfo(" Series has/have been changed; \r to make changes permanent  save the series into file ");
        // The working copy; it never replaces an open file (it takes another name).
        SaveAdjustedData(ws);
        ws.DataModified = true;
        OpenDataChanged();
        // Hiding Go lets a window complete values at most once, because Run ignores "Go" while
        // GoVisible is false. When Count is 0, Go stays visible so another period can be tried.
        GoVisible = false;
    } catch (const std::exception& e) {
        // An error is reported and Run's loop goes on, so the window stays open.
        ReportException(true, "fReplace.BitBtnOKClick...", e);
    }
}

// RunForm returning false ends the loop, and so does any action not handled here.
void TReplaceForm1::Run() {
    RegisterForm();
    platform::FormModel model;
    for (;;) {
        ToModel(*this, model);
        if (!platform::RunForm(ReplaceFormName, model)) break;
        const std::string action = model.get("Action");
        // A hidden or disabled button does nothing.
        if (action == "Go") { if (GoVisible) BitBtnGoClick(); }
        else if (action == "SetYears") { if (CertainPeriod) BitBtn2Click(); }
        else if (action == "Whole") { CertainPeriod = false; RadioButton4Click(); }
        else if (action == "Certain") { CertainPeriod = true; RadioButton4Click(); }
        else break;
    }
}

// A single-series mode is rejected before any window state is prepared.
void GoReplace() {
    try {
        if (IsSingleMode(ProgramWorkspace().SeriesMode)) {
            platform::MessageDlg(platform::DlgKind::Warning,
                                 "Merge \"Reference Series\" and \"Series to be Completed\" before running this! ",
                                 platform::Buttons::OK);
            return;
        }
        // A cell edited in an open data table goes into the data first: a
        // value typed into a gap is then no longer a gap to complete.
        ApplyTableEdits();
        TReplaceForm1 w;
        w.Prepare();
        w.Run();
    } catch (const std::exception& e) {
        ReportException(true, "fReplace.GoReplace...", e);
    }
}

// Binds the "ReplaceMissingValues1" command to GoReplace.
void RegisterMissingCompletionCommands() { RegisterCommand("ReplaceMissingValues1", GoReplace); }
