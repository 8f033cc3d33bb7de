// The reference-series window on three open files: the scan's labels, the
// period question, the report, "ReferenceVal.txt" and
// "Series_Count_Values.txt", and the open data that stay as they were; the
// refusals of merged data and of a single open file.

#include "app/command_registry.h"
#include "analysis/windows/reference_series_window.h"

#include "core/numtext.h"
#include "ui/query_dialogs.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QRadioButton>

#include <filesystem>
#include <sstream>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Splits text at line breaks. A final newline adds no empty last entry, and empty text gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Reads the whitespace-separated tokens of a line as numbers. A token ParseReal rejects becomes
// -1e9, so it still counts toward the size checks and fails any value comparison.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(ParseReal(t).value_or(-1e9));
    return out;
}

class ReferenceSeriesWindow : public FrameTest {
protected:
    // Registering the commands before UpdateMenus lets "Average1" be enabled once files are open.
    void SetUp() override {
        FrameTest::SetUp();
        RegisterAllCommands();
        frame->UpdateMenus();
        // -999 is the missing value, so c.txt's 1964 entry counts as missing rather than as a
        // number.
        Missing_Values = -999;
        Dec_Places = 1;
        // Each file holds a year and two columns. a and b cover 1961–1966, and c covers 1962–1967.
        WriteFile(path("b.txt"), "1961 20 5\n1962 22 5\n1963 21 6\n1964 23 6\n1965 22 7\n1966 24 7\n");
        WriteFile(path("c.txt"), "1962 30 1\n1963 31 0\n1964 -999 1\n1965 33 0\n1966 34 1\n1967 35 0\n");
        WriteFile(path("a.txt"), "1961 10 1\n1962 11 2\n1963 12 3\n1964 13 4\n1965 14 5\n1966 15 6\n");
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(ReferenceSeriesWindow, DeviationsOfThreeFilesWithTheirFiles) {
    // Three distinct files are opened, which is what the window's "3" counts.
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("a.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("b.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("c.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("a.txt")));  // the candidate is the active file
    // Its two columns as series of their own ("Simple series").
    controller->RadioButton4->click();
    // RadioButton4 makes the active file's two columns two series, so SeriesCount is 2.
    ASSERT_EQ(ws.SeriesCount, 2);
    // These snapshots of the active data are compared at the end to show the command left them
    // untouched.
    const std::string active = ws.CurrentFileName;
    const Series shown = ws.CurrentSeries;
    const int32_t count = ws.SeriesCount;
    const uint8_t mode = ws.SeriesMode;
    ASSERT_TRUE(enabled("Average1"));

    desk.expectForm(RefSerFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Label5"), "3");
        EXPECT_EQ(m.get("Label6"), "2");
        // The common period is the overlap of 1961–1966 and 1962–1967, which is 1962–1966 or five
        // years. Label14 and Label16 show the whole span, 1961–1967.
        EXPECT_EQ(m.get("Label7"), "1962");
        EXPECT_EQ(m.get("Label8"), "1966");
        EXPECT_EQ(m.get("Label17"), "(5 y.)");
        EXPECT_EQ(m.get("Label14"), "1961");
        EXPECT_EQ(m.get("Label16"), "1967");
        EXPECT_EQ(m.get("Method"), "2");
        EXPECT_EQ(m.get("Width"), "345");
        m.fields["Action"] = "OK";
    });
    // The period dialog is expected to offer the common period 1962–1966.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "1962");
        EXPECT_EQ(m.get("Edit2"), "1966");
    });
    // The first save answer goes to the reference file. The counts file has no dialog here and its
    // path is found from the report.
    desk.expectSaveFile(path("ReferenceVal.txt"));
    std::string memo;
    desk.expectForm(RefSerFormName, [&memo](platform::FormModel& m) {
        EXPECT_EQ(m.get("Caption"), "Creating Reference Series - Report");
        EXPECT_EQ(m.get("Width"), "690");
        EXPECT_EQ(m.get("Button1"), "1");
        EXPECT_EQ(m.get("BitBtn1OK"), "0");
        memo = m.get("Memo1");
    }, false);
    // The command runs every queued form and dialog in order before returning.
    ASSERT_TRUE(RunCommand("Average1"));

    const auto report = Lines(memo);
    // At least six lines are required so that indexing the report lines below stays in range.
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[0], "Simple Average from All Files - Deviations from Mean:");
    EXPECT_EQ(report[2], "Creating reference series from series of these open files:");
    EXPECT_EQ(report[3], " 1.: a.txt  1961 - 1966  ; 6 years; 2 series");
    EXPECT_EQ(report[4], " 2.: b.txt  1961 - 1966  ; 6 years; 2 series");
    EXPECT_NE(memo.find(">      Saved to: " + path("ReferenceVal.txt")), std::string::npos);
    EXPECT_NE(memo.find(">      Saved to: " + path("Series_Count_Values.txt")), std::string::npos);

