/*
 * Gathers the command registration of every tool family into RegisterAllCommands, which calls each
 * family's Register…Commands function one after another in a fixed order. A static flag makes
 * every call after the first return at once, so no family's handlers are registered a second time.
 */
#include "app/command_registry.h"
#include "analysis/windows/analysis_window.h"
#include "analysis/windows/automation_window.h"
#include "analysis/windows/filter_window.h"
#include "analysis/windows/missing_completion_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "analysis/windows/reference_series_window.h"
#include "ui/commands.h"
#include "ui/data_table.h"
#include "app/download.h"
#include "app/file_commands.h"
#include "app/help_menu.h"
#include "app/menus.h"
#include "app/open_data_graphs.h"
#include "app/season_commands.h"
#include "app/settings_dialog.h"
#include "app/statistics_commands.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/vincent_window.h"

// Each tool family adds the registration of its commands here, one line each.
void RegisterAllCommands() {
    // The flag is set before any family call runs, so a call that arrives again while the families
    // are still being registered also returns immediately.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFrameCommands();
    RegisterFileCommands();
    RegisterSeasonCommands();
    RegisterStatisticsCommands();
    RegisterAnalysisCommands();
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
