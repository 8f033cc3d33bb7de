#pragma once
// The result window of the SNHT family and of the bivariate test: the year
// of change, the statistic T0 with the number of values, the amount of
// change, the critical-value text or the detail lines, the graph and the
// saved test values, the split of a series at its change, and the overview
// over all series of a file.

#include "homogeneity/bivariate.h"
#include "homogeneity/snht.h"
#include "homogeneity/windows/result_window_base.h"

class QCheckBox;
class QLineEdit;

class TTestFormAB : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TTestFormAB(QWidget* parent = nullptr);
    ~TTestFormAB() override;

    SeriesOwner SeriesCopy;  // the series on show
    uint8_t SnhtKind = 0;    // 88 for the bivariate test
    char TestFamilyTag = ' ';  // 'A' SNHT, 'B' bivariate
    PairMoments Moments;     // of the pair series (bivariate test)
    int32_t N = 0;
    double ToValue = 0.0;
    double ChangeAmount = 0.0;
    double ChangeYear = 0.0;
    double SecondChangeYear = 0.0;
    std::string NoResult;  // why the last run has no result (empty: it has one)
    TestOutcome LastOutcome = TestOutcome::Empty;

    // Sets the controls that differ by kind.
    void SetControlsByKind();
    // Runs the window's test on a copy of the series (the result fields,
    // TestValues and the detail lines); closes the window under the
    // missing-value lock.
    TestOutcome RunTest(Series series);
    // Fills the result labels from the fields and SeriesCopy.
    void ShowResults();
    void NaTestABTAbs(int tab);
    void TestAB12();
    void Button4FurtherClick();  // Split&Test
    void Button5AdjustClick();   // the user-defined adjustment of the change found
    void Edit10Change();
    // The trend length of Edit10 (5 when it is not an integer).
    uint8_t TrendLength() const;

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* BitBtn4 = nullptr;  // adjust
    QPushButton* BitBtn5 = nullptr;  // Split&Test

protected:
    const std::vector<std::string>& ShownDetailLines() const override;

private:
    SnhtResults snht_;  // the last SNHT run, whose detail lines are written when shown
    bool adjustByKind_ = true;  // whether the kind (and a whole series) may be adjusted
    std::string resultLine(const std::string& label, Series tested) const;
    std::string mark(int32_t n) const;
};

// The SNHT entry (kinds 0, 1, 5, 10, 11, 110, 20, 21, 25, 30, 31, 52, 40,
// 41, 210) and the bivariate entry. They return the window they opened, or
// null when there are no data.
TTestFormAB* TestAlex(uint8_t kind);
TTestFormAB* TestBivar();

// The menu commands of the SNHT items and of the bivariate test.
void RegisterSnhtCommands();
