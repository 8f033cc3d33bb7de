/*
 * Tests the download command by driving its form and faking the loader. Each test first registers
 * the form's answer with chooseAndContinue or desk.expectForm. It then sets desk.onProcessEvents
 * to play the loader, usually by writing the list file once, and runs the command. The checks
 * cover what desk.programCalls recorded, the destination line in settings/output_ld.txt, and the
 * count in the open-files combo box. installLoader must run before the command whenever the loader
 * is meant to be found.
 */
#include "app/frame_fixture.h"

#include "core/settings.h"
#include "app/download.h"

#include <QComboBox>

#include <filesystem>
#include <fstream>

using platform::Answer;
using testing_support::WriteFile;

namespace {

// Reads in binary so the "\r\n" line ends survive and can be compared exactly.
std::string readAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class DownloadTest : public FrameTest {
protected:
    std::string destFile() { return path("settings/output_ld.txt"); }
    std::string listFile() { return path("controls/tmp_ld_outputid.txt"); }
    std::string dataDir() { return path("Data") + "/"; }
    // Only the file's presence matters here; its content is never started, because launches are
    // recorded in desk.programCalls.
    void installLoader() { WriteFile(path("LoadData.exe"), "loader"); }
    // The loader's part: on its first chance it writes the list file.
    void loaderWritesList(const std::string& text) {
        // Runs on every event pass while the command waits. Once the list file exists it returns
        // at once, so it writes only once, and a list left by an earlier run also stops it. That
        // is why later runs in one test remove listFile first.
        desk.onProcessEvents = [this, text] {
            if (std::filesystem::exists(listFile())) return;
            std::filesystem::create_directories(path("controls"));
            WriteFile(listFile(), text);
        };
    }
    // Queues the answer for the next DownloadForm; closeOpen becomes the field "1" or "0".
    void chooseAndContinue(const std::string& kind, const std::string& dir, bool closeOpen = false) {
        desk.expectForm(DownloadForm, [=](platform::FormModel& m) {
            m.fields["Kind"] = kind;
            m.fields["Dir"] = dir;
            m.fields["CloseOpen"] = closeOpen ? "1" : "0";
        });
    }
    int openFiles() { return controller->ComboBoxFCa->count(); }
};

TEST_F(DownloadTest, ItemIsRegisteredAndVisibleOnlyWithTheLoader) {
    EXPECT_TRUE(HasCommand("DownloadfromKemvora1"));
    EXPECT_FALSE(act("DownloadfromKemvora1")->isVisible());
}

// With false passed to expectForm the command goes no further than the form. Still, kind "2", dir
// "0" and close-open "1" reach LD_mes_day, LD_dir and LD_closeopenfiles, and neither a program nor
// the destination file appears.
TEST_F(DownloadTest, StopKeepsTheChoicesAndStartsNothing) {
    installLoader();
    desk.expectForm(DownloadForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Kind"), "0");
        EXPECT_EQ(m.get("Dir"), "1");
        EXPECT_EQ(m.get("DailyEnabled"), "1");
        EXPECT_EQ(m.get("HomeDataCaption"), std::filesystem::current_path().string() + "/Data/");
        m.fields["Kind"] = "2";
        m.fields["Dir"] = "0";
        m.fields["CloseOpen"] = "1";
    }, false);
    ASSERT_TRUE(RunCommand("DownloadfromKemvora1"));
    EXPECT_EQ(LD_mes_day, 2);
    EXPECT_EQ(LD_dir, 0);
    EXPECT_TRUE(LD_closeopenfiles);
    EXPECT_TRUE(desk.programCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(destFile()));
}

TEST_F(DownloadTest, LoaderGetsDestinationAndArgumentAndDownloadedFilesOpen) {
    Workspace& ws = ProgramWorkspace();
    installLoader();
    std::filesystem::create_directories(path("Data"));
    std::filesystem::create_directories(path("controls"));
    // This stale list must be deleted before the loader starts; the hook sets oldListGone only if
    // it finds no list.
    WriteFile(listFile(), "old.txt\n");  // an earlier download's list
    WriteFile(path("Data/a.txt"), "1931 8.1\n1932 8.4\n1933 8.0\n");
    WriteFile(path("Data/b.txt"), "1931 1.1\n1932 1.4\n1933 1.0\n");
    std::filesystem::create_directories(path("work"));
    std::filesystem::current_path(path("work"));
    chooseAndContinue("1", "0");
    bool oldListGone = false;
    desk.onProcessEvents = [&] {
        if (std::filesystem::exists(listFile())) return;
        oldListGone = true;
        // Written before the start: exactly one line, the folder with a separator.
        EXPECT_EQ(readAll(destFile()), dataDir() + "\r\n");
        // Padding spaces, a blank line and an absolute name inside the destination still give two
        // files, and the last one opened becomes the current file.
        WriteFile(listFile(), "  a.txt \r\n\r\n" + dataDir() + "b.txt\r\n");
    };
    desk.expect("Open all the 2 downloaded files?", Answer::Yes);
    ASSERT_TRUE(RunCommand("DownloadfromKemvora1"));
    ASSERT_EQ(desk.programCalls().size(), 1u);
    EXPECT_EQ(desk.programCalls()[0], path("LoadData.exe") + " Vemtar_day");
    EXPECT_TRUE(oldListGone);
    EXPECT_EQ(openFiles(), 2);
    EXPECT_EQ(ws.CurrentFileName, dataDir() + "b.txt");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(path("work")));
}

