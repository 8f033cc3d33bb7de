// The change-point tests of one series against brute-force twins written
// from the definitions (every part sum recomputed for every split, ranks by
// repeated scans, Pettitt's U as a double sum of signs), and the fast
// two-sample t against the statistics library's own TTest called split by
// split.

#include "homogeneity/change_point_tests.h"

#include "core/series.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "core/stat_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::vector<double>;

struct Case {
    std::string name;
    Vec x;
};

Vec Random(int n, unsigned seed, double spread = 10.0, bool integers = false) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> d(15.0, spread);
    Vec x(static_cast<size_t>(n), 0.0);
    for (double& v : x) v = integers ? std::round(d(rng) / 3.0) : d(rng);
    return x;
}

Vec Step(int n, int at, double shift) {
    Vec x = Random(n, unsigned(n), 1.0);
    for (int i = at; i < n; ++i) x[size_t(i)] += shift;
    return x;
}

// Series worth checking every statistic on: the short ones, ties, constant
// stretches, zero part means, steps and plain noise.
std::vector<Case> Cases() {
    return {
        {"one", {4.0}},
        {"two", {3.0, 5.0}},
        {"three", {3.0, 5.0, 4.0}},
        {"four", {5.0, 3.0, 5.0, 7.0}},
        {"constant", Vec(12, 7.5)},
        {"constant_decimal", Vec(15, 0.1)},
        {"tied_integers", Random(40, 3, 6.0, true)},
        {"zero_mean_parts", {-1, 1, -2, 2, 0, 3, 5, -3, 4, 6, 2, 0}},
        {"constant_parts", {5, 5, 5, 5, 9, 9, 9, 9, 9}},
        {"step", Step(60, 35, 3.0)},
        {"noise", Random(123, 11)},
        {"long_noise", Random(1500, 12)},
    };
}

double Tolerance(double expected) { return 1e-9 * std::max(1.0, std::fabs(expected)); }

void MeanSd(const Vec& x, bool sample, double& mean, double& sd) {
    mean = 0;
    for (double v : x) mean += v;
    mean /= double(x.size());
    bool equal = std::all_of(x.begin(), x.end(), [&](double v) { return v == x[0]; });
    if (equal) { mean = x[0]; sd = 0; return; }
    double ss = 0;
    for (double v : x) ss += (v - mean) * (v - mean);
    const double div = double(x.size()) - (sample ? 1 : 0);
    sd = div > 0 ? std::sqrt(ss / div) : 0;
}

double SumDev(const Vec& x, double mean, int k) { // S_k from scratch
    double s = 0;
    for (int i = 0; i < k; ++i) s += x[size_t(i)] - mean;
    return s;
}

ChangePointComputation Compute(uint8_t kind, const Vec& x, bool sample = true, bool middle = false) {
    ChangePointOptions o;
    o.SampleDeviation = sample;
    o.MiddleOrder = middle;
    o.MissingValue = -999.0;
    ChangePointComputation c;
    ChangePointCompute(kind, x, o, c);
    return c;
}

// The library's TTest over one series, as the tests once called it per split.
struct LibraryT {
    Series s;
    explicit LibraryT(const Vec& x) : s(stat_test::MakeSeries(x)) {}
    ~LibraryT() { ZrusFrontu(s); }
    double t(uint8_t kind, int32_t k, double* F = nullptr, int32_t* d1 = nullptr, int32_t* d2 = nullptr) const {
        double f = 0, t = 0;
        int32_t a = 0, b = 0;
        std::string text;
        TTest(kind, s, k, f, t, a, b, text);
        if (F) *F = f;
        if (d1) *d1 = a;
        if (d2) *d2 = b;
        return t;
    }
};

