#include "core/stat_tests.h"
#include "core/characteristics.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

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

// Kendall's S, tau-b and the tie-corrected variance of S over all pairs.
struct BruteKendall {
    double S = 0, TauB = 0, VarianceS = 0, Limit = 0;  // Limit: 1.96 sd(S) in units of tau-b
};
BruteKendall bruteKendall(const std::vector<double>& v) {
    const double n = double(v.size());
    double s = 0, tied = 0;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j) {
            s += (v[j] > v[i]) - (v[j] < v[i]);
            tied += v[j] == v[i];
        }
    double groups = 0;
    std::vector<bool> seen(v.size(), false);
    for (size_t i = 0; i < v.size(); ++i) {
        if (seen[i]) continue;
        double t = 0;
        for (size_t j = i; j < v.size(); ++j)
            if (v[j] == v[i]) { seen[j] = true; ++t; }
        groups += t * (t - 1) * (2 * t + 5);
    }
    const double n0 = n * (n - 1) / 2, variance = (n * (n - 1) * (2 * n + 5) - groups) / 18;
    return {s, s / std::sqrt(n0 * (n0 - tied)), variance, 1.96 * std::sqrt(variance) / std::sqrt(n0 * (n0 - tied))};
}

// Pearson correlation of the mid-ranks of v with time 1..n.
double bruteSpearman(const std::vector<double>& v) {
    const std::vector<double> r = bruteRanks(v);
    const double n = double(v.size()), mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        sxy += (r[i] - mean) * (double(i + 1) - mean);
        sxx += (r[i] - mean) * (r[i] - mean);
        syy += (double(i + 1) - mean) * (double(i + 1) - mean);
    }
    return sxy / std::sqrt(sxx * syy);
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

