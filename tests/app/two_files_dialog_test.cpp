/*
 * Tests the dialog that picks a reference file and a candidate file from the open files.
 * Dotaz2Files preselects the stored pair, asks through the scripted desktop, and writes the chosen
 * full names back to the workspace pair; on Cancel it clears the pair. ReferenceFileOf builds a
 * reference name from a mask whose comma stands for the candidate's name, and the masked path
 * through Dotaz2Files uses it. The last test runs the real Qt form and drives the modal dialog
 * from a timer to check how ticking and unticking the mask adds and drops an extra combo entry.
 */
#include "core/settings.h"
#include "core/workspace.h"
#include "app/two_files_dialog.h"
#include "test_support.h"

#include <filesystem>

using platform::FormModel;
using testing_support::HomeTest;

namespace {
class TwoFilesTest : public HomeTest {
protected:
    // The two lists are parallel: combo index i stands for full[i] and is shown as shown[i].
    std::vector<std::string> full{"/data/a/ref01.txt", "/data/a/st01.dat", "/data/b/st02.txt"};
    std::vector<std::string> shown{"ref01.txt", "st01.dat", "st02.txt"};
    // Scripts the next TwoFilesForm. Combo choices are given as index text, "-1" means no entry,
    // and ok false acts as Cancel.
    void answer(const std::string& ref, const std::string& cand, bool mask, bool ok = true) {
        desk.expectForm(TwoFilesForm, [=](FormModel& m) {
            m.fields["ComboBox1"] = ref;
            m.fields["ComboBox2"] = cand;
            m.fields["lab_usemask"] = mask ? "1" : "0";
        }, ok);
    }
};
} // namespace

TEST_F(TwoFilesTest, ChosenFilesBecomeThePair) {
    Workspace& ws = ProgramWorkspace();
    // The stored pair is matched against both lists, so the dialog opens with indices 2 and 1
    // preselected.
    ws.PairFirstFile = "/data/b/st02.txt"; // by full name
    ws.PairSecondFile = "st01.dat";        // by display name
    answer("0", "2", false);
    ASSERT_TRUE(Dotaz2Files(full, shown));
    const FormModel& asked = desk.forms().back().second;
    EXPECT_EQ(asked.get("ComboBox1.items"), "ref01.txt\nst01.dat\nst02.txt");
    EXPECT_EQ(asked.get("ComboBox1"), "2");
    EXPECT_EQ(asked.get("ComboBox2"), "1");
    EXPECT_EQ(asked.get("lab_usemask"), "0");
    EXPECT_EQ(asked.get("maskEntry"), "....txt");
    // The chosen indices 0 and 2 map back to full names, not display names.
    EXPECT_EQ(ws.PairFirstFile, "/data/a/ref01.txt");
    EXPECT_EQ(ws.PairSecondFile, "/data/b/st02.txt");

    // Unknown names: the first entry as reference, the last as candidate.
    ws.PairFirstFile = "x";
    ws.PairSecondFile = "y";
    answer("", "", false, false); // cancelled
    EXPECT_FALSE(Dotaz2Files(full, shown));
    // When neither stored name is found, the dialog preselects index 0 for the reference and the
    // last index, 2, for the candidate.
    EXPECT_EQ(desk.forms().back().second.get("ComboBox1"), "0");
    EXPECT_EQ(desk.forms().back().second.get("ComboBox2"), "2");
    // Cancel empties both stored names instead of keeping the old ones.
    EXPECT_TRUE(ws.PairFirstFile.empty());
    EXPECT_TRUE(ws.PairSecondFile.empty());

    // Confirmed without a candidate: not a pair.
    answer("0", "-1", false);
    // A candidate index of -1 makes Dotaz2Files return false, and the pair stays empty.
    EXPECT_FALSE(Dotaz2Files(full, shown));
    EXPECT_TRUE(ws.PairFirstFile.empty());
}

