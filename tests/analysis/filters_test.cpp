// The filters against twins written straight from their definitions: the
// weights recomputed term by term, the convolution with the end rule spelled
// out (terms outside the series left out and the weights used scaled back
// to 1, or the direct band-pass with the series held at its end values), and
// the direct band-pass weights from a cosine evaluated for every term.

#include "analysis/filters.h"

#include "series_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Vec = std::vector<double>;
// M is the missing-value code handed to every filter through Options; the twins and checks compare
// against it with exact ==, so filters must pass it through unchanged rather than compute it.
constexpr double M = -999.0;

// Seeded Mersenne Twister drawing from a normal distribution with mean `level` and standard
// deviation 2, so each seed always gives the same series. Each value is rounded to one decimal.
// With the default level of 10 the values stay far from M; with level 0 they lie roughly between
// -6 and 6.
Vec Noise(size_t n, unsigned seed, double level = 10.0) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> d(level, 2.0);
    Vec v(n);
    for (double& x : v) x = std::round(d(gen) * 10.0) / 10.0;
    return v;
}

// Sets only the fields the tests vary, and MissingValue is always M. Period2 serves two uses: the
// long period of the differenced band-pass, and the multiplier C of the direct band-pass, as the
// calls with (FilterBandDirect, 5, 2) against TwinDirectWeights(5, 2) show.
FilterOptions Options(uint8_t type, double t, double t2 = 20.0, bool endsMissing = true) {
    FilterOptions o;
    o.Type = type;
    o.Period = t;
    o.Period2 = t2;
    o.EndsMissing = endsMissing;
    o.MissingValue = M;
    return o;
}

// Weights w0..wh from the definitions, not yet scaled to a sum of 1.
Vec TwinWeights(uint8_t type, double t) {
    Vec w;
    if (type == FilterMovingAverage) {
        int width = int(t);
        // Even widths are widened to the next odd number so the window is centred. T=4 and T=5
        // both give width 5 and half-width 2, three equal weights that later become 0.2 each.
        if (width % 2 == 0) ++width;
        return Vec(size_t(width / 2) + 1, 1.0);
    }
    if (type == FilterBinomial) {
        // n = int((T/3)^2): T=12 gives 16 and T=32 gives int(113.8)=113. Adding n % 2 makes an odd
        // n even (113 becomes 114), so m = n/2 is the central index.
        int n = int((t / 3) * (t / 3));
        n += n % 2;
        const int m = n / 2;
        // Running product in which the value after step i is C(n-k+i, i), so every partial result
        // is itself a binomial coefficient. For example, C(16,8) = 12870.
        auto choose = [](int n, int k) {
            double c = 1;
            for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
            return c;
        };
        // Walks outward from the centre while the term is at least 5 % of C(n,m). For n=16 the
        // limit is 643.5: C(16,12)=1820 stays, C(16,13)=560 stops, so h=4.
        for (int i = 0; m + i <= n && choose(n, m + i) >= 0.05 * choose(n, m); ++i) w.push_back(choose(n, m + i));
        return w;
    }
    // T=0 is treated as 1, giving sigma 1/6. Then exp(-1/(2s^2)) = exp(-18) is already below 0.05,
    // so only w0 is kept and the filter leaves each value as it is.
    const double s = (t == 0 ? 1 : t) / 6;
    // The 5 % cut is relative to the central weight exp(0)=1. For T=10, 2s^2 = 50/9: i=4 gives
    // exp(-2.88)≈0.056 and is kept, i=5 gives exp(-4.5) and is dropped, so h=4.
    for (int i = 0; std::exp(-i * i / (2 * s * s)) >= 0.05; ++i) w.push_back(std::exp(-i * i / (2 * s * s)));
    return w;
}

