/*
 * Runs one automation item over a list of station files and writes its report. Each file is read
 * into the shared Workspace, or merged with a reference file, and gather turns the data in hand
 * into one report line: a characteristics part or the overview text of the item's test.
 * overviewOfItem chooses, by list and item, among the statistics table, SingleSeriesOverviewText,
 * SnhtOverviewText, EasterlingOverviewText and VincentOverviewText. The two overview builders test
 * every series and then test again the parts before and after a found change. Every step reads and
 * rewrites fields of ws, so files are handled strictly one after another, and a Locked outcome
 * stops the item early.
 */
#include "analysis/automation_run.h"

#include "analysis/automation.h"
#include "core/characteristics.h"
#include "core/copies.h"
#include "core/pairs.h"
#include "core/transforms.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/reader.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "homogeneity/bivariate.h"
#include "homogeneity/pair_test_overviews.h"
#include "homogeneity/single_series_report.h"
#include "homogeneity/snht.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fnmatch.h>
#include <functional>

namespace {

// The tag every station line of the run is reported under through ReportErrorAbout.
const char* const RunTag = "RadyZjistiForm.BtnOKClick";

// The single-series tests an item runs: the first line's code, the header,
// the passes (3: the parts before and after a change are tested again) and
// the legend of the overview.
struct SingleKind {
    uint8_t Kind;
    const char* Code;
    const char* Header;
    // Only whether Passes is below 3 is checked; at 3, parts before and after a change are tested
    // again.
    int Passes;
    const char* Legend;
};

// Kinds 2, 5 and 8 are the values singleKindOfItem gives for items 9, 10 and 12 of the first list.
const SingleKind SingleKinds[] = {
    {2, ":  ND", " Series:   Chi2,  df;   K&S, N;    Interval, begin at: ", 1, ""},
    {5, ":  t_F",
     " Series:   Year,      t (t if not F),  df;     F, df1/df2;  [Levene's F, df1/df2];  (size 1,2;  avg 1,2; "
     "std 1,2) ",
     3, "  (Mark \"<\" is used where t value exceeds 95%) "},
    {8, ":  Uk", " Series:   Year,   U(k);  p(k);  N", 3, "  (Mark \"<\" is used where p-value is under 0.05) "},
};

const SingleKind* singleKind(uint8_t kind) {
    for (const SingleKind& k : SingleKinds)
        if (k.Kind == kind) return &k;
    return nullptr;
}

// The item of the first list and the single-series test kind it runs.
uint8_t singleKindOfItem(int item) {
    // 0 means no single-series test, and overviewOfItem then runs SNHT kind 5 on the file itself.
    switch (item) {
    case 9: return 2;
    case 10: return 5;
    case 12: return 8;
    default: return 0;
    }
}

// The label of series i in an overview: its number, or the season's name
// for seasonal aggregates.
std::string seriesLabel(const Workspace& ws, int32_t i) {
    // With seasonal aggregates the label is the aggregation name plus the season's name; otherwise
    // it is i formatted by FormatNumber(3, 0, i).
    return ws.UseSeasonalAggregates ? AggregationName(AveragesSums, ws) + " " + SeasonName(i)
                                    : FormatNumber(3, 0, double(i));
}

std::string partPeriod(const Workspace& ws, Series part) {
    const int32_t count = Velikost(part);
    return OverviewPeriodText(ws, part->X, count) + ",  n=" + std::to_string(count);
}


} // namespace

// List 1 allows items 1 to 13 and list 2 items 1 to 10; any other list gives false.
bool AutomationRunsWithoutWindows(int list, int item) {
    if (list == 1) return item >= 1 && item <= 13;
    return list == 2 && item >= 1 && item <= 10;
}