    // Means 1962..1966: a 13, b 22.4, c 32 (1964 missing); the first series.
    const auto rows = Lines(ReadFile(path("ReferenceVal.txt")));
    // There is one row for each year of 1962–1966.
    ASSERT_EQ(rows.size(), 5u);
    // Each value is the mean of the files' deviations from their own 1962–1966 means of the first
    // series. For 1962 that is (-2 - 0.4 - 2) / 3 = -1.467. 1964 expects -999 because c's value is
    // missing.
    const double expected[] = {((11 - 13) + (22 - 22.4) + (30 - 32)) / 3.0, ((12 - 13) + (21 - 22.4) + (31 - 32)) / 3.0,
                               -999, ((14 - 13) + (22 - 22.4) + (33 - 32)) / 3.0,
                               ((15 - 13) + (24 - 22.4) + (34 - 32)) / 3.0};
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto v = Numbers(rows[r]);
        ASSERT_EQ(v.size(), 3u) << rows[r];
        EXPECT_EQ(v[0], 1962 + double(r));
        // With Dec_Places = 1 the written value is rounded. For example, -1.467 is written as
        // -1.5, which is 0.033 away and inside the 0.05 tolerance.
        EXPECT_NEAR(v[1], expected[r], 0.05) << rows[r];
    }
    const auto counts = Lines(ReadFile(path("Series_Count_Values.txt")));
    ASSERT_EQ(counts.size(), 5u);
    // Each row is the year, then the number of files with a value (2 in 1964, where c is missing,
    // otherwise 3), then 3.
    for (size_t r = 0; r < counts.size(); ++r)
        EXPECT_EQ(Numbers(counts[r]), (std::vector<double>{1962 + double(r), r == 2 ? 2.0 : 3.0, 3}));
    // The open data never left the active file.
    EXPECT_EQ(ws.CurrentFileName, active);
    EXPECT_EQ(ws.CurrentSeries, shown);
    EXPECT_EQ(ws.SeriesCount, count);
    EXPECT_EQ(ws.SeriesMode, mode);
}

// Files named like the results are open (they take part in the reference):
// neither is written over. The counts go to the next free name, which the
// report names; an open file chosen in the save dialog is refused with the
// reason and the dialog asked again.
TEST_F(ReferenceSeriesWindow, OpenFilesAreNeverWrittenOver) {
    // The output names are given the contents of b and c. Opening them makes them take part in the
    // reference, and their texts are kept for the no-overwrite checks.
    const std::string refText = ReadFile(path("b.txt")), countText = ReadFile(path("c.txt"));
    WriteFile(path("ReferenceVal.txt"), refText);
    WriteFile(path("Series_Count_Values.txt"), countText);
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("ReferenceVal.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("Series_Count_Values.txt")));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("a.txt")));
    controller->RadioButton4->click();  // the two columns as series of their own
    desk.expectForm(RefSerFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Label5"), "3");
        m.fields["Action"] = "OK";
    });
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel&) {});
    desk.expectSaveFile(path("ReferenceVal.txt"));
    // Choosing the open ReferenceVal.txt is refused with this message. The save dialog is then
    // asked again and reference.txt is given.
    desk.expect(" \"" + path("ReferenceVal.txt") + "\" is an open data file", platform::Answer::OK);
    desk.expectSaveFile(path("reference.txt"));
    std::string memo;
    desk.expectForm(RefSerFormName, [&memo](platform::FormModel& m) { memo = m.get("Memo1"); }, false);
    ASSERT_TRUE(RunCommand("Average1"));
    // An empty queue shows that every expected form, dialog and file request was used.
    EXPECT_TRUE(desk.queueEmpty());
    EXPECT_EQ(ReadFile(path("ReferenceVal.txt")), refText);
    EXPECT_EQ(ReadFile(path("Series_Count_Values.txt")), countText);
    EXPECT_NE(memo.find(">      Saved to: " + path("reference.txt")), std::string::npos) << memo;
    // The counts file is not asked for. It goes to the first free name after the open one, here
    // with "_2".
    EXPECT_NE(memo.find(">      Saved to: " + path("Series_Count_Values_2.txt")), std::string::npos) << memo;
    EXPECT_NE(memo.find("\"Series_Count_Values.txt\" is an open data file and was not written over"),
              std::string::npos) << memo;
    EXPECT_EQ(Lines(ReadFile(path("reference.txt"))).size(), 5u);
    EXPECT_EQ(Lines(ReadFile(path("Series_Count_Values_2.txt"))).size(), 5u);
}

