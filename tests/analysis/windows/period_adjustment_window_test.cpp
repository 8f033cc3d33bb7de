// The adjustment window driven through the scripted desktop: one series
// adjusted by a typed value, anomalies of all series of a file with their
// report, and a period without values that is refused.

#include "analysis/windows/period_adjustment_window.h"

#include "core/numtext.h"
#include "core/pairs.h"
#include "core/reader.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "app/command_registry.h"
#include "ui/edit_form.h"
#include "series_builders.h"
#include "test_support.h"

#include <QApplication>
#include <QPointer>

#include <filesystem>
#include <fstream>
#include <sstream>

using testing_support::HomeTest;
using namespace series_builders;

namespace {

// The missing-value code; SetUp makes it the program's Missing_Values, so Make and the reader
// treat -999 as no value, and an adjustment must leave it as it is.
constexpr double M = -999.0;
// The message shown after a series is changed; each test that adjusts expects it once and answers
// OK.
constexpr const char* Changed = "The series has/have been changed";

// Every test works on the program's own workspace, so whatever a test leaves in it is seen by the
// next one unless TearDown clears it.
class PeriodAdjustmentWindow : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        // With one decimal place the value field shows four decimals (Dec_Places + 3), as the
        // "-2.0000" expected below shows.
        Dec_Places = 1;
        ws.CurrentFileName = path("station.txt");
        ws.FileKind = 1;
        ws.SeriesMode = 1;
        // Without the registered commands RunCommand("Adjust1") would find nothing to run.
        RegisterAllCommands();
    }
    void TearDown() override {
        // Report windows are first collected as QPointers; a pointer becomes null if its widget is
        // already gone when its turn comes, so no widget is deleted twice.
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TEditForm*>(w)) open.emplace_back(w);
        for (auto& w : open)
            if (w) delete w.data();
        // The current series and entries 1..SeriesCount are released, and the count is zeroed, so
        // the next test starts with an empty workspace.
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(PeriodAdjustmentWindow, AddsATypedValueToOneSeriesAndCloses) {
    // 2.5 is added to each value: 1, 2 and 4 become 3.5, 4.5 and 6.5, and the missing 1963 stays
    // M.
    ws.CurrentSeries = Make(1961, {1, 2, M, 4});
    ws.DataModified = false;
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Caption"), " Series Adjustment: station.txt");
        EXPECT_EQ(m.get("Choice"), "RadioButton1");
        // No period was typed, so the label shows the one from the settings.
        EXPECT_EQ(m.get("Label1"), "1961 - 1990");
        EXPECT_EQ(m.get("Button2"), "0");
        EXPECT_EQ(m.get("Edit1Enabled"), "1");
        m.fields["Edit1"] = "2.5";
        m.fields["Action"] = "Adjust";
    });
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Adjust1"));
    EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{3.5, 4.5, M, 6.5}));
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_TRUE(ws.DataModified);
}

TEST_F(PeriodAdjustmentWindow, AnomaliesOfAllSeriesWithTheirReport) {
    ws.SeriesCount = 3;
    // Series i holds i, 2i, 3i, 10 for 1960-1963; its mean over 1960-1962 is 2i, so the anomalies
    // are -i, 0, i and 10 - 2i, and series 1 shows -2 in the field.
    for (int i = 1; i <= 3; ++i) ws.SeriesList[size_t(i)] = Make(1960, {double(i), 2.0 * i, 3.0 * i, 10});
    NormBeg = 1960;
    NormEnd = 1962;
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Tabs"), " 1| 2| 3");
        EXPECT_EQ(m.get("Button2"), "1");
        // The button is hidden until "Average(s)" (CheckBox1) is ticked; the second form expects
        // it to be visible.
        EXPECT_EQ(m.get("Button3Visible"), "0");
        m.fields["CheckBox1"] = "1";
        m.fields["Action"] = "Option";
    });
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Button3Visible"), "1");
        EXPECT_EQ(m.get("Edit1"), "-2.0000");  // series 1: mean of 1, 2, 3
        m.fields["Action"] = "AdjustAll";
    });
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Adjust1"));
    // Ticking "Average(s)" is kept in the settings.
    EXPECT_TRUE(NormChecked);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Xs(ws.SeriesList[size_t(i)]), (std::vector<double>{-double(i), 0, double(i), 10.0 - 2 * i})) << i;
    // The last edit form found is taken as the report; TearDown deletes it.
    TEditForm* report = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TEditForm*>(w)) report = e;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle().toStdString(), "Adjustement of all series - Report");
    EXPECT_FALSE(report->Modified());
}