bool ReadAutomationFile(Workspace& ws, const std::string& fileName, bool seasonal) {
    // The previous file's data and count are dropped first, so nothing of it is left if this read
    // fails.
    ws.FreeData();
    ws.SeriesCount = 0;
    ws.CurrentFileName = fileName;
    ws.OpenAllSeries = false;
    ws.ForceAllSeries = true;
    ws.UseSeasonalAggregates = seasonal;
    const bool ok = VstupSoub(ws, ws.CurrentFileName, ws.CurrentSeries, ws.SeriesList);
    if (!ok) {
        ws.FreeData();
        ws.SeriesCount = 0;
        ws.FileKind = 0;
        ws.CurrentFileName.clear();
        return false;
    }
    // The data in hand decide the mode, as when the user opens the file.
    const bool noData = ws.SeriesCount > 0 ? ws.SeriesList[1] == nullptr : ws.CurrentSeries == nullptr;
    if (noData) {
        ReportError(true, "mdifc.UpravFCForm", "",
                    ws.CurrentFileName + "\r" +
                        (ws.CurrentFileName.find(',') != std::string::npos ? " No data in common available "
                                                                           : " No data available "),
                    ws);
        ws.FreeData();
        ws.CurrentFileName.clear();
        ws.SeriesCount = 0;
        ws.FileKind = 0;
    }
    // Each step reads SeriesMode as the step before left it, so the order matters. FileKind 0
    // clears the mode; kinds 1, 11 and 31 copy it; a kind below 2 caps it at 1. A two-series file
    // in a mode that is not two-series gets its relation through AnnualCode and mode
    // max(Use_Series, 2) plus PeriodOffset.
    if (ws.FileKind == 0) ws.SeriesMode = 0;
    if (ws.FileKind == 1 || ws.FileKind == 11 || ws.FileKind == 31) ws.SeriesMode = ws.FileKind;
    if (ws.FileKind < 2 && ws.SeriesMode > 1) ws.SeriesMode = 1;
    if (IsTwoSeriesMode(ws.FileKind) && !IsTwoSeriesMode(ws.SeriesMode)) {
        ws.RelationKind = uint8_t(AnnualCode(ws.RelationKind));
        ws.SeriesMode = uint8_t(std::max<int>(Use_Series, 2) + PeriodOffset(ws.FileKind));
    }
    // Modes 4 to 10 fall back to 1. Then any mode from 1 to 10 gains PeriodOffset(FileKind), while
    // modes above 10, such as 11 or 31 copied above, stay as they are.
    if (ws.SeriesMode >= 4 && ws.SeriesMode <= 10) ws.SeriesMode = 1;
    if (ws.SeriesMode <= 10 && ws.SeriesMode > 0) ws.SeriesMode = uint8_t(ws.SeriesMode + PeriodOffset(ws.FileKind));
    // The pair file names survive only for FileKind 3, 13 and 33.
    if (!(ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33)) {
        ws.PairFirstFile.clear();
        ws.PairSecondFile.clear();
    }
    // Use_Series 2 turns differences on and 3 turns them off; any other value keeps the earlier
    // choice.
    if (Use_Series == 2) ws.UseDifferences = true;
    if (Use_Series == 3) ws.UseDifferences = false;
    // Skipped when no name is left, as after a file without data.
    if (!ws.CurrentFileName.empty()) NameTransform(ws.CurrentFileName, Transform_values);
    ws.DataModified = false;
    ws.AdjustedFileName.clear();
    return true;
}

