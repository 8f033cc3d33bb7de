// The correlation and spectral analyses against brute-force twins written
// straight from their definitions: every covariance a fresh double sum with
// its own segment means, the periodogram as a direct Fourier sum with sin and
// cos calls, the spectra with a cos call per term, the partial
// autocorrelations by solving the Yule-Walker equations. The fast code (lag
// products, running sums, cosine tables, FFTW) must agree to 1e-9 of the
// curve's scale on small fixtures, longer synthetic series and the shipped
// sample series.

#include "analysis/correlation_spectra.h"
#include "analysis/analysis_results.h"

#include "core/mesa.h"
#include "core/stat_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace k = analysis_kind;
using Vec = std::vector<double>;
constexpr double Pi = 3.14159265358979323846;

// ---- fixtures -------------------------------------------------------------

Vec Ar1(int n, double phi, unsigned seed, double level = 10.0) {
    // Seeding mt19937 makes every fixture repeat exactly between runs. gen() yields 32-bit
    // unsigned values, so dividing by 2^32 gives [0, 1), and subtracting 0.5 centres the noise in
    // [-0.5, 0.5).
    std::mt19937 gen(seed);
    Vec v;
    double e = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u = double(gen()) / 4294967296.0 - 0.5;
        // The AR(1) recursion e_t = phi e_(t-1) + u_t starts from e = 0, and level keeps the
        // values away from zero. Example with phi = 0.6: u = 0.2 gives e = 0.2 and value 10.2;
        // then u = -0.1 gives e = 0.12 - 0.1 = 0.02 and value 10.02.
        e = phi * e + u;
        v.push_back(level + e);
    }
    return v;
}

// Columns of a shipped sample file (year, then values).
std::vector<Vec> SampleColumns(const std::string& name) {
    // The root directory comes from the VEMTAR_EXAMPLES macro given to the build; the sample files
    // lie in its series folder.
    const auto file = std::filesystem::path(VEMTAR_EXAMPLES) / "series" / name;
    std::ifstream in(file);
    std::vector<Vec> columns;
    std::string line;
    // If the file cannot be opened, getline fails at once and no columns come back, so the
    // callers' .at(0) throws out_of_range instead of reading an empty vector.
    while (std::getline(in, line)) {
        std::istringstream row(line);
        double year, v;
        // The first number on each row is the year; it is read and dropped.
        row >> year;
        for (size_t c = 0; row >> v; ++c) {
            // Columns grow on demand, so a row with fewer values leaves the later columns shorter
            // than the earlier ones.
            if (columns.size() <= c) columns.resize(c + 1);
            columns[c].push_back(v);
        }
    }
    return columns;
}

std::vector<ValuePair> Pairs(const Vec& x, const Vec& y = {}) {
    std::vector<ValuePair> p;
    // With y empty, every pair carries 0.0 as its second value; the single-series kinds get their
    // input this way.
    for (size_t i = 0; i < x.size(); ++i) p.push_back({x[i], y.empty() ? 0.0 : y[i]});
    return p;
}

// ---- brute-force twins ----------------------------------------------------

double Mean(const Vec& v, size_t from, size_t count) {
    double s = 0;
    // Sums the half-open stretch [from, from + count).
    for (size_t i = from; i < from + count; ++i) s += v[i];
    return s / double(count);
}

// sum (p_t - mean p)(q_(t+lag) - mean q) over the overlap / (count - pop),
// each mean over its own stretch when own is set, else over the whole column.
double Cov(const Vec& p, const Vec& q, int lag, bool pop, bool own) {
    const int n = int(p.size());
    // Only n - lag pairs overlap at a given lag. Example: n = 12 and lag = 3 give len = 9, pairing
    // p[0..8] with q[3..11].
    const size_t len = size_t(n - lag);
    // With own set, p's mean covers its first len values and q's mean covers q[lag .. lag + len),
    // so each side is centred on its own stretch; otherwise both use whole-column means.
    const double mp = own ? Mean(p, 0, len) : Mean(p, 0, p.size());
    const double mq = own ? Mean(q, size_t(lag), len) : Mean(q, 0, q.size());
    double s = 0;
    for (size_t t = 0; t < len; ++t) s += (p[t] - mp) * (q[t + size_t(lag)] - mq);
    // With pop set the divisor is len - 1, otherwise len. A divisor of zero or less (len = 1 with
    // pop) yields 0 instead of a division.
    const double d = double(len) - (pop ? 1 : 0);
    return d <= 0 ? 0 : s / d;
}

double Sd(const Vec& v, size_t from, size_t count, bool pop) {
    // Uses the same divisor rule as Cov, so Sd(x)^2 equals Cov(x, x, 0, pop, false) for the whole
    // series, and the autocorrelation at lag 0 comes out as 1.
    const double m = Mean(v, from, count);
    double s = 0;
    for (size_t i = from; i < from + count; ++i) s += (v[i] - m) * (v[i] - m);
    const double d = double(count) - (pop ? 1 : 0);
    return d <= 0 ? 0 : std::sqrt(s / d);
}

// Trapezoid weights: the end lags 0 and M count half, every interior lag counts fully.
double W(int i, int M) { return i == 0 || i == M ? 0.5 : 1.0; }

Vec BruteRawBT(const Vec& c, int M) {
    Vec L(size_t(M) + 1);
    // L_k = (2/pi) sum_i W(i) c_i cos(pi k i / M) for k = 0..M. Example with M = 2: L_1 =
    // (2/pi)(0.5 c0 + c1 cos(pi/2) + 0.5 c2 cos(pi)) = (c0 - c2)/pi.
    for (int kk = 0; kk <= M; ++kk) {
        double s = 0;
        for (int i = 0; i <= M; ++i) s += W(i, M) * c[size_t(i)] * std::cos(Pi * kk * i / M);
        L[size_t(kk)] = 2 / Pi * s;
    }
    return L;
}

Vec BruteRawTukey(const Vec& c, int M) {
    Vec L(size_t(M) + 1);
    // The ends are built apart from the interior. At k = 0 every cosine is 1, and at k = M the
    // cosine cos(pi i) alternates in sign, which is why both lag sums are gathered here.
    double inner = 0, alternating = 0;
    for (int i = 1; i < M; ++i) {
        inner += c[size_t(i)];
        alternating += (i % 2 ? -1 : 1) * c[size_t(i)];
    }
    L[0] = (c[0] + c[size_t(M)]) / (2.0 * M) + inner / M;
    // The sign of c_M at k = M is (-1)^M. Example: c = {4, 1.5, -0.5} with M = 2 gives (4 - 0.5)/4
    // + (-1.5)/2 = 0.125, the value the quoted Tukey case expects.
    L[size_t(M)] = (c[0] + (M % 2 ? -1 : 1) * c[size_t(M)]) / (2.0 * M) + alternating / M;
    for (int kk = 1; kk < M; ++kk) {
        double s = 0;
        for (int i = 1; i < M; ++i) s += c[size_t(i)] * std::cos(Pi * kk * i / M);
        // The interior adds c_0/M, twice the cosine sum over lags 1..M-1, and c_M with sign
        // (-1)^k. With the same c and k = 1: 4/2 + 0 + 0.5/2 = 2.25.
        L[size_t(kk)] = c[0] / M + 2.0 / M * s + (kk % 2 ? -1 : 1) * c[size_t(M)] / M;
    }
    return L;
}

