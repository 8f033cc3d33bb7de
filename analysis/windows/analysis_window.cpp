/*
 * Runs one spectral or correlation analysis in a result window, and registers the menu commands
 * and the parameter dialog that start it. StartAnalysis fills a platform::FormModel with offered
 * parameters, runs the dialog registered under AnalysisParametersForm (the periodogram skips it),
 * reads the edited texts and creates a TAnalForm1. It then calls RunAnalysis, which shapes the
 * controls for the kind and analyses the selected series or the current one. Results live in the
 * member Result, which WriteResults prints into the memo and which Graph1Click and Save2Click
 * read. The moving-window kinds only count missing values here and hand their drawing to the
 * relief and band-map windows.
 */
#include "analysis/windows/analysis_window.h"
#include "analysis/moving_spectra.h"
#include "analysis/windows/relief_window.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <cctype>
#include <exception>

// StartAnalysis runs the form by this name and RegisterAnalysisForms registers RunDialogForm under
// it, so both must use the same constant.
const char* const AnalysisParametersForm = "TDotAnalForm1";

namespace {

namespace k = analysis_kind;

// "&&" of a caption shows one "&" in a label.
QString LabelText(const std::string& s) { return qs(s).replace("&&", "&"); }

// Linear search over a short literal list; an empty list gives false.
bool OneOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The dynamic 3D and 2D kinds that RunAnalysis turns into the small parameter-only layout of
// setCompactLayout.
bool CompactKind(uint8_t kind) {
    return OneOf(kind, {k::DynamicMesa3D, k::DynamicMesaSignificant3D, k::DynamicMesaSignificant2D,
                        k::DynamicCoherency3D, k::DynamicCoherencySignificant3D, k::DynamicCoherencySignificant2D});
}

// Fills the dialog's whole-number fields (lag, frequency count, step length, start step) from the
// offered doubles.
std::string WholeNumber(double v) { return FormatNumber(0, 0, v); }

// The graph takes every curve with its header X at 0.
Series GraphCurve(const AnalysisCurve& curve) {
    // A curve that yields no series comes back empty and untouched; callers test the result before
    // use.
    Series s = AnalysisCurveSeries(curve);
    if (s) s->X = 0.0;
    return s;
}

// Builds the parameter dialog from the model's string fields. On OK the four edit texts are
// written back into model.fields and true is returned. On Cancel or close it returns false and the
// model keeps its offered values. A visibility field counts as on only when it is exactly "1".
bool RunDialogForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("DotAnalForm1");
    dlg.setWindowTitle(qs(model.get("Caption")));
    auto* grid = new QGridLayout(&dlg);
    auto* edit1 = new QLineEdit(qs(model.get("Edit1")), &dlg);
    auto* edit4 = new QLineEdit(qs(model.get("Edit4")), &dlg);
    auto* edit2 = new QLineEdit(qs(model.get("Edit2")), &dlg);
    auto* edit3 = new QLineEdit(qs(model.get("Edit3")), &dlg);
    edit1->setObjectName("Edit1");
    edit4->setObjectName("Edit4");
    edit2->setObjectName("Edit2");
    edit3->setObjectName("Edit3");
    auto* label5 = new QLabel("&Maximum  Lag  M:", &dlg);
    label5->setBuddy(edit1);
    grid->addWidget(label5, 0, 0);
    grid->addWidget(edit1, 0, 1);
    // The non-breaking space keeps "value" and "for" on one line when the label wraps.
    grid->addWidget(new QLabel(QString("(Recommended value") + QChar(0x00A0) + "for  M  is 10-30% of length of series N)", &dlg),
                    1, 0, 1, 3);
    grid->addWidget(new QLabel("N = ", &dlg), 2, 0);
    grid->addWidget(new QLabel(qs(model.get("Label8")), &dlg), 2, 1);
    // N counts the missing values too; the analysis leaves them out.
    auto* missing = new QLabel(qs(model.get("LabelMissing")), &dlg);
    missing->setObjectName("LabelMissing");
    // MissingText gives an empty string when no value is missing, so the label only appears for a
    // positive count.
    missing->setVisible(!model.get("LabelMissing").empty());
    grid->addWidget(missing, 2, 2);
    grid->addWidget(new QLabel(qs(model.get("Label9")), &dlg), 3, 0, 1, 3);
    auto* label12 = new QLabel("Number of Calculated  &Frequencies: ", &dlg);
    label12->setBuddy(edit4);
    auto* label13 = new QLabel("(for 1 step)", &dlg);
    grid->addWidget(label12, 4, 0);
    grid->addWidget(edit4, 4, 1);
    grid->addWidget(label13, 4, 2);
    // The frequency row is shown only for the kinds that StartAnalysis marks with Edit4Visible.
    const bool freq = model.get("Edit4Visible") == "1";
    label12->setVisible(freq);
    edit4->setVisible(freq);
    label13->setVisible(model.get("Label13Visible") == "1");
    auto* label10 = new QLabel("Number of &Values for 1 Step:", &dlg);
    label10->setBuddy(edit2);
    auto* label11 = new QLabel("&Start Step  each", &dlg);
    label11->setBuddy(edit3);
    auto* label16 = new QLabel("year", &dlg);
    auto* label14 = new QLabel("(Spectral estimates will be normalized)", &dlg);
    grid->addWidget(label10, 5, 0);
    grid->addWidget(edit2, 5, 1);
    grid->addWidget(label11, 6, 0);
    grid->addWidget(edit3, 6, 1);
    grid->addWidget(label16, 6, 2);
    grid->addWidget(label14, 7, 0, 1, 3);
    // The step rows (values per step, start year, normalisation note) are shown or hidden
    // together.
    const bool steps = model.get("StepVisible") == "1";
    for (QWidget* w : {static_cast<QWidget*>(label10), static_cast<QWidget*>(edit2), static_cast<QWidget*>(label11),
                       static_cast<QWidget*>(edit3), static_cast<QWidget*>(label16), static_cast<QWidget*>(label14)})
        w->setVisible(steps);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    grid->addWidget(buttons, 8, 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Selecting the offered M lets typing replace it at once.
    edit1->selectAll();
    edit1->setFocus();
    // Returning before the copy below leaves the model's fields as they were offered.
    if (dlg.exec() != QDialog::Accepted) return false;
    model.fields["Edit1"] = edit1->text().toStdString();
    model.fields["Edit4"] = edit4->text().toStdString();
    model.fields["Edit2"] = edit2->text().toStdString();
    model.fields["Edit3"] = edit3->text().toStdString();
    return true;
}

} // namespace

