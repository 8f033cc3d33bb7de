/*
 * Runs the "Create Reference Series" window. UtvorRefRadu builds a TRefSerForm1, scans the open
 * files with UtvorRefRaduGo, and then Run shows the registered Qt form in a loop. On each pass
 * ToModel writes the window's state into string fields. RunQtForm builds a dialog from those
 * fields and writes back the chosen method, the two check boxes and an Action. Run passes that
 * action to the click handlers, which change Files, Scan, the period, Report and Computed. Once
 * Computed is set the choices are locked and the report memo is shown, so only "Refresh" (a new
 * scan) allows another computation.
 */
#include "analysis/windows/reference_series_window.h"

#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/working_file.h"
#include "core/writers.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"
#include "ui/query_dialogs.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <exception>
#include <memory>

const char* const RefSerFormName = "TRefSerForm1";

namespace {

// Radio-button captions: index i is method i+1, the value kept in Method and used as the button id
// in RunQtForm.
const char* const kMethods[] = {"Simple &Average", "Simple Average - De&viations ",
                                "Weighted Average - Correlations - &Differences (SNHT)",
                                "Weighted Average - Correlations - &Ratios (SNHT)"};

// Report headings, picked by the clamped Method at the end of BitBtn1OKClick.
const char* const kHeadings[] = {"Simple Average from All Files:", "Simple Average from All Files - Deviations from Mean:",
                                 "Weighted Average (from Correlations) - Differences:",
                                 "Weighted Average (from Correlations) - Ratios:"};

// The form model carries booleans as "1" or "0"; RunQtForm's on() tests for "1".
std::string Flag(bool b) { return b ? "1" : "0"; }

// Counts years inclusively: 1950 to 1990 gives "(41 y.)". The unset period 0 to 0 gives "(0 y.)"
// rather than 1.
std::string YearsLabel(int32_t from, int32_t to) {
    return "(" + std::to_string(from == 0 && to == 0 ? 0 : to - from + 1) + " y.)";
}

// Turns a dialog value into a year. NaN, infinities and magnitudes above 1e9 become 0, so the
// int32 cast cannot overflow. Fractions are cut toward zero: 1990.7 gives 1990 and -3.5 gives -3.
int32_t Truncated(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
    return int32_t(std::trunc(v));
}

// Rebuilds every field from nothing, so no field of the previous pass survives. The weighted
// methods 3 and 4 show one file fewer: 5 files with method 3 show 4. The form widens from 345 to
// 690 only once a report exists, to make room for the memo.
void ToModel(const TRefSerForm1& w, platform::FormModel& m) {
    const bool weighted = w.Method == 3 || w.Method == 4;
    const auto& s = w.Scan;
    m.fields.clear();
    m.fields["Caption"] = w.Caption;
    m.fields["Width"] = w.Computed ? "690" : "345";
    m.fields["Height"] = "340";
    m.fields["Label5"] = std::to_string(weighted ? s.FileCount - 1 : s.FileCount);
    m.fields["Label6"] = std::to_string(s.MinSeriesCount);
    m.fields["Label7"] = std::to_string(w.CommonStart);
    m.fields["Label8"] = std::to_string(w.CommonEnd);
    m.fields["Label17"] = YearsLabel(w.CommonStart, w.CommonEnd);
    m.fields["Label14"] = std::to_string(s.WholeStart);
    m.fields["Label16"] = std::to_string(s.WholeEnd);
    m.fields["Label18"] = YearsLabel(s.WholeStart, s.WholeEnd);
    // CandidateIndex counts from 1; 0 means no candidate and leaves the name blank.
    m.fields["Label10"] = s.CandidateIndex > 0 ? FileNameOnly(w.Files[size_t(s.CandidateIndex - 1)].Name) : "";
    m.fields["Label9Visible"] = Flag(weighted);
    m.fields["Method"] = std::to_string(w.Method);
    m.fields["CheckBox1wholeper"] = Flag(w.WholePeriod);
    m.fields["CheckBox2omit"] = Flag(w.AllCases);
    m.fields["MethodsEnabled"] = Flag(!w.Computed);
    m.fields["BitBtn1OK"] = Flag(!w.Computed);
    m.fields["Button1"] = Flag(w.Computed);
    m.fields["ResultsVisible"] = Flag(w.Computed);
    std::string memo;
    for (size_t i = 0; i < w.Report.size(); ++i) memo += (i ? "\n" : "") + w.Report[i];
    m.fields["Memo1"] = memo;
    // Cleared on every pass; RunQtForm sets it only when a button or a radio button accepts the
    // dialog.
    m.fields["Action"] = "";
}

// Builds the dialog from the model's strings. It returns false when the dialog is closed with
// Close or Esc. Every other button, and every radio button, accepts the dialog with an Action so
// that Run can act and show it again. Widgets are parented to dlg and go with it. std::stoi throws
// on a Width or Height that is not a number.
bool RunQtForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("RefSerForm1");
    dlg.setWindowTitle(qs(model.get("Caption")));
    dlg.resize(std::stoi(model.get("Width", "345")), std::stoi(model.get("Height", "340")));
    auto* grid = new QGridLayout(&dlg);
    // on and finish capture by reference; they are called only while dlg.exec runs inside this
    // function.
    auto on = [&](const char* key) { return model.get(key) == "1"; };
    auto finish = [&](const char* action) {
        model.fields["Action"] = action;
        dlg.accept();
    };
    auto label = [&](const std::string& text, int r, int c, const char* name = nullptr) {
        auto* l = new QLabel(qs(text), &dlg);
        if (name) l->setObjectName(name);
        grid->addWidget(l, r, c);
        return l;
    };
    label("Number of Files:", 0, 0);
    label(model.get("Label5"), 0, 1, "Label5");
    label("Number of Series:", 1, 0);
    label(model.get("Label6"), 1, 1, "Label6");
    label("Common Period:", 2, 0);
    label("Start Year: " + model.get("Label7"), 2, 1, "Label7");
    label("End  Year: " + model.get("Label8"), 2, 2, "Label8");
    label(model.get("Label17"), 2, 3, "Label17");
    label("Whole Period:", 3, 0);
    label("Start Year: " + model.get("Label14"), 3, 1, "Label14");
    label("End  Year: " + model.get("Label16"), 3, 2, "Label16");
    label(model.get("Label18"), 3, 3, "Label18");
    label("Comparative File:", 4, 0)->setVisible(on("Label9Visible"));
    label(model.get("Label10"), 4, 1, "Label10")->setVisible(on("Label9Visible"));
    auto* group = new QButtonGroup(&dlg);
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(kMethods[i], &dlg);
        rb->setObjectName(QString("RadioButton%1").arg(i + 1));
        rb->setToolTip("Select Method for Creating Reference Series");
        rb->setChecked(model.get("Method") == std::to_string(i + 1));
        rb->setEnabled(on("MethodsEnabled"));
        group->addButton(rb, i + 1);
        grid->addWidget(rb, 5 + i, 0, 1, 4);
        // Picking a method ends the dialog with "Option". Run then stores the choice and shows the
        // form again, so the labels that depend on the method (file count, comparative file) are
        // brought up to date.
        QObject::connect(rb, &QRadioButton::clicked, &dlg, [&finish] { finish("Option"); });
    }
    auto* whole = new QCheckBox("Calculate for &whole period", &dlg);
    whole->setObjectName("CheckBox1wholeper");
    whole->setChecked(on("CheckBox1wholeper"));
    auto* omit = new QCheckBox("All possible &cases", &dlg);
    omit->setObjectName("CheckBox2omit");
    omit->setChecked(on("CheckBox2omit"));
    // Method and period choices are frozen once a report exists, together with "Adj&ust Y." below.
    for (QCheckBox* b : {whole, omit}) b->setEnabled(on("MethodsEnabled"));
    grid->addWidget(whole, 9, 0, 1, 2);
    grid->addWidget(omit, 9, 2, 1, 2);
    auto button = [&](const char* caption, const char* name, int c, const char* action, bool visible) {
        auto* b = new QPushButton(caption, &dlg);
        b->setObjectName(name);
        b->setVisible(visible);
        grid->addWidget(b, 10, c);
        QObject::connect(b, &QPushButton::clicked, &dlg, [&finish, action] { finish(action); });
        return b;
    };
    button("Adj&ust Y.", "BitBtn3", 0, "AdjustYears", on("MethodsEnabled"));
    // OK and Refresh share column 1; which one shows depends on Computed, so exactly one is
    // visible.
    button("OK", "BitBtn1OK", 1, "OK", on("BitBtn1OK"));
    button("Re&fresh", "Button1", 1, "Refresh", on("Button1"));
    button("&Plot  ", "BitBtn4", 2, "Plot", true);
    button("&Save", "BitBtn5", 3, "Save", true);
    auto* close = new QPushButton("&Close", &dlg);
    close->setObjectName("BitBtn2");
    grid->addWidget(close, 11, 3);
    // Close rejects the dialog, which makes Run leave its loop.
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    if (on("ResultsVisible")) {
        grid->addWidget(new QLabel("Results", &dlg), 0, 4);
        auto* memo = new QPlainTextEdit(qs(model.get("Memo1")), &dlg);
        memo->setObjectName("Memo1");
        memo->setReadOnly(true);
        grid->addWidget(memo, 1, 4, 11, 1);
    }
    // Controls are read back only after an accepted run.
    if (dlg.exec() != QDialog::Accepted) return false;
    // checkedId is -1 when no radio button is checked (a Method outside 1..4 in the model); max
    // turns that into method 1.
    model.fields["Method"] = std::to_string(std::max(1, group->checkedId()));
    model.fields["CheckBox1wholeper"] = Flag(whole->isChecked());
    model.fields["CheckBox2omit"] = Flag(omit->isChecked());
    return true;
}