TEST(SplitT, ReproducesTheLibraryTForEverySplit) {
    Missing_Values = -999.0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const SplitT fast(c.x, -999.0);
        const LibraryT lib(c.x);
        const int32_t n = int32_t(c.x.size());
        for (int32_t k = 0; k <= n + 1; ++k) {
            double F = 0, libF = 0;
            int32_t d1 = 0, d2 = 0, l1 = 0, l2 = 0;
            const double t1 = fast.Kind1(k, &F, &d1, &d2);
            const double libT1 = lib.t(1, k, &libF, &l1, &l2);
            EXPECT_NEAR(t1, libT1, Tolerance(libT1)) << "kind 1, k = " << k;
            EXPECT_NEAR(F, libF, Tolerance(libF)) << "F, k = " << k;
            EXPECT_EQ(d1, l1);
            EXPECT_EQ(d2, l2);
            if (k >= 1 && k <= n - 1) {
                const double libT9 = lib.t(9, k + 1);
                EXPECT_NEAR(fast.Kind9After(k), libT9, Tolerance(libT9)) << "kind 9, k = " << k;
            }
        }
    }
}

TEST(ChangePoint, CumulativeDeviationsMatchTheDefinition) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ChangePointComputation r = Compute(4, c.x);
        const int n = int(c.x.size());
        double mean, sd;
        MeanSd(c.x, true, mean, sd);
        double maxZ = 0, minZ = 0, best = 0;
        int kStar = 0;
        for (int k = 1; k <= n; ++k) {
            const double z = sd > 0 ? SumDev(c.x, mean, k) / sd : 0;
            if (k == 1) maxZ = minZ = z;
            maxZ = std::max(maxZ, z);
            minZ = std::min(minZ, z);
            ASSERT_NEAR(r.Statistic[size_t(k - 1)], std::fabs(z) / std::sqrt(n), 1e-9);
            if (std::fabs(z) > best + 1e-9) { best = std::fabs(z); kStar = k; }
        }
        EXPECT_NEAR(r.Value, best / std::sqrt(n), 1e-9);
        EXPECT_NEAR(r.Second, (maxZ - minZ) / std::sqrt(n), 1e-9);
        // No deviation anywhere (one value, all equal): no change at all.
        EXPECT_EQ(r.ChangePosition, kStar > 0 ? std::min(kStar + 1, n) : 0);
    }
}

TEST(ChangePoint, TTestIsTheLargestLibraryTOverSplitsThreeToNMinusOne) {
    Missing_Values = -999.0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ChangePointComputation r = Compute(5, c.x);
        const LibraryT lib(c.x);
        const int n = int(c.x.size());
        ASSERT_EQ(r.Statistic.size(), size_t(std::max(0, n - 3)));
        double best = 0;
        int kStar = 0;
        for (int k = 3; k <= n - 1; ++k) {
            const double t = lib.t(1, k);
            EXPECT_NEAR(r.Statistic[size_t(k - 3)], t, Tolerance(t));
            if (t > best + Tolerance(t)) { best = t; kStar = k; }
        }
        EXPECT_NEAR(r.Value, best, Tolerance(best));
        EXPECT_EQ(r.ChangePosition, kStar);
        EXPECT_EQ(r.FirstPosition, 3);
        if (kStar > 0) {
            double F;
            int32_t d1, d2;
            lib.t(1, kStar, &F, &d1, &d2);
            EXPECT_EQ(r.Split.Df1, d1);
            EXPECT_EQ(r.Split.Df2, d2);
            EXPECT_NE(r.Split.Text.find("n1=" + std::to_string(kStar - 1)), std::string::npos);
        }
    }
}

TEST(ChangePoint, TTestFindsNoSplitBelowFourValuesOrWithoutSpread) {
    for (const Vec& x : {Vec{1.0}, Vec{1.0, 2.0}, Vec{1.0, 5.0, 2.0}, Vec(30, 4.0), Vec(30, 0.1)}) {
        const ChangePointComputation r = Compute(5, x);
        EXPECT_EQ(r.ChangePosition, 0) << x.size();
        EXPECT_EQ(r.Value, 0.0);
    }
}

// The pooled t of a split, written out: (m1 - m2) / sqrt(SSp/(n - 2) (1/n1 + 1/n2)).
double PlainPooledT(const Vec& x, int k) {
    const Vec a(x.begin(), x.begin() + (k - 1)), b(x.begin() + (k - 1), x.end());
    double m1 = 0, m2 = 0, ss = 0;
    for (double v : a) m1 += v / double(a.size());
    for (double v : b) m2 += v / double(b.size());
    for (double v : a) ss += (v - m1) * (v - m1);
    for (double v : b) ss += (v - m2) * (v - m2);
    const double n1 = double(a.size()), n2 = double(b.size());
    return std::fabs(m1 - m2) / std::sqrt(ss / (n1 + n2 - 2) * (1 / n1 + 1 / n2));
}