// The static flag turns every call after the first into a no-op; StartAnalysis calls this on each
// launch.
void RegisterAnalysisForms() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(AnalysisParametersForm, RunDialogForm);
}

// Reuses several widgets of TTestWindowBase under this window's names, adds the lag row, the
// harmonics/frequencies group and the check boxes to ResultArea, and rewires the base's buttons to
// this window's handlers.
TAnalForm1::TAnalForm1(QWidget* parent) : TTestWindowBase(parent) {
    QWidget* body = widget();
    // The base's heading above the text holds the result heading.
    Label3 = Label1;
    Label3->setText("");
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    auto* lagRow = new QHBoxLayout;
    LagCaption = new QLabel("M =", body);
    LagValue = new QLabel(body);
    LagValue->setFont(bold);
    lagRow->addWidget(LagCaption);
    lagRow->addWidget(LagValue);
    lagRow->addStretch(1);
    ResultArea->addLayout(lagRow);

    GroupBox1 = new QGroupBox("Estimates related to ", body);
    auto* group = new QVBoxLayout(GroupBox1);
    RadioButton1 = new QRadioButton(" &Harmonics", GroupBox1);
    RadioButton2 = new QRadioButton(" &Frequencies", GroupBox1);
    // Frequencies is the starting choice; HaFr_RadioButton1Click compares this choice with
    // UseFrequencies to decide whether the result axis must be converted.
    RadioButton2->setChecked(true);
    group->addWidget(RadioButton1);
    group->addWidget(RadioButton2);
    ResultArea->addWidget(GroupBox1);

    CheckBox2 = new QCheckBox("&Normalize PS", body);
    CheckBox2->setToolTip("Maximum value will be 1");
    CheckBox4 = new QCheckBox("% &Variance", body);
    CheckBox4->setToolTip("Axis values: percentage of explained variance (depends on number of calculated frequencies)");
    CheckBox3 = new QCheckBox("Pl&ot WN", body);
    // Starts checked and hidden; RunAnalysis shows it for the kinds that use it. options() reads
    // it even when hidden, so its checked state still reaches the computation.
    CheckBox3->setChecked(true);
    CheckBox3->hide();
    CheckBox1 = new QCheckBox("Plot Confi&dence Limits 95%", body);
    CheckBox1->setChecked(true);
    CheckBox5 = new QCheckBox("Save &with Conf. Limits", body);
    // Shown later by RunAnalysis only when limits or noise curves can be plotted.
    CheckBox5->hide();
    Label15 = new QLabel(body);
    Label15->hide();
    LabelMissing = new QLabel(body);
    LabelMissing->setObjectName("LabelMissing");
    LabelMissing->hide();
    for (QWidget* w : {static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CheckBox4),
                       static_cast<QWidget*>(CheckBox3), static_cast<QWidget*>(CheckBox1),
                       static_cast<QWidget*>(CheckBox5), static_cast<QWidget*>(Label15),
                       static_cast<QWidget*>(LabelMissing)})
        ResultArea->addWidget(w);
    ResultArea->addStretch(1);

    // The base's buttons: graph, save, and its third one saves all series.
    BitBtn4 = BitBtn2;
    BitBtn4->setToolTip("Plot calculated values");
    BitBtn5 = BitBtn3;
    BitBtn5->setToolTip("Save calculated values");
    // Drops the base's connections from these buttons to this object, so each click runs only the
    // handler connected below.
    for (QPushButton* b : {Button3, BitBtn4, BitBtn5}) disconnect(b, nullptr, this, nullptr);
    Button3->setText("Save &All Series");
    Button3->setToolTip("Save calculated values for all series");
    Button3->hide();
    // Removing and reinserting moves Button3 to position 2 of the button row.
    ButtonRow->removeWidget(Button3);
    ButtonRow->insertWidget(2, Button3);

    // Only children that exist at this point get the filter; widgets added later are not covered.
    for (QWidget* w : body->findChildren<QWidget*>()) w->installEventFilter(this);

    // Every handler runs through guarded, which does nothing once the data is closed and turns an
    // exception into a warning.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { Graph1Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { guarded([this] { Save2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { SaveAll3Click(); }); });
    // Both radio buttons share one handler, which reads only RadioButton2's state.
    for (QRadioButton* r : {RadioButton1, RadioButton2})
        connect(r, &QRadioButton::clicked, this, [this] { guarded([this] { HaFr_RadioButton1Click(); }); });
    for (QCheckBox* c : {CheckBox2, CheckBox4})
        connect(c, &QCheckBox::clicked, this, [this] { guarded([this] { Norm_CheckBox2Click(); }); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox3Click(); }); });
    // Per-series callback; series indexes SeriesList directly. Moving-window kinds only refresh
    // the missing-value count here, since their computation runs in the relief windows.
    ComputeSeries = [this](int series) {
        Result.Clear();
        Series s = ProgramWorkspace().SeriesList[size_t(series)];
        if (!IsMovingWindowKind(AnalysisKind)) Analyse(s);
        else countMissing(s);
    };
}

