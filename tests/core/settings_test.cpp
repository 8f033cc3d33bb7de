#include "core/settings.h"
#include "test_support.h"

#include "core/errors.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SettingsTest : public HomeTest {
protected:
    // The data the code under test works on by default: the program's.
    Workspace& ws = ProgramWorkspace();
    void load(const std::string& text) {
        WriteFile(path("Tesk.ini"), text);
        ReadSettings();
    }
    std::string valueOf(const std::string& key) {
        std::string text = ReadFile(path("Tesk.ini"));
        auto p = text.find("\n" + key + "=");
        if (p == std::string::npos) return "<missing>";
        p += key.size() + 2;
        return text.substr(p, text.find('\n', p) - p);
    }
};

TEST_F(SettingsTest, EmptyFileGivesDefaults) {
    load("");
    EXPECT_EQ(AveragesSums, 1);
    EXPECT_EQ(Missing_Values, -999);
    EXPECT_EQ(Dec_Places, 1);
    EXPECT_EQ(winW, 730);
    EXPECT_EQ(Seasons_Definition, "4-9; 10-12,1-3; 1-12");
    EXPECT_TRUE(Stat_Pop);
    EXPECT_EQ(Height, 230);
    EXPECT_EQ(Affix_reference_series, ",.txt");
    EXPECT_EQ(ws.RelationKind, 2);
    EXPECT_FLOAT_EQ(Extreme_Val_Coef, 3.0f);
    EXPECT_EQ(VersionText, "5.025");
}

TEST_F(SettingsTest, FixUpsAndForcedValues) {
    load("[COMMON]\nAveragesSums=0\nMissing_Values=0\nExclude_LowLimit=1\nPartSeries=1\n"
         "Seasons_Definition=   \nExtreme_Val_Coef=abc\nuse_series=3\n"
         "[Graph]\nFrame=0\nNormLineWidth=4\nInput_V=1\nHisto=-1\n");
    EXPECT_EQ(AveragesSums, 2);
    EXPECT_EQ(Missing_Values, -999);
    EXPECT_FALSE(Exclude_LowLimit);
    EXPECT_FALSE(PartSeries);
    EXPECT_EQ(Seasons_Definition, DefaultSeasonsDefinition);
    EXPECT_FLOAT_EQ(Extreme_Val_Coef, 3.0f);
    EXPECT_EQ(Use_Series, 3);  // keys match without regard to case
    EXPECT_EQ(ws.RelationKind, 3);
    EXPECT_TRUE(Frame);
    EXPECT_EQ(NormLineWidth, 1);
    EXPECT_FALSE(Input_V);
    EXPECT_EQ(Histo, 255);
}

TEST_F(SettingsTest, BadLimitTakesTheMissingValueCode) {
    load("[COMMON]\nValue_LowLimit=xyz\nMissing_Values=-99\n");
    EXPECT_FLOAT_EQ(Value_LowLimit, -99.0f);
    EXPECT_FLOAT_EQ(Value_HighLimit, -999.0f);
}

TEST_F(SettingsTest, AutomateListsMustStartWithADigit) {
    load("[COMMON]\nSet_automate_test1=,3\nSet_automate_test2= 3,5 \n");
    EXPECT_EQ(Set_automate_test1, "");
    EXPECT_EQ(Set_automate_test2, "3,5");
}

TEST_F(SettingsTest, WindowsLineEndsRead) {
    load("[COMMON]\r\nDec_Places=2\r\nLastOpen1=/data/a.txt\r\n");
    EXPECT_EQ(Dec_Places, 2);
    EXPECT_EQ(LastOpen1, "/data/a.txt");
}

