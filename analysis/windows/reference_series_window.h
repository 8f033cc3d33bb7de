#pragma once
// The window "Create Reference Series": the scan of all open files, the
// choice of method and period, the computation with its report, and the
// files "ReferenceVal.txt" and "Series_Count_Values.txt". Its state lives
// here; its face is the program's own form "TRefSerForm1", run through
// platform::RunForm. The form hands back the button pressed in the field
// "Action" ("OK", "AdjustYears", "Refresh", "Plot", "Save", "Option"); the
// window acts on it and shows the form again until the form is closed.
//
// The files are read into data of the window's own; the open data of the
// program stay as they are throughout.

#include "analysis/reference_series.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const RefSerFormName;

class TRefSerForm1 {
public:
    bool SaveResults = true;
    std::vector<ReferenceFile> Files;
    ReferenceScan Scan;
    int32_t CommonStart = 0, CommonEnd = 0;  // the common period, as adjusted
    uint8_t Method = 2;
    bool WholePeriod = false;
    bool AllCases = false;
    bool Computed = false;       // a run has ended: the report is shown
    bool Closed = false;
    std::string Caption = "Create Reference Series";
    std::vector<std::string> Report;  // the memo
    std::string SavedReference;       // full names of the written files
    std::string SavedCounts;

    // The scan (also "Re&fresh"). False when the window must close.
    bool UtvorRefRaduGo();
    void BitBtn3Click();   // "Adj&ust Y."
    void BitBtn1OKClick(); // the computation
    void BitBtn4Click();   // "&Plot  "
    void BitBtn5Click();   // "&Save"
    void Run();
};

// The menu entry (saveResults: write the two result files).
void UtvorRefRadu(uint8_t saveResults);
void RegisterReferenceSeriesCommands();
