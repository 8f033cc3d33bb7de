// The settings file of a batch run as users save it: a byte-order mark and
// Windows line ends still give the run its items and its missing-value
// code; a value that cannot be read is named in errors.log, and a run whose
// items cannot be read ends at once.

#include "batch_run_support.h"

#include <gtest/gtest.h>

using namespace batch_run;

namespace {

class BatchSettingsTest : public BatchRunTest {
protected:
    // The station of the runs: -99.9 marks its missing years.
    void station() {
        WriteFile(home_ / "data" / "st.txt", "1961 9.5\n1962 -99.9\n1963 10.5\n1964 9.0\n1965 -99.9\n1966 9.5\n");
        WriteFile(home_ / "list.txt", "data/st.txt\n");
    }
    // Tesk.ini saved with a byte-order mark and Windows line ends.
    void saveAsWindowsEditorsDo() {
        std::string text = "\xEF\xBB\xBF";
        for (char c : file("Tesk.ini")) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteFile(home_ / "Tesk.ini", text);
    }
};

TEST_F(BatchSettingsTest, AByteOrderMarkRunsTheBatchWithItsMissingCode) {
    station();
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}, {"Missing_Values", "-99,9"}});
    saveAsWindowsEditorsDo();
    ASSERT_EQ(run("list.txt"), 0) << stderr_ << file("errors.log");
    // The mean of 9.5, 10.5, 9.0 and 9.5: the two -99.9 are missing.
    EXPECT_EQ(lineOf("SaveResults.txt", "st.txt"), "st.txt (1961-1966):  9.6250 ; ");
    EXPECT_FALSE(exists("errors.log")) << file("errors.log");
    // The settings are written back whole.
    const std::string ini = file("Tesk.ini");
    EXPECT_NE(ini.find("\nSet_automate_test1=1\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\nMissing_Values=-99.9\n"), std::string::npos) << ini;
}

TEST_F(BatchSettingsTest, AnUnreadableMissingCodeIsNamed) {
    station();
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}, {"Missing_Values", "-99.9x"}});
    // The run goes on with the default code, and says so.
    EXPECT_EQ(run("list.txt"), 2) << stderr_;
    const std::string ini = (home_ / "Tesk.ini").string();
    EXPECT_EQ(logLines("Missing_Values=-99.9x is not a number; -999.0 is used instead  (" + ini + ",,)"), 1u)
        << file("errors.log");
    EXPECT_FALSE(reports().empty());
}

TEST_F(BatchSettingsTest, ItemsThatCannotBeReadEndTheRun) {
    station();
    settings({{"Set_automate_test1", "x1"}, {"Include_seasons", "0"}});
    EXPECT_EQ(run("list.txt"), 1) << stderr_;
    const std::string ini = (home_ / "Tesk.ini").string();
    EXPECT_EQ(logLines("Set_automate_test1=x1 does not begin with an item number; no item is used"), 1u)
        << file("errors.log");
    EXPECT_EQ(logLines("The automation items named in " + ini + " can not be read"), 1u) << file("errors.log");
    EXPECT_NE(stderr_.find("can not be read"), std::string::npos) << stderr_;
    EXPECT_TRUE(reports().empty());
    // The user's list is still there to be mended.
    EXPECT_NE(file("Tesk.ini").find("\nSet_automate_test1=x1\n"), std::string::npos);
}

TEST_F(BatchSettingsTest, AMissingSettingsFileIsNamed) {
    station();
    fs::remove(home_ / "Tesk.ini");
    EXPECT_EQ(run("list.txt"), 1) << stderr_;
    const std::string ini = (home_ / "Tesk.ini").string();
    EXPECT_EQ(logLines(" Cannot continue!   Is the software properly installed?   (the settings file - " + ini +
                       " - is missing) (OK) (" + ini + ",,)"),
              1u)
        << file("errors.log");
    EXPECT_NE(stderr_.find("(the settings file - " + ini + " - is missing)"), std::string::npos) << stderr_;
}

}  // namespace