Vec Hamming(const Vec& L) {
    const size_t M = L.size() - 1;
    Vec s(L.size());
    // Each end mixes 0.54 of itself with 0.46 of its single neighbour, so the weights still sum to
    // 1. Needs at least two points (M >= 1).
    s[0] = 0.54 * L[0] + 0.46 * L[1];
    s[M] = 0.54 * L[M] + 0.46 * L[M - 1];
    // Interior points take the 0.23, 0.54, 0.23 three-point window.
    for (size_t i = 1; i < M; ++i) s[i] = 0.23 * L[i - 1] + 0.54 * L[i] + 0.23 * L[i + 1];
    return s;
}

Vec Hanning(const Vec& L) {
    const size_t M = L.size() - 1;
    Vec s(L.size());
    // The ends average with their one neighbour, and the interior uses weights 1/4, 1/2, 1/4.
    s[0] = (L[0] + L[1]) / 2;
    s[M] = (L[M - 1] + L[M]) / 2;
    for (size_t i = 1; i < M; ++i) s[i] = (L[i - 1] + 2 * L[i] + L[i + 1]) / 4;
    return s;
}

Vec AutoCov(const Vec& x, int M, bool pop) {
    Vec c;
    // Whole-column means (own = false) at every lag 0..M; c[0] is the variance under the same
    // divisor.
    for (int i = 0; i <= M; ++i) c.push_back(Cov(x, x, i, pop, false));
    return c;
}

// Partial autocorrelation k: the last coefficient of the AR(k) fit from the
// Yule-Walker equations, solved by Gaussian elimination.
double YuleWalkerLast(const Vec& r, int order) {
    const int n = order;
    // Builds the augmented system: a Toeplitz matrix with entries r_|i-j| and right side r_(i+1)
    // in column n. r must hold order + 1 entries.
    std::vector<Vec> a(size_t(n), Vec(size_t(n) + 1));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[size_t(i)][size_t(j)] = r[size_t(std::abs(i - j))];
        a[size_t(i)][size_t(n)] = r[size_t(i) + 1];
    }
    for (int col = 0; col < n; ++col) {
        // Partial pivoting moves the row with the largest magnitude in this column to the pivot
        // place, so the division below does not use a small pivot.
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[size_t(row)][size_t(col)]) > std::fabs(a[size_t(pivot)][size_t(col)])) pivot = row;
        std::swap(a[size_t(col)], a[size_t(pivot)]);
        // Gauss-Jordan: every other row, above and below, is cleared, so the matrix ends diagonal
        // and each unknown can be read off directly.
        for (int row = 0; row < n; ++row) {
            if (row == col) continue;
            const double f = a[size_t(row)][size_t(col)] / a[size_t(col)][size_t(col)];
            for (int j = col; j <= n; ++j) a[size_t(row)][size_t(j)] -= f * a[size_t(col)][size_t(j)];
        }
    }
    // The last unknown is the partial autocorrelation of this order. For order 1 the system is
    // r0·phi = r1 with r0 = 1, so it returns r1 itself.
    return a[size_t(n - 1)][size_t(n)] / a[size_t(n - 1)][size_t(n - 1)];
}

// ---- comparisons ----------------------------------------------------------

Vec Ys(const AnalysisCurve& c) {
    Vec v;
    // Keeps the order of the curve's points.
    for (const AnalysisPoint& p : c.Points) v.push_back(p.Y);
    return v;
}
Vec Xs(const AnalysisCurve& c) {
    Vec v;
    for (const AnalysisPoint& p : c.Points) v.push_back(p.X);
    return v;
}

// Agreement to 1e-9 of the larger magnitude of the expected curve (at least 1e-9).
void ExpectCurve(const Vec& got, const Vec& want, const std::string& what) {
    // ASSERT returns from this helper on a size mismatch, so the loop below never indexes past the
    // end of the shorter vector.
    ASSERT_EQ(got.size(), want.size()) << what;
    double scale = 1.0;
    // Example: want = {0.2, -3.5} gives scale 3.5 and tolerance 3.5e-9; a curve whose magnitudes
    // all stay below 1 keeps the 1e-9 absolute floor.
    for (double w : want) scale = std::max(scale, std::fabs(w));
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * scale) << what << " at " << i;
}

AnalysisComputation Compute(uint8_t kind, const std::vector<ValuePair>& values, int M, bool pop = true,
                        bool frequencies = true, bool negative = true, int F = 50) {
    // The defaults are pop divisors, frequency axis, negative shifts and 50 MESA frequencies; each
    // test overrides only what it needs.
    AnalysisOptions o;
    o.LagM = M;
    o.FreqCount = F;
    o.StatPop = pop;
    o.UseFrequencies = frequencies;
    o.NegativeLags = negative;
    AnalysisComputation c;
    // EXPECT rather than ASSERT, so the caller still receives the result and reports its own
    // mismatches. The kind is printed through int because a uint8_t would stream as a character.
    EXPECT_EQ(AnalysisCompute(kind, values, o, c), AnalysisStatus::Done) << int(kind);
    return c;
}

void ExpectNoUndefined(const AnalysisComputation& c, const std::string& what) {
    // Checks every curve a computation fills. Empty curves pass without any check.
    for (const AnalysisCurve* curve : {&c.Result, &c.Level, &c.Limits[0], &c.Limits[1], &c.Limits[2]})
        for (const AnalysisPoint& p : curve->Points) {
            EXPECT_TRUE(std::isfinite(p.X)) << what;
            EXPECT_TRUE(std::isfinite(p.Y)) << what;
        }
}

struct OneSeriesCase {
    const char* name;
    Vec x;
    // The lag limit M, and whether pop divisors apply to every covariance and standard deviation.
    int M;
    bool pop;
};

std::vector<OneSeriesCase> OneSeriesCases() {
    const Vec small = {10.1, 9.8, 10.3, 10.0, 9.9, 11.2, 11.0, 11.4, 10.9, 11.3, 11.1, 10.8};
    const std::vector<Vec> annual = SampleColumns("annual_temperature.txt");
    const std::vector<Vec> monthly = SampleColumns("monthly_temperature.txt");
    // The cases cover even and odd lengths, positive and negative phi, both divisor choices and
    // the shipped series. Each M stays at or below N/2.
    return {
        {"small fixture", small, 5, true},
        {"small fixture, population divisors", small, 6, false},
        {"AR(1), 200 values", Ar1(200, 0.6, 7), 40, true},
        {"AR(1), 301 values (odd)", Ar1(301, -0.3, 11), 60, true},
        {"annual sample series", annual.at(0), 16, true},
        {"monthly sample series", monthly.at(0), 96, true},
    };
}

