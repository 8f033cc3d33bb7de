// Files of every layout opened through the one entry of the frame, dropped
// from the file manager, and chosen in the multi-open; the workspace and the
// controller afterwards, and the questions asked on the way.
#include "app/frame_fixture.h"


#include "app/file_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include "platform/qt_desktop.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

using testing_support::WriteFile;

namespace {
// Builds an annual text table with one row per year from first to last, the year followed by
// `columns` values. Each value is the column number, a dot and the year's last digit: 1961 with
// two columns gives "1961 1.1 2.1". A year equal to skipYear is left out, so the default of 0
// leaves out no year in the ranges used here.
std::string annualFile(int first, int last, int columns, int skipYear = 0) {
    std::string text;
    for (int y = first; y <= last; ++y) {
        if (y == skipYear) continue;
        text += std::to_string(y);
        for (int c = 1; c <= columns; ++c) text += " " + std::to_string(c) + "." + std::to_string(y % 10);
        text += "\r\n"; // written on Windows
    }
    return text;
}

// Builds a monthly table with one row per month, holding the year and the month number, which is
// also the value. 1961 to 1990 gives 30 × 12 = 360 rows, the node count the first test expects.
std::string monthlyFile(int first, int last) {
    std::string text;
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m) text += std::to_string(y) + " " + std::to_string(m) + "\n";
    return text;
}

// Builds a daily table with 31 rows per year: the year, the day, and then twelve values
// month*100+day. Day 5 of 1961 gives "1961 5 105 205 … 1205", and 1961 to 1962 gives 62 rows.
std::string dailyFile(int first, int last) {
    std::string text;
    for (int y = first; y <= last; ++y)
        for (int d = 1; d <= 31; ++d) {
            text += std::to_string(y) + " " + std::to_string(d);
            for (int m = 1; m <= 12; ++m) text += " " + std::to_string(m * 100 + d);
            text += "\n";
        }
    return text;
}
} // namespace

// Fixture that adds one helper: a bare file name is resolved with the fixture's path() and opened
// through the frame's single entry, OpenDataFile, whose result is passed back.
class OpenLayoutTest : public FrameTest {
protected:
    bool open(const std::string& file) {
        std::string name = path(file);
        return frame->OpenDataFile(name);
    }
};