TEST_F(SettingsTest, RealsReadBackExactly) {
    struct Case { const char* stored; int dec; const char* written; } cases[] = {
        {"-99.9", 1, "-99.9"},     // the fixed form reads back: kept
        {"-99.99", 1, "-99.99"},   // would be "-100.0": written exactly
        {"-999", 1, "-999.0"},
        {"-9999", 0, "-9999"},
    };
    for (const auto& c : cases) {
        load("[COMMON]\nDec_Places=" + std::to_string(c.dec) + "\nMissing_Values=" + c.stored + "\n");
        WriteSettings();
        EXPECT_EQ(valueOf("Missing_Values"), c.written) << c.stored;
        double before = Missing_Values;
        ReadSettings();
        EXPECT_EQ(Missing_Values, before) << c.stored;
    }
    load("[COMMON]\nValue_HighLimit=12.345678\n");
    WriteSettings();
    float before = Value_HighLimit;
    ReadSettings();
    EXPECT_EQ(Value_HighLimit, before);
}

TEST_F(SettingsTest, RoundTripKeepsEveryValue) {
    load("[COMMON]\nSave_Dir=0\nDataPath=\nSet_automate_test1=1,2\nSet_automate_test2=4\n"
         "Include_seasons=0\nSet_Automatize=102030\n[Graph]\nHisto=255\nWidth=-5\n");
    Set_Automatize = {0, 1, -1, 12, 0, 3, 9};
    Dec_Places = 3;
    Exclude_LowLimit = true; // changed in the dialog: written at exit
    WriteSettings();
    std::string first = ReadFile(path("Tesk.ini"));
    EXPECT_EQ(valueOf("Histo"), "-1");
    EXPECT_EQ(valueOf("Exclude_LowLimit"), "1");
    EXPECT_EQ(valueOf("Set_automate_test1"), "1,2");
    EXPECT_EQ(valueOf("Include_seasons"), "0");
    ReadSettings();
    EXPECT_EQ(Set_Automatize, (std::array<int8_t, 7>{0, 1, -1, 12, 0, 3, 9}));
    EXPECT_EQ(Set_automate_test1, "1,2");
    EXPECT_EQ(Set_automate_test2, "4");
    EXPECT_FALSE(Include_seasons);
    EXPECT_EQ(Histo, 255);
    EXPECT_FALSE(Exclude_LowLimit);
    WriteSettings();
    Exclude_LowLimit = false;
    // A second cycle changes nothing but the forced value.
    std::string second = ReadFile(path("Tesk.ini"));
    EXPECT_NE(first.find("Exclude_LowLimit=1"), std::string::npos);
    EXPECT_NE(second.find("Exclude_LowLimit=0"), std::string::npos);
}

TEST_F(SettingsTest, SixDigitAutomatizeStaysSixDigits) {
    load("[COMMON]\nSet_Automatize=102030\n");
    EXPECT_EQ(Set_Automatize[1], 1);
    EXPECT_EQ(Set_Automatize[6], 0);
    EXPECT_EQ(Set_Automatize[5], 3);
    WriteSettings();
    EXPECT_EQ(valueOf("Set_Automatize"), "102030");
}

TEST_F(SettingsTest, FileLayoutAndOrder) {
    WriteSettings();
    std::string text = ReadFile(path("Tesk.ini"));
    EXPECT_EQ(text.rfind("[COMMON]\nDataPath=", 0), 0u);
    auto graph = text.find("\n\n[Graph]\nFrame=1\nHisto=0\n");
    EXPECT_NE(graph, std::string::npos);
    EXPECT_LT(text.find("LD_closeopenfiles="), graph);
    EXPECT_EQ(text.substr(text.size() - 4), "0\n\n\n");
    EXPECT_FALSE(std::filesystem::exists(path("Tesk.ini.tmp~")));
}

