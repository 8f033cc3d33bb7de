#pragma once
// The user-defined adjustment dialog: the user states a year of change, the
// dialog estimates the amount from the values around it, and adjusts the part
// of the series before or after the change (one series, or every series of a
// file). The dialog's state lives here; its face is the program's own form
// "TTestFormUser", run through platform::RunForm. The form hands back the
// button the user pressed in the field "Action" ("Adjust", "AdjustAll",
// "Graph", "Side", "Estimate", "Tab"); the dialog acts on it and shows the
// form again until the form is closed.

#include "core/workspace.h"
#include "homogeneity/adjustment.h"

#include <string>
#include <vector>

extern const char* const UserAdjustmentForm;

class TTestFormUser {
public:
    TTestFormUser();  // the defaults that depend on SeriesMode and RelationKind

    std::string BaseCaption;
    std::string Caption;
    std::string DataFileName;  // the data file at opening
    std::string Label5;        // the period of the data
    std::string PeriodHint;    // hint of the period and year with date series
    std::string Label7;        // "(using differences)" / "(using ratios)"
    std::string Edit1;         // first year of change
    std::string Edit2 = "20";  // values around the year
    std::string Edit3 = "0";   // amount of change
    bool AfterChange = false;  // "AFTE&R  change"
    bool Multiply = false;     // "M&ultiply "
    bool OperationEnabled = true;
    bool GraphEnabled = true;
    std::vector<std::string> Tabs;  // empty: a single series, no tab strip
    int Tab = 0;
    bool Button2Visible = false;  // "Adjust  A&ll Series"
    bool Button2Enabled = true;
    bool MakeGraphs = false;      // "Make graphs"
    bool Closed = false;
    UserAdjustmentEstimate Estimate;
    Series* Single = nullptr;  // the series without tabs (CurrentSeries)
    Workspace& ws = ProgramWorkspace();  // the data the dialog adjusts

    // Shows the form until the user closes it.
    void Run();
    // The series on show: SeriesList[Tab + 1] with tabs, else *Single.
    Series* SeriesOnShow() const;
    void Edit1Change();       // the estimate
    void RadioButton1Click(); // the side of the change
    void TabSet1Click();
    void Adjust1Click();
    void AdjustAll2Click();
    void BitBtn3Click();      // graph of the series and the adjustment
    // Period of the series for Label5.
    static std::string PeriodText(Series s);

};

// The menu entry: opens the dialog on the open data.
void OpenUserHomogenization();

// The menu commands "UserDefinedHomogenisation1" (and its twin in the second
// homogenisation menu, which shares the handler).
void RegisterUserAdjustmentCommands();