// Registers the builder once per process; later windows reuse it.
void RegisterForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(RefSerFormName, RunQtForm);
}

void Inform(const std::string& text) {
    platform::MessageDlg(platform::DlgKind::Information, text, platform::Buttons::OK);
}
void Warn(const std::string& text) { platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK); }

// Lets Esc stop a long loop of this window.
std::function<bool()> StopOf(std::unique_ptr<BusyJob>& job) {
    Workspace& ws = ProgramWorkspace();
    // Outside an interactive run nothing can be pressed, so no job is made and the stop test
    // always answers false.
    if (!ws.InteractiveRun) return [] { return false; };
    // The caller's pointer owns the job, and the returned lambda keeps only the raw pointer. The
    // lambda must therefore not be called after the caller resets or drops job.
    job = std::make_unique<BusyJob>(nullptr, "Create Reference Series");
    BusyJob* j = job.get();
    // step() returning false means the user asked to stop.
    return [j] { return !j->step(); };
}

} // namespace

// Rereads every open file into the window's own Files and scans them again. It resets Computed and
// Report, so the form returns to its choice state. Returns false, and the window then closes, on
// fewer than two files, a stop, a read or scan failure, or an exception.
bool TRefSerForm1::UtvorRefRaduGo() {
    try {
        const Workspace& ws = ProgramWorkspace();
        Files.clear();
        Computed = false;
        Report.clear();
        Caption = "Create Reference Series";
        std::vector<std::string> names = ws.OpenFiles;
        if (names.size() < 2) {
            Warn(" First open all needed files for creating reference series (at least two) ! ");
            return false;
        }
        // Files beyond ReferenceMaxFiles are dropped after the warning; the run goes on with the
        // first ones.
        if (names.size() > size_t(ReferenceMaxFiles)) {
            Warn(" You can work with at most " + std::to_string(ReferenceMaxFiles) + " Series!");
            names.resize(size_t(ReferenceMaxFiles));
        }
        // Passed counting from 1, the same numbering as Scan.CandidateIndex.
        const int32_t candidate = ws.ActiveFile + 1;
        std::unique_ptr<BusyJob> job;
        // The busy job lives in job until this function returns, which covers both the reading
        // loop and the scan.
        const auto stop = StopOf(job);
        Files.resize(names.size());
        std::string problem;
        for (size_t i = 0; i < names.size(); ++i) {
            if (stop()) return false;
            if (!ReadReferenceFile(names[i], ws, Files[i], problem)) {
                Inform(problem);
                return false;
            }
        }
        if (!ScanReferenceFiles(Files, candidate, Scan, problem)) {
            Inform(problem);
            return false;
        }
        // The common period starts as the scanned one; BitBtn3Click may change it later.
        CommonStart = Scan.CommonStart;
        CommonEnd = Scan.CommonEnd;
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "fRefSer.UtvorRefRaduGo...", e);
        return false;
    }
}

