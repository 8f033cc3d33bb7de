#include "core/copies.h"
#include "series_builders.h"
#include "test_support.h"

using namespace series_builders;
using testing_support::HomeTest;

namespace {
constexpr double MV = -999.0;

class CopiesTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void TearDown() override {
        ZrusFrontu(a);
        ZrusFrontu(b);
        ZrusFrontu(ws.CurrentSeries);
        for (auto& s : ws.SeriesList) ZrusFrontu(s);
        HomeTest::TearDown();
    }
    Series a = nullptr;
    Series b = nullptr;
};

std::vector<double> Range(int n, double start = 1) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(start + i);
    return v;
}
} // namespace

TEST_F(CopiesTest, CopyModes) {
    a = Make(1961, {1, 2, 3}, {4, 5, 6}, 1961);
    ASSERT_TRUE(CopyFrontu(1, a, b));
    EXPECT_EQ(Nodes(b), Nodes(a));
    EXPECT_EQ(b->X, 1961);

    ASSERT_TRUE(CopyFrontu(0, a, b)); // the old b is freed first
    EXPECT_EQ(b->X, 0);
    EXPECT_EQ(Nodes(b), Nodes(a));

    ASSERT_TRUE(CopyFrontu(2, a, b));
    EXPECT_EQ(Nodes(b), (std::vector<Node>{{4, 1, 1}, {5, 2, 2}, {6, 3, 3}}));

    ASSERT_TRUE(CopyFrontu(3, a, b));
    EXPECT_EQ(Xs(b), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ys(b), std::vector<double>(6, 0.0));
    EXPECT_EQ(b->Index, 6);

    // Source and target the same variable: replaced, the old one freed once.
    ASSERT_TRUE(CopyFrontu(2, a, a));
    EXPECT_EQ(Xs(a), (std::vector<double>{4, 5, 6}));

    // A null source gives a null target and false.
    Series none = nullptr;
    EXPECT_FALSE(CopyFrontu(1, none, b));
    EXPECT_EQ(b, nullptr);
}

TEST_F(CopiesTest, PartsBeforeAndAfterASplitPoint) {
    ws.SeriesMode = 11;
    a = Make(1961, Range(24));
    ASSERT_TRUE(CopyCastFronty(2, 13, a, b, ws));
    EXPECT_EQ(b->X, 1962.0);
    EXPECT_EQ(Nodes(b).front(), (Node{13, 0, 1}));
    EXPECT_EQ(b->Index, 12);

    ASSERT_TRUE(CopyCastFronty(1, 13, a, b, ws));
    EXPECT_EQ(Xs(b), Range(12));
    EXPECT_EQ(b->X, 1961);

    ws.SeriesMode = 1;
    ASSERT_TRUE(CopyCastFronty(2, 1, a, b, ws));
    EXPECT_EQ(Xs(b), Range(24));
    EXPECT_EQ(b->X, 1961);
    ASSERT_TRUE(CopyCastFronty(2, 5, a, b, ws));
    EXPECT_EQ(b->X, 1965);

    EXPECT_FALSE(CopyCastFronty(2, 0, a, b, ws));
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(CopyCastFronty(1, 25, a, b, ws));
    EXPECT_EQ(b, nullptr);

    // A part of a part: the second part of a monthly series that starts in
    // April 1961 starts at the month of its first value (position 10 is
    // January 1962, 13 is April 1962), and a pair's second first time moves
    // with it. The same for a daily series that starts on the 11th.
    struct Case {
        uint8_t mode;
        double first;
        int32_t n;
        double time;
    };
    const Case cases[] = {{11, 1961.25, 10, 1962.0},
                          {11, 1961.25, 13, 1962.25},
                          {31, 1991 + 10.0 / 31.0, 22, 1992.0},
                          {31, 1991 + 10.0 / 31.0, 25, 1992 + 3.0 / 31.0}};
    for (const Case& c : cases) {
        ws.SeriesMode = c.mode;
        ZrusFrontu(a);
        a = Make(c.first, Range(40), Range(40), c.first);
        ASSERT_TRUE(CopyCastFronty(2, c.n, a, b, ws));
        EXPECT_NEAR(b->X, c.time, 1e-9) << c.n;
        EXPECT_NEAR(b->Y, c.time, 1e-9) << c.n;
        EXPECT_EQ(Xs(b).front(), c.n) << c.n;
    }
}