TAnalForm1::~TAnalForm1() = default;

// Wraps a UI action: skipped when DataStillOpen() is false, and any std::exception becomes a
// warning naming its class instead of leaving the slot.
void TAnalForm1::guarded(const std::function<void()>& action) {
    try {
        if (!DataStillOpen()) return;
        action();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

// Collects the window's current parameters for ComputeAnalysis. Work points at the member work_,
// so the options must not be used after the window is gone.
AnalysisOptions TAnalForm1::options() {
    AnalysisOptions o;
    o.LagM = LagM;
    o.FreqCount = FreqCount;
    o.UseFrequencies = UseFrequencies;
    // One box serves two kinds: the "+/- Shift" of cross-correlation and the "Continuous" phase of
    // the phase angle, as RunAnalysis labels it.
    o.NegativeLags = CheckBox3->isChecked();
    o.ContinuousPhase = CheckBox3->isChecked();
    o.StatPop = Stat_Pop;
    o.MissingValue = Missing_Values;
    o.Work = &work_;
    return o;
}

// SeriesList is indexed from 1, so the tab index is shifted by one; an index outside
// 1..SeriesCount falls back to series 1. Example: SelectedTab() 2 gives k = 3, which with
// SeriesCount 2 becomes 1. Without a list the current series is used.
Series TAnalForm1::sourceSeries() const {
    Workspace& ws = ProgramWorkspace();
    if (ws.SeriesCount > 0) {
        const int k = SelectedTab() + 1;
        return ws.SeriesList[size_t(k >= 1 && k <= ws.SeriesCount ? k : 1)];
    }
    return ws.CurrentSeries;
}

// Returns false when either the result or the level curve is absent. With tell set and neither box
// checked it warns before still calling NormaliseAnalysis; unit picks scaling to a maximum of 1
// rather than percent of variance.
bool TAnalForm1::normalise(AnalysisComputation& c, bool tell) {
    if (!c.Result.Present || !c.Level.Present) return false;
    const bool unit = CheckBox2->isChecked();
    if (!unit && !CheckBox4->isChecked() && tell)
        platform::MessageDlg(platform::DlgKind::Warning, " Error while normalizing values ", platform::Buttons::OK);
    return NormaliseAnalysis(c, unit, Missing_Values);
}

// Used by SaveAll3Click: normalises only a finished computation and only once NormaliseOn is set.
AnalysisOutcome TAnalForm1::computeInto(Series series, AnalysisComputation& out, bool tellNormalising) {
    const AnalysisOutcome outcome = ComputeAnalysis(ProgramWorkspace(), AnalysisKind, series, options(), out);
    if (outcome == AnalysisOutcome::Done && NormaliseOn) normalise(out, tellNormalising);
    return outcome;
}

namespace {
// For example 3 gives "  (3 value(s) missing) "; zero or a negative count gives an empty string,
// which hides the labels that show it.
std::string MissingText(int32_t count) {
    return count > 0 ? "  (" + std::to_string(count) + " value(s) missing) " : std::string();
}
} // namespace

// Updates MissingLeftOut, which WriteResults prints above the results, and the hidden
// LabelMissing; a null series counts 0.
void TAnalForm1::countMissing(Series series) {
    // The values the computation leaves out: a node goes when either of its
    // values is missing, as every test and analysis removes them.
    MissingLeftOut = series ? ChybiPozorovani(0, series) : 0;
    LabelMissing->setText(qs(MissingText(MissingLeftOut)));
    LabelMissing->setVisible(MissingLeftOut > 0);
}

// Clears the old result, computes afresh and shows it. Locked closes the window; any other outcome
// short of Done keeps only the reason for the memo, Graph1Click and Save2Click. Normalisation is
// applied afterwards by NormaliseResults, not inside the computation.
void TAnalForm1::Analyse(Series series) {
    Result.Clear();
    DetailLines.clear();
    countMissing(series);
    AnalysisComputation c;
    LastOutcome = ComputeAnalysis(ProgramWorkspace(), AnalysisKind, series, options(), c);
    if (LastOutcome == AnalysisOutcome::Locked) {
        CloseLater();
        return;
    }
    if (LastOutcome != AnalysisOutcome::Done) {
        // No result: the window keeps why, and shows it.
        Result.Reason = c.Reason;
        WriteResults();
        return;
    }
    Result = std::move(c);
    SeriesLength = Result.N;
    // The periodogram hides the lag row, so its label is left unchanged.
    if (AnalysisKind != k::Periodogram) LagValue->setText(qs(std::to_string(Result.LagM)));
    if (NormaliseOn) NormaliseResults();
    else WriteResults();
}

// After a successful rescale the checked box is disabled; scaling to 1 also unchecks and disables
// % variance, so the two modes never stay checked together and cannot be switched back in this
// window.
void TAnalForm1::NormaliseResults() {
    if (normalise(Result, true)) {
        if (CheckBox4->isChecked()) CheckBox4->setEnabled(false);
        if (CheckBox2->isChecked()) {
            CheckBox2->setEnabled(false);
            CheckBox4->setEnabled(false);
            CheckBox4->setChecked(false);
        }
    }
    // Every computation shows its own lines, also where nothing was rescaled.
    WriteResults();
}

// The memo starts with a blank line, then the missing-value line, then the reason when there is no
// result, and then the detail lines only when AllowMemoOutput is set. DetailLines is rebuilt on
// every call from the current Result and axis choice.
void TAnalForm1::WriteResults() {
    DetailLines.clear();
    if (Result.Result.Present) {
        AnalysisLineOptions o;
        o.UseFrequencies = UseFrequencies;
        o.DecPlaces = Dec_Places;
        o.MissingValue = Missing_Values;
        o.SeriesMode = ProgramWorkspace().SeriesMode;
        DetailLines = AnalysisResultLines(AnalysisKind, Result, o);
    }
    QStringList lines;
    lines << "";
    // How many values were left out stands above the results, as in the
    // test windows.
    if (MissingLeftOut > 0) lines << qs(MissingText(MissingLeftOut));
    if (!Result.Result.Present && !Result.Reason.empty()) lines << qs(Result.Reason);
    if (AllowMemoOutput)
        for (const std::string& l : DetailLines) lines << qs(l);
    Memo1->setPlainText(lines.join('\n'));
    // Moving the cursor to the start keeps the top of the text in view after a long result.
    Memo1->moveCursor(QTextCursor::Start);
}

// Hides the result controls and reuses the lag labels and the heading to list the parameters,
// leaving only the graph button. The size scales with screen DPI: at 144 dpi f is 1.5, giving 420
// x 195.
void TAnalForm1::setCompactLayout() {
    for (QWidget* w : {static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CheckBox4),
                       static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(CheckBox1),
                       static_cast<QWidget*>(Memo1), static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(Button3)})
        w->hide();
    LagCaption->setText(qs("M = " + std::to_string(LagM)));
    LagValue->setText(qs("Frequencies: " + std::to_string(FreqCount)));
    Label3->setText(qs("For one Step: " + std::to_string(StepLength) + " years"));
    Label15->setText(qs("Starting each " + std::to_string(StartStep) + " year"));
    Label15->show();
    BitBtn4->show();
    const double f = screen() ? screen()->logicalDotsPerInch() / 96.0 : 1.0;
    resize(int(280 * f), int(130 * f));
}

// Sets the caption and heading from the kind's texts, shows or hides the controls each kind uses,
// and then starts the first computation.
void TAnalForm1::RunAnalysis() {
    Workspace& ws = ProgramWorkspace();
    const AnalysisKindTexts* texts = AnalysisTextsOf(AnalysisKind);
    const std::string title = texts ? texts->WindowTitle : "";
    SourceFile = ws.CurrentFileName;
    BaseCaption = title + ":  " + FileNameOnly(ws.CurrentFileName);
    setWindowTitle(qs(BaseCaption));
    ResultTitle = texts ? texts->ResultHeading : "";
    Label3->setText(LabelText(ResultTitle));
    LagValue->setText(qs(std::to_string(LagM)));

    const uint8_t kind = AnalysisKind;
    auto hide = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) w->hide();
    };
    // The lag-based kinds plot against lags, so UseFrequencies is cleared; the periodogram sets it
    // again below.
    if (OneOf(kind, {k::Autocorrelation, k::Periodogram, k::PartialAutocorrelation, k::CrossCorrelation})) {
        UseFrequencies = false;
        hide({CheckBox2, CheckBox4, GroupBox1});
        if (kind == k::Periodogram) {
            UseFrequencies = true;
            hide({LagCaption, LagValue, CheckBox1});
        }
        if (kind == k::PartialAutocorrelation) CheckBox1->hide();
        if (kind == k::CrossCorrelation) {
            CheckBox3->setText("+/-- Shift");
            CheckBox3->show();
        }
    } else if (kind == k::TukeySpectrum || kind == k::BlackmanTukeySpectrum) {
        CheckBox3->show();
        CheckBox1->setText("Plot RN + Confi&dence Limits 95%");
        CheckBox1->setToolTip("Plot red noise with confidence limits");
        CheckBox3->setToolTip("Plot white noise");
    } else if (kind == k::MesaSpectrum) {
        RadioButton1->setEnabled(false);
        CheckBox3->show();
        CheckBox3->setToolTip("Plot white noise");
    } else if (kind == k::BothSpectraBT || kind == k::BothSpectraMesa) {
        // Both-spectra kinds always normalise to percent of variance, with the choice locked.
        CheckBox1->setEnabled(false);
        NormaliseOn = true;
        CheckBox4->setChecked(true);
        CheckBox4->setEnabled(false);
        CheckBox2->setEnabled(false);
        RadioButton1->setEnabled(false);
    } else if (OneOf(kind, {k::CoSpectrum, k::QuadratureSpectrum, k::CrossSpectrum, k::Coherency, k::Amplitude,
                            k::PhaseAngle, k::CrossSpectrumPolar})) {
        hide({CheckBox2, CheckBox4});
        if (kind != k::Coherency && kind != k::PhaseAngle) CheckBox1->hide();
        if (kind == k::PhaseAngle) {
            CheckBox1->setText(" Plot pi - Limits");
            CheckBox3->setText("Continuous");
            CheckBox3->setChecked(false);
            CheckBox3->setToolTip("Values allowed outside interval -pi,pi");
            CheckBox3->show();
        }
        if (kind == k::CrossSpectrum || kind == k::CrossSpectrumPolar) GroupBox1->hide();
        if (kind == k::Coherency) CheckBox1->setText("Plot Confi&d. Limits 95 && 99%");
    } else if (CompactKind(kind)) {
        setCompactLayout();
    }
    // CheckBox5 shows only when a limits or noise box is not explicitly hidden and both boxes are
    // enabled; isHidden reflects hide() calls, not whether the window is on screen yet.
    CheckBox5->setVisible((!CheckBox1->isHidden() || !CheckBox3->isHidden()) && CheckBox1->isEnabled() &&
                          CheckBox3->isEnabled());

    if (ws.SeriesCount > 0) {
        ShowSeriesTabs();
        // The moving-window kinds keep no result series to save.
        Button3->setVisible(!IsMovingWindowKind(kind));
        const int tab = DefaultTab();
        {
            // The blocker keeps the tab change from emitting a signal, so the series is computed
            // once, by the SelectSeries call below.
            const QSignalBlocker block(TabSet1);
            TabSet1->setCurrentIndex(tab);
        }
        SelectSeries(tab);
    } else if (!IsMovingWindowKind(kind)) {
        Analyse(ws.CurrentSeries);
    } else if (IsMovingMesaKind(kind) || IsMovingCoherencyKind(kind)) {
        countMissing(ws.CurrentSeries);
        // A single series: the relief or band map stays, this window goes.
        showMovingWindows(ws.CurrentSeries, BaseCaption);
        CloseLater();
    }
}

