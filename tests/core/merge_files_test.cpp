#include "core/pairs.h"
#include "core/settings.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>

using namespace series_builders;
using testing_support::HomeTest;
using testing_support::WriteFile;

namespace {
constexpr double MV = -999.0;

class MergeFilesTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ws.CurrentFileName = "> Merged  series: ref.txt, cand.txt";
    }
    void TearDown() override {
        ws.FreeData();
        HomeTest::TearDown();
    }
    // The files are merged into a workspace of the test's own.
    Workspace ws;
    // Annual rows "year v1 v2 ..." with value = column * 100 + year offset.
    std::string annual(int first, int last, int columns) {
        std::string text;
        for (int y = first; y <= last; ++y) {
            text += std::to_string(y);
            for (int c = 1; c <= columns; ++c) text += " " + std::to_string(c * 100 + (y - first));
            text += "\n";
        }
        return text;
    }
    // Monthly rows: twelve a year, value = year * 100 + month.
    std::string monthly(int first, int last) {
        std::string text;
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m)
                text += std::to_string(y) + " " + std::to_string(y * 100 + m) + "\n";
        return text;
    }
    void pair(const std::string& ref, const std::string& refText, const std::string& cand,
              const std::string& candText) {
        WriteFile(path(ref), refText);
        WriteFile(path(cand), candText);
        ws.PairFirstFile = path(ref);
        ws.PairSecondFile = path(cand);
    }
};
} // namespace

TEST_F(MergeFilesTest, SingleSeriesFilesOverTheirCommonYears) {
    pair("ref.txt", "1951 10\n1952 12\n1953 0\n1954 8\n1955 -999\n1956 5\n",
         "cand.txt", "1953 3\n1954 6\n1955 4\n1956 -999\n1957 7\n");
    ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.FileKind, 3);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.CurrentSeries->X, 1953);
    EXPECT_EQ(ws.CurrentSeries->Y, 1953);
    EXPECT_EQ(Nodes(ws.CurrentSeries),
              (std::vector<Node>{{0, 3, 1}, {8, 6, 2}, {MV, 4, 3}, {5, MV, 4}}));
    for (int k = 1; k <= MaxSeriesCount; ++k) EXPECT_EQ(ws.SeriesList[size_t(k)], nullptr);

    // With the relation in force the pairs become ratios at once; the ratio
    // to the zero reference is missing.
    ws.WorkWithRelation = true;
    ws.SeriesMode = 3;
    ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.RelationKind, 3);
    EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{MV, 0.75, MV, MV}));
}

TEST_F(MergeFilesTest, MultiColumnFilesPairColumnByColumn) {
    pair("ref.txt", annual(1961, 1970, 5), "cand.txt", annual(1965, 1972, 3));
    ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Series s = ws.SeriesList[size_t(k)];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SeriesFirstYear(s), 1965);
        std::vector<Node> nodes = Nodes(s);
        ASSERT_EQ(nodes.size(), 6u); // 1965..1970
        EXPECT_EQ(nodes.front(), (Node{k * 100 + 4.0, k * 100 + 0.0, 1}));
        EXPECT_EQ(nodes.back(), (Node{k * 100 + 9.0, k * 100 + 5.0, 6}));
    }
    EXPECT_EQ(ws.SeriesList[4], nullptr);

    // Differences of every column: (k*100 + y - 1965) - (k*100 + y - 1961) = -4.
    ws.WorkWithRelation = true;
    ws.SeriesMode = 2;
    ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Xs(ws.SeriesList[size_t(k)]), std::vector<double>(6, -4.0));
}

// Files of two columns pair column by column, whatever mode was in force
// before: no column is left out.
TEST_F(MergeFilesTest, TwoColumnFilesPairColumnByColumnInEveryMode) {
    pair("ref.txt", annual(1961, 1970, 2), "cand.txt", annual(1963, 1972, 2));
    for (uint8_t before : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(before));
        ws.SeriesMode = before;
        ws.CurrentFileName = "> Merged  series: ref.txt, cand.txt";
        ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
        EXPECT_EQ(ws.FileKind, 3);
        ASSERT_EQ(ws.SeriesCount, 2);
        EXPECT_EQ(ws.CurrentSeries, nullptr);
        for (int k = 1; k <= 2; ++k) {
            std::vector<Node> nodes = Nodes(ws.SeriesList[size_t(k)]);
            ASSERT_EQ(nodes.size(), 8u);  // 1963..1970
            EXPECT_EQ(nodes.front(), (Node{k * 100 + 2.0, k * 100 + 0.0, 1}));
        }
    }
}

