/*
 * Computes correlation and spectral analyses of one column, or two columns, of value pairs:
 * autocorrelations, a periodogram, lag-window and maximum-entropy spectra, cross-correlations,
 * spectra of two series, cross-spectral estimates and coherency. AnalysisCompute clears the
 * output, borrows or creates a SpectralWork, and runs a Computation. Its Run fixes the working
 * lag, refuses correlating kinds on columns without spread, dispatches on the kind, and replaces
 * non-finite points with the missing-value code. The kinds fill the Result, Level and three Limits
 * curves through AnalysisCurve::Start and Add. SpectralWork supplies reusable vectors and FFTW
 * plans, and lag sums and cosine or sine sums switch between direct loops and transforms by size.
 */
#include "analysis/correlation_spectra.h"

#include "core/descriptive.h"
#include "core/mesa.h"
#include "core/stat_arrays.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Pairs a kind code with its three texts; AnalysisTextsOf searches the table below linearly for
// the first entry with a matching code.
struct KindText {
    uint8_t kind;
    AnalysisKindTexts texts;
};

// Kinds 33, 34, 36, 43 and 46 carry only their first text, and kind 44 carries none. The texts are
// returned exactly as written.
const KindText kKindTexts[] = {
    {0, {" Autocorrelation", " Autocorrelation Coefficients ", "Plots of Autocorrelation Coeff.: "}},
    {6, {" Partial Autocorrelation", " Partial Autocorrelation Coefficients ", "Plots of Autocorrelation Coeff.: "}},
    {5, {" Periodogram", " Periodogram ", "Plots of Periodogram:  "}},
    {1, {" PS - Tukey", " Power Spectrum - Tukey ", "Plots of PS:  "}},
    {2, {" PS - Blackman & Tukey", " Power Spectrum - Blackman && Tukey ", "Plots of PS:  "}},
    {3, {" PS - MESA", " Power Spectrum - MESA ", "Plots of PS:  "}},
    {33, {" PS - Dynamic MESA - 3D ", "", ""}},
    {34, {" PS - Dynamic MESA - 95% - 3D", "", ""}},
    {36, {" PS - Dynamic MESA - 95% - 2D", "", ""}},
    {10, {" Cross-Correlation", " Cross-Correlation Coefficients", "Plots of Cross-correlation Coeff.: "}},
    {9, {" PS for two Series (B&T)", " Power Spectrum - Blackman && Tukey ", "Plots of PS's:  "}},
    {99, {" PS for two Series (MESA)", " Power Spectrum - MESA ", "Plots of PS's:  "}},
    {11, {" Co-spectrum", " Co-spectrum Spectral Estimates - B&&T", "Plots of Co-spectrum: "}},
    {12, {" Quadrature Spectrum", " Quadrature Spectral Estimates - B&&T", "Plots of Quadrature spectrum: "}},
    {111, {" Amplitude", " Amplitude of Cross Spectrum - B&&T", "Plots of Amplitude: "}},
    {112, {" Phase Angle", " Phase Angle of Cross Spectrum - B&&T", "Plots of Phase Angle: "}},
    {14, {" Cross Spectrum", " Cross Spectrum - B&&T", "Plots of Cross-Spectrum: "}},
    {16, {" Coherency Analysis (B&T)", " Coherency - Blackman && Tukey", "Plots of Coherency Coefficients: "}},
    {43, {" Dynamic Coherency Analysis - 3D ", "", ""}},
    {44, {"", "", ""}},
    {46, {" Dynamic Coherency Analysis - 95% - 2D ", "", ""}},
    {114, {" Cross Spectrum", " Cross Spectrum ", "Plots of Cross-Spectrum: "}},
};

// sum over t < len of a[t] b[t]. Four partial sums keep the additions
// independent, which makes the lag loops several times faster.
double Dot(const double* a, const double* b, int32_t len) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int32_t t = 0;
    for (; t + 4 <= len; t += 4) {
        s0 += a[t] * b[t];
        s1 += a[t + 1] * b[t + 1];
        s2 += a[t + 2] * b[t + 2];
        s3 += a[t + 3] * b[t + 3];
    }
    // When len is not a multiple of four, the leftover products go into s0. A len of zero or less
    // gives 0.
    for (; t < len; ++t) s0 += a[t] * b[t];
    // Because the sums are paired, the result can differ in its last bits from a plain
    // left-to-right sum.
    return (s0 + s1) + (s2 + s3);
}

// cos(pi j / M) and sin(pi j / M) for j = 0..2M-1: every cos(pi k i / M) is
// an entry, at (k i) mod 2M.
void FillTables(int32_t M, std::vector<double>& cosTable, std::vector<double>* sinTable) {
    // M must be positive because the angle divides by it. For example, with M = 4 the table has 8
    // entries, and cos(pi 3 3 / 4) is entry 9 mod 8 = 1.
    const size_t period = size_t(2 * M);
    cosTable.resize(period);
    if (sinTable) sinTable->resize(period);
    for (size_t j = 0; j < period; ++j) {
        const double angle = Pi * double(j) / M;
        cosTable[j] = std::cos(angle);
        if (sinTable) (*sinTable)[j] = std::sin(angle);
    }
}

// S_k = sum_{i=0..M} w_i c_i table((k i) mod 2M), w_0 = w_M = 1/2, for k = 0..M.
void WeightedCosineSums(const double* c, int32_t M, const std::vector<double>& table,
                        std::vector<double>& S) {
    // j follows (k i) mod 2M step by step. Since k <= M and j < 2M before each step, one
    // subtraction keeps it in range. For example, with M = 4 and k = 3, j runs 3, 6, 1, and the
    // final end term uses 4 (12 mod 8). c needs M + 1 entries and table needs 2M.
    S.assign(size_t(M) + 1, 0.0);
    const int32_t period = 2 * M;
    for (int32_t k = 0; k <= M; ++k) {
        double s = 0.5 * c[0] * table[0];
        int32_t j = 0;
        for (int32_t i = 1; i < M; ++i) {
            j += k;
            if (j >= period) j -= period;
            s += c[i] * table[size_t(j)];
        }
        j += k;
        if (j >= period) j -= period;
        S[size_t(k)] = s + 0.5 * c[M] * table[size_t(j)];
    }
}

// From this many lags on the cosine and sine sums (M^2 terms) go through a
// transform of M + 1 points.
constexpr int32_t TransformSumsFrom = 48;

// The cosine sums of c (sine sums when sine), by the faster way; table is
// the matching table of FillTables.
void LagWindowSums(const double* c, int32_t M, bool sine, const std::vector<double>& table, SpectralWork& w,
                   std::vector<double>& S) {
    // Below the threshold, the direct loop costs about M^2 terms. Both ways give the same S up to
    // rounding. For sine sums the caller passes the sine table, whose end terms are sin 0 and
    // sin(pi k).
    if (M < TransformSumsFrom) {
        WeightedCosineSums(c, M, table, S);
        return;
    }
    // S is sized before the transform writes its M + 1 values through the raw pointer.
    S.resize(size_t(M) + 1);
    if (sine) w.TransformSineSums(c, M, S.data());
    else w.TransformCosineSums(c, M, S.data());
}

