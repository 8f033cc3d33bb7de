#include "core/least_squares.h"

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---------------------------------------------------------------------------
// Matrix routines.

size_t LsMatrix::at(int32_t i, int32_t j) const {
    if (i < 1 || i > rows_ || j < 1 || j > cols_)
        throw std::out_of_range("matrix address (" + std::to_string(i) + ", " + std::to_string(j) +
                                ") outside " + std::to_string(rows_) + " x " + std::to_string(cols_));
    return size_t(i - 1) * size_t(cols_) + size_t(j - 1);
}

void LsMatrix::SwapRows(int32_t r1, int32_t r2, int32_t fromCol) {
    for (int32_t j = fromCol; j <= cols_; ++j) std::swap((*this)(r1, j), (*this)(r2, j));
}

void PrintMatrix(const LsMatrix& a, int32_t n, uint8_t extra, std::vector<std::string>& lines, uint8_t seriesMode,
                 bool noDot) {
    const int decimals = Dec_Places == 100 ? 100 : std::min(99, int(Dec_Places) + (extra == 1 ? 0 : 3));
    const int32_t cols = std::min(a.Cols(), n + extra);
    for (int32_t i = 1; i <= n; ++i) {
        std::string line = noDot ? "" : ".";
        for (int32_t j = 1; j <= cols; ++j) line += "  " + FormatNumber(12, uint8_t(decimals), a(i, j), seriesMode);
        lines.push_back(line);
    }
    lines.push_back("");
}

bool PivotRow(LsMatrix& a, int32_t col, int32_t n, bool& ok) {
    int32_t p = col;
    for (int32_t i = col + 1; i <= n; ++i)
        if (std::fabs(a(i, col)) > std::fabs(a(p, col))) p = i;
    const bool exchanged = p != col;
    if (exchanged) a.SwapRows(p, col, col);
    if (a(col, col) == 0.0) ok = false;
    return exchanged;
}

bool SwapNonZeroRow(LsMatrix& a, int32_t col, int32_t n, bool& ok) {
    ok = false;
    for (int32_t i = col + 1; i <= n; ++i) {
        if (a(i, col) != 0.0) {
            a.SwapRows(i, col, col);
            ok = true;
            return true;
        }
    }
    return false;
}

void Jacoby(std::vector<std::string>* lines, LsMatrix& a, bool& ok, int32_t n, uint8_t seriesMode) {
    ok = true;
    const int32_t last = n + 1;
    for (int32_t q = 1; q <= n; ++q) {
        PivotRow(a, q, n, ok);
        if (!ok) SwapNonZeroRow(a, q, n, ok);
        if (a(q, q) == 0.0) ok = false;
        if (lines) {
            lines->push_back(". > " + std::to_string(q) + ".");
            PrintMatrix(a, n, 1, *lines, seriesMode);
        }
        if (!ok) continue;
        const double pivot = a(q, q);
        for (int32_t k = q + 1; k <= last; ++k) a(q, k) /= pivot;
        a(q, q) = 1.0;
        auto eliminate = [&](int32_t j) {
            const double f = a(j, q);
            for (int32_t k = q + 1; k <= last; ++k) a(j, k) -= a(q, k) * f;
            a(j, q) = 0.0;
        };
        for (int32_t j = q + 1; j <= n; ++j) eliminate(j);
        for (int32_t j = 1; j < q; ++j) eliminate(j);
    }
    if (lines) {
        lines->push_back(". > Solved ");
        PrintMatrix(a, n, 1, *lines, seriesMode);
    }
}

double Determinant(const LsMatrix& source, int32_t n) { return Determinant(source, n, nullptr, 0); }

double Determinant(const LsMatrix& source, int32_t n, std::vector<std::string>* lines, uint8_t seriesMode) {
    // Only the n x n part takes part; an augmented matrix keeps its last
    // column out of the elimination.
    LsMatrix a(n, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) a(i, j) = source(i, j);
    double sign = 1.0;
    bool ok = true;
    for (int32_t p = 1; p <= n; ++p) {
        if (a(p, p) == 0.0) {
            SwapNonZeroRow(a, p, n, ok);
            sign = -sign;
        }
        if (!ok) continue;
        auto eliminate = [&](int32_t r) {
            const double f = a(r, p) / a(p, p);
            for (int32_t q = p + 1; q <= n; ++q) a(r, q) -= a(p, q) * f;
            a(r, p) = 0.0;
        };
        for (int32_t r = p + 1; r <= n; ++r) eliminate(r);
        for (int32_t r = 1; r < p; ++r) eliminate(r);
    }
    if (lines) {
        lines->push_back(". > Solved ");
        PrintMatrix(a, n, 0, *lines, seriesMode);
    }
    double d = sign;
    for (int32_t p = 1; p <= n; ++p) d *= a(p, p);
    return d;
}