TEST(SpectralAnalysis, OneSeriesKindsAgreeWithTheirDefinitions) {
    for (const OneSeriesCase& tc : OneSeriesCases()) {
        SCOPED_TRACE(tc.name);
        const Vec& x = tc.x;
        const int N = int(x.size()), M = tc.M;
        const std::vector<ValuePair> values = Pairs(x);
        // c and s share the divisor choice, so r_i = c_i / s^2 gives r_0 = c_0 / c_0 = 1.
        const Vec c = AutoCov(x, M, tc.pop);
        const double s = Sd(x, 0, x.size(), tc.pop);

        // Autocorrelation and its limits.
        AnalysisComputation acf = Compute(k::Autocorrelation, values, M, tc.pop, false);
        Vec r, lower, upper, lags;
        for (int i = 0; i <= M; ++i) {
            r.push_back(c[size_t(i)] / (s * s));
            // Limits (-1 ± 1.645 sqrt(N - i - 2)) / (N - i - 1). Example N = 12, i = 5: (-1 ±
            // 3.678)/6 gives about -0.780 and 0.446.
            lower.push_back((-1 - 1.645 * std::sqrt(N - i - 2.0)) / (N - i - 1.0));
            upper.push_back((-1 + 1.645 * std::sqrt(N - i - 2.0)) / (N - i - 1.0));
            lags.push_back(i);
        }
        ExpectCurve(Ys(acf.Result), r, "autocorrelation");
        ExpectCurve(Xs(acf.Result), lags, "lags");
        ExpectCurve(Ys(acf.Limits[1]), lower, "lower limit");
        ExpectCurve(Ys(acf.Limits[2]), upper, "upper limit");
        // Tighter than ExpectCurve, because lag 0 is the variance divided by itself.
        EXPECT_NEAR(acf.Result.Points[0].Y, 1.0, 1e-12);

        // Partial autocorrelation from the Yule-Walker equations.
        AnalysisComputation pacf = Compute(k::PartialAutocorrelation, values, M, tc.pop, false);
        Vec partial;
        // Orders 1..M; the partial curve has no lag-0 point, hence the Index check of 1 below.
        for (int order = 1; order <= M; ++order) partial.push_back(YuleWalkerLast(r, order));
        ExpectCurve(Ys(pacf.Result), partial, "partial autocorrelation");
        EXPECT_EQ(pacf.Result.Points.front().Index, 1);

        // Periodogram: direct Fourier sums of the raw values, M = N.
        AnalysisComputation per = Compute(k::Periodogram, values, N, tc.pop);
        Vec I, f;
        for (int i = 1; i <= N / 2; ++i) {
            const double omega = 2 * Pi * i / N;
            double a = 0, b = 0;
            for (int t = 1; t <= N; ++t) {
                a += x[size_t(t - 1)] * std::sin(t * omega);
                b += x[size_t(t - 1)] * std::cos(t * omega);
            }
            a *= 2.0 / N;
            b *= 2.0 / N;
            // I = (a^2 + b^2)/2 with a and b scaled by 2/N, i.e. 2(S^2 + C^2)/N^2. This is the
            // same value the later periodogram test computes with t starting at 0.
            I.push_back((a * a + b * b) / 2);
            f.push_back(double(i) / N);
        }
        ExpectCurve(Ys(per.Result), I, "periodogram");
        ExpectCurve(Xs(per.Result), f, "periodogram frequencies");

        // Tukey and Blackman-Tukey with white and red noise.
        for (uint8_t kind : {k::TukeySpectrum, k::BlackmanTukeySpectrum}) {
            SCOPED_TRACE(int(kind));
            for (bool frequencies : {true, false}) {
                AnalysisComputation ps = Compute(kind, values, M, tc.pop, frequencies);
                // Tukey pairs with the Hanning window and Blackman-Tukey with Hamming.
                const Vec sm = kind == k::TukeySpectrum ? Hanning(BruteRawTukey(c, M)) : Hamming(BruteRawBT(c, M));
                ExpectCurve(Ys(ps.Result), sm, "smoothed spectrum");
                double inner = 0;
                for (int i = 1; i < M; ++i) inner += sm[size_t(i)];
                // A is the trapezoid mean of the smoothed spectrum over 0..M: the end values count
                // half, and the total is divided by M.
                const double A = ((sm[0] + sm[size_t(M)]) / 2 + inner) / M;
                ExpectCurve(Ys(ps.Level), {A, A}, "white noise");
                // The white-noise level is a two-point horizontal line from 0 to 0.5 on the
                // frequency axis, or from 0 to M in harmonics.
                ExpectCurve(Xs(ps.Level), {0.0, frequencies ? 0.5 : double(M)}, "white-noise ends");
                const double r1 = c[1] / c[0];
                // Example N = 100, M = 20: nu = (200 - 10)/20 = 9.5. Under the default rounding
                // mode, nearbyint sends the tie to even, giving df = 10.
                const double nu = (2.0 * N - M / 2.0) / M;
                const int df = int(std::nearbyint(nu));
                Vec red, lo, hi, xs;
                for (int i = 0; i <= M; ++i) {
                    // Red-noise shape from the lag-one correlation r1. With r1 = 0 it is flat at
                    // A. With r1 = 0.5 it is 3A at i = 0 and A/3 at i = M.
                    const double R = (1 - r1 * r1) * A / (1 + r1 * r1 - 2 * r1 * std::cos(Pi * i / M));
                    red.push_back(R);
                    lo.push_back(R * ChiSquareCritical(df, 95) / nu);
                    hi.push_back(R * ChiSquareCritical(df, 5) / nu);
                    // Harmonic i sits at frequency i/(2M), reaching 0.5 at i = M.
                    xs.push_back(frequencies ? i / (2.0 * M) : i);
                }
                ExpectCurve(Ys(ps.Limits[0]), red, "red noise");
                ExpectCurve(Ys(ps.Limits[1]), lo, "red noise, lower limit");
                ExpectCurve(Ys(ps.Limits[2]), hi, "red noise, upper limit");
                ExpectCurve(Xs(ps.Result), xs, "frequencies or harmonics");
            }
        }
    }
}

