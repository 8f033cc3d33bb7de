// The working copy "Adjusted.txt" after an adjustment holds the values the
// data stand for, with the decimals of the data: an adjustment of values
// of three decimals by a typed value of three decimals writes three
// decimals, not the residue of binary arithmetic.

#include "analysis/windows/period_adjustment_window.h"

#include "app/command_registry.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"
#include "ui/commands.h"

#include <QApplication>

using namespace series_builders;

class AdjustedFileDecimals : public testing_support::HomeTest {
protected:
    void TearDown() override {
        ZrusFrontu(ProgramWorkspace().CurrentSeries);
        ProgramWorkspace().DataModified = false;
        HomeTest::TearDown();
    }
};

TEST_F(AdjustedFileDecimals, AdjustedValuesAreWrittenWithoutBinaryResidue) {
    Workspace& ws = ProgramWorkspace();
    Dec_Places = 1;
    ws.CurrentFileName = path("station.txt");
    ws.FileKind = 1;
    ws.SeriesMode = 1;
    RegisterAllCommands();
    ws.CurrentSeries = Make(1961, {10.3, 10.016, 10.748});
    ASSERT_NE(ExactRealText(10.3 - 10.016), "0.284"); // the residue is there to lose
    desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
        m.fields["Edit1"] = "-10.016";
        m.fields["Action"] = "Adjust";
    });
    desk.expect("The series has/have been changed", platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Adjust1"));
    EXPECT_EQ(testing_support::ReadFile(path("Adjusted.txt")), "1961  0.284 \n1962    0.0 \n1963  0.732 \n");
}
