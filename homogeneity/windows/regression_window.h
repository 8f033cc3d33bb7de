#pragma once
// The window of the regression models: polynomial regression on time or of
// a pair (codes 120, 122), multiple and stepwise linear regression (124,
// 125), regression for several parts (130, 132) and the two-part plot of an
// adjustment around a year (135, 136). It shows the report in its memo, the
// data with the fit (and the confidence band) in a graph, the residuals, and
// saves the estimates with their residuals.

#include "core/workspace.h"
#include "homogeneity/regression_models.h"
#include "homogeneity/several_parts.h"
#include "homogeneity/windows/result_window_base.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QProgressBar;

// The parameters of the regression for several parts, as the dialog
// "Regression with more parts ..." edits them.
struct RegressionPartsQuery {
    int32_t Parts = 2;
    int32_t MinValues = 5;
    int32_t Method = 1;  // -1 link first and last, 0 average, 1 linear, 2.. degree
    int32_t Overlap = 0;
};
inline constexpr const char* RegressionPartsForm = "TFormLinesRegr1";
// Shows the dialog; false on Cancel or a field that is no integer (the
// values are then unchanged).
bool QueryRegressionParts(RegressionPartsQuery& query);

class TRegressionForm : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TRegressionForm(QWidget* parent = nullptr);
    ~TRegressionForm() override;

    uint8_t TestKind = 120;
    int32_t RegressionDegree = 0;
    // Several parts: the parameters; two parts: the year and the period.
    RegressionPartsQuery Parts;
    int32_t AdjustYear = 0;
    int32_t AdjustPeriod = 20;
    std::string SummaryText;

    RegressionSeries Result;  // the series of the last computation
    double Sr = 0.0, Se = 0.0;
    bool Fitted = false;
    // Why the last several-parts run found no break (empty: it searched).
    std::string NoResult;
    std::vector<std::string> MemoLines;

    // Computes series k of the file (0: CurrentSeries) and shows it.
    void Compute(int series);
    // The computation alone, without showing (the overview uses it).
    void Run(int series);
    void ShowResult();

    void ChangeSettingsClick();  // "Change degree" / "Change settings"
    void DetailsClick();         // "Show &Details"
    void GraphClick();           // "&Graph"
    void ResidualsClick();       // "Plot &Res."
    void SaveClick();            // "&Save" (fitted values of the multiple regression)
    void SaveFittedClick();      // "Sa&ve Y^&RES"
    void ShowInEditClick();      // "Show in &EditF"
    // The overview of the regression for several parts over all series.
    void Overview();

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* BitBtnChInt = nullptr;
    QPushButton* Button4 = nullptr;  // save estimates and residuals
    QPushButton* BitBtn5 = nullptr;  // residual plot
    QPushButton* BitBtn4 = nullptr;  // show in a text window
    QCheckBox* CheckBoxCL = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    Series SeriesOf(int series) const;
    std::string GraphSuffix() const;
    void RunParts(Series s);
    int current_ = 0;
    std::string overviewProgress_;  // "   Series i of N" while an overview runs
};

// The entry of the regression codes: the window with its queries, then the
// computation of the single series or the tabs (and for the several-parts
// codes the overview) of a multi-series file. Null when nothing was opened.
TRegressionForm* TestRegression(uint8_t kind);

// The menu commands of the regression items and the Poly tool button.
void RegisterRegressionCommands();
