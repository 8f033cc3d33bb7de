#include "core/stat_arrays.h"
#include "core/settings.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <cmath>
#include <limits>

using stat_test::MakeSeries;
using testing_support::HomeTest;

class StatArraysTest : public HomeTest {};

TEST_F(StatArraysTest, LoaderLaysOutCountDataAndHeaderSizedToTheSeries) {
    SeriesOwner s(stat_test::MakePairSeries({{1.5, 2.5}, {3.0, 4.0}, {5.0, 6.0}}, 1961.0));
    auto pairs = NewPairArray(12);
    (*pairs)[10] = ValuePair{7.0, 7.0};
    VstupDoPole(true, *pairs, s.get());
    ASSERT_EQ(pairs->size(), 5u);      // count, three pairs, header
    EXPECT_EQ((*pairs)[0].X, 3.0);
    EXPECT_EQ((*pairs)[0].Y, 3.0);
    EXPECT_EQ((*pairs)[1].X, 1.5);
    EXPECT_EQ((*pairs)[3].Y, 6.0);
    EXPECT_EQ((*pairs)[4].X, 1961.0);  // header pair after the data
    EXPECT_EQ((*pairs)[4].Y, 1961.0);
}

TEST_F(StatArraysTest, NullSeriesLeavesTheArrayAsItWas) {
    auto pairs = NewPairArray(3);
    (*pairs)[0] = ValuePair{5.0, 6.0};
    (*pairs)[2] = ValuePair{8.0, 9.0};
    VstupDoPole(true, *pairs, nullptr);
    ASSERT_EQ(pairs->size(), 3u);
    EXPECT_EQ((*pairs)[0].X, 5.0);
    EXPECT_EQ((*pairs)[0].Y, 6.0);
    EXPECT_EQ((*pairs)[2].Y, 9.0);
}

TEST_F(StatArraysTest, LongSeriesIsUnpackedWholeWithoutAMessage) {
    std::vector<double> xs(200005);
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = double(i + 1);
    SeriesOwner s(MakeSeries(xs, 1900.0));
    auto pairs = NewPairArray();
    VstupDoPole(true, *pairs, s.get());
    ASSERT_EQ(pairs->size(), 200007u);
    EXPECT_EQ((*pairs)[0].X, 200005.0);
    EXPECT_EQ((*pairs)[0].Y, 200005.0);
    EXPECT_EQ((*pairs)[200005].X, 200005.0);
    EXPECT_EQ((*pairs)[200006].X, 1900.0);  // the header pair in the last entry
    EXPECT_EQ(s.get()->Index, 200005);      // the source is not changed
}

TEST_F(StatArraysTest, ClearingZeroesEveryEntry) {
    ValueArray values(5, 3.0);
    ClearValueArray(values);
    EXPECT_EQ(values, ValueArray(5, 0.0));
    PairArray pairs(4, ValuePair{1.0, 1.0});
    ClearPairArray(pairs);
    for (const ValuePair& p : pairs) EXPECT_TRUE(p.X == 0.0 && p.Y == 0.0);
}

TEST_F(StatArraysTest, MissingValuesAreCountedByColumn) {
    const double m = Missing_Values;
    SeriesOwner s(stat_test::MakePairSeries({{m, 1.0}, {2.0, m}, {m, m}, {4.0, 5.0}}));
    EXPECT_EQ(CountMissingValues(1, s.get()), 2);
    EXPECT_EQ(CountMissingValues(2, s.get()), 2);
    EXPECT_EQ(CountMissingValues(0, s.get()), 3);
    EXPECT_EQ(CountMissingValues(0, nullptr), 0);
}

TEST_F(StatArraysTest, FactorialKeepsExtendedPrecisionPast170) {
    EXPECT_EQ(Factorial(-3), 1.0L);
    EXPECT_EQ(Factorial(1), 1.0L);
    EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
    // 171! = 1.2410180702176678234...e309 exceeds a 64-bit real.
    const long double f171 = Factorial(171);
    ASSERT_TRUE(std::isfinite(f171));
    EXPECT_NEAR(double(f171 / 1.2410180702176678234248405241031e309L), 1.0, 1e-15);
    // 200! = 7.886578673647905035523632139321e374
    EXPECT_NEAR(double(Factorial(200) / 7.886578673647905035523632139321e374L), 1.0, 1e-15);
}

