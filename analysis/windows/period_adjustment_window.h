#pragma once
// The window " Series Adjustment: " that adjusts the open series by
// periods. Its state lives here; its face is the program's own form
// "TAdjustForm1", run through platform::RunForm. The form hands back the
// state of its controls and the button pressed in the field "Action"
// ("Adjust", "AdjustAll", "SetYears", "Option", "Tab"); the window acts on
// it and shows the form again until the form is closed.

#include "analysis/period_adjustment.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const AdjustFormName;

class TAdjustForm1 {
public:
    PeriodAdjustOptions Options;
    // The first and last year of the data the period is clamped to.
    int32_t FirstYear = 0;
    int32_t LastYear = 0;
    std::string SourceFile;
    std::string Caption;
    bool PairMode = false;
    bool OneForZeroRatios = false;
    std::vector<std::string> Tabs;  // empty for a single series
    int Tab = 0;
    bool Closed = false;

    // Prepares the window on the open data.
    void Prepare();
    // Shows the form until the user closes it or an adjustment closes it.
    void Run();

    void RadioButtonClick();   // another operation was chosen
    void CheckBox1Click();     // "Average(s)" or "Certain period" changed
    void ShowAverageValue(int series);
    void SetYears3Click();
    void NaAdjustTabs(int tab);
    void Adjust1Click();
    void AdjustAll2Click();
};

// The menu entry.
void Adjust();
void RegisterPeriodAdjustmentCommands();
