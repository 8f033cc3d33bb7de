#include "core/stat_tests.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>

using stat_test::MakePairSeries;
using stat_test::MakeSeries;
using testing_support::HomeTest;

class StatTestsTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
};

namespace {

// Brute-force twins of the sorting routines: the rank of a value is the
// number of smaller values plus half of (equal values + 1).
std::vector<double> bruteRanks(const std::vector<double>& v) {
    std::vector<double> r(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        double less = 0, equal = 0;
        for (double w : v) {
            if (w < v[i]) ++less;
            if (w == v[i]) ++equal;
        }
        r[i] = less + (equal + 1) / 2;
    }
    return r;
}

int64_t brutePairs(const std::vector<double>& v) {
    int64_t p = 0;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[j] > v[i]) ++p;
    return p;
}

} // namespace

TEST_F(StatTestsTest, RanksAndPairCountsMatchTheirBruteForceTwins) {
    EXPECT_EQ(AverageRanks({5, 3, 3, 8}), (std::vector<double>{3, 1.5, 1.5, 4}));
    EXPECT_TRUE(AverageRanks({}).empty());
    EXPECT_EQ(CountAscendingPairs({}), 0);
    EXPECT_EQ(CountAscendingPairs({1}), 0);
    EXPECT_EQ(CountAscendingPairs({1, 2, 3, 4}), 6);
    EXPECT_EQ(CountAscendingPairs({2, 2, 2}), 0);
    uint32_t seed = 1;
    for (size_t n : {2, 3, 7, 50, 333, 1500}) {
        for (int distinct : {0, 3, 40}) {
            const std::vector<double> v = stat_test::RandomValues(n, seed++, distinct);
            EXPECT_EQ(AverageRanks(v), bruteRanks(v)) << n << " " << distinct;
            EXPECT_EQ(CountAscendingPairs(v), brutePairs(v)) << n << " " << distinct;
        }
    }
}

TEST_F(StatTestsTest, TTestOfTheTextbookSplit) {
    SeriesOwner s(MakeSeries({1, 2, 3, 7, 8, 9}));
    double F = -1, T = -1;
    int32_t df1 = -1, df2 = -1;
    std::string text;
    TTest(1, s.get(), 4, F, T, df1, df2, text);
    EXPECT_DOUBLE_EQ(F, 1.0);
    EXPECT_EQ(df1, 2);  // varA = varB: the second part counts first
    EXPECT_EQ(df2, 2);
    EXPECT_NEAR(T, 3 * std::sqrt(6.0), 1e-12);
    EXPECT_EQ(text, "  (n1=3, n2=3; x1=2.0, x2=8.0; s1=0.8, s2=0.8)");
    TTest(9, s.get(), 4, F, T, df1, df2, text);
    EXPECT_NEAR(T, 4 * std::sqrt(3.0), 1e-12);
    EXPECT_EQ(F, Missing_Values);
    // Separate variances with the deviations of divisor n and the
    // denominators n1, n2: df 6 where the textbook Welch formula gives 4.
    TTest(2, s.get(), 4, F, T, df1, df2, text);
    EXPECT_NEAR(T, 6 / std::sqrt(2.0 / 3.0), 1e-12);
    EXPECT_EQ(df1, 6);
    EXPECT_EQ(df2, 0);
}

TEST_F(StatTestsTest, TTestOfUnequalPartsWithTheProgramsWelchDfAndMeanShiftWeight) {
    // Python: parts 1 2 3 4 | 10 14 9, split k = 5.
    SeriesOwner s(MakeSeries({1, 2, 3, 4, 10, 14, 9}));
    double F, T;
    int32_t df1, df2;
    std::string text;
    TTest(1, s.get(), 5, F, T, df1, df2, text);
    EXPECT_NEAR(F, 4.2, 1e-12);
    EXPECT_EQ(df1, 2);
    EXPECT_EQ(df2, 3);
    EXPECT_NEAR(T, 5.709114201205473, 1e-12);  // equals the textbook pooled t
    TTest(2, s.get(), 5, F, T, df1, df2, text);
    EXPECT_NEAR(T, 5.125692857821981, 1e-12);
    EXPECT_EQ(df1, 4);  // 4.1993 as written (textbook Welch: 2.72)
    // Mean-shift form weights with k (5) and n - k (2), not n1 n2.
    TTest(9, s.get(), 5, F, T, df1, df2, text);
    EXPECT_NEAR(T, 5.211684385622209, 1e-12);
}

