// Statistics of values near the top of the number range (station values of
// 1e300 or 1.7e308, a unit error or a fill code): every result that a real
// can hold comes out as that real, checked against twins in long double,
// whose range makes the plain formulas safe, or against the same values at an
// ordinary scale; a result no real holds prints as the missing-value code.

#include "core/characteristics.h"
#include "core/descriptive.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>
#include <limits>
#include <vector>

using series_builders::Make;

namespace {

// Checks that descriptive statistics, trends, correlations, randomness measures and the
// characteristics reports stay finite and correct when series values sit near the top of the
// double range. stationValues builds one shifted wave of values at any scale. twinOf computes that
// wave's mean, deviation, slope and skew in long double, and expectClose compares a routine's
// double result with such a twin by relative tolerance. Each test builds series with Make and
// keep, runs the routines at several scales, and compares against the twin or against the same
// data at scale 1. The report calls need ws.SeriesMode set first, and their lines are then
// searched by prefix.
class HugeValuesTest : public testing_support::SeriesHomeTest {};

// n values around `base` with a shift after the middle: the largest is
// 1.7 base.
std::vector<double> stationValues(double base, int n) {
    std::vector<double> v;
    // The factor is 1 + 0.3 sin(1.7 i), plus 0.4 from position n/2 on, so it stays within 0.7 to
    // 1.7. With base 1e308 the top value stays under the largest double, about 1.797e308. For n =
    // 3, n/2 is 1 and the factors are 1.0, 1.6975 and 1.3233.
    for (int i = 0; i < n; ++i) v.push_back(base * (1.0 + 0.3 * std::sin(i * 1.7) + (i >= n / 2 ? 0.4 : 0.0)));
    return v;
}

struct Twin {
    long double mean = 0, sd = 0, slope = 0, skew = 0;
};

// Computes the reference statistics with the plain textbook sums: the mean, the deviation with
// divisor n − divisorLess, the sample skewness n·Σd³/((n−1)(n−2)s³) with s always on n − 1, and
// the least-squares slope against times 1..n. It needs at least three values, since the skew
// divides by n − 2.
Twin twinOf(const std::vector<double>& v, double divisorLess) {
    Twin t;
    const long double n = v.size();
    for (double x : v) t.mean += x;
    t.mean /= n;
    long double ss = 0, s3 = 0, stx = 0, stt = 0;
    // Times run 1..n, so their mean is (n + 1)/2. For n = 3 it is 2, the weights of the slope sum
    // are −1, 0 and 1, stt is 2, and the slope is (v3 − v1)/2.
    const long double tbar = (n + 1) / 2;
    for (size_t i = 0; i < v.size(); ++i) {
        const long double d = v[i] - t.mean;
        ss += d * d;
        s3 += d * d * d;
        stx += (i + 1 - tbar) * v[i];
        stt += (i + 1 - tbar) * (i + 1 - tbar);
    }
    // A divisorLess of 1 gives the divisor n − 1 and 0 gives n; the caller picks it from Stat_Pop,
    // so the twin follows the same setting as the routines under test.
    t.sd = std::sqrt(ss / (n - divisorLess));
    const long double s = std::sqrt(ss / (n - 1));
    // The skew does not use t.sd, so it is the same whichever divisor the deviation takes.
    t.skew = n * s3 / ((n - 1) * (n - 2) * s * s * s);
    t.slope = stx / stt;
    return t;
}

// Finiteness is asserted first, so an overflow shows as such rather than as a huge difference; a
// failed ASSERT returns from this helper only, and the test goes on. The bound |got − want| ≤
// relative·|want| admits only an exact zero when want is zero.
void expectClose(double got, long double want, double relative, const char* what) {
    ASSERT_TRUE(std::isfinite(got)) << what << " " << got;
    EXPECT_LE(std::fabs((long double)got - want), relative * std::fabs(want)) << what << " " << got << " " << double(want);
}

} // namespace