std::string SingleSeriesOverviewText(Workspace& ws, uint8_t kindCode) {
    const SingleKind* kind = singleKind(kindCode);
    // Returns empty for a kind missing from SingleKinds, for no file and for no series.
    if (!kind || ws.CurrentFileName.empty() || ws.SeriesCount <= 0) return {};
    ws.MissingInTest = 0;
    std::string first = "> " + FileNameOnly(ws.CurrentFileName);
    // Merged data carry the name that RunAutomationItem builds, "> Merged  series: ...", and are
    // labelled by field 2 of that name.
    const bool merged = ws.CurrentFileName.find("> Merged") != std::string::npos;
    if (merged) {
        std::string field;
        StrField(ws.CurrentFileName, ",", 2, field);
        first = "> Merged Series - " + field;
    }
    first += std::string(kind->Code) + (ws.UseSeasonalAggregates ? "s" : "");
    std::vector<std::string> lines{first, kind->Header};
    SingleTestOptions options;
    // One run: its summary and change, as the window keeps them.
    std::string summary, noResult;
    double change = 0.0;
    // change and summary are cleared on every call, so an outcome other than Done never shows the
    // previous series's values. noResult is taken on every outcome.
    auto compute = [&](Series s) {
        change = 0.0;
        summary.clear();
        SingleTestReport r;
        const TestOutcome outcome = RunSingleSeriesTest(ws, kind->Kind, s, options, r);
        noResult = r.NoResult;
        if (outcome == TestOutcome::Done) {
            summary = r.SummaryText;
            change = r.ChangeYear;
        }
        return outcome;
    };
    for (int32_t i = 1; i <= ws.SeriesCount; ++i) {
        const std::string label = seriesLabel(ws, i);
        Series whole = ws.SeriesList[size_t(i)];
        if (!whole) continue;
        // Locked ends the loop over series, but the closing lines are still added and the partial
        // text is returned.
        if (compute(whole) == TestOutcome::Locked) break;
        if (!noResult.empty()) {
            lines.push_back(NoResultOverviewLine(ws, label, noResult));
            continue;
        }
        lines.push_back("     " + label + ":   " + summary);
        const double t0 = change;
        // A change value of 0.0 skips the parts, as do kinds with fewer than 3 passes.
        if (kind->Passes < 3 || t0 == 0.0) continue;
        for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
            SeriesOwner cut;
            if (!CopyPartAtChange(part, t0, whole, cut.ref(), ws) || !cut.get()) continue;
            // A part shorter than 10 values is not tested.
            if (Velikost(cut.get()) < 10) continue;
            // This break leaves only the loop over parts; the next series is still tested.
            if (compute(cut.get()) == TestOutcome::Locked) break;
            const std::string line =
                "        " + label + ":   " + summary + ",      ;  (" + partPeriod(ws, cut.get()) + ")";
            // A part line is kept only when it holds '<', the mark this kind's legend explains.
            if (line.find('<') != std::string::npos) lines.push_back(line);
        }
    }
    for (std::string& line : SingleSeriesOverviewClosing(ws, kind->Legend)) lines.push_back(std::move(line));
    return JoinLines(lines, "\r\n");
}

namespace {

bool isShiftKind(uint8_t k) { return k == 0 || k == 1 || k == 5 || k == 10 || k == 11 || k == 110; }
bool isVarianceKind(uint8_t k) { return k == 40 || k == 41 || k == 210; }
bool isDoubleKind(uint8_t k) { return k == 20 || k == 21 || k == 25; }
bool isTrendKind(uint8_t k) { return k == 30 || k == 31 || k == 52; }

// The overview code of an SNHT kind (88: the bivariate test).
const char* snhtCode(uint8_t k) {
    // The order of the checks matters: 88 is tested first, and 10, 11 and 110 give "A2" before the
    // fallback. Kinds 0, 1 and 5 fall through to "A", and 41 becomes "Avar".
    if (k == 88) return "B";
    if (k == 10 || k == 11 || k == 110) return "A2";
    if (isDoubleKind(k)) return "Ad2";
    if (isTrendKind(k)) return "Atrend";
    if (isVarianceKind(k)) return "Avar";
    return "A";
}

} // namespace