// The low-pass kinds: every term whose position lies in the series, divided
// by the sum of the weights used; the ends missing when asked.
Vec TwinLowPass(const Vec& x, uint8_t type, double t, bool endsMissing) {
    const Vec w = TwinWeights(type, t);
    // h is the half-width, so each output uses up to 2h+1 inputs.
    const int h = int(w.size()) - 1, n = int(x.size());
    double mean = 0;
    for (double v : x) mean += v;
    mean /= n;
    Vec y(x.size());
    for (int i = 0; i < n; ++i) {
        double s = 0, used = 0;
        for (int j = -h; j <= h; ++j) {
            // Positions outside the series are skipped, and dividing by `used` rescales the
            // remaining weights to sum to 1. In the interior `used` is the full sum, so this
            // equals the normalised convolution.
            if (i + j < 0 || i + j >= n) continue;
            s += w[size_t(std::abs(j))] * x[size_t(i + j)];
            used += w[size_t(std::abs(j))];
        }
        double v = s / used;
        // The high-pass is the series minus its low-pass, with the series mean added back so the
        // result stays at the series level.
        if (type == FilterHighPassGauss) v = x[size_t(i)] - v + mean;
        // Example: n=20, h=4 leaves indices 0..3 and 16..19 missing, which is exactly what
        // GaussianOfTenLeavesFourValuesMissingAtEachEnd expects.
        y[size_t(i)] = (endsMissing && (i < h || i + h >= n)) ? M : v;
    }
    return y;
}

// The direct band-pass weights with a cosine for every term of the sum.
Vec TwinDirectWeights(double t, double c) {
    // m=int(T), half-width h=2m, and the sum runs over n=3h=6m frequencies k/(2n), from 0 up to
    // 0.5. For T=5: m=5, h=10, n=60, frequency step 1/120.
    const int m = int(t), h = 2 * m, n = 3 * h;
    Vec w(size_t(h) + 1);
    for (int i = 0; i <= h; ++i) {
        double s = BandResponse(m, 0, c);
        for (int k = 1; k <= n; ++k)
            s += 2 * BandResponse(m, k / (2.0 * n), c) * std::cos(2 * std::numbers::pi * i * k / (2.0 * n));
        // Each weight is a cosine sum of the band response: R(0) plus twice every term, divided by
        // 2n.
        w[size_t(i)] = s / (2 * n);
    }
    return w;
}

// A missing code on either side must match exactly; any other value must lie within tol. Because
// ASSERT_EQ sits in a void helper, a size mismatch ends only this helper, not the calling test.
void ExpectNear(const Vec& a, const Vec& b, double tol, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == M || b[i] == M) EXPECT_EQ(a[i], b[i]) << what << " at " << i;
        else EXPECT_NEAR(a[i], b[i], tol) << what << " at " << i;
    }
}

// For every case the reported half-width must equal h, and w0 plus twice the other weights must
// sum to 1. Raw binomial coefficients C(16,8..12) are checked only where listed, and BinomialN is
// nonzero only for the binomial filter. For T=500, sigma is 83.3 and the 5 % cut falls at i^2 ≤
// 41607, so h=203; for T=1000 it falls at i ≤ 407.
TEST(FilterWeights, KnownCases) {
    struct Case {
        uint8_t type;
        double t;
        int h;
        Vec coefficients;  // empty: not checked
        int binomialN;
    };
    const Case cases[] = {
        // sigma 10/6: w4/w0 = exp(-2.88) stays in, w5/w0 = exp(-4.5) does not.
        {FilterLowPassGauss, 10, 4, {}, 0},
        {FilterBinomial, 12, 4, {12870, 11440, 8008, 4368, 1820}, 16},
        {FilterMovingAverage, 4, 2, {}, 0},
        {FilterMovingAverage, 5, 2, {}, 0},
        // Long periods keep every weight above 5 %: no cut at 100.
        {FilterLowPassGauss, 500, 203, {}, 0},
        {FilterHighPassGauss, 1000, 407, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " T " + std::to_string(c.t));
        FilterComputation out;
        ASSERT_TRUE(FilterCompute(Noise(50, 1), Options(c.type, c.t), out));
        EXPECT_EQ(out.HalfWidth, c.h);
        ASSERT_EQ(out.Weights.size(), size_t(c.h) + 1);
        double sum = out.Weights[0];
        for (size_t i = 1; i < out.Weights.size(); ++i) sum += 2 * out.Weights[i];
        EXPECT_NEAR(sum, 1.0, 1e-12);
        if (!c.coefficients.empty()) {
            ASSERT_EQ(out.Coefficients.size(), c.coefficients.size());
            for (size_t i = 0; i < c.coefficients.size(); ++i) EXPECT_NEAR(out.Coefficients[i], c.coefficients[i], 1e-6);
        }
        EXPECT_EQ(out.BinomialN, c.binomialN);
        // Moving averages with T=4 and T=5 both have width 5, so each weight must be exactly 1/5.
        if (c.type == FilterMovingAverage)
            for (double f : out.Weights) {
                EXPECT_DOUBLE_EQ(f, 0.2);
            }
    }
}