LsMatrix Minor(const LsMatrix& a, int32_t n, int32_t row, int32_t col) {
    LsMatrix m(std::max(n - 1, 0), std::max(n - 1, 0));
    for (int32_t i = 1, mi = 1; i <= n; ++i) {
        if (i == row) continue;
        for (int32_t j = 1, mj = 1; j <= n; ++j) {
            if (j == col) continue;
            m(mi, mj++) = a(i, j);
        }
        ++mi;
    }
    return m;
}

LsMatrix Multiply(const LsMatrix& a, const LsMatrix& b, int32_t rows, int32_t inner, int32_t cols) {
    LsMatrix p(rows, cols);
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j) {
            double s = 0.0;
            for (int32_t k = 1; k <= inner; ++k) s += b(i, k) * a(k, j);
            p(i, j) = s;
        }
    return p;
}

LsMatrix InversniMatice(const LsMatrix& a, int32_t n, bool* inverseOk) {
    LsMatrix inv(n, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) inv(j, i) = Determinant(Minor(a, n, i, j), n - 1);
    const double det = Determinant(a, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
            inv(i, j) = det != 0.0 ? (((i + j) % 2 == 0) ? 1.0 : -1.0) * inv(i, j) / det : 0.0;
    const LsMatrix p = Multiply(a, inv, n, n, n);
    const double check = std::nearbyint(Determinant(p, n) * 100.0);
    const bool ok = check == 100.0;
    if (!ok) ReportError(true, "umnc....", "", " Error: Could not calculate inverse matrix ");
    if (inverseOk) *inverseOk = ok;
    return inv;
}

LsMatrix ScaleMatrix(const LsMatrix& a, int32_t n, double factor) {
    LsMatrix b(n, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) b(i, j) = factor * a(i, j);
    return b;
}

// ---------------------------------------------------------------------------
// The fits.

namespace {

constexpr int32_t MaxUnknowns = 10;
const char* const DegreeWarning = " At most 9th degree can be accepted !";
const char* const TooBigWarning = " Too big numbers encountered!";
const char* const SingularWarning = " Matrix is singular ";
const char* const InfiniteWarning = " Matrix has infinit number of solutions ";
const char* const NoSolutionWarning = " Matrix has NO solution ";

bool Present(double v) { return v != Missing_Values; }

// A pivot below this share of the largest, on columns scaled to unit
// length, marks a rank-deficient design: a constant predictor, fewer distinct
// x than coefficients. Well-posed polynomials up to degree 9 on a few hundred
// points keep above 1e-6.
constexpr double DesignRankThreshold = 1e-10;
// The same on the normal equations scaled to a unit diagonal, whose
// condition is the square of the design's.
constexpr double NormalRankThreshold = 1e-13;

// Solves the design in the least-squares sense; false when it has not full
// column rank.
bool SolveDesign(const Eigen::MatrixXd& X, const Eigen::VectorXd& y, std::vector<double>& b) {
    const Eigen::Index m = X.cols();
    if (X.rows() < m) return false;
    Eigen::VectorXd scale = X.colwise().norm();
    for (Eigen::Index j = 0; j < m; ++j) {
        if (!(scale(j) > 0.0) || !std::isfinite(scale(j))) return false;
        scale(j) = 1.0 / scale(j);
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(X * scale.asDiagonal());
    qr.setThreshold(DesignRankThreshold);
    if (qr.rank() < m) return false;
    const Eigen::VectorXd s = qr.solve(y);
    b.resize(size_t(m));
    for (Eigen::Index j = 0; j < m; ++j) b[size_t(j)] = s(j) * scale(j);
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
}

// Solves the normal equations A b = c (m x (m + 1) augmented); false when A
// is singular.
bool SolveNormal(const LsMatrix& A, int32_t m, std::vector<double>& b) {
    if (m == 0) return false;
    Eigen::MatrixXd G(m, m);
    Eigen::VectorXd c(m), d(m);
    for (int32_t i = 1; i <= m; ++i) {
        const double aii = A(i, i);
        if (!(aii > 0.0) || !std::isfinite(aii)) return false;
        d(i - 1) = 1.0 / std::sqrt(aii);
    }
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = 1; j <= m; ++j) G(i - 1, j - 1) = A(i, j) * d(i - 1) * d(j - 1);
        c(i - 1) = A(i, m + 1) * d(i - 1);
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(G);
    qr.setThreshold(NormalRankThreshold);
    if (qr.rank() < m) return false;
    const Eigen::VectorXd s = qr.solve(c);
    b.resize(size_t(m));
    for (int32_t j = 0; j < m; ++j) b[size_t(j)] = s(j) * d(j);
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
}

// The warnings of a system without a unique solution, as the elimination
// sees it: " Matrix is singular ", then whether the last equation leaves
// infinitely many solutions or none.
void SingularWarnings(const LsMatrix& A, int32_t m, std::vector<std::string>& warnings) {
    warnings.push_back(SingularWarning);
    LsMatrix e = A;
    bool ok = true;
    if (m > 0) Jacoby(nullptr, e, ok, m, 0);  // no lines: the mode is not used
    if (m == 0 || e(m, m) == 0.0)
        warnings.push_back(m == 0 || e(m, m + 1) == 0.0 ? InfiniteWarning : NoSolutionWarning);
}

// The polynomial sums S[k] = sum x^k, T[k] = sum y x^k (k = 0..2m-2); false on
// numbers too big for them. The guard weighs x alone when y is 0, which
// would otherwise let the powers of a huge x overflow unchecked.
bool Sume(const std::vector<ValuePair>& points, int32_t m, std::vector<double>& S,
                    std::vector<double>& T) {
    S.assign(size_t(2 * m), 0.0);
    T.assign(size_t(2 * m), 0.0);
    for (const ValuePair& p : points) {
        if (!Present(p.X) || !Present(p.Y)) continue;
        const double ax = std::fabs(p.X), ay = std::fabs(p.Y);
        const double ly = ay > 0.0 ? std::log10(ay) : 0.0;
        double power = 1.0;
        for (int32_t f = 2; f <= 2 * m - 1; ++f) {
            if (ax > 0.0 && std::trunc(f * std::log10(ax) + ly) > 37.0) return false;
            power *= p.X;
            S[size_t(f - 1)] += power;
            T[size_t(f - 1)] += p.Y * power;
        }
        T[0] += p.Y;
        S[0] += 1.0;
    }
    return true;
}

LsMatrix PolynomialNormal(const std::vector<double>& S, const std::vector<double>& T, int32_t m) {
    LsMatrix A(m, m + 1);
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = 1; j <= m; ++j) A(i, j) = S[size_t(i + j - 2)];
        A(i, m + 1) = T[size_t(i - 1)];
    }
    return A;
}

