/*
 * Registers the two monthly-series commands, which do nothing without a current file and differ
 * only in the first flag to UtvRaduMesHodn (false for values, true for deviations).
 */
#include "app/season_commands.h"

#include "core/seasons.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/query_dialogs.h"

void RegisterSeasonCommands() {
    // The years of the means: numbers a year holds, else asked again.
    SeasonsPeriodQuery = [](uint8_t mode, double& first, double& last) {
        return QueryTwoValues(mode, first, last, TwoYearsRules());
    };
    RegisterCommand("SeriesofMontlyValues1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) UtvRaduMesHodn(false, true, ws);
    });
    RegisterCommand("SeriesofMonthlyDeviations1", [] {
        Workspace& ws = ProgramWorkspace();
        // Both commands pass true as the second flag and the workspace itself.
        if (!ws.CurrentFileName.empty()) UtvRaduMesHodn(true, true, ws);
    });
}