// Cases include filters wider than the series. Gaussian T=30 has h=12 with only 12 values, moving
// average 7 has h=3 with 5 values, and Gaussian 600 has h=244 with 400 values. This exercises
// renormalisation when nearly every term falls outside.
TEST(FilterLowPass, MatchesTheConvolutionWithItsEndRule) {
    struct Case {
        uint8_t type;
        double t;
        size_t n;
    };
    const Case cases[] = {{FilterLowPassGauss, 10, 40}, {FilterLowPassGauss, 3, 7},  {FilterLowPassGauss, 30, 12},
                          {FilterHighPassGauss, 10, 40}, {FilterBinomial, 12, 25},  {FilterBinomial, 32, 60},
                          {FilterMovingAverage, 4, 20},  {FilterMovingAverage, 7, 5}, {FilterLowPassGauss, 0, 5},
                          {FilterLowPassGauss, 600, 400}};
    for (const auto& c : cases) {
        for (bool endsMissing : {true, false}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " T " + std::to_string(c.t) + " n " +
                         std::to_string(c.n) + (endsMissing ? " ends missing" : " ends kept"));
            // Seeding with n plus type gives each case different data.
            const Vec x = Noise(c.n, unsigned(c.n + c.type));
            FilterComputation out;
            ASSERT_TRUE(FilterCompute(x, Options(c.type, c.t, 20, endsMissing), out));
            ExpectNear(out.Filtered, TwinLowPass(x, c.type, c.t, endsMissing), 1e-9, "filtered");
        }
    }
}

TEST(FilterLowPass, GaussianOfTenLeavesFourValuesMissingAtEachEnd) {
    FilterComputation out;
    ASSERT_TRUE(FilterCompute(Noise(20, 3), Options(FilterLowPassGauss, 10), out));
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(out.Filtered[i] == M, i < 4 || i >= 16) << i;
    // The table of weights: heading, sigma, two range lines, 9 weights with
    // the central one marked, three empty lines.
    ASSERT_EQ(out.Lines.size(), 4u + 9u + 3u);
    EXPECT_EQ(out.Lines[0], "Ordinates and final weights: ");
    EXPECT_EQ(out.Lines[3], "-4, +4 around central weight)");
    EXPECT_NE(out.Lines[8].find(" < "), std::string::npos);
    EXPECT_EQ(out.Lines[7].find(" < "), std::string::npos);
}

