// The SNHT statistics against brute-force twins written straight from the
// published formulas (segment means recomputed for every split, the trend as
// an explicit least-squares fit), and against numbers computed independently
// in python for a small fixture with a step after position 5.

#include "homogeneity/snht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Vec = std::vector<double>;

const Vec kStep = {10.1, 9.8, 10.3, 10.0, 9.9, 11.2, 11.0, 11.4, 10.9, 11.3, 11.1, 10.8};

double Mean(const Vec& v, int from, int to) { // positions from..to, 1-based
    double s = 0;
    for (int i = from; i <= to; ++i) s += v[i - 1];
    return s / (to - from + 1);
}

struct Brute {
    Vec z;
    double s = 0;
    double t0 = 0;
    int k0 = 0, k1 = 0;
    double amount = 0;
    Vec stat;
};

void Standardise(const Vec& q, Brute& b) {
    const int n = int(q.size());
    const double m = Mean(q, 1, n);
    double ss = 0;
    for (double v : q) ss += (v - m) * (v - m);
    b.s = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
    b.z = q;
    if (b.s != 0) for (double& v : b.z) v = (v - m) / b.s;
}

Brute BruteShift(const Vec& q) {
    Brute b;
    Standardise(q, b);
    const int n = int(q.size());
    for (int k = 1; k <= n - 1; ++k) {
        const double m1 = Mean(b.z, 1, k), m2 = Mean(b.z, k + 1, n);
        const double t = k * m1 * m1 + (n - k) * m2 * m2;
        b.stat.push_back(t);
        if (t > b.t0) { b.t0 = t; b.k0 = k; }
    }
    // Kind 0: mean of up to 20 values after the change less that before.
    if (b.k0 > 0)
        b.amount = Mean(q, b.k0 + 1, std::min(n, b.k0 + 20)) - Mean(q, std::max(1, b.k0 - 19), b.k0);
    return b;
}

Brute BruteVersionII(const Vec& q) {
    Brute b;
    Standardise(q, b);
    const int n = int(q.size());
    for (int k = 2; k <= n - 2; ++k) {
        const double m1 = Mean(b.z, 1, k), m2 = Mean(b.z, k + 1, n);
        double ss = 0;
        for (int i = 1; i <= k; ++i) ss += (b.z[i - 1] - m1) * (b.z[i - 1] - m1);
        for (int i = k + 1; i <= n; ++i) ss += (b.z[i - 1] - m2) * (b.z[i - 1] - m2);
        const double t = -2.0 * n * std::log(std::sqrt(ss / n)) - 1;
        b.stat.push_back(t);
        if (t > b.t0) { b.t0 = t; b.k0 = k; b.amount = (m2 - m1) * b.s; }
    }
    return b;
}

Brute BruteTwoDeviations(const Vec& q) {
    Brute b;
    Standardise(q, b);
    const int n = int(q.size());
    auto sd = [&](int from, int to) {
        double s = 0, s2 = 0;
        for (int i = from; i <= to; ++i) { s += b.z[i - 1]; s2 += b.z[i - 1] * b.z[i - 1]; }
        const int c = to - from + 1;
        const double e = s2 - s * s / c;
        return e < 0 ? 0.001 : std::sqrt(e / c);
    };
    for (int k = 2; k <= n - 2; ++k) {
        const double s1 = sd(1, k), s2 = sd(k + 1, n);
        const double t = (s1 > 0 && s2 > 0) ? -2.0 * k * std::log(s1) - 2.0 * (n - k) * std::log(s2) - 1 : 0;
        b.stat.push_back(t);
        if (t > b.t0) {
            b.t0 = t; b.k0 = k;
            b.amount = (Mean(b.z, k + 1, n) - Mean(b.z, 1, k)) * b.s;
        }
    }
    return b;
}

Brute BruteDoubleShift(const Vec& q) {
    Brute b;
    Standardise(q, b);
    const int n = int(q.size());
    for (int a = 2; a <= n - 2; ++a)
        for (int c = a + 1; c <= n - 1; ++c) {
            const double m1 = Mean(b.z, 1, a), m2 = Mean(b.z, a + 1, c), m3 = Mean(b.z, c + 1, n);
            const double t = a * m1 * m1 + (c - a) * m2 * m2 + (n - c) * m3 * m3;
            if (t > b.t0) { b.t0 = t; b.k0 = a; b.k1 = c; }
        }
    return b;
}

