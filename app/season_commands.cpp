#include "app/season_commands.h"

#include "core/seasons.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/query_dialogs.h"

void RegisterSeasonCommands() {
    SeasonsPeriodQuery = QueryTwoValues;
    RegisterCommand("SeriesofMontlyValues1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) UtvRaduMesHodn(false, true, ws);
    });
    RegisterCommand("SeriesofMonthlyDeviations1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) UtvRaduMesHodn(true, true, ws);
    });
}