// The t-test finds the same year and t in any unit: a part without spread
// (dry years, a constant run) is taken as it is, with nothing put in for
// its zero mean or deviation. Twenty dry years then rain change in 1971
// (the 0.001 put in for a zero mean and deviation made it 1972 in metres);
// a constant 0.001 with one high value in 1987 has t = 1.230058 (R's
// t.test with var.equal), however it is scaled.
TEST(ChangePoint, TTestGivesTheSameYearAndTInAnyUnit) {
    Missing_Values = -999.0;
    const Vec rain = {12.4, 30.1, 8.7, 22.5, 15.0, 41.2, 5.3, 18.8, 27.6, 11.9,
                      33.4, 9.1, 25.0, 14.2, 19.7, 6.8, 28.3, 21.1, 16.5, 37.9};
    Vec dryThenRain(20, 0.0);
    dryThenRain.insert(dryThenRain.end(), rain.begin(), rain.end());
    Vec oneHigh(60, 0.001);
    oneHigh[36] = 5.0;
    struct Data {
        const char* what;
        Vec x;
        int year;
        double t;
    };
    const Data table[] = {
        {"twenty dry years, then rain", dryThenRain, 1971, 8.7470849465507},
        {"constant 0.001 with one high value", oneHigh, 1987, 1.2300583231135},
    };
    for (const Data& d : table) {
        for (double unit : {1.0, 1e-3, 1e4}) {
            SCOPED_TRACE(std::string(d.what) + " x " + std::to_string(unit));
            Vec x = d.x;
            for (double& v : x) v *= unit;
            const ChangePointComputation c = Compute(5, x);
            EXPECT_TRUE(c.NoResult.empty()) << c.NoResult;
            EXPECT_EQ(1950 + c.ChangePosition, d.year);  // the first value is 1951's
            EXPECT_NEAR(c.Value, d.t, 1e-9);
            EXPECT_NEAR(c.Value, PlainPooledT(x, c.ChangePosition), 1e-9);
            EXPECT_NEAR(c.Split.T, d.t, 1e-9);  // the library's TTest at that split
            EXPECT_NEAR(PooledTwoSampleT(x, 0, size_t(c.ChangePosition - 1), x.size() - 1), d.t, 1e-9);
            // A part without spread has no variance to compare: no F.
            EXPECT_EQ(c.Split.Df1, 0);
        }
    }
    // Both parts without spread leave nothing to divide by: no t, and the
    // test has no result rather than a year beside that split.
    Vec steps(10, 2.0);
    steps.insert(steps.end(), 10, 7.0);
    const LibraryT lib(steps);
    EXPECT_EQ(lib.t(1, 11), -999.0);
    EXPECT_EQ(lib.t(9, 11), -999.0);
    EXPECT_EQ(PooledTwoSampleT(steps, 0, 10, 19), -999.0);
    EXPECT_EQ(PooledTwoSampleT(steps, 0, 10, 19, -7.0), -7.0);  // the caller's own code
    EXPECT_FALSE(Compute(5, steps).NoResult.empty());
}

TEST(ChangePoint, WorsleyAndBayesMatchTheDefinition) {
    for (bool sample : {true, false}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name + (sample ? " sample" : " population"));
            const int n = int(c.x.size());
            double mean, sd;
            MeanSd(c.x, sample, mean, sd);
            const ChangePointComputation w = Compute(6, c.x, sample);
            const ChangePointComputation b = Compute(7, c.x, sample);
            double best = 0, u = 0, a = 0;
            int kStar = 0;
            for (int k = 1; k <= n - 1; ++k) {
                const double s = SumDev(c.x, mean, k);
                const double v = sd > 0 ? s / (std::sqrt(double(k) * (n - k)) * sd) : 0;
                const double z = sd > 0 ? s / sd : 0;
                u += z * z;
                a += v * v;
                const double W = w.Statistic[size_t(k - 1)];
                EXPECT_TRUE(std::isfinite(W));
                if (n > 2 && 1 - v * v > 1e-9) {
                    EXPECT_NEAR(W, std::sqrt(n - 2.0) * std::fabs(v) / std::sqrt(1 - v * v), 1e-6 * std::max(1.0, W));
                }
                if (std::fabs(v) > best + 1e-12) { best = std::fabs(v); kStar = k; }
            }
            EXPECT_TRUE(std::isfinite(w.Value));
            EXPECT_EQ(w.ChangePosition, kStar > 0 ? std::min(kStar + 1, n) : 0);
            EXPECT_NEAR(b.Value, n > 0 ? u / (double(n) * (n + 1)) : 0, 1e-9);
            EXPECT_NEAR(b.Second, a, 1e-9);
        }
    }
}

