// The series controller as a user meets it: the radio buttons of the
// " Series " and " Analyzing " groups, and what they leave in the workspace.

#include "app/two_files_dialog.h"
#include "app/frame_fixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using platform::FormModel;
using testing_support::WriteFile;

class SeriesControllerTest : public FrameTest {
protected:
    // Two annual files merged through "Merge two Files" (reference first).
    void mergeRefAndCand() {
        Workspace& ws = ProgramWorkspace();
        WriteFile(path("ref.txt"), "1961 1.5\n1962 2.5\n1963 3.5\n1964 4.5\n");
        WriteFile(path("cand.txt"), "1962 10\n1963 20\n1964 30\n1965 40\n");
        std::string ref = path("ref.txt"), cand = path("cand.txt");
        ASSERT_TRUE(frame->OpenDataFile(ref));
        ASSERT_TRUE(frame->OpenDataFile(cand));
        desk.expectForm(TwoFilesForm, [](FormModel& m) {
            m.fields["ComboBox1"] = "0";
            m.fields["ComboBox2"] = "1";
            m.fields["lab_usemask"] = "0";
        });
        ASSERT_TRUE(RunCommand("Merge2Files1"));
        ASSERT_EQ(ws.FileKind, 3);
        ASSERT_TRUE(controller->RadioButton3->isChecked());
    }
};

TEST_F(SeriesControllerTest, SingleSeriesOnAMergedPairOpensTheCandidateAlone) {
    Workspace& ws = ProgramWorkspace();
    mergeRefAndCand();
    const size_t asked = desk.dialogs().size();
    // A click on "Single series " asks nothing more: no two-files dialog.
    controller->RadioButton1->click();
    EXPECT_EQ(desk.dialogs().size(), asked);
    EXPECT_EQ(ws.CurrentFileName, path("cand.txt"));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesMode, 1);
    EXPECT_TRUE(ws.PairFirstFile.empty());
    EXPECT_TRUE(ws.PairSecondFile.empty());
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("ref.txt"), path("cand.txt")}));
    EXPECT_EQ(controller->ComboBoxFCa->currentText().toStdString(), path("cand.txt"));
    EXPECT_TRUE(controller->RadioButton1->isChecked());
    EXPECT_TRUE(controller->RadioButton4->isChecked());
    EXPECT_EQ(controller->Label3->text(), "2/2");
}