// Each layout is written, opened in turn into the same frame, and then checked for file kind,
// series mode, series count, node count and the X and Y of the first inspected node.
TEST_F(OpenLayoutTest, EachLayoutGivesItsKindModeAndCounts) {
    Workspace& ws = ProgramWorkspace();
    struct Case {
        const char* file;
        std::string text;
        int kind, mode, seriesCount, nodes;
        double headerX, headerY;
    };
    // Columns are file, text, kind, mode, seriesCount, nodes, headerX and headerY. The
    // three-column and daily files are the ones expected to open as several series.
    const std::vector<Case> cases = {
        {"annual.txt", annualFile(1961, 1990, 1), 1, 1, 0, 30, 1961, 0.1},
        {"pairs.txt", annualFile(1961, 1990, 2), 2, 2, 0, 30, 1961, 1961},
        {"three.txt", annualFile(1961, 1990, 3), 1, 1, 3, 30, 1961, 0.1},
        {"monthly.txt", monthlyFile(1961, 1990), 11, 11, 0, 360, 1961, 0.1},
        {"daily.txt", dailyFile(1961, 1962), 31, 31, 13, 62, 1961, 0.1},
        {"header.txt", "1:1961\n5\n6\n7\n", 1, 1, 0, 3, 1961, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The mode is reset before every case, so the expected mode does not depend on the file
        // opened before it.
        ws.SeriesMode = 0;
        WriteFile(path(c.file), c.text);
        ASSERT_TRUE(open(c.file));
        EXPECT_EQ(ws.CurrentFileName, path(c.file));
        EXPECT_EQ(ws.FileKind, c.kind);
        EXPECT_EQ(ws.SeriesMode, c.mode);
        EXPECT_EQ(ws.SeriesCount, c.seriesCount);
        // When the file was split into several series, element 1 of SeriesList is checked.
        // Otherwise the single CurrentSeries is checked.
        Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Velikost(s), c.nodes);
        EXPECT_DOUBLE_EQ(s->X, c.headerX);
        EXPECT_DOUBLE_EQ(s->Y, c.headerY);
        // The combo box of the controller and LastOpen1 must both name the file just opened.
        EXPECT_EQ(controller->ComboBoxFCa->currentText().toStdString(), path(c.file));
        EXPECT_EQ(LastOpen1, path(c.file));
    }
    // No case is dropped from the list: all six opened files stay in the controller.
    EXPECT_EQ(controller->fileCount(), static_cast<int>(cases.size()));
    // Well-formed files of every layout open without any message box.
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(OpenLayoutTest, ControllerShowsKindPeriodAndMissingValues) {
    std::string text = annualFile(1961, 1990, 1);
    // The 8 characters "1961 1.1" are replaced, so the first value becomes -999 and the
    // missing-value label is expected to count 1.
    text.replace(text.find("1961 1.1"), 8, "1961 -999");
    WriteFile(path("a.txt"), text);
    ASSERT_TRUE(open("a.txt"));
    EXPECT_TRUE(controller->RadioButton1->isChecked());
    EXPECT_TRUE(controller->RadioButton4->isChecked());
    EXPECT_EQ(controller->LabelMissing->text(), "1");
    EXPECT_EQ(controller->LabelRoky->text(), "1961 - 1990  (n=30) ;");
    // Label3 reads "1/1" with one file in the list. After the monthly file is added and made
    // current, it reads "2/2".
    EXPECT_EQ(controller->Label3->text(), "1/1");
    WriteFile(path("m.txt"), monthlyFile(1961, 1970));
    ASSERT_TRUE(open("m.txt"));
    EXPECT_EQ(controller->Label2_mes_day->text(), "(Monthly Serial values)");
    EXPECT_EQ(controller->Label3->text(), "2/2");
}

// Data of a single year are named by that calendar year on every kind of
// data: a date file by the year of its date (31 December 2005, day 365 of
// that year), whose date the label beside names.
TEST_F(OpenLayoutTest, ASingleYearIsNamedByItsCalendarYear) {
    // Holds the file, its text, the expected period label and the expected kind label beside it.
    struct Case {
        const char* file;
        std::string text;
        const char* period;
        const char* kind;
    };
    const Case cases[] = {
        {"one_annual.txt", "1961 4.2\n", "1961  (n=1) ;", ""},
        {"one_monthly.txt", monthlyFile(1961, 1961), "1961  (n=1) ;", "(Monthly Serial values)"},
        {"one_daily.txt", dailyFile(1991, 1991), "1991  (n=1) ;", "(Daily Values - monthly)"},
        {"one_date.txt", "1:05/12/31\n4.2\n", "2005  (n=1) ;", " (05/12/31-05/12/31)"},
    };
    // Each single-year file must show only the year and n=1 in the period label, with no " - "
    // range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(path(c.file), c.text);
        ASSERT_TRUE(open(c.file));
        EXPECT_EQ(controller->LabelRoky->text(), c.period);
        EXPECT_EQ(controller->Label2_mes_day->text(), c.kind);
    }
}

// Dropping 1975 from 1961–1990 leaves 29 rows where 30 are expected. The warning is answered OK
// and the open still succeeds.
TEST_F(OpenLayoutTest, AMissingRowWarnsAndKeepsTheValuesAtTheirYears) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("gap.txt"), annualFile(1961, 1990, 1, 1975));
    desk.expect("Incorrect year counting", platform::Answer::OK);
    EXPECT_TRUE(open("gap.txt"));
    ASSERT_FALSE(desk.dialogs().empty());
    EXPECT_NE(desk.dialogs()[0].text.find("(29 rows found, but 30 expected)"), std::string::npos);
    EXPECT_EQ(ws.FileKind, 1);
    // The series still has 30 nodes and the period still runs 1961 - 1990, so the gap is kept as a
    // place and the later values are not shifted to earlier years.
    EXPECT_EQ(Velikost(ws.CurrentSeries), 30);
    EXPECT_EQ(controller->LabelRoky->text(), "1961 - 1990  (n=30) ;");
}