TEST_F(MergeFilesTest, MonthlyFilesSkipWholeYears) {
    pair("ref.txt", monthly(1961, 1963), "cand.txt", monthly(1962, 1965));
    ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.FileKind, 13);
    std::vector<Node> nodes = Nodes(ws.CurrentSeries);
    ASSERT_EQ(nodes.size(), 24u);
    EXPECT_EQ(nodes.front(), (Node{196201, 196201, 1}));
    EXPECT_EQ(nodes.back(), (Node{196312, 196312, 24}));
}

TEST_F(MergeFilesTest, FilesThatDoNotFitLeaveAnEmptyWorkspace) {
    // Three columns against one.
    pair("ref.txt", annual(1961, 1970, 3), "cand.txt", annual(1961, 1970, 1));
    desk.expect(" These two files can not be merged ", platform::Answer::OK);
    EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    EXPECT_EQ(ws.SeriesList[1], nullptr);

    // Monthly against annual.
    ws.CurrentFileName = "merged";
    pair("ref.txt", monthly(1961, 1963), "cand.txt", annual(1961, 1970, 1));
    desk.advance(std::chrono::seconds(20)); // past the repeat guard of the report
    desk.expect(" These two files can not be merged ", platform::Answer::OK);
    EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.FileKind, 0);

    // The same file twice.
    ws.CurrentFileName = "merged";
    ws.PairSecondFile = ws.PairFirstFile;
    desk.expect(" You can not merge the same files ", platform::Answer::OK);
    EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_TRUE(ws.CurrentFileName.empty());

    // A missing file.
    ws.CurrentFileName = "merged";
    ws.PairFirstFile = path("none.txt");
    ws.PairSecondFile = path("cand.txt");
    desk.advance(std::chrono::seconds(20));
    desk.expect("does NOT exist", platform::Answer::OK);
    desk.expect(" These two files can not be merged ", platform::Answer::OK);
    EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
    EXPECT_EQ(ws.CurrentSeries, nullptr);
}

TEST_F(MergeFilesTest, UnattendedRunShowsNoMessages) {
    // The automation merges with ws.InteractiveRun 0: a refused pair must fail
    // without a dialog, or the run would wait for an answer nobody gives.
    ws.InteractiveRun = false;
    // The error report and the scripted desktop go by the program's flag.
    ProgramWorkspace().InteractiveRun = false;
    struct Case {
        const char* name;
        std::string refText, candText;
        bool sameFile;
    };
    const std::vector<Case> cases = {
        {"the same file twice", annual(1961, 1970, 1), annual(1961, 1970, 1), true},
        {"three columns against one", annual(1961, 1970, 3), annual(1961, 1970, 1), false},
        {"monthly against annual", monthly(1961, 1963), annual(1961, 1970, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws.CurrentFileName = "merged";
        pair("ref.txt", c.refText, "cand.txt", c.candText);
        if (c.sameFile) ws.PairSecondFile = ws.PairFirstFile;
        EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
        EXPECT_TRUE(ws.CurrentFileName.empty());
        EXPECT_EQ(ws.FileKind, 0);
        EXPECT_EQ(ws.CurrentSeries, nullptr);
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

// Date series number their days from 1 January of their own first year: two
// date files of different years pair up by date, and the pair's dates start
// at the later file's first date. A date file does not pair with a file of
// years.
TEST_F(MergeFilesTest, DateSeriesPairUpByDate) {
    // Reference from 1 December 2004 (value 1000 + days after it), candidate
    // from 1 March 2005 (2000 + days after it): 1 March 2005 is 90 days after
    // 1 December 2004.
    std::string ref = "1:04/12/01\n", cand = "1:05/03/01\n";
    for (int k = 0; k < 120; ++k) ref += std::to_string(1000 + k) + "\n";
    for (int k = 0; k < 40; ++k) cand += std::to_string(2000 + k) + "\n";
    const double march1 = 38412.0;  // serial day of 1 March 2005 (from 30 December 1899)
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "later file first" : "earlier file first");
        if (swapped) pair("cand.txt", cand, "ref.txt", ref);
        else pair("ref.txt", ref, "cand.txt", cand);
        ASSERT_TRUE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
        EXPECT_TRUE(ws.DateSeries);
        EXPECT_EQ(ws.FirstDateValue, march1);
        EXPECT_EQ(ws.FirstDateDay, 60);
        EXPECT_EQ(ws.CurrentSeries->X, 60);
        // 120 days of the reference reach 30 March 2005: 30 pairs.
        std::vector<Node> want;
        for (int k = 0; k < 30; ++k) {
            const double r = 1000 + 90 + k, c = 2000 + k;
            want.push_back(swapped ? Node{c, r, k + 1} : Node{r, c, k + 1});
        }
        EXPECT_EQ(Nodes(ws.CurrentSeries), want);
    }
    pair("ref.txt", ref, "years.txt", "2005 1\n2006 2\n2007 3\n");
    desk.expect(" These two files can not be merged ", platform::Answer::OK);
    EXPECT_FALSE(SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws));
}