TEST_F(HugeValuesTest, MeansDeviationsTrendsAndExtremesStayReals) {
    // Scales 1 and 12.5 check the ordinary case; the others put the values near the top in both
    // signs.
    for (const double base : {1.0, 12.5, 1e300, -1e300, 1e308, -1e308}) {
        for (const int n : {3, 60, 720}) {
            SCOPED_TRACE(testing::Message() << base << " x " << n);
            const std::vector<double> v = stationValues(base, n);
            Series s = keep(Make(1951, v));
            const Twin t = twinOf(v, Stat_Pop ? 1.0 : 0.0);
            // Prumer_rozpt is checked over positions 1 to n, with selector 1 against the mean and
            // selector 3 against the deviation.
            expectClose(Prumer_rozpt(0, 1, 1, n, s), t.mean, 1e-13, "mean");
            expectClose(Prumer_rozpt(0, 3, 1, n, s), t.sd, 1e-12, "deviation");
            const SeriesMoments m = MomentsOf(s);
            expectClose(m.Mean, t.mean, 1e-13, "moments mean");
            expectClose(m.SD, t.sd, 1e-12, "moments deviation");
            double b0 = 0, b1 = 0;
            LinRegrese(0, s, b0, b1);
            expectClose(b1, t.slope, 1e-11, "slope");
            // The fitted line passes through the mean time (n + 1)/2 and the mean value, so the
            // intercept is the mean less the slope times (n + 1)/2.
            expectClose(b0, t.mean - t.slope * (n + 1) / 2.0L, 1e-11, "intercept");
            double max = 0, min = 0;
            // The maximum and minimum are picked from the values themselves, so they must match
            // exactly rather than within a tolerance.
            GetMinNax(0, 1, s, max, min);
            EXPECT_EQ(max, *std::max_element(v.begin(), v.end()));
            EXPECT_EQ(min, *std::min_element(v.begin(), v.end()));

            // The characteristics report and its numbers.
            double mean = 0, sd = 0;
            std::vector<std::string> lines;
            // Charakt1 takes ws, so the mode it reports in is set before each call.
            ws.SeriesMode = 1;
            ASSERT_TRUE(Charakt1(s, s, 1, mean, sd, lines, ws));
            expectClose(mean, t.mean, 1e-13, "report mean");
            expectClose(sd, t.sd, 1e-12, "report deviation");
            // An infinite or NaN result would show as INF or NAN text or would widen a field, so
            // the lines are checked for both and for their length.
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find("INF"), std::string::npos) << line;
                EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
                EXPECT_LT(line.size(), 160u) << line;
            }
            // The skew line is looked for only in the 60- and 720-value series.
            if (n > 3) {
                const std::string skew = " Coefficient of Skew     : " + StatNumber(double(t.skew), 3, 1);
                EXPECT_NE(std::find(lines.begin(), lines.end(), skew), lines.end()) << skew;
            }
        }
    }
    // A series without values keeps the bounds that say so.
    Series none = keep(Make(1951, {Missing_Values}));
    double max = 0, min = 0;
    // With no value present, the maximum stays at −1e30 and the minimum at 1e30: bounds set the
    // wrong way round, so that any real value would have replaced them.
    GetMinNax(0, 1, none, max, min);
    EXPECT_EQ(max, -1e30);
    EXPECT_EQ(min, 1e30);
}

TEST_F(HugeValuesTest, AResultNoRealHoldsPrintsAsTheMissingCode) {
    // The deviation of +-1.7e308 is 2.4e308: beyond the largest real.
    const double top = 1.7e308;
    Series s = keep(Make(1951, {top, -top, top, -top}));
    EXPECT_EQ(FormatNumber(0, 4, Prumer_rozpt(0, 3, 1, 4, s), 1), "-999.0000");
    // The four values cancel in pairs, so their mean is exactly 0 and still prints as a number;
    // only the deviation falls to the missing code.
    EXPECT_EQ(FormatNumber(0, 4, Prumer_rozpt(0, 1, 1, 4, s), 1), "0.0000");
}

TEST_F(HugeValuesTest, CorrelationDoesNotDependOnTheScaleOfEitherColumn) {
    const std::vector<double> x = stationValues(1.0, 40);
    std::vector<double> y;
    for (int i = 0; i < 40; ++i) y.push_back(std::cos(i * 0.9) + 0.01 * i);
    const double plain = Korelace(keep(Make(1951, x, y)));
    for (const double a : {1e300, -1e308}) {
        for (const double b : {1.0, 1e305}) {
            std::vector<double> xs = x, ys = y;
            // At scale 1, stationValues peaks near 1.7, so dividing a by 1.7 keeps the largest |x|
            // near |a|, inside the double range even for a = −1e308.
            for (double& v : xs) v *= a / 1.7;
            for (double& v : ys) v *= b;
            const double r = Korelace(keep(Make(1951, xs, ys)));
            // Scaling one column by a negative number turns the correlation's sign; scaling by a
            // positive number leaves it unchanged.
            EXPECT_NEAR(r, a < 0 ? -plain : plain, 1e-12) << a << " " << b;
        }
    }
}