TEST_F(StatArraysTest, IntPowerCases) {
    struct Case { int8_t k; double x; double expected; };
    const Case cases[] = {
        {0, 0.0, 1.0}, {0, -7.0, 1.0}, {3, 2.0, 8.0}, {-2, 2.0, 0.25},
        {-2, 0.0, 0.0}, {1, -1.5, -1.5}, {-3, -2.0, -0.125}, {127, 1.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IntPower(c.k, c.x), c.expected) << int(c.k) << " " << c.x;
}

TEST_F(StatArraysTest, StudentTailAgainstNumericalIntegration) {
    // Expected: 1 - 2 * integral of the t density from 0 to |t| (Simpson,
    // 200000 steps, plain python).
    struct Case { int32_t df; double t; double p; };
    const Case cases[] = {
        {1, 1.0, 0.5},
        {2, 1.5, 0.2723931248910131},
        {3, 2.0, 0.13932596855884904},
        {4, 3.0, 0.03994196807171713},
        {7, -1.3, 0.23476783539238244},
        {10, 2.228, 0.050011771817099704},
        {30, 2.5, 0.018115649068085715},
        {200, 1.97, 0.0502186045181352},
        {5, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StudentTP(c.df, 1, c.t), c.p, 1e-11) << c.df << " " << c.t;
        EXPECT_NEAR(StudentTP(c.df, 2, c.t), c.p / 2, 1e-11) << c.df << " " << c.t;
        EXPECT_NEAR(StudentTTwoTailP(c.df, c.t), c.p, 1e-11);
    }
    EXPECT_DOUBLE_EQ(StudentTP(1, 1, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(StudentTP(1, 2, 1.0), 0.25);
    EXPECT_EQ(StudentTP(10, 3, 1.0), Missing_Values);
}

TEST_F(StatArraysTest, StudentTailWithoutDegreesOfFreedomIsMissing) {
    for (int32_t df : {0, -1, -5}) {
        EXPECT_EQ(StudentTP(df, 1, 1.0), Missing_Values);
        EXPECT_EQ(StudentTP(df, 2, 1.0), Missing_Values);
        EXPECT_EQ(StudentTTwoTailP(double(df), 2.0), Missing_Values);
    }
    EXPECT_EQ(StudentTTwoTailP(-0.5, 2.0), Missing_Values);
    EXPECT_EQ(StudentTTwoTailP(std::numeric_limits<double>::infinity(), 2.0), Missing_Values);
    EXPECT_EQ(StudentTTwoTailP(std::nan(""), 2.0), Missing_Values);
}

TEST_F(StatArraysTest, TDistSeriesSumByHand) {
    EXPECT_DOUBLE_EQ(TDistSeriesSum(-1, -1, 2, 0.5), 1.0);  // no term
    // 1 + c*2/3 + c*2/3 * c*4/5
    EXPECT_DOUBLE_EQ(TDistSeriesSum(-1, 4, 2, 0.5), 1 + 1.0 / 3 + 1.0 / 3 * 0.4);
}

TEST_F(StatArraysTest, TCriticalUsesTheBuiltInPolynomialsNotExactQuantiles) {
    // Polynomials evaluated by hand; they approximate, not equal, the exact
    // quantiles (12.706 for df 1).
    EXPECT_NEAR(TCritical(95, 1), 12.7055, 1e-12);
    EXPECT_NEAR(TCritical(95, 10),
                1.96 + 0.23364 + 0.033391 + 0.0003775 + 0.00046925, 1e-12);
    EXPECT_NEAR(TCritical(99, 10), 3.168705355, 1e-12);
    EXPECT_EQ(TCritical(95, 0), 0.0);
    EXPECT_EQ(TCritical(95, -3), 0.0);
    EXPECT_EQ(TCritical(97, 10), 0.0);
}

TEST_F(StatArraysTest, ChiSquareTableAndInterpolation) {
    struct Case { int32_t df, level; double expected; };
    const Case cases[] = {
        {1, 95, 0.004}, {1, 5, 3.8}, {15, 5, 25.0}, {100, 95, 77.9},
        // 16..19 move from the row 10 towards the row 20, not from 15.
        {16, 5, 26.16}, {47, 5, 55.8 + (67.5 - 55.8) * 0.7}, {99, 95, 69.1 + (77.9 - 69.1) * 0.9},
        {0, 95, 0.0}, {101, 5, 0.0}, {10, 50, 0.0}, {-4, 5, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ChiSquareCritical(c.df, c.level), c.expected, 1e-12) << c.df << " " << c.level;
}

TEST_F(StatArraysTest, PenalizedMaximalTCritical) {
    EXPECT_DOUBLE_EQ(PmtCritical(4, 95, 0), 7.674);
    EXPECT_DOUBLE_EQ(PmtCritical(800, 95, 2), 3.265);
    EXPECT_NEAR(PmtCritical(12, 95, 0), 3.5562, 1e-12);
    EXPECT_NEAR(PmtCritical(45, 95, 0), 3.1695, 1e-12);
    EXPECT_DOUBLE_EQ(PmtCritical(12, 95, 1), 3.673);
    EXPECT_DOUBLE_EQ(PmtCritical(12, 95, 2), 3.381);
    EXPECT_EQ(PmtCritical(3, 95, 0), 0.0);
    EXPECT_EQ(PmtCritical(801, 95, 0), 0.0);
    for (int32_t n : {0, 12, 2000}) EXPECT_EQ(PmtCritical(n, 90, 0), Missing_Values);
}

TEST_F(StatArraysTest, PenalizedMaximalTCriticalLeavesTheCallersLength) {
    int32_t n = 12;
    PmtCritical(n, 95, 0);
    EXPECT_EQ(n, 12);
}

TEST_F(StatArraysTest, NormalDistributionAgainstErfc) {
    // Expected: 0.5 * erfc(-x / sqrt 2) from python's math module.
    struct Case { double x, p; };
    const Case cases[] = {
        {0.0, 0.5}, {1.0, 0.8413447460685429}, {-1.0, 0.15865525393145707},
        {1.96, 0.9750021048517795}, {-2.5, 0.006209665325776139},
        {5.0, 0.9999997133484281},
    };
    for (const Case& c : cases) EXPECT_NEAR(normCDF(c.x), c.p, 1e-15 + 1e-13 * c.p) << c.x;
    EXPECT_EQ(normCDF(38), 1.0);
    EXPECT_EQ(normCDF(-38), 0.0);
    // Beyond 7.071 the continued fraction keeps eight significant digits.
    EXPECT_NEAR(normCDF(-8.0) / 6.220960574271819e-16, 1.0, 1e-8);
}
