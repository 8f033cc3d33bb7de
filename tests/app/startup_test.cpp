/*
 * Checks the program's start and shutdown against a home folder set up by each test. Without a
 * usable install, ProgramMain warns and sets QuitRequested, yet still writes a default settings
 * file and one line to the run log. Building the main frame reads Tesk.ini and places the window,
 * and FormCloseQuery asks before exit unless automation mode is on. NaDestroy writes the settings
 * back. Values the settings file could not take are listed in one warning, and each is logged to
 * errors.log.
 */
#include "core/errors.h"
#include "app/frame_form.h"
#include "app/program.h"
#include "app/series_controller.h"
#include "test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

class StartupTest : public HomeTest {
protected:
    // Writes a settings file and the documentation file so the frame can start. The graph Height
    // -4 and Width 0 cannot be taken, so the frame uses 230 by 320 instead.
    void install() {
        WriteFile(path("Tesk.ini"), "[COMMON]\nwinW=800\nwinH=600\nwindL=20\nwindT=30\nSave_Dir=0\n[Graph]\nHeight=-4\nWidth=0\n");
        WriteFile(path("Help_Vemtar.doc"), "help");
    }
};

// With no Tesk.ini, the warning names the path looked for and the run ends with code 0. Defaults
// such as Missing_Values -999.0 are still written. The log gets one line with the date and time,
// and no errors.log is made.
TEST_F(StartupTest, WithoutSettingsFileTheRunEndsAndLeavesDefaults) {
    desk.expect(" Cannot continue! \r Is the software properly installed? ", platform::Answer::OK);
    int code = ProgramMain(*qApp, "vemtar", false);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QuitRequested);
    ASSERT_EQ(desk.dialogs().size(), 1u);
    // The warning names the file it looked for.
    EXPECT_EQ(desk.dialogs()[0].text, " Cannot continue! \r Is the software properly installed? \r (the settings file - " +
                                          path("Tesk.ini") + " - is missing)");
    std::string ini = ReadFile(path("Tesk.ini"));
    EXPECT_NE(ini.find("[COMMON]\n"), std::string::npos);
    EXPECT_NE(ini.find("Missing_Values=-999.0\n"), std::string::npos);
    std::string log = ReadFile(path("log_vm.txt"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(log, ShortDate(desk.clock()) + " " + LongTime(desk.clock()) + "\n");
    EXPECT_FALSE(std::filesystem::exists(path("errors.log")));
}

// An empty settings file gets past that check, but the missing documentation is then named and the
// run quits too.
TEST_F(StartupTest, MissingDocumentationIsNamed) {
    WriteFile(path("Tesk.ini"), "");
    desk.expect("(the file with documentation - Help_Vemtar.doc - is missing)", platform::Answer::OK);
    ProgramMain(*qApp, "vemtar", false);
    EXPECT_TRUE(QuitRequested);
}

TEST_F(StartupTest, InstalledFrameStartsAndPlacesItself) {
    Workspace& ws = ProgramWorkspace();
    install();
    TFrameForm1 frame;
    EXPECT_EQ(frame.windowTitle().toStdString(), "   V e m t a r  (v5.025)");
    EXPECT_EQ(frame.width(), 800);
    EXPECT_EQ(frame.height(), 600);
    EXPECT_EQ(Height, 230);
    EXPECT_EQ(Width, 320);
    ASSERT_NE(ws.MissingPositions, nullptr);
    EXPECT_EQ(ws.HomeDir, home().string());
}

// Answering No refuses the close and Yes allows it; the first question offers only Yes and No.
TEST_F(StartupTest, ExitQuestionWithoutLoggedErrors) {
    install();
    TFrameForm1 frame;
    bool canClose = true;
    desk.expect("   Do you really want to  EXIT ? ", platform::Answer::No);
    frame.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(desk.dialogs().back().buttons, platform::Buttons::YesNo);
    desk.expect("EXIT", platform::Answer::Yes);
    frame.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
}

// The error is reported while the run is not interactive, so it is only logged; the exit question
// then adds Cancel. Cancel shows the error form with the logged text in Memo1, makes no shell call
// and keeps the frame open.
TEST_F(StartupTest, ExitQuestionOffersTheErrorListAfterLoggedErrors) {
    Workspace& ws = ProgramWorkspace();
    install();
    TFrameForm1 frame;
    ws.InteractiveRun = false;
    ReportError(true, "m.P", "E", "logged only", ws);
    ws.InteractiveRun = true;
    ASSERT_TRUE(ws.ErrorsLogged);
    bool canClose = true;
    desk.expect("Press Cancel to see errors.log file with exceptions ...", platform::Answer::Cancel);
    desk.expectForm("TFormSendError", nullptr, false);
    frame.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(desk.dialogs().back().buttons, platform::Buttons::YesNoCancel);
    ASSERT_EQ(desk.forms().size(), 1u);
    EXPECT_NE(desk.forms()[0].second.get("Memo1").find("logged only"), std::string::npos);
    EXPECT_TRUE(desk.shellCalls().empty());
}

// Automation mode allows the close with no question asked.
TEST_F(StartupTest, AutomationModeClosesWithoutQuestion) {
    Workspace& ws = ProgramWorkspace();
    install();
    TFrameForm1 frame;
    ws.AutomationMode = true;
    bool canClose = false;
    frame.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
}

// NaDestroy writes Tesk.ini once, so the later Dec_Places 4 is not written when the frame is
// destroyed and the file keeps 3. Interrupted marks the log line, and MissingPositions is
// released.
TEST_F(StartupTest, ShutDownWritesSettingsOnceAndTheRunLog) {
    Workspace& ws = ProgramWorkspace();
    install();
    {
        TFrameForm1 frame;
        Dec_Places = 3;
        ws.Interrupted = true;
        frame.NaDestroy();
        Dec_Places = 4;  // a second call changes nothing
    }
    std::string ini = ReadFile(path("Tesk.ini"));
    EXPECT_NE(ini.find("Dec_Places=3\n"), std::string::npos);
    // A value that could not be taken is written back as the user wrote it,
    // so that the next start names it again.
    EXPECT_NE(ini.find("Height=-4\n"), std::string::npos);
    EXPECT_NE(ini.find("winW=800\n"), std::string::npos);
    std::string log = ReadFile(path("log_vm.txt"));
    EXPECT_NE(log.find(" INTERRUPTED\n"), std::string::npos);
    EXPECT_EQ(ws.MissingPositions, nullptr);
}

// A placement from a monitor that is gone brings the frame onto the screen.
TEST_F(StartupTest, FrameFromAMissingMonitorComesOnScreen) {
    // windL 2600 and windT 1200 lie outside the primary screen's available area here, so the frame
    // moves inside it and shrinks to fit.
    WriteFile(path("Tesk.ini"), "[COMMON]\nwinW=800\nwinH=600\nwindL=2600\nwindT=1200\nSave_Dir=0\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    TFrameForm1 frame;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame.geometry().topLeft())) << frame.x() << "," << frame.y();
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    // A placement on the screen stays as it was.
    WriteFile(path("Tesk.ini"), "[COMMON]\nwinW=300\nwinH=200\nwindL=20\nwindT=30\nSave_Dir=0\n");
    TFrameForm1 second;
    EXPECT_EQ(second.pos(), QPoint(20, 30));
}

// A home folder that cannot be written is said at start.
TEST_F(StartupTest, UnwritableHomeIsSaidAtStart) {
    install();
    // Only the probe file can not be made: a folder stands in its place.
    std::filesystem::create_directory(path("vemtar-write-check.tmp~"));
    desk.expect("can not be written", platform::Answer::OK);
    TFrameForm1 frame;
    std::filesystem::remove(path("vemtar-write-check.tmp~"));
}

// Values of the settings file that could not be taken are said at start,
// each with its line and what is used instead, and logged about that file.
TEST_F(StartupTest, SettingsThatCouldNotBeReadAreSaidAtStart) {
    WriteFile(path("Tesk.ini"), "\xEF\xBB\xBF[COMMON]\r\nMissing_Values=-99,9\r\nDec_Places=99\r\nSave_Dir=0\r\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    desk.expect("holds values the program can not take as written", platform::Answer::OK);
    EXPECT_EQ(ProgramMain(*qApp, "", false), 0);
    ASSERT_EQ(desk.dialogs().size(), 1u);
    EXPECT_EQ(desk.dialogs()[0].text, " The settings file " + path("Tesk.ini") +
                                          " holds values the program can not take as written:"
                                          "\r line 3: Dec_Places=99 is out of range (0 to 15); 1 is used instead ");
    EXPECT_EQ(Missing_Values, -99.9);
    EXPECT_NE(ReadFile(path("errors.log")).find("Dec_Places=99 is out of range (0 to 15); 1 is used instead  (" +
                                                path("Tesk.ini") + ",,)"),
              std::string::npos)
        << ReadFile(path("errors.log"));
    // More problems than the warning shows: the warning counts the rest,
    // errors.log names every one.
    std::string many = "[COMMON]\n";
    // With fifteen unreadable lines, the warning lists twelve and counts the other 3.
    for (int i = 1; i <= 15; ++i) many += "Unreadable" + std::to_string(i) + "\n";
    WriteFile(path("Tesk.ini"), many);
    std::filesystem::remove(path("errors.log"));
    desk.expect("holds values the program can not take as written", platform::Answer::OK);
    EXPECT_EQ(ProgramMain(*qApp, "", false), 0);
    ASSERT_EQ(desk.dialogs().size(), 2u);
    EXPECT_NE(desk.dialogs()[1].text.find("\r and 3 more"), std::string::npos) << desk.dialogs()[1].text;
    const std::string log = ReadFile(path("errors.log"));
    for (int i : {1, 12, 13, 15})
        EXPECT_NE(log.find("\"Unreadable" + std::to_string(i) + "\""), std::string::npos) << i << "\n" << log;
    // A file that reads whole says nothing.
    WriteFile(path("Tesk.ini"), "[COMMON]\nSave_Dir=0\n");
    EXPECT_EQ(ProgramMain(*qApp, "", false), 0);
    EXPECT_EQ(desk.dialogs().size(), 2u);
}