// Recomputes whatever is shown now: the selected tab's series, or the current series when there is
// no list.
void TAnalForm1::recompute() {
    Workspace& ws = ProgramWorkspace();
    if (ws.SeriesCount > 0) SelectSeries(SelectedTab());
    else Analyse(ws.CurrentSeries);
}

// Converts the stored result only when the axis choice really changed, then redraws and hands over
// to Norm_CheckBox2Click, which recomputes from scratch.
void TAnalForm1::HaFr_RadioButton1Click() {
    const bool frequencies = RadioButton2->isChecked();
    if (frequencies != UseFrequencies) ConvertAnalysisAxis(Result, frequencies, Missing_Values);
    UseFrequencies = frequencies;
    WriteResults();
    Norm_CheckBox2Click();
}

// Once set, NormaliseOn is never cleared in this window; every later computation goes through
// normalise().
void TAnalForm1::Norm_CheckBox2Click() {
    NormaliseOn = true;
    recompute();
}

// Only cross-correlation and phase-angle results depend on CheckBox3, so other kinds ignore the
// click.
void TAnalForm1::CheckBox3Click() {
    if (AnalysisKind != k::CrossCorrelation && AnalysisKind != k::PhaseAngle) return;
    Analyse(sourceSeries());
}

// Returns the relief window so Graph1Click can own it; the coherency path takes no frequency
// count.
TGraf_RelForm1* TAnalForm1::showMovingWindows(Series series, const std::string& caption) {
    if (IsMovingCoherencyKind(AnalysisKind))
        return ShowMovingCoherency(AnalysisKind, series, caption, StepLength, StartStep, LagM);
    return ShowMovingMesa(AnalysisKind, series, caption, StepLength, StartStep, LagM, FreqCount);
}

