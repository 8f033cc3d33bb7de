#pragma once
// Correlation and spectral analyses of one series and of two series (a pair
// series: X the reference, Y the candidate).
//
// One series: autocorrelation with Anderson's 95 % limits, partial
// autocorrelation (Durbin-Levinson), periodogram of the raw values, the
// Tukey spectrum (Hanning smoothing) and the Blackman-Tukey spectrum
// (Hamming 0.23/0.54), both with white noise and a red-noise spectrum with
// chi-square limits, and the maximum-entropy spectrum with its white-noise
// and 95 % levels.
// Two series: cross-correlation (r(-J) correlates y_t with x_(t+J)), the
// spectra of both series as per cent of their variance (Blackman-Tukey or
// maximum entropy), co- and quadrature spectrum, cross spectrum, amplitude,
// phase and coherency with its 99 % and 95 % limits.
//
// Autocovariances divide by N - k - Stat_Pop, so with the standard deviation
// of the same divisor r(0) = 1. Lags are checked against the count of the
// values actually analysed: M above N/2 is lowered to N div 2 (LagReduced
// tells the caller, which says so).
//
// Qt-free. The computation takes the gap-free values and an options record
// and fills a result record; the stop request is asked between lags.

#include "core/series.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace analysis_kind {
constexpr uint8_t Autocorrelation = 0;
constexpr uint8_t TukeySpectrum = 1;
constexpr uint8_t BlackmanTukeySpectrum = 2;
constexpr uint8_t MesaSpectrum = 3;
constexpr uint8_t Periodogram = 5;
constexpr uint8_t PartialAutocorrelation = 6;
constexpr uint8_t BothSpectraBT = 9;
constexpr uint8_t CrossCorrelation = 10;
constexpr uint8_t CoSpectrum = 11;
constexpr uint8_t QuadratureSpectrum = 12;
constexpr uint8_t CrossSpectrum = 14;
constexpr uint8_t Coherency = 16;
constexpr uint8_t DynamicMesa3D = 33;
constexpr uint8_t DynamicMesaSignificant3D = 34;
constexpr uint8_t DynamicMesaSignificant2D = 36;
constexpr uint8_t DynamicCoherency3D = 43;
constexpr uint8_t DynamicCoherencySignificant3D = 44;
constexpr uint8_t DynamicCoherencySignificant2D = 46;
constexpr uint8_t BothSpectraMesa = 99;
constexpr uint8_t Amplitude = 111;
constexpr uint8_t PhaseAngle = 112;
constexpr uint8_t CrossSpectrumPolar = 114;
} // namespace analysis_kind

// Kinds 31..49: spectra of a window moved along the series.
inline bool IsMovingWindowKind(uint8_t kind) { return kind >= 31 && kind <= 49; }
// Kinds computed on a pair series (every kind from 9 on but the moving ones).
inline bool IsTwoSeriesKind(uint8_t kind) { return kind >= 9 && !IsMovingWindowKind(kind); }

// Captions of a kind; null pointers for an unknown kind. "&&" stands for one
// "&" where a label shows it.
struct AnalysisKindTexts {
    const char* WindowTitle;
    const char* ResultHeading;
    const char* GraphTitle;
};
const AnalysisKindTexts* AnalysisTextsOf(uint8_t kind);
// Title of the parameters dialog of a kind (empty for an unknown kind).
std::string AnalysisDialogTitle(uint8_t kind);

// One result node and one result series (the window's lists).
struct AnalysisPoint {
    double X = 0.0;
    double Y = 0.0;
    int32_t Index = 0;
};
struct AnalysisCurve {
    bool Present = false;  // false: no such series for the kind
    double HeaderX = 0.0;
    double HeaderY = 0.0;
    int32_t HeaderIndex = 0;
    std::vector<AnalysisPoint> Points;

    // A fresh curve; its points keep their room, and `points` makes room
    // for that many at once.
    void Start(double headerX, double headerY, int32_t headerIndex, size_t points = 0);
    void Add(double x, double y, int32_t index) { Points.push_back({x, y, index}); }
    // No curve; the room of its points is kept for the next computation.
    void Clear();
};

// What one computation leaves: the result, the level line (white noise of
// the lag-window spectra, 95 % level of the maximum-entropy spectrum) and
// the companion curves (red noise and its limits, 95 % limits of the
// correlations, both spectra of two series, coherency and phase lines).
struct AnalysisComputation {
    AnalysisCurve Result;
    AnalysisCurve Level;
    std::array<AnalysisCurve, 3> Limits;
    int32_t N = 0;          // values analysed
    int32_t LagM = 0;       // the lag used (the periodogram: N)
    int32_t FreqCount = 0;  // frequencies of the maximum-entropy spectra
    bool LagReduced = false;        // M was above N/2 of the analysed values
    bool CoherencyClipped = false;  // some coherency left [0, 1] and was clipped
    // Figures behind the curves, for the reports and their tests.
    double WhiteNoise = 0.0;   // white-noise level A, or the MESA power P
    double RedNoiseR1 = 0.0;   // lag-1 coefficient of the red-noise model
    double Nu = 0.0;           // equivalent degrees of freedom (2N - M/2)/M
    // Why there is no result (empty when there is one), in the words the
    // window, its saves and its graph show.
    std::string Reason;

    void Clear();
};

// Work arrays of the analyses, kept by a window and reused by every
// computation so that none allocates anew (the periodogram's Fourier
// transform plan included).
class SpectralWork {
public:
    SpectralWork();
    ~SpectralWork();
    SpectralWork(const SpectralWork&) = delete;
    SpectralWork& operator=(const SpectralWork&) = delete;