// A file with decimal commas is opened by way of a mended copy. The user is told about the
// replacement, and the save dialog supplies fixed.txt as the name of the copy.
TEST_F(OpenLayoutTest, DecimalCommasAreMendedIntoTheSavedCopy) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("comma.txt"), "1961 1,5\n1962 2,5\n");
    desk.expect("Commas have been replaced with dots", platform::Answer::OK);
    desk.expectSaveFile(path("fixed.txt"));
    EXPECT_TRUE(open("comma.txt"));
    // The saved copy, not comma.txt, becomes the current file and the only entry in the list.
    EXPECT_EQ(ws.CurrentFileName, path("fixed.txt"));
    EXPECT_EQ(controller->fileNames(), std::vector<std::string>{path("fixed.txt")});
    ASSERT_NE(ws.CurrentSeries, nullptr);
    // The node after CurrentSeries holds 1.5, read from "1,5".
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->Next->X, 1.5);
}

TEST_F(OpenLayoutTest, UnreadableFilesLeaveNoCurrentFile) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("bad.txt"), "not a series\n");
    // The reason for the failure, with the line number and the offending word, is appended after a
    // "\r" to the single message.
    desk.expect("File is not suitable for this Software \r(line 1: \"not\" is not a number)",
                platform::Answer::OK); // the one message
    EXPECT_FALSE(open("bad.txt"));
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_EQ(ws.SeriesMode, 0);
    // A failed open leaves no current file, resets kind and mode to 0, and adds nothing to the
    // list.
    EXPECT_EQ(controller->fileCount(), 0); // a file that failed is not left in the list
    // So for an empty file, after a good one.
    WriteFile(path("good.txt"), annualFile(1961, 1970, 1));
    WriteFile(path("empty.txt"), "");
    ASSERT_TRUE(open("good.txt"));
    // The fake desktop's clock is moved 11 seconds forward before the second failing open.
    desk.advance(std::chrono::seconds(11));
    desk.expect("(the file holds no data)", platform::Answer::OK);
    EXPECT_FALSE(open("empty.txt"));
    EXPECT_EQ(controller->fileNames(), std::vector<std::string>{path("good.txt")});
    // Two dialogs in all were shown: one for bad.txt and one for empty.txt.
    EXPECT_EQ(desk.dialogs().size(), 2u);
    // The file open before is active again.
    EXPECT_EQ(ws.CurrentFileName, path("good.txt"));
    EXPECT_EQ(Velikost(ws.CurrentSeries), 10);
    // With good.txt active again, its 10 nodes are back and the graph command is enabled again.
    EXPECT_TRUE(enabled("Graf1"));
}

TEST_F(OpenLayoutTest, HeaderLineWithAStartDate) {
    Workspace& ws = ProgramWorkspace();
    // The header "2:" with a date gives a file of kind 2. Its two data rows are dated from
    // 98/01/15.
    WriteFile(path("date.txt"), "2:98/01/15\n1 2\n3 4\n");
    ASSERT_TRUE(open("date.txt"));
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_TRUE(ws.DateSeries);
    EXPECT_EQ(ws.FirstDateDay, 15);
    // The first node's X is the day of the start date, 15, and the label spans two days for two
    // rows.
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 15);
    EXPECT_EQ(controller->Label2_mes_day->text(), " (98/01/15-98/01/16)");
}

// Dropped files are opened in drop order. The ".doc" file and the file that does not exist are
// skipped, and the upper-case ".PRN" extension is accepted.
TEST_F(OpenLayoutTest, DroppedFilesOpenInOrderAndOthersAreIgnored) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("old.txt"), annualFile(1961, 1970, 1));
    ASSERT_TRUE(open("old.txt"));
    for (const char* f : {"b.txt", "a.PRN"}) WriteFile(path(f), annualFile(1961, 1970, 1));
    WriteFile(path("c.doc"), "text");
    // Close_files_Drag is a global switch. With it on, old.txt is gone from the list after the
    // drop, and the switch is set back at the end so later tests start with it off.
    Close_files_Drag = true;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("b.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(path("a.PRN"))),
                  QUrl::fromLocalFile(QString::fromStdString(path("c.doc"))),
                  QUrl::fromLocalFile(QString::fromStdString(path("missing.txt")))});
    frame->DropFiles(&data);
    // Only the two accepted files remain, in the order they were dropped. The last one read,
    // a.PRN, is current.
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("b.txt"), path("a.PRN")}));
    EXPECT_EQ(ws.CurrentFileName, path("a.PRN"));
    Close_files_Drag = false;
}

