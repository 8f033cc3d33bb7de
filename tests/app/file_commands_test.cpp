// Opening, closing and saving through the frame and the controller: the
// save-changes question, missing files, recent files, masks and names.
#include "app/file_commands.h"
#include "app/frame_fixture.h"

#include <QMenu>


using testing_support::WriteFile;

namespace {
// Three annual rows written into a.txt and b.txt, so the files exist with readable rows when the
// controller opens or lists them; the loaded series itself comes from loadState.
const char* annual = "1961 1.0\n1962 2.0\n1963 3.0\n";
}

// Adds two helpers to the frame fixture: a loaded a.txt, and the three dialog answers that end a
// save question with nothing saved.
class ControllerTest : public FrameTest {
protected:
    void loadA() {
        // loadState lists a.txt, selects it and puts thirty values of 2.0 from 1961 in the
        // workspace with kind 1; a.txt is then overwritten with the annual rows.
        loadState("a.txt", 1, makeSeries(1961, std::vector<double>(30, 2.0)));
        WriteFile(path("a.txt"), annual);
        WriteFile(path("b.txt"), annual);
    }
    // The answer Yes to the save question, the save dialog cancelled, and
    // the message that nothing was saved.
    void yesThenCancelTheSave() {
        // The answers are queued in order, and each command that asks the question takes all
        // three.
        desk.expect("has been modified", platform::Answer::Yes);
        desk.expectSaveFile("");
        desk.expect(" Nothing was saved: \"a.txt", platform::Answer::OK);
    }
};

TEST_F(ControllerTest, CancelledSaveKeepsTheModifiedDataAndTheOpenFile) {
    Workspace& ws = ProgramWorkspace();
    loadA();
    ws.DataModified = true;
    yesThenCancelTheSave();
    // With the save cancelled, opening b.txt returns false.
    EXPECT_FALSE(controller->VlozDoComboBoxu(path("b.txt")));
    ASSERT_FALSE(desk.dialogs().empty());
    // The question names the file by its bare name a.txt, while CurrentFileName holds the full
    // path.
    EXPECT_EQ(desk.dialogs()[0].text, " File \"a.txt\" has been modified; \r Save changes ?");
    EXPECT_EQ(desk.dialogs()[0].buttons, platform::Buttons::YesNoKeep);
    EXPECT_TRUE(ws.DataModified);
    EXPECT_EQ(ws.CurrentFileName, path("a.txt"));
    EXPECT_NE(ws.CurrentSeries, nullptr);
    EXPECT_EQ(controller->fileCount(), 1);

    // Closing one file, closing all and Exit stop the same way.
    yesThenCancelTheSave();
    EXPECT_FALSE(controller->VyndejZComboBoxu(ws.CurrentFileName));
    yesThenCancelTheSave();
    EXPECT_FALSE(controller->ZrusComboBox());
    yesThenCancelTheSave();
    frame->EXit1Click(); // no exit question follows
    // All three refusals leave the modified flag, the single listed file and the series in place.
    EXPECT_TRUE(ws.DataModified);
    EXPECT_EQ(controller->fileCount(), 1);
    EXPECT_NE(ws.CurrentSeries, nullptr);
}

TEST_F(ControllerTest, NoToTheSaveQuestionGoesOnWithoutSaving) {
    Workspace& ws = ProgramWorkspace();
    loadA();
    ws.DataModified = true;
    ws.AdjustedFileName = "Adjusted.txt";
    desk.expect("has been modified", platform::Answer::No);
    controller->VlozDoComboBoxu(path("b.txt"));
    // No throws the changes away: the flag and the adjusted file name are cleared, b.txt is
    // appended as the second entry and selected, and it becomes the first recent file.
    EXPECT_FALSE(ws.DataModified);
    EXPECT_TRUE(ws.AdjustedFileName.empty());
    EXPECT_EQ(controller->fileCount(), 2);
    EXPECT_EQ(controller->selectedIndex(), 1);
    EXPECT_EQ(LastOpen1, path("b.txt"));
}