TEST(BandResponse, RaisedCosineBandForEveryMultiplier) {
    // For C = 2 the band is 0.5 + 0.5 cos(2 pi m f) rising and 0.5 - 0.5
    // cos(pi m f) falling.
    for (int m : {3, 10, 365}) {
        // Samples every 0.0007 up to 0.5. The response is zero below 1/(2m) and from 2/m on.
        for (double f = 0; f < 0.5; f += 0.0007) {
            double expected = 0;
            if (f >= 1.0 / (2 * m) && f < 1.0 / m) expected = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * m * f);
            else if (f >= 1.0 / m && f < 2.0 / m) expected = 0.5 - 0.5 * std::cos(std::numbers::pi * m * f);
            EXPECT_NEAR(BandResponse(m, f, 2), expected, 1e-12) << m << " " << f;
        }
    }
    // Other multipliers: 0 at both edges, 1 at the centre, no jumps.
    for (double c : {1.5, 3.0, 4.0}) {
        const int m = 10;
        const double eps = 1e-9;
        // For a multiplier C the band runs from 1/(mC) to C/m and peaks at 1/m. eps places the
        // probes just inside each edge.
        EXPECT_NEAR(BandResponse(m, 1 / (m * c) + eps, c), 0, 1e-6) << c;
        EXPECT_NEAR(BandResponse(m, 1.0 / m, c), 1, 1e-12) << c;
        EXPECT_NEAR(BandResponse(m, c / m - eps, c), 0, 1e-6) << c;
        double last = 0;
        // Samples 1e-4 apart may differ by less than 0.01, which rules out jumps.
        for (double f = 0; f < 0.5; f += 1e-4) {
            const double r = BandResponse(m, f, c);
            EXPECT_LT(std::fabs(r - last), 0.01) << c << " " << f;
            last = r;
        }
    }
    // m=0 yields 0 instead of dividing by zero.
    EXPECT_EQ(BandResponse(0, 0.1, 2), 0.0);
}

TEST(FilterBandDirect, WeightsMatchTheTermByTermSum) {
    for (double t : {1.0, 2.0, 5.0, 12.0, 30.0}) {
        for (double c : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE("T " + std::to_string(t) + " C " + std::to_string(c));
            // Fifteen (T, C) pairs must match the term-by-term sum to 1e-12.
            ExpectNear(DirectBandWeights(t, c), TwinDirectWeights(t, c), 1e-12, "weights");
        }
    }
}

TEST(FilterBandDirect, FilteringHoldsTheEndValuesBeyondTheSeries) {
    for (bool endsMissing : {true, false}) {
        const Vec x = Noise(60, 7);
        FilterComputation out;
        ASSERT_TRUE(FilterCompute(x, Options(FilterBandDirect, 5, 2, endsMissing), out));
        const Vec w = TwinDirectWeights(5, 2);
        const int h = 10, n = 60;
        double mean = 0;
        for (double v : x) mean += v;
        mean /= n;
        Vec expected(x.size());
        for (int i = 0; i < n; ++i) {
            double s = 0;
            // Here, unlike the low-pass, positions beyond the ends repeat the first or last value
            // (via clamp), and the weights are used without rescaling. h=10 follows from m=5.
            for (int j = -h; j <= h; ++j) s += w[size_t(std::abs(j))] * x[size_t(std::clamp(i + j, 0, n - 1))];
            // The series mean is added to every filtered value before the ends are blanked.
            expected[size_t(i)] = (endsMissing && (i < h || i + h >= n)) ? M : s + mean;
        }
        ExpectNear(out.Filtered, expected, 1e-9, endsMissing ? "ends missing" : "ends kept");
        // The report holds the weights from its fifth line on.
        ASSERT_EQ(out.Lines.size(), size_t(2 * 5 + 5));
        EXPECT_EQ(out.Lines[2], "-10, +10 around central weight)");
        EXPECT_EQ(out.Lines[3], "");
        EXPECT_FALSE(out.Lines[4].empty());
    }
}

