/*
 * Tests error reporting. ReportError shows a dialog on the fake desk and writes a line to
 * errors.log in the home directory. A repeat of the same tag and class within ten seconds is only
 * logged, which sets ws.ErrorsLogged. The desk's clock is moved by hand, so every gap between
 * reports is exact. The tests also cover the log layout, unattended runs, cut tags, exception
 * text, an unwritable log, signal sounds and WriteLineFile.
 */
#include "core/errors.h"
#include "test_support.h"

#include <chrono>

using namespace std::chrono_literals;
using testing_support::HomeTest;
using testing_support::ReadFile;

class ErrorsTest : public HomeTest {
protected:
    // The data the code under test works on by default: the program's.
    Workspace& ws = ProgramWorkspace();
};

// The second report, 5 s after the first, is held back. The third comes 16 s after the first and
// 11 s after the second, so it is past ten seconds either way and makes the second dialog.
TEST_F(ErrorsTest, RepeatWithinTenSecondsIsOnlyLogged) {
    desk.expect("first", platform::Answer::OK);
    EXPECT_TRUE(ReportError(true, "uvypocet.Charakt1", "EZeroDivide", "first"));
    EXPECT_FALSE(ws.ErrorsLogged);
    desk.advance(5s);
    EXPECT_TRUE(ReportError(true, "uvypocet.Charakt1", "EZeroDivide", "second"));
    EXPECT_TRUE(ws.ErrorsLogged);
    desk.advance(11s);
    desk.expect("third", platform::Answer::OK);
    ReportError(true, "uvypocet.Charakt1", "EZeroDivide", "third");
    EXPECT_EQ(desk.dialogs().size(), 2u);
}

TEST_F(ErrorsTest, OtherTagOrClassShowsAgain) {
    desk.expect("a", platform::Answer::OK);
    desk.expect("b", platform::Answer::OK);
    desk.expect("c", platform::Answer::OK);
    ReportError(true, "m.P", "E1", "a");
    desk.advance(1s);
    ReportError(true, "m.P", "E2", "b");
    desk.advance(1s);
    ReportError(true, "m.Q", "E2", "c");
    EXPECT_FALSE(ws.ErrorsLogged);
}

// tm_isdst = -1 lets mktime decide daylight saving itself. The second report falls on the next day
// and is still only logged, so the rule does not compare times of day alone.
TEST_F(ErrorsTest, TheRuleHoldsAcrossMidnight) {
    // 23:59:58 local time, then three seconds later on the next day.
    std::tm tm{};
    tm.tm_year = 124; tm.tm_mon = 2; tm.tm_mday = 5;
    tm.tm_hour = 23; tm.tm_min = 59; tm.tm_sec = 58; tm.tm_isdst = -1;
    desk.setNow(platform::Clock::from_time_t(std::mktime(&tm)));
    desk.expect("x", platform::Answer::OK);
    ReportError(true, "m.P", "E", "x");
    desk.advance(3s);
    ReportError(true, "m.P", "E", "y");
    EXPECT_TRUE(ws.ErrorsLogged);
    EXPECT_EQ(desk.dialogs().size(), 1u);
}

TEST_F(ErrorsTest, LogLineLayout) {
    ws.CurrentFileName = "cur.txt";
    ws.PairFirstFile = "ref.txt";
    desk.expect(" Working", platform::Answer::OK);
    // The empty class leaves nothing between "/" and ";", and each file name inside the
    // parentheses is followed by a comma.
    ReportError(true, "uvypocet.X", "", " Working with Missing Values !!! ");
    std::string log = ReadFile(path("errors.log"));
    // yy/mm/dd: hh:mm:ss>tag/;   message (files)
    std::string date = ShortDate(desk.clock());
    std::string time = LongTime(desk.clock());
    EXPECT_EQ(log, date + ": " + time + ">uvypocet.X/;    Working with Missing Values !!!  (cur.txt,ref.txt,)\n");
    EXPECT_EQ(ws.LastErrorKey, time + ">uvypocet.X/; ");
}

TEST_F(ErrorsTest, NoDialogsWhileUnattended) {
    ws.InteractiveRun = false;
    ReportError(true, "m.P", "E", "quiet");
    EXPECT_TRUE(ws.ErrorsLogged);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ErrorsTest, LongTagsAreCut) {
    desk.expect("", platform::Answer::OK);
    ReportError(true, std::string(50, 't'), std::string(45, 'c'), "m");
    // substr(9) skips the nine characters of the "hh:mm:ss>" prefix. The tag of 50 characters and
    // the class of 45 are both cut to 40.
    EXPECT_EQ(ws.LastErrorKey.substr(9), std::string(40, 't') + "/" + std::string(40, 'c') + "; ");
}

TEST_F(ErrorsTest, ExceptionMessageLayout) {
    desk.expect("An runtime_error occurred:\rboom", platform::Answer::OK);
    ReportException(true, "m.P", std::runtime_error("boom"));
}

TEST_F(ErrorsTest, UnwritableLogReportsFailure) {
    ws.HomeDir = path("no/such/dir");
    desk.expect("", platform::Answer::OK);  // the report itself
    desk.expect("> An ", platform::Answer::OK);
    // After the report's own dialog comes a second one about the failed write, and ReportError
    // returns false.
    EXPECT_FALSE(ReportError(true, "m.P", "E", "msg"));
}

TEST_F(ErrorsTest, SignalsPlayWithoutBlockingOrBeepWhenMissing) {
    Sound = true;
    ws.InteractiveRun = false;
    // With the run unattended and no CarHorn.wav in the home directory, the signal falls back to a
    // single beep.
    ReportError(true, "m.P", "E", "no sound file");
    EXPECT_EQ(desk.beeps(), 1);
    testing_support::WriteFile(path("CarHorn.wav"), "RIFF");
    ReportError(true, "m.Q", "E", "with file");
    ASSERT_EQ(desk.sounds().size(), 1u);
    EXPECT_NE(desk.sounds()[0].find("CarHorn.wav"), std::string::npos);
    // A sound that cannot play switches sounds off for the run.
    desk.soundsPlayable = false;
    PlaySignal(3);
    EXPECT_FALSE(Sound);
    // Sound is left off so that later tests start without it.
    Sound = false;
}

TEST_F(ErrorsTest, WriteLineFileReplacesTheFile) {
    WriteLineFile(path("log_vm.txt"), "one");
    WriteLineFile(path("log_vm.txt"), "two");
    // The file holds only the second text, ended by a newline.
    EXPECT_EQ(ReadFile(path("log_vm.txt")), "two\n");
}