TEST_F(ControllerTest, UnattendedRunsAskNoQuestions) {
    Workspace& ws = ProgramWorkspace();
    loadA();
    ws.DataModified = true;
    ws.InteractiveRun = false;
    controller->VlozDoComboBoxu(path("b.txt"));
    // With InteractiveRun false the modified data are dropped without any question.
    EXPECT_FALSE(ws.DataModified);
    std::string missing = path("nothere.txt");
    EXPECT_FALSE(frame->OpenDataFile(missing));
    // OpenDataFile takes the name by reference and empties it when the file does not exist.
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(desk.dialogs().empty());
    // Set back by hand because the flag lives in the program's workspace, not in the fixture.
    ws.InteractiveRun = true;
}

TEST_F(ControllerTest, MissingFilesAndNamesCutAfterTxt) {
    Workspace& ws = ProgramWorkspace();
    std::string missing = path("nothere.txt");
    ws.CurrentFileName = "old";
    desk.expect("Create it ?", platform::Answer::Cancel);
    EXPECT_FALSE(frame->OpenDataFile(missing));
    // Unlike the modified-file question, this one shows the full path.
    EXPECT_EQ(desk.dialogs().back().text, " File \"" + path("nothere.txt") + "\" does not exist \r Create it ? ");
    EXPECT_EQ(desk.dialogs().back().buttons, platform::Buttons::OKCancel);
    EXPECT_TRUE(missing.empty());
    // Cancel also clears the previous CurrentFileName, and no entry is added.
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(controller->fileCount(), 0);
    // OK: an empty editor for the new file.
    missing = path("nothere.txt");
    desk.expect("Create it ?", platform::Answer::OK);
    // OK still returns false because no data were read; an editor window is opened for the new
    // file instead.
    EXPECT_FALSE(frame->OpenDataFile(missing));
    auto windows = frame->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2); // the controller and the editor
    EXPECT_EQ(windows.back()->windowTitle(), " Edit New File");

    WriteFile(path("a.txt"), annual);
    // Text after the .txt extension is cut off in place, so this name becomes the path of a.txt,
    // and that path is what gets listed.
    std::string decorated = path("a.txt") + " (from the list)";
    frame->OpenDataFile(decorated);
    EXPECT_EQ(decorated, path("a.txt"));
    ASSERT_EQ(controller->fileCount(), 1);
    EXPECT_EQ(controller->fileNames()[0], path("a.txt"));
}

TEST_F(ControllerTest, ClosingSelectsTheLastRemainingEntry) {
    Workspace& ws = ProgramWorkspace();
    ws.InteractiveRun = false; // the reads of the stand-in files say nothing
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) {
        WriteFile(path(f), annual);
        // The three files are appended in order, at positions 0, 1 and 2.
        controller->AddFileToList(path(f));
    }
    ws.ActiveFile = 1;
    ws.CurrentFileName = path("b.txt");
    // Closing the selected middle entry leaves a.txt and c.txt and selects index 1, the last
    // remaining entry, not the one before.
    EXPECT_TRUE(controller->VyndejZComboBoxu(path("b.txt")));
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("a.txt"), path("c.txt")}));
    EXPECT_EQ(controller->selectedIndex(), 1);
    // Stepping wraps both ways.
    ws.ActiveFile = 0;
    // From entry 0, a step of -1 wraps to the last entry, 1; from 1, a step of +1 wraps to 0.
    controller->GotoFile(-1);
    EXPECT_EQ(controller->selectedIndex(), 1);
    controller->GotoFile(1);
    EXPECT_EQ(controller->selectedIndex(), 0);
    // Closing all entries also resets the file name, FileKind and SeriesMode.
    EXPECT_TRUE(controller->ZrusComboBox());
    EXPECT_EQ(controller->fileCount(), 0);
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_EQ(ws.SeriesMode, 0);
    ws.InteractiveRun = true;
}