// The values of one column centred on their mean. A constant column gets
// exactly zero deviations, so that everything computed from it is 0.
double Centre(std::span<const ValuePair> values, bool second, std::vector<double>& u) {
    // lo and hi are tracked so that a constant column uses its own value as the mean. sum / n can
    // differ from that value in the last bits and would leave tiny nonzero deviations.
    const size_t n = values.size();
    u.resize(n);
    double sum = 0.0, lo = 0.0, hi = 0.0;
    for (size_t t = 0; t < n; ++t) {
        const double v = second ? values[t].Y : values[t].X;
        sum += v;
        lo = t == 0 ? v : std::min(lo, v);
        hi = t == 0 ? v : std::max(hi, v);
    }
    // An empty column leaves u empty and returns 0. The resize above has already emptied u.
    if (n == 0) return 0.0;
    const double mean = lo == hi ? lo : sum / double(n);
    for (size_t t = 0; t < n; ++t) u[t] = (second ? values[t].Y : values[t].X) - mean;
    return mean;
}

// Whether one column of the pairs has no spread: its values equal one
// another but for the rounding residue of the arithmetic that made them
// (differences of a candidate and its reference shifted by a constant).
bool ColumnWithoutSpread(std::span<const ValuePair> values, bool second) {
    // An empty column counts as having no spread. Otherwise the range hi - lo is judged by
    // RoundingResidue against the larger magnitude of the two extremes.
    if (values.empty()) return true;
    double lo = 0.0, hi = 0.0;
    for (size_t t = 0; t < values.size(); ++t) {
        const double v = second ? values[t].Y : values[t].X;
        lo = t == 0 ? v : std::min(lo, v);
        hi = t == 0 ? v : std::max(hi, v);
    }
    return RoundingResidue(hi - lo, std::max(std::fabs(lo), std::fabs(hi)));
}

// Raw lag sums ab[k] = sum_t a_t b_(t+k) and, when ba is not null,
// ba[k] = sum_t b_t a_(t+k), k = 0..M; 0 for lags of n or more.
void LagSums(const double* a, const double* b, int32_t n, int32_t M, std::vector<double>& ab,
             std::vector<double>* ba, SpectralWork& w, LagSumMethod method) {
    // ab always gets M + 1 zeros, or none when M < -1. Lags from n up have no overlapping pairs,
    // so top stops at n - 1 and those entries stay 0.
    ab.assign(size_t(std::max(M, -1) + 1), 0.0);
    if (ba) ba->assign(ab.size(), 0.0);
    const int32_t top = std::min(M, n - 1);
    if (top < 0) return;
    // Fastest picks the transform only when LagSumsByTransform estimates it cheaper for these
    // sizes. Transform forces it.
    const bool transform = method == LagSumMethod::Transform ||
                           (method == LagSumMethod::Fastest && LagSumsByTransform(n, top));
    if (transform) {
        w.TransformLagSums(a, b, n, top, ab.data(), ba ? ba->data() : nullptr);
        return;
    }
    for (int32_t k = 0; k <= top; ++k) {
        ab[size_t(k)] = Dot(a, b + k, n - k);
        // When a and b are the same array (an autocovariance), the reversed sum equals the forward
        // one, so it is reused instead of computed again.
        if (ba) (*ba)[size_t(k)] = a == b ? ab[size_t(k)] : Dot(b, a + k, n - k);
    }
}

// c[k] / (N - k - pop), 0 where that divisor is not positive.
void DivideByPairs(std::vector<double>& c, int32_t n, bool pop) {
    // Each lag k is divided by its n - k pairs, less one when pop is set. For example, n = 10, k =
    // 3 and pop give a divisor of 6. Lags with no positive divisor become 0.
    for (size_t k = 0; k < c.size(); ++k) {
        const double divisor = double(n) - double(k) - (pop ? 1.0 : 0.0);
        c[k] = divisor <= 0.0 ? 0.0 : c[k] / divisor;
    }
}

// Anderson's 95 % limits of a serial correlation coefficient over n - k
// pairs; the missing-value code where they are undefined.
void AndersonLimits(int32_t n, int32_t k, double missing, double& lower, double& upper) {
    // d and e are n - k - 1 and n - k - 2, and 1.645 is the one-sided 95 % normal quantile. For
    // example, n = 20 and k = 3 give limits of about -0.461 and 0.336. n - k = 2 gives -1 for both
    // limits, and n - k of 1 or less gives the missing code.
    const double d = double(n - k - 1), e = double(n - k - 2);
    if (d <= 0.0 || e < 0.0) {
        lower = upper = missing;
        return;
    }
    lower = (-1.0 - 1.645 * std::sqrt(e)) / d;
    upper = (-1.0 + 1.645 * std::sqrt(e)) / d;
}

// Every NaN or infinite coordinate of the curve becomes the missing-value code. Finite points are
// left alone.
void Sanitise(AnalysisCurve& curve, double missing) {
    for (AnalysisPoint& p : curve.Points) {
        if (!std::isfinite(p.X)) p.X = missing;
        if (!std::isfinite(p.Y)) p.Y = missing;
    }
}

// A curve from a series (the maximum-entropy spectrum).
void CurveOfSeries(Series s, AnalysisCurve& curve) {
    // The series' first node gives the curve header (X, Y, Index), and each following node becomes
    // a point. A null series leaves the curve cleared and not present.
    curve.Clear();
    if (!s) return;
    curve.Start(s->X, s->Y, s->Index);
    for (SeriesNode* n = s->Next; n; n = n->Next) curve.Add(n->X, n->Y, n->Index);
}

// The maximum-entropy spectrum of one column and its prediction-error power.
void MesaOfColumn(std::span<const ValuePair> values, bool second, double firstTime, int32_t M,
                  int32_t F, AnalysisCurve& curve, double& power) {
    // Builds a linked series for Mespek: a header at firstTime, then each value of the chosen
    // column appended with indices 1..n. The header's Index is set to the count. Both the input
    // and the spectrum are held in SeriesOwner objects.
    SeriesCursor cursor;
    Vytvor(0, ValuePair{firstTime, 0.1}, cursor);
    SeriesOwner series(cursor.Current);
    int32_t i = 0;
    for (const ValuePair& v : values) Vloz(++i, ValuePair{second ? v.Y : v.X, 0.0}, cursor);
    series.get()->Index = i;
    SeriesOwner spectrum;
    power = 0.0;
    Mespek(series.get(), M, F, spectrum.ref(), power);
    CurveOfSeries(spectrum.get(), curve);
}

// Y as per cent of the sum of Y (0 everywhere when the sum is 0).
void ToPercentOfSum(AnalysisCurve& curve) {
    // For example, Y values 1 and 3 have a sum of 4 and become 25 and 75. Negative values can make
    // the sum 0, which gives zeros everywhere.
    double sum = 0.0;
    for (const AnalysisPoint& p : curve.Points) sum += p.Y;
    const double hundredth = sum / 100.0;
    for (AnalysisPoint& p : curve.Points) p.Y = hundredth == 0.0 ? 0.0 : p.Y / hundredth;
}

// Carries one analysis of one kind through Run. It holds references to the values, options, work
// buffers and output, so all four must outlive it. M_ is the working lag, which Run sets before
// any kind's method uses it.
class Computation {
public:
    Computation(uint8_t kind, std::span<const ValuePair> values, const AnalysisOptions& o,
                SpectralWork& w, AnalysisComputation& out)
        : kind_(kind), values_(values), o_(o), w_(w), out_(out), n_(int32_t(values.size())) {}

