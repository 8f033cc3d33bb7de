// The homogeneity tests of values near the top of the number range (station
// values of 1e300 or 1.7e308): their statistics do not depend on the scale,
// so the same values at an ordinary scale are their twins; means, spreads and
// amounts of change come out in the units of the data.

#include "core/stat_arrays.h"
#include "homogeneity/bivariate.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/normal_distribution.h"
#include "homogeneity/snht.h"
#include "test_support.h"

#include <cmath>
#include <vector>

namespace {

class TestsAtAnyScale : public testing_support::HomeTest {};

// n values around 1 with a shift after the middle.
std::vector<double> stationValues(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(1.0 + 0.3 * std::sin(i * 1.7) + (i >= n / 2 ? 0.4 : 0.0));
    return v;
}

std::vector<double> times(std::vector<double> v, double base) {
    for (double& x : v) x *= base;
    return v;
}

void expectRelative(double got, double want, double relative, const char* what) {
    ASSERT_TRUE(std::isfinite(got)) << what << " " << got;
    EXPECT_LE(std::fabs(got - want), relative * std::fabs(want)) << what << " " << got << " " << want;
}

} // namespace

TEST_F(TestsAtAnyScale, ChangePointTestsFindTheSameChange) {
    const std::vector<double> v = stationValues(60);
    for (const uint8_t kind : {uint8_t(4), uint8_t(5), uint8_t(6), uint8_t(7), uint8_t(8), uint8_t(9)}) {
        ChangePointOptions options;
        ChangePointComputation plain;
        ChangePointCompute(kind, v, options, plain);
        ASSERT_TRUE(plain.ChangePosition > 0 || plain.Value != 0.0) << int(kind);
        for (const double base : {1e300, -1e300, 1e308}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << base);
            ChangePointComputation big;
            ChangePointCompute(kind, times(v, base), options, big);
            EXPECT_EQ(big.ChangePosition, plain.ChangePosition);
            EXPECT_NEAR(big.Value, plain.Value, 1e-9 * std::fabs(plain.Value) + 1e-12);
            ASSERT_EQ(big.Statistic.size(), plain.Statistic.size());
            for (size_t j = 0; j < plain.Statistic.size(); ++j)
                EXPECT_NEAR(big.Statistic[j], plain.Statistic[j], 1e-9 * std::fabs(plain.Statistic[j]) + 1e-12) << j;
            expectRelative(big.Mean, plain.Mean * base, 1e-12, "mean");
            expectRelative(big.SD, plain.SD * std::fabs(base), 1e-12, "deviation");
            if (kind == 5) {
                // The split as the statistics library measures it, with its
                // means and deviations in the units of the data.
                EXPECT_NEAR(big.Split.T, plain.Split.T, 1e-9 * plain.Split.T);
                EXPECT_NEAR(big.Split.F, plain.Split.F, 1e-9 * plain.Split.F);
                EXPECT_NEAR(big.Split.LeveneF, plain.Split.LeveneF, 1e-9 * plain.Split.LeveneF);
                EXPECT_EQ(big.Split.Df1, plain.Split.Df1);
                const int32_t n1 = plain.ChangePosition - 1;
                long double first = 0.0L;  // a sum no double holds
                for (int32_t i = 0; i < n1; ++i) first += (long double)v[size_t(i)] * base;
                const std::string x1 = "; x1=" + StatNumber(double(first / n1), 0, 1) + ",";
                EXPECT_NE(big.Split.Text.find(x1), std::string::npos) << x1 << big.Split.Text;
                EXPECT_EQ(big.Split.Text.find("-999"), std::string::npos) << big.Split.Text;
            }
        }
    }
}

