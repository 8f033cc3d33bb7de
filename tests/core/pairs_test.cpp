#include "core/copies.h"
#include "core/pairs.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>

using namespace series_builders;
using testing_support::HomeTest;

namespace {
constexpr double MV = -999.0;

class PairsTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void SetUp() override {
        HomeTest::SetUp();
        ws.CurrentFileName = "candidate.txt";
    }
    void TearDown() override {
        ZrusFrontu(ws.CurrentSeries);
        for (auto& s : ws.SeriesList) ZrusFrontu(s);
        HomeTest::TearDown();
    }
};

// Reference 1990..1996 and candidate 1992..1998; both hold a missing value.
Series Reference() { return Make(1990, {10, 12, 0, 8, MV, 5, 4}); }
Series Candidate() { return Make(1992, {3, 6, 4, MV, 10, 2, 1}); }

void ExpectValues(Series s, const std::vector<double>& expected) {
    std::vector<double> xs = Xs(s);
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        if (expected[i] == MV) EXPECT_EQ(xs[i], MV) << "node " << i + 1;
        else EXPECT_NEAR(xs[i], expected[i], 1e-12) << "node " << i + 1;
    }
}
} // namespace

TEST_F(PairsTest, AnnualPairCoversTheCommonYearsOnly) {
    ws.FileKind = 1;
    Series pairs = nullptr;
    ASSERT_TRUE(Sluc2Fronty(Reference(), Candidate(), pairs, ws));
    EXPECT_EQ(pairs->X, 1992);
    EXPECT_EQ(pairs->Y, 1992);
    EXPECT_EQ(pairs->Index, 5);
    EXPECT_EQ(Nodes(pairs), (std::vector<Node>{
                                {0, 3, 1}, {8, 6, 2}, {MV, 4, 3}, {5, MV, 4}, {4, 10, 5}}));
    EXPECT_EQ(ws.FileKind, 3);
    ZrusFrontu(pairs);

    // A longer reference around a shorter candidate: 30 pairs from 1961.
    std::vector<double> ref(50, 1.0), cand(30, 2.0);
    ASSERT_TRUE(Sluc2Fronty(Make(1951, ref), Make(1961, cand), pairs, ws));
    EXPECT_EQ(SeriesFirstYear(pairs), 1961);
    EXPECT_EQ(Velikost(pairs), 30);
    ZrusFrontu(pairs);
}

TEST_F(PairsTest, MonthlyAndDailyPairsSkipWholeYears) {
    std::vector<double> a(360), b(360);
    for (int i = 0; i < 360; ++i) {
        a[size_t(i)] = i;
        b[size_t(i)] = 1000 + i;
    }
    ws.FileKind = 11;
    Series pairs = nullptr;
    ASSERT_TRUE(Sluc2Fronty(Make(1961, a), Make(1971, b), pairs, ws));
    EXPECT_EQ(ws.FileKind, 13);
    EXPECT_EQ(SeriesFirstYear(pairs), 1971);
    std::vector<Node> nodes = Nodes(pairs);
    ASSERT_EQ(nodes.size(), 240u);
    EXPECT_EQ(nodes.front(), (Node{120, 1000, 1})); // January 1971 of both
    EXPECT_EQ(nodes.back(), (Node{359, 1239, 240})); // December 1990 of both

    // Differences of the monthly pairs: candidate - reference, all 880.
    ws.CurrentSeries = pairs; // the workspace owns it now
    pairs = nullptr;
    ws.SeriesCount = 0;
    ws.RelationKind = 2;
    ASSERT_TRUE(DifPomery(false, ws));
    ExpectValues(ws.CurrentSeries, std::vector<double>(240, 880.0));

    // A candidate from March 1971 (a part, or a differenced series): the
    // pairs are the months both hold, from March 1971.
    ws.FileKind = 11;
    std::vector<double> fromMarch(b.begin() + 2, b.end());
    ASSERT_TRUE(Sluc2Fronty(Make(1961, a), Make(1971 + 2 / 12.0, fromMarch), pairs, ws));
    EXPECT_EQ(pairs->X, 1971 + 2 / 12.0);
    nodes = Nodes(pairs);
    ASSERT_EQ(nodes.size(), 238u);
    EXPECT_EQ(nodes.front(), (Node{122, 1002, 1}));  // March 1971 of both
    EXPECT_EQ(nodes.back(), (Node{359, 1239, 238}));
    ZrusFrontu(pairs);

    // Daily: 31 rows a year; the later file starts two years later.
    std::vector<double> d1(31 * 10, 1.0), d2(31 * 10, 2.0);
    ws.FileKind = 31;
    ASSERT_TRUE(Sluc2Fronty(Make(1961, d1), Make(1963, d2), pairs, ws));
    EXPECT_EQ(ws.FileKind, 33);
    EXPECT_EQ(Velikost(pairs), 31 * 8);
    ZrusFrontu(pairs);
}