// With one open file the command is refused. With SeriesMode forced to 2 it is refused as merged
// data. Each refusal still returns true.
TEST_F(ReferenceSeriesWindow, RefusesMergedDataAndASingleFile) {
    WriteFile(path("d.txt"), "1961 1\n1962 2\n");
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("d.txt")));
    ASSERT_EQ(ws.SeriesMode, 1);
    desk.expect(" First open all needed files for creating reference series (at least two) ! ",
                platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Average1"));
    // Setting the mode directly stands for merged data without running a merge.
    ws.SeriesMode = 2;
    desk.expect(" Do not merge files before runnning this! ", platform::Answer::OK);
    ASSERT_TRUE(RunCommand("Average1"));
    // Puts back the mode that the single open file had.
    ws.SeriesMode = 1;
}

} // namespace

// A reference that cannot be calculated is said and not written: a typed
// period before the files (not moved to some year of theirs), and a
// candidate without spread for the weighted means.
TEST_F(ReferenceSeriesWindow, AReferenceThatCannotBeCalculatedWritesNoFile) {
    // A constant first column has zero standard deviation, which the weighted method 3 cannot use.
    WriteFile(path("k.txt"), "1961 7 1\n1962 7 2\n1963 7 3\n1964 7 4\n1965 7 5\n1966 7 6\n");
    struct Case {
        const char* what;
        const char* candidate;
        const char* method;
        const char* from;
        const char* to;
        std::string problem;
    } cases[] = {
        {"a period before the files", "a.txt", "2", "1950", "1955",
         " The period 1950-1955 holds no values of the files (1961-1967) - nothing was calculated "},
        {"a constant candidate", "k.txt", "3", "1962", "1966",
         " Standard deviation of the comparative file (series 1) is zero from 1962 on - no weights, the weighted "
         "reference cannot be calculated "},
    };
    // Both cases run in one fixture, so the final file check shows neither case wrote
    // ReferenceVal.txt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four files are reopened in each case, and the candidate is opened last so it becomes
        // the active file. With k.txt open, the span reported in the period message is 1961–1967.
        for (const char* f : {"a.txt", "b.txt", "c.txt", "k.txt"}) ASSERT_TRUE(controller->VlozDoComboBoxu(path(f)));
        ASSERT_TRUE(controller->VlozDoComboBoxu(path(c.candidate)));  // the active file
        controller->RadioButton4->click();  // its columns as series of their own
        desk.expectForm(RefSerFormName, [&](platform::FormModel& m) {
            m.fields["Method"] = c.method;
            m.fields["Action"] = "OK";
        });
        desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
            m.fields["Edit1"] = c.from;
            m.fields["Edit2"] = c.to;
        });
        desk.expect(c.problem, platform::Answer::OK);
        std::string memo;
        desk.expectForm(RefSerFormName, [&memo](platform::FormModel& m) { memo = m.get("Memo1"); }, false);
        // The command is reached through its menu path this time rather than by its name.
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Create &Reference Series "}));
        EXPECT_TRUE(desk.queueEmpty());
        EXPECT_NE(memo.find(c.problem), std::string::npos) << memo;
        // The problem appears in the report but no "Saved to" line does, and no save dialog was
        // requested.
        EXPECT_EQ(memo.find("Saved to"), std::string::npos) << memo;
        EXPECT_TRUE(desk.fileRequests().empty());
        EXPECT_FALSE(std::filesystem::exists(path("ReferenceVal.txt")));
    }
}