std::string SnhtOverviewText(Workspace& ws, uint8_t kind) {
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return {};
    if (ws.SeriesCount <= 0) return {};
    // The first line is named after PairSecondFile, which is why overviewOfItem sets it for the
    // single-series SNHT.
    std::vector<std::string> lines{"> " + FileNameOnly(ws.PairSecondFile) + ":  " + snhtCode(kind) +
                                       (ws.UseSeasonalAggregates ? "s" : ""),
                                   " Series:  Change, To_value,  Adjust,  Correlation: "};
    // Each kind group gets its own legend; variance kinds fall to the last branch.
    std::string legend;
    if (isShiftKind(kind) || kind == 88)
        legend = "  (Mark \"<\" is used where To value exceeds 95%) (Adjust:from 20 values around the change) ";
    else if (isTrendKind(kind))
        legend = "  (Mark \"<\" is used where To value exceeds 95%) (Min. lenght of the trend: " +
                 std::to_string(int(Trend_length)) + ") ";
    else if (isDoubleKind(kind))
        legend = "  (Mark \"<\" is used where To value exceeds 95%) ";
    else
        legend = "  (Mark \"<\" is used where To value exceeds 16.9) ";
    // The parts before and after a change are tested again for the shift
    // and two-deviation kinds.
    const bool parts = kind != 88 && (isShiftKind(kind) || isVarianceKind(kind));
    double changeYear = 0.0, secondYear = 0.0, toValue = 0.0, amount = 0.0;
    std::string noResult;
    SeriesOwner copy, testValues;
    // Each run tests a CopyFrontu copy of s held in copy, so resultLine and partPeriod describe
    // the tested copy. reset frees the previous copy, and testValues is reused across runs.
    auto run = [&](Series s) {
        changeYear = secondYear = toValue = amount = 0.0;
        noResult.clear();
        copy.reset();
        CopyFrontu(1, s, copy.ref());
        TestOutcome outcome = TestOutcome::Empty;
        if (kind == 88) {
            BivariateResults r;
            outcome = BivariateTest(copy.get(), r, testValues.ref(), ws);
            changeYear = r.ChangeYear;
            toValue = r.ToValue;
            amount = r.ChangeAmount;
            noResult = r.NoResult;
        } else {
            SnhtResults r;
            outcome = Alexandersson(kind, Trend_length, copy.get(), r, testValues.ref(), {}, ws);
            changeYear = r.ChangeYear;
            secondYear = r.SecondChangeYear;
            toValue = r.ToValue;
            amount = r.ChangeAmount;
            noResult = r.NoResult;
        }
        return outcome;
    };
    // n is Velikost of the tested copy. Shift kinds are compared with CritValShift95(n), 88 with
    // CritValBivar95(n), and variance kinds with a fixed value. Double kinds use
    // CritValDoubleShift95(n) and trend kinds CritValShift95(n), and both add "/ " or "< " and the
    // second change time.
    auto mark = [&](int32_t n) -> std::string {
        if (isShiftKind(kind)) return toValue > CritValShift95(n) ? "< " : "   ";
        if (kind == 88) return toValue > CritValBivar95(n) ? "< " : "   ";
        if (isVarianceKind(kind)) return toValue > CritValTwoDeviations95 ? "< " : "   ";
        const bool significant = toValue > (isDoubleKind(kind) ? CritValDoubleShift95(n) : CritValShift95(n));
        return std::string(significant ? "< " : "/ ") + OverviewTimeText(ws, secondYear);
    };
    auto resultLine = [&](const std::string& label, Series tested) {
        // Widths follow Dec_Places. With 2 places, the To value gets FormatNumber(8, 4), the
        // amount (8, 2) and Korelace of the tested copy (7, 4).
        const uint8_t d = Dec_Places;
        return "     " + label + ":     " + OverviewTimeText(ws, changeYear) + " " + mark(Velikost(tested)) + ",  " +
               FormatNumber(uint8_t(d + 6), uint8_t(d + 2), toValue) + ",  " +
               FormatNumber(uint8_t(d + 6), d, amount) + ",      " +
               FormatNumber(uint8_t(d + 5), uint8_t(d + 2), Korelace(tested));
    };
    for (int32_t i = 1; i <= ws.SeriesCount; ++i) {
        const std::string label = seriesLabel(ws, i);
        Series whole = ws.SeriesList[size_t(i)];
        // A null series still goes through run; only the retest of parts needs it to be non-null.
        if (run(whole) == TestOutcome::Locked) break;
        if (!noResult.empty()) {
            lines.push_back(NoResultOverviewLine(ws, label, noResult));
            continue;
        }
        lines.push_back(resultLine(label, copy.get()));
        const double y0 = changeYear;
        if (!parts || y0 == 0.0 || !whole) continue;
        for (uint8_t part : {uint8_t(1), uint8_t(2)}) {
            SeriesOwner cut;
            if (!CopyPartAtChange(part, y0, whole, cut.ref(), ws) || !cut.get()) continue;
            if (Velikost(cut.get()) < 10) continue;
            // Leaves only the loop over parts, as in the single-series overview.
            if (run(cut.get()) == TestOutcome::Locked) break;
            const std::string line =
                "   " + resultLine(label, copy.get()) + ";  (" + partPeriod(ws, copy.get()) + ")";
            if (line.find('<') != std::string::npos) lines.push_back(line);
        }
    }
    // The closing lines are added even after Locked.
    for (std::string& line : ReferenceOverviewClosing(ws, legend)) lines.push_back(std::move(line));
    return JoinLines(lines, "\r\n");
}

