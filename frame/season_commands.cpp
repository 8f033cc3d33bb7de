#include "frame/season_commands.h"

#include "core/seasons.h"
#include "core/workspace.h"
#include "frame/commands.h"
#include "frame/query_dialogs.h"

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