// Fitted values whose range is rounding residue have no spread
// (RoundingResidue); residuals whose root mean square is at most this share
// of the largest value are none (a least-squares solution carries more
// rounding than the values themselves).
constexpr double ResidualResidue = 1e-10;

// S_t, S_r, S_e and the fitted pairs from the estimates; cases without an
// estimate or without y get missing pairs.
void Compare(const std::vector<double>& y, const std::vector<double>& estimate, TMNC& fit) {
    double ysum = 0.0;
    int32_t ycount = 0;
    for (double v : y)
        if (Present(v)) { ysum += v; ++ycount; }
    const double ybar = ycount > 0 ? ysum / ycount : 0.0;
    double rss = 0.0, tss = 0.0, regss = 0.0;
    int32_t q = 0;
    fit.Fitted.assign(y.size(), ValuePair{Missing_Values, Missing_Values});
    for (size_t k = 0; k < y.size(); ++k) {
        if (!Present(y[k]) || !Present(estimate[k])) continue;
        const double e = estimate[k];
        ++q;
        rss += (e - y[k]) * (e - y[k]);
        tss += (y[k] - ybar) * (y[k] - ybar);
        regss += (e - ybar) * (e - ybar);
        fit.Fitted[k] = ValuePair{e, y[k] - e};
    }
    fit.Cases = q;
    const double divisor = q == 0 ? -1.0 : double(q);
    fit.Se = rss / divisor;
    fit.St = tss / divisor;
    fit.Sr = regss / divisor;
    // Spread and residuals weighed against the size of the values fitted:
    // what lies below is the rounding residue of the arithmetic, and a
    // ratio or quotient of it would be a number of nothing.
    double low = 0.0, high = 0.0, largest = 0.0;
    bool any = false;
    for (size_t k = 0; k < y.size(); ++k) {
        if (!Present(y[k]) || !Present(estimate[k])) continue;
        low = any ? std::min(low, y[k]) : y[k];
        high = any ? std::max(high, y[k]) : y[k];
        largest = std::max(largest, std::fabs(y[k]));
        any = true;
    }
    if (q > 0 && std::isfinite(largest)) {
        fit.NoSpread = RoundingResidue(high - low, largest);
        fit.NoResiduals = std::sqrt(std::max(fit.Se, 0.0)) <= ResidualResidue * largest;
        if (fit.NoSpread) fit.St = fit.Sr = fit.Se = 0.0;
    }
}

void Fail(TMNC& fit, size_t points) {
    fit.B.clear();
    fit.St = fit.Sr = fit.Se = Missing_Values;
    fit.Fitted.assign(points, ValuePair{Missing_Values, Missing_Values});
}

void ReportAll(const std::vector<std::string>& warnings, size_t from, const char* tag) {
    for (size_t i = from; i < warnings.size(); ++i) ReportError(true, tag, "", warnings[i]);
}