TEST_F(CopiesTest, PeriodsCutAndWidened) {
    ws.FileKind = 1;
    a = Make(1961, Range(30));
    ASSERT_TRUE(CopyUsekFronty(1981, 2000, a, b, ws));
    EXPECT_EQ(SeriesFirstYear(b), 1981);
    EXPECT_EQ(Xs(b), Range(10, 21));
    ASSERT_TRUE(CopyUsekFronty(2001, 2010, a, b, ws));
    EXPECT_EQ(Velikost(b), 0);
    ASSERT_TRUE(CopyUsekFronty(1950, 1962, a, b, ws)); // raised to the first year
    EXPECT_EQ(SeriesFirstYear(b), 1961);
    EXPECT_EQ(Xs(b), Range(2));

    ws.FileKind = 11;
    ZrusFrontu(a);
    a = Make(1961, Range(36));
    ASSERT_TRUE(CopyUsekFronty(1962, 1962, a, b, ws));
    EXPECT_EQ(Xs(b), Range(12, 13));
    // From February 1961 (the 12th value is January 1962): the years hold
    // the values whose months lie in them, and the part of 1961 starts in
    // February.
    ZrusFrontu(a);
    a = Make(1961 + 1 / 12.0, Range(35));
    ASSERT_TRUE(CopyUsekFronty(1962, 1962, a, b, ws));
    EXPECT_EQ(b->X, 1962);
    EXPECT_EQ(Xs(b), Range(12, 12));
    ASSERT_TRUE(CopyUsekFronty(1950, 1961, a, b, ws));
    EXPECT_EQ(b->X, 1961 + 1 / 12.0);
    EXPECT_EQ(Xs(b), Range(11));
    ASSERT_TRUE(CopyUsekFronty(1970, 1980, a, b, ws));
    EXPECT_EQ(Velikost(b), 0);

    ws.FileKind = 1;
    ZrusFrontu(a);
    a = Make(1965, Range(6));
    ASSERT_TRUE(PridejCastFronty(1961, 1975, a, b, ws));
    // The values of a widened series: missing before and after them.
    auto widened = [](size_t before, const std::vector<double>& values, size_t after) {
        std::vector<double> v(before, MV);
        v.insert(v.end(), values.begin(), values.end());
        v.insert(v.end(), after, MV);
        return v;
    };
    EXPECT_EQ(Xs(b), widened(4, Range(6), 5));
    EXPECT_EQ(b->Index, 15);
    EXPECT_EQ(b->Y, 0.1);
    EXPECT_EQ(Nodes(b).back().index, 15);

    EXPECT_FALSE(PridejCastFronty(1966, 1975, a, b, ws)); // starts before the period
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(PridejCastFronty(1950, 1960, a, b, ws)); // starts after it

    // Monthly values widened to whole years keep their months: a series of
    // February 1961 to January 1962 stands after one missing January.
    ws.FileKind = 11;
    ZrusFrontu(a);
    a = Make(1961 + 1 / 12.0, Range(12));
    ASSERT_TRUE(PridejCastFronty(1961, 1962, a, b, ws));
    EXPECT_EQ(Xs(b), widened(1, Range(12), 11));
    EXPECT_EQ(b->X, 1961);
}