TEST_F(StatTestsTest, TTestWithoutAProperSplitGivesZeros) {
    SeriesOwner s(MakeSeries({1, 2, 3}));
    for (int32_t k : {0, 1, 4, -3}) {
        double F = 9, T = 9;
        int32_t df1 = 9, df2 = 9;
        std::string text = "kept";
        TTest(1, s.get(), k, F, T, df1, df2, text);
        EXPECT_EQ(F, 0.0);
        EXPECT_EQ(T, 0.0);
        EXPECT_EQ(df1, 0);
        EXPECT_EQ(df2, 0);
        EXPECT_EQ(text, "kept");
    }
    // One value in part 1, and a constant series: defined numbers, no NaN.
    double F, T;
    int32_t df1, df2;
    std::string text;
    TTest(1, s.get(), 2, F, T, df1, df2, text);
    EXPECT_EQ(F, 0.0);
    EXPECT_TRUE(std::isfinite(T));
    TTest(2, s.get(), 2, F, T, df1, df2, text);
    EXPECT_TRUE(std::isfinite(T));
    SeriesOwner flat(MakeSeries({4, 4, 4, 4}));
    TTest(9, flat.get(), 3, F, T, df1, df2, text);
    EXPECT_EQ(T, Missing_Values);
    TTest(2, flat.get(), 3, F, T, df1, df2, text);
    EXPECT_EQ(T, Missing_Values);
    EXPECT_EQ(df1, 0);
}