namespace {

// The overview text of an item that runs a test over every series of the
// data in hand, as its frame command leaves it.
std::string overviewOfItem(Workspace& ws, int list, int item) {
    // The statistics table serves both list 1 item 13 and list 2 item 10. An exception from it is
    // reported and gives empty text.
    if ((list == 1 && item == 13) || (list == 2 && item == 10)) {
        // The table of the statistics of every series.
        if (ws.CurrentFileName.empty() || ws.FileKind == 0 || ws.SeriesCount <= 0) return {};
        std::vector<std::string> lines;
        try {
            if (!StatisticsTableOfAllSeries(lines, ws)) return {};
        } catch (const std::exception& e) {
            ReportException(true, "mdizaklad.StatisticalForAllSeries", e, ws);
            return {};
        }
        return JoinLines(lines, "\r\n");
    }
    if (list == 1) {
        if (const uint8_t kind = singleKindOfItem(item)) return SingleSeriesOverviewText(ws, kind);
        // SNHT of the single series: the file itself is the candidate.
        if (ws.CurrentFileName.empty()) return {};
        // The candidate is the open file itself, so SnhtOverviewText names it on its first line.
        ws.PairSecondFile = ws.CurrentFileName;
        return SnhtOverviewText(ws, 5);
    }
    if (item >= 7 && item <= 9) {
        if (!ws.CurrentSeries && ws.SeriesCount <= 0) return {};
        // The test windows read their critical values beside the result and
        // say when the table is missing.
        const std::string table = item == 7 ? "TabEast.txt" : "TabDWstat.txt";
        // A missing table is reported, but the overview is still computed.
        if (!FileExists(HomePath(table, ws)))
            ReportError(true, "", "", " Can not find file \"" + table + "\" with critical values ", ws);
        if (item == 7) return EasterlingOverviewText(ws);
        // Item 8 the step model; item 9 model 1, followed up by the step
        // model where it rejects a series.
        return VincentOverviewText(ws, item == 8 ? 3 : 1);
    }
    if (item == 6) {
        // In ratios mode the mode is lowered by one, and kind 88 runs only if the result is a
        // differences mode.
        if (IsRatiosMode(ws.SeriesMode)) {
            ReportError(true, "mdizaklad.Bivar1Click...", "",
                        " Bivariate test uses differences - a proper option was switched. ", ws);
            ws.SeriesMode = uint8_t(ws.SeriesMode - 1);
        }
        if (!IsDifferencesMode(ws.SeriesMode)) return {};
        return SnhtOverviewText(ws, 88);
    }
    // Indexed by item: items 2 to 5 give 10, 40, 30 and 20, and item 1 gives 0. Ratios mode adds
    // 1, so item 3 becomes 41, a variance kind shown as "Avar".
    static const uint8_t differencesKind[] = {0, 0, 10, 40, 30, 20};
    if (!IsTwoSeriesMode(ws.SeriesMode)) return {};
    return SnhtOverviewText(ws, uint8_t(differencesKind[item] + (IsRatiosMode(ws.SeriesMode) ? 1 : 0)));
}

} // namespace

// Every item of list 2 keeps pairs, and in list 1 only item 13.
bool AutomationItemKeepsPairs(int list, int item) { return list == 2 || (list == 1 && item == 13); }

bool AutomationItemPaints(int list, int item) {
    return (list == 1 && item == FirstListGraphItem) || (list == 2 && item == SecondListGraphItem);
}

