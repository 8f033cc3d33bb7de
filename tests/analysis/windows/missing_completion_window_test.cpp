// The completion window driven through the scripted desktop: the refusal on
// single series, the period choice and a completion that writes
// Adjusted.txt and marks the data modified.

#include "analysis/windows/missing_completion_window.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/command_registry.h"
#include "ui/query_dialogs.h"
#include "series_builders.h"
#include "test_support.h"

#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

using testing_support::HomeTest;
using namespace series_builders;

namespace {
// The missing-value code: SetUp stores it in Missing_Values, so an M passed to Make reads as a
// gap, and a value still equal to M afterwards means nothing was completed.
constexpr double M = -999.0;
constexpr const char* Changed = " Series has/have been changed; \r to make changes permanent";

class MissingCompletionWindow : public HomeTest {
protected:
    // Builds a merged pair (SeriesMode 2 with both pair files named); RegisterAllCommands lets
    // RunCommand reach "ReplaceMissingValues1" by name.
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        Dec_Places = 2;
        ws.FileKind = 2;
        ws.SeriesMode = 2;
        ws.CurrentFileName = "> Merged  series: ref.txt, cand.txt";
        ws.PairFirstFile = path("ref.txt");
        ws.PairSecondFile = path("cand.txt");
        RegisterAllCommands();
    }
    // Frees the current series and each listed series from 1 to SeriesCount, then zeroes the
    // count, so the next test starts with no series left in the shared workspace.
    void TearDown() override {
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};
} // namespace

TEST_F(MissingCompletionWindow, SingleSeriesIsRefused) {
    // Modes 1, 11 and 31 each count as a single series; every run must show the merge message, and
    // the command still reports that it ran.
    for (uint8_t mode : {uint8_t(1), uint8_t(11), uint8_t(31)}) {
        ws.SeriesMode = mode;
        ws.CurrentSeries = Make(1961, {1, 2});
        desk.expect("Merge \"Reference Series\" and \"Series to be Completed\" before running this! ",
                    platform::Answer::OK);
        ASSERT_TRUE(RunCommand("ReplaceMissingValues1"));
        ZrusFrontu(ws.CurrentSeries);
    }
    // A refused run must leave no working copy behind.
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
}

// 1961..1964; the period 1961..1962 gives the averages 9 and 8.5, so the
// missing candidate of 1963 becomes 10 - 0.5.
TEST_F(MissingCompletionWindow, CompletesOverAChosenPeriod) {
    // Over the whole period, 1964 would enter the means: (8+10+40)/3 ≈ 19.33 and (7.5+9.5+10)/3 =
    // 9, giving 10 - 10.33 ≈ -0.33 for 1963 instead of 9.5.
    ws.CurrentSeries = Make(1961, {8, 10, 10, 40}, {7.5, 9.5, M, 10});
    ws.DataModified = false;
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1961 - 1964");
        EXPECT_EQ(m.get("LabelRefSer"), "ref.txt");
        EXPECT_EQ(m.get("LabelCompleteSer"), "cand.txt");
        // "Set Years" stays disabled until "Certain" is chosen, and the report area is hidden
        // while the form is 365 wide.
        EXPECT_EQ(m.get("BitBtn2"), "0");
        EXPECT_EQ(m.get("Memo1Visible"), "0");
        EXPECT_EQ(m.get("Width"), "365");
        m.fields["Action"] = "Certain";
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("BitBtn2"), "1");
        m.fields["Action"] = "SetYears";
    });
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        // A start before the data is clipped to 1961 and the end 1962.7 is kept as 1962, not
        // rounded up to 1963.
        m.fields["Edit1"] = "1900";
        m.fields["Edit2"] = "1962.7";
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1961 - 1962");
        m.fields["Action"] = "Go";
    });
    desk.expect(Changed, platform::Answer::OK);
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("BitBtnGo"), "0");
        EXPECT_EQ(m.get("Memo1Visible"), "1");
        EXPECT_EQ(m.get("Width"), "681");
        const std::string memo = m.get("Memo1");
        EXPECT_EQ(memo.rfind("Completing Missing Values (differences):\n", 0), 0u) << memo;
        EXPECT_NE(memo.find(" Average taken from period 1961 - 1962\n"), std::string::npos);
        // Series, label, the two period means, the reference value and the completed value, each
        // with two decimals: 10 + (8.5 - 9) = 9.5.
        EXPECT_NE(memo.find("> 1 ;   1963 ;          9.00 ;          8.50 ;         10.00 ;          9.50 ;\n"),
                  std::string::npos) << memo;
        EXPECT_NE(memo.find(">1 values have been replaced \n"), std::string::npos);
        // Go is hidden after the run, so this press leaves the run unrepeated, and the form simply
        // comes back once more.
        m.fields["Action"] = "Go";  // a hidden button does nothing
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel&) {}, false);
    ASSERT_TRUE(RunCommand("ReplaceMissingValues1"));
    // Only the gap of 1963 changes; the given candidate values stay as they were.
    EXPECT_EQ(Ys(ws.CurrentSeries), (std::vector<double>{7.5, 9.5, 9.5, 10}));
    EXPECT_TRUE(ws.DataModified);
    EXPECT_EQ(ws.AdjustedFileName, path("Adjusted.txt"));
    const std::string written = testing_support::ReadFile(path("Adjusted.txt"));
    EXPECT_NE(written.find("9.5"), std::string::npos) << written;
}