int32_t ClampDegree(int32_t degree, std::vector<std::string>& warnings) {
    if (degree + 1 > MaxUnknowns) {
        warnings.push_back(DegreeWarning);
        return MaxUnknowns - 1;
    }
    return std::max(degree, 0);
}

// The fit of the polynomial: estimates at the points with x and y, and the
// variances S_t, S_r, S_e.
void porovnej(const std::vector<ValuePair>& points, int32_t m, TMNC& fit) {
    std::vector<double> estimate(points.size(), Missing_Values);
    for (size_t k = 0; k < points.size(); ++k) {
        if (!Present(points[k].X) || !Present(points[k].Y)) continue;
        double e = 0.0, power = 1.0;
        for (int32_t j = 0; j < m; ++j) {
            e += fit.B[size_t(j)] * power;
            power *= points[k].X;
        }
        estimate[k] = e;
    }
    // The mean of y belongs to every y present, also where x is missing.
    std::vector<double> yAll(points.size());
    for (size_t k = 0; k < points.size(); ++k) yAll[k] = points[k].Y;
    Compare(yAll, estimate, fit);
}

// The polynomial fit; A receives the normal equations (unless too big).
TMNC PolynomialFit(const std::vector<ValuePair>& points, int32_t degree, LsMatrix* normal) {
    TMNC fit;
    fit.Degree = ClampDegree(degree, fit.Warnings);
    const int32_t m = fit.Degree + 1;
    std::vector<double> S, T;
    if (!Sume(points, m, S, T)) {
        fit.Status = LsStatus::TooBig;
        fit.Warnings.push_back(TooBigWarning);
        Fail(fit, points.size());
        return fit;
    }
    const LsMatrix A = PolynomialNormal(S, T, m);
    if (normal) *normal = A;

    std::vector<size_t> used;
    for (size_t k = 0; k < points.size(); ++k)
        if (Present(points[k].X) && Present(points[k].Y)) used.push_back(k);
    Eigen::MatrixXd X(Eigen::Index(used.size()), m);
    Eigen::VectorXd yv(Eigen::Index(used.size()));
    for (size_t r = 0; r < used.size(); ++r) {
        double power = 1.0;
        for (int32_t j = 0; j < m; ++j) {
            X(Eigen::Index(r), j) = power;
            power *= points[used[r]].X;
        }
        yv(Eigen::Index(r)) = points[used[r]].Y;
    }
    if (!SolveDesign(X, yv, fit.B)) {
        fit.Status = LsStatus::Singular;
        SingularWarnings(A, m, fit.Warnings);
        Fail(fit, points.size());
        return fit;
    }
    fit.Status = LsStatus::Fitted;
    porovnej(points, m, fit);
    return fit;
}

// Value k of variable i (1 = the constant, present where y is).
struct LinearData {
    const std::vector<double>& y;
    const std::vector<std::vector<double>>& x;
    bool present(int32_t i, size_t k) const {
        if (i == 1) return k < y.size() && Present(y[k]);
        const auto& v = x[size_t(i - 2)];
        return k < v.size() && Present(v[k]);
    }
    double value(int32_t i, size_t k) const { return i == 1 ? 1.0 : x[size_t(i - 2)][k]; }
    size_t length() const {
        size_t n = y.size();
        for (const auto& v : x) n = std::max(n, v.size());
        return n;
    }
};

// The fit of the multiple regression: estimates where every predictor is
// present, and the variances S_t, S_r, S_e.
void Porovnej4(const LinearData& d, int32_t m, TMNC& fit) {
    const std::vector<double>& y = d.y;
    std::vector<double> estimate(y.size(), Missing_Values);
    for (size_t k = 0; k < y.size(); ++k) {
        double e = fit.B[0];
        for (int32_t i = 2; i <= m && Present(e); ++i)
            e = d.present(i, k) ? e + fit.B[size_t(i - 1)] * d.value(i, k) : Missing_Values;
        estimate[k] = e;
    }
    Compare(y, estimate, fit);
}

TMNC LinearFit(const std::vector<double>& y, const std::vector<std::vector<double>>& predictors,
                int32_t m, LsMatrix* normal) {
    TMNC fit;
    fit.Degree = m - 1;
    const LinearData d{y, predictors};
    const size_t n = d.length();
    LsMatrix A(m, m + 1);
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = i; j <= m; ++j) {
            double s = 0.0;
            if (i - 2 < int32_t(predictors.size()) && j - 2 < int32_t(predictors.size()))
                for (size_t k = 0; k < n; ++k)
                    if (d.present(i, k) && d.present(j, k)) s += d.value(i, k) * d.value(j, k);
            A(i, j) = A(j, i) = s;
        }
        double s = 0.0;
        if (i - 2 < int32_t(predictors.size()))
            for (size_t k = 0; k < n; ++k)
                if (d.present(i, k) && d.present(1, k)) s += d.value(i, k) * y[k];
        A(i, m + 1) = s;
    }
    if (normal) *normal = A;
    if (int32_t(predictors.size()) < m - 1 || !SolveNormal(A, m, fit.B)) {
        fit.Status = LsStatus::Singular;
        SingularWarnings(A, m, fit.Warnings);
        Fail(fit, y.size());
        return fit;
    }
    fit.Status = LsStatus::Fitted;
    Porovnej4(d, m, fit);
    return fit;
}

} // namespace