    AnalysisStatus Run();

private:
    // With frequencies, lag index k maps to k / (2M) cycles per step, so the axis runs from 0 to
    // 0.5. For example, M = 10 and k = 5 give 0.25. xEnd is the matching end of the axis.
    double xOf(double k) const { return o_.UseFrequencies ? k / (2.0 * M_) : k; }
    double xEnd() const { return o_.UseFrequencies ? 0.5 : double(M_); }
    // The stop callback is polled only on steps that are multiples of 32, step 0 included, to keep
    // its cost down in the lag loops.
    bool stopped(int32_t step) const { return o_.Stop && (step & 31) == 0 && o_.Stop(); }
    // 1 when StatPop is set. It is subtracted from the pair counts used as divisors.
    double pop() const { return o_.StatPop ? 1.0 : 0.0; }

    AnalysisStatus correlations();
    void periodogram();
    void lagWindowSpectrum();
    void mesa();
    AnalysisStatus crossCorrelation();
    void bothSpectraBT();
    void bothSpectraMesa();
    void crossSpectrum();
    // Blackman-Tukey spectrum of centred values, smoothed (cos table set).
    void smoothedBT(const std::vector<double>& u, std::vector<double>& c, std::vector<double>& s);
    void horizontalLine(AnalysisCurve& curve, double y) const;

    uint8_t kind_;
    std::span<const ValuePair> values_;
    const AnalysisOptions& o_;
    SpectralWork& w_;
    AnalysisComputation& out_;
    // The number of value pairs analysed.
    int32_t n_;
    // The lag after Run has capped or reduced it; 0 until Run starts.
    int32_t M_ = 0;
};

// A two-point line at height y from x = 0 to the end of the axis, with header (1, 0, 2).
void Computation::horizontalLine(AnalysisCurve& curve, double y) const {
    curve.Start(1.0, 0.0, 2);
    curve.Add(0.0, y, 1);
    curve.Add(xEnd(), y, 2);
}

// Order matters here. The requested lag is checked first, then capped or reduced, then checked
// again. Nu is derived from the final lag before any kind runs.
AnalysisStatus Computation::Run() {
    M_ = o_.LagM;
    if (M_ <= 1) return AnalysisStatus::IncorrectLag;
    if (n_ == 0) return AnalysisStatus::Empty;
    out_.N = n_;
    if (kind_ == analysis_kind::Periodogram) {
        // The Fourier frequencies of the values analysed, whatever the
        // header count said.
        M_ = n_;
    } else {
        // Lags above 19997 are capped to 19995. A lag above half the count is reduced to n / 2:
        // for example, n = 25 and lag 20 give M = 12, with LagReduced set.
        if (M_ > 19997) M_ = 19995;
        if (n_ / 2.0 < M_) {
            out_.LagReduced = true;
            M_ = n_ / 2;
        }
    }
    out_.LagM = M_;
    out_.FreqCount = o_.FreqCount;
    // After the reduction, two or three values give M = 1 and fail here. A single value fails the
    // same way for the periodogram.
    if (M_ <= 1) return AnalysisStatus::IncorrectLag;
    // For example, n = 100 and M = 20 give Nu = (200 - 10) / 20 = 9.5. For the periodogram, M = n
    // gives 1.5.
    out_.Nu = (2.0 * n_ - M_ / 2.0) / M_;
    // Correlating kinds divide by standard deviations, so they stop here with NoSpread and a
    // reason naming which column is constant.
    if (CorrelatingKind(kind_)) {
        const bool first = ColumnWithoutSpread(values_, false);
        const bool second = IsTwoSeriesKind(kind_) && ColumnWithoutSpread(values_, true);
        if (first || second) {
            const char* whose = !IsTwoSeriesKind(kind_) ? "the series"
                                : first && second       ? "both series"
                                : first                 ? "the 1st series"
                                                        : "the 2nd series";
            out_.Reason = " Standard deviation of " + std::string(whose) + " is zero - the " +
                          (kind_ == analysis_kind::Coherency ? "coherency" : "correlation") +
                          " cannot be computed ";
            return AnalysisStatus::NoSpread;
        }
    }

    namespace k = analysis_kind;
    AnalysisStatus status = AnalysisStatus::Done;
    switch (kind_) {
    case k::Autocorrelation:
    case k::PartialAutocorrelation: status = correlations(); break;
    case k::Periodogram: periodogram(); break;
    case k::TukeySpectrum:
    case k::BlackmanTukeySpectrum: lagWindowSpectrum(); break;
    case k::MesaSpectrum: mesa(); break;
    case k::CrossCorrelation: status = crossCorrelation(); break;
    case k::BothSpectraBT: bothSpectraBT(); break;
    case k::BothSpectraMesa: bothSpectraMesa(); break;
    case k::CoSpectrum:
    case k::QuadratureSpectrum:
    case k::CrossSpectrum:
    case k::Coherency:
    case k::Amplitude:
    case k::PhaseAngle:
    case k::CrossSpectrumPolar: crossSpectrum(); break;
    default: return AnalysisStatus::Empty;
    }
    // Only the correlation kinds can fail here, on a stop request. Their partial curves are
    // dropped, but N is kept for the caller.
    if (status != AnalysisStatus::Done) {
        const int32_t n = out_.N;
        out_.Clear();
        out_.N = n;
        return status;
    }
    // Sanitising all five curves replaces any NaN or infinity from divisions with the
    // missing-value code.
    for (AnalysisCurve* c : {&out_.Result, &out_.Level, &out_.Limits[0], &out_.Limits[1], &out_.Limits[2]})
        Sanitise(*c, o_.MissingValue);
    return AnalysisStatus::Done;
}

// r_i = Cx_i / variance, where Cx divides by n - i - pop and the variance by n - pop, so r_0 is 1
// whenever the variance is not 0. Limits[1] gets the lower and Limits[2] the upper Anderson limit
// of each lag. Level and Limits[0] stay cleared.
AnalysisStatus Computation::correlations() {
    Centre(values_, false, w_.U);
    AutoCovariance(w_.U, M_, o_.StatPop, w_.Cx, w_);
    double ss = 0.0;
    for (double u : w_.U) ss += u * u;
    const double divisor = n_ - pop();
    const double variance = divisor <= 0.0 ? 0.0 : ss / divisor;
    std::vector<double>& r = w_.Raw;
    r.assign(size_t(M_) + 1, 0.0);
    for (int32_t i = 0; i <= M_; ++i) r[size_t(i)] = variance == 0.0 ? 0.0 : w_.Cx[size_t(i)] / variance;

    AnalysisCurve& result = out_.Result;
    out_.Limits[1].Start(1.0, 0.0, M_, size_t(M_) + 1);
    out_.Limits[2].Start(1.0, 0.0, M_, size_t(M_) + 1);
    int32_t first = 0;
    if (kind_ == analysis_kind::Autocorrelation) {
        result.Start(0.0, 0.1, M_, size_t(M_) + 1);
    } else {
        result.Start(1.0, 0.1, M_, size_t(M_) + 1);
        // Partial coefficients start at lag 1, so the result header and the loop start at 1. r is
        // replaced by them in full.
        PartialAutocorrelations(r, M_, o_.MissingValue, w_.Partial);
        r = w_.Partial;
        first = 1;
    }
    for (int32_t i = first; i <= M_; ++i) {
        if (stopped(i)) return AnalysisStatus::Interrupted;
        double lower, upper;
        AndersonLimits(n_, i, o_.MissingValue, lower, upper);
        result.Add(i, r[size_t(i)], i);
        out_.Limits[1].Add(i, lower, i);
        out_.Limits[2].Add(i, upper, i);
    }
    return AnalysisStatus::Done;
}