TEST_F(StatTestsTest, TTestTakesAPartMeanOfZeroAsItIs) {
    SeriesOwner s(MakeSeries({-1, 1, 5, 7}));
    double F, T;
    int32_t df1, df2;
    std::string text;
    TTest(1, s.get(), 3, F, T, df1, df2, text);
    EXPECT_EQ(text, "  (n1=2, n2=2; x1=0.0, x2=6.0; s1=1.0, s2=1.0)");
    // |0 - 6| sqrt(2*2*2/4) / sqrt(2*1 + 2*1): nothing put in for the zero.
    EXPECT_NEAR(T, 3 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(PooledTwoSampleT({-1, 1, 5, 7}, 0, 2, 3), 3 * std::sqrt(2.0), 1e-12);
}

// A part without spread has no variance to compare, whether its values are
// all zero (a dry spell) or all alike but for rounding: no F and no degrees
// of freedom, never a ratio to rounding residue.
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

TEST_F(StatTestsTest, SpearmanAgainstTimeWithTiesIsTheCorrelationOfMidRanks) {
    // Average ranks 3 1.5 1.5 7 5 5 5 9 8 10 against 1..10: R's
    // cor(x, 1:10, method = "spearman") = 0.8616404, t = 4.80196 (the
    // rank formula without tie correction gave 0.864).
    SeriesOwner s(MakeSeries({5, 3, 3, 8, 6, 6, 6, 10, 9, 12}));
    ws.ResultLines.clear();
    std::string text;
    SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
    const std::string line = "    rs = 0.862,  t = 4.802 <? Tkrit_97.5% = 2.306";
    const std::vector<std::string> expected = {
        " Test of Randomness (against Trend): ",
        "  Spearman Rank Statistic  rs : ",
        line + " (out) ",
        "        Degrees of Freedom: 8",
    };
    EXPECT_EQ(ws.ResultLines, expected);
    EXPECT_EQ(text, line);
}

// A perfect order is the strongest trend there is: rs = 1 or -1 with an
// unbounded t, significant, and never "too few values" beside its degrees
// of freedom.
TEST_F(StatTestsTest, SpearmanOfMonotoneSeriesIsSignificantWithoutAT) {
    for (auto xs : {std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{5, 4, 3, 2, 1}}) {
        SeriesOwner s(MakeSeries(xs));
        ws.ResultLines.clear();
        std::string text;
        SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
        const std::string rs = xs[0] == 1 ? "1.000" : "-1.000";
        EXPECT_EQ(text, "    rs = " + rs + ",  t =  -  <? Tkrit_97.5% = 3.182");
        ASSERT_EQ(ws.ResultLines.size(), 4u);
        EXPECT_EQ(ws.ResultLines[2], text + " (out)   (t unbounded: values in perfect order) ");
    }
    std::vector<double> thirty(30);
    for (size_t i = 0; i < thirty.size(); ++i) thirty[i] = 10.0 + 0.5 * double(i);
    SeriesOwner ordered(MakeSeries(thirty));
    ws.ResultLines.clear();
    std::string thirtyText;
    SpearWildMKend(1, ordered.get(), thirtyText, ws.ResultLines, ws.SeriesMode);
    EXPECT_NE(ws.ResultLines[2].find(" (out) "), std::string::npos);
    EXPECT_EQ(ws.ResultLines[2].find("missing"), std::string::npos);
    EXPECT_EQ(ws.ResultLines[3], "        Degrees of Freedom: 28");
    // Two values: no degrees of freedom, no critical value; what is not
    // computed shows " - ", not the missing-value code.
    SeriesOwner two(MakeSeries({1, 2}));
    std::string text;
    SpearWildMKend(1, two.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "    rs = 1.000,  t =  -  <? Tkrit_97.5% =  - ");
}

TEST_F(StatTestsTest, MannKendallCountsPairsBySorting) {
    // Without ties: P = 38 of 45 pairs rise, tau = 4P/(n(n-1)) - 1.
    SeriesOwner plain(MakeSeries({5, 3, 4, 8, 6, 7, 6.5, 10, 9, 12}));
    ws.ResultLines.clear();
    std::string text;
    SpearWildMKend(4, plain.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "    t = 0.689 <? Tkrit_95% = 0.487");
    // With ties: S = 29 (35 rising, 6 falling, 4 tied pairs), R's
    // cor(x, 1:10, method = "kendall") = tau-b 0.6751493; Var S = 120.333
    // gives the limit 1.96 sqrt(Var S) / sqrt(45 * 41) = 0.5006. The old
    // count of ties as falling pairs said 0.556 against 0.487.
    SeriesOwner s(MakeSeries({5, 3, 3, 8, 6, 6, 6, 10, 9, 12}));
    ws.ResultLines.clear();
    SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
    const std::string line = "    t = 0.675 <? Tkrit_95% = 0.501";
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
    // Ties in both columns: the correlation of the mid-ranks, R's
    // cor(x, y, method = "spearman") = 0.9363636 (the rank formula gave 0.9375).
    EXPECT_EQ(text, "0.9364");
    // One pair, no pairs, a column without spread (exactly or but for
    // rounding): no order to correlate, no rs rather than 0 or 1.
    const std::vector<std::vector<std::pair<double, double>>> nothing = {
        {{1.0, 2.0}},
        {},
        {{1.0, 4.0}, {2.0, 4.0}, {3.0, 4.0}},
        {{4.0, 4.0}, {4.0, 4.0}, {4.0, 4.0}},
        {{0.1 + 0.2, 1.0}, {0.3, 2.0}, {0.3, 3.0}},
    };
    for (const auto& pairs : nothing) {
        SeriesOwner none(MakePairSeries(pairs));
        text = "x";
        SpearWildMKend(2, none.get(), text, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(text, " - ") << pairs.size();
    }
}

TEST_F(StatTestsTest, WilcoxonContinuityCorrectionTowardsTheMeanNoTieCorrection) {
    // Python: 9 non-zero differences, T- = 9.5, T+ = 35.5, mu = 22.5,
    // sigma = sqrt(9*10*19/24); z = (9.5 - 22.5 + 0.5)/sigma = -1.4809.
    SeriesOwner s(MakePairSeries({{10, 11}, {12, 10}, {9, 9}, {15, 12}, {11, 13},
                                  {13, 9}, {8, 7}, {14, 10}, {10, 12}, {16, 11}}));
    std::string text;
    SpearWildMKend(3, s.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "-1.96 <? -1.4809 <? +1.96  (O.K.), (-=9.5, +=35.5)");
    // All pairs equal (or but for rounding): nothing to rank, no z and no
    // verdict.
    for (const auto& pairs : {std::vector<std::pair<double, double>>{{3, 3}, {4, 4}},
                              std::vector<std::pair<double, double>>{{0.1 + 0.2, 0.3}, {4, 4}}}) {
        SeriesOwner same(MakePairSeries(pairs));
        SpearWildMKend(3, same.get(), text, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(text, "-1.96 <?  -  <? +1.96  (missing: no pair differs), (-=0.0, +=0.0)");
    }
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
    // Differences fitted without residue (D = -2.5; D = -0.7 but for the
    // rounding of x + 0.7; D = -x, S = 3x for y = 2x): F is unbounded, never
    // -999 or a quotient of residue. No pair that differs: nothing to test.
    struct Case {
        double shift, factor;
        const char* why;
    };
    for (const Case& c : {Case{2.5, 1, "(unbounded: no residual spread)"}, Case{0.7, 1, "(unbounded: no residual spread)"},
                          Case{0, 2, "(unbounded: no residual spread)"}, Case{0, 1, "(missing: no pair differs)"}}) {
        std::vector<std::pair<double, double>> pairs;
        for (double x : {1.3, 2.9, 0.4, 3.3, 5.1}) pairs.push_back({x, c.factor * x + c.shift});
        SeriesOwner exact(MakePairSeries(pairs));
        SpearWildMKend(5, exact.get(), text, ws.ResultLines, ws.SeriesMode);
        EXPECT_EQ(text, "  R = 0.000,  F =  -   " + std::string(c.why) + "  ( Fcrit(2, 3) )") << c.shift << " " << c.factor;
    }
    SeriesOwner empty(MakePairSeries({}));
    SpearWildMKend(5, empty.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "  R = 0.000,  F =  -   (missing: too few values)  ( Fcrit(2,  - ) )");
    SeriesOwner two(MakePairSeries({{1, 3}, {2, 5}}));
    SpearWildMKend(5, two.get(), text, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(text, "  R = 0.000,  F =  -   (missing: too few values)  ( Fcrit(2,  - ) )");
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

// Values without spread fit no normal law: no D and no p (a D of 0 with
// p 0 read as "out"), whether the values are equal, equal but for rounding
// (the differences of a pair x and x + 0.7), one value or none.
TEST_F(StatTestsTest, KolmogorovSmirnovOfValuesWithoutSpreadHasNoD) {
    std::vector<double> differences;
    for (double x : {12.3, 7.9, 15.1, 9.4, 11.6, 3.2, 14.8}) differences.push_back(x - (x + 0.7));
    const std::vector<std::vector<double>> cases = {
        {3, 3, 3}, std::vector<double>(10, 0.7), differences, {3}, {},
    };
    for (const std::vector<double>& xs : cases) {
        SeriesOwner s(MakeSeries(xs));
        for (bool pop : {true, false}) {
            Stat_Pop = pop;
            double p = -1;
            EXPECT_EQ(KSNormalTest(s.get(), p), Missing_Values) << xs.size();
            EXPECT_EQ(p, Missing_Values) << xs.size();
        }
    }
    Stat_Pop = true;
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
    // A column equal but for rounding residue spans no range: zeros, not
    // the residue stretched to 0..1.
    SeriesOwner residue(MakeSeries({0.3, 0.1 + 0.2, 0.3}));
    Normonovani(1, 1, mx, mn, residue.get(), o.ref());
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

// Ties count as ties: S adds 0 for a tied pair and its variance drops the
// share of the tied groups; rs is the correlation of the mid-ranks. The
// sorting routines agree with pair-by-pair twins on series full of ties.
TEST_F(StatTestsTest, KendallAndSpearmanWithTiesMatchTheirBruteForceTwins) {
    uint32_t seed = 40;
    for (size_t n : {2, 3, 9, 64, 701}) {
        for (int distinct : {2, 5, 30, 0}) {
            const std::vector<double> v = stat_test::RandomValues(n, seed++, distinct);
            SCOPED_TRACE(std::to_string(n) + " " + std::to_string(distinct));
            const KendallTrend k = KendallTrendOf(v);
            const BruteKendall b = bruteKendall(v);
            EXPECT_EQ(double(k.S), b.S);
            EXPECT_NEAR(k.VarianceS, b.VarianceS, 1e-9 * b.VarianceS);
            if (!k.Computable) {
                EXPECT_EQ(std::adjacent_find(v.begin(), v.end(), std::not_equal_to<>()), v.end());  // all tied
                continue;
            }
            EXPECT_NEAR(k.TauB, b.TauB, 1e-12);
            EXPECT_NEAR(k.TauLimit, b.Limit, 1e-12);
            std::vector<double> time(v.size());
            for (size_t i = 0; i < v.size(); ++i) time[i] = double(i + 1);
            EXPECT_NEAR(SpearmanRankCorrelation(v, time), bruteSpearman(v), 1e-12);
        }
    }
    EXPECT_EQ(KendallTrendOf({2, 5, 2, 2, 5, 7}).TiedPairs, 4);
    EXPECT_FALSE(KendallTrendOf({4, 4, 4}).Computable);
    EXPECT_FALSE(KendallTrendOf({4}).Computable);
    EXPECT_EQ(SpearmanRankCorrelation({1, 1, 1}, {1, 2, 3}), Missing_Values);
    EXPECT_EQ(SpearmanRankCorrelation({1}, {1}), Missing_Values);
}

// Tied series through the report lines of Spearman (kind 1) and
// Mann-Kendall (kind 4): the numbers of the twins and their verdicts. Each
// showed a significant trend while ties counted as falling pairs.
TEST_F(StatTestsTest, TiedSeriesShowTheirRankTestsWithTiesCounted) {
    std::vector<double> oneHigh(30, 10.0);
    oneHigh[14] = 14.0;
    const std::vector<double> counts30 = {2, 0, 1, 3, 1, 0, 2, 4, 1, 2, 0, 3, 1, 1, 2,
                                          0, 2, 3, 1, 0, 4, 1, 2, 1, 0, 2, 3, 1, 2, 1};
    std::vector<double> counts(counts30);
    counts.insert(counts.end(), counts30.begin(), counts30.end());
    const std::vector<double> rounded = {8.5, 9.0, 8.5, 10.0, 9.5, 9.0, 8.5, 9.5, 10.0, 9.0,
                                         9.5, 8.5, 9.0, 9.5, 9.0, 10.0, 8.5, 9.0, 9.5, 9.0};
    struct Case {
        const char* what;
        std::vector<double> x;
        double rTau, rRho;  // R: cor(x, seq_along(x), method = "kendall" / "spearman")
    };
    const Case cases[] = {
        {"constant but one 14.0 in the middle", oneHigh, -0.008903410, -0.010727086},
        {"integer counts without trend", counts, 0.015468748, 0.020474789},
        {"values rounded to halves", rounded, 0.084057178, 0.120404396},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BruteKendall b = bruteKendall(c.x);
        EXPECT_NEAR(b.TauB, c.rTau, 1e-8);
        EXPECT_NEAR(bruteSpearman(c.x), c.rRho, 1e-8);
        SeriesOwner s(MakeSeries(c.x));
        ws.ResultLines.clear();
        std::string text;
        SpearWildMKend(1, s.get(), text, ws.ResultLines, ws.SeriesMode);
        SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
        ASSERT_EQ(ws.ResultLines.size(), 6u);
        const double n = double(c.x.size()), rs = bruteSpearman(c.x);
        const std::string m = " <? ";
        EXPECT_EQ(ws.ResultLines[2], "    rs = " + StatNumber(rs, 2, ws.SeriesMode) + ",  t = " +
                                         StatNumber(rs * std::sqrt((n - 2) / (1 - rs * rs)), 2, ws.SeriesMode) +
                                         " <? Tkrit_97.5% = " + StatNumber(TCritical(95, n - 2), 2, ws.SeriesMode) +
                                         "   (O.K.) ");
        EXPECT_LT(std::fabs(b.S), 1.96 * std::sqrt(b.VarianceS));
        EXPECT_EQ(ws.ResultLines[5], "    t = " + StatNumber(b.TauB, 2, ws.SeriesMode) + m + "Tkrit_95% = " +
                                         StatNumber(b.Limit, 2, ws.SeriesMode) + "   (O.K.) ");
    }
}

// Differences of a candidate and its reference in one-decimal values are
// 0.7 or 0.8 but for the rounding of the subtraction (8.7 - 8.0 is
// 0.69999999999999929, 7.3 - 6.6 is 0.70000000000000018): every rank test
// counts them as the ties they are, exactly as the same values typed in.
// Ranked by their rounding, the differences gave rs 0.207 and S = 10
// instead of rs -0.028 and S = -1.
TEST_F(StatTestsTest, ValuesEqualButForRoundingAreTiesInEveryRankTest) {
    const std::vector<double> a = {8.7, 9.1, 7.3, 10.2, 6.9, 8.8, 9.5, 7.7, 8.1, 9.9, 10.6, 7.2};
    const std::vector<double> b = {8.0, 8.4, 6.6, 9.4, 6.2, 8.0, 8.8, 7.0, 7.3, 9.2, 9.9, 6.5};
    std::vector<double> computed, typed;
    for (size_t i = 0; i < a.size(); ++i) {
        computed.push_back(a[i] - b[i]);
        typed.push_back(std::round(computed.back() * 10.0) / 10.0);
    }
    ASSERT_NE(computed, typed);  // the fixture holds rounding residue
    // Wilcoxon ranks the absolute differences of pairs of either sign.
    std::vector<std::pair<double, double>> computedPairs, typedPairs;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool swap = i % 3 == 1;
        computedPairs.push_back(swap ? std::make_pair(b[i], a[i]) : std::make_pair(a[i], b[i]));
        typedPairs.push_back(swap ? std::make_pair(0.0, typed[i]) : std::make_pair(typed[i], 0.0));
    }
    std::vector<std::pair<double, double>> computedColumns, typedColumns;
    for (size_t i = 0; i < a.size(); ++i) {
        computedColumns.push_back({computed[i], double(i % 5)});
        typedColumns.push_back({typed[i], double(i % 5)});
    }
    struct Case {
        uint8_t kind;
        Series computed, typed;
    };
    const Case cases[] = {
        {1, MakeSeries(computed), MakeSeries(typed)},
        {4, MakeSeries(computed), MakeSeries(typed)},
        {2, MakePairSeries(computedColumns), MakePairSeries(typedColumns)},
        {3, MakePairSeries(computedPairs), MakePairSeries(typedPairs)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SeriesOwner one(c.computed), two(c.typed);
        std::string fromComputed, fromTyped;
        std::vector<std::string> computedLines, typedLines;
        SpearWildMKend(c.kind, one.get(), fromComputed, computedLines, ws.SeriesMode);
        SpearWildMKend(c.kind, two.get(), fromTyped, typedLines, ws.SeriesMode);
        EXPECT_EQ(fromComputed, fromTyped);
        EXPECT_EQ(computedLines, typedLines);
    }
    std::string text;
    std::vector<std::string> lines;
    SeriesOwner s(MakeSeries(computed));
    SpearWildMKend(1, s.get(), text, lines, ws.SeriesMode);
    EXPECT_NE(text.find("rs = -0.028"), std::string::npos) << text;
}

// The shipped daily precipitation: every month holds many dry days (ties at
// 0). With ties counted as ties only March shows a trend at 5 % (R: Kendall
// tau-b -0.1696, p = 0.014); counted as falling pairs all twelve did.
TEST_F(StatTestsTest, DailyPrecipitationExampleHasATrendInMarchOnly) {
    std::ifstream file(std::string(VEMTAR_EXAMPLES) + "/series/daily_precipitation.txt");
    ASSERT_TRUE(file.good());
    std::vector<std::vector<double>> months(12);
    std::string row;
    while (std::getline(file, row)) {
        std::istringstream in(row);
        double year = 0, day = 0;
        if (!(in >> year >> day)) continue;
        for (auto& month : months) {
            double v = 0;
            in >> v;
            if (v != -999.0) month.push_back(v);
        }
    }
    for (size_t m = 0; m < months.size(); ++m) {
        SCOPED_TRACE("month " + std::to_string(m + 1));
        ASSERT_GT(months[m].size(), 100u);
        SeriesOwner s(MakeSeries(months[m]));
        ws.ResultLines.clear();
        std::string text;
        SpearWildMKend(4, s.get(), text, ws.ResultLines, ws.SeriesMode);
        ASSERT_EQ(ws.ResultLines.size(), 2u);
        const bool out = ws.ResultLines[1].find("(out)") != std::string::npos;
        EXPECT_EQ(out, m == 2) << ws.ResultLines[1];
        const BruteKendall b = bruteKendall(months[m]);
        EXPECT_EQ(text.substr(0, text.find(" <? ")), "    t = " + StatNumber(b.TauB, 2, ws.SeriesMode));
        if (m == 2) {
            EXPECT_NEAR(b.TauB, -0.1696, 5e-5);
            EXPECT_EQ(text.substr(0, 14), "    t = -0.170");
        }
    }
}

// r1 correlates neighbours: two values are one pair (and their V is 4
// whatever they are), and a run of equal values beside one other value has
// neighbours without spread. No r1 then, no verdict, never r1 = 0 against
// a limit of -1.
TEST_F(StatTestsTest, SerialCorrelationWithoutNeighboursToCorrelateGivesItsReason) {
    struct Case {
        std::vector<double> x;
        std::string r1, v;
    };
    const Case cases[] = {
        {{1.0, 2.0}, "     r1 =  -    (missing: too few values)", "     V =  -    (missing: too few values)"},
        // V = 5 * 1 / (4 * 0.8) = 1.5625 still exists: the values vary.
        {{1, 1, 1, 1, 2}, "     r1 =  -  <? r1(Tg_95%) = 0.462   (missing: neighbours all equal)",
         "     V = 1.562 >? V(Tg_95%) = 1.075    (O.K.)"},
        {{2, 1.1 + 2.2, 3.3, 3.3, 3.3}, "     r1 =  -  <? r1(Tg_95%) = 0.462   (missing: neighbours all equal)", ""},
    };
    for (const Case& c : cases) {
        SeriesOwner s(MakeSeries(c.x));
        ws.ResultLines.clear();
        float r1 = 7;
        SerCorCoef(s.get(), r1, ws.ResultLines, ws.SeriesMode);
        ASSERT_EQ(ws.ResultLines.size(), 5u);
        EXPECT_EQ(ws.ResultLines[2], c.r1) << c.x.size();
        if (!c.v.empty()) {
            EXPECT_EQ(ws.ResultLines[4], c.v) << c.x.size();
        }
        EXPECT_EQ(r1, 0.0f);
    }
}

// The single-series report of values equal but for rounding residue (a
// sum like 0.1 + 0.2 beside 0.3): no normal-law distance, no serial
// correlation and no rank statistic, and no verdict on any of them.
TEST_F(StatTestsTest, ReportOfValuesEqualButForRoundingShowsNoTestsOfThem) {
    Dec_Places = 1;
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentFileName = "equal.txt";
    std::vector<double> xs(12, 0.3);
    xs[3] = xs[8] = 0.1 + 0.2;
    SeriesOwner s(MakeSeries(xs));
    ASSERT_TRUE(Charakt_1(s.get(), ws));
    bool ks = false;
    for (const std::string& line : ws.ResultLines) {
        if (line.find("D= ") != std::string::npos) {
            ks = true;
            EXPECT_NE(line.find("D=  - "), std::string::npos) << line;
        }
        if (line.find("D= ") != std::string::npos || line.find("r1 = ") != std::string::npos ||
            line.find("rs = ") != std::string::npos || line.find("  t = ") != std::string::npos) {
            EXPECT_EQ(line.find("(out"), std::string::npos) << line;
            EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
            EXPECT_EQ(line.find("-999"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(ks);
}