// Asks for a new common period, prefilled with the current one. A start before the whole period
// sets both ends to 0. BitBtn1OKClick then finds no common period, since 0 - 0 < 1.
void TRefSerForm1::BitBtn3Click() {
    double v1 = CommonStart, v2 = CommonEnd;
    if (!QueryTwoValues(11, v1, v2, TwoYearsRules())) return;
    CommonStart = Truncated(v1);
    CommonEnd = Truncated(v2);
    if (CommonStart < Scan.WholeStart) CommonStart = CommonEnd = 0;
}

// Sets Computed first, so every early return still shows the report and locks the choices. The
// report is built as: the scan's lines, the candidate line, blank lines, the computation's lines,
// the notes and the save results. At the end the first line is replaced by the method's heading.
void TRefSerForm1::BitBtn1OKClick() {
    try {
        WaitCursor wait;
        Computed = true;
        const bool weighted = Method == 3 || Method == 4;
        Report = Scan.ReportLines;
        // Example: a common period of 1961-1961 gives 0 < 1 and stops here with the note.
        if (Scan.MinSeriesCount < 1 || CommonEnd - CommonStart < 1) {
            Report.push_back("No Period in Common");
            return;
        }
        if (Scan.CandidateIndex > 0) {
            const std::string line = weighted ? ">" + Scan.CandidateLine + "  (Comparative File for Correlations)"
                                              : " " + Scan.CandidateLine;
            // Inserted after the first 2 + CandidateIndex lines, or at the end if the report is
            // shorter; candidate 3 goes in at position 5. Weighted methods mark it with ">".
            Report.insert(Report.begin() + std::min<ptrdiff_t>(Report.size(), 2 + Scan.CandidateIndex), line);
        }
        Report.insert(Report.end(), 2, "");

        ReferenceOptions o;
        o.Method = Method;
        o.WholePeriod = WholePeriod;
        // "All possible cases" counts only together with the whole period.
        o.AllCases = WholePeriod && AllCases;
        o.PeriodStart = CommonStart;
        o.PeriodEnd = CommonEnd;
        o.MissingValue = Missing_Values;
        o.Decimals = Dec_Places;
        o.ReportDetails = AllowMemoOutput;
        // Every method but the simple average asks for a period again. The prompt is prefilled
        // with the scanned common period, not the adjusted one, and the answer replaces the period
        // set just above.
        if (Method != 1) {
            double p1 = Scan.CommonStart, p2 = Scan.CommonEnd;
            if (!QueryTwoValues(10, p1, p2, TwoYearsRules())) {
                // A new scan, as the window starts.
                if (!UtvorRefRaduGo()) Closed = true;
                return;
            }
            o.PeriodStart = Truncated(p1);
            o.PeriodEnd = Truncated(p2);
            // A period that shares no year with the files has no means: it
            // is refused rather than moved to a year the user did not ask for.
            if (std::max(o.PeriodStart, o.PeriodEnd) < Scan.WholeStart ||
                (o.PeriodStart > Scan.WholeEnd && o.PeriodStart <= 3000)) {
                const std::string problem = " The period " + std::to_string(o.PeriodStart) + "-" +
                                            std::to_string(o.PeriodEnd) + " holds no values of the files (" +
                                            std::to_string(Scan.WholeStart) + "-" + std::to_string(Scan.WholeEnd) +
                                            ") - nothing was calculated ";
                Report.push_back(problem);
                Warn(problem);
                return;
            }
            // A start before the data, or above 3000, moves to the first year of the data, and an
            // end before the start is raised to it. With files 1900-2000, the answer 1850-1950
            // passes the check above (1950 >= 1900) and becomes 1900-1950. A start of 3500 is not
            // refused either; it becomes 1900.
            if (o.PeriodStart < Scan.WholeStart || o.PeriodStart > 3000) o.PeriodStart = Scan.WholeStart;
            if (o.PeriodEnd < o.PeriodStart) o.PeriodEnd = o.PeriodStart;
        }
        std::unique_ptr<BusyJob> job;
        // o.Stop points into job, so the job must outlive the computation; it is reset right after
        // it.
        o.Stop = StopOf(job);
        ReferenceComputation c;
        std::string problem;
        const bool done = ComputeReferenceSeries(Files, Scan, o, c, problem);
        job.reset();
        // Lines computed before a failure still go into the report.
        Report.insert(Report.end(), c.Lines.begin(), c.Lines.end());
        if (!done) {
            // A stop by the user closes the window without a warning.
            if (c.Interrupted) {
                Closed = true;
                return;
            }
            Report.push_back(problem);
            // An empty problem still adds an empty report line, but no message box.
            if (!problem.empty()) Warn(problem);
            return;
        }
        Report.insert(Report.end(), 2, "");
        if (weighted) {
            Report.push_back("> Active file (" + std::to_string(Scan.CandidateIndex) +
                             ") was used for calculating weights (corr^2);");
            Report.push_back("  Reference series calculated as weighted mean from the other files. ");
            Report.push_back("  For calculation used deviations from means of the series. ");
            Report.push_back("  Output series adjusted to have the same mean as reference series. ");
        } else {
            Report.push_back("> Reference series was calculated from all the files.");
        }
        if (SaveResults) {
            // Written from the window's own series: the open data stay.
            // Neither file ever replaces a file the user has open: the
            // working file takes another name (the report says which), and
            // an open file chosen in the save dialog is refused and the
            // dialog asked again.
            const Workspace& ws = ProgramWorkspace();
            // counts selects the count lists, written with 0 decimals, or the reference values,
            // written with Dec_Places decimals. saved and the report take name as it stands after
            // the writer returns.
            auto write = [&](bool counts, const std::string& proposed, bool dialog, std::string& saved) {
                auto lists = ReferenceSeriesLists(c, counts);
                std::vector<Series> columns;
                for (auto& l : lists) columns.push_back(l.get());
                // When WorkingFilePath gives no path, the proposed name is used unchanged;
                // otherwise the file-name part of that path is used.
                const std::string target = WorkingFilePath(ws, proposed);
                // The writer itself refuses an open file chosen in the
                // dialog and asks again.
                std::string name = target.empty() ? proposed : FileNameOnly(target);
                const bool written =
                    UlozSeriesDoSouboru(columns, 1, counts ? 0 : Dec_Places, 1, name, dialog, ProgramWorkspace());
                if (written) {
                    saved = name;
                    Report.push_back(">      Saved to: " + name);
                    // Only the save without a dialog notes a changed name, since there the user
                    // chose no name.
                    if (!dialog && FileNameOnly(name) != proposed)
                        Report.push_back(">      (\"" + proposed + "\" is an open data file and was not written over)");
                } else {
                    Report.push_back(">      not Saved");
                }
            };
            // The reference values go through the save dialog; the counts file is written straight
            // away under its proposed name.
            write(false, "ReferenceVal.txt", true, SavedReference);
            Report.push_back("");
            Report.push_back("> Count of Values used for Calculation of Ref. Series: ");
            write(true, "Series_Count_Values.txt", false, SavedCounts);
        }
        // The first report line gives way to the method heading. Method is clamped to 1..4 so it
        // cannot index past kHeadings.
        Report.erase(Report.begin());
        Report.insert(Report.begin(), kHeadings[std::clamp<int>(Method, 1, 4) - 1]);
        Caption = "Creating Reference Series - Report";
    } catch (const std::exception& e) {
        ReportException(true, "fRefSer.BitBtnOK1Click...", e);
    }
}