TEST(SpectralAnalysis, MesaSpectrumCarriesItsWhiteNoiseAndNinetyFivePercentLevels) {
    const Vec x = Ar1(240, 0.5, 3);
    const int M = 24, F = 96;
    // Uses pop divisors, the frequency axis, negative shifts and F = 96 frequencies.
    AnalysisComputation c = Compute(k::MesaSpectrum, Pairs(x), M, true, true, true, F);
    SeriesCursor cursor;
    // Builds a linked series with Vytvor and Vloz to feed Mespek the same 240 values; the header's
    // Index is set to the value count before the call.
    Vytvor(0, ValuePair{1900, 0.1}, cursor);
    SeriesOwner series(cursor.Current);
    for (size_t i = 0; i < x.size(); ++i) Vloz(int32_t(i + 1), ValuePair{x[i], 0}, cursor);
    series.get()->Index = int32_t(x.size());
    SeriesOwner spectrum;
    double P = 0;
    Mespek(series.get(), M, F, spectrum.ref(), P);
    Vec want;
    // Starts at the node after the head, so the head itself is never read as a spectrum value.
    for (SeriesNode* n = spectrum.get()->Next; n; n = n->Next) want.push_back(n->Y);
    ExpectCurve(Ys(c.Result), want, "spectrum");
    // Q = (1 + 1.645 sqrt(2M/N)) P. With M = 24 and N = 240, sqrt(0.2) ≈ 0.447, so Q ≈ 1.736 P.
    // The Level curve carries Q, and Limits[0] carries P itself.
    const double Q = (1 + 1.645 * std::sqrt(2.0 * M / 240)) * P;
    ExpectCurve(Ys(c.Level), {Q, Q}, "95% level");
    ExpectCurve(Ys(c.Limits[0]), {P, P}, "white noise");
    ExpectCurve(Xs(c.Level), {0.0, 0.5}, "level ends");
}

struct TwoSeriesCase {
    const char* name;
    Vec x, y;
    int M;
    bool pop;
};

std::vector<TwoSeriesCase> TwoSeriesCases() {
    const std::vector<Vec> two = SampleColumns("annual_two_columns.txt");
    Vec x = Ar1(160, 0.5, 21), y = Ar1(160, 0.2, 22, 5.0);
    // y picks up 0.7 of x's previous deviation from its level 10, so the cross-correlation should
    // peak at shift +1, which pairs x_t with y_(t+1).
    for (size_t i = 1; i < y.size(); ++i) y[i] += 0.7 * (x[i - 1] - 10.0);  // y follows x by one step
    return {
        {"small pairs", {1.2, 0.7, 1.9, 1.1, 0.4, 1.6, 2.2, 1.0, 0.8, 1.5, 1.9, 1.3},
         {3.1, 3.3, 2.8, 3.9, 3.2, 2.7, 3.6, 4.1, 3.0, 2.9, 3.5, 3.8}, 5, true},
        {"lagged AR pairs", x, y, 30, true},
        {"lagged AR pairs, population divisors", x, y, 25, false},
        {"sample pair file", two.at(0), two.at(1), 12, true},
    };
}

TEST(SpectralAnalysis, CrossCorrelationCorrelatesEachShiftOverItsOwnOverlap) {
    for (const TwoSeriesCase& tc : TwoSeriesCases()) {
        SCOPED_TRACE(tc.name);
        const int N = int(tc.x.size()), M = tc.M;
        auto r = [&](const Vec& p, const Vec& q, int lag) {
            const size_t len = size_t(N - lag);
            // Each standard deviation covers only its own overlap stretch. Either being zero gives
            // a correlation of 0 rather than a division by zero.
            const double sp = Sd(p, 0, len, tc.pop), sq = Sd(q, size_t(lag), len, tc.pop);
            return sp == 0 || sq == 0 ? 0.0 : Cov(p, q, lag, tc.pop, true) / (sp * sq);
        };
        Vec want, xs, upper;
        // Negative shifts come first, from -M up to -1, each computed as y_t against x_(t+J);
        // shifts 0..M follow, so the curve has 2M + 1 points.
        for (int J = M; J >= 1; --J) {
            want.push_back(r(tc.y, tc.x, J));  // y_t against x_(t+J)
            xs.push_back(-J);
            // The limit depends only on |shift|, so both halves use the same formula.
            upper.push_back((-1 + 1.645 * std::sqrt(N - J - 2.0)) / (N - J - 1.0));
        }
        for (int i = 0; i <= M; ++i) {
            want.push_back(r(tc.x, tc.y, i));
            xs.push_back(i);
            upper.push_back((-1 + 1.645 * std::sqrt(N - i - 2.0)) / (N - i - 1.0));
        }
        AnalysisComputation c = Compute(k::CrossCorrelation, Pairs(tc.x, tc.y), M, tc.pop, false);
        ExpectCurve(Ys(c.Result), want, "cross-correlation");
        ExpectCurve(Xs(c.Result), xs, "shifts");
        ExpectCurve(Ys(c.Limits[2]), upper, "upper limit");
        AnalysisComputation positive = Compute(k::CrossCorrelation, Pairs(tc.x, tc.y), M, tc.pop, false, false);
        // Without negative shifts the curve must equal the tail from index M, where shift 0 sits.
        ExpectCurve(Ys(positive.Result), Vec(want.begin() + M, want.end()), "without negative shifts");
    }
}