TEST_F(ControllerTest, DecoratedNamesKeepTheFileReachable) {
    Workspace& ws = ProgramWorkspace();
    // A transformation in force names itself once, however often the
    // controller refreshes, and the decorated file still closes.
    Transform_values = 50;
    loadA();
    // loadState has already refreshed once, so this second refresh shows that the suffix is not
    // added twice.
    controller->UpravFCForm();
    EXPECT_EQ(ws.CurrentFileName, path("a.txt") + " (transf. ln)");
    // Working with relations changes nothing for a file that is no pair.
    ws.WorkWithRelation = true;
    ws.RelationKind = 2;
    controller->UpravFCForm();
    EXPECT_EQ(ws.CurrentFileName, path("a.txt") + " (transf. ln)");
    ws.WorkWithRelation = false;
    // Close1Click closes the file even though the decorated name no longer matches the listed
    // path.
    frame->Close1Click();
    EXPECT_EQ(controller->fileCount(), 0);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    // Transform_values is a global setting, so it is reset before other tests run.
    Transform_values = 0;
}

TEST_F(ControllerTest, RecentFilesItems) {
    Workspace& ws = ProgramWorkspace();
    LastOpen1 = path("x.txt");
    LastOpen2 = path("x.txt");
    // Both recent slots hold the same file, so only item 1 shows; it shows the bare name after its
    // accelerator.
    frame->UpdateRecentFilesMenu();
    EXPECT_TRUE(act("Nsoub1")->isVisible());
    EXPECT_EQ(act("Nsoub1")->text(), "&1  x.txt");
    EXPECT_FALSE(act("Nsoub2")->isVisible());
    LastOpen2 = path("y.txt");
    ws.CurrentFileName = path("x.txt");
    // The open file is not offered: x.txt is hidden, and y.txt keeps its number 2.
    frame->UpdateRecentFilesMenu();
    EXPECT_FALSE(act("Nsoub1")->isVisible());
    EXPECT_TRUE(act("Nsoub2")->isVisible());
    EXPECT_EQ(act("Nsoub2")->text(), "&2  y.txt");
    EXPECT_TRUE(act("NLine")->isVisible());
    LastOpen1.clear();
    LastOpen2.clear();
    ws.CurrentFileName.clear();
    // With no recent files, both the items and the separator are hidden.
    frame->UpdateRecentFilesMenu();
    EXPECT_FALSE(act("Nsoub1")->isVisible());
    EXPECT_FALSE(act("NLine")->isVisible());
}

TEST_F(ControllerTest, MasksAreTakenInNameOrder) {
    std::filesystem::create_directory(path("d"));
    for (const char* f : {"c.txt", "a.txt", "B.TXT", "x.dat"}) WriteFile(path(std::string("d/") + f), "1");
    // The .txt mask also matches B.TXT; the order puts B.TXT before a.txt, so uppercase sorts
    // first, and x.dat is excluded.
    auto found = MatchingFiles(path("d/*.txt"));
    EXPECT_EQ(found, (std::vector<std::string>{path("d/B.TXT"), path("d/a.txt"), path("d/c.txt")}));
    EXPECT_EQ(FirstMatchingFile(path("d/?.dat")), path("d/x.dat"));
    // A mask with no match gives an empty name.
    EXPECT_EQ(FirstMatchingFile(path("d/*.none")), "");
}

TEST_F(ControllerTest, ReferenceFilesByMaskAndDisplayNames) {
    struct Case { const char* mask; const char* expected; };
    // The comma stands for the data file's stem; text before it is a prefix or a folder, text
    // after it is the suffix and the extension. For example, ",_ref.txt" with /data/A.txt gives
    // /data/A_ref.txt.
    const Case cases[] = {
        {",_ref.txt", "/data/A_ref.txt"},
        {",.txt", "/data/A.txt"},
        {"..\\ref\\,.dat", "/data/../ref/A.dat"},
        {"r_,.prn", "/data/r_A.prn"},
    };
    for (const auto& c : cases) {
        Affix_reference_series = c.mask;
        // Both sides are normalised, so backslash folders and .. compare by their resolved paths;
        // the mask labels a failing case.
        EXPECT_EQ(std::filesystem::path(ReferenceFileByMask("/data/A.txt")).lexically_normal(),
                  std::filesystem::path(c.expected).lexically_normal())
            << c.mask;
    }
    EXPECT_EQ(TFCForm1::DisplayName("/home/user/d/a.txt"), "/home/user/d/a.txt");
    const std::string longName = "/home/someone/long/folder/stations/ab.txt"; // 41 characters
    // The 41-character path keeps its first three characters, then three dots, then the tail from
    // the last folder on.
    EXPECT_EQ(TFCForm1::DisplayName(longName), "/ho.../stations/ab.txt");
    // This longer merged-series label is returned whole.
    EXPECT_EQ(TFCForm1::DisplayName("> Merged  series: a-very-long-name.txt, another-long-name.txt"),
              "> Merged  series: a-very-long-name.txt, another-long-name.txt");
}