TEST_F(CopiesTest, RemoveAndRestoreMissingValuesNodeByNode) {
    struct Case {
        uint8_t mode;
        std::vector<double> xs, ys;
        std::vector<double> keptXs;
        std::vector<double> positions; // entries 1..k
    };
    const Case cases[] = {
        {11, {5, MV, MV, 7}, {}, {5, 7}, {2, 2}},
        {11, {MV, 1, 2, MV, MV}, {}, {1, 2}, {1, 3, 3}},
        {12, {1, 2, 3}, {0, MV, 0}, {1, 3}, {2}},
        {10, {MV, 2, 3, 4}, {1, 2, MV, 4}, {2, 4}, {1, 2}},
        {10, {1, 2}, {3, 4}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.xs));
        ZrusFrontu(a);
        a = Make(1961, c.xs, c.ys);
        Series compact = nullptr;
        ASSERT_TRUE(CopyFrontuBezChybi(c.mode, a, compact, ws));
        EXPECT_EQ(Xs(compact), c.keptXs);
        std::vector<double> recorded(ws.MissingPositions->begin() + 1, ws.MissingPositions->end());
        EXPECT_EQ(recorded, c.positions);
        EXPECT_EQ(ws.MissingInTest, 0); // the caller sets it
        ws.MissingInTest = int32_t(c.positions.size());

        ASSERT_TRUE(CopyFrontuVlozChybi(compact, b, ws));
        std::vector<Node> restored = Nodes(b), original = Nodes(a);
        ASSERT_EQ(restored.size(), original.size());
        for (size_t i = 0; i < original.size(); ++i) {
            EXPECT_EQ(restored[i].index, original[i].index);
            const bool wasMissing = c.mode == 10   ? original[i].x == MV || original[i].y == MV
                                    : c.mode == 11 ? original[i].x == MV
                                                   : original[i].y == MV;
            if (wasMissing) {
                EXPECT_EQ(restored[i].x, MV) << i;
                EXPECT_EQ(restored[i].y, MV) << i;
            } else {
                EXPECT_EQ(restored[i], original[i]) << i;
            }
        }
        EXPECT_EQ(b->X, a->X);
        ZrusFrontu(compact);
        ws.MissingInTest = 0;
    }
}

TEST_F(CopiesTest, LongDailySeriesKeepsEveryRemovedPosition) {
    // A century of daily rows with every other value missing: far more
    // removed values than the classic block of 20002 entries.
    std::vector<double> xs;
    for (int i = 0; i < 31 * 12 * 100; ++i) xs.push_back(i % 2 ? MV : i);
    a = Make(1901, xs, xs); // a removed node comes back as (missing, missing)
    Series compact = nullptr;
    ASSERT_TRUE(CopyFrontuBezChybi(10, a, compact, ws));
    EXPECT_EQ(ws.MissingPositions->size(), 1 + xs.size() / 2);
    ws.MissingInTest = int32_t(xs.size() / 2);
    ASSERT_TRUE(CopyFrontuVlozChybi(compact, compact, ws));
    EXPECT_EQ(Nodes(compact), Nodes(a));
    ZrusFrontu(compact);

    // A count larger than the recorded entries never reads past them.
    ws.MissingInTest = 1000000;
    ZrusFrontu(b);
    b = Make(1901, {1, 2});
    ws.MissingPositions->assign({0.0, 2.0});
    ASSERT_TRUE(CopyFrontuVlozChybi(b, b, ws));
    EXPECT_EQ(Xs(b), (std::vector<double>{1, MV, 2}));
    ws.MissingInTest = 0;
}

TEST_F(CopiesTest, LabelsOfTheCompactedSeries) {
    a = Make(1961, {5, MV, MV, 7, 8});
    Series compact = nullptr;
    ASSERT_TRUE(CopyFrontuBezChybi(11, a, compact, ws));
    ws.MissingInTest = 2;
    EXPECT_EQ(TimeOfGapFreeIndex(compact, 1961, ws), 1961);
    EXPECT_EQ(TimeOfGapFreeIndex(compact, 1962, ws), 1964);
    EXPECT_EQ(TimeOfGapFreeIndex(compact, 1963, ws), 1965);
    EXPECT_EQ(YearOfGapFreeIndex(compact, 1962.5, ws), 1964.5);
    std::string text;
    FormatTimeOfGapFreeIndex(compact, 6, 0, 1962, text, ws);
    EXPECT_EQ(text, "  1964");

    // Monthly: position 14 of the full series is February of the second year.
    ws.SeriesMode = 11;
    ws.MissingPositions->assign({0.0, 2.0});
    ws.MissingInTest = 1;
    EXPECT_NEAR(TimeOfGapFreeIndex(compact, 1961 + 12, ws), 1961 + 13.0 / 12, 1e-12);

    // A date series shows the date: 1 Jan 2000 is day 36526, the data's
    // first date, held as day 1961.
    ws.SeriesMode = 1;
    ws.DateSeries = true;
    ws.FirstDateValue = 36526;
    ws.FirstDateDay = 1961;
    ws.MissingInTest = 0;
    FormatTimeOfGapFreeIndex(compact, 6, 0, 1961 + 31, text, ws);
    EXPECT_EQ(text, "00/02/01");
    // A part cut from the series keeps the dates of its days: its first day
    // is not the data's first date.
    Series part = nullptr;
    ASSERT_TRUE(CopyCastFronty(2, 3, a, part, ws));
    FormatTimeOfGapFreeIndex(part, 6, 0, 1963, text, ws);
    EXPECT_EQ(text, "00/01/03");
    ZrusFrontu(part);
    EXPECT_EQ(DateValueText(2), "00/01/01"); // 1 January 1900
    ws.MissingInTest = 0;
    ZrusFrontu(compact);
}