    // |X_j|^2, j = 0..n/2, of the discrete Fourier transform
    // X_j = sum_t x[t] e^(-2 pi i j t / n).
    void PowerOfTransform(const double* x, int32_t n, std::vector<double>& power);
    // The same of one column of pairs (X, or Y when second), read in place.
    void PowerOfTransform(const ValuePair* pairs, int32_t n, bool second, std::vector<double>& power);
    // Lag sums through a zero-padded transform: ab[k] = sum_t a[t] b[t + k]
    // and, when ba is not null, ba[k] = sum_t b[t] a[t + k], for k = 0..M
    // (M < n).
    void TransformLagSums(const double* a, const double* b, int32_t n, int32_t M, double* ab, double* ba);
    // S_k = sum_{i=0..M} w_i c_i cos(pi k i / M), w_0 = w_M = 1/2, and
    // S_k = sum_{i=1..M-1} c_i sin(pi k i / M), k = 0..M, as a discrete
    // cosine and sine transform (M >= 2).
    void TransformCosineSums(const double* c, int32_t M, double* S);
    void TransformSineSums(const double* c, int32_t M, double* S);

    std::vector<double> U, V;          // centred values of x and y
    std::vector<double> Cx, Cy;        // autocovariances
    std::vector<double> A, B;          // cross-covariances, both directions
    std::vector<double> Raw, SmoothX, SmoothY, Co, Quad;
    std::vector<double> CosTable, SinTable;
    std::vector<double> PrefixU, PrefixUU, PrefixV, PrefixVV;
    std::vector<double> Phi, PhiNext, Partial;
    std::vector<double> Power, Scratch;

private:
    struct Fft;
    std::unique_ptr<Fft> fft_;
};

struct AnalysisOptions {
    int32_t LagM = 0;             // M, the maximum lag
    int32_t FreqCount = 50;       // F, frequencies of the maximum-entropy spectra
    bool UseFrequencies = true;   // X as frequency k/(2M), else harmonic number k
    bool NegativeLags = true;     // cross-correlation: "+/-- Shift"
    bool ContinuousPhase = false; // phase angle: unwrapped across jumps
    bool StatPop = true;          // divisors count - 1
    double MissingValue = -999.0; // written where a value is undefined
    double FirstTime = 0.0;       // header X of the analysed series
    SpectralWork* Work = nullptr; // null: the computation uses arrays of its own
    std::function<bool()> Stop;   // asked between lags; true ends the computation
};

enum class AnalysisStatus : uint8_t {
    Done,
    IncorrectLag,  // M of 1 or less (before or after the check against N/2)
    Empty,         // no values
    NoSpread,      // a correlation of values without spread; Reason says whose
    Interrupted    // the stop request ended it; no results
};

// Whether a kind correlates (the autocorrelations, the cross-correlation and
// the coherency): values without spread have no such result.
bool CorrelatingKind(uint8_t kind);

// Computes one kind (not the moving-window kinds) on the gap-free values:
// one-series kinds read X, two-series kinds the pairs (X, Y). No undefined
// number ever reaches the result: what cannot be computed holds the
// missing-value code. A correlating kind of a series (or a column of the
// pairs) without spread, rounding residue included, gives NoSpread with its
// reason and no result rather than coefficients of 0.
AnalysisStatus AnalysisCompute(uint8_t kind, std::span<const ValuePair> values,
                               const AnalysisOptions& options, AnalysisComputation& out);

// Covariances by lag of deviations from the mean: the lag sums go through a
// zero-padded Fourier transform (N log N) where that is faster than the
// direct sums (N M), which short series and small lags keep.
enum class LagSumMethod : uint8_t { Fastest, Direct, Transform };
// Whether the transform is the faster way for n values and lags 0..M.
bool LagSumsByTransform(int32_t n, int32_t M);
// c[k] = sum_t u_t u_(t+k) / (N - k - pop), k = 0..M; 0 where that divisor
// is not positive.
void AutoCovariance(const std::vector<double>& u, int32_t M, bool pop, std::vector<double>& c,
                    SpectralWork& work, LagSumMethod method = LagSumMethod::Fastest);
// uv[k] = sum_t u_t v_(t+k) / (N - k - pop) and, when vu is not null, the
// other direction vu[k] = sum_t v_t u_(t+k) / (N - k - pop), k = 0..M.
void CrossCovariance(const std::vector<double>& u, const std::vector<double>& v, int32_t M, bool pop,
                     std::vector<double>& uv, std::vector<double>* vu, SpectralWork& work,
                     LagSumMethod method = LagSumMethod::Fastest);

// The building blocks, public for their tests. Arrays hold r[0..M] or
// c[0..M]; results k = 0..M.
//
// Partial autocorrelations p[1..M] from r[0..M] by the Durbin-Levinson
// recursion; when 1 - w vanishes (a perfectly correlated series) the
// coefficients from there on are the missing-value code.
void PartialAutocorrelations(const std::vector<double>& r, int32_t M, double missingValue,
                             std::vector<double>& p);
// Raw Tukey estimates L[0..M] from c[0..M].
void RawSpectrumTukey(const std::vector<double>& c, int32_t M, std::vector<double>& L);
// Raw Blackman-Tukey estimates (2/pi) sum w_i c_i cos(pi k i / M).
void RawSpectrumBT(const std::vector<double>& c, int32_t M, std::vector<double>& L);
void HanningSmooth(const std::vector<double>& L, int32_t M, std::vector<double>& s);
void HammingSmooth(const std::vector<double>& L, int32_t M, std::vector<double>& s);
// Phase unwrapping across sign changes larger than pi/2.
void UnwrapPhase(std::vector<double>& phase);