TEST(SpectralAnalysis, CrossSpectralKindsAgreeWithTheirDefinitions) {
    for (const TwoSeriesCase& tc : TwoSeriesCases()) {
        SCOPED_TRACE(tc.name);
        const int N = int(tc.x.size()), M = tc.M;
        const std::vector<ValuePair> values = Pairs(tc.x, tc.y);
        Vec a, b;
        for (int i = 0; i <= M; ++i) {
            // a_i pairs x_t with y_(t+i), and b_i pairs y_t with x_(t+i); both use whole-column
            // means.
            a.push_back(Cov(tc.x, tc.y, i, tc.pop, false));
            b.push_back(Cov(tc.y, tc.x, i, tc.pop, false));
        }
        Vec C(size_t(M) + 1), Q(size_t(M) + 1);
        for (int kk = 0; kk <= M; ++kk) {
            double sc = 0, sq = 0;
            for (int i = 0; i <= M; ++i) {
                // The co-spectrum uses the even part a + b with cosines, and the quadrature
                // spectrum the odd part a - b with sines. Dividing by pi instead of 2/pi accounts
                // for adding both directions.
                sc += W(i, M) * (a[size_t(i)] + b[size_t(i)]) * std::cos(Pi * kk * i / M);
                sq += W(i, M) * (a[size_t(i)] - b[size_t(i)]) * std::sin(Pi * kk * i / M);
            }
            C[size_t(kk)] = sc / Pi;
            Q[size_t(kk)] = sq / Pi;
        }
        // Both cross-spectra take the same Hamming window as the auto spectra they are compared
        // with.
        C = Hamming(C);
        Q = Hamming(Q);
        const Vec Px = Hamming(BruteRawBT(AutoCov(tc.x, M, tc.pop), M));
        const Vec Py = Hamming(BruteRawBT(AutoCov(tc.y, M, tc.pop), M));

        Vec amplitude, phase, coherency, px, py, polarX, polarY;
        double sumX = 0, sumY = 0;
        for (int i = 0; i <= M; ++i) {
            const size_t j = size_t(i);
            amplitude.push_back(std::sqrt(C[j] * C[j] + Q[j] * Q[j]));
            // atan, not atan2, keeps the phase in (-pi/2, pi/2) and gives 0 when C is 0. Hence
            // polar X = |C| and polar Y = Q·sign(C). Example C = -3, Q = 4: amplitude 5, phase ≈
            // -0.927, polar (3, -4).
            phase.push_back(C[j] == 0 ? 0 : std::atan(Q[j] / C[j]));
            polarX.push_back(amplitude.back() * std::cos(phase.back()));
            polarY.push_back(amplitude.back() * std::sin(phase.back()));
            // Squared cross amplitude over the product of the two auto spectra, clamped to [0, 1].
            coherency.push_back(std::clamp((C[j] * C[j] + Q[j] * Q[j]) / (Px[j] * Py[j]), 0.0, 1.0));
            sumX += Px[j];
            sumY += Py[j];
        }
        for (int i = 0; i <= M; ++i) {
            // Each spectrum is divided by its own sum, so each set of values adds up to 100.
            px.push_back(100 * Px[size_t(i)] / sumX);
            py.push_back(100 * Py[size_t(i)] / sumY);
        }
        ExpectCurve(Ys(Compute(k::CoSpectrum, values, M, tc.pop).Result), C, "co-spectrum");
        ExpectCurve(Ys(Compute(k::QuadratureSpectrum, values, M, tc.pop).Result), Q, "quadrature spectrum");
        ExpectCurve(Ys(Compute(k::Amplitude, values, M, tc.pop).Result), amplitude, "amplitude");
        ExpectCurve(Ys(Compute(k::PhaseAngle, values, M, tc.pop).Result), phase, "phase");
        AnalysisComputation cross = Compute(k::CrossSpectrum, values, M, tc.pop);
        // The cross spectrum packs the co part into X and the quadrature part into Y.
        ExpectCurve(Xs(cross.Result), C, "cross spectrum, co part");
        ExpectCurve(Ys(cross.Result), Q, "cross spectrum, quadrature part");
        AnalysisComputation polar = Compute(k::CrossSpectrumPolar, values, M, tc.pop);
        ExpectCurve(Xs(polar.Result), polarX, "polar cross spectrum X");
        ExpectCurve(Ys(polar.Result), polarY, "polar cross spectrum Y");
        AnalysisComputation coh = Compute(k::Coherency, values, M, tc.pop);
        ExpectCurve(Ys(coh.Result), coherency, "coherency");
        // Example nu = 9.5: K = 1/8.5 ≈ 0.118, so the 95% line is sqrt(1 - 0.05^K) ≈ 0.545 and the
        // 99% line sqrt(1 - 0.01^K) ≈ 0.647.
        const double nu = (2.0 * N - M / 2.0) / M, K = 1 / (nu - 1);
        ExpectCurve(Ys(coh.Limits[1]), {std::sqrt(1 - std::pow(0.01, K)), std::sqrt(1 - std::pow(0.01, K))}, "99% line");
        ExpectCurve(Ys(coh.Limits[2]), {std::sqrt(1 - std::pow(0.05, K)), std::sqrt(1 - std::pow(0.05, K))}, "95% line");
        AnalysisComputation both = Compute(k::BothSpectraBT, values, M, tc.pop);
        // The per-cent spectra sit in Limits[1] and Limits[2], and the Result pairs them point for
        // point.
        ExpectCurve(Ys(both.Limits[1]), px, "first spectrum in per cent");
        ExpectCurve(Ys(both.Limits[2]), py, "second spectrum in per cent");
        ExpectCurve(Xs(both.Result), px, "pairs, first");
        ExpectCurve(Ys(both.Result), py, "pairs, second");
    }
}

TEST(SpectralAnalysis, BothMesaSpectraArePerCentOfTheirSums) {
    const Vec x = Ar1(120, 0.5, 5), y = Ar1(120, -0.4, 6);
    const int M = 12, F = 40;
    AnalysisComputation c = Compute(k::BothSpectraMesa, Pairs(x, y), M, true, true, true, F);
    // The MESA curves carry F + 1 points, one more than the frequency count.
    ASSERT_EQ(c.Result.Points.size(), size_t(F + 1));
    for (const AnalysisCurve* s : {&c.Limits[1], &c.Limits[2]}) {
        double sum = 0;
        for (double v : Ys(*s)) sum += v;
        // Each per-cent spectrum sums to 100 up to rounding.
        EXPECT_NEAR(sum, 100.0, 1e-9);
    }
    ExpectCurve(Xs(c.Result), Ys(c.Limits[1]), "pairs, first");
    ExpectCurve(Ys(c.Result), Ys(c.Limits[2]), "pairs, second");
    EXPECT_EQ(c.Result.Points.front().Index, 1);
    // The pair curve shares its header index with the first per-cent spectrum.
    EXPECT_EQ(c.Result.HeaderIndex, c.Limits[1].HeaderIndex);
}

// y = x: the cross-correlation at shift 0 is 1, the quadrature spectrum and
// the phase vanish, the amplitude is the spectrum itself and the coherency 1.
TEST(SpectralAnalysis, IdenticalColumnsGiveUnitCorrelationZeroPhaseAndFullCoherency) {
    const Vec x = Ar1(150, 0.4, 9);
    const std::vector<ValuePair> values = Pairs(x, x);
    const int M = 20;
    AnalysisComputation cc = Compute(k::CrossCorrelation, values, M, true, false);
    // Negative shifts fill indices 0..M-1, so shift 0 sits at index M.
    EXPECT_NEAR(cc.Result.Points[size_t(M)].Y, 1.0, 1e-12);
    EXPECT_EQ(cc.Result.Points[size_t(M)].X, 0.0);
    for (double q : Ys(Compute(k::QuadratureSpectrum, values, M).Result)) EXPECT_NEAR(q, 0.0, 1e-12);
    for (double p : Ys(Compute(k::PhaseAngle, values, M).Result)) EXPECT_NEAR(p, 0.0, 1e-12);
    const Vec spectrum = Ys(Compute(k::BlackmanTukeySpectrum, values, M).Result);
    // With y = x, a = b, so C equals the Blackman-Tukey spectrum term by term and Q is 0. The
    // amplitude is then |C|, and the coherency C^2/(C·C) = 1.
    ExpectCurve(Ys(Compute(k::Amplitude, values, M).Result), spectrum, "amplitude = spectrum");
    for (double c : Ys(Compute(k::Coherency, values, M).Result)) EXPECT_NEAR(c, 1.0, 1e-9);
}

