#pragma once
// The Vincent test window: one model of a candidate against its reference
// with the Durbin-Watson D, n and k, the report or the table of bounds, the
// residuals (graph, save, autocorrelations with their limits), the next
// model, the split at the step found, and the overview over all series of
// a file with its follow-up models.

#include "homogeneity/vincent.h"
#include "core/workspace.h"
#include "homogeneity/windows/result_window_base.h"

class QCheckBox;

class TTestFormE2 : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TTestFormE2(QWidget* parent = nullptr);
    ~TTestFormE2() override;

    SeriesOwner SeriesCopy;       // the series on show
    uint8_t VincentModel = 1;     // the model computed now
    uint8_t EntryModel = 1;       // the model the entry asked for
    bool OverviewOnlyStep = false;
    // The result of the last computation, kept by the window; TestValues
    // holds its residuals on the full time axis (missing where the data
    // were missing).
    VincentComputation Result;
    GapFreeAxis Axis;

    // Computes the model on a series (X reference, Y candidate).
    void VincentProc(uint8_t model, Series series);
    void ShowVincentLabels();
    // The memo: the report ("Ta&ble" on the button) or the table of bounds.
    void Vystup();
    void NaTestE2Tabs(int tab);
    void TestE2_12();
    void ContinueClick();
    void ModelOneClick();
    void SplitTestClick();
    void PlotResiduals();
    void PlotAutocorrelations();

    QLabel* Label8 = nullptr;   // model number
    QLabel* Label2 = nullptr;   // D
    QLabel* Label4 = nullptr;   // n
    QLabel* Label6 = nullptr;   // k
    QPushButton* BitBtn4 = nullptr;          // AC of residuals
    QCheckBox* CheckBox1 = nullptr;          // confidence limits
    QPushButton* BitBtnSplit5 = nullptr;
    QPushButton* ContinueBitBtn5 = nullptr;
    QPushButton* Panel1 = nullptr;           // back to model 1

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    std::string plotSuffix() const;
    void computeCurrent();
};

// The entry: models 1 to 4, or 100 for the automation (model 1, and only
// the step model follows up a rejected series).
TTestFormE2* Vincent(uint8_t model);

void RegisterVincentCommands();