// Files selected as c, a, b are listed sorted by name, but the current file is c.txt.
TEST_F(OpenLayoutTest, MultiOpenListsInNameOrderAndReadsTheLast) {
    Workspace& ws = ProgramWorkspace();
    for (const char* f : {"c.txt", "a.txt", "b.txt"}) WriteFile(path(f), annualFile(1961, 1970, 1));
    // With CheckAll_MultiOpen off, the form answer alone decides the selection. The global is set
    // back to true at the end.
    CheckAll_MultiOpen = false;
    desk.expectForm(MultiOpenForm, [](platform::FormModel& m) { m.fields["Selected"] = "c.txt\na.txt\nb.txt"; });
    ASSERT_TRUE(RunFrameCommand("MultiOpen1"));
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("a.txt"), path("b.txt"), path("c.txt")}));
    EXPECT_EQ(ws.CurrentFileName, path("c.txt"));
    // Exactly one beep is made by the multi-open of several files.
    EXPECT_EQ(desk.beeps(), 1);
    CheckAll_MultiOpen = true;
}

TEST_F(OpenLayoutTest, EscStopsTheMultiOpenAfterTheCurrentFile) {
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) WriteFile(path(f), annualFile(1961, 1970, 1));
    CheckAll_MultiOpen = true;
    desk.expectForm(MultiOpenForm, [](platform::FormModel& m) { m.fields["Selected"] = "a.txt\nb.txt\nc.txt"; });
    // Each time the fake desktop processes events during the multi-open, an Escape key press is
    // sent to the frame.
    desk.onProcessEvents = [this] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &esc);
    };
    // The question to terminate is answered Yes, so after the first file no more files are read.
    desk.expect("Terminate the process? \rOpen Files", platform::Answer::Yes);
    ASSERT_TRUE(RunFrameCommand("MultiOpen1"));
    // The hook is cleared so later event processing in the test sends no more Escape presses.
    desk.onProcessEvents = nullptr;
    EXPECT_EQ(controller->fileNames(), std::vector<std::string>{path("a.txt")});
}

TEST_F(OpenLayoutTest, NextAndPreviousFileStepThroughTheList) {
    Workspace& ws = ProgramWorkspace();
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) {
        WriteFile(path(f), annualFile(1961, 1970, 1));
        ASSERT_TRUE(open(f));
    }
    // After a, b and c are opened, c is current. Next from the last entry wraps to a, and Previous
    // from a wraps back to c.
    ASSERT_TRUE(RunFrameCommand("Nextfile1"));
    EXPECT_EQ(ws.CurrentFileName, path("a.txt"));
    ASSERT_TRUE(RunFrameCommand("PreviousFile1"));
    EXPECT_EQ(ws.CurrentFileName, path("c.txt"));
    EXPECT_NE(ws.CurrentSeries, nullptr);
    // Ctrl+K: the two most recent files, the older one last.
    ASSERT_TRUE(RunFrameCommand("Button1"));
    EXPECT_EQ(ws.CurrentFileName, path("a.txt"));
}