TEST(ChangePoint, WorsleyStaysFiniteOnAPerfectStepWithThePopulationDeviation) {
    // With divisor n the split at the step explains the whole spread: |V| = 1.
    const Vec x = {2, 2, 2, 2, 6, 6, 6, 6, 6, 6};
    const ChangePointComputation r = Compute(6, x, false);
    for (double w : r.Statistic) EXPECT_TRUE(std::isfinite(w));
    EXPECT_EQ(r.Value, -999.0);  // no finite W: the missing code
    EXPECT_EQ(r.ChangePosition, 5);
    for (const Vec& shortOne : {Vec{1.0}, Vec{1.0, 3.0}}) {
        const ChangePointComputation s = Compute(6, shortOne, false);
        EXPECT_EQ(s.Value, 0.0);
        for (double w : s.Statistic) EXPECT_EQ(w, 0.0);
    }
}

// Ranks as the definition reads: the smallest value not yet ranked, found
// by a scan, and all its equals form one group.
Vec ScanRanks(const Vec& x, bool middle) {
    const size_t n = x.size();
    Vec ranks(n, 0);
    std::vector<bool> done(n, false);
    double r = 1;
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && (best == n || x[i] < x[best])) best = i;
        if (best == n) break;
        double count = 0;
        for (size_t i = 0; i < n; ++i) count += (!done[i] && x[i] == x[best]);
        const double rank = middle ? r + (count - 1) / 2 : r;
        const double v = x[best];
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && x[i] == v) { ranks[i] = rank; done[i] = true; }
        r += count;
    }
    return ranks;
}

TEST(Pettitt, RanksOfTiedValues) {
    struct R { Vec x; bool middle; Vec ranks; };
    const std::vector<R> table = {
        {{5, 3, 5, 7}, false, {2, 1, 2, 4}},
        {{5, 3, 5, 7}, true, {2.5, 1, 2.5, 4}},
        {{3, 3, 3, 3, 1}, false, {2, 2, 2, 2, 1}},
        {{3, 3, 3, 3, 1}, true, {3.5, 3.5, 3.5, 3.5, 1}},
    };
    for (const R& t : table) EXPECT_EQ(PettittRanks(t.x, t.middle), t.ranks);
    for (const Case& c : Cases())
        for (bool middle : {false, true}) EXPECT_EQ(PettittRanks(c.x, middle), ScanRanks(c.x, middle)) << c.name;
}

TEST(Pettitt, UIsTheSumOfSignsAcrossTheSplitWithMiddleRanks) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const int n = int(c.x.size());
        const ChangePointComputation r = Compute(8, c.x, true, true);
        auto sgn = [&](int a, int b) { return double(c.x[size_t(a)] > c.x[size_t(b)]) - (c.x[size_t(a)] < c.x[size_t(b)]); };
        double K = 0, u = 0;
        int jStar = 0;
        for (int j = 1; j <= n; ++j) {
            // U_j = sum over i <= j < m of sgn(x_i - x_m), moved on by one position.
            const int p = j - 1;
            for (int i = 0; i < p; ++i) u -= sgn(i, p);
            for (int m = j; m < n; ++m) u += sgn(p, m);
            ASSERT_NEAR(r.Statistic[size_t(j - 1)], std::fabs(u), 1e-9) << j;
            if (j < n && std::fabs(u) > K) { K = std::fabs(u); jStar = j; }
        }
        EXPECT_EQ(r.Value, K);
        EXPECT_EQ(r.ChangePosition, jStar > 0 ? std::min(jStar + 1, n) : 0);
        const double nn = n;
        EXPECT_NEAR(r.Second, std::exp(-6 * K * K / (nn * nn * nn + nn * nn)), 1e-12);
    }
}

