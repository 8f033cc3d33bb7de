// Workspaces apart from the one on screen: files read into workspaces of
// their own, and computations on each, leave the program's workspace as it
// was.

#include "core/reader.h"
#include "core/seasons.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "homogeneity/snht.h"
#include "test_support.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class WorkspaceTest : public HomeTest {
protected:
    // Reads a file into a workspace as the series controller does.
    bool read(Workspace& ws, const std::string& name) {
        ws.CurrentFileName = path(name);
        return VstupSoub(ws, ws.CurrentFileName, ws.CurrentSeries, ws.SeriesList);
    }
    static std::vector<double> values(Series s) {
        std::vector<double> out;
        for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) out.push_back(n->X);
        return out;
    }
};

// 30 years from 1961, 2 higher from 1976 on.
std::string AnnualText() {
    std::ostringstream out;
    for (int i = 0; i < 30; ++i)
        out << 1961 + i << " " << 10.0 + (i >= 15 ? 2.0 : 0.0) + 0.1 * ((i * 7) % 5 - 2) << "\n";
    return out.str();
}

// Three years of monthly values, twelve rows a year.
std::string MonthlyText() {
    std::ostringstream out;
    for (int y = 0; y < 3; ++y)
        for (int m = 1; m <= 12; ++m) out << 1961 + y << " " << m + 0.5 << "\n";
    return out.str();
}

// Twelve month columns, one row a year.
std::string MonthColumnsText() {
    std::ostringstream out;
    for (int y = 0; y < 4; ++y) {
        out << 1961 + y;
        for (int m = 1; m <= 12; ++m) out << " " << m;
        out << "\n";
    }
    return out.str();
}

} // namespace

TEST_F(WorkspaceTest, TwoFilesInTwoWorkspacesLeaveTheProgramsAlone) {
    WriteFile(path("annual.txt"), AnnualText());
    WriteFile(path("monthly.txt"), MonthlyText());
    auto annual = std::make_unique<Workspace>();
    auto monthly = std::make_unique<Workspace>();
    ASSERT_TRUE(read(*annual, "annual.txt"));
    ASSERT_TRUE(read(*monthly, "monthly.txt"));

    EXPECT_EQ(annual->FileKind, 1);
    EXPECT_EQ(monthly->FileKind, 11);
    EXPECT_EQ(values(annual->CurrentSeries).size(), 30u);
    EXPECT_EQ(values(monthly->CurrentSeries).size(), 36u);
    // The program's workspace saw nothing of it.
    EXPECT_EQ(ProgramWorkspace().FileKind, 0);
    EXPECT_EQ(ProgramWorkspace().CurrentSeries, nullptr);
    EXPECT_TRUE(ProgramWorkspace().CurrentFileName.empty());

    // The SNHT on each workspace's values: the annual step is found at 1976.
    annual->SeriesMode = 1;
    SnhtComputation shift;
    SnhtCompute(5, values(annual->CurrentSeries), SnhtOptions{}, shift);
    EXPECT_EQ(annual->CurrentSeries->X + shift.K0, 1976);

    // Adjusting from a year counts the steps of that workspace's data: one
    // year of the monthly series is twelve values, whatever is on screen.
    monthly->SeriesMode = 11;
    ASSERT_TRUE(AdjustSeriesPart(0, false, 1, 1, 1963, 100.0, monthly->CurrentSeries, *monthly));
    const std::vector<double> adjusted = values(monthly->CurrentSeries);
    EXPECT_DOUBLE_EQ(adjusted[23], 12.5);
    EXPECT_DOUBLE_EQ(adjusted[24], 101.5);

    // Each workspace is written as its own kind of file.
    std::string annualOut = path("annual_out.txt"), monthlyOut = path("monthly_out.txt");
    ASSERT_TRUE(UlozDoSouboru(1, annualOut, false, *annual));
    ASSERT_TRUE(UlozDoSouboru(1, monthlyOut, false, *monthly));
    EXPECT_EQ(ReadFile(annualOut).substr(0, 5), "1961 ");
    // Monthly values with automatic decimals, as monthly data are shown.
    EXPECT_NE(ReadFile(monthlyOut).find("\n1961.08   2.50 "), std::string::npos) << ReadFile(monthlyOut);
    EXPECT_EQ(ProgramWorkspace().FileKind, 0);

    annual->FreeData();
    monthly->FreeData();
}

TEST_F(WorkspaceTest, SeasonalAggregatesOfAWorkspaceOfItsOwn) {
    WriteFile(path("months.txt"), MonthColumnsText());
    auto ws = std::make_unique<Workspace>();
    ws->UseSeasonalAggregates = true;
    ASSERT_TRUE(read(*ws, "months.txt"));
    // Winter, spring, summer, autumn and the year replace the twelve months.
    EXPECT_EQ(ws->SeriesCount, 5);
    EXPECT_EQ(values(ws->SeriesList[5]), (std::vector<double>{6.5, 6.5, 6.5, 6.5}));
    EXPECT_EQ(ProgramWorkspace().SeriesCount, 0);
    EXPECT_EQ(ProgramWorkspace().SeriesList[1], nullptr);
    ws->FreeData();
}

// The month series of daily data and the day numbers behind them, in a file
// as read and in a merged pair; no other data have either.
TEST(DailyEntries, MonthsAndDayNumbersOfDailyDataOnly) {
    struct Case { const char* label; uint8_t kind, mode; int32_t count; bool seasonal; int32_t month1, month12; bool dayNumbers13; };
    const Case cases[] = {
        {"daily file", 31, 31, 13, false, 1, 12, true},
        {"merged daily pair", 33, 32, 13, false, 1, 12, true},
        {"daily file on seasonal aggregates", 31, 31, 13, true, 0, 0, false},
        {"monthly file of 13 series", 11, 11, 13, false, 0, 0, false},
        {"annual file of 13 series", 1, 1, 13, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Workspace ws;
        ws.FileKind = c.kind;
        ws.SeriesMode = c.mode;
        ws.SeriesCount = c.count;
        ws.UseSeasonalAggregates = c.seasonal;
        EXPECT_EQ(DailyMonthOf(ws, 1), c.month1);
        EXPECT_EQ(DailyMonthOf(ws, 12), c.month12);
        EXPECT_EQ(DailyMonthOf(ws, 13), 0);
        EXPECT_EQ(IsDayNumberSeries(ws, 13), c.dayNumbers13);
        EXPECT_FALSE(IsDayNumberSeries(ws, 12));
    }
}
