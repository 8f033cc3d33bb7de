// Automation items run without windows: files read as the automation opens
// them, the report written under its item's name, files that do not read
// left out and named, and a report that cannot be written counted.

#include "analysis/automation_run.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "test_support.h"

#include <filesystem>
#include <sstream>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class AutomationRunTest : public testing_support::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ProgramWorkspace().InteractiveRun = false;
        // A shift of 5 after twenty years of zeros plus a small wave.
        std::ostringstream step;
        for (int i = 0; i < 40; ++i) step << 1961 + i << " " << (i >= 20 ? 5.0 : 0.0) + 0.1 * (i % 3) << "\n";
        WriteFile(home() / "step.txt", step.str());
        WriteFile(home() / "empty.txt", "");
    }
    AutomationRunResult run(int item, bool seasonal = false, const std::string& folder = "") {
        AutomationRunRequest request;
        request.List = 1;
        request.Item = item;
        request.Files = {path("step.txt"), path("empty.txt")};
        request.Seasonal = seasonal;
        request.Folder = folder.empty() ? home().string() : folder;
        return RunAutomationItem(ProgramWorkspace(), request);
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> all;
        std::istringstream in(ReadFile(home() / name));
        for (std::string l; std::getline(in, l);) all.push_back(l);
        return all;
    }
};

} // namespace

TEST_F(AutomationRunTest, SnhtFindsTheShiftAndTheReportTakesTheItemsName) {
    const AutomationRunResult r = run(11);
    EXPECT_EQ(r.ReportPath, path("SaveResults_A.txt"));
    EXPECT_EQ(r.NotRead, std::vector<std::string>{path("empty.txt")});
    const auto report = lines("SaveResults_A.txt");
    ASSERT_GE(report.size(), 5u);
    EXPECT_EQ(report[0], "Selecting SNHT - single series (shift) from all open files:");
    EXPECT_EQ(report[1], "");
    EXPECT_EQ(report[2], " > step.txt:  A\r");
    // The first year after the change, marked as beyond the 95 % value.
    EXPECT_EQ(report[4].rfind("       1:     1981 < ,", 0), 0u) << report[4];
    // Nothing is left under a temporary name.
    for (const auto& e : std::filesystem::directory_iterator(home()))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(AutomationRunTest, CharacteristicsCarryTheFileAndPeriod) {
    const AutomationRunResult r = run(1);
    EXPECT_EQ(r.ReportPath, path("SaveResults.txt"));
    const auto report = lines("SaveResults.txt");
    ASSERT_EQ(report.size(), 3u);
    double mean = 0.0;
    for (int i = 0; i < 40; ++i) mean += ((i >= 20 ? 5.0 : 0.0) + 0.1 * (i % 3)) / 40;
    EXPECT_EQ(report[2], "step.txt (1961-2000):  " + FormatNumber(0, uint8_t(Dec_Places + 3), mean, 1) + " ; ");
}

TEST_F(AutomationRunTest, PettittOfTheSeasonalPassAddsS) {
    const AutomationRunResult r = run(12, true);
    EXPECT_EQ(r.ReportPath, path("SaveResults_MWPs.txt"));
    EXPECT_EQ(lines("SaveResults_MWPs.txt").at(2), " > step.txt:  Uk\r");
}

TEST_F(AutomationRunTest, AReportThatCannotBeMadeIsCounted) {
    AutomationReportFailures() = 0;
    const AutomationRunResult r = run(11, false, path("no/such/folder"));
    EXPECT_TRUE(r.ReportPath.empty());
    EXPECT_EQ(AutomationReportFailures(), 1);
    ASSERT_FALSE(r.Log.empty());
    EXPECT_NE(r.Log.back().find("No such file or directory"), std::string::npos) << r.Log.back();
    AutomationReportFailures() = 0;
}

// Stations merged with their references by the mask: the statistics of all
// series report the candidate and its reference as a pair (the reference's
// own mean, the differences 2 - 1, the tests after the rank correlation);
// the characteristics of one series keep working on the differences.
TEST_F(AutomationRunTest, MergedStationsKeepTheirPairForTheStatisticsOfAllSeries) {
    std::ostringstream cand, ref;
    double candMean = 0.0, diffMean = 0.0;
    for (int i = 0; i < 30; ++i) {
        const double r = 10.0 + 0.1 * ((i * 37) % 23);
        const double c = r + 0.3 * ((i * 11) % 7) / 7.0 + (i >= 15 ? 0.8 : 0.0);
        ref << 1961 + i << " " << r << "\n";
        cand << 1961 + i << " " << c << "\n";
        candMean += c / 30;
        diffMean += (c - r) / 30;
    }
    WriteFile(home() / "cand.txt", cand.str());
    WriteFile(home() / "ref_cand.txt", ref.str());
    Use_Series = 2;
    Affix_reference_series = "ref_,.txt";
    Set_Automatize = {0, 1, 0, 1, 0, 0, 0};
    auto runMerged = [&](int item) {
        AutomationRunRequest request;
        request.List = 1;
        request.Item = item;
        request.Files = {path("cand.txt")};
        request.Folder = home().string();
        return RunAutomationItem(ProgramWorkspace(), request);
    };
    ASSERT_EQ(runMerged(13).ReportPath, path("SaveResults_allstat.txt"));
    const std::string all = ReadFile(home() / "SaveResults_allstat.txt");
    EXPECT_NE(all.find("> ref_cand.txt + cand.txt (1961 - 1990) :"), std::string::npos) << all;
    EXPECT_NE(all.find("2nd Series> Arithmetic  mean:   " + FormatNumber(0, 4, candMean) + " ;"), std::string::npos)
        << all;
    EXPECT_NE(all.find(" Arithm. Mean of Differences (2-1 series):   " + FormatNumber(0, 4, diffMean) + " ;"),
              std::string::npos)
        << all;
    for (const char* later : {"T-test for Paired Values", "Bradley & Blackwood", "Levene's test"})
        EXPECT_NE(all.find(later), std::string::npos) << later << "\n" << all;

    ASSERT_EQ(runMerged(1).ReportPath, path("SaveResults.txt"));
    EXPECT_EQ(lines("SaveResults.txt").at(3),
              "cand.txt (1961-1990):  " + FormatNumber(0, uint8_t(Dec_Places + 3), diffMean, 1) + " ; ");
    // The run leaves the last pair's differences open; the next test's
    // fresh workspace would otherwise drop them unfreed.
    ProgramWorkspace().FreeData();
    ProgramWorkspace().SeriesCount = 0;
}
