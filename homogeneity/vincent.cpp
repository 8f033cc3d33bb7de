#include "homogeneity/vincent.h"

#include "core/descriptive.h"
#include "core/least_squares.h"
#include "core/numtext.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr size_t MaxUnknowns = 5;
using Matrix = std::array<std::array<double, MaxUnknowns>, MaxUnknowns>;
using Vector = std::array<double, MaxUnknowns>;

// Solves the k x k system by elimination with partial pivoting; false when a
// pivot vanishes against the size of the matrix.
bool SolveSmall(Matrix a, Vector b, size_t k, Vector& x) {
    double scale = 0.0;
    for (size_t i = 0; i < k; ++i)
        for (size_t j = 0; j < k; ++j) scale = std::max(scale, std::fabs(a[i][j]));
    if (scale == 0.0) return false;
    for (size_t c = 0; c < k; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < k; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) <= 1e-12 * scale) return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (size_t r = c + 1; r < k; ++r) {
            const double f = a[r][c] / a[c][c];
            for (size_t j = c; j < k; ++j) a[r][j] -= f * a[c][j];
            b[r] -= f * b[c];
        }
    }
    for (size_t i = k; i-- > 0;) {
        double s = b[i];
        for (size_t j = i + 1; j < k; ++j) s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return true;
}

std::string Num(const VincentOptions& o, double x, int extra) {
    const int decimals = o.DecPlaces >= 100 ? 100 : std::min(99, int(o.DecPlaces) + extra);
    return FormatNumber(0, uint8_t(decimals), x, o.SeriesMode);
}

std::string TimeText(const VincentOptions& o, double time) {
    if (o.Axis.Dates) return o.Axis.TimeText(time);
    return FormatNumber(0, o.Axis.StepsPerYear <= 1 ? 0 : 100, time, o.SeriesMode);
}

// The time of gap-free position pos counted in steps of the series: its
// position on the full series, so that a trend runs over the years that
// are missing too (the position itself when nothing was missing).
double TimeIndex(const GapFreeAxis& axis, size_t pos) { return double(axis.FullPosition(int32_t(pos))); }

// Prefix sums of the centred variables for the split searches: the span of
// every model's columns is unchanged by centring, and so is the residual
// sum, while the sums stay small.
struct SplitSums {
    std::vector<double> x, y, i, ii, xi, yi;  // prefix sums, entry p = positions 1..p
    double xx = 0.0, yy = 0.0, xy = 0.0;      // totals

    SplitSums(const std::vector<ValuePair>& pairs, const GapFreeAxis& axis) {
        const size_t n = pairs.size();
        double mx = 0.0, my = 0.0, mi = 0.0;
        for (size_t k = 0; k < n; ++k) {
            mx += pairs[k].X;
            my += pairs[k].Y;
            mi += TimeIndex(axis, k + 1);
        }
        mx /= double(n);
        my /= double(n);
        mi /= double(n);
        for (auto* v : {&x, &y, &i, &ii, &xi, &yi}) v->assign(n + 1, 0.0);
        for (size_t k = 0; k < n; ++k) {
            const double cx = pairs[k].X - mx, cy = pairs[k].Y - my, ci = TimeIndex(axis, k + 1) - mi;
            x[k + 1] = x[k] + cx;
            y[k + 1] = y[k] + cy;
            i[k + 1] = i[k] + ci;
            ii[k + 1] = ii[k] + ci * ci;
            xi[k + 1] = xi[k] + cx * ci;
            yi[k + 1] = yi[k] + cy * ci;
            xx += cx * cx;
            yy += cy * cy;
            xy += cx * cy;
        }
    }
};