// The transform is of the raw, uncentred values, so harmonic 0 (the mean) is skipped. For example,
// n = 8 gives points at x = 0.125 to 0.5, each 2 |X_j|^2 / 64.
void Computation::periodogram() {
    w_.PowerOfTransform(values_.data(), n_, false, w_.Power);  // raw values
    const int32_t half = n_ / 2;
    out_.Result.Start(1.0, 0.1, M_, size_t(n_ / 2));
    const double scale = 2.0 / (double(n_) * double(n_));
    // Harmonic j is the frequency j/N, odd N as well as even.
    for (int32_t j = 1; j <= half; ++j)
        out_.Result.Add(double(j) / double(n_), scale * w_.Power[size_t(j)], j);
}

// Needs w_.CosTable filled for M_ by the caller. It leaves the autocovariances in c and the
// smoothed estimate in s, and overwrites w_.Raw, so callers must be done with Raw first.
void Computation::smoothedBT(const std::vector<double>& u, std::vector<double>& c, std::vector<double>& s) {
    AutoCovariance(u, M_, o_.StatPop, c, w_);
    LagWindowSums(c.data(), M_, false, w_.CosTable, w_, w_.Raw);
    for (double& v : w_.Raw) v *= 2.0 / Pi;
    HammingSmooth(w_.Raw, M_, s);
}

// Tukey weights the ends 1/M and the inner lags 2/M, then applies Hanning smoothing.
// Blackman-Tukey scales everything by 2/pi, then applies Hamming smoothing.
void Computation::lagWindowSpectrum() {
    Centre(values_, false, w_.U);
    AutoCovariance(w_.U, M_, o_.StatPop, w_.Cx, w_);
    FillTables(M_, w_.CosTable, nullptr);
    std::vector<double>& L = w_.Raw;
    LagWindowSums(w_.Cx.data(), M_, false, w_.CosTable, w_, L);
    std::vector<double>& s = w_.SmoothX;
    if (kind_ == analysis_kind::TukeySpectrum) {
        for (int32_t i = 0; i <= M_; ++i) L[size_t(i)] *= (i == 0 || i == M_ ? 1.0 : 2.0) / M_;
        HanningSmooth(L, M_, s);
    } else {
        for (double& v : L) v *= 2.0 / Pi;
        HammingSmooth(L, M_, s);
    }
    out_.Result.Start(0.0, 0.1, M_ + 1, size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i) out_.Result.Add(xOf(i), s[size_t(i)], i);

    double inner = 0.0;
    for (int32_t i = 1; i < M_; ++i) inner += s[size_t(i)];
    // The white-noise level is the trapezoid mean of the smoothed spectrum over M intervals. For
    // example, M = 4 and s = 1, 2, 3, 2, 1 give (1 + 7) / 4 = 2.
    const double A = ((s[0] + s[size_t(M_)]) / 2.0 + inner) / M_;
    out_.WhiteNoise = A;
    horizontalLine(out_.Level, A);

    // A zero lag-0 covariance is replaced by 0.001 only to avoid dividing by zero; the lag-1
    // covariance is then also 0 for a centred column.
    const double c0 = w_.Cx[0] == 0.0 ? 0.001 : w_.Cx[0];
    const double r1 = w_.Cx[1] / c0;
    out_.RedNoiseR1 = r1;
    const double nu = out_.Nu;
    // The degrees of freedom are Nu rounded to the nearest integer. The critical values come from
    // ChiSquareCritical at 95 and 5.
    const int32_t df = int32_t(std::nearbyint(nu));
    const double chiLow = ChiSquareCritical(df, 95), chiHigh = ChiSquareCritical(df, 5);
    // The red-noise model needs |r1| < 1; beyond it (a trend or an
    // alternating series can give it) there is no red-noise spectrum.
    const bool red = std::fabs(r1) < 1.0;
    for (AnalysisCurve& l : out_.Limits) l.Start(1.0, 0.0, M_ + 1, size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i) {
        // CosTable[i] is cos(pi i / M). For example, r1 = 0.5 and A = 2 give 6 at i = 0 and about
        // 0.667 at i = M. Limits[0] is this red-noise curve, and Limits[1] and Limits[2] are it
        // scaled by the chi-square values over Nu.
        const double R = red ? (1.0 - r1 * r1) * A / (1.0 + r1 * r1 - 2.0 * r1 * w_.CosTable[size_t(i)])
                             : o_.MissingValue;
        const double x = xOf(i);
        out_.Limits[0].Add(x, R, i);
        out_.Limits[1].Add(x, red ? R * chiLow / nu : o_.MissingValue, i);
        out_.Limits[2].Add(x, red ? R * chiHigh / nu : o_.MissingValue, i);
    }
}

void Computation::mesa() {
    double power = 0.0;
    MesaOfColumn(values_, false, o_.FirstTime, M_, o_.FreqCount, out_.Result, power);
    out_.WhiteNoise = power;
    // The 95 % line raises the prediction-error power by 1.645 sqrt(2M/n). For example, M = 10 and
    // n = 80 give 1.8225 times the power. Both lines run from 0 to 0.5 whether or not frequencies
    // are used.
    const double Q = (1.0 + 1.645 * std::sqrt(2.0 * M_ / n_)) * power;
    out_.Level.Start(1.0, 0.0, 2);
    out_.Level.Add(0.0, Q, 1);
    out_.Level.Add(0.5, Q, 2);
    out_.Limits[0].Start(1.0, 0.0, 2);
    out_.Limits[0].Add(0.0, power, 1);
    out_.Limits[0].Add(0.5, power, 2);
}