// Trend: fit level A, the line from A to B and level B by solving the 2x2
// normal equations; T is the reduction of the sum of squares against zero.
Brute BruteTrend(const Vec& q, int len) {
    Brute b;
    Standardise(q, b);
    b.k0 = b.k1 = 1;
    const int n = int(q.size());
    for (int a = 1; a <= n - len; ++a) {
        double best = 0;
        for (int c = a + len - 1; c <= n - 1; ++c) {
            double s11 = 0, s12 = 0, s22 = 0, y1 = 0, y2 = 0, zz = 0;
            auto basis = [&](int i, double& fa, double& fb) {
                if (i <= a) { fa = 1; fb = 0; }
                else if (i <= c) { fa = double(c - i) / (c - a); fb = double(i - a) / (c - a); }
                else { fa = 0; fb = 1; }
            };
            for (int i = 1; i <= n; ++i) {
                double fa, fb;
                basis(i, fa, fb);
                s11 += fa * fa; s12 += fa * fb; s22 += fb * fb;
                y1 += fa * b.z[i - 1]; y2 += fb * b.z[i - 1]; zz += b.z[i - 1] * b.z[i - 1];
            }
            const double det = s11 * s22 - s12 * s12;
            const double A = (y1 * s22 - y2 * s12) / det, B = (s11 * y2 - s12 * y1) / det;
            double res = 0;
            for (int i = 1; i <= n; ++i) {
                double fa, fb;
                basis(i, fa, fb);
                const double e = b.z[i - 1] - fa * A - fb * B;
                res += e * e;
            }
            const double t = zz - res;
            if (t > best) best = t;
            if (t > b.t0) { b.t0 = t; b.k0 = a; b.k1 = c; b.amount = (B - A) * b.s; }
        }
        b.stat.push_back(best);
    }
    return b;
}

SnhtComputation Fast(uint8_t kind, const Vec& q, uint8_t len = 5, uint8_t relation = 2) {
    SnhtOptions o;
    o.TrendLength = len;
    o.RelationKind = relation;
    SnhtComputation c;
    SnhtCompute(kind, q, o, c);
    return c;
}

// sameModelNext: the pairs (a, a) and (a, a + 1) are one model (a trend of
// length 1 is a step), so rounding alone may pick either of them.
void ExpectSame(const Brute& b, const SnhtComputation& c, double tol, bool sameModelNext = false) {
    EXPECT_NEAR(c.T0, b.t0, tol * std::max(1.0, b.t0));
    EXPECT_EQ(c.K0, b.k0);
    if (sameModelNext && c.K1 != b.k1)
        EXPECT_TRUE(c.K1 - c.K0 <= 1 && b.k1 - b.k0 <= 1) << c.K1 << " " << b.k1;
    else
        EXPECT_EQ(c.K1, b.k1);
    EXPECT_NEAR(c.Amount, b.amount, tol * std::max(1.0, std::fabs(b.amount)));
    ASSERT_EQ(c.Statistic.size(), b.stat.size());
    for (size_t i = 0; i < b.stat.size(); ++i)
        EXPECT_NEAR(c.Statistic[i], b.stat[i], tol * std::max(1.0, std::fabs(b.stat[i]))) << i;
}

Vec RandomSeries(std::mt19937& rng, int n, double step) {
    std::normal_distribution<double> g(0.0, 1.0);
    Vec v(n);
    for (int i = 0; i < n; ++i) v[i] = 5.0 + g(rng) + (i >= n / 3 ? step : 0.0);
    return v;
}

} // namespace

TEST(Snht, StepFixtureMatchesIndependentValues) {
    // python3, straight formulas (trend by an explicit least-squares fit).
    auto shift = Fast(0, kStep);
    EXPECT_NEAR(shift.T0, 9.770757180156657, 1e-12);
    EXPECT_EQ(shift.K0, 5);
    EXPECT_NEAR(shift.Statistic[2], 3.9091964026689863, 1e-12);
    EXPECT_NEAR(shift.Amount, 1.08, 1e-12);

    auto v2 = Fast(10, kStep);
    EXPECT_NEAR(v2.T0, 26.342099162990294, 1e-10);
    EXPECT_EQ(v2.K0, 5);
    EXPECT_NEAR(v2.Amount, 1.08, 1e-10);

    auto dbl = Fast(20, kStep);
    EXPECT_NEAR(dbl.T0, 10.07232375979112, 1e-10);
    EXPECT_EQ(dbl.K0, 5);
    EXPECT_EQ(dbl.K1, 11);

    auto trend = Fast(30, kStep, 3);
    EXPECT_NEAR(trend.T0, 8.698403523807627, 1e-10);
    EXPECT_EQ(trend.K0, 5);
    EXPECT_EQ(trend.K1, 7);
    EXPECT_NEAR(trend.Amount, 1.0534351145038168, 1e-10);

    auto sd = Fast(40, kStep);
    EXPECT_NEAR(sd.T0, 26.47166972706822, 1e-10);
    EXPECT_EQ(sd.K0, 5);
}