// Residual sum of squares of model 3 (k = 3) or 4 (k = 5) split at p (the
// second part from position p on); negative when the system is singular.
double SplitSse(const SplitSums& s, size_t n, uint8_t model, size_t p) {
    const size_t before = p - 1;
    const double nAfter = double(n - before);
    const double xAfter = s.x[n] - s.x[before];
    const double yAfter = s.y[n] - s.y[before];
    Matrix g{};
    Vector r{};
    size_t k = 0;
    if (model == 3) {
        // Columns 1, x, S (S = 1 from p on).
        k = 3;
        g[0] = {double(n), 0.0, nAfter};
        g[1] = {0.0, s.xx, xAfter};
        g[2] = {nAfter, xAfter, nAfter};
        r = {0.0, s.xy, yAfter};
    } else {
        // Columns 1, x, A = i before p, S, B = i from p on.
        k = 5;
        const double iBefore = s.i[before], iAfter = s.i[n] - s.i[before];
        const double iiBefore = s.ii[before], iiAfter = s.ii[n] - s.ii[before];
        const double xiBefore = s.xi[before], xiAfter = s.xi[n] - s.xi[before];
        const double yiBefore = s.yi[before], yiAfter = s.yi[n] - s.yi[before];
        g[0] = {double(n), 0.0, iBefore, nAfter, iAfter};
        g[1] = {0.0, s.xx, xiBefore, xAfter, xiAfter};
        g[2] = {iBefore, xiBefore, iiBefore, 0.0, 0.0};
        g[3] = {nAfter, xAfter, 0.0, nAfter, iAfter};
        g[4] = {iAfter, xiAfter, 0.0, iAfter, iiAfter};
        r = {0.0, s.xy, yiBefore, yAfter, yiAfter};
    }
    Vector b{};
    if (!SolveSmall(g, r, k, b)) return -1.0;
    double explained = 0.0;
    for (size_t j = 0; j < k; ++j) explained += b[j] * r[j];
    return std::max(0.0, s.yy - explained);
}

// The columns of a model for a split at p (ignored by models 1 and 2).
std::vector<std::vector<double>> Columns(const std::vector<ValuePair>& pairs, const GapFreeAxis& axis, uint8_t model,
                                         size_t p) {
    const size_t n = pairs.size();
    std::vector<std::vector<double>> c;
    c.emplace_back(n, 1.0);
    c.emplace_back(n);
    for (size_t k = 0; k < n; ++k) c[1][k] = pairs[k].X;
    auto add = [&](auto f) {
        c.emplace_back(n);
        for (size_t k = 0; k < n; ++k) c.back()[k] = f(k + 1);
    };
    switch (model) {
    case 2:
        add([&axis](size_t pos) { return TimeIndex(axis, pos); });
        break;
    case 3:
        add([p](size_t pos) { return pos >= p ? 1.0 : 0.0; });
        break;
    case 4:
        add([&axis, p](size_t pos) { return pos < p ? TimeIndex(axis, pos) : 0.0; });
        add([p](size_t pos) { return pos >= p ? 1.0 : 0.0; });
        add([&axis, p](size_t pos) { return pos >= p ? TimeIndex(axis, pos) : 0.0; });
        break;
    default:
        break;
    }
    return c;
}

struct Fit {
    std::vector<double> b, fitted, residuals;
    double sse = 0.0;
};

bool FitModel(const std::vector<ValuePair>& pairs, const GapFreeAxis& axis, uint8_t model, size_t p, Fit& fit) {
    const auto columns = Columns(pairs, axis, model, p);
    std::vector<double> y(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) y[k] = pairs[k].Y;
    // The statistics library's report-free fit; the constant is its own.
    const TMNC solved = FitLinear(y, std::vector<std::vector<double>>(columns.begin() + 1, columns.end()), false);
    if (!solved.Ok()) return false;
    fit.b = solved.B;
    fit.fitted.assign(y.size(), 0.0);
    fit.residuals.assign(y.size(), 0.0);
    fit.sse = 0.0;
    for (size_t k = 0; k < y.size(); ++k) {
        double f = 0.0;
        for (size_t j = 0; j < columns.size(); ++j) f += fit.b[j] * columns[j][k];
        fit.fitted[k] = f;
        fit.residuals[k] = y[k] - f;
        fit.sse += fit.residuals[k] * fit.residuals[k];
    }
    return true;
}

} // namespace

void DurbinWatsonD(const std::vector<double>& e, double missingValue, double& D, double& r1) {
    double num = 0.0, den = 0.0, cross = 0.0, prevSq = 0.0;
    for (size_t t = 0; t < e.size(); ++t) {
        den += e[t] * e[t];
        if (t > 0) {
            num += (e[t] - e[t - 1]) * (e[t] - e[t - 1]);
            cross += e[t] * e[t - 1];
            prevSq += e[t - 1] * e[t - 1];
        }
    }
    D = den > 0.0 ? num / den : missingValue;
    r1 = prevSq > 0.0 ? cross / prevSq : 0.0;
}