TEST_F(CopiesTest, CountsAndPeriodLabel) {
    ws.CurrentSeries = Make(1961, {1, MV, 3, MV}, {MV, 0, 0, MV});
    EXPECT_EQ(ChybiPozorovani(1, ws.CurrentSeries), 2);
    EXPECT_EQ(ChybiPozorovani(2, ws.CurrentSeries), 2);
    EXPECT_EQ(ChybiPozorovani(0, ws.CurrentSeries), 3);
    EXPECT_EQ(ChybiPozorovaniSouboru(0, ws), 3);

    int32_t years = 0;
    std::string text;
    RokySouboru(years, text, ws);
    EXPECT_EQ(years, 4);
    EXPECT_EQ(text, "1961 - 1964  (n=4)");

    ZrusFrontu(ws.CurrentSeries);
    ws.SeriesMode = 11;
    ws.SeriesCount = 2;
    ws.SeriesList[1] = Make(1961, {MV});
    ws.SeriesList[2] = Make(1961, Range(360));
    EXPECT_EQ(ChybiPozorovaniSouboru(1, ws), 1);
    RokySouboru(years, text, ws);
    EXPECT_EQ(years, 30);
    EXPECT_EQ(text, "1961 - 1990  (n=30)");

    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961, Range(12));
    RokySouboru(years, text, ws);
    EXPECT_EQ(text, "/");

    // Twelve months from July 1961 reach into 1962; 31 days of a daily month
    // series from its 5th row too.
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961.5, Range(12));
    RokySouboru(years, text, ws);
    EXPECT_EQ(text, "1961 - 1962  (n=2)");
    ws.SeriesMode = 31;
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961 + 4.0 / 31.0, Range(31));
    RokySouboru(years, text, ws);
    EXPECT_EQ(text, "1961 - 1962  (n=2)");

    // A date series of 400 days from 1 March 2005 (day 60): the calendar
    // years of its dates and its number of days.
    ws.SeriesMode = 1;
    ws.SeriesCount = 0;
    ZrusFrontu(ws.SeriesList[1]);
    ZrusFrontu(ws.SeriesList[2]);
    ws.DateSeries = true;
    ws.FirstDateValue = 38412.0;
    ws.FirstDateDay = 60;
    ws.CurrentSeries = Make(60, Range(400));
    RokySouboru(years, text, ws);
    EXPECT_EQ(years, 400);
    EXPECT_EQ(text, "2005 - 2006  (n=400)");
    ws.DateSeries = false;
}

TEST_F(CopiesTest, RebuildFromAWorkArray) {
    auto pairs = NewPairArray();
    a = Make(1961, {1, 2, 3}, {4, 5, 6}, 1961);
    VstupDoPole(false, *pairs, a);
    (*pairs)[2].X = 20; // a computation changed a value
    b = Make(2000, {9});
    ASSERT_TRUE(ULOzPoleDoFronty(*pairs, b));
    EXPECT_EQ(b->X, 1961);
    EXPECT_EQ(b->Y, 1961);
    EXPECT_EQ(Nodes(b), (std::vector<Node>{{1, 4, 1}, {20, 5, 2}, {3, 6, 3}}));

    // Counts that disagree are reported; the rebuild goes on with X.
    (*pairs)[0] = ValuePair{2, 3};
    (*pairs)[3] = ValuePair{1970, 0.1};
    desk.expect("Number of h.x and h.y does not fit ...", platform::Answer::OK);
    ASSERT_TRUE(ULOzPoleDoFronty(*pairs, b));
    EXPECT_EQ(Xs(b), (std::vector<double>{1, 20}));
    EXPECT_EQ(b->X, 1970);
}