// Chooses the curves to plot from the kind and the check boxes, converts them to series and draws
// them in a new graph window.
void TAnalForm1::Graph1Click() {
    Workspace& ws = ProgramWorkspace();
    // The moving-window kinds draw through their relief and band-map windows,
    // which close with this window.
    if (IsMovingMesaKind(AnalysisKind) || IsMovingCoherencyKind(AnalysisKind)) {
        if (auto* relief = showMovingWindows(sourceSeries(), windowTitle().toStdString())) Own(relief);
        return;
    }
    // Other moving-window kinds have no graph from this window.
    if (IsMovingWindowKind(AnalysisKind)) return;
    if (!Result.Result.Present) {
        if (!Result.Reason.empty()) platform::ShowInfo(Result.Reason);
        return;
    }
    TabSuffix.clear();
    if (ws.SeriesCount > 0 && TabSet1->count() > 0) {
        // Seasonal aggregates name the season of tab index + 1; otherwise the tab's own text is
        // appended.
        TabSuffix = ws.UseSeasonalAggregates
                        ? "  (" + AggregationName(AveragesSums) + " " + SeasonName(SelectedTab() + 1) + ")"
                        : "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
    }
    const uint8_t kind = AnalysisKind;
    const AnalysisKindTexts* texts = AnalysisTextsOf(kind);
    const uint8_t spectrum = UseFrequencies ? PlotFrequencySpectrum : PlotHarmonicSpectrum;
    // Lag-type curves take their x-axis kind from the harmonics/frequencies choice.
    const uint8_t lagKind = UseFrequencies ? 6 : 0;

    // One curve to draw: a pointer into Result, its plot kind, colour, line style and legend name.
    // The pointers stay valid because Result is not changed while this method runs.
    struct Plotted {
        const AnalysisCurve* curve;
        uint8_t plotKind;
        uint16_t colour, style;
        std::string name;
    };
    std::vector<Plotted> curves;
    std::string legend1, legend2;
    const bool limits = CheckBox1->isChecked(), white = CheckBox3->isChecked();
    if (kind == k::TukeySpectrum || kind == k::BlackmanTukeySpectrum) {
        curves.push_back({&Result.Result, spectrum, 1, 0, ""});
        if (limits) {
            // The Tukey kinds keep red noise in Limits[0] and white noise in Level, whereas
            // MesaSpectrum below keeps the 95% line in Level and white noise in Limits[0].
            curves.push_back({&Result.Limits[0], 10, 5, 2, "RN "});
            curves.push_back({&Result.Limits[2], 10, 5, 2, "95%"});
        }
        if (white) curves.push_back({&Result.Level, 10, 6, 2, "WN "});
    } else if (kind == k::MesaSpectrum || kind == k::Periodogram) {
        curves.push_back({&Result.Result, spectrum, 1, 0, ""});
        if (limits) curves.push_back({&Result.Level, 10, 5, 2, "95%"});
        if (white && kind == k::MesaSpectrum) curves.push_back({&Result.Limits[0], 10, 6, 2, "WN "});
    } else if (kind == k::BothSpectraBT || kind == k::BothSpectraMesa) {
        legend1 = "PS_1";
        legend2 = "PS_2";
        curves.push_back({&Result.Limits[1], spectrum, 1, 0, "PS_1"});
        curves.push_back({&Result.Limits[2], spectrum, 5, 0, "PS_2"});
    } else if (OneOf(kind, {k::Autocorrelation, k::PartialAutocorrelation, k::CrossCorrelation})) {
        legend1 = kind == k::Autocorrelation ? "AC" : kind == k::PartialAutocorrelation ? "PC" : "CC";
        curves.push_back({&Result.Result, lagKind, 1, 0, legend1});
        if (limits) {
            curves.push_back({&Result.Limits[1], 1, 5, 2, "95%"});
            curves.push_back({&Result.Limits[2], 1, 5, 2, "95%"});
        }
    } else {
        const bool xy = kind == k::CrossSpectrum || kind == k::CrossSpectrumPolar;
        curves.push_back({&Result.Result, xy ? lagKind : spectrum, 1, 0, ""});
        const std::string first = kind == k::Coherency ? "0.01" : kind == k::PhaseAngle ? "pi" : "95%";
        const std::string second = kind == k::Coherency ? "0.05" : kind == k::PhaseAngle ? "pi" : "95%";
        if (limits) {
            curves.push_back({&Result.Limits[1], 1, 5, 2, first});
            curves.push_back({&Result.Limits[2], 1, 5, 2, second});
        }
    }

    std::vector<SeriesOwner> lists;
    for (const Plotted& p : curves) lists.emplace_back(GraphCurve(*p.curve));
    // No window opens when the main curve gives no series; limit curves that give none are skipped
    // in the loop below.
    if (!lists.front().get()) return;
    TGrafForm1* g = CreateGraphWindow(this);
    g->GraphKind = 40;
    g->setWindowTitle(qs(std::string(texts ? texts->GraphTitle : "") + FileNameOnly(ws.CurrentFileName) + TabSuffix));
    g->LegendNames[1] = legend1;
    g->LegendNames[2] = legend2;
    // The first curve sets up the plot area, so it must be the main result.
    if (!g->NastavPlochu(curves.front().plotKind, lists.front().get())) return;
    for (size_t i = 0; i < curves.size(); ++i) {
        if (!lists[i].get()) continue;
        // LegendNames[0] is reset before each GrafNorm call so each curve is drawn with its own
        // name.
        g->LegendNames[0] = curves[i].name;
        g->GrafNorm(1, curves[i].plotKind, lists[i].get(), curves[i].colour, curves[i].style, CurveSpareFlag);
    }
    g->RedrawGraph();
}