TEST(Pettitt, FirstRanksAreCentredOnTheirOwnMeanAndNeverWinAtTheLastPosition) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const int n = int(c.x.size());
        const ChangePointComputation r = Compute(8, c.x);
        const Vec ranks = ScanRanks(c.x, false);
        double total = 0;
        for (double v : ranks) total += v;
        double K = 0, s = 0;
        for (int j = 1; j <= n; ++j) {
            s += ranks[size_t(j - 1)];
            const double u = std::fabs(2 * (s - j * total / n));
            ASSERT_NEAR(r.Statistic[size_t(j - 1)], u, 1e-9);
            if (j < n) K = std::max(K, u);
        }
        EXPECT_NEAR(r.Value, K, 1e-9);
        EXPECT_LE(r.ChangePosition, std::max(n, 1));
    }
    // Every constant series: no change at all.
    const ChangePointComputation flat = Compute(8, Vec(25, 3.0));
    EXPECT_EQ(flat.Value, 0.0);
    EXPECT_EQ(flat.Second, 1.0);
    EXPECT_EQ(flat.ChangePosition, 0);
}

// Differences of a station and its reference in one-decimal values are 0.7
// or 0.8 but for the rounding of the subtraction (8.7 - 8.0 is a little
// below 0.7, 7.3 - 6.6 a little above): Pettitt ranks them as the ties they
// are, with either way of ranking ties, exactly as the same values typed in.
TEST(Pettitt, ValuesEqualButForRoundingAreTies) {
    const Vec a = {8.7, 9.1, 7.3, 10.2, 6.9, 8.8, 9.5, 7.7, 8.1, 9.9, 10.6, 7.2};
    const Vec b = {8.0, 8.4, 6.6, 9.4, 6.2, 8.0, 8.8, 7.0, 7.3, 9.2, 9.9, 6.5};
    Vec computed, typed;
    for (size_t i = 0; i < a.size(); ++i) {
        computed.push_back(a[i] - b[i]);
        typed.push_back(std::round(computed.back() * 10.0) / 10.0);
    }
    ASSERT_NE(computed, typed);  // the fixture holds rounding residue
    for (bool middle : {false, true}) {
        SCOPED_TRACE(middle);
        const ChangePointComputation r = Compute(8, computed, true, middle), t = Compute(8, typed, true, middle);
        EXPECT_EQ(r.Ranks, t.Ranks);
        EXPECT_EQ(r.Statistic, t.Statistic);
        EXPECT_EQ(r.Value, t.Value);
        EXPECT_EQ(r.ChangePosition, t.ChangePosition);
    }
}

TEST(Pettitt, PValueOfLongSeriesNeedsNoIntegerCubes) {
    // 1300^3 + 1300^2 is beyond 32-bit integers.
    const Vec x = Step(1300, 650, 0.3);
    const ChangePointComputation r = Compute(8, x, true, true);
    const double n = 1300;
    EXPECT_GT(r.Value, 0.0);
    EXPECT_NEAR(r.Second, std::exp(-6 * r.Value * r.Value / (n * n * n + n * n)), 1e-12);
    EXPECT_GT(r.Second, 0.0);
    EXPECT_LT(r.Second, 1.0);
}