// Both low-passes are Gaussian with ends missing. T=30 has h=12, the larger half-width, so its
// missing ends decide the band's: index 0 is missing, index 40 of 80 is not.
TEST(FilterBandDifferenced, DifferenceOfTwoLowPassesPlusTheMean) {
    const Vec x = Noise(80, 11);
    FilterComputation out;
    ASSERT_TRUE(FilterCompute(x, Options(FilterBandDifferenced, 10, 30), out));
    const Vec shortPass = TwinLowPass(x, FilterLowPassGauss, 10, true);
    const Vec longPass = TwinLowPass(x, FilterLowPassGauss, 30, true);
    double mean = 0;
    for (double v : x) mean += v;
    mean /= double(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // Where the 30-period low-pass is missing, so is the band.
        if (longPass[i] == M) EXPECT_EQ(out.Filtered[i], M) << i;
        else EXPECT_NEAR(out.Filtered[i], shortPass[i] - longPass[i] + mean, 1e-9) << i;
    }
    EXPECT_EQ(out.Filtered[0], M);
    EXPECT_NE(out.Filtered[40], M);
    // This filter reports no weight table, only the single "  Void  " line.
    EXPECT_EQ(out.Lines, std::vector<std::string>{"  Void  "});
}

// FilterPeriodProblem returns an empty string for an accepted period and a message otherwise.
// FilterCompute must refuse exactly the same cases and leave that message as its only line.
// Whether refused or not, no filtered value may be infinite or NaN; NaN periods are refused too.
TEST(FilterPeriods, OutOfRangePeriodsAreRefusedWithAMessage) {
    struct Case {
        uint8_t type;
        double t, t2;
        bool ok;
    };
    const Case cases[] = {
        {FilterBandDirect, 0.5, 2, false},   // would give 0/0 weights
        {FilterBandDirect, 1, 2, true},
        {FilterBandDirect, 5000, 2, true},
        {FilterBandDirect, 5001, 2, false},  // would overrun the work arrays
        {FilterBandDirect, 1e12, 2, false},
        {FilterMovingAverage, -4, 0, false},  // would average to all 0
        {FilterMovingAverage, 0.5, 0, false},
        {FilterMovingAverage, 1, 0, true},
        {FilterMovingAverage, 20000, 0, true},
        {FilterMovingAverage, 20002, 0, false},
        {FilterLowPassGauss, -1, 0, false},
        {FilterLowPassGauss, 0, 0, true},
        {FilterLowPassGauss, 20000, 0, true},
        {FilterHighPassGauss, 1e9, 0, false},
        {FilterBinomial, 32, 0, true},
        {FilterBinomial, 33, 0, false},
        {FilterBandDifferenced, 10, 30, true},
        {FilterBandDifferenced, 10, 1e7, false},
        {FilterBandDifferenced, -10, 30, false},
        {FilterLowPassGauss, std::nan(""), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " T " + std::to_string(c.t));
        const std::string problem = FilterPeriodProblem(c.type, c.t, c.t2);
        EXPECT_EQ(problem.empty(), c.ok) << problem;
        FilterComputation out;
        const bool done = FilterCompute(Noise(30, 5), Options(c.type, c.t, c.t2, false), out);
        EXPECT_EQ(done, c.ok);
        if (!done) {
            EXPECT_EQ(out.Lines, std::vector<std::string>{problem});
        }
        for (double v : out.Filtered) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST(FilterSeries, MissingValuesKeepTheirPlacesAndAreSkippedByTheFilter) {
    const Vec gapFree = Noise(30, 9);
    Vec withGaps = gapFree;
    // Inserting at 10 first, then at 3, shifts the first gap to 11, so gaps end up at 3 and 11 of
    // 32 values.
    withGaps.insert(withGaps.begin() + 10, M);
    withGaps.insert(withGaps.begin() + 3, M);
    SeriesOwner source(series_builders::Make(1951, withGaps));
    Series result = nullptr;
    std::vector<std::string> lines;
    const FilterOptions o = Options(FilterLowPassGauss, 5);
    ASSERT_TRUE(FiltrLow(o, source.get(), result, lines));
    SeriesOwner owned(result);
    // X and Y both carry 1951, the start value given to Make, and Index counts every node
    // including gaps.
    EXPECT_EQ(result->X, 1951);
    EXPECT_EQ(result->Y, 1951);
    EXPECT_EQ(result->Index, int32_t(withGaps.size()));
    // The filter must act as if the gaps were absent: the expectation is the twin run on the 30
    // gap-free values, and k steps through it only at non-missing nodes.
    const Vec expected = TwinLowPass(gapFree, FilterLowPassGauss, 5, true);
    const auto nodes = series_builders::Nodes(result);
    ASSERT_EQ(nodes.size(), withGaps.size());
    size_t k = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].index, int32_t(i + 1));
        // Each node keeps its input in x and its filtered value in y, and a gap stays M in y.
        EXPECT_EQ(nodes[i].x, withGaps[i]);
        if (withGaps[i] == M) {
            EXPECT_EQ(nodes[i].y, M) << i;
        } else {
            if (expected[k] == M) EXPECT_EQ(nodes[i].y, M) << i;
            else EXPECT_NEAR(nodes[i].y, expected[k], 1e-9) << i;
            ++k;
        }
    }
    // A refused period leaves no result and says why.
    Series none = nullptr;
    EXPECT_FALSE(FiltrBand(Options(FilterBandDirect, 0.2, 2), source.get(), none, lines));
    EXPECT_EQ(none, nullptr);
    // Although `lines` was filled by the earlier call, after the refusal it holds exactly one
    // entry.
    ASSERT_EQ(lines.size(), 1u);
}

