/*
 * Produces the statistical reports of the open data file and shows them in result windows.
 * reportOf builds a report into the workspace's ResultLines, using the two-series routine in
 * two-series modes and the one-series routine otherwise; the callers drop that text's first line
 * before showing it. Statistical1Click shows one report when a current series is set. Otherwise it
 * opens a tabbed window whose tabs are labelled by SeriesTabLabels and filled on demand through
 * FillCharacteristicsTab. StatisticsForAllSeries1Click builds a table over all series, shows it
 * and also keeps its text as OverviewText.
 */
#include "app/statistics_commands.h"
#include "core/paths.h"
#include "ui/qt_helpers.h"
#include "core/modes.h"

#include "core/characteristics.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/edit_form.h"

#include <QApplication>
#include <QCursor>

#include <exception>

namespace {


std::string statisticsCaption() { return " Statistical Characteristics:  " + FileNameOnly(ProgramWorkspace().CurrentFileName); }


// The hourglass while a report is computed.

// The report of one series (pair series in a two-series mode) into
// ResultLines.
void reportOf(Series series) {
    Workspace& ws = ProgramWorkspace();
    WaitCursor wait;
    // ResultLines is workspace state; it is emptied before each report is built into it.
    ws.ResultLines.clear();
    if (IsTwoSeriesMode(ws.SeriesMode)) {
        Charakt_2(series, ws);
    } else {
        Charakt_1(series, ws);
    }
}

std::vector<std::string> withoutFirstLine(const std::vector<std::string>& lines) {
    // An empty report gives an empty list; otherwise every line but the first is kept.
    if (lines.empty()) return {};
    return std::vector<std::string>(lines.begin() + 1, lines.end());
}

} // namespace

std::vector<std::string> SeriesTabLabels() {
    Workspace& ws = ProgramWorkspace();
    std::vector<std::string> labels;
    // Labels stop at MaxSeriesCount even when SeriesCount is larger. Example: 12 series without
    // aggregates give " 1" up to " 9", then "10", "11", "12".
    for (int32_t k = 1; k <= ws.SeriesCount && k <= MaxSeriesCount; ++k) {
        if (ws.UseSeasonalAggregates) {
            std::string name;
            SeasonName(uint8_t(k), 2, name);
            labels.push_back(name);
        } else {
            labels.push_back((k < 10 ? " " : "") + std::to_string(k));
        }
    }
    return labels;
}

void FillCharacteristicsTab(TEditForm& form, int series) {
    Workspace& ws = ProgramWorkspace();
    if (series < 1 || series > ws.SeriesCount) return;
    // SeriesList is indexed by the 1-based series number, since the check above admits series ==
    // SeriesCount.
    reportOf(ws.SeriesList[series]);
    std::vector<std::string> lines = withoutFirstLine(ws.ResultLines);
    // With exactly five series the first shown line gets a season suffix whether or not seasonal
    // aggregates are on; series 5 gets "YEAR".
    if (ws.SeriesCount == 5 && !lines.empty()) {
        static const char* const seasons[] = {"Winter", "Spring", "Summer", "Autumn", "YEAR"};
        lines.front() += std::string("      ") + seasons[series - 1];
    }
    form.SetLines(lines);
}

void Statistical1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        if (ws.CurrentFileName.empty() || ws.FileKind == 0) return;
        if (ws.CurrentSeries) {
            reportOf(ws.CurrentSeries);
            ShowResultText(statisticsCaption(), withoutFirstLine(ws.ResultLines));
            return;
        }
        if (ws.SeriesCount <= 0) return;
        // The window starts with one empty line; its text comes from the tab handler set next.
        TEditForm* form = ShowResultText(statisticsCaption(), std::vector<std::string>(1, ""));
        if (!form) return;
        form->FillSeriesTab = FillCharacteristicsTab;
        int selected = 0;
        // Tab indexes are 0-based, so SelectedSeriesNo 3 selects tab 2. With no valid selection,
        // five seasonal aggregates open on the YEAR tab (index 4), and anything else opens on the
        // first tab.
        if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= ws.SeriesCount) {
            selected = ws.SelectedSeriesNo - 1;
        } else if (ws.UseSeasonalAggregates && ws.SeriesCount == 5) {
            selected = 4;
        }
        form->ShowSeriesTabs(SeriesTabLabels(), selected);
        // The chosen tab shows its report at once.
        form->NaEditTabs(selected);
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.Statistical1Click", e, ws);
    }
}

void StatisticsForAllSeries1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        if (ws.CurrentFileName.empty() || ws.FileKind == 0 || ws.SeriesCount <= 0) return;
        std::vector<std::string> lines;
        {
            // The block ends the wait cursor before the window is shown, and also when the table
            // cannot be built.
            WaitCursor wait;
            if (!StatisticsTableOfAllSeries(lines, ws)) return;
        }
        TEditForm* form = ShowResultText(statisticsCaption(), lines);
        std::string text;
        // Lines are joined with CRLF, with no separator after the last one.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) text += "\r\n";
            text += lines[i];
        }
        ws.OverviewText = text;
        if (form) form->SetModified(false);
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.StatisticalForAllSeries", e, ws);
    }
}

void RegisterStatisticsCommands() {
    RegisterCommand("Statistical1", [] { Statistical1Click(); });
    RegisterCommand("StatisticsForAllSeries1", [] { StatisticsForAllSeries1Click(); });
}
