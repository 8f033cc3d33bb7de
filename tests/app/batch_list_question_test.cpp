// A list given on the command line without automation items: the user is
// asked before its files open, and the question counts the files that will
// open and names the ones that will be skipped.

#include "analysis/windows/automation_window.h"
#include "app/batch_mode.h"
#include "app/frame_fixture.h"

#include <algorithm>
#include <filesystem>

using testing_support::WriteFile;

namespace {

class BatchListQuestion : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        ProgramWorkspace().AutomationMode = false;
    }
    void TearDown() override {
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        FrameTest::TearDown();
    }
    // The text of the last dialog shown.
    std::string lastDialog() const { return desk.dialogs().empty() ? std::string() : desk.dialogs().back().text; }
};

}  // namespace

TEST_F(BatchListQuestion, CountsTheFilesThatOpenAndNamesTheSkippedOnes) {
    WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    WriteFile(path("b.txt"), "1961 4\n1962 5\n1963 6\n");
    std::filesystem::create_directory(path("folder.txt"));
    WriteFile(path("list.txt"), "a.txt\ngone.txt\nb.txt\nfolder.txt\n");
    desk.expect("Open all the 2 files?", platform::Answer::Yes);
    Go_batch(path("list.txt"));
    const std::string question = lastDialog();
    EXPECT_NE(question.find("2 files of the list will be skipped:"), std::string::npos) << question;
    EXPECT_NE(question.find("\r   " + path("gone.txt") + " ("), std::string::npos) << question;
    EXPECT_NE(question.find("\r   " + path("folder.txt") + " (it is a folder, not a file)"), std::string::npos)
        << question;
    EXPECT_EQ(question.find(path("a.txt")), std::string::npos) << question;
    std::vector<std::string> open = controller->fileNames();
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<std::string>{path("a.txt"), path("b.txt")}));
    // The automation is offered on what opened.
    ASSERT_TRUE(RadyZjistiForm1);
    EXPECT_EQ(RadyZjistiForm1->NumberFileLabel5->text().toStdString(), "2");
    EXPECT_TRUE(desk.queueEmpty());
}

TEST_F(BatchListQuestion, AListOfWhichNothingCanOpenIsSaidNotAsked) {
    std::string list;
    for (int i = 1; i <= 12; ++i) list += "gone" + std::to_string(i) + ".txt\n";
    WriteFile(path("list.txt"), list);
    desk.expect("None of the 12 files of the list " + path("list.txt") + " can be opened:", platform::Answer::OK);
    Go_batch(path("list.txt"));
    const std::string warning = lastDialog();
    // The first ten by name, the others counted.
    EXPECT_NE(warning.find("\r   " + path("gone10.txt") + " ("), std::string::npos) << warning;
    EXPECT_EQ(warning.find(path("gone11.txt")), std::string::npos) << warning;
    EXPECT_NE(warning.find("\r   and 2 more"), std::string::npos) << warning;
    EXPECT_TRUE(controller->fileNames().empty());
    EXPECT_FALSE(RadyZjistiForm1);
    EXPECT_TRUE(desk.queueEmpty());
}