// Cancel in the period query and the return to the whole period.
TEST_F(MissingCompletionWindow, PeriodChoiceCanBeUndone) {
    ws.CurrentSeries = Make(1961, {1, 3, 5}, {2, 4, M});
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "Certain"; });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "SetYears"; });
    // Only the start is typed before the query is left; the following label shows the period still
    // whole.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) { m.fields["Edit1"] = "1962"; }, false);
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1961 - 1963");
        m.fields["Action"] = "SetYears";
    });
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1962";
        m.fields["Edit2"] = "1962";
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1962 - 1962");
        // "Whole" returns to 1961 - 1963 and disables "Set Years" again.
        m.fields["Action"] = "Whole";
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1961 - 1963");
        EXPECT_EQ(m.get("BitBtn2"), "0");
    }, false);
    ASSERT_TRUE(RunCommand("ReplaceMissingValues1"));
    // The form ends without Go: the gap stays missing and no working copy is written.
    EXPECT_EQ(Ys(ws.CurrentSeries)[2], M);
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
}

// The candidate file itself is "Adjusted.txt" in the current directory: the
// completion never writes over it; the working copy takes another name and
// the user is told which.
TEST_F(MissingCompletionWindow, OpenFileNamedAdjustedIsNotOverwritten) {
    const std::string original = "1961 7.5\n1962 9.5\n1963 -999\n";
    // The candidate's own file already holds the name the working copy would otherwise take.
    testing_support::WriteFile(path("Adjusted.txt"), original);
    ws.PairSecondFile = path("Adjusted.txt");
    ws.CurrentSeries = Make(1961, {8, 10, 10}, {7.5, 9.5, M});
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelCompleteSer"), "Adjusted.txt");
        m.fields["Action"] = "Go";
    });
    desk.expect(Changed, platform::Answer::OK);
    // The user is told the other name before the last form.
    desk.expect("the working copy is \"" + path("Adjusted_2.txt") + "\"", platform::Answer::OK);
    desk.expectForm(ReplaceFormName, [](platform::FormModel&) {}, false);
    ASSERT_TRUE(RunCommand("ReplaceMissingValues1"));
    // The candidate file must read back exactly as written.
    EXPECT_EQ(testing_support::ReadFile(path("Adjusted.txt")), original);
    EXPECT_EQ(ws.AdjustedFileName, path("Adjusted_2.txt"));
    EXPECT_NE(testing_support::ReadFile(path("Adjusted_2.txt")).find("9.5"), std::string::npos);
    EXPECT_TRUE(ws.DataModified);
    EXPECT_EQ(Ys(ws.CurrentSeries)[2], 9.5);
}

// The Qt form: the period choice comes back through the model and the form
// is shown again with "Set Years" enabled; Close ends the window unchanged.
TEST_F(MissingCompletionWindow, QtFormHandsBackThePeriodChoice) {
    ws.CurrentSeries = Make(1961, {1, 3, 5}, {2, 4, M});
    platform::install(platform::qtDesktop());
    bool enabledBefore = true, enabledAfter = false, goVisible = false;
    QString years;
    // Runs once the first modal form is up: reads its state, then queues the second check before
    // clicking, so that check runs when the form is shown again after RadioButton5 hands the
    // period choice back.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        enabledBefore = dlg->findChild<QPushButton*>("BitBtn2")->isEnabled();
        years = dlg->findChild<QLabel*>("LabelYears")->text();
        QTimer::singleShot(0, [&] {
            auto* again = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(again, nullptr);
            enabledAfter = again->findChild<QPushButton*>("BitBtn2")->isEnabled();
            goVisible = !again->findChild<QPushButton*>("BitBtnGo")->isHidden();
            // Close ends the window without completing, which is why the gap is still M
            // afterwards.
            again->findChild<QPushButton*>("BitBtn4")->click();
        });
        dlg->findChild<QRadioButton*>("RadioButton5")->click();
    });
    GoReplace();
    desk.installAsDesktop();
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(years, "1961 - 1963");
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(goVisible);
    EXPECT_EQ(Ys(ws.CurrentSeries)[2], M);
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
}
