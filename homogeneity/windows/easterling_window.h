#pragma once
// The Easterling and Peterson window: the periods found by the recursive
// splitting in a list, the U values of the chosen period (graph and save),
// the critical-value text, and the overview over all series of a file.

#include "homogeneity/easterling.h"
#include "core/workspace.h"
#include "homogeneity/windows/result_window_base.h"

class QCheckBox;
class QComboBox;

class TTestFormE : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TTestFormE(QWidget* parent = nullptr);
    ~TTestFormE() override;

    uint8_t EpMode = 0;
    bool ShowAll = false;
    // The result of the last series tested, kept by the window.
    EasterlingComputation Result;
    std::vector<double> Values;  // the tested gap-free values
    GapFreeAxis Axis;
    bool HadMissing = false;

    // Tests one series and fills the period list; false when the window
    // closes (another computation holds a series without its missing values).
    bool EasterlingPet(Series series);
    // Computes the U values of the chosen period into TestValues.
    void ComboBox1Change(int index);
    void CheckBox1Click();
    void TestE12();

    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn4 = nullptr;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    void setGraphSave(bool enabled);
};

// The entry: mode 0 tests the first column of a single series; a pair mode
// passes SeriesMode - 1 (1, 11, 31 differences; 2, 12, 32 ratios).
TTestFormE* Easter(uint8_t mode);

void RegisterEasterlingCommands();
