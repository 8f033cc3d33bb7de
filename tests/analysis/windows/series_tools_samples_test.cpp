// The three series tools on the shipped sample series, from their menu
// commands: a Gaussian low-pass, an adjustment, and a reference series from
// two open files.

#include "app/command_registry.h"
#include "analysis/windows/filter_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "analysis/windows/reference_series_window.h"

#include "app/frame_fixture.h"
#include "ui/query_dialogs.h"

#include <filesystem>

namespace {

const std::filesystem::path Samples = std::filesystem::path(VEMTAR_EXAMPLES) / "series";

class SeriesToolsOnSamples : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Commands are registered first so that enabled and RunCommand can find them by name.
        RegisterAllCommands();
        // The samples are copied into the test's own directory, where the tools' output files are
        // looked for afterwards.
        for (const char* name : {"annual_temperature.txt", "annual_three_stations.txt"})
            std::filesystem::copy_file(Samples / name, path(name));
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(SeriesToolsOnSamples, FilterAdjustAndReference) {
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("annual_three_stations.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("annual_temperature.txt")));
    // With the second file opened last, it becomes the current series in single-series mode.
    ASSERT_EQ(ws.SeriesMode, 1);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    const int32_t n = ws.CurrentSeries->Index;

    // The answer to the filter's prompt is queued before the command runs.
    desk.expectInput("10");
    ASSERT_TRUE(enabled("Gaussfilter1"));
    ASSERT_TRUE(RunCommand("Gaussfilter1"));
    const auto windows = frame->findChildren<TFilterForm1*>();
    ASSERT_EQ(windows.size(), 1);
    TFilterForm1* w = windows.front();
    ASSERT_NE(w->FilterResult, nullptr);
    // The filtered series keeps the length of the series it was made from.
    EXPECT_EQ(w->FilterResult->Index, n);

    desk.expectForm(RefSerFormName, [](platform::FormModel& m) {
        // The reference form is expected to show 2, matching the two files opened above.
        EXPECT_EQ(m.get("Label5"), "2");
        m.fields["Method"] = "1";
        m.fields["Action"] = "OK";
    });
    desk.expectSaveFile(path("ReferenceVal.txt"));
    // After saving, the form is shown again with its memo reporting where the reference series was
    // saved.
    desk.expectForm(RefSerFormName, [](platform::FormModel& m) {
        EXPECT_NE(m.get("Memo1").find(">      Saved to: "), std::string::npos);
    }, false);
    ASSERT_TRUE(RunCommand("Average1"));
    EXPECT_TRUE(std::filesystem::exists(path("ReferenceVal.txt")));
    EXPECT_TRUE(std::filesystem::exists(path("Series_Count_Values.txt")));

    // The adjustment form adds 1; the tool confirms the change, writes Adjusted.txt and marks the
    // data modified.
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1";
        m.fields["Action"] = "Adjust";
    });
    desk.expect("The series has/have been changed", platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Adjust1"));
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_TRUE(ws.DataModified);
}

} // namespace