TEST_F(PeriodAdjustmentWindow, APeriodWithoutValuesIsRefused) {
    // 1951-1954 lies wholly outside 1961-1990, so the window has no mean to put in the field.
    ws.CurrentSeries = Make(1951, {1, 2, 3, 4});
    NormChecked = true;
    ws.DataModified = false;
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "");  // 1961..1990 holds no value
        m.fields["Action"] = "Adjust";
    });
    desk.expect(" No values in the period  1961 - 1990 ", platform::Answer::OK);
    // After the message the window is shown again and is left without an action, so the data stay
    // as read.
    desk.expectForm(AdjustFormName, [](platform::FormModel&) {}, false);
    ASSERT_TRUE(RunCommand("Adjust1"));
    EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_FALSE(ws.DataModified);
}

// A pair turned into its differences or ratios is one series: the working
// file and a later Save Series hold one value column and read back as one
// series with the same values, for a file of two columns and for two
// merged files.
TEST_F(PeriodAdjustmentWindow, PairOperationsSaveOneSeriesThatReadsBack) {
    // ref.txt and cand.txt hold the two columns of pair.txt, so a merged pair and a two-column
    // file must give the same differences; 1963 lacks its first value, so its result is missing.
    testing_support::WriteFile(path("pair.txt"), "1961 10 12\n1962 20 25\n1963 -999 3\n1964 4 8\n");
    testing_support::WriteFile(path("ref.txt"), "1961 10\n1962 20\n1963 -999\n1964 4\n");
    testing_support::WriteFile(path("cand.txt"), "1961 12\n1962 25\n1963 3\n1964 8\n");
    struct Case {
        const char* name;
        bool merged;
        uint8_t mode;
        const char* choice;
        std::vector<double> want;
    };
    // Worked values: 12 - 10 = 2, 25 - 20 = 5, 8 - 4 = 4; the ratios are 12 / 10 = 1.2, 25 / 20 =
    // 1.25 and 8 / 4 = 2.
    const Case cases[] = {
        {"differences of two columns", false, 2, "RadioButton5", {2, 5, M, 4}},
        {"ratios of two columns", false, 3, "RadioButton6", {1.2, 1.25, M, 2}},
        {"differences of two files", true, 2, "RadioButton5", {2, 5, M, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The workspace is freed and reset for each case, because the previous case left an
        // adjusted series in it.
        ws.FreeData();
        ws.SeriesCount = 0;
        ws.SeriesMode = 0;
        if (c.merged) {
            ws.PairFirstFile = path("ref.txt");
            ws.PairSecondFile = path("cand.txt");
            ws.CurrentFileName = "> Merged  series: ref.txt, cand.txt";
            ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
            ASSERT_EQ(ws.FileKind, 3);
        } else {
            ws.CurrentFileName = path("pair.txt");
            ASSERT_TRUE(VstupSoub(ws, ws.CurrentFileName, ws.CurrentSeries, ws.SeriesList));
            ASSERT_EQ(ws.FileKind, 2);
        }
        // Mode 2 goes with the differences choice (RadioButton5) and mode 3 with ratios
        // (RadioButton6); the window is expected to preselect that choice.
        ws.SeriesMode = c.mode;  // as the controller sets it for the data
        std::filesystem::remove(path("Adjusted.txt"));
        std::filesystem::remove(path("saved.txt"));
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("PairMode"), "1");
            EXPECT_EQ(m.get("Choice"), c.choice);
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        ASSERT_TRUE(RunCommand("Adjust1"));
        // After the operation the workspace holds one series, shown by mode 1.
        ASSERT_EQ(ws.SeriesMode, 1);

        // The scripted save dialog answers with saved.txt.
        desk.expectSaveFile(path("saved.txt"));
        std::string saved = ws.CurrentFileName;
        ASSERT_TRUE(UlozDoSouboru(0, saved, true, ws));
        for (const char* file : {"Adjusted.txt", "saved.txt"}) {
            SCOPED_TRACE(file);
            std::ifstream in(path(file));
            std::string line;
            int rows = 0;
            // Each row must hold exactly two fields, and four rows are expected, one per year.
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                std::string field;
                int count = 0;
                while (fields >> field) ++count;
                EXPECT_EQ(count, 2) << line;  // the year and one value
                ++rows;
            }
            EXPECT_EQ(rows, 4);
            // A fresh workspace reads the file back; FileKind 1 with no series list is how a
            // year-and-one-value file reads, as shown here.
            Workspace back;
            std::string name = path(file);
            ASSERT_TRUE(VstupSoub(back, name, back.CurrentSeries, back.SeriesList));
            EXPECT_EQ(back.FileKind, 1);
            EXPECT_EQ(back.SeriesCount, 0);
            const auto got = Xs(back.CurrentSeries);
            ASSERT_EQ(got.size(), c.want.size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << i;
            back.FreeData();
        }
        // No unexpected dialog or mismatch was recorded by the scripted desktop for this case.
        EXPECT_TRUE(desk.failures().empty());
    }
}

} // namespace