AnalysisStatus Computation::crossCorrelation() {
    Centre(values_, false, w_.U);
    Centre(values_, true, w_.V);
    // p[t] and pp[t] are the sums of the first t deviations and of their squares, so the mean and
    // sum of squares of any stretch take two subtractions each.
    auto prefix = [](const std::vector<double>& u, std::vector<double>& p, std::vector<double>& pp) {
        p.assign(u.size() + 1, 0.0);
        pp.assign(u.size() + 1, 0.0);
        for (size_t t = 0; t < u.size(); ++t) {
            p[t + 1] = p[t] + u[t];
            pp[t + 1] = pp[t] + u[t] * u[t];
        }
    };
    prefix(w_.U, w_.PrefixU, w_.PrefixUU);
    prefix(w_.V, w_.PrefixV, w_.PrefixVV);
    // uv[i] = sum_t u_t v_(t+i), vu[J] = sum_t v_t u_(t+J): every overlap's
    // sum of products at once.
    LagSums(w_.U.data(), w_.V.data(), n_, M_, w_.A, &w_.B, w_, LagSumMethod::Fastest);
    const double pop = this->pop();
    // Correlation of p[pFrom..pFrom+len) with q[qFrom..qFrom+len), each
    // about its own mean over that stretch: with the deviations from the
    // whole-series means, sum (p - a)(q - b) = sum p q - len a b and the
    // sums of squares come from the running sums.
    auto correlation = [&](double products, const std::vector<double>& P, const std::vector<double>& PP,
                           int32_t pFrom, const std::vector<double>& Q, const std::vector<double>& QQ,
                           int32_t qFrom, int32_t len) {
        if (double(len) - pop <= 0.0) return 0.0;
        const double a = (P[size_t(pFrom + len)] - P[size_t(pFrom)]) / len;
        const double b = (Q[size_t(qFrom + len)] - Q[size_t(qFrom)]) / len;
        const double ssa = PP[size_t(pFrom + len)] - PP[size_t(pFrom)] - len * a * a;
        const double ssb = QQ[size_t(qFrom + len)] - QQ[size_t(qFrom)] - len * b * b;
        // A stretch without variation has no correlation; what is left of
        // its sum of squares is rounding of the running sums.
        const double tolerance = 1e-12;
        // The tolerance is relative to the whole column's sum of squares, so a stretch counts as
        // constant by scale, not by an absolute size.
        if (ssa <= tolerance * (PP.back() + len * a * a) || ssb <= tolerance * (QQ.back() + len * b * b))
            return 0.0;
        const double cov = products - len * a * b;
        return cov / std::sqrt(ssa * ssb);
    };
    AnalysisCurve& result = out_.Result;
    // The result can hold 2M + 1 points when negative lags are included. Negative lags are added
    // first, from -M up, so that x increases along the curve.
    result.Start(0.0, 0.01, M_ + 1, size_t(2 * M_) + 1);
    out_.Limits[1].Start(1.0, 0.0, M_, size_t(2 * M_) + 1);
    out_.Limits[2].Start(1.0, 0.0, M_, size_t(2 * M_) + 1);
    auto add = [&](double x, double r, int32_t lag, int32_t index) {
        double lower, upper;
        AndersonLimits(n_, lag, o_.MissingValue, lower, upper);
        result.Add(x, r, index);
        out_.Limits[1].Add(x, lower, index);
        out_.Limits[2].Add(x, upper, index);
    };
    if (o_.NegativeLags) {
        // r(-J): y_t against x_(t+J).
        for (int32_t J = M_; J >= 1; --J) {
            if (stopped(J)) return AnalysisStatus::Interrupted;
            const double r = correlation(w_.B[size_t(J)], w_.PrefixV, w_.PrefixVV, 0, w_.PrefixU, w_.PrefixUU, J, n_ - J);
            add(-xOf(J), r, J, J);
        }
    }
    for (int32_t i = 0; i <= M_; ++i) {
        if (stopped(i)) return AnalysisStatus::Interrupted;
        const double r = correlation(w_.A[size_t(i)], w_.PrefixU, w_.PrefixUU, 0, w_.PrefixV, w_.PrefixVV, i, n_ - i);
        add(xOf(i), r, i, i);
    }
    return AnalysisStatus::Done;
}

// The cosine table is filled once for both columns. Each percentaged spectrum goes to Limits[1]
// and Limits[2], and Result pairs the two percentages frequency by frequency.
void Computation::bothSpectraBT() {
    Centre(values_, false, w_.U);
    Centre(values_, true, w_.V);
    FillTables(M_, w_.CosTable, nullptr);
    smoothedBT(w_.U, w_.Cx, w_.SmoothX);
    smoothedBT(w_.V, w_.Cy, w_.SmoothY);
    AnalysisCurve& sx = out_.Limits[1];
    AnalysisCurve& sy = out_.Limits[2];
    sx.Start(0.0, 0.1, M_ + 1, size_t(M_) + 1);
    sy.Start(0.0, 0.1, M_ + 1, size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i) {
        sx.Add(xOf(i), w_.SmoothX[size_t(i)], i);
        sy.Add(xOf(i), w_.SmoothY[size_t(i)], i);
    }
    ToPercentOfSum(sx);
    ToPercentOfSum(sy);
    out_.Result.Start(0.0, 0.1, M_ + 1, size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i)
        out_.Result.Add(sx.Points[size_t(i)].Y, sy.Points[size_t(i)].Y, i);
}

// The Result header takes X and Y from the second spectrum's header and Index from the first's.
// The rows stop at the shorter spectrum. The prediction-error powers are not used further.
void Computation::bothSpectraMesa() {
    double powerX = 0.0, powerY = 0.0;
    MesaOfColumn(values_, false, o_.FirstTime, M_, o_.FreqCount, out_.Limits[1], powerX);
    MesaOfColumn(values_, true, o_.FirstTime, M_, o_.FreqCount, out_.Limits[2], powerY);
    ToPercentOfSum(out_.Limits[1]);
    ToPercentOfSum(out_.Limits[2]);
    const AnalysisCurve& sx = out_.Limits[1];
    const AnalysisCurve& sy = out_.Limits[2];
    out_.Result.Start(sy.HeaderX, sy.HeaderY, sx.HeaderIndex);
    const size_t rows = std::min(sx.Points.size(), sy.Points.size());
    for (size_t i = 0; i < rows; ++i) out_.Result.Add(sx.Points[i].Y, sy.Points[i].Y, int32_t(i + 1));
}