// The numbers quoted for small cases.
TEST(SpectralAnalysis, QuotedSmallCases) {
    // N = 10, M = 5: the limits at k = 5, and r0 = 1.
    const Vec ten = {3, 5, 4, 6, 8, 7, 9, 8, 10, 12};
    AnalysisComputation acf = Compute(k::Autocorrelation, Pairs(ten), 5, true, false);
    // N = 10 and lag 5 give N - k - 2 = 3 and N - k - 1 = 4. Both sides use the same formula, so
    // 1e-15 suffices.
    EXPECT_NEAR(acf.Limits[1].Points[5].Y, (-1 - 1.645 * std::sqrt(3.0)) / 4, 1e-15);
    EXPECT_NEAR(acf.Limits[2].Points[5].Y, (-1 + 1.645 * std::sqrt(3.0)) / 4, 1e-15);
    EXPECT_DOUBLE_EQ(acf.Result.Points[0].Y, 1.0);

    // Tukey with M = 2.
    const Vec c = {4.0, 1.5, -0.5};
    Vec L;
    // Calls the raw Tukey routine directly; each expectation matches the brute twin's end and
    // interior formulas traced above.
    RawSpectrumTukey(c, 2, L);
    EXPECT_DOUBLE_EQ(L[0], (4.0 - 0.5) / 4 + 1.5 / 2);
    EXPECT_DOUBLE_EQ(L[1], (4.0 + 0.5) / 2);
    EXPECT_DOUBLE_EQ(L[2], (4.0 - 0.5) / 4 - 1.5 / 2);


    // "+/-- Shift" with M = 3: rows -3 .. 3.
    AnalysisComputation cc = Compute(k::CrossCorrelation, Pairs(ten, Ar1(10, 0.2, 4)), 3, true, false);
    // M = 3 gives the seven shifts -3..3 in rising order.
    EXPECT_EQ(Xs(cc.Result), (Vec{-3, -2, -1, 0, 1, 2, 3}));

    // nu above 100: both red-noise limits are 0.
    AnalysisComputation ps = Compute(k::TukeySpectrum, Pairs(Ar1(1000, 0.3, 8)), 19);
    EXPECT_GT(ps.Nu, 100.0);
    for (double v : Ys(ps.Limits[1])) EXPECT_EQ(v, 0.0);
    for (double v : Ys(ps.Limits[2])) EXPECT_EQ(v, 0.0);

    // Coherency limits for N = 100, M = 20: nu = 9.5, K = 1/8.5.
    AnalysisComputation coh = Compute(k::Coherency, Pairs(Ar1(100, 0.3, 2), Ar1(100, 0.3, 3)), 20);
    // (2·100 - 20/2)/20 = 9.5 exactly in binary, so DOUBLE_EQ holds.
    EXPECT_DOUBLE_EQ(coh.Nu, 9.5);
    EXPECT_NEAR(coh.Limits[2].Points[0].Y, std::sqrt(1 - std::pow(0.05, 1 / 8.5)), 1e-15);
    EXPECT_NEAR(coh.Limits[1].Points[1].Y, std::sqrt(1 - std::pow(0.01, 1 / 8.5)), 1e-15);

    // The partial autocorrelation p1 equals r1; for AR(1) p2 is near 0.
    const Vec ar = Ar1(4000, 0.7, 12);
    AnalysisComputation a = Compute(k::Autocorrelation, Pairs(ar), 5, true, false);
    AnalysisComputation p = Compute(k::PartialAutocorrelation, Pairs(ar), 5, true, false);
    // Order 1 of the Yule-Walker fit is r1 itself, so equality to within a few ulps is expected.
    EXPECT_DOUBLE_EQ(p.Result.Points[0].Y, a.Result.Points[1].Y);
    EXPECT_NEAR(p.Result.Points[1].Y, 0.0, 0.05);
}

TEST(SpectralAnalysis, PhaseUnwrappingKeepsItsJumpCount) {
    Vec phase = {0.3, 1.5, -1.5, -1.2, 1.4, 0.2};
    // After the raw drop from 1.5 to -1.5, every later value carries +pi; after the raw rise from
    // -1.2 to 1.4, the offset grows to 2pi. The first two values stay unchanged.
    UnwrapPhase(phase);
    EXPECT_DOUBLE_EQ(phase[2], -1.5 + Pi);
    EXPECT_DOUBLE_EQ(phase[3], -1.2 + Pi);
    EXPECT_DOUBLE_EQ(phase[4], 1.4 + 2 * Pi);
    EXPECT_DOUBLE_EQ(phase[5], 0.2 + 2 * Pi);
    Vec negative = {-0.2, -1.5, 1.5};
    UnwrapPhase(negative);
    // Here a raw rise from -1.5 to 1.5 takes pi off the later value.
    EXPECT_DOUBLE_EQ(negative[2], 1.5 - Pi);
}

// Lags are checked against the values actually analysed; no kind ever
// leaves an undefined number behind, also on short or constant series.
TEST(SpectralAnalysis, LagAboveHalfTheAnalysedValuesComesDownAndNothingIsUndefined) {
    const Vec thirty = Ar1(30, 0.5, 13);
    const Vec constant(40, 7.3);
    for (uint8_t kind : {k::Autocorrelation, k::PartialAutocorrelation, k::TukeySpectrum, k::BlackmanTukeySpectrum,
                         k::MesaSpectrum, k::CrossCorrelation, k::BothSpectraBT, k::BothSpectraMesa, k::CoSpectrum,
                         k::QuadratureSpectrum, k::CrossSpectrum, k::Coherency, k::Amplitude, k::PhaseAngle,
                         k::CrossSpectrumPolar}) {
        SCOPED_TRACE(int(kind));
        // The same column twice, with M = 20 above 30/2, must come down to 15 and be flagged as
        // reduced.
        AnalysisComputation c = Compute(kind, Pairs(thirty, thirty), 20);  // 20 > 30/2
        EXPECT_TRUE(c.LagReduced);
        EXPECT_EQ(c.LagM, 15);
        ExpectNoUndefined(c, "thirty values");

        // Correlating kinds refuse a constant series, as the no-spread test checks, so they skip
        // this part.
        if (CorrelatingKind(kind)) continue;  // a constant series has no correlation (below)
        AnalysisComputation flat = Compute(kind, Pairs(constant, constant), 8);
        ExpectNoUndefined(flat, "constant series");
    }
    AnalysisOptions o;
    o.LagM = 3;
    AnalysisComputation c;
    // Three values with M = 3 are rejected, and LagReduced is still set.
    EXPECT_EQ(AnalysisCompute(k::Autocorrelation, Pairs({1, 2, 4}), o, c), AnalysisStatus::IncorrectLag);
    EXPECT_TRUE(c.LagReduced);
    o.LagM = 1;
    // M = 1 is rejected too, and no points are left in the result.
    EXPECT_EQ(AnalysisCompute(k::Autocorrelation, Pairs(thirty), o, c), AnalysisStatus::IncorrectLag);
    EXPECT_TRUE(c.Result.Points.empty());
}

