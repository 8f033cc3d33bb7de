#pragma once
// The analysis window: one correlation or spectral analysis of the open data
// (one series, or two series merged into pairs) with its heading, its result
// lines, the frequency/harmonic switch, the normalisation boxes, the graph
// with its noise and limit curves, the saved table "A_Val.txt" (alone, with
// its limit curves, or for all series of a file) and one tab per series of a
// multi-series file. The computations live in analysis/; the window keeps
// its own result and work arrays.
//
// The parameters dialog is the program's own form "TDotAnalForm1", run
// through the platform seam. Model fields: "Caption", "Edit1" (M), "Label8"
// (N), "Label9" (the 10/20/30 % hints), "Edit4" (F), "Edit2" (L), "Edit3"
// (S), "LabelMissing" (the missing values the analysis will leave out, empty
// when none), and "Edit4Visible", "Label13Visible", "StepVisible" ("1" shown).

#include "analysis/analysis_results.h"
#include "analysis/correlation_spectra.h"
#include "homogeneity/windows/result_window_base.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QGroupBox;
class QRadioButton;

extern const char* const AnalysisParametersForm;

class TGraf_RelForm1;

class TAnalForm1 : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TAnalForm1(QWidget* parent = nullptr);
    ~TAnalForm1() override;

    uint8_t AnalysisKind = 0;
    std::string ResultTitle;
    std::string TabSuffix;
    int32_t LagM = 0;
    int32_t FreqCount = 50;
    int32_t StepLength = 30;
    int32_t StartStep = 1;
    int32_t SeriesLength = 0;
    // Values of the series on show that the analysis leaves out because
    // they are missing; the window says how many (LabelMissing, and a line
    // at the top of the result lines).
    int32_t MissingLeftOut = 0;
    bool UseFrequencies = true;
    bool NormaliseOn = false;
    // The result on show: spectrum or coefficients, level and limit curves.
    AnalysisComputation Result;
    AnalysisOutcome LastOutcome = AnalysisOutcome::Empty;

    // Titles and controls of the kind, then the first computation.
    void RunAnalysis();
    // Computes the window's kind on a series (the kind's path) and shows it.
    void Analyse(Series series);
    // Rescales a spectrum for the normalisation boxes, then lists it.
    void NormaliseResults();
    // The result lines into the window's detail lines and the memo.
    void WriteResults();

    void Graph1Click();
    void Save2Click();
    void SaveAll3Click();
    void HaFr_RadioButton1Click();
    void Norm_CheckBox2Click();
    void CheckBox3Click();

    QLabel* Label3 = nullptr;      // result heading
    QLabel* LagCaption = nullptr;  // "M ="
    QLabel* LagValue = nullptr;
    QLabel* Label15 = nullptr;     // start step of the moving-window kinds
    QLabel* LabelMissing = nullptr;  // "  (k value(s) missing) ", hidden when none
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // harmonics
    QRadioButton* RadioButton2 = nullptr;  // frequencies
    QCheckBox* CheckBox1 = nullptr;  // confidence limits
    QCheckBox* CheckBox2 = nullptr;  // normalize
    QCheckBox* CheckBox3 = nullptr;  // white noise / shift / continuous
    QCheckBox* CheckBox4 = nullptr;  // % variance
    QCheckBox* CheckBox5 = nullptr;  // save with limits
    QPushButton* BitBtn4 = nullptr;  // graph
    QPushButton* BitBtn5 = nullptr;  // save

private:
    AnalysisOptions options();
    // The relief or band map of the moving-window kinds for one series.
    TGraf_RelForm1* showMovingWindows(Series series, const std::string& caption);
    // The series the window shows: the selected tab's, or the open one.
    Series sourceSeries() const;
    // One computation with the window's options and its normalisation.
    AnalysisOutcome computeInto(Series series, AnalysisComputation& out, bool tellNormalising);
    bool normalise(AnalysisComputation& c, bool tell);
    void recompute();
    void setCompactLayout();
    // Counts the missing values of the series about to be analysed and shows
    // the count.
    void countMissing(Series series);
    // Runs a handler; an exception becomes the warning "An <class> occurred".
    void guarded(const std::function<void()>& action);

    SpectralWork work_;
};

// The entry of every analysis item: the parameters dialog (not for the
// periodogram), then the window. Null when no data are open or the dialog
// was cancelled.
TAnalForm1* StartAnalysis(uint8_t kind);

// Registers the Qt window of the parameters dialog with the desktop (once).
void RegisterAnalysisForms();
// The menu commands of "A&nalyse 1" and "&Analyse 2" (not the moving-window
// spectra) and their tool buttons.
void RegisterAnalysisCommands();
