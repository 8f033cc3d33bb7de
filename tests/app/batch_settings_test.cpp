// The settings file of a batch run as users save it: a byte-order mark and
// Windows line ends still give the run its items and its missing-value
// code; a value that cannot be read is named in errors.log, and a run whose
// items cannot be read ends at once. Whatever the file holds, the run never
// waits for a person.

#include "batch_run_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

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

// Tesk.ini as editors and users leave it, each run as a real batch twice:
// the run ends by itself with its exit code and names what it did not take,
// and the second run names it again (the first did not write it away).
TEST_F(BatchSettingsTest, WhateverTheSettingsHoldTheRunEndsAndNamesWhatItDidNotTake) {
    using Text = std::function<std::string(std::string)>;
    auto replaceAll = [](std::string t, char from, char to) {
        std::replace(t.begin(), t.end(), from, to);
        return t;
    };
    auto utf16 = [](const std::string& t, bool big) {
        std::string out;
        for (char c : t) out += big ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        return out;
    };
    const std::string ini = (home_ / "Tesk.ini").string();
    const std::string noItems = "No automation items are set in " + ini;
    const std::string unread = "The automation items named in " + ini + " can not be read";
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> values;  // of [COMMON]
        Text text;                                                // the file as saved
        int code;
        std::vector<std::string> named;  // lines of errors.log, each once
        std::string mean = "";           // the station's line of the averages, when said
    } cases[] = {
        {"CR-only line ends", {{"Set_automate_test1", "1"}}, [&](std::string t) { return replaceAll(t, '\n', '\r'); },
         0, {}},
        {"UTF-16 without a mark", {{"Set_automate_test1", "1"}}, [&](std::string t) { return utf16(t, false); }, 0, {}},
        {"UTF-16 big-endian without a mark", {{"Set_automate_test1", "1"}},
         [&](std::string t) { return utf16(t, true); }, 0, {}},
        {"# comments", {{"Set_automate_test1", "1"}},
         [](std::string t) { return "# my batch\n" + t.insert(t.find("\n") + 1, "#Set_automate_test1=5\n# x\n"); },
         0, {}},
        {"blanks after =", {{"Set_automate_test1", " 1 "}, {"Missing_Values", " -99,9"}}, nullptr, 0, {},
         "st.txt (1961-1966):  9.6250 ; "},
        {"items under [Graph]", {{"Set_automate_test1", ""}},
         [](std::string t) { return t.insert(t.find("[Graph]\n") + 8, "Set_automate_test1=1\n"); }, 1,
         {"Set_automate_test1 belongs to [COMMON]; it is not read here", unread}},
        {"0 bytes", {}, [](std::string) { return std::string(); }, 1, {noItems}},
        {"NUL bytes of no UTF-16", {{"Set_automate_test1", "1"}},
         [](std::string t) { return t.insert(t.find("[Graph]"), std::string("\0\0x\0\n", 5)); }, 1,
         {"the file holds NUL bytes and is no text file (nor UTF-16); it is not read", unread}},
        {"1;2", {{"Set_automate_test1", "1;2"}}, nullptr, 1,
         {"Set_automate_test1=1;2 is not a list of item numbers separated by commas", unread}},
        {"1 2", {{"Set_automate_test1", "1 2"}}, nullptr, 1,
         {"Set_automate_test1=1 2 is not a list of item numbers separated by commas", unread}},
        {"1,x", {{"Set_automate_test1", "1,x"}}, nullptr, 1,
         {"Set_automate_test1=1,x is not a list of item numbers separated by commas", unread}},
        // Items count from 1: a 0 is named as an item that does not exist,
        // an empty field names none.
        {"item 0", {{"Set_automate_test1", "0,,1"}}, nullptr, 2, {"Automation item 1-0 does not exist - skipped"}},
        {"an item list of the second list", {{"Set_automate_test1", "1"}, {"Set_automate_test2", "1,x"}}, nullptr, 1,
         {"Set_automate_test2=1,x is not a list of item numbers separated by commas", unread}},
        {"an unreadable value", {{"Set_automate_test1", "1"}, {"Dec_Places", "two"}}, nullptr, 2,
         {"Dec_Places=two is not a whole number; 1 is used instead"}},
        {"a graph size of 0", {{"Set_automate_test1", "1"}}, [](std::string t) {
             return std::regex_replace(t, std::regex("\nHeight=[^\n]*"), "\nHeight=0");
         },
         2, {"Height=0 is out of range (1 to 10000); 230 is used instead"}},
        // The frame opens at its default size then: the batch names the
        // value and does not save that size in its place.
        {"a window size of 0", {{"Set_automate_test1", "1"}, {"winH", "0"}}, nullptr, 2,
         {"winH=0 is out of range (101 to 100000); 500 is used instead"}},
        {"more problems than a warning shows", {{"Set_automate_test1", "1"}, {"Dec_Places", "two"}},
         [](std::string t) {
             std::string notes;
             for (int i = 1; i <= 15; ++i) notes += "note " + std::to_string(i) + "\n";
             return t.insert(t.find("[COMMON]\n") + 9, notes);
         },
         2,
         {"Dec_Places=two is not a whole number; 1 is used instead", "\"note 1\" is no key=value line",
          "\"note 15\" is no key=value line"}},
        {"a key above and inside [COMMON]", {{"Set_automate_test1", "1"}, {"Missing_Values", "-99.9"}},
         [](std::string t) { return "Missing_Values=-999\n" + t; }, 2, {"Missing_Values is set "},
         "st.txt (1961-1966):  9.6250 ; "},
    };
    station();
    const std::string clean = file("Tesk.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(home_ / "Tesk.ini", clean);
        settings({{"Include_seasons", "0"}, {"Set_automate_test1", ""}, {"Set_automate_test2", ""}});
        settings(c.values);
        if (c.text) WriteFile(home_ / "Tesk.ini", c.text(file("Tesk.ini")));
        for (const char* pass : {"first run", "second run"}) {
            SCOPED_TRACE(pass);
            fs::remove(home_ / "errors.log");
            for (const std::string& report : reports()) fs::remove(home_ / report);
            // The limit only ends a run that waits; it does not decide.
            Child child;
            child.seconds = 60;
            ASSERT_EQ(run("list.txt", child), c.code) << stderr_ << file("errors.log");
            for (const std::string& line : c.named) EXPECT_EQ(logLines(line), 1u) << line << "\n" << file("errors.log");
            if (c.code == 0) {
                EXPECT_FALSE(exists("errors.log")) << file("errors.log");
            }
            if (c.code != 1) {
                ASSERT_TRUE(exists("SaveResults.txt"));
                // The two -99.9 of the station are missing.
                if (!c.mean.empty()) {
                    EXPECT_EQ(lineOf("SaveResults.txt", "st.txt"), c.mean);
                }
            } else {
                EXPECT_TRUE(reports().empty());
                // Those lines only: nothing was asked of anybody.
                EXPECT_EQ(lines("errors.log").size(), c.named.size()) << file("errors.log");
            }
        }
    }
}