TEST_F(HugeValuesTest, TheTrendTestDoesNotDependOnTheScale) {
    const std::vector<double> v = stationValues(1.0, 60);
    const TimeTrend plain = TrendOnTime(keep(Make(1951, v)));
    // A zero T would shrink the relative tolerance 1e-9·|T| to nothing, so the reference must be
    // nonzero.
    ASSERT_NE(plain.T, 0.0);
    for (const double base : {1e300, -1e308}) {
        std::vector<double> huge = v;
        for (double& x : huge) x *= base;
        Series s = keep(Make(1951, huge));
        // Both forms of TrendOnTime, without and with the mean supplied, must give the scale-1
        // result.
        for (const TimeTrend& t : {TrendOnTime(s), TrendOnTime(s, Prumer_rozpt(0, 1, 1, 60, s))}) {
            // A negative scale flips the sign of the t value and leaves R² alone, while the slope
            // and the mean grow with the values.
            EXPECT_NEAR(t.T, base < 0 ? -plain.T : plain.T, 1e-9 * std::fabs(plain.T)) << base;
            EXPECT_NEAR(t.R2, plain.R2, 1e-12) << base;
            expectClose(t.B1, (long double)plain.B1 * base, 1e-9, "slope");
            expectClose(t.Mean, (long double)plain.Mean * base, 1e-12, "mean");
            // The variances are squares of 1e300 and more: no real holds them.
            EXPECT_FALSE(std::isfinite(t.Stot)) << base;
        }
    }
}

TEST_F(HugeValuesTest, SerialRandomnessDoesNotDependOnTheScale) {
    const std::vector<double> v = stationValues(1.0, 60);
    const SerialRandomness plain = SerialRandomnessOf(v);
    ASSERT_NE(plain.R1, 0.0);
    for (const double base : {1e300, -1e308}) {
        std::vector<double> huge = v;
        for (double& x : huge) x *= base;
        // The vector form and the series form must both reproduce the scale-1 measures.
        for (const SerialRandomness& r : {SerialRandomnessOf(huge), SerialRandomnessOf(keep(Make(1951, huge)))}) {
            EXPECT_NEAR(r.R1, plain.R1, 1e-12) << base;
            EXPECT_NEAR(r.V, plain.V, 1e-12) << base;
        }
    }
}