namespace {

// The summary's part of the model itself: the trend, or the time of the
// step with its amount.
std::string SummaryHead(uint8_t model, const VincentOptions& o, const VincentComputation& out) {
    const double b2 = out.Coefficients.size() > 2 ? out.Coefficients[2] : 0.0;
    switch (model) {
    case 1: return "              , ... ";
    case 2: return "     / , " + Num(o, b2, 1);
    case 3: return " " + TimeText(o, out.StepTime) + " , " + Num(o, b2, 1);
    default: return " " + TimeText(o, out.StepTime) + " , " + Num(o, out.StepMagnitude, 1);
    }
}

// The diagnostics of residuals without spread: every one divides by their
// spread, so each shows "-" and none fails.
void DiagnosticsWithoutSpread(uint8_t model, const VincentOptions& o, VincentComputation& out) {
    out.Failures = 0;
    out.D = o.MissingValue;
    out.LagOne = 0.0;
    out.SerialR = 0.0;
    out.Acf.clear();
    out.LagsText = "-";
    out.LagsOut = 0;
    out.Verdict.clear();
    const uint8_t k = model == 1 ? 1 : model == 4 ? 4 : 2;
    out.Bounds = DurbinWatsonBoundsOf(k, int32_t(out.Residuals.size()));
    out.Lines.push_back("Residuals - autocorrelation:");
    out.Lines.push_back(" Autoregression coefficient (lag=1): -,   lags out: -");
    const std::string kText = k == 1 ? " (k=1, D_l=" : k == 2 ? "    (k=2, D_l=" : "    (k=4, D_l=";
    out.Lines.push_back(" Durbin-Watson D statistic: -" + kText + Num(o, out.Bounds.Lower, 1) +
                        ", D_u=" + Num(o, out.Bounds.Upper, 1) + ")");
    out.Lines.push_back("Residuals: ");
    out.Lines.push_back(" Tests of Randomness (general):");
    out.Lines.push_back("  Serial Correlation Coefficient  r1 : -");
    out.Lines.push_back("  Von Neumann Ratio  V : -");
    out.Lines.push_back(" Standard deviation of the residuals is zero - their statistics cannot be computed ");
    out.Summary = SummaryHead(model, o, out) + "; -, -, -    ";
}

void Diagnostics(uint8_t model, const VincentOptions& o, VincentComputation& out) {
    if (out.ResidualsWithoutSpread) {
        DiagnosticsWithoutSpread(model, o, out);
        return;
    }
    const std::vector<double>& e = out.Residuals;
    const size_t n = e.size();
    out.Failures = 0;
    DurbinWatsonD(e, o.MissingValue, out.D, out.LagOne);
    // Autocorrelations up to n div 3 and the lags outside 2/sqrt(n).
    out.ResidualMean = 0.0;
    for (double v : e) out.ResidualMean += v;
    out.ResidualMean = n > 0 ? out.ResidualMean / double(n) : 0.0;
    double ss = 0.0;
    for (double v : e) ss += (v - out.ResidualMean) * (v - out.ResidualMean);
    const size_t lags = n / 3;
    out.ConfLimit = n > 0 ? 2.0 / std::sqrt(double(n)) : 0.0;
    out.Acf.assign(lags + 1, 0.0);
    out.LagsText.clear();
    out.LagsOut = 0;
    for (size_t k = 0; k <= lags; ++k) {
        double s = 0.0;
        for (size_t i = 0; i + k < n; ++i) s += (e[i] - out.ResidualMean) * (e[i + k] - out.ResidualMean);
        out.Acf[k] = ss > 0.0 ? s / ss : 0.0;
        if (k >= 1 && std::fabs(out.Acf[k]) > out.ConfLimit) {
            out.LagsText += std::to_string(k) + ",";
            ++out.LagsOut;
        }
    }
    if (out.LagsText.empty()) out.LagsText = "  /";
    else ++out.Failures;
    out.Lines.push_back("Residuals - autocorrelation:");
    out.Lines.push_back(" Autoregression coefficient (lag=1): " + Num(o, out.LagOne, 3) + ",   lags out: " +
                        out.LagsText);
    const uint8_t k = model == 1 ? 1 : model == 4 ? 4 : 2;
    out.Bounds = DurbinWatsonBoundsOf(k, int32_t(n));
    if (out.D > out.Bounds.Upper) {
        out.Verdict = "O.K.";
    } else if (out.D > out.Bounds.Lower) {
        out.Verdict = " ? ";
    } else {
        out.Verdict = "out";
        ++out.Failures;
    }
    const std::string kText = k == 1 ? " (k=1, D_l=" : k == 2 ? "    (k=2, D_l=" : "    (k=4, D_l=";
    out.Lines.push_back(" Durbin-Watson D statistic: " + Num(o, out.D, 3) + kText + Num(o, out.Bounds.Lower, 1) +
                        ", D_u=" + Num(o, out.Bounds.Upper, 1) + ":  " + out.Verdict + ")" +
                        (out.Bounds.Held ? "  (bounds of n=100)" : ""));
    // The randomness block, each verdict on one line with its label.
    out.Lines.push_back("Residuals: ");
    out.Lines.push_back(" Tests of Randomness (general):");
    const SerialRandomness r = SerialRandomnessOf(e);
    const std::vector<std::string> block = SerialRandomnessLines(r, o.SeriesMode);
    out.Lines.push_back(block[0] + block[1]);
    out.Lines.push_back(block[2] + block[3]);
    for (size_t i = out.Lines.size() - 2; i < out.Lines.size(); ++i)
        if (out.Lines[i].find("out") != std::string::npos) ++out.Failures;
    out.SerialR = r.R1;
    // The summary of the overview.
    out.Summary = SummaryHead(model, o, out);
    out.Summary += "; " + Num(o, out.D, 1) + ", " + Num(o, out.SerialR, 1) + ", " + std::to_string(out.LagsOut);
    out.Summary += out.Failures >= 3 ? " < " : "    ";
}

const char* const Headings[] = {
    "> Model #1: description of a homogeneous series",
    "> Model #2: description of a trend",
    "> Model #3: description of a step",
    "> Model #4: description of a trends before and after a step",
};
const char* const Formulas[] = {
    " Y = a1 + c1*X",
    " Y = a2 + b2*I + c2*X",
    " Y = a3 + b3*I + c3*X",
    " Y = a4 + b4*i*I1 + a5*I2 +b5*i*I2 + c4*X",
};

}  // namespace

