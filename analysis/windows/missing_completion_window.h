#pragma once
// The window that completes missing values of a candidate series from a
// reference series on merged pairs. Its state lives here; its face is the
// program's own form "TReplaceForm1", run through platform::RunForm. The form
// hands back the button pressed in the field "Action" ("Go", "SetYears",
// "Whole", "Certain"); the window acts on it and shows the form again until
// the form is closed.

#include "core/time_axis.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const ReplaceFormName;

class TReplaceForm1 {
public:
    // The years of the data on their axis: twelve values a year of monthly
    // data, 31 rows of daily data, the years of the dates of a date series.
    GapFreeAxis Axis;
    int32_t FirstYear = 0;
    int32_t LastYear = 0;
    int32_t SeriesLength = 0;
    int32_t PeriodBegin = 0;
    int32_t PeriodEnd = 0;
    std::vector<std::string> ReplaceLines;
    bool CertainPeriod = false;  // "Certain &Period only" checked
    bool GoVisible = true;
    bool ResultsVisible = false;
    int32_t Width = 365;
    int32_t Height = 295;
    std::string LabelYears;
    std::string LabelRefSer;
    std::string LabelCompleteSer;
    std::string Memo;
    int32_t Count = 0;

    // Prepares the window on the open data.
    void Prepare();
    // Shows the form until the user closes it.
    void Run();
    void RadioButton4Click();
    void BitBtn2Click();
    void BitBtnGoClick();
};

// The menu entry.
void GoReplace();
void RegisterMissingCompletionCommands();