// After ref and c1 are merged, Nextfile keeps ref.txt as the first file and steps only the second
// file.
TEST_F(OpenLayoutTest, SteppingAPairKeepsTheReferenceAndSkipsIt) {
    Workspace& ws = ProgramWorkspace();
    for (const char* f : {"ref.txt", "c1.txt", "c2.txt", "c3.txt"}) {
        WriteFile(path(f), annualFile(1961, 1990, 1));
        ASSERT_TRUE(open(f));
    }
    ws.PairFirstFile = path("ref.txt");
    ws.PairSecondFile = path("c1.txt");
    ASSERT_TRUE(controller->MergeTwoFiles());
    controller->UpravFCForm();
    EXPECT_EQ(ws.FileKind, 3);
    EXPECT_EQ(ws.SeriesMode, 2);
    // The merged entry is put at index 0 of the list, ahead of the four files, giving 5 entries.
    ASSERT_EQ(controller->fileCount(), 5);
    EXPECT_EQ(controller->fileNames()[0], "> Merged  series: ref.txt, c1.txt");
    EXPECT_EQ(controller->Label3->text(), "0/4"); // the merged entry is not a file
    // Bivar1 must be enabled exactly when the frame has that command.
    EXPECT_TRUE(enabled("Bivar1") == HasCommand("Bivar1"));

    // From c1 the steps go to c2, then c3, then wrap to c1, never taking ref.txt as the second
    // file.
    const char* expected[] = {"c2.txt", "c3.txt", "c1.txt"}; // wraps past the reference
    for (const char* candidate : expected) {
        SCOPED_TRACE(candidate);
        ASSERT_TRUE(RunFrameCommand("Nextfile1"));
        EXPECT_EQ(ws.PairFirstFile, path("ref.txt"));
        EXPECT_EQ(ws.PairSecondFile, path(candidate));
        EXPECT_EQ(ws.FileKind, 3);
        EXPECT_EQ(controller->fileNames()[0], std::string("> Merged  series: ref.txt, ") + candidate);
        EXPECT_EQ(controller->fileCount(), 5);
    }
    // Choosing a plain file removes the merged entry.
    emit controller->ComboBoxFCukaz->activated(controller->ComboBoxFCa->findText(QString::fromStdString(path("c2.txt"))));
    EXPECT_EQ(controller->fileCount(), 4);
    EXPECT_EQ(ws.CurrentFileName, path("c2.txt"));
    EXPECT_EQ(ws.FileKind, 1);
    // The choice drops the merged entry and the pair, and the file opens as a plain annual file of
    // kind 1.
    EXPECT_TRUE(ws.PairFirstFile.empty());
}

TEST_F(OpenLayoutTest, APairWorkedStraightAsDifferences) {
    Workspace& ws = ProgramWorkspace();
    for (const char* f : {"ref.txt", "cand.txt"}) {
        WriteFile(path(f), annualFile(1961, 1990, 1));
        ASSERT_TRUE(open(f));
    }
    ws.PairFirstFile = path("ref.txt");
    ws.PairSecondFile = path("cand.txt");
    // Both files hold the same values, so the differences of the merged pair must all be 0.
    ASSERT_TRUE(controller->MergeTwoFiles());
    controller->UpravFCForm();
    ASSERT_TRUE(enabled("Workstraightwithdiffsratios1"));
    ASSERT_TRUE(RunFrameCommand("Workstraightwithdiffsratios1"));
    EXPECT_TRUE(ws.WorkWithRelation);
    // The current name becomes the two bare file names with " (differences)", and the mode becomes
    // the single-series mode 1.
    EXPECT_EQ(ws.CurrentFileName, "ref.txt, cand.txt (differences)");
    EXPECT_EQ(ws.SeriesMode, 1);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->Next->X, 0.0); // the same values: differences 0
    // WorkWithRelation is set back to false so the flag does not stay set in the workspace after
    // this test.
    ws.WorkWithRelation = false;
}

TEST_F(OpenLayoutTest, TwoColumnsAsOnePairOrAsTwoSeries) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("two.txt"), annualFile(1961, 1990, 2));
    // Two value columns open at first as one pair: kind 2, mode 2.
    ASSERT_TRUE(open("two.txt"));
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_EQ(ws.SeriesMode, 2);
    // "Simple series" opens both columns as series of their own.
    controller->EventsEnabled = true;
    controller->RadioButton4->setChecked(true);
    // "Simple series" turns on OpenAllSeries, opens 2 series in mode 1, checks CheckBox1, and
    // keeps the pair option available.
    controller->RadioButtonX2OnClick();
    EXPECT_TRUE(ws.OpenAllSeries);
    EXPECT_EQ(ws.SeriesCount, 2);
    EXPECT_EQ(ws.SeriesMode, 1);
    EXPECT_TRUE(controller->CheckBox1->isChecked());
    EXPECT_TRUE(controller->RadioButton2->isEnabled());
    // "Merged Series of one File" makes them a pair again.
    controller->EventsEnabled = true;
    controller->RadioButton2->setChecked(true);
    // Going back to the merged choice clears OpenAllSeries and the separate series, which restores
    // kind 2 and mode 2.
    controller->RadioButtonX1OnClick();
    EXPECT_FALSE(ws.OpenAllSeries);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_EQ(ws.SeriesMode, 2);
    // Ratios on a single series say it has no effect.
    WriteFile(path("one.txt"), annualFile(1961, 1990, 1));
    ASSERT_TRUE(open("one.txt"));
    // Ratios chosen on a one-column file only give this notice. The mode stays 1.
    desk.expect(" This option has no effect for actual series!", platform::Answer::OK);
    controller->EventsEnabled = true;
    controller->RadioButton6->setChecked(true);
    controller->RadioButtonX2OnClick();
    EXPECT_EQ(ws.SeriesMode, 1);
}