TEST_F(ControllerTest, ReferenceMaskDialogStoresAFolderAffix) {
    Affix_reference_series = ",_ref.txt";
    desk.expectForm(ReferenceMaskForm, [](platform::FormModel& m) {
        // The current mask ",_ref.txt" is split into a folder, a suffix and an extension.
        EXPECT_EQ(m.get("Edit1"), "");
        EXPECT_EQ(m.get("Edit2"), "_ref");
        EXPECT_EQ(m.get("Edit3"), "txt");
        // The spaces around the folder are trimmed, so the stored mask becomes ../ref/,.dat.
        m.fields["Edit1"] = " ../ref/ ";
        m.fields["Edit2"] = "";
        m.fields["Edit3"] = "dat";
    });
    EXPECT_TRUE(EditReferenceMask());
    EXPECT_EQ(Affix_reference_series, "../ref/,.dat");
    // Both affixes empty, or Cancel: the mask stays.
    desk.expectForm(ReferenceMaskForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "";
        m.fields["Edit2"] = " ";
    });
    // A blank suffix counts as empty here, so with both affixes empty the call returns false.
    EXPECT_FALSE(EditReferenceMask());
    // The last argument false ends the form as cancelled.
    desk.expectForm(ReferenceMaskForm, [](platform::FormModel& m) { m.fields["Edit2"] = "_x"; }, false);
    EXPECT_FALSE(EditReferenceMask());
    EXPECT_EQ(Affix_reference_series, "../ref/,.dat");
}

TEST_F(ControllerTest, KeptModifiedDataKeepTheirEntrySelected) {
    Workspace& ws = ProgramWorkspace();
    // Transform_values 50 decorates the current name, so it no longer matches a listed entry.
    Transform_values = 50; // a decorated name, not found in the list
    loadA();
    controller->AddFileToList(path("b.txt"));
    ws.DataModified = true;
    yesThenCancelTheSave();
    emit controller->ComboBoxFCukaz->activated(1); // the user picks b.txt
    // After the cancelled save, picking entry 1 is undone: the selection and the combo box both
    // return to a.txt at index 0.
    EXPECT_EQ(controller->selectedIndex(), 0);
    EXPECT_EQ(controller->ComboBoxFCukaz->currentIndex(), 0);
    EXPECT_TRUE(ws.DataModified);
    Transform_values = 0;
}

TEST_F(ControllerTest, YesAndASavedFileGoOn) {
    Workspace& ws = ProgramWorkspace();
    loadA();
    ws.DataModified = true;
    desk.expect("has been modified", platform::Answer::Yes);
    desk.expectSaveFile(path("saved.txt"));
    // Yes with a file name saves the data there, clears the flag and then opens b.txt.
    EXPECT_TRUE(controller->VlozDoComboBoxu(path("b.txt")));
    EXPECT_TRUE(std::filesystem::exists(path("saved.txt")));
    EXPECT_FALSE(ws.DataModified);
    EXPECT_EQ(ws.CurrentFileName, path("b.txt"));
}

TEST_F(ControllerTest, OpenAsksForTextFilesInTheCurrentDirectory) {
    desk.expectOpenFiles({});  // cancelled
    // An empty file list means the open dialog was cancelled; the command still counts as run.
    ASSERT_TRUE(RunFrameCommand("Open1"));
    ASSERT_EQ(desk.fileRequests().size(), 1u);
    const platform::FileDialogRequest& r = desk.fileRequests()[0];
    EXPECT_EQ(r.defaultSuffix, "txt");
    // rfind with position 0 only checks for a match at the start, so the filter must begin with
    // "Text Files".
    EXPECT_EQ(r.filter.rfind("Text Files", 0), 0u);  // the text filter is chosen
    EXPECT_EQ(r.initialDir, platform::desktop().currentDir());
    EXPECT_FALSE(r.multiple);
}