// Writes the result, and optionally its limits and level, to a file offered as "A_Val.txt" through
// UlozDoSRuzne: first with mode 1 for the result, then mode 2 for each extra column, then mode 0
// with no series.
void TAnalForm1::Save2Click() {
    if (!Result.Result.Present) {
        // Nothing is written for a series without a result; the user hears why.
        if (!Result.Reason.empty()) platform::ShowInfo(Result.Reason);
        return;
    }
    std::string name = "A_Val.txt";
    SeriesOwner result(AnalysisCurveSeries(Result.Result));
    UlozDoSRuzne(1, 0, result.get(), name);
    if (CheckBox5->isChecked()) {
        // Lines given by their two ends fill their whole column.
        for (const AnalysisCurve* c : {&Result.Limits[0], &Result.Limits[1], &Result.Limits[2], &Result.Level}) {
            // A limit that yields no column on the result's grid is left out of the file.
            SeriesOwner column(AnalysisCurveOnGrid(*c, Result.Result));
            if (column.get()) UlozDoSRuzne(2, 0, column.get(), name);
        }
    }
    const bool lags = OneOf(AnalysisKind, {k::Autocorrelation, k::PartialAutocorrelation, k::CrossCorrelation});
    // Lag-based kinds finish with 0 as the second argument, all others with 40.
    UlozDoSRuzne(0, lags ? 0 : 40, nullptr, name);
}