// Without items and without a screen nobody could use an interactive start:
// a list that is there or not, the run ends saying that no items are set.
TEST_F(BatchSettingsTest, WithoutItemsAndWithoutAScreenTheRunEndsAtOnce) {
    station();
    settings({{"Set_automate_test1", ""}, {"Set_automate_test2", ""}});
    const std::string ini = (home_ / "Tesk.ini").string();
    for (const char* list : {"list.txt", "missing.txt"}) {
        SCOPED_TRACE(list);
        fs::remove(home_ / "errors.log");
        Child child;
        child.seconds = 60;  // ends a run that waits; it does not decide
        ASSERT_EQ(run(list, child), 1) << stderr_ << file("errors.log");
        EXPECT_EQ(lines("errors.log").size(), 1u) << file("errors.log");
        EXPECT_EQ(logLines("No automation items are set in " + ini), 1u) << file("errors.log");
        EXPECT_NE(stderr_.find("No automation items are set"), std::string::npos) << stderr_;
        EXPECT_TRUE(reports().empty());
    }
}

// A batch run keeps the user's choices of the automation window and a
// missing-value code set with blanks around it; the reference mask is read
// without the blank after "=".
TEST_F(BatchSettingsTest, TheRunLeavesTheUsersChoicesAndTrimsTheReferenceMask) {
    station();
    WriteFile(home_ / "data" / "ref_st.txt", "1961 9.0\n1962 9.0\n1963 10.0\n1964 8.5\n1965 9.0\n1966 9.0\n");
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}, {"Set_Automatize", "101000"},
              {"Missing_Values", "-99.9"}});
    WriteFile(home_ / "Tesk.ini", std::regex_replace(file("Tesk.ini"), std::regex("\nAffix_reference_series=[^\n]*"),
                                                     "\nAffix_reference_series = ref_,.txt"));
    ASSERT_EQ(run("list.txt"), 0) << stderr_ << file("errors.log");
    EXPECT_FALSE(exists("errors.log")) << file("errors.log");
    // The averages of the differences station - reference of 1961, 1963, 1964, 1966.
    EXPECT_EQ(lineOf("SaveResults.txt", "st.txt"), "st.txt (1961-1966):  0.5000 ; ") << file("SaveResults.txt");
    EXPECT_NE(file("Tesk.ini").find("\nSet_Automatize=101000\n"), std::string::npos) << file("Tesk.ini");
    // Both ways of running leave the settings as they found them.
    settings({{"Set_Automatize", "000000"}, {"Set_automate_test1", "1,2,5"}, {"Set_automate_test2", "1"}});
    const std::string before = file("Tesk.ini");
    for (bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        ASSERT_EQ(run("list.txt", Through(windows)), 2) << stderr_ << file("errors.log");
        // Item 2-1 needs merged files.
        EXPECT_EQ(logLines("Automation item 2-1 (SNHT (Alexandersson test) (1)) needs merged files"), 1u)
            << file("errors.log");
        EXPECT_EQ(file("Tesk.ini"), before);
        fs::remove(home_ / "errors.log");
    }
}

}  // namespace