// The co-spectrum comes from the cosine sums of A + B and the quadrature spectrum from the sine
// sums of A - B. Each is divided by pi and Hamming-smoothed. Both tables are filled here because
// both kinds of sums are needed.
void Computation::crossSpectrum() {
    namespace k = analysis_kind;
    Centre(values_, false, w_.U);
    Centre(values_, true, w_.V);
    FillTables(M_, w_.CosTable, &w_.SinTable);
    // a_i: x_t against y_(t+i); b_i: y_t against x_(t+i).
    CrossCovariance(w_.U, w_.V, M_, o_.StatPop, w_.A, &w_.B, w_);
    std::vector<double>& sum = w_.Raw;
    sum.resize(size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i) sum[size_t(i)] = w_.A[size_t(i)] + w_.B[size_t(i)];
    std::vector<double>& S = w_.Scratch;
    LagWindowSums(sum.data(), M_, false, w_.CosTable, w_, S);
    for (double& v : S) v /= Pi;
    HammingSmooth(S, M_, w_.Co);
    for (int32_t i = 0; i <= M_; ++i) sum[size_t(i)] = w_.A[size_t(i)] - w_.B[size_t(i)];
    LagWindowSums(sum.data(), M_, true, w_.SinTable, w_, S);
    for (double& v : S) v /= Pi;
    HammingSmooth(S, M_, w_.Quad);
    const std::vector<double>& C = w_.Co;
    const std::vector<double>& Q = w_.Quad;

    AnalysisCurve& result = out_.Result;
    if (kind_ == k::Coherency) {
        smoothedBT(w_.U, w_.Cx, w_.SmoothX);
        smoothedBT(w_.V, w_.Cy, w_.SmoothY);
        result.Start(1.0, 0.1, M_ + 1, size_t(M_) + 1);
        for (int32_t i = 0; i <= M_; ++i) {
            const double px = w_.SmoothX[size_t(i)], py = w_.SmoothY[size_t(i)];
            const size_t j = size_t(i);
            double coh = px == 0.0 || py == 0.0 ? 0.0 : (C[j] * C[j] + Q[j] * Q[j]) / (px * py);
            // The raw cross-spectra carry no lag window and may be negative:
            // the ratio can leave [0, 1].
            if (coh < 0.0 || coh > 1.0) {
                out_.CoherencyClipped = true;
                coh = std::clamp(coh, 0.0, 1.0);
            }
            result.Add(xOf(i), coh, i);
        }
        // K = 1 / (Nu - 1), and each line is sqrt(1 - alpha^K). For example, Nu = 9.5 gives about
        // 0.647 at 1 %, stored in Limits[1], and 0.545 at 5 %, stored in Limits[2].
        const double K = 1.0 / (out_.Nu - 1.0);
        const double l99 = std::sqrt(1.0 - std::pow(0.01, K)), l95 = std::sqrt(1.0 - std::pow(0.05, K));
        for (int line = 1; line <= 2; ++line) {
            AnalysisCurve& c = out_.Limits[size_t(line)];
            const double y = line == 1 ? l99 : l95;
            c.Start(1.0, 0.1, M_ + 1);
            c.Add(0.0, y, 1);
            c.Add(xEnd(), y, 2);
        }
        return;
    }
    // The two cross-spectrum plots take header Y of 0, and the other kinds take 0.01.
    const double headerY = kind_ == k::CrossSpectrum || kind_ == k::CrossSpectrumPolar ? 0.0 : 0.01;
    result.Start(0.0, headerY, M_ + 1, size_t(M_) + 1);
    // w_.Power is reused as the phase buffer. The atan of Q / C lies strictly between -pi/2 and
    // pi/2, and is 0 where C is 0.
    std::vector<double>& phase = w_.Power;
    phase.resize(size_t(M_) + 1);
    for (int32_t i = 0; i <= M_; ++i) {
        const size_t j = size_t(i);
        phase[j] = C[j] == 0.0 ? 0.0 : std::atan(Q[j] / C[j]);
    }
    if (kind_ == k::PhaseAngle && o_.ContinuousPhase) UnwrapPhase(phase);
    for (int32_t i = 0; i <= M_; ++i) {
        const size_t j = size_t(i);
        const double amplitude = std::sqrt(C[j] * C[j] + Q[j] * Q[j]);
        switch (kind_) {
        case k::CoSpectrum: result.Add(xOf(i), C[j], i); break;
        case k::QuadratureSpectrum: result.Add(xOf(i), Q[j], i); break;
        case k::CrossSpectrum: result.Add(C[j], Q[j], i); break;
        case k::CrossSpectrumPolar:
            result.Add(amplitude * std::cos(phase[j]), amplitude * std::sin(phase[j]), i);
            break;
        case k::Amplitude: result.Add(xOf(i), amplitude, i); break;
        default: result.Add(xOf(i), phase[j], i); break;
        }
    }
    // The lines at plus and minus pi/2 mark the bounds of the atan range.
    if (kind_ == k::PhaseAngle) {
        horizontalLine(out_.Limits[1], Pi / 2.0);
        horizontalLine(out_.Limits[2], -Pi / 2.0);
    }
}

} // namespace

// The kinds whose results divide by standard deviations; Run refuses them when a column has no
// spread.
bool CorrelatingKind(uint8_t kind) {
    namespace k = analysis_kind;
    return kind == k::Autocorrelation || kind == k::PartialAutocorrelation || kind == k::CrossCorrelation ||
           kind == k::Coherency;
}

// Returns null for kinds without an entry, such as 4, 13, 35, 45 and 113, which still have a
// dialog title below.
const AnalysisKindTexts* AnalysisTextsOf(uint8_t kind) {
    for (const KindText& k : kKindTexts)
        if (k.kind == kind) return &k.texts;
    return nullptr;
}

// The title depends only on the kind code; unknown codes give an empty string.
std::string AnalysisDialogTitle(uint8_t kind) {
    switch (kind) {
    case 0: case 6: case 10: return " Correlation Analysis: ";
    case 1: case 2: case 3: case 4: case 9: case 99: return " Variance Spectrum Analysis: ";
    case 5: return " Harmonic Analysis: ";
    case 11: case 12: case 13: case 14: case 111: case 112: case 113: case 114:
        return " Cross-spectral Analysis: ";
    case 16: return " Coherency Analysis: ";
    case 33: case 34: case 35: case 36: return " Dynamic Variance Spectrum Analysis: ";
    case 43: case 44: case 45: case 46: return " Dynamic Coherency Analysis: ";
    default: return "";
    }
}

// Marks the curve present and empties its points. points only reserves capacity; it does not set a
// count.
void AnalysisCurve::Start(double headerX, double headerY, int32_t headerIndex, size_t points) {
    Present = true;
    HeaderX = headerX;
    HeaderY = headerY;
    HeaderIndex = headerIndex;
    Points.clear();
    Points.reserve(points);
}

void AnalysisCurve::Clear() {
    Present = false;
    HeaderX = HeaderY = 0.0;
    HeaderIndex = 0;
    Points.clear();
}

// Returns every curve, count, flag, level and the reason to its empty state. AnalysisCompute calls
// it before each computation.
void AnalysisComputation::Clear() {
    for (AnalysisCurve* c : {&Result, &Level, &Limits[0], &Limits[1], &Limits[2]}) c->Clear();
    N = LagM = FreqCount = 0;
    LagReduced = CoherencyClipped = false;
    WhiteNoise = RedNoiseR1 = Nu = 0.0;
    Reason.clear();
}

namespace {

// Buffers of FFTW's own alignment and the plans made on them; kept while
// the length stays the same.
struct FftwPlan {
    // Owns one plan. reset destroys the held plan before taking the new one, and the destructor
    // releases it.
    fftw_plan plan = nullptr;
    ~FftwPlan() { reset(nullptr); }
    void reset(fftw_plan p) {
        if (plan) fftw_destroy_plan(plan);
        plan = p;
    }
};

// Memory from fftw_malloc has FFTW's alignment, which the plans expect. allocate discards the old
// contents and always gets at least one element, so a zero count still yields a buffer.
template <typename T>
struct FftwBuffer {
    T* data = nullptr;
    ~FftwBuffer() { fftw_free(data); }
    void allocate(size_t count) {
        fftw_free(data);
        data = static_cast<T*>(fftw_malloc(sizeof(T) * std::max<size_t>(count, 1)));
    }
};

// The smallest length of at least n whose factors are 2, 3, 5 and 7 (the
// lengths a transform handles fastest).
int32_t TransformLength(int32_t n) {
    // For example, 11 gives 12, 13 gives 14 and 121 gives 125. A count of 0 or less gives 1.
    for (int32_t m = std::max(n, 1);; ++m) {
        int32_t r = m;
        for (int32_t f : {2, 3, 5, 7})
            while (r % f == 0) r /= f;
        if (r == 1) return m;
    }
}

} // namespace

