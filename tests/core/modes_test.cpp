/*
 * Checks how mode codes are read: single or two-series modes, monthly or daily steps, offsets and
 * annual codes. Also checks the period text built from a mode, path splitting, and file existence.
 * Finally, with the program's workspace, it checks that number formatting for monthly and daily
 * modes picks its decimals from the mode passed.
 */
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The expected answer of every mode predicate for one code.
struct ModeCase {
    int code;
    bool single, differences, ratios, monthly, daily;
    int steps, annual;
};

// Every code the program stores, and the ones the controller normalises away.
TEST(ModesTest, EveryCodeHasOneMeaning) {
    // Monthly codes 11 to 13 and daily codes 31 to 33 carry their annual code in the last digit.
    // Each is that annual code plus the period offset of 10 or 30.
    const ModeCase cases[] = {
        {0, false, false, false, false, false, 1, 0},
        {1, true, false, false, false, false, 1, 1},
        {2, false, true, false, false, false, 1, 2},
        {3, false, false, true, false, false, 1, 3},
        {5, false, false, false, false, false, 1, 5},
        {11, true, false, false, true, false, 12, 1},
        {12, false, true, false, true, false, 12, 2},
        {13, false, false, true, true, false, 12, 3},
        {14, false, false, false, false, false, 1, 4},
        {31, true, false, false, false, true, 31, 1},
        {32, false, true, false, false, true, 31, 2},
        {33, false, false, true, false, true, 31, 3},
        {22, false, false, false, false, false, 1, 12},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsSingleMode(c.code), c.single);
        EXPECT_EQ(IsDifferencesMode(c.code), c.differences);
        EXPECT_EQ(IsRatiosMode(c.code), c.ratios);
        EXPECT_EQ(IsTwoSeriesMode(c.code), c.differences || c.ratios);
        EXPECT_EQ(IsMonthlyCode(c.code), c.monthly);
        EXPECT_EQ(IsDailyCode(c.code), c.daily);
        EXPECT_EQ(StepsPerYear(c.code), c.steps);
        EXPECT_EQ(PeriodOffset(c.code), c.monthly ? 10 : c.daily ? 30 : 0);
        EXPECT_EQ(AnnualCode(c.code), c.annual);
    }
}

TEST(ModesTest, PeriodTextFollowsTheStepsOfTheMode) {
    struct Case {
        int mode;
        double first;
        int32_t count;
        std::string text;
    } cases[] = {
        {1, 1961.0, 30, "1961 - 1990"},
        {2, 1961.0, 1, "1961 - 1961"},
        {3, 1961.7, 10, "1961 - 1970"},  // annual data count whole years
        {11, 1961.0, 25, "1961 - 1963"},  // 1961 + 24/12
        {12, 1961.0, 18, "1961 - 1962.42"},  // automatic decimals: Dec_Places + 1
        {31, 2000.0, 63, "2000 - 2002"},
    };
    // The last year is first + (count - 1) / steps. For mode 12, 1961 + 17/12 gives 1962.42; for
    // mode 31, 2000 + 62/31 gives 2002.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PeriodText(c.mode, c.first, c.count), c.text);
    }
}

TEST(PathsTest, FileNameAndFolder) {
    const struct {
        std::string path, name, folder;
    } cases[] = {
        {"/data/series/a.txt", "a.txt", "/data/series"},
        {"a.txt", "a.txt", ""},
        {"/a.txt", "a.txt", ""},
        {"/data/", "", "/data"},
        {"", "", ""},
    };
    // A file at the root has an empty folder, and a trailing slash leaves an empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOnly(c.path), c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
    }
}

// Directories, missing files and the empty path all count as not existing.
TEST(PathsTest, OnlyAnExistingRegularFileExists) {
    const auto dir = testing_support::MakeTempDir("vemtar-paths");
    const auto file = dir / "x.txt";
    testing_support::WriteFile(file, "1961 1\n");
    EXPECT_TRUE(FileExists(file.string()));
    EXPECT_FALSE(FileExists(dir.string()));
    EXPECT_FALSE(FileExists((dir / "missing.txt").string()));
    EXPECT_FALSE(FileExists(""));
    std::filesystem::remove_all(dir);
}

} // namespace

// Numbers of monthly and daily data get automatic decimals whatever the
// caller asks, for the mode passed and not for the one on screen.
class NumberModeTest : public testing_support::HomeTest {
protected:
    // The data the code under test works on by default: the program's.
    Workspace& ws = ProgramWorkspace();
};

// Modes 11 and 13 print 2.50 and 2.25 despite 3 and 0 decimals asked. Annual modes keep the count
// asked, and decimals 100 print 2.0 as 2.
TEST_F(NumberModeTest, MonthlyAndDailyModesMakeDecimalsAutomatic) {
    ws.SeriesMode = 11;  // on screen: monthly data
    const struct {
        int mode, decimals;
        double x;
        std::string text;
    } cases[] = {
        {1, 3, 2.5, "2.500"}, {2, 0, 2.25, "2"},     {11, 3, 2.5, "2.50"},
        {13, 0, 2.25, "2.25"}, {31, 3, 2.0, "2"},    {0, 100, 2.0, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(0, uint8_t(c.decimals), c.x, uint8_t(c.mode)), c.text);
    }
    // Without a mode argument the workspace's mode 11 applies, so the decimals are automatic.
    EXPECT_EQ(FormatNumber(0, 3, 2.5), "2.50");  // the mode on screen
    ws.SeriesMode = 1;
    // The mode passed rules over screen mode 1: 13 monthly values span 1961 + 12/12 = 1962.
    EXPECT_EQ(PeriodText(11, 1961.0, 13), "1961 - 1962");
}