TEST(Snht, FastMatchesBruteForceOnRandomSeries) {
    std::mt19937 rng(20261212);
    for (int n : {4, 5, 7, 12, 31, 60}) {
        for (double step : {0.0, 1.5}) {
            const Vec q = RandomSeries(rng, n, step);
            SCOPED_TRACE(testing::Message() << "n=" << n << " step=" << step);
            ExpectSame(BruteShift(q), Fast(0, q), 1e-9);
            ExpectSame(BruteVersionII(q), Fast(10, q), 1e-9);
            ExpectSame(BruteTwoDeviations(q), Fast(40, q), 1e-9);
            ExpectSame(BruteDoubleShift(q), Fast(20, q), 1e-9);
            for (int len : {1, 2, 5})
                ExpectSame(BruteTrend(q, len), Fast(30, q, uint8_t(len)), 1e-8, len == 1);
        }
    }
}

TEST(Snht, AmountsOfTheShiftKinds) {
    // Kind 0 differences of the means of up to 20 values each side; kind 1
    // their ratio; kind 5 follows RelationKind; k0 = 0 only for kind 5.
    Vec q(50);
    for (int i = 0; i < 50; ++i) q[i] = i < 30 ? 2.0 + 0.01 * (i % 3) : 3.0 + 0.01 * (i % 3);
    auto c0 = Fast(0, q);
    ASSERT_EQ(c0.K0, 30);
    const double before = Mean(q, 11, 30), after = Mean(q, 31, 50);
    EXPECT_NEAR(c0.Amount, after - before, 1e-12);
    EXPECT_NEAR(Fast(1, q).Amount, after / before, 1e-12);
    EXPECT_NEAR(Fast(5, q, 5, 2).Amount, after - before, 1e-12);
    EXPECT_NEAR(Fast(5, q, 5, 3).Amount, after / before, 1e-12);

    // Only an all-zero series leaves every T at 0, so k0 = 0: kinds 0 and 1
    // keep the amount 0, kind 5 takes the first 20 values against nothing.
    const Vec zeros(25, 0.0);
    EXPECT_EQ(Fast(0, zeros).K0, 0);
    EXPECT_EQ(Fast(1, zeros).Amount, 0.0);
    EXPECT_EQ(Fast(5, zeros, 5, 2).Amount, 0.0);
    EXPECT_EQ(Fast(5, zeros, 5, 3).Amount, 1.0);
}

TEST(Snht, EarliestOfEqualMaximaWins) {
    // Symmetric series: T(k) = T(n - k), so the earlier split is reported.
    const Vec q = {1, 0, 0, 0, 0, 1};
    auto c = Fast(0, q);
    EXPECT_NEAR(c.Statistic[0], c.Statistic[4], 1e-12);
    EXPECT_EQ(c.K0, 1);
}

TEST(Snht, ShortSeriesAndLongTrendsGiveNoSplit) {
    const Vec three = {1, 2, 4};
    for (uint8_t kind : {10, 40, 20}) {
        auto c = Fast(kind, three);
        EXPECT_EQ(c.T0, 0.0);
        EXPECT_EQ(c.K0, 0);
        EXPECT_TRUE(c.Statistic.empty());
    }
    auto t = Fast(30, kStep, 12); // L > n - 1
    EXPECT_EQ(t.T0, 0.0);
    EXPECT_EQ(t.K0, 1);
    EXPECT_EQ(t.K1, 1);
    EXPECT_TRUE(t.Statistic.empty());
}

TEST(Snht, PartsWithoutSpreadGiveNoStatisticInsteadOfLogOfZero) {
    // Two constant levels: at the split between them both parts have no
    // spread; a whole constant series has none anywhere; constant but one
    // value: every split has a constant part. Version II cannot take the
    // logarithm of a zero deviation, the two-deviation form has no split
    // with spread on both sides: neither finds a change. (Version II pools
    // the parts, so one odd value gives it spread at every split.)
    const Vec twoLevels = {1, 1, 1, 1, 3, 3, 3, 3};
    Vec allButOne(12, 2.5);
    allButOne[6] = 4.0;
    for (uint8_t kind : {uint8_t(10), uint8_t(110), uint8_t(40), uint8_t(210)}) {
        const bool pooled = kind == 10 || kind == 110;
        for (const Vec& q : pooled ? std::vector<Vec>{twoLevels, Vec(10, 7.5)}
                                   : std::vector<Vec>{twoLevels, Vec(10, 7.5), allButOne}) {
            SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(q.size()));
            const auto c = Fast(kind, q);
            EXPECT_TRUE(c.PartsWithoutSpread);
            EXPECT_EQ(c.T0, 0.0);
            EXPECT_EQ(c.K0, 0);
            EXPECT_EQ(c.Amount, 0.0);
            for (double t : c.Statistic) EXPECT_TRUE(std::isfinite(t));
        }
    }
    // Values with spread in the parts have their statistic.
    for (uint8_t kind : {uint8_t(10), uint8_t(40)}) EXPECT_FALSE(Fast(kind, {1, 2, 1, 2, 5, 7, 5, 7}).PartsWithoutSpread);
    EXPECT_FALSE(Fast(10, allButOne).PartsWithoutSpread);
    EXPECT_GT(Fast(10, allButOne).T0, 0.0);
}

