// The normal-distribution test: the proposed classes, the class counts
// against a plain count of every value in every class, the fusing of small
// expected counts, and the series that used to lose values or never end.

#include "homogeneity/normal_distribution.h"

#include "core/numtext.h"
#include "homogeneity/computation_status.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::vector<double>;

std::vector<NormalClass> Expected(const Vec& e) {
    std::vector<NormalClass> out;
    for (double v : e) out.push_back({0.0, 0.0, 1, v});
    return out;
}

TEST(NormalClasses, WidthKeepsItsFirstSignificantDigit) {
    struct W { Vec x; double width; };
    // Ranges giving 8 % of 0.35, 2.7, 13.6, 0.05, 0.3 and nothing (equal values).
    const std::vector<W> table = {
        {{0.0, 4.375}, 0.3}, {{10, 43.75}, 2.0}, {{0, 170}, 10.0}, {{1, 1.625}, 0.05},
        {{2, 5.75}, 0.3}, {{7, 7, 7}, 0.1},
    };
    for (const W& t : table) EXPECT_NEAR(ProposeNormalClasses(t.x, -999).Width, t.width, 1e-12) << t.x.back();
}

TEST(NormalClasses, NoValueFallsOutsideTheClasses) {
    NormalDistrOptions o;
    Vec negative;  // 50 values from -105 to -95
    for (int i = 0; i < 50; ++i) negative.push_back(-105.0 + 10.0 * i / 49.0);
    std::mt19937 rng(4);
    std::normal_distribution<double> d(-3.0, 40.0);
    Vec mixed(300);
    for (double& v : mixed) v = std::round(d(rng) * 10) / 10;
    for (const Vec& x : {negative, mixed}) {
        const NormalClassChoice c = ProposeNormalClasses(x, -999);
        EXPECT_LE(c.Start + c.Width, *std::min_element(x.begin(), x.end()) + 1e-9);
        NormalDistrComputation r;
        NormalDistrCompute(x, c, o, r);
        int32_t counted = 0, nonEmpty = 0;
        for (const NormalClass& k : r.Classes) {
            // Every class against a plain count with the same limits.
            const double lo = RoundToStep(uint8_t(o.DecPlaces + 4), k.Lower);
            const double hi = RoundToStep(uint8_t(o.DecPlaces + 4), k.Lower + r.Width);
            int32_t plain = 0;
            for (double v : x) plain += (v >= lo && v < hi);
            EXPECT_EQ(k.Count, plain) << k.Lower;
            counted += k.Count;
            nonEmpty += k.Count > 0;
        }
        EXPECT_EQ(counted, int32_t(x.size()));
        EXPECT_EQ(r.NonEmpty, nonEmpty);
    }
}

TEST(NormalClasses, TooManyClassesAreRefusedAtOnce) {
    // 1000.1 .. 1000.2: a width of 0.008 over the range 1000 - 1100 would
    // make 12,500 classes; a width that no longer moves R would never end.
    NormalDistrOptions o;
    const Vec close = {1000.1, 1000.15, 1000.2};
    NormalDistrComputation r;
    NormalDistrCompute(close, ProposeNormalClasses(close, -999), o, r);
    EXPECT_TRUE(r.Classes.empty());
    EXPECT_GT(r.ClassesWanted, 12000);
    // A width far below the values' spacing: refused from the count alone
    // (a loop over the classes would not end within the test's time limit).
    NormalClassChoice tiny{1e-300, 1e6, 1e6, 2e6};
    NormalDistrCompute({1e6, 2e6}, tiny, o, r);
    EXPECT_TRUE(r.Classes.empty());
    EXPECT_EQ(r.ClassesWanted, INT32_MAX);  // 1e306 classes: that many or more

    // Values whose range no real holds (+-1.7e308, or an overflowed
    // difference): the classes cannot be counted. The proposal keeps finite
    // decimal steps (it once took 10 to the smallest int, two billion
    // divisions) and the computation refuses.
    for (const Vec& v : {Vec(30, 1.7e308), Vec{1.7e308, -1.7e308, 1.7e308, -1.7e308},
                         Vec{0.0, HUGE_VAL, 1.0}}) {
        Vec x = v;
        if (x.size() == 30) x.insert(x.end(), 30, -1.7e308);
        const NormalClassChoice c = ProposeNormalClasses(x, -999);
        EXPECT_FALSE(std::isfinite(c.Width));
        NormalDistrCompute(x, c, o, r);
        EXPECT_TRUE(r.Classes.empty());
        EXPECT_EQ(r.ClassesWanted, NormalClassesUncountable);
    }
}