// Computes every value series again into its own slot and writes them as one table. The window's
// Result is cleared first, and recompute() restores it on every way out.
void TAnalForm1::SaveAll3Click() {
    Workspace& ws = ProgramWorkspace();
    if (ws.SeriesCount <= 0 || IsMovingWindowKind(AnalysisKind)) return;
    // The day numbers of daily data are no series of the table.
    const int32_t count = ValueSeriesCount(ws);
    Result.Clear();
    // Sized before the loop so the &c.Result pointers kept in columns never move through
    // reallocation.
    std::vector<AnalysisComputation> results(size_t(std::max(count, 0)));
    std::vector<AnalysisTableColumn> columns;
    std::vector<std::string> without;  // the series without a result and why
    for (int32_t i = 1; i <= count; ++i) {
        AnalysisComputation& c = results[size_t(i - 1)];
        // Only the first series may warn about normalising, so the warning appears at most once
        // per table.
        const AnalysisOutcome outcome = computeInto(ws.SeriesList[size_t(i)], c, i == 1);
        if (outcome == AnalysisOutcome::Locked || outcome == AnalysisOutcome::Interrupted ||
            outcome == AnalysisOutcome::Failed) {
            // Half a table is no table: nothing is written.
            recompute();
            return;
        }
        // Column names take the tab label with spaces as underscores, and get a prefix when they
        // start with a digit or '-': "1961 Jan" becomes "Series_1961_Jan". A label that trims to
        // empty stays empty.
        std::string name = Trim(TabLabel(i));
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        if (!name.empty() && (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-'))
            name = "Series_" + name;
        columns.push_back({name, &c.Result});
        if (!c.Result.Present)
            without.push_back(name + ":" + (c.Reason.empty() ? std::string(" no result") : c.Reason));
    }
    AnalysisTableOptions o;
    o.UseFrequencies = UseFrequencies;
    o.DecPlaces = Dec_Places;
    o.MissingValue = Missing_Values;
    const std::string table = AnalysisTableText(AnalysisKind, columns, o);
    // An empty table means that no series gave a result.
    if (table.empty()) {
        platform::ShowInfo(" No series has a result - nothing was saved \r" + JoinLines(without, "\r"));
        recompute();
        return;
    }
    std::string name;
    // When the save dialog is cancelled nothing is written, but the window is still recomputed.
    if (ChooseResultSaveFile(name, "A_Val.txt", " The file \"")) {
        WriteFileAtomically(name, table);
        // A column of missing codes is never left without a word.
        if (!without.empty())
            platform::ShowInfo(" Saved to \"" + name + "\"; the column of a series without a result holds "
                               "the missing-value code: \r" + JoinLines(without, "\r"));
    }
    recompute();
}

// Returns null when there is no data, when the dialog is cancelled, or when an exception is thrown
// before the window exists. When the parameters are refused it returns the window without running
// any analysis.
TAnalForm1* StartAnalysis(uint8_t kind) {
    Workspace& ws = ProgramWorkspace();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    TAnalForm1* w = nullptr;
    try {
        RegisterAnalysisForms();
        Series first = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        // N is taken from the first series' Index and drives the offered defaults and the N shown
        // in the dialog.
        const int32_t N = first ? first->Index : 0;
        const AnalysisParameters offered = AnalysisDialogDefaults(kind, N, ws.SeriesMode);
        platform::FormModel model;
        model.fields["Caption"] = AnalysisDialogTitle(kind) + " " + FileNameOnly(ws.CurrentFileName);
        model.fields["Edit1"] = WholeNumber(offered.LagM);
        model.fields["Label8"] = std::to_string(N);
        model.fields["LabelMissing"] = MissingText(first ? ChybiPozorovani(0, first) : 0);
        model.fields["Label9"] = AnalysisShareText(N, ws.SeriesMode);
        model.fields["Edit4"] = WholeNumber(offered.FreqCount);
        model.fields["Edit2"] = WholeNumber(offered.StepLength);
        model.fields["Edit3"] = WholeNumber(offered.StartStep);
        // The frequency count is asked for the MESA spectra and for moving-window kinds other than
        // 43 to 46.
        const bool frequencies = kind == k::MesaSpectrum || kind == k::BothSpectraMesa ||
                                 (IsMovingWindowKind(kind) && !(kind >= 43 && kind <= 46));
        model.fields["Edit4Visible"] = frequencies ? "1" : "0";
        model.fields["Label13Visible"] = IsMovingWindowKind(kind) && frequencies ? "1" : "0";
        model.fields["StepVisible"] = IsMovingWindowKind(kind) ? "1" : "0";
        // The periodogram opens no dialog and goes on with the offered texts.
        if (kind != k::Periodogram && !platform::RunForm(AnalysisParametersForm, model)) return nullptr;

        w = new TAnalForm1();
        w->AnalysisKind = kind;
        w->SourceFile = ws.CurrentFileName;
        w->setWindowTitle(qs(model.get("Caption")));
        w->Place();
        // Starts from the window defaults; ReadAnalysisParameters overwrites them from the dialog
        // texts and may add notes, which are shown one after another.
        AnalysisParameters p = AnalysisWindowDefaults(kind, N);
        std::vector<std::string> notes;
        std::string refusal;
        if (!ReadAnalysisParameters(kind, model.get("Edit1"), model.get("Edit4"), model.get("Edit2"),
                                    model.get("Edit3"), p, notes, &refusal)) {
            if (refusal.empty()) platform::ShowInfo(" Input error ");
            else platform::ShowWarning(refusal);
            return w;
        }
        for (const std::string& note : notes) platform::ShowInfo(note);
        w->LagM = p.LagM;
        w->FreqCount = p.FreqCount;
        w->StepLength = p.StepLength;
        w->StartStep = p.StartStep;
        w->RunAnalysis();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
    return w;
}

// Binds each menu action name to an analysis kind; two actions share kind 43, and the dynamic
// kinds are given as raw numbers. The kind is copied into each lambda so each command keeps its
// own value.
void RegisterAnalysisCommands() {
    const std::pair<const char*, uint8_t> items[] = {
        {"Autocorrelation1", k::Autocorrelation},
        {"ParcialAutocorrelation1", k::PartialAutocorrelation},
        {"Periodogram1", k::Periodogram},
        {"PowerSpectrumWMO1", k::TukeySpectrum},
        {"PSBlackmanTukey1", k::BlackmanTukeySpectrum},
        {"PSMESA1", k::MesaSpectrum},
        {"CorrAnalysis1", k::CrossCorrelation},
        {"PSforbothSeries1", k::BothSpectraBT},
        {"PSforbothSeriesMESA1", k::BothSpectraMesa},
        {"Cospectrum1", k::CoSpectrum},
        {"Quadraturspectrum1", k::QuadratureSpectrum},
        {"Amplitude1", k::Amplitude},
        {"PhaseAngle1", k::PhaseAngle},
        {"CrossSpectralAnal1", k::CrossSpectrum},
        {"CoherenceAnalysis1", k::Coherency},
        {"PSdynamicMESA1", 33},
        {"Dyn3dsygn1", 34},
        {"Dyn2d1", 36},
        {"Plotas3D1", 43},
        {"Plotas3D2", 43},
        {"Plotas3DSignificant1", 44},
        {"Plotas2D1", 46},
    };
    for (const auto& [action, kind] : items) {
        const uint8_t code = kind;
        RegisterCommand(action, [code] { StartAnalysis(code); });
    }
}
