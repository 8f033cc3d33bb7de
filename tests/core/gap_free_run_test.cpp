#include "core/gap_free_run.h"

#include "core/settings.h"
#include "core/workspace.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <string>
#include <vector>

using testing_support::HomeTest;

namespace {

class GapFreeRunTest : public HomeTest {
protected:
    // 1961..1966 with 1962 and 1965 missing.
    SeriesOwner series{stat_test::MakeSeries({1.0, Missing_Values, 3.0, 4.0, Missing_Values, 6.0})};
};

// A run on a workspace of its own locks, records and restores there and
// leaves the program's workspace as it was.
TEST_F(GapFreeRunTest, WorksOnTheWorkspaceItIsGiven) {
    Workspace ws;
    {
        GapFreeRun run(ws);
        ASSERT_EQ(run.Begin(series.get()), GapFreeRun::Start::Ready);
        EXPECT_EQ(run.N(), 4);
        EXPECT_EQ(ws.MissingInTest, 2);
        EXPECT_NE(ws.SavedSeriesWithMissing, nullptr);
        EXPECT_EQ(ProgramWorkspace().MissingInTest, 0);
        EXPECT_EQ(ProgramWorkspace().SavedSeriesWithMissing, nullptr);
        // Gap-free positions 2 and 4 are the years 1963 and 1966.
        EXPECT_EQ(run.Time(2), 1963.0);
        EXPECT_EQ(run.Time(4), 1966.0);
        SeriesOwner back(stat_test::MakeSeries({10.0, 30.0, 40.0, 60.0}));
        ASSERT_TRUE(run.RestoreGaps(back.ref(), 1));
        EXPECT_EQ(stat_test::Xs(back.get()),
                  (std::vector<double>{10.0, Missing_Values, 30.0, 40.0, Missing_Values, 60.0}));
        // The program's data are free for a run of their own meanwhile.
        GapFreeRun other(ProgramWorkspace());
        EXPECT_EQ(other.Begin(series.get()), GapFreeRun::Start::Ready);
        EXPECT_EQ(ProgramWorkspace().MissingInTest, 2);
    }
    EXPECT_EQ(ws.MissingInTest, 0);
    EXPECT_EQ(ws.SavedSeriesWithMissing, nullptr);
    EXPECT_EQ(ProgramWorkspace().MissingInTest, 0);
}

// A refused start says nothing by itself; the caller reports it in one line.
TEST_F(GapFreeRunTest, LockedStartIsReportedOnlyThroughReportLocked) {
    Workspace ws;
    ws.MissingInTest = 3;
    GapFreeRun run(ws);
    EXPECT_EQ(run.Begin(series.get()), GapFreeRun::Start::Locked);  // no dialog expected
    EXPECT_EQ(ws.MissingInTest, 3);
    run.Finish();
    EXPECT_EQ(ws.MissingInTest, 3);  // the lock belongs to the other computation

    EXPECT_EQ(ReportLocked(GapFreeRun::Start::Ready, "tag.Ready"), GapFreeRun::Start::Ready);
    EXPECT_EQ(ReportLocked(GapFreeRun::Start::Empty, "tag.Empty"), GapFreeRun::Start::Empty);
    desk.expect(" Cannot work with more than one series with missing values ", platform::Answer::OK);
    EXPECT_EQ(ReportLocked(GapFreeRun::Start::Locked, "tag.Locked"), GapFreeRun::Start::Locked);
    EXPECT_NE(testing_support::ReadFile(path("errors.log")).find("tag.Locked"), std::string::npos);
}

} // namespace