TEST(NormalClasses, SeriesWithoutSpreadOrValuesGiveTheirReason) {
    // No classes, no chi-square of nothing, no width of the missing code:
    // the reason alone. Values equal but for rounding residue (a sum of
    // tenths) have no spread either.
    NormalDistrOptions o;
    struct R { Vec x; std::string reason; };
    const std::vector<R> table = {
        {Vec(20, 5.0), NoSpreadReason("the series")},
        {{0.3, 0.1 + 0.2, 0.3, 0.3}, NoSpreadReason("the series")},
        {{4.0}, NoSpreadReason("the series")},
        {{}, NoValuesReason},
    };
    for (const R& t : table) {
        SCOPED_TRACE(t.x.size());
        EXPECT_EQ(NormalDistrNoResult(t.x), t.reason);
        NormalDistrComputation r;
        NormalDistrCompute(t.x, ProposeNormalClasses(t.x, -999), o, r);
        EXPECT_EQ(r.NoResult, t.reason);
        EXPECT_EQ(r.N, int32_t(t.x.size()));
        EXPECT_TRUE(r.Classes.empty());
        EXPECT_EQ(r.Chi, 0.0);
        EXPECT_EQ(r.D, 0.0);
        EXPECT_NE(r.Width, -999.0);
    }
    EXPECT_EQ(NormalDistrNoResult({4.0, 4.1}), "");
}

TEST(NormalClasses, ZeroExtremesKeepTheDecimalSteps) {
    // Precipitation with dry days: the classes start one width below 0 and
    // lie on the data's steps, so that 1.0 opens the class [1, 2) and 0
    // shares [0, 1) with the other small values.
    const Vec rain = {0.0, 0.0, 0.2, 0.5, 1.0, 1.4, 2.0, 3.3, 5.1, 8.0, 12.5};
    const NormalClassChoice c = ProposeNormalClasses(rain, -999);
    EXPECT_EQ(c.Width, 1.0);
    EXPECT_EQ(c.Low, 0.0);
    EXPECT_EQ(c.Start, -1.0);
    NormalDistrOptions o;
    NormalDistrComputation r;
    NormalDistrCompute(rain, c, o, r);
    ASSERT_GE(r.Classes.size(), 3u);
    EXPECT_EQ(r.Classes[0].Count, 0);  // [-1, 0)
    EXPECT_EQ(r.Classes[1].Count, 4);  // [0, 1): 0, 0, 0.2, 0.5
    EXPECT_EQ(r.Classes[2].Count, 2);  // [1, 2): 1.0, 1.4
    // All values at or below zero: the top is one tenth above 0.
    EXPECT_NEAR(ProposeNormalClasses({-3.0, -1.0, 0.0}, -999).High, 0.1, 1e-12);
}

TEST(NormalClasses, SmallExpectedCountsAreFused) {
    struct F { Vec expected; int32_t fused; };
    const std::vector<F> table = {
        {{2, 2, 2, 6}, 2},    // the first three fuse (6), the fourth stands alone
        {{2, 6, 1}, 2},       // 2 and 6 fuse (8); the 1 closes as its own class
        {{6, 7, 8}, 3},       // nothing to fuse
        {{1, 1}, 1},          // only a remainder
    };
    for (const F& t : table) {
        int32_t fused = 0;
        ChiSquareOfClasses(Expected(t.expected), fused);
        EXPECT_EQ(fused, t.fused) << t.expected.size();
    }
    // Observed 1 everywhere: (1+1+1 - 6)^2 / 6 + (1 - 6)^2 / 6.
    int32_t fused = 0;
    EXPECT_NEAR(ChiSquareOfClasses(Expected({2, 2, 2, 6}), fused), 9.0 / 6 + 25.0 / 6, 1e-12);
    // A class where nothing is expected (a value fifty deviations out) has
    // no term of its own, which would divide by zero: its value joins the
    // fused class before it, (1+1+1 - 6)^2 / 6, then the last class alone.
    EXPECT_NEAR(ChiSquareOfClasses(Expected({3, 3, 0, 6}), fused), 9.0 / 6 + 25.0 / 6, 1e-12);
    EXPECT_EQ(fused, 2);
}

TEST(NormalClasses, ExpectedCountsAndDistance) {
    EXPECT_NEAR(NormalClassFrequency(100, 2.0, 10.0, 0.5, 10.0), 100 * 0.5 / (std::sqrt(2 * M_PI) * 2.0), 1e-12);
    EXPECT_EQ(NormalClassFrequency(100, 1.0, 0.0, 0.5, 50.0), 0.0);  // 50 deviations above the mean
    EXPECT_EQ(NormalClassFrequency(100, 0.0, 0.0, 0.5, 0.1), 0.0);
    std::vector<NormalClass> k = {{0, 0, 3, 2.0}, {0, 0, 0, 5.0}, {0, 0, 1, 3.0}};
    EXPECT_NEAR(KolmogorovSmirnovD(k, 4), 1.0 / 4, 1e-12);  // |3 - 2| then |4 - 5|; the empty class is left out
}

} // namespace