// Values out of range get the key's default instead of wrapping around, and
// every value read is written so that it reads back the same; a value not
// taken is written again as the user wrote it, to be named again.
TEST_F(SettingsTest, OutOfRangeValuesTakeTheirDefaults) {
    struct Case {
        std::string line;
        std::string key;
        std::string written;
        bool named = true;  // the value is not taken
    };
    const std::vector<Case> cases{
        {"[COMMON]\nno_skip_rows=-3", "no_skip_rows", "-3"},
        {"[COMMON]\nno_skip_columns=256", "no_skip_columns", "256"},
        {"[COMMON]\nDec_Places=250", "Dec_Places", "250"},
        {"[COMMON]\nDec_Places=15", "Dec_Places", "15", false},
        {"[COMMON]\nTrend_length=-1", "Trend_length", "-1"},
        {"[COMMON]\nUse_Series=999", "Use_Series", "999"},
        {"[COMMON]\nUse_Series=3", "Use_Series", "3", false},
        {"[COMMON]\nwinW=99999999999", "winW", "99999999999"},
        {"[COMMON]\nwinH=0", "winH", "0"},
        {"[COMMON]\nwinW=100", "winW", "100"},
        {"[COMMON]\nwinW=101", "winW", "101", false},
        {"[Graph]\nHeight=-5", "Height", "-5"},
        {"[Graph]\nHeight=0", "Height", "0"},
        {"[Graph]\nHeight=1", "Height", "1", false},
        {"[Graph]\nHisto=-1", "Histo", "-1", false},
        {"[Graph]\nHisto=300", "Histo", "300"},
        {"[COMMON]\nExtreme_Val_Coef=1e39", "Extreme_Val_Coef", "1e39"},
        {"[COMMON]\nExtreme_Val_Coef=-3", "Extreme_Val_Coef", "-3"},
        {"[COMMON]\nExtreme_Val_Coef=0", "Extreme_Val_Coef", "0.0", false},
        {"[COMMON]\nValue_HighLimit=-1e300", "Value_HighLimit", "-1e300"},
        {"[COMMON]\nMissing_Values=1e15", "Missing_Values", "1000000000000000.0", false},
        {"[COMMON]\nMissing_Values=-99.99", "Missing_Values", "-99.99", false},
        {"[COMMON]\nLastOpen1=a.txt\r\r\n", "LastOpen1", "a.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        load(c.line + "\n");
        EXPECT_EQ(SettingsProblems().size(), c.named ? 1u : 0u);
        WriteSettings();
        EXPECT_EQ(valueOf(c.key), c.written);
        // What was written reads back to the same file.
        const std::string first = ReadFile(path("Tesk.ini"));
        ReadSettings();
        WriteSettings();
        EXPECT_EQ(ReadFile(path("Tesk.ini")), first);
    }
    // What is used instead is the key's default, not a wrapped value.
    load("[COMMON]\nno_skip_rows=-3\nDec_Places=250\nwinW=99999999999\n[Graph]\nHeight=0\nWidth=0\nHisto=300\n");
    EXPECT_EQ(no_skip_rows, 0);
    EXPECT_EQ(Dec_Places, 1);
    EXPECT_EQ(winW, 730);
    EXPECT_EQ(Height, 230);
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(Histo, 0);
    EXPECT_EQ(SettingsProblems().size(), 6u);
    // Once the user sets a value, that value is saved.
    Height = 400;
    WriteSettings();
    EXPECT_EQ(valueOf("Height"), "400");
    EXPECT_EQ(valueOf("Width"), "0");
}

// An unwritable home is said at start, and the message at exit names the
// file and the reason.
TEST_F(SettingsTest, UnwritableHomeIsNamed) {
    EXPECT_EQ(HomeWriteProblem(), "");
    // A home that is no folder cannot be written, whoever runs the test.
    WriteFile(path("plain"), "x");
    ws.HomeDir = path("plain");
    const std::string problem = HomeWriteProblem();
    EXPECT_NE(problem.find("\"" + ws.HomeDir + "\" can not be written: Not a directory"), std::string::npos)
        << problem;
    desk.expect("The settings could not be saved: \r cannot create \"" + SettingsFilePath() +
                    ".tmp~\": Not a directory",
                platform::Answer::OK);
    WriteSettings();
    ws.HomeDir = home().string();
}

// The same settings however the file was saved: with a byte-order mark,
// Windows line ends, without its [COMMON] line, or as UTF-16 by an editor.
TEST_F(SettingsTest, FileIsReadAsWritten) {
    const std::string body = "Dec_Places=3\nMissing_Values=-99.9\nSet_automate_test1=1,2\n[Graph]\nHeight=300\n";
    auto crlf = [](std::string t) {
        std::string out;
        for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    auto utf16 = [](const std::string& t, bool mark = true, bool big = false) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (char c : t) out += big ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        return out;
    };
    auto crOnly = [](std::string t) {
        std::replace(t.begin(), t.end(), '\n', '\r');
        return t;
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", "[COMMON]\n" + body},
        {"byte-order mark", "\xEF\xBB\xBF[COMMON]\n" + body},
        {"byte-order mark and CRLF", crlf("\xEF\xBB\xBF[COMMON]\n" + body)},
        {"no [COMMON] line", body},
        {"no [COMMON] line, byte-order mark", "\xEF\xBB\xBF" + body},
        {"lower-case sections, blanks around keys", "[common]\n Dec_Places = 3\nMissing_Values=-99.9\n"
                                                    "set_automate_test1=1,2\n[graph]\nHeight=300\n"},
        {"UTF-16", utf16("[COMMON]\r\n" + crlf(body))},
        {"UTF-16 without its mark", utf16("[COMMON]\r\n" + crlf(body), false)},
        {"UTF-16 big-endian without its mark", utf16("[COMMON]\r\n" + crlf(body), false, true)},
        {"CR-only line ends", crOnly("[COMMON]\n" + body)},
        {"CR-only line ends, UTF-16 without its mark", utf16(crOnly("[COMMON]\n" + body), false)},
        {"comments of either kind", "# saved by hand\n[COMMON]\n;Dec_Places=7\n#Dec_Places=8\n#\n" + body +
                                        "# last\n"},
        {"blanks around values", "[COMMON]\n Dec_Places = 3 \nMissing_Values=\t-99.9\nSet_automate_test1= 1,2 \n"
                                 "[Graph]\nHeight= 300\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        EXPECT_EQ(Dec_Places, 3);
        EXPECT_EQ(Missing_Values, -99.9);
        EXPECT_EQ(Set_automate_test1, "1,2");
        EXPECT_EQ(Height, 300);
        EXPECT_EQ(SettingsProblems(), std::vector<std::string>{});
        // Written back as the program writes it: one [COMMON] line, no mark.
        WriteSettings();
        const std::string text = ReadFile(path("Tesk.ini"));
        EXPECT_EQ(text.rfind("[COMMON]\nDataPath=", 0), 0u);
        EXPECT_EQ(valueOf("Missing_Values"), "-99.900");
        EXPECT_EQ(valueOf("Height"), "300");
    }
}

// A value that cannot be read or is out of range takes the key's default,
// and the line, the key, the value and what is used instead are said.
TEST_F(SettingsTest, ValuesNotTakenAreNamedWithWhatIsUsed) {
    const struct {
        std::string lines;   // after "[COMMON]" on line 1
        std::string problem;
    } cases[] = {
        {"Missing_Values=abc", "line 2: Missing_Values=abc is not a number; -999.0 is used instead"},
        {"Missing_Values=0",
         "line 2: Missing_Values=0 can not be the code of missing values (every zero value would be missing); "
         "-999.0 is used instead"},
        {"Missing_Values=-999.5000000000000x", "line 2: Missing_Values=-999.5000000000000x is not a number; "
                                               "its first ten characters are read: -999.5 is used"},
        {"Dec_Places=-1", "line 2: Dec_Places=-1 is out of range (0 to 15); 1 is used instead"},
        {"Dec_Places=99", "line 2: Dec_Places=99 is out of range (0 to 15); 1 is used instead"},
        {"Use_Series=7", "line 2: Use_Series=7 is out of range (2 to 3); 2 is used instead"},
        {"AveragesSums=9", "line 2: AveragesSums=9 is out of range (0 to 4); 1 is used instead"},
        {"Trend_length=0", "line 2: Trend_length=0 is out of range (1 to 255); 5 is used instead"},
        {"winW=wide", "line 2: winW=wide is not a whole number; 730 is used instead"},
        {"Save_Dir=yes", "line 2: Save_Dir=yes is not 0 or 1; 1 is used instead"},
        {"Extreme_Val_Coef=1e39", "line 2: Extreme_Val_Coef=1e39 is out of range; 3.0 is used instead"},
        {"Missing_Values=-99\nValue_LowLimit=xyz",
         "line 3: Value_LowLimit=xyz is not a number; -99.00000 (the code of missing values) is used instead"},
        {"Set_Automatize=12a456", "line 2: Set_Automatize=12a456 is not six digits; 120456 is used instead"},
        {"Set_automate_test1=x1", "line 2: Set_automate_test1=x1 does not begin with an item number; no item is used"},
        {"Dec_Places=2\nDec_Places=4", "line 3: Dec_Places is set again; the value of line 2 is used"},
        {"Dec_Places 2", "line 2: \"Dec_Places 2\" is no key=value line; it is kept as it stands"},
        {"\n[Graph]\nHisto=300", "line 4: Histo=300 is out of range (-128 to 255); 0 is used instead"},
        {"Height=300", "line 2: Height belongs to [Graph]; it is not read here"},
        {"\n[Graph]\nDec_Places=2", "line 4: Dec_Places belongs to [COMMON]; it is not read here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        load("[COMMON]\n" + c.lines + "\n");
        EXPECT_EQ(SettingsProblems(), std::vector<std::string>{c.problem});
    }
    // Every problem of a file, in the order of its lines.
    load("[COMMON]\nTrend_length=0\nMissing_Values=abc\n[Graph]\nWidth=-3\n");
    EXPECT_EQ(SettingsProblems(), (std::vector<std::string>{
                                      "line 2: Trend_length=0 is out of range (1 to 255); 5 is used instead",
                                      "line 3: Missing_Values=abc is not a number; -999.0 is used instead",
                                      "line 5: Width=-3 is out of range (1 to 10000); 320 is used instead"}));
    // An item list that is not used is not lost either.
    load("[COMMON]\nSet_automate_test1=x1\n");
    EXPECT_EQ(Set_automate_test1, "");
    WriteSettings();
    EXPECT_EQ(valueOf("Set_automate_test1"), "x1");
}

// Reals take a decimal comma as the data files do; what is no number either
// way is refused and said.
TEST_F(SettingsTest, RealsTakeADecimalComma) {
    load("[COMMON]\nMissing_Values=-99,9\nValue_HighLimit=40,5\nExtreme_Val_Coef= 2,5 \n");
    EXPECT_EQ(Missing_Values, -99.9);
    EXPECT_FLOAT_EQ(Value_HighLimit, 40.5f);
    EXPECT_FLOAT_EQ(Extreme_Val_Coef, 2.5f);
    EXPECT_EQ(SettingsProblems(), std::vector<std::string>{});
    WriteSettings();
    EXPECT_EQ(valueOf("Missing_Values"), "-99.9");
    for (const char* bad : {"-1,000.5", "-9,9,9"}) {
        load(std::string("[COMMON]\nMissing_Values=") + bad + "\n");
        EXPECT_EQ(Missing_Values, -999.0) << bad;
        EXPECT_EQ(SettingsProblems().size(), 1u) << bad;
    }
}

// Keys and sections of the user's own, and comments, are written again by
// every save, and a second cycle changes nothing.
TEST_F(SettingsTest, UnknownKeysAndSectionsSurviveASave) {
    load("Dec_Places=2\nMyTopKey=top\n"
         "[COMMON]\nMyOwnKey=hello\n; a comment of mine\nMissing_Values=-99\n"
         "[Graph]\nGraphNote=blue\nHeight=300\n"
         "[MySection]\nalpha = 1\n\n; inside\nbeta=two\n\n\n"
         "[Empty]\n");
    EXPECT_EQ(Dec_Places, 2);
    EXPECT_EQ(Height, 300);
    EXPECT_EQ(SettingsProblems(), std::vector<std::string>{});
    WriteSettings();
    const std::string first = ReadFile(path("Tesk.ini"));
    const auto graph = first.find("\n[Graph]\n");
    ASSERT_NE(graph, std::string::npos);
    // The user's lines stay in their sections.
    for (const char* line : {"\nMyTopKey=top\n", "\nMyOwnKey=hello\n", "\n; a comment of mine\n"})
        EXPECT_LT(first.find(line), graph) << line;
    EXPECT_GT(first.find("\nGraphNote=blue\n"), graph);
    EXPECT_NE(first.find("\n[MySection]\nalpha = 1\n\n; inside\nbeta=two\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\n[Empty]\n"), std::string::npos);
    EXPECT_EQ(valueOf("Dec_Places"), "2");
    ReadSettings();
    WriteSettings();
    EXPECT_EQ(ReadFile(path("Tesk.ini")), first);
}

// An item list is item numbers separated by commas: anything else runs no
// item on a guess, is named with its line, and is written back as it was so
// that the next start names it again. Lists where no item list belongs are
// not read either.
TEST_F(SettingsTest, ItemListsAreReadInFullOrNotAtAll) {
    const struct {
        std::string line;  // line 2, after [COMMON]
        std::string problem;
    } refused[] = {
        {"Set_automate_test1=1;2",
         "line 2: Set_automate_test1=1;2 is not a list of item numbers separated by commas (\"1;2\"); no item is used"},
        {"Set_automate_test1=1 2",
         "line 2: Set_automate_test1=1 2 is not a list of item numbers separated by commas (\"1 2\"); no item is used"},
        {"Set_automate_test2=1,x",
         "line 2: Set_automate_test2=1,x is not a list of item numbers separated by commas (\"x\"); no item is used"},
        {"Set_automate_test1=x1", "line 2: Set_automate_test1=x1 does not begin with an item number; no item is used"},
        {"\n[Graph]\nSet_automate_test1=1", "line 4: Set_automate_test1 belongs to [COMMON]; it is not read here"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        load("[COMMON]\n" + c.line + "\n");
        EXPECT_EQ(Set_automate_test1, "");
        EXPECT_EQ(Set_automate_test2, "");
        EXPECT_TRUE(SettingsItemsNotRead());
        EXPECT_EQ(SettingsProblems(), std::vector<std::string>{c.problem});
        EXPECT_TRUE(SettingsFileNamesItems(path("Tesk.ini")));
        // Written again as it stands, and named again.
        WriteSettings();
        ReadSettings();
        EXPECT_TRUE(SettingsItemsNotRead());
        ASSERT_EQ(SettingsProblems().size(), 1u);
        EXPECT_NE(SettingsProblems()[0].find(c.problem.substr(c.problem.find(':'))), std::string::npos)
            << SettingsProblems()[0];
    }
    // Blanks around the numbers and empty fields are a list.
    load("[COMMON]\nSet_automate_test1= 1, 3,,5 \nSet_automate_test2=\n");
    EXPECT_EQ(Set_automate_test1, "1, 3,,5");
    EXPECT_FALSE(SettingsItemsNotRead());
    EXPECT_EQ(SettingsProblems(), std::vector<std::string>{});
}

// A key written above the section line and again inside [COMMON] takes the
// value of [COMMON] (the one an editor shows under its section); both stay
// in the file, so the duplicate is named again until the user mends it.
TEST_F(SettingsTest, AKeyInsideItsSectionWinsOverTheSameKeyAboveIt) {
    load("Missing_Values=-999\n[COMMON]\nMissing_Values=-99.9\n");
    EXPECT_EQ(Missing_Values, -99.9);
    EXPECT_EQ(SettingsProblems(), std::vector<std::string>{
                                      "line 1: Missing_Values is set above the section line and again in line 3 of "
                                      "its section; the value of line 3 is used"});
    WriteSettings();
    ReadSettings();
    EXPECT_EQ(Missing_Values, -99.9);
    ASSERT_EQ(SettingsProblems().size(), 1u);
    EXPECT_NE(SettingsProblems()[0].find("Missing_Values is set again"), std::string::npos) << SettingsProblems()[0];
    // A key set twice in its section: the first line is used, the second kept.
    load("[COMMON]\nDec_Places=2\nDec_Places=4\n");
    EXPECT_EQ(Dec_Places, 2);
    WriteSettings();
    ReadSettings();
    EXPECT_EQ(Dec_Places, 2);
    EXPECT_EQ(SettingsProblems().size(), 1u);
}

// The values not taken come first, so that a short view of the problems
// (the warning at start) names them before the lines that are only kept.
TEST_F(SettingsTest, ValuesNotTakenAreNamedFirst) {
    std::string text = "[COMMON]\n";
    for (int i = 0; i < 14; ++i) text += "note " + std::to_string(i) + "\n";
    text += "Dec_Places=99\n[Graph]\nHeight=0\n";
    load(text);
    const std::vector<std::string> problems = SettingsProblems();
    ASSERT_EQ(problems.size(), 16u);
    EXPECT_EQ(problems[0], "line 16: Dec_Places=99 is out of range (0 to 15); 1 is used instead");
    EXPECT_EQ(problems[1], "line 18: Height=0 is out of range (1 to 10000); 230 is used instead");
    EXPECT_EQ(problems[2], "line 2: \"note 0\" is no key=value line; it is kept as it stands");
}

// A file of NUL bytes that is no UTF-16 is not read (every default), is said
// with the line of its first NUL, and is not written over by a save.
TEST_F(SettingsTest, AFileThatIsNoTextIsNotReadNorWrittenOver) {
    const std::string bytes = "[COMMON]\nDec_Places=3\nSet_automate_test1=1\n" + std::string(3, '\0') + "x" +
                              std::string(1, '\0') + "\xFF";
    load(bytes);
    EXPECT_EQ(Dec_Places, 1);
    EXPECT_EQ(Set_automate_test1, "");
    EXPECT_TRUE(SettingsItemsNotRead());
    ASSERT_EQ(SettingsProblems().size(), 1u);
    EXPECT_EQ(SettingsProblems()[0].rfind("line 4: the file holds NUL bytes and is no text file", 0), 0u)
        << SettingsProblems()[0];
    WriteSettings();
    EXPECT_EQ(ReadFile(path("Tesk.ini")), bytes);
}

// A folder named Tesk.ini cannot be read: the start goes on with every
// default and says so, instead of ending the program on the read error.
TEST_F(SettingsTest, AFolderOfTheNameIsNamedAndGivesDefaults) {
    std::filesystem::create_directory(path("Tesk.ini"));
    ReadSettings();
    EXPECT_EQ(Dec_Places, 1);
    EXPECT_TRUE(SettingsItemsNotRead());
    ASSERT_EQ(SettingsProblems().size(), 1u);
    EXPECT_EQ(SettingsProblems()[0].rfind("line 1: the file can not be read", 0), 0u) << SettingsProblems()[0];
    WriteSettings();
    EXPECT_TRUE(std::filesystem::is_directory(path("Tesk.ini")));
}