// Harmonic j of N values lies at the frequency j/N whether N is odd or even
// (period N/j), with the value of the direct Fourier sum; the result lines
// print that frequency and that period.
TEST(SpectralAnalysis, PeriodogramLabelsEachHarmonicWithItsOwnFrequencyAndPeriod) {
    // Both odd and even lengths are used; N/2 harmonics means 2 for N = 5 and 30 for N = 60.
    for (int N : {5, 11, 59, 60}) {
        SCOPED_TRACE(N);
        const Vec x = Ar1(N, 0.3, unsigned(N));
        AnalysisComputation per = Compute(k::Periodogram, Pairs(x), N);
        ASSERT_EQ(int(per.Result.Points.size()), N / 2);
        AnalysisLineOptions lo;
        lo.DecPlaces = 3;
        // Line j holds harmonic j; the first line comes before the harmonics.
        const std::vector<std::string> lines = AnalysisResultLines(k::Periodogram, per, lo);
        for (int j = 1; j <= N / 2; ++j) {
            const AnalysisPoint& p = per.Result.Points[size_t(j - 1)];
            EXPECT_EQ(p.Index, j);
            EXPECT_DOUBLE_EQ(p.X, double(j) / N) << j;
            double re = 0, im = 0;
            for (int t = 0; t < N; ++t) {
                re += x[size_t(t)] * std::cos(2 * Pi * j * t / N);
                im += x[size_t(t)] * std::sin(2 * Pi * j * t / N);
            }
            // 2(re^2 + im^2)/N^2 is the same value as (a^2 + b^2)/2 with a and b scaled by 2/N.
            EXPECT_NEAR(p.Y, 2.0 * (re * re + im * im) / (double(N) * N), 1e-9) << j;
            // " frequency :  value   ;   period", frequency with 5 and the
            // period with 6 decimals.
            std::istringstream row(lines[size_t(j)]);
            double frequency = 0, value = 0, period = 0;
            std::string colon, semicolon;
            row >> frequency >> colon >> value >> semicolon >> period;
            // The tolerances are half a unit in the 5th decimal for frequency and in the 6th for
            // period.
            EXPECT_NEAR(frequency, double(j) / N, 5e-6) << lines[size_t(j)];
            EXPECT_NEAR(period, double(N) / j, 5e-7) << lines[size_t(j)];
        }
    }
    // Five values: 0.2 and 0.4, periods 5 and 2.5.
    AnalysisComputation five = Compute(k::Periodogram, Pairs({3, 1, 4, 1, 5}), 5);
    // Exact comparison: 1.0/5 and 2.0/5 must come out as the same doubles as 0.2 and 0.4.
    EXPECT_EQ(Xs(five.Result), (Vec{0.2, 0.4}));
}