AutomationRunResult RunAutomationItem(Workspace& ws, const AutomationRunRequest& request) {
    AutomationRunResult result;
    // request.Item is 1-based.
    const AutomationItem& it = AutomationItems(request.List)[size_t(request.Item - 1)];
    // mode 3 for list 1 and 4 for list 2 goes into the header and merge lines. Mode 4 also makes
    // every item keep pairs.
    const int mode = request.List == 1 ? 3 : 4;
    // For example, list 1 item 14 in the seasonal pass gives "1-14s".
    const std::string writer =
        std::to_string(request.List) + "-" + std::to_string(request.Item) + (request.Seasonal ? "s" : "");
    ws.WorkWithRelation = false;
    ws.LogRatios = false;
    AutomationReportFile report;
    std::string error;
    // The working name is set before Create, so a failure still reports a path. A Locked run
    // finishes with an empty suffix, under this same name.
    result.ReportFile = AutomationReportPath(request.Folder, AutomationReportFile::WorkingName);
    if (!report.Create(request.Folder, request.Names, result.Log, error)) {
        result.Log.push_back(error + "(item " + writer + ") ");
        ++AutomationReportFailures();
        return result;
    }
    // The relation the files are merged with: 2 differences or 3 ratios.
    const int relation = Use_Series == 3 ? 3 : 2;
    // Set_Automatize index 1 turns merging on, index 3 selects one-to-one references, and index 2
    // takes logarithms only with ratios.
    const bool merging = Set_Automatize[1] > 0;
    const bool oneToOne = merging && Set_Automatize[3] > 0;
    const bool ln = merging && Set_Automatize[2] > 0 && relation == 3;
    // The statistics of all series report a merged pair as the pair it is
    // (both series, their differences and the paired tests), as the
    // statistics window reports the same two files merged: turned into
    // single differences first, the reference would be a column of zeros.
    const bool keepsPairs = mode == 4 || AutomationItemKeepsPairs(request.List, request.Item);
    // Write results are not checked here. The first failure stays in the report, and Finish then
    // drops the file and logs the reason.
    report.Write(AutomationHeaderLine(mode, 0, 0, it.Caption));
    if (merging) {
        ws.RelationKind = uint8_t(relation);
        report.Write(AutomationMergeLine(relation, ln, mode == 4,
                                         oneToOne ? MaskCaption(Affix_reference_series) : request.Comparative));
    }
    report.Write("");
    // Every path after this point passes through the restoring lines before it returns; the early
    // return above comes before the change.
    const bool wasInteractive = ws.InteractiveRun;
    ws.InteractiveRun = false;
    ws.AutomationRunning = true;
    // gather sets suffix from it.Suffix, but only on the overview path. If no file reaches that
    // path, the report is named SaveResults.txt.
    std::string suffix;
    bool locked = false;
    // A line about a station goes to errors.log as the run meets it, among
    // the lines its tests write, as the window writes it.
    auto aboutFile = [&](const std::string& file, const std::string& line) {
        // The line goes both to errors.log and to result.FileLog for the caller.
        ReportErrorAbout(file, false, RunTag, line, ws);
        result.FileLog.emplace_back(file, line);
    };
    // The value part or overview of the data in hand.
    // The station is named as it was read: the item's command may change
    // the names in ws (the SNHT of one series makes the data its own
    // candidate).
    auto gather = [&](const std::string prefixFile) -> std::optional<std::string> {
        // prefixFile is taken by value, because the item's command may rewrite ws.PairSecondFile,
        // which is passed here. It returns nullopt only when CharacteristicsPart is Locked.
        const AutomationSeriesView view(ws);
        // Characteristic items return here before suffix is set.
        if (IsCharacteristicItem(request.List, request.Item)) {
            std::string part;
            if (CharacteristicsPart(ws, request.Item, WorkspaceSeries(ws), ws.SeriesMode, part) ==
                GatherOutcome::Locked)
                return std::nullopt;
            return AutomationLinePrefix(prefixFile, FirstWorkspaceSeries(ws), ws) + part;
        }
        // Cleared so the previous station's text is never reused.
        ws.OverviewText.clear();
        ws.OverviewNoResult.clear();
        // Painting items leave an empty overview, so their line is a single space. The picture
        // callback is optional.
        if (AutomationItemPaints(request.List, request.Item)) {
            // A report line without text, as the window leaves it.
            if (request.Pictures) request.Pictures(ws, request.List == 1 ? 100 : 101);
        } else {
            ws.OverviewText = overviewOfItem(ws, request.List, request.Item);
        }
        suffix = it.Suffix;
        const std::string noResult = AutomationNoResultLine(ws, request.List, request.Item, prefixFile, request.Seasonal);
        // A station without a result is logged and listed, and its line is still written.
        if (!noResult.empty()) {
            // The station is not dropped, nor given numbers that are not
            // about its data, without a word.
            aboutFile(prefixFile, noResult);
            result.NoResult.push_back(prefixFile);
        }
        return " " + ws.OverviewText;
    };
    for (const std::string& file : request.Files) {
        // Stop is asked before each file. After an interruption the report is still finished under
        // the item's suffix.
        if (request.Stop && request.Stop()) {
            result.Interrupted = true;
            break;
        }
        if (!merging) {
            // An unread file gets no report line, only a NotRead entry.
            if (!ReadAutomationFile(ws, file, request.Seasonal)) {
                result.NotRead.push_back(file);
                continue;
            }
            const auto line = gather(file);
            if (!line) {
                locked = true;
                break;
            }
            report.Write(*line);
            continue;
        }
        // The candidate is merged with its reference (each file the mask
        // finds) or with the comparative file. It is read first, as the
        // window opens it: what it leaves (its seasonal aggregates, when it
        // has no seasons) is what the merging starts from.
        ReadAutomationFile(ws, file, request.Seasonal);
        // The read's result is ignored; merging starts from whatever the read left in ws.
        std::string pattern;
        if (oneToOne) {
            pattern = OneToOneReference(file, Affix_reference_series, request.Folder);
        } else {
            pattern = request.Comparative;
            // The comparative file is not merged with itself; it gets a marker line instead.
            if (file == request.Comparative) {
                report.Write(FileNameOnly(file) + ":  Comparative File ");
                continue;
            }
        }
        std::vector<std::string> references;
        if (pattern.find_first_of("?*") != std::string::npos) references = MatchingFiles(pattern);
        else references.push_back(pattern);
        // When a mask finds nothing, one empty reference keeps the file in the pair check, so it
        // is reported instead of vanishing.
        if (references.empty()) references.push_back(std::string());
        for (const std::string& reference : references) {
            ws.PairSecondFile = file;
            ws.PairFirstFile = reference;
            // A missing pair writes two report lines, a NotFound entry and a log line, and moves
            // to the next reference.
            if (!FileExists(ws.PairFirstFile) || !FileExists(ws.PairSecondFile)) {
                report.Write(MissingPairReportLine(ws.PairFirstFile, ws.PairSecondFile));
                report.Write("");
                result.NotFound.push_back(file);
                aboutFile(file, MissingPairLogLine(ws.PairFirstFile, ws.PairSecondFile, writer));
                continue;
            }
            ws.FreeData();
            ws.SeriesCount = 0;
            // When the read left no name, the workspace takes the candidate's name before merging.
            if (ws.CurrentFileName.empty()) ws.CurrentFileName = file;
            const bool opened = SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws);
            // This is the "> Merged" name that SingleSeriesOverviewText looks for.
            ws.CurrentFileName =
                "> Merged  series: " + FileNameOnly(ws.PairFirstFile) + ", " + FileNameOnly(ws.PairSecondFile);
            ws.SeriesMode = uint8_t(relation + PeriodOffset(ws.FileKind));
            // Items that do not keep pairs get DifPomery. Pair items with ln instead pass each
            // series through AdjustFrontu, and then the mode becomes 2 plus the offset, the
            // differences relation.
            if (opened && !keepsPairs) {
                DifPomery(ln, ws);
            } else if (opened && ln) {
                for (Series& s : ws.SeriesList)
                    if (s) AdjustFrontu(false, 50, 0, 0.0, 0.0, s, ws);
                if (ws.SeriesCount == 0 && ws.CurrentSeries) AdjustFrontu(false, 50, 0, 0.0, 0.0, ws.CurrentSeries, ws);
                ws.SeriesMode = uint8_t(2 + PeriodOffset(ws.FileKind));
            }
            // The data are freed so the next reference starts empty.
            if (!opened) {
                report.Write("Files not open: " + ws.CurrentFileName + " " + ws.PairFirstFile + " " +
                             ws.PairSecondFile);
                result.NotFound.push_back(file);
                aboutFile(file, " Files not merged - left out of item " + writer + " ");
                ws.FreeData();
                ws.SeriesCount = 0;
                continue;
            }
            const auto line = gather(ws.PairSecondFile);
            if (!line) {
                locked = true;
                break;
            }
            report.Write(*line);
        }
        // Locked also leaves the loop over files.
        if (locked) break;
    }
    ws.AutomationRunning = false;
    ws.ForceAllSeries = false;
    ws.InteractiveRun = wasInteractive;
    // A locked run is finished with an empty suffix, and the message is logged after the report
    // outcome.
    if (locked) {
        // The lines written so far are the report.
        result.ReportPath = report.Finish("", writer, request.Names, result.Log);
        result.Log.push_back(" Cannot work with more than one series with missing values ");
        return result;
    }
    // The seasonal 's' is added only to a non-empty suffix, so "_A" becomes "SaveResults_As.txt".
    if (!suffix.empty() && request.Seasonal) suffix += "s";
    result.ReportFile = AutomationReportPath(request.Folder, "SaveResults" + suffix + ".txt");
    result.ReportPath = report.Finish(suffix, writer, request.Names, result.Log);
    return result;
}