// Keeps three independent sets of buffers and plans. Each prepare rebuilds only when its length
// changes. Plans are made with FFTW_ESTIMATE, which does not overwrite the buffers while planning.
struct SpectralWork::Fft {
    // The periodogram: n values, their transform.
    int32_t size = 0;
    FftwBuffer<double> in;
    FftwBuffer<fftw_complex> out;
    FftwPlan plan;
    // The lag sums: a zero-padded length, two transforms, back again.
    int32_t lagSize = 0;
    FftwBuffer<double> lagReal;
    FftwBuffer<fftw_complex> lagA, lagB;
    FftwPlan lagForward, lagBackward;
    // The cosine (M + 1 points) and sine (M - 1 points) sums.
    int32_t cosSize = 0, sinSize = 0;
    FftwBuffer<double> cosIn, cosOut, sinIn, sinOut;
    FftwPlan cosPlan, sinPlan;

    void prepare(int32_t n) {
        if (n == size) return;
        // The old plan is destroyed before the buffers it was made on are freed.
        plan.reset(nullptr);
        in.allocate(size_t(n));
        // A real-to-complex transform of n points has n / 2 + 1 complex outputs.
        out.allocate(size_t(n / 2 + 1));
        plan.reset(fftw_plan_dft_r2c_1d(n, in.data, out.data, FFTW_ESTIMATE));
        size = n;
    }
    void prepareLags(int32_t length) {
        if (length == lagSize) return;
        lagForward.reset(nullptr);
        lagBackward.reset(nullptr);
        lagReal.allocate(size_t(length));
        lagA.allocate(size_t(length / 2 + 1));
        lagB.allocate(size_t(length / 2 + 1));
        lagForward.reset(fftw_plan_dft_r2c_1d(length, lagReal.data, lagA.data, FFTW_ESTIMATE));
        lagBackward.reset(fftw_plan_dft_c2r_1d(length, lagA.data, lagReal.data, FFTW_ESTIMATE));
        lagSize = length;
    }
    void prepareCosine(int32_t points) {
        if (points == cosSize) return;
        cosPlan.reset(nullptr);
        cosIn.allocate(size_t(points));
        cosOut.allocate(size_t(points));
        cosPlan.reset(fftw_plan_r2r_1d(points, cosIn.data, cosOut.data, FFTW_REDFT00, FFTW_ESTIMATE));
        cosSize = points;
    }
    void prepareSine(int32_t points) {
        if (points == sinSize) return;
        sinPlan.reset(nullptr);
        sinIn.allocate(size_t(points));
        sinOut.allocate(size_t(points));
        sinPlan.reset(fftw_plan_r2r_1d(points, sinIn.data, sinOut.data, FFTW_RODFT00, FFTW_ESTIMATE));
        sinSize = points;
    }
};

SpectralWork::SpectralWork() : fft_(std::make_unique<Fft>()) {}
SpectralWork::~SpectralWork() = default;

// Fills |X_j|^2 of the unnormalised transform for j = 0..n/2. A count of 0 or less leaves a single
// 0.
void SpectralWork::PowerOfTransform(const double* x, int32_t n, std::vector<double>& power) {
    power.assign(size_t(std::max(n, 0) / 2 + 1), 0.0);
    if (n <= 0) return;
    fft_->prepare(n);
    std::copy(x, x + n, fft_->in.data);
    fftw_execute(fft_->plan.plan);
    for (int32_t j = 0; j <= n / 2; ++j) {
        const double re = fft_->out.data[j][0], im = fft_->out.data[j][1];
        power[size_t(j)] = re * re + im * im;
    }
}

// The same as the overload above, but it reads the chosen column of the pairs straight into the
// plan's input.
void SpectralWork::PowerOfTransform(const ValuePair* pairs, int32_t n, bool second, std::vector<double>& power) {
    power.resize(size_t(std::max(n, 0) / 2 + 1));
    if (n <= 0) {
        power.assign(1, 0.0);
        return;
    }
    fft_->prepare(n);
    double* in = fft_->in.data;
    for (int32_t t = 0; t < n; ++t) in[t] = second ? pairs[t].Y : pairs[t].X;
    fftw_execute(fft_->plan.plan);
    for (int32_t j = 0; j <= n / 2; ++j) {
        const double re = fft_->out.data[j][0], im = fft_->out.data[j][1];
        power[size_t(j)] = re * re + im * im;
    }
}

void SpectralWork::TransformLagSums(const double* a, const double* b, int32_t n, int32_t M, double* ab,
                                    double* ba) {
    if (n <= 0 || M < 0) return;
    // Padded to n + M points, no lag up to M wraps around onto another.
    const int32_t length = TransformLength(n + M);
    fft_->prepareLags(length);
    Fft& f = *fft_;
    double* real = f.lagReal.data;
    std::copy(a, a + n, real);
    std::fill(real + n, real + length, 0.0);
    fftw_execute_dft_r2c(f.lagForward.plan, real, f.lagA.data);
    const int32_t bins = length / 2 + 1;
    if (b != a) {
        // b overwrites a in the padded buffer only after a's transform is taken. The zero tail
        // beyond n stays in place.
        std::copy(b, b + n, real);
        fftw_execute_dft_r2c(f.lagForward.plan, real, f.lagB.data);
        // conj(A) B: the circular correlation sum_t a_t b_(t+k).
        for (int32_t j = 0; j < bins; ++j) {
            const double ar = f.lagA.data[j][0], ai = f.lagA.data[j][1];
            const double br = f.lagB.data[j][0], bi = f.lagB.data[j][1];
            f.lagA.data[j][0] = ar * br + ai * bi;
            f.lagA.data[j][1] = ar * bi - ai * br;
        }
    } else {
        for (int32_t j = 0; j < bins; ++j) {
            const double ar = f.lagA.data[j][0], ai = f.lagA.data[j][1];
            f.lagA.data[j][0] = ar * ar + ai * ai;
            f.lagA.data[j][1] = 0.0;
        }
    }
    // The backward transform overwrites lagA. It is unnormalised, hence the division by length.
    // Negative lags -k sit at length - k and give ba[k].
    fftw_execute(f.lagBackward.plan);
    const double scale = 1.0 / length;
    for (int32_t k = 0; k <= M; ++k) ab[k] = real[k] * scale;
    if (ba) {
        ba[0] = ab[0];
        for (int32_t k = 1; k <= M; ++k) ba[k] = real[length - k] * scale;
    }
}

// Halving gives exactly the weighted sum with w_0 = w_M = 1/2, since cos(pi k M / M) is (-1)^k.
// Needs M >= 1, and is used only from 48 lags up.
void SpectralWork::TransformCosineSums(const double* c, int32_t M, double* S) {
    // FFTW's REDFT00 of M + 1 points is X_0 + (-1)^k X_M + 2 sum X_i cos(pi k i / M).
    fft_->prepareCosine(M + 1);
    std::copy(c, c + M + 1, fft_->cosIn.data);
    fftw_execute(fft_->cosPlan.plan);
    for (int32_t k = 0; k <= M; ++k) S[k] = 0.5 * fft_->cosOut.data[k];
}

void SpectralWork::TransformSineSums(const double* c, int32_t M, double* S) {
    // FFTW's RODFT00 of the M - 1 inner points is 2 sum X_i sin(pi k i / M);
    // the end terms have sin 0.
    S[0] = S[M] = 0.0;
    if (M < 2) return;
    fft_->prepareSine(M - 1);
    std::copy(c + 1, c + M, fft_->sinIn.data);
    fftw_execute(fft_->sinPlan.plan);
    // Output k - 1 of the inner transform holds frequency k.
    for (int32_t k = 1; k < M; ++k) S[k] = 0.5 * fft_->sinOut.data[k - 1];
}