TEST_F(PairsTest, DifferencesAndRatiosOfThePairWithMissingValues) {
    struct Case {
        uint8_t relation;
        bool useLn;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {2, false, {3, -2, MV, MV, 6}},
        // 3 / 0 has no value: missing, not 0.
        {3, false, {MV, 0.75, MV, MV, 2.5}},
        {3, true, {MV, -0.2876820724517809, MV, MV, 0.9162907318741551}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.relation) * 10 + c.useLn);
        ws.FileKind = 1;
        ASSERT_TRUE(Sluc2Fronty(Reference(), Candidate(), ws.CurrentSeries, ws));
        ws.RelationKind = c.relation;
        ASSERT_TRUE(DifPomery(c.useLn, ws));
        ExpectValues(ws.CurrentSeries, c.expected);
        // Positions and the header stay; a missing pair is missing in both values.
        EXPECT_EQ(ws.CurrentSeries->Index, 5);
        EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1992);
        EXPECT_EQ(Ys(ws.CurrentSeries)[2], MV);
        ZrusFrontu(ws.CurrentSeries);
    }
}

TEST_F(PairsTest, ZeroReferenceAndNonPositiveRatios) {
    // (reference, candidate): 0/0, 5/0, -4/2, 0/3, 2/1.
    const std::vector<double> ref{0, 0, 2, 3, 1}, cand{0, 5, -4, 0, 2};
    struct Case {
        bool one00;
        bool useLn;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {true, false, {1, MV, -2, 0, 2}},
        {false, false, {MV, MV, -2, 0, 2}},
        // ln of a ratio of 0 or below is missing; ln 1 = 0 stays a value.
        {true, true, {0, MV, MV, MV, 0.6931471805599453}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.one00) * 10 + c.useLn);
        RatiosOne_00 = c.one00;
        ws.RelationKind = 3;
        ws.SeriesCount = 2;
        ws.SeriesList[1] = Make(1961, ref, cand, 1961);
        ws.SeriesList[2] = Make(1961, ref, cand, 1961);
        ASSERT_TRUE(DifPomery(c.useLn, ws));
        ExpectValues(ws.SeriesList[1], c.expected);
        ExpectValues(ws.SeriesList[2], c.expected);
        ZrusFrontu(ws.SeriesList[1]);
        ZrusFrontu(ws.SeriesList[2]);
    }
}

TEST_F(PairsTest, InputsAreConsumedOnEveryOutcome) {
    // Without a current file nothing is merged, yet the copies handed in are
    // freed (the leak check of the sanitizer build watches this) and the
    // target is untouched.
    ws.CurrentFileName.clear();
    Series keep = Make(2000, {1});
    ASSERT_FALSE(Sluc2Fronty(Reference(), Candidate(), keep, ws));
    EXPECT_EQ(Xs(keep), std::vector<double>{1});
    ZrusFrontu(keep);

    // No common year: no series, false; the old target is freed first.
    ws.CurrentFileName = "x.txt";
    ws.FileKind = 1;
    Series target = Make(2000, {1});
    EXPECT_FALSE(Sluc2Fronty(Make(1900, {1, 2}), Make(1950, {3}), target, ws));
    EXPECT_EQ(target, nullptr);

    // The target may be one of the inputs.
    Series a = Reference();
    ASSERT_TRUE(Sluc2Fronty(a, Candidate(), a, ws));
    EXPECT_EQ(Velikost(a), 5);
    ZrusFrontu(a);

    // First years far apart (a date such as 19610101 in the year column of
    // daily data): no common step, and the answer comes at once.
    ws.FileKind = 31;
    EXPECT_FALSE(Sluc2Fronty(Make(-2000000000, {1, 2}), Make(1961, {3}), target, ws));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(ws.FileKind, 33);

    // A null input gives false and frees the other.
    Series r = nullptr;
    EXPECT_FALSE(Sluc2Fronty(nullptr, Candidate(), r, ws));
    EXPECT_EQ(r, nullptr);
}

TEST_F(PairsTest, SettingsProblemIsShownAndTheOperationGoesOn) {
    ws.RelationKind = 5; // not a relation: treated as differences
    desk.expect("52569", platform::Answer::OK);
    ws.CurrentSeries = Make(1961, {1, 2}, {4, 4}, 1961);
    ASSERT_TRUE(DifPomery(false, ws));
    ExpectValues(ws.CurrentSeries, {3, 2});
}