DurbinWatsonBounds DurbinWatsonBoundsOf(uint8_t k, int32_t n) {
    static const double coefficients[3][2][5] = {
        {{-2.8456e-8, 8.1001e-6, -8.7536e-4, 0.045811, 0.56765}, {-4.3259e-9, 1.5249e-6, -2.1657e-4, 0.015983, 1.1649}},
        {{-4.4957e-8, 1.224e-5, -1.2513e-3, 0.061193, 0.27867}, {8.3386e-9, -2.0723e-6, 1.6722e-4, -2.5842e-3, 1.5449}},
        {{-5.6318e-8, 1.5858e-5, -1.671e-3, 0.082948, -0.22167}, {6.8979e-8, -1.7997e-5, 1.68e-3, -0.065624, 2.6225}},
    };
    const size_t row = k == 1 ? 0 : k == 4 ? 2 : 1;
    DurbinWatsonBounds b;
    b.Held = n > DurbinWatsonBoundsLimit;
    const double x = double(b.Held ? DurbinWatsonBoundsLimit : n);
    auto quartic = [x](const double* a) { return (((a[0] * x + a[1]) * x + a[2]) * x + a[3]) * x + a[4]; };
    b.Lower = quartic(coefficients[row][0]);
    b.Upper = quartic(coefficients[row][1]);
    return b;
}

