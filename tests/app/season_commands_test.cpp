/*
 * Tests the season commands on a workspace of twelve three-year series, one per month, named after
 * st.txt. Monthly deviations first ask for a reference period through the two-value form and then
 * save, while monthly values save without any form. Each test queues its form answers and save
 * path on the scripted desktop before running the command by name.
 */
#include "core/seasons.h"
#include "ui/commands.h"
#include "ui/query_dialogs.h"
#include "app/season_commands.h"
#include "test_support.h"

#include <sstream>

using testing_support::HomeTest;

class SeasonCommandsTest : public HomeTest {
protected:
    void SetUp() override {
        Workspace& ws = ProgramWorkspace();
        HomeTest::SetUp();
        for (int m = 1; m <= 12; ++m) {
            SeriesCursor c;
            Vytvor(0, ValuePair{1961, 0.1}, c);
            // Month m gets 10m, 10m+1 and 10m+2 for its three years, so month 1 holds 10, 11 and
            // 12.
            for (int y = 0; y < 3; ++y) Vloz(y + 1, ValuePair{10.0 * m + y, 0}, c);
            c.Current->Index = 3;
            ws.SeriesList[m] = c.Current;
        }
        ws.SeriesCount = 12;
        ws.CurrentFileName = path("st.txt");
        RegisterSeasonCommands();
    }
    void TearDown() override {
        Workspace& ws = ProgramWorkspace();
        for (auto& s : ws.SeriesList) ZrusFrontu(s);
        // Cleared so a period query set during one test does not reach the next.
        SeasonsPeriodQuery = nullptr;
        HomeTest::TearDown();
    }
};

TEST_F(SeasonCommandsTest, DeviationsAskForThePeriodThenSave) {
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        // The form offers the full span of the data, 1961 to 1963, before the user narrows it to
        // 1962.
        EXPECT_EQ(m.get("Edit1"), "1961");
        EXPECT_EQ(m.get("Edit2"), "1963");
        m.fields["Edit1"] = "1962";
        m.fields["Edit2"] = "1962";
    });
    desk.expectSaveFile(path("Monthly_Val_st.txt"));
    ASSERT_TRUE(RunCommand("SeriesofMonthlyDeviations1"));
    // Means of 1962 alone: every value of 1962 deviates by 0.
    std::string text = testing_support::ReadFile(path("Monthly_Val_st.txt"));
    // Month 1 over 1962 alone has mean 11, so 1961 gives 10 - 11 = -1.0 on the first line.
    EXPECT_EQ(text.substr(0, text.find('\n')).rfind("1961  -1.0", 0), 0u) << text;
    EXPECT_NE(text.find("\n1962  0.0"), std::string::npos);
}

TEST_F(SeasonCommandsTest, ValuesNeedNoPeriod) {
    desk.expectSaveFile(path("m.txt"));
    ASSERT_TRUE(RunCommand("SeriesofMontlyValues1"));
    std::string text = testing_support::ReadFile(path("m.txt"));
    // Twelve months times three years give 36 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
    EXPECT_TRUE(desk.forms().empty());
}

// Deviations of data with three decimals are written as such: 10.3 - 10.016
// is 0.284 in the file, not the 0.283999999999999 of binary arithmetic.
TEST_F(SeasonCommandsTest, DeviationsAreWrittenWithoutBinaryResidue) {
    Workspace& ws = ProgramWorkspace();
    const double years[3] = {10.3, 10.016, 10.748};
    for (int m = 1; m <= 12; ++m) {
        int y = 0;
        // Walks from the node after the head, giving each month 10.3, 10.016 and 10.748 for 1961
        // to 1963.
        for (SeriesNode* n = ws.SeriesList[m]->Next; n; n = n->Next) n->X = years[y++];
    }
    ASSERT_NE(ExactRealText(10.3 - 10.016), "0.284"); // the residue is there to lose
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1962";
        m.fields["Edit2"] = "1962";
    });
    desk.expectSaveFile(path("Monthly_Val_st.txt"));
    ASSERT_TRUE(RunCommand("SeriesofMonthlyDeviations1"));
    const std::string text = testing_support::ReadFile(path("Monthly_Val_st.txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
    std::vector<std::string> rows;
    std::istringstream in(text);
    // Trailing blanks are cut so each row compares as plain text.
    for (std::string line; std::getline(in, line);) rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    ASSERT_EQ(rows.size(), 36u);
    for (int m = 0; m < 12; ++m) {
        // Rows run year by year, so the first twelve are 1961, at 10.3 - 10.016 = 0.284 from the
        // 1962 mean.
        EXPECT_EQ(rows[size_t(m)], "1961  0.284") << m;
        EXPECT_EQ(rows[size_t(12 + m)], "1962  0.0") << m;
        // 10.748 - 10.016 = 0.732.
        EXPECT_EQ(rows[size_t(24 + m)], "1963  0.732") << m;
    }
    // A run of nines or zeros would show a binary residue left in some value.
    EXPECT_EQ(text.find("99999"), std::string::npos) << text;
    EXPECT_EQ(text.find("00000"), std::string::npos) << text;
}