// What a file of two columns becomes depends on the file and the user's
// choices only: after a pair, after a merged pair, after a file of three
// columns (chosen in the list or stepped to) and when read again, it is
// the same pair.
TEST_F(OpenLayoutTest, ATwoColumnFileOpensTheSameWhateverWasOpenBefore) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("p1.txt"), annualFile(1961, 1990, 2));
    WriteFile(path("p2.txt"), annualFile(1961, 1990, 2));
    WriteFile(path("three.txt"), annualFile(1961, 1990, 3));
    WriteFile(path("ref.txt"), annualFile(1961, 1990, 1));
    WriteFile(path("cand.txt"), annualFile(1961, 1990, 1));
    // Opens a file the way the user does: the open dialog is set to answer with the file, and the
    // Open1 action is triggered.
    auto openByMenu = [&](const char* file) {
        desk.expectOpenFiles({path(file)});
        act("Open1")->trigger();
        EXPECT_EQ(ws.CurrentFileName, path(file));
    };
    // A two-column file must always come out as the same pair: kind 2, no separate series, mode 2,
    // and radio buttons 2 and 5 checked.
    auto expectPair = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ws.FileKind, 2);
        EXPECT_EQ(ws.SeriesCount, 0);
        EXPECT_EQ(ws.SeriesMode, 2);
        EXPECT_TRUE(controller->RadioButton2->isChecked());
        EXPECT_TRUE(controller->RadioButton5->isChecked());
    };
    openByMenu("p1.txt");
    expectPair("first file");
    openByMenu("p2.txt");
    expectPair("after a pair");
    openByMenu("p2.txt");
    expectPair("opened again");
    // ReopenFile asks "File ReOpen", which is answered OK, and reads the current file again.
    desk.expect("File ReOpen", platform::Answer::OK);
    controller->ReopenFile();
    expectPair("read again");

    openByMenu("three.txt");
    EXPECT_EQ(ws.SeriesCount, 3);
    emit controller->ComboBoxFCukaz->activated(controller->ComboBoxFCa->findText(QString::fromStdString(path("p1.txt"))));
    EXPECT_EQ(ws.CurrentFileName, path("p1.txt"));
    expectPair("chosen in the list after three columns");
    // three.txt is made current through the list. Previous then steps back to p2.txt, the entry
    // before it.
    emit controller->ComboBoxFCukaz->activated(controller->ComboBoxFCa->findText(QString::fromStdString(path("three.txt"))));
    ASSERT_TRUE(RunFrameCommand("PreviousFile1"));
    EXPECT_EQ(ws.CurrentFileName, path("p2.txt"));
    expectPair("stepped to after three columns");

    openByMenu("ref.txt");
    openByMenu("cand.txt");
    // The merge leaves kind 3 behind. Opening p1.txt afterwards must still give the plain pair.
    ws.PairFirstFile = path("ref.txt");
    ws.PairSecondFile = path("cand.txt");
    ASSERT_TRUE(controller->MergeTwoFiles());
    controller->UpravFCForm();
    ASSERT_EQ(ws.FileKind, 3);
    openByMenu("p1.txt");
    expectPair("after a merged pair");

    // The user's choice of all series holds until a file is opened.
    controller->RadioButton4->click();  // "Simple series": both columns apart
    EXPECT_EQ(ws.SeriesCount, 2);
    ASSERT_TRUE(RunFrameCommand("Nextfile1"));
    EXPECT_EQ(ws.SeriesCount, ws.CurrentFileName == path("three.txt") ? 3 : 2) << ws.CurrentFileName;
    // Opening a file through the menu drops that choice, and the file comes back as a pair.
    openByMenu("p2.txt");
    expectPair("opened after all series were chosen");
}