TEST_F(TestsAtAnyScale, SnhtFindsTheSameChange) {
    // The statistic does not depend on the scale; the spread and the amount
    // of change are in the units of the data.
    for (const uint8_t kind : {uint8_t(0), uint8_t(5), uint8_t(10), uint8_t(40), uint8_t(20), uint8_t(30)}) {
        const std::vector<double> v = stationValues(60);
        SnhtOptions options;
        SnhtComputation plain;
        SnhtCompute(kind, v, options, plain);
        ASSERT_GT(plain.T0, 0.0) << int(kind);
        for (const double base : {1e300, -1e300, 1e308}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << base);
            std::vector<double> huge = v;
            for (double& x : huge) x *= base;
            SnhtComputation big;
            SnhtCompute(kind, huge, options, big);
            EXPECT_EQ(big.K0, plain.K0);
            EXPECT_EQ(big.K1, plain.K1);
            EXPECT_NEAR(big.T0, plain.T0, 1e-9 * plain.T0);
            expectRelative(big.Spread, plain.Spread * std::fabs(base), 1e-12, "spread");
            if (kind == 0 || kind == 5 || kind == 20) expectRelative(big.Amount, plain.Amount * base, 1e-9, "amount");
        }
    }
}

TEST_F(TestsAtAnyScale, NormalDistributionKeepsItsClassesAndStatistics) {
    // 720 values: n times the class width is beyond the largest real there.
    std::vector<double> v;
    for (int i = 0; i < 720; ++i) v.push_back(1.0 + 0.2 * std::sin(i * 0.37) + 0.1 * std::cos(i * 1.3));
    for (const double base : {1.0, 1e300, -1e300, 1e308}) {
        SCOPED_TRACE(base);
        const std::vector<double> x = times(v, base);
        NormalDistrOptions options;
        NormalDistrComputation out;
        NormalDistrCompute(x, ProposeNormalClasses(x, options.MissingValue), options, out);
        double mean = 0.0, ss = 0.0;
        for (double y : v) mean += y;
        mean /= 720;
        for (double y : v) ss += (y - mean) * (y - mean);
        expectRelative(out.Mean, mean * base, 1e-12, "mean");
        expectRelative(out.SD, std::sqrt(ss / 719) * std::fabs(base), 1e-12, "deviation");
        ASSERT_GT(out.Classes.size(), 5u);
        double expected = 0.0;
        for (const NormalClass& k : out.Classes) {
            ASSERT_TRUE(std::isfinite(k.Expected)) << k.Middle;
            expected += k.Expected;
        }
        // The expected frequencies share out the values.
        EXPECT_NEAR(expected, 720.0, 0.05 * 720.0);
        EXPECT_TRUE(std::isfinite(out.Chi) && out.Chi > 0.0) << out.Chi;
        EXPECT_GT(out.Fused, 2);
        EXPECT_GT(out.D, 0.0);
        EXPECT_LT(out.D, 0.5);
    }
}

TEST_F(TestsAtAnyScale, BivariateTestFindsTheSameChange) {
    std::vector<ValuePair> p;
    for (int i = 0; i < 60; ++i) {
        const double x = 1.0 + 0.3 * std::sin(i * 1.7);
        p.push_back({x, 0.2 + 0.8 * x + 0.1 * std::cos(i * 0.9) + (i >= 30 ? 0.2 : 0.0)});
    }
    BivariateComputation plain;
    BivariateCompute(p, true, plain);
    ASSERT_GT(plain.K0, 0);
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{1e300, 1e300}, {1.0, 1e308}, {-1e305, 1e300}}) {
        SCOPED_TRACE(testing::Message() << a << " " << b);
        std::vector<ValuePair> huge(p);
        for (ValuePair& q : huge) q = ValuePair{q.X * a, q.Y * b};
        BivariateComputation big;
        BivariateCompute(huge, true, big);
        EXPECT_EQ(big.K0, plain.K0);
        EXPECT_NEAR(big.T0, plain.T0, 1e-9 * plain.T0);
        expectRelative(big.Amount, plain.Amount * b, 1e-9, "amount");
        expectRelative(big.B, plain.B * b, 1e-9, "intercept");
        expectRelative(big.C, plain.C * (b / a), 1e-9, "slope");
        EXPECT_FALSE(big.Strange);
    }
}