// Draws one horizontal line per file across the whole period, with marks where that file has
// values. Needs at least two years and one file.
void TRefSerForm1::BitBtn4Click() {
    const int32_t years = Scan.WholeEnd - Scan.WholeStart + 1;
    if (years <= 1 || Scan.FileCount < 1) {
        Warn(" Cannot proceed! ");
        return;
    }
    try {
        PresenceTable table;
        // Row 0 and column 0 are left empty; the data start at index 1 in both directions.
        table.rows.assign(size_t(Scan.FileCount) + 1, {});
        // Row j (1-based), column t (1-based).
        for (int32_t j = 1; j <= Scan.FileCount; ++j) {
            table.rows[size_t(j)].assign(size_t(years) + 1, 0);
            for (int32_t t = 1; t <= years; ++t) table.rows[size_t(j)][size_t(t)] = Scan.Presence[size_t(j - 1)][size_t(t - 1)];
        }
        const int32_t n = Scan.FileCount;
        TGrafForm1* g = CreateGraphWindow(nullptr);
        g->setWindowTitle(" Plots of 1st Series of All Files:  ");
        // Histo and Legend are switched off for this plot and put back once it is drawn.
        const uint8_t histo = Histo;
        const bool legend = Legend;
        Histo = 0;
        Legend = false;
        // Graph-ready copies: years in X.
        auto curve = [](Series raw) {
            SeriesOwner owned(raw), ready;
            FrontaNaRokyUpr(1, owned.get(), ready.ref());
            return ready;
        };
        // The first curve sets the plot area. Its height is n + 1, plus 5 more when there are
        // fewer than 10 files: 4 files give 10, 12 files give 13.
        SeriesOwner range = curve(FrontaCislaZ2(Scan.WholeStart, years, true, n + 1 + (n < 10 ? 5 : 0)));
        if (g->NastavPlochu(100, range.get())) {
            g->GrafNorm(1, 100, range.get(), 100, 0, CurveSpareFlag);
            // Files are drawn from the top (h = n) down; each gets a line at height h and the
            // presence marks of row h.
            for (int32_t h = n; h >= 1; --h) {
                SeriesOwner line = curve(FrontaCislaZ2(Scan.WholeStart, years, false, h));
                g->GrafNorm(1, 100, line.get(), 5, 0, CurveSpareFlag);
                SeriesOwner present =
                    curve(FronaCislaZBool(table, uint8_t(std::min(h, 255)), Scan.WholeStart, h, years));
                g->GrafNorm(1, 100, present.get(), 1, 10, CurveSpareFlag);
            }
            g->RedrawGraph();
        }
        Histo = histo;
        Legend = legend;
    } catch (const std::exception& e) {
        ReportException(true, "fRefSer.BitBtn4Click...", e);
    }
}