// A monthly file of two columns opens as a monthly pair like an annual one:
// differences or ratios, both columns apart as "Simple series", and a pair
// again as "Merged Series of one File".
TEST_F(OpenLayoutTest, AMonthlyFileOfTwoColumnsIsAPair) {
    Workspace& ws = ProgramWorkspace();
    std::string text;
    for (int y = 1961; y <= 1965; ++y)
        for (int m = 1; m <= 12; ++m) text += std::to_string(y) + " " + std::to_string(m) + " " + std::to_string(2 * m) + "\n";
    WriteFile(path("m2.txt"), text);
    // Use_Series is a global set to 2 before the file is opened.
    Use_Series = 2;
    desk.expectOpenFiles({path("m2.txt")});
    act("Open1")->trigger();
    // The monthly pair uses its own kind and mode, 12 and 12, in place of the annual 2 and 2.
    EXPECT_EQ(ws.FileKind, 12);
    EXPECT_EQ(ws.SeriesMode, 12);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_TRUE(controller->RadioButton2->isChecked());
    EXPECT_TRUE(controller->RadioButton5->isChecked());
    EXPECT_EQ(controller->Label2_mes_day->text(), "(Monthly Serial values)");
    EXPECT_TRUE(enabled("Alexanderssontest1") == HasCommand("Alexanderssontest1"));

    // Ratios move the mode to 13 and keep kind 12.
    controller->RadioButton6->click();  // ratios
    EXPECT_EQ(ws.SeriesMode, 13);
    EXPECT_EQ(ws.FileKind, 12);
    // "Simple series" splits the pair into two monthly series of kind and mode 11.
    controller->RadioButton4->click();  // the two columns as monthly series
    EXPECT_EQ(ws.SeriesCount, 2);
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(ws.SeriesMode, 11);
    ASSERT_TRUE(controller->RadioButton2->isEnabled());
    // Back as a pair, the kind is 12 again and the mode is 13, so the earlier ratios choice is
    // kept.
    controller->RadioButton2->click();  // a pair again
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.FileKind, 12);
    EXPECT_EQ(ws.SeriesMode, 13);
    // The fake desktop has recorded no failures during the whole sequence.
    EXPECT_TRUE(desk.failures().empty());
}

TEST_F(OpenLayoutTest, MultiOpenFormListsTheFolderAndDropsFilesThatFail) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("b.txt"), annualFile(1961, 1970, 1));
    WriteFile(path("A.TXT"), annualFile(1961, 1970, 1));
    WriteFile(path("bad.prn"), "not a series\n");
    WriteFile(path("notes.doc"), "text");
    CheckAll_MultiOpen = true;
    // The selection is given as bad, b, A, yet reading follows the form's listing order, and
    // bad.prn fails and is dropped.
    desk.expectForm(MultiOpenForm, [](platform::FormModel& m) { m.fields["Selected"] = "bad.prn\nb.txt\nA.TXT"; });
    desk.expect("File is not suitable", platform::Answer::OK);
    ASSERT_TRUE(RunFrameCommand("MultiOpen1"));
    // The form starts at the current directory with the text mask, listing
    // the matching files by name.
    ASSERT_EQ(desk.forms().size(), 1u);
    const platform::FormModel& shown = desk.forms()[0].second;
    // The form opens on the desktop's current directory with the ".txt; .prn" mask. notes.doc is
    // not shown.
    EXPECT_EQ(shown.get("Directory"), platform::desktop().currentDir());
    EXPECT_EQ(shown.get("Mask"), "*.txt; *.prn");
    // The listing is sorted without regard to case: "A.TXT" comes before "b.txt".
    EXPECT_EQ(shown.get("Files"), "A.TXT\nb.txt\nbad.prn");
    // Read in list order; the file that failed left the controller.
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("A.TXT"), path("b.txt")}));
    EXPECT_EQ(ws.CurrentFileName, path("b.txt"));
    EXPECT_EQ(desk.beeps(), 1);

    // Another folder and mask chosen in the form; cancelling opens nothing.
    std::filesystem::create_directory(path("sub"));
    WriteFile(path("sub/x.dat"), annualFile(1961, 1970, 1));
    // The form answer changes the folder and the mask. The file is opened from the new folder,
    // which also becomes the desktop's current directory.
    desk.expectForm(MultiOpenForm, [this](platform::FormModel& m) {
        m.fields["Directory"] = path("sub");
        m.fields["Mask"] = "*.*";
        m.fields["Selected"] = "x.dat";
    });
    ASSERT_TRUE(RunFrameCommand("MultiOpen1"));
    EXPECT_EQ(ws.CurrentFileName, path("sub/x.dat"));
    EXPECT_EQ(platform::desktop().currentDir(), path("sub"));
    EXPECT_EQ(desk.beeps(), 1); // one file listed: no beep
    // The last argument false makes the form count as cancelled. Nothing is opened, so x.dat stays
    // current.
    desk.expectForm(MultiOpenForm, [](platform::FormModel& m) { m.fields["Selected"] = "x.dat"; }, false);
    ASSERT_TRUE(RunFrameCommand("MultiOpen1"));
    EXPECT_EQ(ws.CurrentFileName, path("sub/x.dat"));
}