TEST_F(StatTestsTest, SplitAtZeroReturnsZerosWithoutReadingTheSeries) {
    // A missing value would bring its warning if the series were read; an
    // unexpected dialog fails the test.
    SeriesOwner s(MakeSeries({1, Missing_Values, 3, 4}));
    double F = 9, T = 9, Fcrit = 9;
    int32_t df1 = 9, df2 = 9;
    std::string text = "kept";
    TTest(1, s.get(), 0, F, T, df1, df2, text);
    EXPECT_EQ(T, 0.0);
    EXPECT_EQ(text, "kept");
    LeveneTest(s.get(), 0, F, Fcrit, df1, df2);
    EXPECT_EQ(F, 0.0);
    EXPECT_EQ(Fcrit, 0.0);
    EXPECT_EQ(df2, 0);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(StatTestsTest, TTestPartMeanOfZeroIsTakenAsOneThousandth) {
    SeriesOwner s(MakeSeries({-1, 1, 5, 7}));
    double F, T;
    int32_t df1, df2;
    std::string text;
    TTest(1, s.get(), 3, F, T, df1, df2, text);
    EXPECT_EQ(text, "  (n1=2, n2=2; x1=0.0, x2=6.0; s1=1.0, s2=1.0)");
    // |0.001 - 6| sqrt(2*2*2/4) / sqrt(2*1 + 2*1)
    EXPECT_NEAR(T, 5.999 * std::sqrt(2.0) / std::sqrt(4.000002), 1e-12);  // s1^2 = 1.000001
}

// A part without spread has no variance to compare, whether its values are
// all zero (a dry spell, whose mean is taken as 0.001 for t) or all alike but
// for rounding: no F and no degrees of freedom, never a ratio to 0.001.
TEST_F(StatTestsTest, TTestOfAPartWithoutSpreadHasNoF) {
    struct Case { const char* what; std::vector<double> values; int32_t k; };
    const Case cases[] = {
        {"second part all zero", {3.5, 0.7, 7.9, 2.6, 0, 0, 0, 0}, 5},
        {"first part all zero", {0, 0, 0, 5.1, 0.4, 3.2}, 4},
        {"parts alike but for rounding", {0.1 + 0.2, 0.3, 0.3, 1.1, 2.3, 0.7}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeriesOwner s(MakeSeries(c.values));
        double F = -1.0, T = 0.0;
        int32_t df1 = -1, df2 = -1;
        std::string text;
        TTest(1, s.get(), c.k, F, T, df1, df2, text);
        EXPECT_EQ(F, 0.0);
        EXPECT_EQ(df1, 0);
        EXPECT_EQ(df2, 0);
        EXPECT_GT(T, 0.0);  // the means still differ
    }
    // Parts with spread keep their ratio.
    SeriesOwner s(MakeSeries({0, 1, 0, 1, 4, 8, 4, 8}));
    double F = 0.0, T = 0.0;
    int32_t df1 = 0, df2 = 0;
    std::string text;
    TTest(1, s.get(), 5, F, T, df1, df2, text);
    EXPECT_NEAR(F, 16.0, 1e-9);
    EXPECT_EQ(df1, 3);
    EXPECT_EQ(df2, 3);
}

TEST_F(StatTestsTest, LeveneAgainstAnovaOfAbsoluteDeviations) {
    SeriesOwner s(MakeSeries({1, 2, 3, 4, 10, 14, 9}));
    double F, Fcrit;
    int32_t df1, df2;
    LeveneTest(s.get(), 5, F, Fcrit, df1, df2);
    EXPECT_NEAR(F, 2.8571428571428577, 1e-12);
    EXPECT_NEAR(Fcrit, 6.611953962384001, 1e-12);  // TCritical(95, 5)^2
    EXPECT_EQ(df1, 1);
    EXPECT_EQ(df2, 5);
    LeveneTest(s.get(), 0, F, Fcrit, df1, df2);
    EXPECT_EQ(F, 0.0);
    EXPECT_EQ(Fcrit, 0.0);
    EXPECT_EQ(df1, 0);
    // No variation of the absolute deviations within the parts: parts
    // without spread, parts of two values (whose two deviations are alike
    // but for rounding), a part of one value beside a constant one.
    for (const std::vector<double>& x : {std::vector<double>{3, 3, 5, 5}, {4.1, 6.3, 5.2, 7.9},
                                          {0.1, 0.7, 10.3, 10.9}, {2, 9, 9, 9}}) {
        SeriesOwner flat(MakeSeries(x));
        LeveneTest(flat.get(), 3, F, Fcrit, df1, df2);
        EXPECT_EQ(F, Missing_Values) << x[1];
    }
}

TEST_F(StatTestsTest, SerialCorrelationAndVonNeumannRatio) {
    // Python: r1 = Pearson correlation of (x_i, x_i+1); V = n Dsq / ((n-1) SS).
    SeriesOwner s(MakeSeries({3.2, 4.1, 2.8, 5.6, 5.9, 4.4, 6.1, 7.0, 5.5, 6.8, 8.1, 7.4}));
    ws.ResultLines.clear();
    LinePrefix = ":";
    float r1 = 0;
    SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
    EXPECT_NEAR(r1, 0.593048286975596, 1e-6);
    const std::vector<std::string> expected = {
        " Tests of Randomness (general):",
        "  Serial Correlation Coefficient  r1 : ",
        ":     r1 = 0.593 <? r1(Tg_95%) = 0.382   (out)",
        "  Von Neumann Ratio  V : ",
        ":     V = 0.804 >? V(Tg_95%) = 1.236    (out)",
    };
    EXPECT_EQ(ws.ResultLines, expected);
    LinePrefix.clear();
}

TEST_F(StatTestsTest, SerialCorrelationOfAConstantSeriesIsDefined) {
    for (double c : {0.0, 5.0, 1e9 + 0.1}) {
        SeriesOwner s(MakeSeries(std::vector<double>(30, c)));
        ws.ResultLines.clear();
        float r1 = 7;
        SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(r1, 0.0f) << c;
        ASSERT_EQ(ws.ResultLines.size(), 5u);
        // No spread: neither r1 nor V, and no verdict on them.
        EXPECT_EQ(ws.ResultLines[2].substr(0, 13), "     r1 =  - ") << c;
        EXPECT_EQ(ws.ResultLines[4].substr(0, 12), "     V =  - ") << c;
        for (const std::string& line : ws.ResultLines) {
            EXPECT_EQ(line.find("out"), std::string::npos) << line;
            EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
        }
    }
    for (std::vector<double> xs : {std::vector<double>{}, {1.0}, {1.0, 2.0}}) {
        SeriesOwner s(MakeSeries(xs));
        ws.ResultLines.clear();
        float r1 = 7;
        SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(r1, 0.0f);
        EXPECT_EQ(ws.ResultLines.size(), 5u);
    }
}

TEST_F(StatTestsTest, SerialCorrelationSurvivesLargeOffsets) {
    // One-pass sums lose everything at this offset; centred sums keep r1.
    std::vector<double> xs = {3.2, 4.1, 2.8, 5.6, 5.9, 4.4, 6.1, 7.0, 5.5, 6.8, 8.1, 7.4};
    for (double& x : xs) x += 1e8;
    SeriesOwner s(MakeSeries(xs));
    ws.ResultLines.clear();
    float r1 = 0;
    SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
    EXPECT_NEAR(r1, 0.593048286975596, 1e-5);
}

// Read from the series without a copy, r1 and V are the same numbers, bit
// for bit, as from the copied column: lengths 0..3, a constant run, ties,
// missing values used as numbers (and counted), a large offset.
TEST_F(StatTestsTest, SerialRandomnessFromTheSeriesEqualsTheCopiedColumn) {
    std::vector<std::vector<double>> cases = {{}, {4.0}, {4.0, 5.0}, {4.0, 5.0, 3.0}, std::vector<double>(9, 2.5),
                                              {1, 1, 1, 1, 2}, {2, 1, 1, 1, 1}};
    cases.push_back(stat_test::RandomValues(101, 3));
    cases.push_back(stat_test::RandomValues(2000, 4, 5));
    std::vector<double> gaps = stat_test::RandomValues(60, 5);
    gaps[0] = gaps[17] = gaps[59] = Missing_Values;
    cases.push_back(gaps);
    std::vector<double> far = stat_test::RandomValues(50, 6);
    for (double& x : far) x += 1e8;
    cases.push_back(far);
    for (const std::vector<double>& xs : cases) {
        SeriesOwner s(MakeSeries(xs));
        int32_t missing = -1;
        const SerialRandomness fromSeries = SerialRandomnessOf(s.get(), &missing);
        const SerialRandomness fromCopy = SerialRandomnessOf(xs);
        EXPECT_EQ(fromSeries.R1, fromCopy.R1) << xs.size();
        EXPECT_EQ(fromSeries.V, fromCopy.V) << xs.size();
        EXPECT_EQ(fromSeries.R1Limit, fromCopy.R1Limit) << xs.size();
        EXPECT_EQ(fromSeries.VLimit, fromCopy.VLimit) << xs.size();
        EXPECT_EQ(missing, int32_t(std::count(xs.begin(), xs.end(), double(Missing_Values))));
    }
}

TEST_F(StatTestsTest, SpearmanAgainstTimeWithTiesWithoutTieCorrection) {
    // Python: average ranks 3 1.5 1.5 7 5 5 5 9 8 10; rs and t by definition.
    SeriesOwner s(MakeSeries({5, 3, 3, 8, 6, 6, 6, 10, 9, 12}));
    ws.ResultLines.clear();
    std::string text;
    SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
    const std::string line = "    rs = 0.864,  t = 4.846 <? Tkrit_97.5% = 2.306";
    const std::vector<std::string> expected = {
        " Test of Randomness (against Trend): ",
        "  Spearman Rank Statistic  rs : ",
        line + " (out) ",
        "        Degrees of Freedom: 8",
    };
    EXPECT_EQ(ws.ResultLines, expected);
    EXPECT_EQ(text, line);
}

TEST_F(StatTestsTest, SpearmanOfMonotoneSeriesHasNoT) {
    for (auto xs : {std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{5, 4, 3, 2, 1}}) {
        SeriesOwner s(MakeSeries(xs));
        ws.ResultLines.clear();
        std::string text;
        SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
        const std::string rs = xs[0] == 1 ? "1.000" : "-1.000";
        EXPECT_EQ(text, "    rs = " + rs + ",  t =  -  <? Tkrit_97.5% = 3.182");
    }
    // Two values: no degrees of freedom, no critical value; what is not
    // computed shows " - ", not the missing-value code.
    SeriesOwner two(MakeSeries({1, 2}));
    std::string text;
    SpearWildMKend(1, two.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "    rs = 1.000,  t =  -  <? Tkrit_97.5% =  - ");
}

TEST_F(StatTestsTest, MannKendallCountsPairsBySorting) {
    SeriesOwner s(MakeSeries({5, 3, 3, 8, 6, 6, 6, 10, 9, 12}));
    ws.ResultLines.clear();
    std::string text;
    SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
    // Python: P = 35 pairs, tau = 4P/(n(n-1)) - 1 = 0.5556, crit 0.4870.
    const std::string line = "    t = 0.556 <? Tkrit_95% = 0.487";
    EXPECT_EQ(ws.ResultLines, (std::vector<std::string>{"  Mann-Kendall Rank Statistic : ", line + " (out) "}));
    EXPECT_EQ(text, line);
    for (auto xs : {std::vector<double>{}, std::vector<double>{4.0}}) {
        SeriesOwner one(MakeSeries(xs));
        ws.ResultLines.clear();
        SpearWildMKend(4, one.get(), text, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(text, "    t =  -  <? Tkrit_95% =  - ");
        EXPECT_EQ(ws.ResultLines.size(), 2u);
    }
}

TEST_F(StatTestsTest, SpearmanBetweenColumns) {
    SeriesOwner s(MakePairSeries({{1.0, 2.0}, {2.5, 2.9}, {3.1, 3.5}, {4.8, 5.9}, {5.0, 4.1}, {7.2, 8.8}, {2.5, 3.5}}));
    std::string text;
    SpearWildMKend(2, s.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "0.9375");  // python: 0.9375 from average ranks of each column
    SeriesOwner one(MakePairSeries({{1.0, 2.0}}));
    SpearWildMKend(2, one.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "0.0000");
    // No pairs: n (n^2 - 1) is 0 as well, so rs is 0, not a NaN.
    SeriesOwner none(MakePairSeries({}));
    SpearWildMKend(2, none.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "0.0000");
}

TEST_F(StatTestsTest, WilcoxonContinuityCorrectionTowardsTheMeanNoTieCorrection) {
    // Python: 9 non-zero differences, T- = 9.5, T+ = 35.5, mu = 22.5,
    // sigma = sqrt(9*10*19/24); z = (9.5 - 22.5 + 0.5)/sigma = -1.4809.
    SeriesOwner s(MakePairSeries({{10, 11}, {12, 10}, {9, 9}, {15, 12}, {11, 13},
                                  {13, 9}, {8, 7}, {14, 10}, {10, 12}, {16, 11}}));
    std::string text;
    SpearWildMKend(3, s.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "-1.96 <? -1.4809 <? +1.96  (O.K.), (-=9.5, +=35.5)");
    // All pairs equal: nothing to rank and no evidence of a difference.
    SeriesOwner same(MakePairSeries({{3, 3}, {4, 4}}));
    SpearWildMKend(3, same.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "-1.96 <? 0.0000 <? +1.96  (O.K.), (-=0.0, +=0.0)");
    // One pair: Tw = 0, mu = 0.5, |Tw - mu| - 0.5 = 0.
    SeriesOwner one(MakePairSeries({{3, 5}}));
    SpearWildMKend(3, one.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "-1.96 <? 0.0000 <? +1.96  (O.K.), (-=1.0, +=0.0)");
}

TEST_F(StatTestsTest, BradleyBlackwoodAgainstTheOnePassFormulas) {
    SeriesOwner s(MakePairSeries({{10, 11}, {12, 10}, {9, 9}, {15, 12}, {11, 13}, {13, 9}, {8, 7}, {14, 10}}));
    std::string text;
    SpearWildMKend(5, s.get(), text, ws.ResultLines, ws.SeriesMode);
    // Python with the sums as written: R = 32.8787, F = 1.6535.
    EXPECT_EQ(text, "  R = 32.879,  F = 1.653  ( Fcrit(2, 6) )");
    SeriesOwner exact(MakePairSeries({{1, 1}, {2, 2}, {3, 3}}));  // D = 0: R = 0
    SpearWildMKend(5, exact.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "  R = 0.000,  F = -999.000  ( Fcrit(2, 1) )");
    SeriesOwner empty(MakePairSeries({}));
    SpearWildMKend(5, empty.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "  R = 0.000,  F = -999.000  ( Fcrit(2, -2) )");
}

TEST_F(StatTestsTest, KolmogorovSmirnovWithAsymptoticPNotLilliefors) {
    // Python: D from Phi = erfc-based, deviation with divisor n - 1.
    SeriesOwner s(MakeSeries({2.1, 3.4, 1.9, 5.6, 4.4, 3.8, 2.7, 6.9, 4.1, 3.3, 2.2, 5.0}));
    for (bool pop : {true, false}) {
        Stat_Pop = pop;
        double p = -1;
        EXPECT_NEAR(KSNormalTest(s.get(), p), 0.10767648246364572, 1e-12);
        EXPECT_NEAR(p, 0.9990528875827328, 1e-12);
    }
    Stat_Pop = true;
    std::vector<double> xs(20, 1.0);
    xs.insert(xs.end(), 5, 9.0);
    SeriesOwner skew(MakeSeries(xs));
    double p = -1;
    EXPECT_NEAR(KSNormalTest(skew.get(), p), 0.487896942616797, 1e-12);
    EXPECT_NEAR(p, 1.3551353176763852e-05, 1e-15);
}

TEST_F(StatTestsTest, KolmogorovSmirnovDegenerateSeries) {
    double p = -1;
    SeriesOwner flat(MakeSeries({3, 3, 3}));
    EXPECT_EQ(KSNormalTest(flat.get(), p), 0.0);
    EXPECT_EQ(p, 0.0);
    // Ten times 0.7: the mean is 0.7 only up to rounding, still no spread.
    SeriesOwner tenths(MakeSeries(std::vector<double>(10, 0.7)));
    EXPECT_EQ(KSNormalTest(tenths.get(), p), 0.0);
    SeriesOwner one(MakeSeries({3}));
    for (bool pop : {true, false}) {
        Stat_Pop = pop;
        EXPECT_EQ(KSNormalTest(one.get(), p), 0.0);
        EXPECT_EQ(p, 0.0);
    }
    // An empty series has no values; with the divisor n its deviation is
    // taken as 0 first, so the zero-deviation result wins there.
    SeriesOwner empty(MakeSeries({}));
    Stat_Pop = true;
    EXPECT_EQ(KSNormalTest(empty.get(), p), Missing_Values);
    EXPECT_EQ(p, Missing_Values);
    Stat_Pop = false;
    EXPECT_EQ(KSNormalTest(empty.get(), p), 0.0);
    EXPECT_EQ(p, 0.0);
}

TEST_F(StatTestsTest, NormalisationOfSeries) {
    SeriesOwner s(MakePairSeries({{2, 1}, {4, 1}, {6, 2}}, 1961));
    s.get()->Next->Index = 7;  // positions are kept as they are
    double mx = 0, mn = 0;
    Series out = nullptr;
    Normonovani(102, 1, mx, mn, s.get(), out);
    SeriesOwner o(out);
    EXPECT_DOUBLE_EQ(mx, 0.04);
    EXPECT_EQ(mn, 0.0);
    std::vector<double> ys;
    for (SeriesNode* n = out->Next; n; n = n->Next) ys.push_back(n->Y);
    EXPECT_NEAR(ys[0], 25.0, 1e-12);
    EXPECT_NEAR(ys[2], 50.0, 1e-12);
    EXPECT_EQ(stat_test::Xs(out), (std::vector<double>{2, 4, 6}));  // column 1 untouched
    EXPECT_EQ(out->Next->Index, 7);
    EXPECT_EQ(out->X, 1961.0);
    EXPECT_EQ(out->Index, 3);

    Normonovani(1, 1, mx, mn, s.get(), o.ref());
    EXPECT_EQ(stat_test::Xs(o.get()), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(mx, 6.0);
    EXPECT_EQ(mn, 2.0);
    mx = 10; mn = 0;
    Normonovani(0, 0, mx, mn, s.get(), o.ref());
    EXPECT_EQ(stat_test::Xs(o.get()), (std::vector<double>{0.2, 0.4, 0.6}));
    EXPECT_DOUBLE_EQ(o.get()->Next->Next->Next->Y, 0.2);
    mx = 5; mn = 5;
    Normonovani(1, 0, mx, mn, s.get(), o.ref());
    EXPECT_EQ(stat_test::Xs(o.get()), (std::vector<double>{0, 0, 0}));
    // The source may be the result variable itself.
    Series same = stat_test::MakeSeries({1, 3});
    Normonovani(1, 1, mx, mn, same, same);
    EXPECT_EQ(stat_test::Xs(same), (std::vector<double>{0, 1}));
    ZrusFrontu(same);
    Normonovani(1, 1, mx, mn, nullptr, o.ref());
    EXPECT_EQ(o.get(), nullptr);
}

TEST_F(StatTestsTest, NormalisationOfArraysStaysInsideTheArray) {
    auto values = NewValueArray(8);
    auto result = NewValueArray(8);
    (*values)[0] = 3;
    (*values)[1] = 2; (*values)[2] = 4; (*values)[3] = 6;
    double mx = 0, mn = 0;
    Normovani_P(0, 1, mx, mn, *values, *result);  // range 0..3, the count included
    EXPECT_EQ(mx, 6.0);
    EXPECT_EQ(mn, 2.0);
    EXPECT_DOUBLE_EQ((*result)[0], 0.25);
    EXPECT_DOUBLE_EQ((*result)[3], 1.0);
    mx = 5; mn = 5;
    Normovani_P(0, 0, mx, mn, *values, *result);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ((*result)[i], 0.0);
    // Kinds 1 and 101 take their index range from the limit arguments.
    mx = 2; mn = 3;
    Normovani_P(1, 1, mx, mn, *values, *result);
    EXPECT_EQ((*result)[1], 0.0);
    EXPECT_EQ((*result)[2], 0.0);
    EXPECT_EQ((*result)[3], 1.0);
    mx = 1; mn = 3;
    Normovani_P(101, 1, mx, mn, *values, *result);  // percent of 12
    EXPECT_NEAR((*result)[2], 100.0 * 4 / 12, 1e-12);
    // Ranges reaching out of the array are bounded.
    for (auto [from, to] : {std::pair{-50.0, 1e9}, std::pair{1e12, 3e12}, std::pair{-9.0, -2.0},
                            std::pair{std::nan(""), 5.0}}) {
        mx = from; mn = to;
        Normovani_P(1, 1, mx, mn, *values, *result);
        mx = from; mn = to;
        Normovani_P(101, 0, mx, mn, *values, *result);
    }
    (*values)[0] = 1e9;
    Normovani_P(0, 1, mx, mn, *values, *result);
    // The values array may be the result array itself.
    (*values)[0] = 3;
    Normovani_P(0, 1, mx, mn, *values, *values);
    EXPECT_DOUBLE_EQ((*values)[2], 0.5);
}

TEST_F(StatTestsTest, MissingValuesBringOneWarningAndCountAsNumbers) {
    SeriesOwner s(MakeSeries({1, 2, Missing_Values, 4, 5}));
    desk.expect(" Working with Missing Values !!! ", platform::Answer::OK);
    std::string text;
    ws.ResultLines.clear();
    SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
    SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
    float r1;
    SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(desk.dialogs().size(), 1u);
    // -999 ranks first: 8 ascending pairs, tau = 4*8/20 - 1.
    EXPECT_EQ(ws.ResultLines[1], "    t = 0.600 <? Tkrit_95% = 0.800   (O.K.) ");
}

TEST_F(StatTestsTest, LongSeriesAreTestedWhole) {
    // Beyond 20,000 values: r1 of all 25,000 (centred sums of the pairs,
    // computed here directly) and no dialog.
    std::vector<double> xs = stat_test::RandomValues(25000, 7);
    for (size_t i = 20000; i < xs.size(); ++i) xs[i] = xs[i - 1] + 0.5 * xs[i];  // a wandering tail
    SeriesOwner s(MakeSeries(xs));
    ws.ResultLines.clear();
    float r1;
    SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
    const size_t m = xs.size() - 1;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < m; ++i) { ma += xs[i]; mb += xs[i + 1]; }
    ma /= double(m);
    mb /= double(m);
    double saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < m; ++i) {
        saa += (xs[i] - ma) * (xs[i] - ma);
        sbb += (xs[i + 1] - mb) * (xs[i + 1] - mb);
        sab += (xs[i] - ma) * (xs[i + 1] - mb);
    }
    EXPECT_NEAR(r1, sab / std::sqrt(saa * sbb), 1e-6);
    EXPECT_GT(r1, 0.5f);  // the first 20,000 alone are uncorrelated
    EXPECT_EQ(s.get()->Index, 25000);
    std::string text;
    SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(ws.ResultLines.size(), 7u);
}
