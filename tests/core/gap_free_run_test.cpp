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

// Without missing values the series is read in place: the same pairs,
// times and lock as from a copy, and the series itself is left as it was.
// A header that miscounts its nodes still goes through the copy.
TEST_F(GapFreeRunTest, CompleteSeriesIsReadInPlace) {
    Workspace ws;
    SeriesOwner complete(stat_test::MakeSeries({1.0, 2.5, 3.0, 4.0}));
    {
        GapFreeRun run(ws);
        ASSERT_EQ(run.Begin(complete.get()), GapFreeRun::Start::Ready);
        EXPECT_EQ(run.GapFree(), complete.get());
        EXPECT_EQ(run.N(), 4);
        EXPECT_EQ(run.Missing(), 0);
        EXPECT_EQ(run.Pairs()[2].X, 2.5);
        EXPECT_EQ(run.Pairs()[5].X, 1961.0);
        EXPECT_EQ(run.Time(3), 1963.0);
        EXPECT_EQ(ws.MissingInTest, 0);
        EXPECT_EQ(ws.SavedSeriesWithMissing, nullptr);
    }
    EXPECT_EQ(stat_test::Xs(complete.get()), (std::vector<double>{1.0, 2.5, 3.0, 4.0}));
    complete.get()->Index = 7;
    GapFreeRun run(ws);
    ASSERT_EQ(run.Begin(complete.get()), GapFreeRun::Start::Ready);
    EXPECT_NE(run.GapFree(), complete.get());
    EXPECT_EQ(run.N(), 4);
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

// A monthly or daily part cut from a longer series keeps the month or day
// it starts in: its positions lie at the times of their values, also after a
// missing value was taken out.
TEST(GapFreeRunPart, MonthlyAndDailyPartsStartWhereTheyWereCut) {
    struct Case {
        uint8_t mode;
        int steps;
        int firstStep;  // steps of 1961 before the part's first value
    };
    for (const Case c : {Case{11, 12, 2}, Case{31, 31, 5}, Case{11, 12, 0}}) {
        Workspace ws;
        ws.SeriesMode = c.mode;
        const double start = 1961.0 + double(c.firstStep) / c.steps;
        SeriesOwner part(stat_test::MakeSeries({1.0, 2.0, Missing_Values, 4.0, 5.0}, start));
        GapFreeRun run(ws);
        ASSERT_EQ(run.Begin(part.get()), GapFreeRun::Start::Ready);
        ASSERT_EQ(run.N(), 4);
        // Gap-free positions 1, 2, 3, 4 are the values 1, 2, 4, 5 at full
        // positions 1, 2, 4, 5 of the part.
        const int full[] = {1, 2, 4, 5};
        for (int p = 1; p <= 4; ++p)
            EXPECT_NEAR(run.Time(p), 1961.0 + double(c.firstStep + full[p - 1] - 1) / c.steps, 1e-9)
                << "mode " << int(c.mode) << " position " << p;
    }
}