// A filter whose weights reach past both ends of the series, while such
// values are missing, filters nothing: no result of missing codes, but the
// reason above the weights. With the ends extended it filters every value.
TEST(FilterSeries, FilterLongerThanTheSeriesSaysSoAndGivesNoResult) {
    struct Case {
        uint8_t type;
        double t, t2;
        // reach is 2h+1, the number of values the filter needs. A reach of 0 makes the series
        // always long enough.
        size_t n;      // values of the series
        size_t reach;  // values the filter needs
    };
    const Case cases[] = {
        {FilterMovingAverage, 11, 0, 10, 11},
        {FilterMovingAverage, 11, 0, 11, 0},  // exactly long enough: one value
        {FilterLowPassGauss, 30, 0, 12, 2 * size_t(TwinWeights(FilterLowPassGauss, 30).size()) - 1},
        {FilterBandDirect, 5, 2, 20, 21},
        {FilterBandDifferenced, 5, 30, 15, 0},  // decided below by the longer low-pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << " T " << c.t << " n " << c.n);
        SeriesOwner source(series_builders::Make(1951, Noise(c.n, 3)));
        const bool band = c.type == FilterBandDifferenced || c.type == FilterBandDirect;
        size_t reach = c.reach;
        // For the differenced band the longer low-pass (T=30, h=12) decides, so reach is 25
        // against 15 values.
        if (c.type == FilterBandDifferenced) reach = 2 * TwinWeights(FilterGaussInternal, 30).size() - 1;
        for (bool ends : {true, false}) {
            Series result = nullptr;
            std::vector<std::string> lines;
            const FilterOptions o = Options(c.type, c.t, c.t2, ends);
            const bool done = band ? FiltrBand(o, source.get(), result, lines) : FiltrLow(o, source.get(), result, lines);
            SeriesOwner owned(result);
            // With the ends kept, or a series at least as long as the reach, a result must exist.
            // Otherwise the call fails with no series and a message stating both counts.
            if (!ends || c.n >= reach) {
                EXPECT_TRUE(done);
                ASSERT_NE(result, nullptr);
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(result, nullptr);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), " The filter is longer than the series: it needs " + std::to_string(reach) +
                                         " values, the series has " + std::to_string(c.n) +
                                         " - no value could be filtered ");
        }
    }
    // A series of missing values only has nothing to filter.
    SeriesOwner empty(series_builders::Make(1951, {M, M, M}));
    Series result = nullptr;
    std::vector<std::string> lines;
    // An all-missing series is refused even with the ends kept.
    EXPECT_FALSE(FiltrLow(Options(FilterMovingAverage, 3, 0, false), empty.get(), result, lines));
    EXPECT_EQ(result, nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), " No values to filter ");
}