TEST_F(DownloadTest, ArgumentFollowsTheKindOfData) {
    // Kind "1" gives " Vemtar_day", as the previous test shows; kinds 0 and 2 map to these
    // arguments.
    const std::pair<const char*, const char*> cases[] = {{"0", " Vemtar"}, {"2", " Vemtar_dayM"}};
    installLoader();
    for (const auto& [kind, argument] : cases) {
        chooseAndContinue(kind, "1");
        // Ending the wait at once lets each pass finish without a list.
        desk.onProcessEvents = [] { StopWaiting(); };
        RunCommand("DownloadfromKemvora1");
        ASSERT_FALSE(desk.programCalls().empty());
        EXPECT_EQ(desk.programCalls().back(), path("LoadData.exe") + argument);
        // The current directory is the destination.
        EXPECT_EQ(readAll(destFile()), std::filesystem::current_path().string() + "/\r\n");
    }
}

TEST_F(DownloadTest, MissingLoaderOrRefusalWarnsAndOpensNothing) {
    chooseAndContinue("0", "1");
    // Without the loader file the command only warns, so nothing is launched.
    desk.expect("File " + path("LoadData.exe") + "\rnot found", Answer::OK);
    RunCommand("DownloadfromKemvora1");
    EXPECT_TRUE(desk.programCalls().empty());

    installLoader();
    // Now the launch is attempted, and recorded once, but fails, so no list is read.
    desk.shellSucceeds = false;
    chooseAndContinue("0", "1");
    desk.expect(" Could not launch LoadData.exe ... ", Answer::OK);
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(desk.programCalls().size(), 1u);
    EXPECT_EQ(openFiles(), 0);
}

TEST_F(DownloadTest, StopWaitingOpensNothingAndLeavesALateList) {
    installLoader();
    chooseAndContinue("0", "1");
    desk.onProcessEvents = [] { StopWaiting(); };
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(desk.programCalls().size(), 1u);
    EXPECT_EQ(openFiles(), 0);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(DownloadTest, NamesOutsideTheDestinationAreRefused) {
    installLoader();
    WriteFile(path("secret.txt"), "1931 1\n1932 2\n");
    chooseAndContinue("0", "1");
    loaderWritesList("a.txt\n../secret.txt\n");
    desk.expect("outside", Answer::OK);
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(openFiles(), 0);

    std::vector<std::string> refused;
    // Names are trimmed and empty ones dropped. Relative names gain the "/d/" prefix and absolute
    // names inside "/d/" are kept. Absolute names elsewhere, names that climb out through "..",
    // and ".." itself are refused.
    const auto files = DownloadedFiles({" x.txt", "", "sub/y.txt", "/etc/passwd", "sub/../../z.txt", "/d/w.txt", ".."},
                                       "/d/", refused);
    EXPECT_EQ(files, (std::vector<std::string>{"/d/x.txt", "/d/sub/y.txt", "/d/w.txt"}));
    EXPECT_EQ(refused, (std::vector<std::string>{"/etc/passwd", "sub/../../z.txt", ".."}));
}

TEST_F(DownloadTest, MissingDownloadedFileEndsTheOpeningAndNoEmptyQuestion) {
    installLoader();
    WriteFile(path("a.txt"), "1931 8.1\n1932 8.4\n");
    WriteFile(path("c.txt"), "1931 8.1\n1932 8.4\n");
    chooseAndContinue("0", "1");
    loaderWritesList("a.txt\nb.txt\nc.txt\n");
    desk.expect("Open all the 3 downloaded files?", Answer::Yes);
    // b.txt does not exist, and Cancel on the create question stops the opening: only a.txt opens,
    // and c.txt is never reached.
    desk.expect(" Create it ? ", Answer::Cancel);
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(openFiles(), 1);

    // An empty list asks nothing.
    std::filesystem::remove(listFile());
    chooseAndContinue("0", "1");
    loaderWritesList("\n");
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(openFiles(), 1);
}

TEST_F(DownloadTest, ManyFilesAskOnceAndCloseTheOpenOnesFirst) {
    Workspace& ws = ProgramWorkspace();
    installLoader();
    std::string list;
    // With close-open set on the second run, the one file already open is closed first, so the
    // count is 300 rather than 301, and s299.txt, listed last, is current.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "s" + std::to_string(i) + ".txt";
        WriteFile(path(name), "1931 " + std::to_string(i) + "\n1932 1\n");
        list += name + "\n";
    }
    chooseAndContinue("0", "1");
    loaderWritesList("s0.txt\n");
    desk.expect("Open all the 1 downloaded files?", Answer::Yes);
    RunCommand("DownloadfromKemvora1");
    ASSERT_EQ(openFiles(), 1);

    std::filesystem::remove(listFile());
    chooseAndContinue("0", "1", true);
    loaderWritesList(list);
    desk.expect("Open all the 300 downloaded files?", Answer::Yes);
    RunCommand("DownloadfromKemvora1");
    EXPECT_EQ(openFiles(), 300);
    EXPECT_EQ(ws.CurrentFileName, path("s299.txt"));
}

TEST_F(DownloadTest, UnwritableDestinationFileWarnsAndStartsNothing) {
    installLoader();
    // A plain file named settings blocks creating settings/output_ld.txt, so the loader is never
    // started.
    WriteFile(path("settings"), "a file where the folder should be");
    chooseAndContinue("0", "1");
    desk.expect("Could not create " + destFile() + "\r ...", Answer::OK);
    RunCommand("DownloadfromKemvora1");
    EXPECT_TRUE(desk.programCalls().empty());
}