TEST(Snht, SeriesWithoutSpreadShowsNoChange) {
    SnhtOptions o;
    o.MissingValue = -999;
    SnhtComputation c;
    SnhtCompute(0, Vec(6, 2.0), o, c);
    EXPECT_EQ(c.Spread, -999.0);
    EXPECT_EQ(c.Z, Vec(6, 0.0));
    EXPECT_EQ(c.T0, 0.0);
    // Ten times 0.7 has a mean that is 0.7 only up to rounding: still no
    // spread. A hundred equal values must not pass the critical value
    // either (uncentred, T(k) would be 100 * 0.49 = 49).
    for (int n : {10, 100}) {
        SnhtCompute(5, Vec(n, 0.7), o, c);
        EXPECT_EQ(c.Spread, -999.0) << n;
        EXPECT_EQ(c.T0, 0.0) << n;
        EXPECT_LT(c.T0, CritValShift95(n)) << n;
    }
    // Differences of a candidate and a reference that is the candidate
    // plus 0.7: equal only up to rounding, and no break.
    std::vector<double> d;
    for (int i = 0; i < 60; ++i) {
        double x = 7.3 + 0.37 * ((i * 7) % 11);
        d.push_back((x + 0.7) - x);
    }
    SnhtCompute(5, d, o, c);
    EXPECT_EQ(c.T0, 0.0);
    // A real but small spread is still standardised.
    std::vector<double> small = Vec(40, 100.0);
    small[20] = 100.01;
    SnhtCompute(5, small, o, c);
    EXPECT_NE(c.Spread, -999.0);
    EXPECT_GT(c.T0, 0.0);
}

TEST(Snht, TestedValuesOfPairs) {
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Ratios, {2, 3}, false), 1.5);
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Ratios, {0, 3}, true), 0.0);
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Ratios, {0, 0}, true), 1.0);
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Ratios, {0, 0}, false), 0.0);
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Differences, {2, 3.5}, false), 1.5);
    EXPECT_EQ(SnhtTestedValue(SnhtRelation::Single, {2, 3.5}, false), 2.0);
    EXPECT_EQ(SnhtRelationOf(21), SnhtRelation::Ratios);
    EXPECT_EQ(SnhtRelationOf(52), SnhtRelation::Single);
    EXPECT_EQ(SnhtVariantOf(210), SnhtVariant::TwoDeviations);
    EXPECT_FALSE(IsSnhtKind(88));
}

TEST(Snht, StopRequestEndsTheQuadraticSearches) {
    int calls = 0;
    SnhtOptions o;
    o.Stop = [&] { return ++calls > 3; };
    const Vec q(200, 1.0);
    for (uint8_t kind : {20, 30}) {
        calls = 0;
        SnhtComputation c;
        SnhtCompute(kind, q, o, c);
        EXPECT_TRUE(c.Interrupted);
        EXPECT_EQ(calls, 4);
    }
}

TEST(Snht, CriticalValues) {
    // python3 from the polynomials; the shift value is held from n = 140 on,
    // and the double-shift cubic likewise (it would pass 1000 at n = 1000).
    struct Row { int n; double shift, dbl; };
    for (const Row& r : {Row{10, 5.91372831013, 9.339643907}, Row{50, 8.36106489453, 13.805504467},
                         Row{100, 9.24292133503, 16.510489667}, Row{140, 9.29065365543, 17.209389427},
                         Row{200, 9.29065365543, 17.209389427}, Row{1000, 9.29065365543, 17.209389427}}) {
        EXPECT_NEAR(CritValShift95(r.n), r.shift, 1e-9) << r.n;
        EXPECT_NEAR(CritValDoubleShift95(r.n), r.dbl, 1e-9) << r.n;
    }
}