TMNC FitPolynomial(const std::vector<ValuePair>& points, int32_t degree, bool reportWarnings) {
    TMNC fit = PolynomialFit(points, degree, nullptr);
    if (reportWarnings) ReportAll(fit.Warnings, 0, fit.Status == LsStatus::Singular ? "umnc.MNC..." : "umnc....");
    return fit;
}

TMNC FitLinear(const std::vector<double>& y, const std::vector<std::vector<double>>& predictors,
                bool reportWarnings) {
    TMNC fit = LinearFit(y, predictors, int32_t(predictors.size()) + 1, nullptr);
    if (reportWarnings) ReportAll(fit.Warnings, 0, "umnc.MNC...");
    return fit;
}

// ---------------------------------------------------------------------------
// The report.

namespace {

// Report numbers in the form of the data of the series mode fitted.
std::string Num(double x, int extra, uint8_t seriesMode) { return StatNumber(x, extra, seriesMode); }
std::string Num(uint8_t width, double x, int extra, uint8_t seriesMode) {
    const int decimals = Dec_Places == 100 ? 100 : std::min(99, int(Dec_Places) + extra);
    return FormatNumber(width, uint8_t(decimals), x, seriesMode);
}

// "Results:" and the fit lines of a fit with q cases and m coefficients.
// Values without spread have no determination coefficient and no F: those
// statistics show "-", the rest of the report stands; a fit without
// residuals has no F either.
void FitLines(const TMNC& fit, int32_t m, uint8_t seriesMode, std::vector<std::string>& lines) {
    const int32_t q = fit.Cases;
    // No substitute for a zero variance: what divides by it shows "-",
    // and a determination coefficient of 0 is one.
    const double st = fit.St;
    const bool r2Known = !fit.NoSpread && st > 0.0;
    const double r2 = r2Known ? fit.Sr / st : 0.0;
    const std::string none = "-";
    const bool dof = q - m >= 1;
    lines.push_back("Results:");
    lines.push_back(" Total Variance           S_t : " + Num(st, 3, seriesMode));
    lines.push_back(" Regressive Variance  S_r : " + Num(fit.Sr, 3, seriesMode));
    lines.push_back(" Residual Variance     S_e : " + Num(fit.Se, 3, seriesMode));
    const double mse = dof ? q * fit.Se / (q - m) : 0.0;
    lines.push_back(" Variance Estimate (MSE)  : " + (dof ? Num(mse, 3, seriesMode) : std::string()));
    lines.push_back(" Standard error   (RMSE)          : " +
                          (dof ? Num(mse >= 0.0 ? std::sqrt(mse) : Missing_Values, 3, seriesMode) : std::string()));
    lines.push_back("        Correlation Coefficient      : " +
                          (r2Known ? Num(r2 >= 0.0 ? std::sqrt(r2) : Missing_Values, 3, seriesMode) : none));
    lines.push_back(" >>> Determination Coefficient : " + (r2Known ? Num(r2, 3, seriesMode) : none));
    lines.push_back(" Corrected Determination Coeff.: " +
                          (!dof ? std::string()
                                : r2Known ? Num(1.0 - double(q - 1) / (q - m) * fit.Se / st, 3, seriesMode) : none));
    const double fden = (1.0 - r2) * (m - 1);
    std::string f;
    if (m > 1 && (!r2Known || fit.NoResiduals)) f = none;
    else if (fden > 0.0) f = Num(r2 * (q - m) / fden, 2, seriesMode);
    lines.push_back("   F-test : " + f + "  >?  F (alfa; " + std::to_string(m - 1) + ", " + std::to_string(q - m) +
                          ") " + "   (for Determination Coeff.)");
    lines.push_back(" Fitness (RMSE): " +
                          Num(fit.Se >= 0.0 ? 100.0 / (std::sqrt(fit.Se) + 1.0) : Missing_Values, 0, seriesMode) + "%");
}

// The coefficient block and the covariance matrix (steps that need a fit).
void CoefficientLines(uint8_t kind, const TMNC& fit, const LsMatrix& A0, int32_t m, uint8_t seriesMode,
                      std::vector<std::string>& lines) {
    const LsMatrix inv = InversniMatice(A0, m);
    const int32_t q = fit.Cases;
    const double s2 = q - m > 0 ? q * fit.Se / (q - m) : 0.0;
    const LsMatrix C = ScaleMatrix(inv, m, s2);
    lines.push_back("");
    const std::string model =
        kind == 0 ? " (for model  Y = b0 + b1*X^1 + ... + bk*X^" + std::to_string(m - 1) + " )"
                  : " (for model  Y = b0 + b1*x_1 + ... + bk*x_" + std::to_string(m - 1) + " )";
    lines.push_back(" Coefficients: " + model + "               Confidence Limits 95%: ");
    if (kind == 0 && seriesMode > 1)
        lines.push_back("                   (X = 1st Series; Y = 2nd Series)");
    if (kind == 4)
        lines.push_back("                   (Y = 1st Series; x_i = Other  " + std::to_string(m - 1) +
                              " Series of the File)");
    const double tc = TCritical(95, q - m);
    for (int32_t i = 1; i <= m; ++i) {
        const double b = fit.B[size_t(i - 1)];
        // A negative variance (rounding of a nearly singular system) has no
        // standard error: " - " stands for it and for what needs it.
        const bool known = C(i, i) >= 0.0;
        const double s = known ? std::sqrt(C(i, i)) : 0.0;
        // A standard error of no residuals is rounding residue, and one of
        // 0 divides nothing: the t of either would be a number of nothing.
        const bool tKnown = known && s > 0.0 && !fit.NoSpread && !fit.NoResiduals;
        const std::string none = "-";
        const std::string k = std::to_string(i - 1);
        std::string line = "   b" + k + " : " + Num(uint8_t(std::min(255, int(Dec_Places) + 10)), b, 3, seriesMode) +
                           "   ( s(b" + k + ") = " + (known ? Num(s, 2, seriesMode) : none) + "; " + " t = " +
                           (tKnown ? Num(b / s, 2, seriesMode) : none);
        line += i == 1 ? " >? t_crit95%=" + Num(tc, 2, seriesMode) + " )" : "  )                            ";
        line += "  ( " + (known ? Num(b - tc * s, 3, seriesMode) : none) + " ; " +
                (known ? Num(b + tc * s, 3, seriesMode) : none) + " ) ";
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back(". Estimate of Covariance Matrix of Estimate b");
    PrintMatrix(C, m, 0, lines, seriesMode);
}

// Positions where the dependent series and every predictor have a value.
int32_t CompleteCases(int32_t m, const Workspace& ws) {
    std::vector<SeriesNode*> nodes;
    for (int32_t i = 1; i <= m && i <= ws.SeriesCount; ++i)
        nodes.push_back(ws.SeriesList[size_t(i)] ? ws.SeriesList[size_t(i)]->Next : nullptr);
    if (nodes.empty()) return 0;
    int32_t count = 0;
    while (true) {
        bool all = true;
        for (SeriesNode* n : nodes) {
            if (!n) return count;
            if (!Present(n->X)) all = false;
        }
        if (all) ++count;
        for (SeriesNode*& n : nodes) n = n->Next;
    }
}

// The present values of a series.
std::vector<double> PresentValues(Series s) {
    std::vector<double> v;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next)
        if (Present(n->X)) v.push_back(n->X);
    return v;
}

std::string NoSpreadOf(const std::string& variable) { return variable + " has no spread: no correlation"; }
const char* const DependentPredictors = "the x columns are linearly dependent: no correlation";
const char* const FittedByOthers = "the other x columns fit y exactly: no correlation";
const char* const NoResidualSpread = "exact fit: no residual spread, no t";
const char* const TooFewCases = "too few values for a t";

// The correlation part of the multiple regression.
void CorrelationLines(uint8_t printMatrices, int32_t m, const TMNC& fit, const Workspace& ws,
                      std::vector<std::string>& lines) {
    const int32_t n = CompleteCases(m, ws);
    LsMatrix R(m, m);
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = i; j <= m; ++j) R(i, j) = R(j, i) = Korelace2fdrz(uint8_t(i), uint8_t(j), ws);
    const double tc2 = TCritical(95, n - 2);
    if (printMatrices != 0) {
        lines.push_back("");
        lines.push_back(". Correlation Matrix       (Det. = " + Num(Determinant(R, m), 3, ws.SeriesMode) + ")");
        std::string header = ".           y";
        for (int32_t k = 1; k <= m - 1; ++k) header += ".             x_" + std::to_string(k);
        lines.push_back(header);
        PrintMatrix(R, m, 0, lines, ws.SeriesMode);
        lines.push_back(". T-test for Correlation Coefficients (t_95%=" + Num(tc2, 2, ws.SeriesMode) + "):");
        LsMatrix t(m, m);
        for (int32_t i = 1; i <= m; ++i)
            for (int32_t j = 1; j <= m; ++j) {
                const double r = R(i, j);
                double v = 0.0;
                if (r * r < 1.0 && n >= 2) v = std::sqrt(double(n - 2)) * r / std::sqrt(1.0 - r * r);
                t(i, j) = std::fabs(v) > 100000.0 ? 0.0 : v;
            }
        PrintMatrix(t, m, 0, lines, ws.SeriesMode);
    }
    lines.push_back("");
    lines.push_back(" Partial Correlation Coefficients: ");
    const double d1 = Determinant(R, m);
    lines.push_back(".    ( Det     : " + Num(d1, 3, ws.SeriesMode) + ")");
    const LsMatrix Rxx = Minor(R, m, 1, 1);
    const double d2 = Determinant(Rxx, m - 1);
    lines.push_back(".    ( Det y,y : " + Num(d2, 3, ws.SeriesMode) + ")");
    const LsMatrix Rinv = InversniMatice(Rxx, m - 1);
    const double tcm = TCritical(95, n - m);
    // A variable without spread correlates with nothing, and the
    // determinants built on its row are rounding residue: the correlations
    // and the test of multicollinearity that need it say why instead of a
    // number. A fit without residuals has partial correlations of 1 whose t
    // would divide by rounding residue.
    std::string yFlat, xFlat;
    for (int32_t i = 1; i <= m; ++i) {
        if (!WithoutSpread(PresentValues(ws.SeriesList[size_t(i)]))) continue;
        const std::string reason = i == 1 ? NoSpreadOf("y") : NoSpreadOf("x_" + std::to_string(i - 1));
        if (i == 1) yFlat = reason;
        else if (xFlat.empty()) xFlat = reason;
    }
    // A correlation matrix has a determinant between 0 and 1; one of rounding
    // residue is a singular one.
    const auto singular = [](double det) { return !(det > 0.0) || RoundingResidue(det, 1.0); };
    const std::string dependent = singular(d2) ? DependentPredictors : std::string();
    const bool exactFit = fit.Ok() && fit.NoResiduals && !fit.NoSpread;
    for (int32_t i = 2; i <= m; ++i) {
        const int32_t k = i - 1;
        const std::string ks = std::to_string(k);
        double d = Determinant(Minor(R, m, 1, i), m - 1);
        lines.push_back(".    ( Det y,x_" + ks + " : " + Num(d, 3, ws.SeriesMode) + ")");
        if (k % 2 == 0) d = -d;
        const double d3 = Determinant(Minor(R, m, i, i), m - 1);
        std::string line = ".    ( Det x_" + ks + ",x_" + ks + " : " + Num(d3, 3, ws.SeriesMode) + ")";
        if (d2 != 0.0 && m != 2)
            line += "              { F=" + Num(double(n - m + 1) * (Rinv(k, k) - 1.0) / (m - 2), 0, ws.SeriesMode);
        else
            line += "              { F=0 ";
        line += k == 1 ? " >? F (alfa; " + std::to_string(n - m + 1) + ", " + std::to_string(m - 2) + ") }" : " }";
        lines.push_back(line);
        const std::string own = WithoutSpread(PresentValues(ws.SeriesList[size_t(i)])) ? NoSpreadOf("x_" + ks) : "";
        std::string rReason = !yFlat.empty() ? yFlat : !own.empty() ? own : !xFlat.empty() ? xFlat : dependent;
        const double prod = d2 * d3;
        // With independent predictors a singular rest is y fitted exactly
        // by the other columns: nothing is left for x_k to explain.
        if (rReason.empty() && singular(prod)) rReason = FittedByOthers;
        double r = 0.0;
        if (rReason.empty()) r = std::clamp(d / std::sqrt(prod), -1.0, 1.0);
        // A correlation of 1 but for rounding leaves no residuals: its t
        // has nothing to divide by.
        std::string tReason = rReason;
        if (tReason.empty() && (exactFit || RoundingResidue(1.0 - std::fabs(r), 1.0))) tReason = NoResidualSpread;
        if (tReason.empty() && n - m < 1) tReason = TooFewCases;
        const std::string tcText = k == 1 ? " >? t_crit95%=" + Num(tcm, 2, ws.SeriesMode) + " )" : " )";
        if (!rReason.empty()) {
            line = "   R y,x_" + ks + "*...  :  -     ( t =  -  )   (" + rReason + ")";
        } else if (!tReason.empty()) {
            line = "   R y,x_" + ks + "*...  : " + Num(r, 3, ws.SeriesMode) + "    ( t =  -  )   (" + tReason + ")";
        } else {
            const double t = std::sqrt(double(n - m)) * r / std::sqrt(1.0 - r * r);
            line = "   R y,x_" + ks + "*...  : " + Num(r, 3, ws.SeriesMode) + "    ( t = " + Num(t, 2, ws.SeriesMode) +
                   tcText;
        }
        lines.push_back(line);
    }
    // The multiple correlation of a y without spread, or of predictors
    // whose correlation matrix is singular, does not exist.
    const std::string rAllReason = !yFlat.empty() ? yFlat : !xFlat.empty() ? xFlat : dependent;
    const double ratio = rAllReason.empty() ? std::clamp(1.0 - d1 / d2, 0.0, 1.0) : 0.0;
    lines.push_back("   R y*x_...     : " + (rAllReason.empty() ? Num(std::sqrt(ratio), 3, ws.SeriesMode)
                                                               : " -    (" + rAllReason + ")"));
    lines.push_back("  Farrar-Glauber test            {for Multicolinearity}: ");
    // W grows without bound as the predictors become dependent; a
    // predictor without spread has no correlations to test.
    const std::string wReason = !xFlat.empty() ? xFlat : dependent;
    const std::string critical = " >? " + Num(ChiSquareCritical((m - 1) * (m - 2) / 2, 5), 0, ws.SeriesMode) + " (95%)";
    if (wReason.empty())
        lines.push_back("      W = " + Num(-((n - 1) - (2.0 * (m - 1) + 5.0) / 6.0) * std::log(d2), 0, ws.SeriesMode) +
                        critical);
    else
        lines.push_back("      W =  -     (" + wReason + ")");
    lines.push_back("");
}