TEST_F(SeriesControllerTest, WithoutDataNoSeriesCountAndNoGroupButtons) {
    // Every tool behind the buttons present: only the missing data count.
    registerFakesForMissingTools();
    auto noData = [this] {
        EXPECT_FALSE(controller->Label6->isVisibleTo(controller));
        EXPECT_FALSE(controller->Label4->isVisibleTo(controller));
        for (auto* b : {controller->SpeedButton1, controller->SpeedButton2, controller->SpeedButton3,
                        controller->SpeedButton4})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_EQ(controller->Label3->text(), "0/0");
    };
    {
        SCOPED_TRACE("at start");
        noData();
    }
    WriteFile(path("three.txt"), "1961 1 2 3\n1962 2 3 4\n1963 3 4 5\n");
    std::string name = path("three.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    EXPECT_TRUE(controller->Label6->isVisibleTo(controller));
    EXPECT_EQ(controller->Label4->text(), "3");
    EXPECT_TRUE(controller->SpeedButton4->isEnabled());
    ASSERT_TRUE(RunCommand("CloseAll2"));
    {
        SCOPED_TRACE("after closing all");
        noData();
    }
}

TEST_F(SeriesControllerTest, ExitWithModifiedDataOffersTheSaveFirst) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    std::string name = path("a.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    frame->show();
    ws.DataModified = true;
    desk.expect("has been modified", platform::Answer::No);
    desk.expect("Do you really want to  EXIT ?", platform::Answer::No);
    RunCommand("EXit1");
    ASSERT_EQ(desk.dialogs().size(), 2u);
    EXPECT_NE(desk.dialogs()[0].text.find("\"a.txt\" has been modified"), std::string::npos);
    EXPECT_NE(desk.dialogs()[1].text.find("EXIT"), std::string::npos);
    // The program runs on; the modified file was closed on the way.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(ws.DataModified);
    EXPECT_EQ(controller->fileCount(), 0);
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(ws.FileKind, 0);
}

// The open files are the workspace's list; the controller's lists show it,
// and the selection is its active entry, through opening, merging and
// closing.
TEST_F(SeriesControllerTest, TheOpenFilesAreTheWorkspacesList) {
    Workspace& ws = ProgramWorkspace();
    auto shown = [this] {
        std::vector<std::string> names;
        for (int i = 0; i < controller->ComboBoxFCa->count(); ++i)
            names.push_back(controller->ComboBoxFCa->itemText(i).toStdString());
        return names;
    };
    mergeRefAndCand();
    ASSERT_EQ(ws.OpenFiles.size(), 3u);
    EXPECT_EQ(ws.OpenFiles[0].substr(0, 1), ">");
    EXPECT_EQ(ws.OpenFiles[1], path("ref.txt"));
    EXPECT_EQ(ws.OpenFiles[2], path("cand.txt"));
    EXPECT_EQ(ws.ActiveFile, 0);
    EXPECT_EQ(shown(), ws.OpenFiles);
    EXPECT_EQ(controller->ComboBoxFCukaz->count(), 3);

    controller->RadioButton1->click();  // single series: the merged entry goes
    EXPECT_EQ(ws.OpenFiles, (std::vector<std::string>{path("ref.txt"), path("cand.txt")}));
    EXPECT_EQ(ws.ActiveFile, 1);
    EXPECT_EQ(shown(), ws.OpenFiles);

    ASSERT_TRUE(RunCommand("Close1"));
    EXPECT_EQ(ws.OpenFiles, (std::vector<std::string>{path("ref.txt")}));
    EXPECT_EQ(ws.ActiveFile, 0);
    EXPECT_EQ(ws.CurrentFileName, path("ref.txt"));
    EXPECT_EQ(shown(), ws.OpenFiles);

    ASSERT_TRUE(RunCommand("CloseAll2"));
    EXPECT_TRUE(ws.OpenFiles.empty());
    EXPECT_EQ(ws.ActiveFile, -1);
    EXPECT_EQ(controller->ComboBoxFCa->count(), 0);
    EXPECT_EQ(controller->ComboBoxFCukaz->count(), 0);
}

// The lists only show the workspace: the user's pick in the visible list
// becomes the active entry, and a list changed in the workspace is what the
// next refresh shows (full names, and the shortened ones for display).
TEST_F(SeriesControllerTest, TheListsShowTheWorkspacesFilesAndSelection) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("a.txt"), "1961 1\n1962 2\n");
    WriteFile(path("b.txt"), "1961 3\n1962 4\n");
    std::string a = path("a.txt"), b = path("b.txt");
    ASSERT_TRUE(frame->OpenDataFile(a));
    ASSERT_TRUE(frame->OpenDataFile(b));
    ASSERT_EQ(ws.ActiveFile, 1);

    emit controller->ComboBoxFCukaz->activated(0);
    EXPECT_EQ(ws.ActiveFile, 0);
    EXPECT_EQ(ws.CurrentFileName, a);
    EXPECT_EQ(controller->ComboBoxFCa->currentIndex(), 0);

    const std::string deep = path("stations/north/very-long-folder-name/c.txt");
    ws.OpenFiles.push_back(deep);
    ws.ActiveFile = 2;
    controller->UpravFCForm();
    ASSERT_EQ(controller->ComboBoxFCa->count(), 3);
    EXPECT_EQ(controller->ComboBoxFCa->itemText(2).toStdString(), deep);
    EXPECT_EQ(controller->ComboBoxFCukaz->itemText(2).toStdString(), TFCForm1::DisplayName(deep));
    EXPECT_NE(TFCForm1::DisplayName(deep), deep);
    EXPECT_EQ(controller->ComboBoxFCukaz->currentIndex(), 2);
    EXPECT_EQ(controller->displayNames()[2], TFCForm1::DisplayName(deep));
}