// For example, n = 1000 and M = 100 give 96000 direct products against about 44400 for the
// transform, so the transform wins. n = 200 and M = 20 give 4000 against about 6850, so the direct
// sums win.
bool LagSumsByTransform(int32_t n, int32_t M) {
    if (n <= 0 || M <= 0) return false;
    // The direct sums cost about n (M + 1) - M^2 / 2 products (several per
    // nanosecond); three transforms of length L about 3 * 2.5 L log2 L.
    const double direct = double(n) * (M + 1.0) - 0.5 * double(M) * M;
    const double length = double(n + M);
    return direct > 4.0 * length * std::log2(length);
}

// c_k = sum_t u_t u_(t+k) / (n - k - pop) for k = 0..M.
void AutoCovariance(const std::vector<double>& u, int32_t M, bool pop, std::vector<double>& c, SpectralWork& work,
                    LagSumMethod method) {
    LagSums(u.data(), u.data(), int32_t(u.size()), M, c, nullptr, work, method);
    DivideByPairs(c, int32_t(u.size()), pop);
}

void CrossCovariance(const std::vector<double>& u, const std::vector<double>& v, int32_t M, bool pop,
                     std::vector<double>& uv, std::vector<double>* vu, SpectralWork& work, LagSumMethod method) {
    // Only the overlap of the two vectors is used when their lengths differ.
    const int32_t n = int32_t(std::min(u.size(), v.size()));
    LagSums(u.data(), v.data(), n, M, uv, vu, work, method);
    DivideByPairs(uv, n, pop);
    if (vu) DivideByPairs(*vu, n, pop);
}

// Without options.Work, a SpectralWork lives only for this call, so its plans and buffers are
// rebuilt on every call.
AnalysisStatus AnalysisCompute(uint8_t kind, std::span<const ValuePair> values,
                               const AnalysisOptions& options, AnalysisComputation& out) {
    out.Clear();
    std::unique_ptr<SpectralWork> own;
    SpectralWork* work = options.Work;
    if (!work) {
        own = std::make_unique<SpectralWork>();
        work = own.get();
    }
    Computation c(kind, values, options, *work, out);
    return c.Run();
}

// Uses the Durbin-Levinson recursion on r[0..M]. p[0] stays 0 and p[1] is r[1]. For example, r1 =
// 0.5 and r2 = 0.3 give p[2] = (0.3 - 0.25) / 0.75, about 0.067.
void PartialAutocorrelations(const std::vector<double>& r, int32_t M, double missingValue,
                             std::vector<double>& p) {
    p.assign(size_t(std::max(M, 0)) + 1, 0.0);
    if (M < 1) return;
    std::vector<double> phi(size_t(M) + 1, 0.0), next(size_t(M) + 1, 0.0);
    phi[1] = r[1];
    p[1] = r[1];
    for (int32_t j = 1; j < M; ++j) {
        double u = 0.0, w = 0.0;
        for (int32_t i = 1; i <= j; ++i) {
            u += phi[size_t(i)] * r[size_t(j + 1 - i)];
            w += phi[size_t(i)] * r[size_t(i)];
        }
        // A zero divisor yields an infinity or NaN here, which the check below catches.
        const double pj = (r[size_t(j) + 1] - u) / (1.0 - w);
        if (1.0 - w == 0.0 || !std::isfinite(pj)) {
            // The recursion has broken down: no later coefficient exists.
            for (int32_t i = j + 1; i <= M; ++i) p[size_t(i)] = missingValue;
            return;
        }
        p[size_t(j) + 1] = pj;
        // next holds the new coefficients so the update reads only the old phi values.
        for (int32_t i = 1; i <= j; ++i) next[size_t(i)] = phi[size_t(i)] - pj * phi[size_t(j + 1 - i)];
        for (int32_t i = 1; i <= j; ++i) phi[size_t(i)] = next[size_t(i)];
        phi[size_t(j) + 1] = pj;
    }
}

// Always uses the direct sums, with the same end and inner weights as the Tukey branch of
// lagWindowSpectrum.
void RawSpectrumTukey(const std::vector<double>& c, int32_t M, std::vector<double>& L) {
    std::vector<double> table;
    FillTables(M, table, nullptr);
    WeightedCosineSums(c.data(), M, table, L);
    for (int32_t i = 0; i <= M; ++i) L[size_t(i)] *= (i == 0 || i == M ? 1.0 : 2.0) / M;
}

// Always uses the direct sums, scaled by 2/pi as in the Blackman-Tukey branch of
// lagWindowSpectrum.
void RawSpectrumBT(const std::vector<double>& c, int32_t M, std::vector<double>& L) {
    std::vector<double> table;
    FillTables(M, table, nullptr);
    WeightedCosineSums(c.data(), M, table, L);
    for (double& v : L) v *= 2.0 / Pi;
}

// Needs M >= 1 and at least M + 1 values in L. Inner weights are 1/4, 1/2, 1/4, and each end is
// the mean of itself and its neighbour. For example, L = 0, 4, 0 with M = 2 gives 2, 2, 2.
void HanningSmooth(const std::vector<double>& L, int32_t M, std::vector<double>& s) {
    s.assign(size_t(M) + 1, 0.0);
    s[0] = (L[0] + L[1]) / 2.0;
    s[size_t(M)] = (L[size_t(M) - 1] + L[size_t(M)]) / 2.0;
    for (int32_t k = 1; k < M; ++k)
        s[size_t(k)] = (L[size_t(k) - 1] + 2.0 * L[size_t(k)] + L[size_t(k) + 1]) / 4.0;
}

// Inner weights are 0.23, 0.54, 0.23, and each end keeps 0.54 of itself plus 0.46 of its
// neighbour, so every row's weights sum to 1.
void HammingSmooth(const std::vector<double>& L, int32_t M, std::vector<double>& s) {
    s.assign(size_t(M) + 1, 0.0);
    s[0] = 0.54 * L[0] + 0.46 * L[1];
    for (int32_t k = 1; k < M; ++k)
        s[size_t(k)] = 0.23 * L[size_t(k) - 1] + 0.54 * L[size_t(k)] + 0.23 * L[size_t(k) + 1];
    s[size_t(M)] = 0.54 * L[size_t(M)] + 0.46 * L[size_t(M) - 1];
}

// A jump is counted when consecutive raw values change sign and differ by more than pi/2. Each
// jump shifts the following values by pi, upward when the first value is positive and downward
// otherwise. For example, 0.2, 1.5, -1.5 becomes 0.2, 1.5, about 1.64.
void UnwrapPhase(std::vector<double>& phase) {
    if (phase.empty()) return;
    const double first = phase[0];
    double previous = phase[0];
    int32_t jumps = 0;
    for (size_t k = 1; k < phase.size(); ++k) {
        const double value = phase[k];
        if (previous * value < 0.0 && std::fabs(previous - value) > Pi / 2.0) ++jumps;
        // previous keeps the raw value, not the shifted one, so the next sign test compares raw
        // atan values.
        previous = value;
        phase[k] = first > 0.0 ? value + jumps * Pi : value - jumps * Pi;
    }
}
