#include "analysis/windows/automation_window.h"
#include "analysis/windows/filter_window.h"
#include "analysis/windows/missing_completion_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "analysis/windows/reference_series_window.h"
#include "frame/commands.h"
#include "frame/data_table.h"
#include "frame/download.h"
#include "frame/file_commands.h"
#include "frame/help_menu.h"
#include "frame/menus.h"
#include "frame/open_data_graphs.h"
#include "frame/season_commands.h"
#include "frame/settings_dialog.h"
#include "frame/statistics_commands.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/vincent_window.h"

// Each tool family adds the registration of its commands here, one line each.
void RegisterAllCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFrameCommands();
    RegisterFileCommands();
    RegisterSeasonCommands();
    RegisterStatisticsCommands();
    RegisterSnhtCommands();
    RegisterSingleSeriesCommands();
    RegisterHelpCommands();
    RegisterOpenDataGraphCommands();
    RegisterDataWindowCommands();
    RegisterSettingsCommands();
    RegisterUserAdjustmentCommands();
    RegisterDownloadCommands();
    RegisterMissingCompletionCommands();
    RegisterAutomationCommands();
    RegisterRegressionCommands();
    RegisterEasterlingCommands();
    RegisterVincentCommands();
    RegisterFilterCommands();
    RegisterPeriodAdjustmentCommands();
    RegisterReferenceSeriesCommands();
}