TEST(Pmt, EdgeZonesOfKnownLengths) {
    struct E { int n, c, a; };
    for (const E e : {E{100, 13, 7}, E{200, 23, 12}, E{1000, 87, 44}}) {
        int32_t c = 0, a = 0, unusual = 0;
        PmtPenalties(e.n, c, a, unusual);
        EXPECT_EQ(c, e.c) << e.n;
        EXPECT_EQ(a, e.a) << e.n;
        EXPECT_EQ(unusual, 0) << e.n;
    }
    // The middle penalty of four values is below 1: one unusual split.
    int32_t c = 0, a = 0, unusual = 0;
    PmtPenalties(4, c, a, unusual);
    EXPECT_EQ(unusual, 1);
    // 50 values take half the edge index plus one, 49 plus two.
    for (int n : {49, 50}) {
        PmtPenalties(n, c, a, unusual);
        EXPECT_EQ(a, c / 2 + (n >= 50 ? 1 : 2)) << n;
    }
    EXPECT_NEAR(PmtPenalty(50, 100), PmtPenalty(50, 100), 0);
    EXPECT_NEAR(PmtPenalty(30, 100), PmtPenalty(70, 100), 1e-15);
    EXPECT_NEAR(PmtPenalty(50, 100), 1.06, 0.01);
    EXPECT_NEAR(PmtPenalty(500, 1000), 1.09, 0.01);
    EXPECT_NEAR(PmtPenalty(1, 100), 0.83, 0.01);
}

// The penalty used at split k, written out from the definition.
double BrutePenalty(int k, int n) {
    std::vector<double> P(size_t(n + 1));
    for (int i = 1; i <= n - 1; ++i) P[size_t(i)] = PmtPenalty(i, n);
    int c = 0;
    for (int i = 1; i <= n - 1; ++i)
        if (P[size_t(i)] <= 1 && i < n / 2.0) c = i;
    const int a = n >= 50 ? c / 2 + 1 : c / 2 + 2;
    const double N = n, g = std::fabs(1 - 2.0 * k / N);
    double s;
    if (n <= 10) s = (P[size_t(a + 1)] - P[size_t(a)]) * std::pow(std::log(std::log(N + 150)), 0.5);
    else if (n <= 100)
        s = (P[size_t(a + 1)] - P[size_t(a)]) * std::pow(std::log(std::log(N + 150)), 1.0 / 3) + 3 / (10 * std::pow(N, 4.0 / 3));
    else if (k <= a) s = (P[size_t(a)] - P[1]) / (2 * a - 4) * std::pow(g, std::pow(std::log(std::log(N)), 3));
    else s = (P[size_t(n - a)] - P[size_t(n - 1)]) / (2 * a - 4) * std::pow(g, std::pow(std::log(std::log(N)), 3));
    if (k <= a) return P[size_t(a)] - (a - k) * s;
    if (k < n - a) return P[size_t(k)];
    return P[size_t(n - a)] - (k - n + a) * s;
}

TEST(Pmt, PenalizedLibraryTOverAllSplits) {
    Missing_Values = -999.0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const int n = int(c.x.size());
        const ChangePointComputation r = Compute(9, c.x);
        if (n < 4) {
            EXPECT_TRUE(r.TooShort);
            EXPECT_TRUE(r.Statistic.empty());
            continue;
        }
        const LibraryT lib(c.x);
        double best = 0;
        int kStar = 0;
        for (int k = 1; k <= n - 1; ++k) {
            const double t = lib.t(9, k + 1);
            const double got = r.Statistic[size_t(k - 1)];
            if (c.name == "constant" || c.name == "constant_decimal") {
                EXPECT_EQ(got, -999.0);  // the missing code itself, not the code times the penalty
                continue;
            }
            const double pt = t == -999.0 ? -999.0 : BrutePenalty(k, n) * t;
            EXPECT_NEAR(got, pt, Tolerance(pt)) << k;
            if (pt != -999.0 && pt > best + Tolerance(pt)) { best = pt; kStar = k; }
        }
        EXPECT_NEAR(r.Value, best, Tolerance(best));
        EXPECT_EQ(r.ChangePosition, kStar > 0 ? kStar + 1 : 0);
        EXPECT_EQ(r.Second, PmtCritical(n, 95, 0));
    }
}

TEST(ChangePoint, StopRequestEndsLongSearches) {
    const Vec x = Random(20000, 5);
    for (uint8_t kind : {uint8_t(5), uint8_t(9)}) {
        ChangePointOptions o;
        int asked = 0;
        o.Stop = [&] { return ++asked > 1; };
        ChangePointComputation c;
        ChangePointCompute(kind, x, o, c);
        EXPECT_TRUE(c.Interrupted) << int(kind);
    }
}

} // namespace