// MarkAllFiles sets every mark to the opposite of the last mark. An empty list stays empty.
TEST(MultiOpenMarks, MarkAllTakesTheOppositeOfTheLastFile) {
    struct Case { std::vector<bool> before, after; };
    const Case cases[] = {
        {{false, true, false}, {true, true, true}},
        {{false, false, true}, {false, false, false}},
        {{true}, {false}},
        {{}, {}},
    };
    // Each case is taken by copy, since cases is const while MarkAllFiles changes the vector it is
    // given.
    for (Case c : cases) {
        MarkAllFiles(c.before);
        EXPECT_EQ(c.before, c.after);
    }
}

// Runs the real Qt form. The timer callback runs once the modal dialog is up and works the dialog
// like a user.
TEST_F(OpenLayoutTest, QtOpenFilesFormFiltersMarksAndSelects) {
    std::filesystem::create_directory(path("multi"));
    for (const char* f : {"a.txt", "b.prn", "c.dat"}) WriteFile(path("multi/") + f, "1961 1\n");
    platform::FormModel model;
    model.fields["Directory"] = path("multi");
    model.fields["Mask"] = "*.txt; *.prn";
    // A zero-delay single shot fires from the dialog's own event loop, after runForm has shown it.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Open Files");
        auto* list = dlg->findChild<QListWidget*>("FileListBox1");
        ASSERT_NE(list, nullptr);
        auto names = [list] {
            QStringList n;
            for (int i = 0; i < list->count(); ++i) n << list->item(i)->text();
            return n.join(",").toStdString();
        };
        // The starting mask "*.txt; *.prn" lists only a.txt and b.prn, in name order.
        EXPECT_EQ(names(), "a.txt,b.prn");
        // The "All Files" filter shows every file and its mask.
        auto* filter = dlg->findChild<QComboBox*>("FilterComboBox1");
        // Filter index 1 is chosen and its activated signal emitted. The mask edit shows "*.*" and
        // c.dat appears.
        filter->setCurrentIndex(1);
        emit filter->activated(1);
        EXPECT_EQ(dlg->findChild<QLineEdit*>("Edit1")->text(), "*.*");
        EXPECT_EQ(names(), "a.txt,b.prn,c.dat");
        // Mark All twice: all selected, then none; then pick one.
        auto* mark = dlg->findChild<QPushButton*>("BitBtn3");
        // BitBtn3 marks all. Since the last file is unmarked on the first press, all 3 files are
        // selected; on the second press, none are.
        mark->click();
        EXPECT_EQ(list->selectedItems().size(), 3);
        mark->click();
        EXPECT_EQ(list->selectedItems().size(), 0);
        list->item(2)->setSelected(true);
        // BitBtn2 closes the dialog with c.dat selected, so runForm returns true with that
        // selection.
        dlg->findChild<QPushButton*>("BitBtn2")->click();
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(MultiOpenForm, model));
    EXPECT_EQ(model.get("Selected"), "c.dat");
    // The model passes back the mask chosen in the dialog and the unchanged directory.
    EXPECT_EQ(model.get("Mask"), "*.*");
    EXPECT_EQ(model.get("Directory"), path("multi"));
}
