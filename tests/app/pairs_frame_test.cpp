// The merge and the text window inside the running frame: the controller's
// "Merge two Files" asks through the two-files dialog and merges, and a
// data file saved from its text window becomes the active file.

#include "ui/edit_form.h"
#include "app/two_files_dialog.h"
#include "app/frame_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include "series_builders.h"

using platform::Answer;
using platform::FormModel;
using testing_support::ReadFile;
using testing_support::WriteFile;

using series_builders::Values;


// Checks two frame paths against the shared program workspace. The first test opens two data
// files, answers the queued two-files form with entries 0 and 1, and runs the merge command. The
// second edits an opened file's text window and saves it, after which the saved file becomes the
// active data. A result report saved the same way must leave that data in place. Each dialog
// answer is queued on the desk before the action that shows it.
class PairsFrameTest : public FrameTest {};

TEST_F(PairsFrameTest, ControllerMergesTheChosenPair) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("ref.txt"), "1961 1.5\n1962 2.5\n1963 3.5\n1964 4.5\n");
    WriteFile(path("cand.txt"), "1962 10\n1963 20\n1964 30\n1965 40\n");
    std::string ref = path("ref.txt"), cand = path("cand.txt");
    ASSERT_TRUE(frame->OpenDataFile(ref));
    ASSERT_TRUE(frame->OpenDataFile(cand));
    // Entries 0 and 1 follow the open order, so the first is ref.txt and the second is cand.txt.
    desk.expectForm(TwoFilesForm, [](FormModel& m) {
        m.fields["ComboBox1"] = "0";
        m.fields["ComboBox2"] = "1";
        m.fields["lab_usemask"] = "0";
    });
    ASSERT_TRUE(RunCommand("Merge2Files1"));
    EXPECT_EQ(ws.PairFirstFile, ref);
    EXPECT_EQ(ws.PairSecondFile, cand);
    EXPECT_EQ(ws.FileKind, 3);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    // ref covers 1961–1964 and cand covers 1962–1965, so only the shared years 1962–1964 remain.
    // That gives 2.5, 3.5, 4.5 from ref and 10, 20, 30 from cand.
    EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1962);
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{2.5, 3.5, 4.5}));
    EXPECT_EQ(Values(ws.CurrentSeries, true), (std::vector<double>{10, 20, 30}));
    EXPECT_NE(ws.CurrentFileName.find("> Merged"), std::string::npos);
}

TEST_F(PairsFrameTest, SavedDataFileIsReadAsTheActiveFile) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("st01.txt"), "1961 1\n1962 2\n");
    std::string name = path("st01.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    TEditForm* f = OpenFileEditor(name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mdiArea(), frame->mdiArea());
    QTextCursor c(f->Memo()->document());
    c.movePosition(QTextCursor::End);
    c.insertText("\n1963 3");
    // The name is given without an extension, and the saved file is expected under st02.txt.
    desk.expectSaveFile(path("st02"));
    ASSERT_TRUE(f->SaveAs1Click());
    EXPECT_EQ(ReadFile(path("st02.txt")), "1961 1\n1962 2\n1963 3\n");
    EXPECT_EQ(ws.CurrentFileName, path("st02.txt"));
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{1, 2, 3}));
    // This flushes windows queued for deleteLater before the report part starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A report saved from the frame stays a report; the data stay.
    TEditForm* r = ShowResultText(" Statistical Characteristics:  st02.txt", {"a", "b"});
    // The QPointer turns null if the report window is destroyed, which the check after the next
    // flush relies on.
    QPointer<TEditForm> alive(r);
    desk.expectSaveFile(path("report.txt"));
    ASSERT_TRUE(r->SaveAs1Click());
    EXPECT_EQ(ws.CurrentFileName, path("st02.txt"));
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{1, 2, 3}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull());
}