// Writes the same presence table as the plot, indexed from 1. With a negative year count, each row
// holds only the unused column 0.
void TRefSerForm1::BitBtn5Click() {
    PresenceTable table;
    const int32_t years = Scan.WholeEnd - Scan.WholeStart + 1;
    table.rows.assign(size_t(Scan.FileCount) + 1, {});
    for (int32_t j = 1; j <= Scan.FileCount; ++j) {
        table.rows[size_t(j)].assign(size_t(std::max(years, 0)) + 1, 0);
        for (int32_t t = 1; t <= years; ++t) table.rows[size_t(j)][size_t(t)] = Scan.Presence[size_t(j - 1)][size_t(t - 1)];
    }
    // The file count is capped at 255 to fit the 8-bit parameter.
    UlozPoleDoSoub(table, uint8_t(std::min(Scan.FileCount, 255)), Scan.WholeStart, years);
}

// Shows the form until it is closed, an unknown action arrives, or a handler sets Closed. Choices
// are taken from the form only before computing, since the controls are disabled afterwards.
void TRefSerForm1::Run() {
    RegisterForm();
    platform::FormModel model;
    while (!Closed) {
        ToModel(*this, model);
        if (!platform::RunForm(RefSerFormName, model)) break;
        if (!Computed) {
            // A missing or unreadable method falls back to 2; any other value is clamped to 1..4.
            Method = uint8_t(std::clamp(ParseInteger(model.get("Method")).value_or(2), 1LL, 4LL));
            WholePeriod = model.get("CheckBox1wholeper") == "1";
            AllCases = model.get("CheckBox2omit") == "1";
        }
        const std::string action = model.get("Action");
        // After computing, OK and Adjust Y. are ignored. Refresh scans again and leaves when that
        // scan fails. Option only shows the form again.
        if (action == "OK") { if (!Computed) BitBtn1OKClick(); }
        else if (action == "AdjustYears") { if (!Computed) BitBtn3Click(); }
        else if (action == "Refresh") { if (!UtvorRefRaduGo()) break; }
        else if (action == "Plot") BitBtn4Click();
        else if (action == "Save") BitBtn5Click();
        else if (action != "Option") break;
    }
}

// Shows the window only when the first scan succeeds.
void UtvorRefRadu(uint8_t saveResults) {
    try {
        TRefSerForm1 w;
        w.SaveResults = saveResults != 0;
        if (!w.UtvorRefRaduGo()) return;
        w.Run();
    } catch (const std::exception& e) {
        ReportException(true, "fRefSer.UtvorRefRadu...", e);
    }
}

void RegisterReferenceSeriesCommands() {
    // Runs only on unmerged data (mode 0 or a single-series mode); otherwise it warns.
    RegisterCommand("Average1", [] {
        const uint8_t mode = ProgramWorkspace().SeriesMode;
        if (mode == 0 || IsSingleMode(mode)) UtvorRefRadu(1);
        else Warn(" Do not merge files before runnning this! ");
    });
}