std::vector<double> ColumnOf(Series s, bool second) {
    std::vector<double> v;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back(second ? n->Y : n->X);
    return v;
}

} // namespace

bool MNC(uint8_t kind, int32_t& degree, uint8_t printMatrices, Series series, Series& coefficients,
         Series& fitted, double& Sr, double& Se, Workspace& ws) {
    std::vector<std::string> lines;
    const bool ok = MNC(kind, degree, printMatrices, series, coefficients, fitted, Sr, Se, lines, ws);
    // Refused before the report (no series, too big numbers): the shared
    // lines stay.
    if (!lines.empty()) ws.ResultLines = std::move(lines);
    return ok;
}

bool MNC(uint8_t kind, int32_t& degree, uint8_t printMatrices, Series series, Series& coefficients,
         Series& fitted, double& Sr, double& Se, std::vector<std::string>& lines, const Workspace& ws) {
    if (!series) return false;
    try {
        Series first = ws.SeriesCount >= 1 ? ws.SeriesList[1] : ws.CurrentSeries;
        const double yearCounter = std::trunc(first ? first->X : series->X);
        ZrusFrontu(coefficients);
        ZrusFrontu(fitted);

        std::vector<std::string> degreeWarning;
        degree = ClampDegree(degree, degreeWarning);
        ReportAll(degreeWarning, 0, "umnc....");
        const int32_t m = degree + 1;

        LsMatrix A;
        TMNC fit;
        if (kind == 0) {
            std::vector<ValuePair> points;
            for (SeriesNode* n = series->Next; n; n = n->Next) points.push_back(ValuePair{n->X, n->Y});
            fit = PolynomialFit(points, degree, &A);
            if (fit.Status == LsStatus::TooBig) {
                ReportError(true, "umnc....", "", TooBigWarning);
                return false;
            }
        } else {
            std::vector<std::vector<double>> predictors;
            for (int32_t i = 2; i <= m && i <= ws.SeriesCount; ++i)
                predictors.push_back(ColumnOf(ws.SeriesList[size_t(i)], false));
            fit = LinearFit(ColumnOf(series, true), predictors, m, &A);
        }

        lines.clear();
        lines.push_back("");
        lines.push_back(". Matrix before solving ");
        PrintMatrix(A, m, 1, lines, ws.SeriesMode);
        const LsMatrix A0 = A;
        bool solverOk = true;
        Jacoby(&lines, A, solverOk, m, ws.SeriesMode);

        double sr = Missing_Values, se = Missing_Values;
        if (fit.Ok()) {
            FitLines(fit, m, ws.SeriesMode, lines);
            sr = fit.Sr;
            se = fit.Se;
            SeriesCursor c;
            Vytvor(m, ValuePair{series->X, series->Y}, c);
            coefficients = c.Current;
            for (double b : fit.B) Vloz(series->Index, ValuePair{b, b}, c);
            SeriesCursor f;
            Vytvor(series->Index, ValuePair{yearCounter, series->Y}, f);
            fitted = f.Current;
            for (const ValuePair& p : fit.Fitted) Vloz(0, p, f);
            CoefficientLines(kind, fit, A0, m, ws.SeriesMode, lines);
        } else {
            // No unique solution: no coefficients, no fitted values and no
            // variances that a caller could take for a fit.
            ReportAll(fit.Warnings, 0, "umnc.MNC...");
        }
        if (kind == 4 && m <= ws.SeriesCount) CorrelationLines(printMatrices, m, fit, ws, lines);
        Sr = sr;
        Se = se;
        return fit.Ok();
    } catch (const std::exception& e) {
        ReportException(true, "umnc.mnc...", e);
        return false;
    }
}