TEST(FilterSeries, StopRequestEndsTheWork) {
    SeriesOwner source(series_builders::Make(1900, Noise(2000, 2)));
    FilterOptions o = Options(FilterBandDirect, 100, 2);
    // A Stop callback that always returns true must make FiltrBand give up: it returns false and
    // leaves no result. The 2000 values and T=100 make the work long enough for the callback to be
    // consulted.
    o.Stop = [] { return true; };
    Series result = nullptr;
    std::vector<std::string> lines;
    EXPECT_FALSE(FiltrBand(o, source.get(), result, lines));
    EXPECT_EQ(result, nullptr);
}

} // namespace

namespace {

// Every filtered value a number or the missing-value code.
void ExpectNoUndefinedValues(Series result, const char* what) {
    // Both the input x and the filtered y of every node must be finite.
    for (const auto& n : series_builders::Nodes(result)) {
        EXPECT_TRUE(std::isfinite(n.y)) << what << " at " << n.index;
        EXPECT_TRUE(std::isfinite(n.x)) << what << " at " << n.index;
    }
}

} // namespace

// Values near the top of the number range: what the filters can express they
// give exactly as for smaller values (the filters are linear), what they
// cannot becomes the missing-value code; never an infinity or a NaN.
TEST(FilterSeries, ValuesNearTheTopOfTheRangeGiveNumbersOrTheMissingCode) {
    // Noise with mean 0 and standard deviation 2; the same series is filtered unscaled and scaled
    // by each factor.
    const Vec unit = Noise(60, 11, 0.0);  // about -6..6
    struct Case {
        uint8_t type;
        double t, t2;
    };
    const Case cases[] = {{FilterHighPassGauss, 10, 20}, {FilterLowPassGauss, 10, 20},
                          {FilterBinomial, 9, 20},       {FilterMovingAverage, 5, 20},
                          {FilterBandDifferenced, 5, 15}, {FilterBandDirect, 5, 2}};
    for (double scale : {1e300, 1e307, 2.5e307}) {
        Vec big = unit;
        for (double& v : big) v *= scale;
        SeriesOwner small(series_builders::Make(1901, unit));
        SeriesOwner source(series_builders::Make(1901, big));
        for (const Case& c : cases) {
            for (bool ends : {true, false}) {
                SCOPED_TRACE(::testing::Message() << int(c.type) << " at " << scale << (ends ? " ends missing" : ""));
                const FilterOptions o = Options(c.type, c.t, c.t2, ends);
                Series a = nullptr, b = nullptr;
                std::vector<std::string> lines;
                const bool band = c.type == FilterBandDifferenced || c.type == FilterBandDirect;
                ASSERT_TRUE(band ? FiltrBand(o, source.get(), a, lines) : FiltrLow(o, source.get(), a, lines));
                ASSERT_TRUE(band ? FiltrBand(o, small.get(), b, lines) : FiltrLow(o, small.get(), b, lines));
                SeriesOwner big_(a), small_(b);
                ExpectNoUndefinedValues(a, "filtered");
                const auto got = series_builders::Nodes(a), want = series_builders::Nodes(b);
                ASSERT_EQ(got.size(), want.size());
                int kept = 0;
                for (size_t i = 0; i < got.size(); ++i) {
                    // A missing code in the unscaled result must also be missing in the scaled
                    // one.
                    if (want[i].y == M) {
                        EXPECT_EQ(got[i].y, M) << i;
                        continue;
                    }
                    if (got[i].y == M) continue;  // beyond what a real holds
                    ++kept;
                    // Scaled results divided by the scale must match the unscaled ones, with a
                    // tolerance of 1e-9 relative to 1+|want|.
                    EXPECT_NEAR(got[i].y / scale, want[i].y, 1e-9 * (1 + std::abs(want[i].y))) << i;
                }
                // At 1e300 a scaled sum stays within range, so at least one value must come
                // through as a number.
                if (scale == 1e300) {
                    EXPECT_GT(kept, 0);  // 1e300 is far from the end of the range
                }
            }
        }
    }
}
