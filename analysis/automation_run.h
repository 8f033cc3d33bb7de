#pragma once
// An automation item run over a list of files without any window: each file
// is read into the workspace, the item's value part or overview text is
// computed here, and the report file gets the same lines, byte for byte, as
// the automation window writes for the same item (Qt-free; the batch mode
// uses it for the items it covers and the window for the others).

#include "analysis/automation_report.h"
#include "core/workspace.h"
#include "homogeneity/snht.h"  // StopRequest

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Whether an item runs here: the first list's characteristics (1 to 8),
// normal distribution (9), t-test (10), SNHT (11), Mann-Whitney-Pettitt (12)
// and all the statistics (13), and the second list's SNHT kinds (1 to 5),
// bivariate test (6), Easterling-Peterson (7), Vincent (8 the step model, 9
// model 1 followed up by the step model) and all the statistics (10);
// on the files themselves or, with merging (Set_Automatize), on each file
// merged with its reference or with the comparative file.
bool AutomationRunsWithoutWindows(int list, int item);
// The graph items (the first list's 14, the second's 11): they run here too
// when the request brings a painter for their pictures.
bool AutomationItemPaints(int list, int item);

// Whether an item works on merged files as pairs (candidate and reference)
// rather than on their differences or ratios: every item of the second list
// and the first list's statistics of all series.
bool AutomationItemKeepsPairs(int list, int item);

// Reads a data file into ws as the automation opens it: every value column
// a series, with the seasonal and annual aggregates when seasonal is set,
// the series mode as the file's kind gives it. False when it cannot be read
// (the reader has said why); nothing is then left in ws.
bool ReadAutomationFile(Workspace& ws, const std::string& fileName, bool seasonal);

struct AutomationRunRequest {
    int List = 1;
    int Item = 1;                    // 1-based
    std::vector<std::string> Files;  // in the list's order
    std::string Comparative;         // merging without a mask: the file every other is merged with
    bool Seasonal = false;           // the seasonal pass of a batch
    std::string Folder;              // where the report goes
    AutomationReportNames* Names = nullptr;  // the batch's report names
    StopRequest Stop;
    // The graph items: writes the pictures of every series of the data in
    // hand (graph kind 100 the series, 101 the differences or ratios),
    // saying itself what could not be written.
    std::function<void(Workspace&, uint8_t graphKind)> Pictures;
};

struct AutomationRunResult {
    std::string ReportPath;         // empty when the report could not be written
    std::vector<std::string> Log;   // lines for errors.log about the report (see ReportFile)
    std::string ReportFile;         // the report's name in its folder, also when it was not written
    // The lines about one file of the list each, (file, line), that the run
    // wrote to errors.log as it met them.
    std::vector<std::pair<std::string, std::string>> FileLog;
    std::vector<std::string> NoResult;  // files (or pairs) the item gave nothing for (each has its line)
    std::vector<std::string> NotRead;  // files that could not be read (no line)
    std::vector<std::string> NotFound;  // candidates without a reference, pairs that did not merge
    bool Interrupted = false;
};

// Runs one item over the files and writes its report (see
// AutomationReportFile).
AutomationRunResult RunAutomationItem(Workspace& ws, const AutomationRunRequest& request);

// The overview texts of the items that run a test over every series of the
// data in ws (what the test windows leave in OverviewText): kind 2, 5 and 8
// of the single-series tests, and the SNHT of the single series. Empty when
// ws holds no series list.
std::string SingleSeriesOverviewText(Workspace& ws, uint8_t kind);
std::string SnhtOverviewText(Workspace& ws, uint8_t kind);