TEST_F(TwoFilesTest, MaskFindsTheReferenceBesideTheCandidate) {
    Workspace& ws = ProgramWorkspace();
    // The comma takes the candidate's name without its extension, in the candidate's folder:
    // st01.dat with ref_,.txt gives ref_st01.txt.
    EXPECT_EQ(ReferenceFileOf("/data/st01.dat", "ref_,.txt"), "/data/ref_st01.txt");
    EXPECT_EQ(ReferenceFileOf("/data/A.txt", ",_ref.txt"), "/data/A_ref.txt");
    // An extension of any length goes whole, as in stepping through a pair.
    EXPECT_EQ(ReferenceFileOf("/data/A.homogenised", ",_ref.txt"), "/data/A_ref.txt");
    // Backslashes in the mask become forward slashes, and the .. stays in the joined path.
    EXPECT_EQ(ReferenceFileOf("/data/x/A.txt", "..\\refs\\,.txt"), "/data/x/../refs/A.txt");
    // The mask entry shown in the combo writes the comma as three dots.
    EXPECT_EQ(ReferenceMaskEntry("ref_,.txt"), "ref_....txt");

    const auto dir = home() / "cand";
    std::filesystem::create_directory(dir);
    std::vector<std::string> files{(dir / "st01.dat").string(), path("other.txt")};
    Mask_refer = true;
    Affix_reference_series = "ref_,.txt";
    // With the mask ticked, reference index -1 selects the mask entry. The reference is then built
    // beside the candidate, and the working folder moves to the candidate's folder.
    answer("-1", "0", true);
    ASSERT_TRUE(Dotaz2Files(files, {"st01.dat", "other.txt"}));
    EXPECT_EQ(desk.forms().back().second.get("lab_usemask"), "1");
    EXPECT_EQ(desk.forms().back().second.get("maskEntry"), "ref_....txt");
    EXPECT_EQ(ws.PairFirstFile, (dir / "ref_st01.txt").string());
    EXPECT_EQ(ws.PairSecondFile, files[0]);
    EXPECT_EQ(std::filesystem::current_path(), dir);

    // A mask that names a sibling folder gives a plain full name.
    Affix_reference_series = "..\\refs\\,.txt";
    answer("-1", "0", true);
    ASSERT_TRUE(Dotaz2Files(files, {"st01.dat", "other.txt"}));
    // The working folder is now cand, so ..\refs resolves to home/refs and no .. is left in the
    // stored name.
    EXPECT_EQ(ws.PairFirstFile, (home() / "refs" / "st01.txt").string());
    Affix_reference_series = "ref_,.txt";

    // Unticking the mask in the dialog stores it and takes the chosen file.
    answer("1", "0", false);
    // Unticked in the answer, Mask_refer is stored as false and reference index 1 picks other.txt.
    ASSERT_TRUE(Dotaz2Files(files, {"st01.dat", "other.txt"}));
    EXPECT_FALSE(Mask_refer);
    EXPECT_EQ(ws.PairFirstFile, path("other.txt"));
}

#include "platform/qt_desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

TEST_F(TwoFilesTest, QtFormAddsAndDropsTheMaskEntry) {
    RegisterTwoFilesForm();
    FormModel model;
    model.fields["ComboBox1.items"] = "ref01.txt\nst01.dat\nst02.txt";
    model.fields["ComboBox2.items"] = "ref01.txt\nst01.dat\nst02.txt";
    model.fields["ComboBox1"] = "0";
    model.fields["ComboBox2"] = "2";
    model.fields["lab_usemask"] = "1";
    model.fields["maskEntry"] = "....txt";
    std::vector<std::string> seen;
    // A zero-delay timer fires only once runForm's modal loop is running, so the lambda finds the
    // open dialog.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* refs = dlg->findChild<QComboBox*>("ComboBox1");
        auto* mask = dlg->findChild<QCheckBox*>("lab_usemask");
        auto* change = dlg->findChild<QPushButton*>("BitBtn_changeMask");
        // Ticked at start: the mask entry is added and chosen.
        seen.push_back(refs->currentText().toStdString());
        // The count is four: three files plus the mask entry.
        seen.push_back(std::to_string(refs->count()));
        seen.push_back(change->isEnabled() ? "change on" : "change off");
        // Choosing a file as the reference unticks the mask.
        refs->setCurrentIndex(1);
        seen.push_back(mask->isChecked() ? "masked" : "unmasked");
        seen.push_back(refs->currentText().toStdString());
        seen.push_back(std::to_string(refs->count()));
        dlg->accept();
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(TwoFilesForm, model));
    EXPECT_EQ(seen, (std::vector<std::string>{"....txt", "4", "change off", "unmasked",
                                              "st01.dat", "3"}));
    // The model holds the widgets' final state after accept.
    EXPECT_EQ(model.get("lab_usemask"), "0");
    EXPECT_EQ(model.get("ComboBox1"), "1");
    EXPECT_EQ(model.get("ComboBox2"), "2");
}