void VincentCompute(uint8_t model, const std::vector<ValuePair>& pairs, const VincentOptions& o,
                    VincentComputation& out) {
    out = VincentComputation{};
    out.Model = model < 1 || model > 4 ? 1 : model;
    const size_t n = pairs.size();
    if (n == 0) {
        out.NoResult = NoValuesReason;
        out.Lines.push_back(out.NoResult);
        return;
    }
    out.Lines.push_back("Vincent modification of Easterling and Peterson method");
    out.Lines.push_back("");
    if (o.MissingCount > 0) out.Lines.push_back("(" + std::to_string(o.MissingCount) + " value(s) missing) ");
    out.Lines.push_back("");

    // Model 1 in closed form, always first.
    const PairSums sums = CentredPairSums(pairs);
    const double correlation = sums.Correlation();
    // A constant reference: the slope's divisor is taken as 0.001.
    const double sxx = sums.Sxx == 0.0 ? 0.001 : sums.Sxx;
    const double c1 = sums.Sxy / sxx, a1 = sums.MeanY - c1 * sums.MeanX;
    out.N = int32_t(n);
    out.Residuals.assign(n, 0.0);
    out.Fitted.assign(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        const double f = c1 * pairs[k].X + a1;
        out.Residuals[k] = pairs[k].Y - f;
        out.Model1SSE += (f - pairs[k].Y) * (f - pairs[k].Y);
    }
    // Residuals of rounding residue only: the candidate is its reference
    // up to a linear change, and every diagnostic would read noise.
    // (Residuals that overflowed are no such residue.)
    double largest = 0.0, residue = 0.0;
    bool finite = true;
    for (size_t k = 0; k < n; ++k) {
        largest = std::max({largest, std::fabs(pairs[k].Y), std::fabs(c1 * pairs[k].X + a1)});
        residue = std::max(residue, std::fabs(out.Residuals[k]));
        finite = finite && std::isfinite(out.Residuals[k]);
    }
    // Each model needs a value more than it has coefficients; the step
    // models a split with three values on either side.
    const int32_t needed = out.Model == 1 ? 3 : out.Model == 2 ? 4 : VincentStepMinValues;
    if (n < 3) out.NoResult = TooFewValuesReason(int32_t(n), needed);
    else if (finite && RoundingResidue(residue, largest))
        out.NoResult = NoSpreadReason("the residuals");
    out.Coefficients = {a1, c1};
    if (!out.NoResult.empty()) {
        // No coefficient, residual or verdict in the report: the reason in
        // their place.
        out.Residuals.clear();
        out.Fitted.clear();
        out.Model1SSE = 0.0;
        out.D = o.MissingValue;
        out.Lines.push_back(out.NoResult);
        return;
    }
    out.Lines.push_back(Headings[0]);
    out.Lines.push_back(Formulas[0]);
    out.Lines.push_back("    a1 (b_0) =" + Num(o, a1, 3));
    out.Lines.push_back("    c1 (b_1) =" + Num(o, c1, 3));
    out.ResidualVariance = out.Model1SSE / double(n);
    out.Lines.push_back(" (Residual Variance: " + Num(o, out.ResidualVariance, 3) + ")");
    out.Lines.push_back(" Correlation Coefficient: " + Num(o, correlation, 3) + ", n=" + std::to_string(n));
    Diagnostics(1, o, out);
    if (out.Model == 1) return;
    // The model asked for has no result: the report of model 1 stays, its
    // summary and statistic go.
    auto noResult = [&](const std::string& reason) {
        out.NoResult = reason;
        out.Summary.clear();
        out.D = o.MissingValue;
        out.Lines.push_back("");
        out.Lines.push_back(reason);
    };

    Fit fit;
    size_t best = 0;
    if (out.Model == 2) {
        if (n < 4) {
            noResult(TooFewValuesReason(int32_t(n), 4));
            return;
        }
        if (!FitModel(pairs, o.Axis, 2, 0, fit)) {
            noResult(" Model #2 cannot be fitted: the system is singular ");
            return;
        }
    } else {
        if (int32_t(n) < VincentStepMinValues) {
            out.TooShort = true;
            noResult(TooFewValuesReason(int32_t(n), VincentStepMinValues));
            return;
        }
        // The split with the least residual sum; the first one on ties, and
        // splits whose system is singular never win.
        const SplitSums sums(pairs, o.Axis);
        double minimum = 0.0;
        for (size_t p = 4; p + 3 <= n; ++p) {
            if ((p & 255) == 0 && o.Stop && o.Stop()) {
                out.Interrupted = true;
                return;
            }
            const double sse = SplitSse(sums, n, out.Model, p);
            if (sse < 0.0) continue;
            if (best == 0 || sse < minimum) {
                minimum = sse;
                best = p;
            }
        }
        if (best == 0 || !FitModel(pairs, o.Axis, out.Model, best, fit)) {
            noResult(std::string(" Model #") + char('0' + out.Model) + " cannot be fitted: the system is singular ");
            return;
        }
        out.StepPosition = int32_t(best);
        out.StepFullPosition = o.Axis.FullPosition(int32_t(best));
        out.StepTime = o.Axis.Time(int32_t(best));
    }
    out.Coefficients = fit.b;
    out.Residuals = fit.residuals;
    out.Fitted = fit.fitted;
    // A model that fits without residue (a candidate that is its reference
    // plus a clean step) keeps its coefficients; the statistics of its
    // residuals, which divide by their spread, cannot be computed.
    {
        double scale = 0.0, residue = 0.0;
        bool finite = true;
        for (size_t k = 0; k < n; ++k) {
            scale = std::max({scale, std::fabs(pairs[k].Y), std::fabs(fit.fitted[k])});
            residue = std::max(residue, std::fabs(fit.residuals[k]));
            finite = finite && std::isfinite(fit.residuals[k]);
        }
        out.ResidualsWithoutSpread = finite && RoundingResidue(residue, scale);
    }
    out.ResidualVariance = fit.sse / double(n);
    const std::vector<double>& b = fit.b;
    out.Lines.push_back("");
    out.Lines.push_back(Headings[out.Model - 1]);
    out.Lines.push_back(Formulas[out.Model - 1]);
    const std::string stepTime = TimeText(o, out.StepTime);
    switch (out.Model) {
    case 2:
        out.Lines.push_back("    a2 (b_0) =" + Num(o, b[0], 3));
        out.Lines.push_back("    b2 (b_1) =" + Num(o, b[2], 3) + " << trend");
        out.Lines.push_back("    c2 (b_2) =" + Num(o, b[1], 3));
        break;
    case 3: {
        // Fitted parts without spread leave the t of the step nothing to
        // divide by: no t rather than the missing code.
        out.StepT = PooledTwoSampleT(fit.fitted, 0, best - 1, n - 1, o.MissingValue);
        const bool noStepT = out.StepT == o.MissingValue;
        const double sse3 = fit.sse;
        out.StepF = sse3 > 0.0 && !out.ResidualsWithoutSpread ? (out.Model1SSE - sse3) / (sse3 / double(n - 5))
                                                               : o.MissingValue;
        out.Lines.push_back("    a3 (b_0) =" + Num(o, b[0], 3));
        out.Lines.push_back("    b3 (b_1) =" + Num(o, b[2], 3) + " << step; position: " + stepTime);
        out.Lines.push_back("    c3 (b_2) =" + Num(o, b[1], 3));
        out.Lines.push_back(" (Residual Variance: " + Num(o, out.ResidualVariance, 3) + ")");
        out.Lines.push_back(" (t test of the step: t=" +
                            (noStepT ? std::string(" -  (each fitted part constant)") : Num(o, out.StepT, 3)) +
                            ", tkrit_95=" + Num(o, TCritical(95, double(n) - 2.0), 3) + ")");
        out.Lines.push_back(" (F test of \"no change\": F=" +
                            (out.ResidualsWithoutSpread ? std::string("-") : Num(o, out.StepF, 3)) + ";  df: 1, " +
                            std::to_string(n - 5) + " )");
        break;
    }
    default: {
        // b: constant, reference, trend before, step, trend after.
        // The jump between the two trend lines from the value before the
        // step to its first value, each at its time.
        out.StepMagnitude = (b[0] + b[3] + TimeIndex(o.Axis, best) * b[4]) - (b[0] + TimeIndex(o.Axis, best - 1) * b[2]);
        out.Lines.push_back("    a4 (b_0) =" + Num(o, b[0], 3));
        out.Lines.push_back("    b4 (b_1) =" + Num(o, b[2], 3) + " << trend 1; ");
        out.Lines.push_back("    a5 (b_2) =" + Num(o, b[3], 3) + " << step; magnitude: " +
                            Num(o, out.StepMagnitude, 3) + "; position: " + stepTime);
        out.Lines.push_back("    b5 (b_3) =" + Num(o, b[4], 3) + " << trend 2; ");
        out.Lines.push_back("    c4 (b_4) =" + Num(o, b[1], 3));
        out.Lines.push_back(" (Residual Variance: " + Num(o, out.ResidualVariance, 3) + ")");
        break;
    }
    }
    Diagnostics(out.Model, o, out);
}
