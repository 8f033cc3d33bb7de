#include "core/settings.h"
#include "test_support.h"

#include "core/errors.h"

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
// every value read is written so that it reads back the same.
TEST_F(SettingsTest, OutOfRangeValuesTakeTheirDefaults) {
    struct Case {
        std::string line;
        std::string key;
        std::string written;
    };
    const std::vector<Case> cases{
        {"[COMMON]\nno_skip_rows=-3", "no_skip_rows", "0"},
        {"[COMMON]\nno_skip_columns=256", "no_skip_columns", "0"},
        {"[COMMON]\nDec_Places=250", "Dec_Places", "1"},
        {"[COMMON]\nDec_Places=15", "Dec_Places", "15"},
        {"[COMMON]\nTrend_length=-1", "Trend_length", "5"},
        {"[COMMON]\nUse_Series=999", "Use_Series", "2"},
        {"[COMMON]\nUse_Series=3", "Use_Series", "3"},
        {"[COMMON]\nwinW=99999999999", "winW", "730"},
        {"[Graph]\nHeight=-5", "Height", "230"},
        {"[Graph]\nHisto=-1", "Histo", "-1"},
        {"[Graph]\nHisto=300", "Histo", "0"},
        {"[COMMON]\nExtreme_Val_Coef=1e39", "Extreme_Val_Coef", "3.0"},
        {"[COMMON]\nValue_HighLimit=-1e300", "Value_HighLimit", "-999.00000"},
        {"[COMMON]\nMissing_Values=1e15", "Missing_Values", "1000000000000000.0"},
        {"[COMMON]\nMissing_Values=-99.99", "Missing_Values", "-99.99"},
        {"[COMMON]\nLastOpen1=a.txt\r\r\n", "LastOpen1", "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        load(c.line + "\n");
        WriteSettings();
        EXPECT_EQ(valueOf(c.key), c.written);
        // What was written reads back to the same file.
        const std::string first = ReadFile(path("Tesk.ini"));
        ReadSettings();
        WriteSettings();
        EXPECT_EQ(ReadFile(path("Tesk.ini")), first);
    }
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