// Values without spread have no correlation at any lag: every correlating
// kind gives the reason, naming the series without spread, and no curve;
// rounding residue of a difference counts as no spread.
TEST(SpectralAnalysis, CorrelationsOfValuesWithoutSpreadGiveTheReason) {
    const Vec noisy = Ar1(40, 0.3, 21);
    Vec residue;  // differences of a candidate and its reference + 2.5
    // (v + 2.5) - v is not exactly 2.5 for every v, so the values differ by rounding residue; the
    // ASSERT confirms that spread exists.
    for (double v : Ar1(40, 0.3, 21, 1.0)) residue.push_back((v + 2.5) - v);
    ASSERT_GT(*std::max_element(residue.begin(), residue.end()), *std::min_element(residue.begin(), residue.end()));
    const Vec constant(40, 7.3);
    struct Case {
        const char* what;
        uint8_t kind;
        Vec x, y;
        const char* whose;  // null: a result
    } cases[] = {
        {"constant, autocorrelation", k::Autocorrelation, constant, {}, "the series"},
        {"constant, partial", k::PartialAutocorrelation, constant, {}, "the series"},
        {"residue, autocorrelation", k::Autocorrelation, residue, {}, "the series"},
        {"noisy, autocorrelation", k::Autocorrelation, noisy, {}, nullptr},
        {"constant 2nd column", k::CrossCorrelation, noisy, constant, "the 2nd series"},
        {"constant 1st column", k::CrossCorrelation, residue, noisy, "the 1st series"},
        {"both constant", k::CrossCorrelation, constant, residue, "both series"},
        {"coherency, constant 2nd", k::Coherency, noisy, constant, "the 2nd series"},
        {"noisy pair", k::CrossCorrelation, noisy, Ar1(40, 0.3, 22), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnalysisOptions o;
        o.LagM = 8;
        AnalysisComputation out;
        // Single-series cases reuse x as the second column, so no pair is left with a padded 0.
        const AnalysisStatus status = AnalysisCompute(c.kind, Pairs(c.x, c.y.empty() ? c.x : c.y), o, out);
        if (!c.whose) {
            EXPECT_EQ(status, AnalysisStatus::Done);
            EXPECT_TRUE(out.Reason.empty());
            EXPECT_TRUE(out.Result.Present);
            continue;
        }
        EXPECT_EQ(status, AnalysisStatus::NoSpread);
        EXPECT_FALSE(out.Result.Present);
        EXPECT_TRUE(out.Result.Points.empty());
        EXPECT_EQ(out.Reason, " Standard deviation of " + std::string(c.whose) + " is zero - the " +
                                  (c.kind == k::Coherency ? "coherency" : "correlation") + " cannot be computed ");
    }
    // Spectra and the periodogram of a constant series still compute.
    for (uint8_t kind : {k::Periodogram, k::TukeySpectrum, k::MesaSpectrum}) {
        AnalysisOptions o;
        // The periodogram takes M equal to the 40 values, the spectra a short lag.
        o.LagM = kind == k::Periodogram ? 40 : 8;
        AnalysisComputation out;
        EXPECT_EQ(AnalysisCompute(kind, Pairs(constant), o, out), AnalysisStatus::Done) << int(kind);
    }
}

TEST(SpectralAnalysis, BrokenDownRecursionAndImpossibleRedNoiseGiveTheMissingCode) {
    // r = 1 at every lag: 1 - w is 0 at the first step.
    std::vector<double> p;
    // With r = 1 at every lag, p1 = 1, and every later order takes the supplied missing code -999.
    PartialAutocorrelations({1, 1, 1, 1, 1}, 4, -999, p);
    EXPECT_EQ(p[1], 1.0);
    EXPECT_EQ(p[2], -999.0);
    EXPECT_EQ(p[4], -999.0);

    // An alternating series: r1 = c1/c0 below -1 (the divisors differ).
    Vec alternating;
    for (int i = 0; i < 20; ++i) alternating.push_back(i % 2 ? 1.0 : -1.0);
    // Under the brute Cov convention, lag 1 has 19 products of -1 divided by 18, and lag 0 has 20
    // squares divided by 19. That gives r1 = -1.0556/1.0526 ≈ -1.003, below -1.
    AnalysisComputation c = Compute(k::BlackmanTukeySpectrum, Pairs(alternating), 4);
    EXPECT_LT(c.RedNoiseR1, -1.0);
    // With r1 outside (-1, 1), all three red-noise curves carry the missing code, not NaN.
    for (const AnalysisCurve* red : {&c.Limits[0], &c.Limits[1], &c.Limits[2]})
        for (double v : Ys(*red)) EXPECT_EQ(v, -999.0);
    ExpectNoUndefined(c, "alternating");
}

// The raw cross-spectra carry no lag window: with M = N/2 on a short rough
// pair the coherency leaves [0, 1] and is clipped.
TEST(SpectralAnalysis, CoherencyOutsideTheUnitIntervalIsClipped) {
    bool clipped = false;
    // Searches seeds until one short pair reports clipping. Every value of every run must still
    // lie in [0, 1].
    for (unsigned seed = 1; seed < 40 && !clipped; ++seed) {
        AnalysisComputation c = Compute(k::Coherency, Pairs(Ar1(16, -0.5, seed), Ar1(16, 0.5, seed + 100)), 8);
        for (double v : Ys(c.Result)) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        clipped = c.CoherencyClipped;
    }
    EXPECT_TRUE(clipped);
}

TEST(SpectralAnalysis, OneWorkObjectServesEveryKindAndLength) {
    SpectralWork work;
    // 64 comes twice, so a length already seen follows a different one, and 500 follows a shorter
    // one.
    for (int n : {64, 101, 64, 500}) {
        const std::vector<ValuePair> values = Pairs(Ar1(n, 0.3, unsigned(n)), Ar1(n, 0.1, unsigned(n + 1)));
        for (uint8_t kind : {k::Periodogram, k::Coherency, k::CrossCorrelation, k::TukeySpectrum}) {
            AnalysisOptions o;
            o.LagM = kind == k::Periodogram ? n : n / 5;
            o.Work = &work;
            AnalysisComputation shared, own;
            ASSERT_EQ(AnalysisCompute(kind, values, o, shared), AnalysisStatus::Done);
            o.Work = nullptr;
            ASSERT_EQ(AnalysisCompute(kind, values, o, own), AnalysisStatus::Done);
            // The vectors are compared exactly: sharing the work object must not change a single
            // bit of the result.
            EXPECT_EQ(Ys(shared.Result), Ys(own.Result)) << n << " " << int(kind);
        }
    }
}

// The covariances through the zero-padded transform and the cosine and
// sine sums through the discrete cosine and sine transforms against the
// direct sums, to 1e-12 of the largest value, on lengths around the powers
// of two and primes, lags from 1 to N - 1; then one work object reused
// across lengths, as a window reuses it.
TEST(SpectralAnalysis, TransformedSumsAgreeWithTheDirectSums) {
    struct Case {
        int n, M;
    };
    // Lengths sit around powers of two and primes, with lags up to N - 1 and up to 950 or 4000 on
    // the long series.
    const Case cases[] = {{2, 1}, {3, 2}, {7, 3}, {64, 32}, {65, 64}, {101, 50}, {997, 199},
                          {1200, 240}, {1201, 600}, {4096, 950}, {20000, 950}, {20011, 4000}};
    SpectralWork shared;
    for (const Case& c : cases) {
        SpectralWork own;
        // Each case runs with a fresh work object and with the shared one carried over from
        // earlier lengths.
        for (SpectralWork* work : {&own, &shared}) {
            const std::string what = "n=" + std::to_string(c.n) + " M=" + std::to_string(c.M);
            Vec u = Ar1(c.n, 0.6, unsigned(c.n), 0.0), v = Ar1(c.n, -0.3, unsigned(c.n + 7), 0.0);
            // Mixing u into v keeps the cross-covariances well away from zero.
            for (size_t t = 0; t < v.size(); ++t) v[t] += 0.5 * u[t];
            for (bool pop : {true, false}) {
                Vec direct, transformed, directBack, transformedBack;
                AutoCovariance(u, c.M, pop, direct, *work, LagSumMethod::Direct);
                AutoCovariance(u, c.M, pop, transformed, *work, LagSumMethod::Transform);
                ASSERT_EQ(transformed.size(), size_t(c.M) + 1) << what;
                double scale = 0.0;
                // Tolerance is relative to the largest direct covariance.
                for (double x : direct) scale = std::max(scale, std::fabs(x));
                for (size_t k = 0; k < direct.size(); ++k)
                    ASSERT_NEAR(transformed[k], direct[k], 1e-12 * scale) << what << " auto lag " << k;
                CrossCovariance(u, v, c.M, pop, direct, &directBack, *work, LagSumMethod::Direct);
                CrossCovariance(u, v, c.M, pop, transformed, &transformedBack, *work, LagSumMethod::Transform);
                scale = 0.0;
                for (double x : direct) scale = std::max(scale, std::fabs(x));
                for (double x : directBack) scale = std::max(scale, std::fabs(x));
                for (size_t k = 0; k < direct.size(); ++k) {
                    ASSERT_NEAR(transformed[k], direct[k], 1e-12 * scale) << what << " cross lag " << k;
                    ASSERT_NEAR(transformedBack[k], directBack[k], 1e-12 * scale) << what << " back lag " << k;
                }
            }
            // Cases with M = 1 stop after the covariance checks.
            if (c.M < 2) continue;
            // Cosine and sine sums of the autocovariances.
            Vec cov;
            AutoCovariance(u, c.M, true, cov, *work, LagSumMethod::Direct);
            Vec S(size_t(c.M) + 1), T(size_t(c.M) + 1);
            work->TransformCosineSums(cov.data(), c.M, S.data());
            work->TransformSineSums(cov.data(), c.M, T.data());
            const Vec cosines = BruteRawBT(cov, c.M);
            double scale = 0.0;
            for (double x : cosines) scale = std::max(scale, std::fabs(x));
            for (int k = 0; k <= c.M; ++k) {
                // BruteRawBT scales by 2/pi, so multiplying by pi/2 leaves the plain
                // trapezoid-weighted cosine sum.
                ASSERT_NEAR(S[size_t(k)], cosines[size_t(k)] * Pi / 2.0, 1e-12 * scale) << what << " cos " << k;
                if (c.M > 300 && k % 7 != 0) continue;  // the brute sine sums are slow
                double sine = 0.0;
                // The sine terms at lags 0 and M vanish, so only lags 1..M-1 enter.
                for (int i = 1; i < c.M; ++i) sine += cov[size_t(i)] * std::sin(Pi * k * i / c.M);
                ASSERT_NEAR(T[size_t(k)], sine, 1e-12 * scale) << what << " sin " << k;
            }
        }
    }
    // The fastest way keeps the direct sums where the transform does not pay.
    EXPECT_FALSE(LagSumsByTransform(50, 5));
    EXPECT_TRUE(LagSumsByTransform(1200, 240));
    EXPECT_TRUE(LagSumsByTransform(20000, 950));
}

TEST(SpectralAnalysis, StopRequestEndsWithoutResults) {
    AnalysisOptions o;
    o.LagM = 100;
    // Stop answers true at once, so the run ends as Interrupted with no result present.
    o.Stop = [] { return true; };
    AnalysisComputation c;
    EXPECT_EQ(AnalysisCompute(k::CrossCorrelation, Pairs(Ar1(400, 0.2, 1), Ar1(400, 0.2, 2)), o, c),
              AnalysisStatus::Interrupted);
    EXPECT_FALSE(c.Result.Present);
}

} // namespace