TEST_F(HugeValuesTest, TheTwoSeriesReportKeepsItsNumbers) {
    // A candidate and its reference near 1e300 and 1.7e308: the numbers that
    // do not depend on the scale are those of the same pairs at scale 1, the
    // others are in the units of the data.
    std::vector<double> x, y;
    for (int i = 0; i < 60; ++i) {
        x.push_back(1.0 + 0.3 * std::sin(i * 1.7));
        // y follows x, plus a cosine and a step of 0.4 from position 30 on, so the two columns
        // correlate without being equal.
        y.push_back(x.back() + 0.2 * std::cos(i * 0.9) + (i >= 30 ? 0.4 : 0.0));
    }
    // Scales both columns by the same base, builds the two-column series and returns its report
    // lines; m1, sd1 and cov come back through the references.
    auto report = [&](double base, double& m1, double& sd1, double& cov) {
        std::vector<double> xs = x, ys = y;
        for (double& v : xs) v *= base;
        for (double& v : ys) v *= base;
        Series s = keep(Make(1951, xs, ys, 1951));
        double m2 = 0, sd2 = 0;
        std::vector<std::string> lines;
        ws.SeriesMode = 2;
        EXPECT_TRUE(Charakt(1, 1, s, m1, m2, sd1, sd2, cov, lines, ws));
        return lines;
    };
    double m1 = 0, sd1 = 0, cov = 0;
    const std::vector<std::string> plain = report(1.0, m1, sd1, cov);
    auto line = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return l;
        return std::string("<none>");
    };
    // The top of y is about 1.9 at scale 1, so 0.6e308 puts it near 1.14e308, under the largest
    // double.
    for (const double base : {1e300, 0.6e308}) {
        SCOPED_TRACE(base);
        double bm1 = 0, bsd1 = 0, bcov = 0;
        const std::vector<std::string> big = report(base, bm1, bsd1, bcov);
        expectClose(bm1, (long double)m1 * base, 1e-13, "mean");
        expectClose(bsd1, (long double)sd1 * base, 1e-12, "deviation");
        EXPECT_FALSE(std::isfinite(bcov));  // base^2: no real holds it
        // These prefixes pick lines whose numbers are ratios or test statistics, which do not
        // change when both columns scale by the same base, so each whole line must equal its
        // scale-1 text.
        for (const char* scaleFree : {" Correlation  Coefficient", "   Coefficient of Variance", " Determination",
                                      "            Coefficient of Variance", ":                          T = ",
                                      "   Index of Determination"})
            EXPECT_EQ(line(big, scaleFree), line(plain, scaleFree)) << scaleFree;
        // The covariance is base² times its scale-1 value and must print as the missing code, not
        // as INF.
        EXPECT_EQ(line(big, " Covariance  : "), " Covariance  : " + StatNumber(Missing_Values, 3, 2));
        EXPECT_EQ(line(big, "1st Series> Arithmetic  Mean :  "),
                  "1st Series> Arithmetic  Mean :  " + StatNumber(double((long double)m1 * base), 3, 2));
        for (const std::string& l : big) {
            EXPECT_EQ(l.find("INF"), std::string::npos) << l;
            EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
            EXPECT_LT(l.size(), 200u) << l;
        }
    }
}

TEST_F(HugeValuesTest, AReferenceBesideAStationNearTheTopKeepsItsSpread) {
    // A reference of about 12 beside a candidate of about 1e300: the
    // reference's mean, deviation, variance and coefficient of variation are
    // those it has beside a candidate of ordinary size, and so is the
    // correlation of the two.
    std::vector<double> x, y;
    for (int i = 0; i < 60; ++i) {
        // x is about 12 with a spread of 0.3 and is never scaled; y, which holds 0.1·x, is the
        // column pushed to the top.
        x.push_back(12.0 + 0.3 * std::sin(i * 0.9));
        y.push_back(1.0 + 0.3 * std::sin(i * 1.7) + 0.1 * x.back() + (i >= 30 ? 0.4 : 0.0));
    }
    auto report = [&](double base) {
        std::vector<double> ys = y;
        for (double& v : ys) v *= base;
        Series s = keep(Make(1951, x, ys, 1951));
        double m1 = 0, m2 = 0, sd1 = 0, sd2 = 0, cov = 0;
        std::vector<std::string> lines;
        ws.SeriesMode = 2;
        EXPECT_TRUE(Charakt(1, 1, s, m1, m2, sd1, sd2, cov, lines, ws));
        return lines;
    };
    const std::vector<std::string> plain = report(1.0);
    auto after = [](const std::vector<std::string>& lines, const std::string& start, int k) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0 && i + size_t(k) < lines.size()) return lines[i + size_t(k)];
        return std::string("<none>");
    };
    // y reaches about 2.9 at scale 1, so 0.5e308 puts it near 1.5e308, under the largest double.
    for (const double base : {1e300, 0.5e308}) {
        SCOPED_TRACE(base);
        const std::vector<std::string> big = report(base);
        // The block of x's numbers, its header and the three lines after it, must read exactly as
        // it does beside the unscaled y.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(after(big, "1st Series>", k), after(plain, "1st Series>", k));
        // x's spread of 0.3·sin gives a deviation near 0.3/√2 ≈ 0.21. The line after the header
        // must therefore hold the first three characters of 0.2 as StatNumber prints it.
        EXPECT_NE(after(big, "1st Series>", 1).find(StatNumber(0.2, 3, 2).substr(0, 3)), std::string::npos)
            << after(big, "1st Series>", 1);
        EXPECT_EQ(after(big, " Correlation  Coefficient", 0), after(plain, " Correlation  Coefficient", 0));
        EXPECT_EQ(after(big, " Determination", 0), after(plain, " Determination", 0));
    }
}
