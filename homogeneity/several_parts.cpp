#include "homogeneity/several_parts.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/least_squares.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
const char* const PartsTag = "ftest1.kMNC...";

bool Present(double v) { return v != Missing_Values; }

// The overflow guard of the polynomial sums for one point: some power
// x^f (f = 2..2m-1) times y reaches 1e38. y = 0 weighs x alone.
bool TooBig(double x, double y, int32_t m) {
    if (2 * m - 1 < 2 || x == 0.0) return false;
    const double lx = std::log10(std::fabs(x));
    const double ly = y != 0.0 ? std::log10(std::fabs(y)) : 0.0;
    return std::trunc(2 * lx + ly) > 37.0 || std::trunc((2 * m - 1) * lx + ly) > 37.0;
}

// Part costs. Each value lies at its position in the series, missing values
// keeping their places, so that a part is fitted on time. The mean and the
// straight line come from prefix sums of values centred on the whole series
// (positions restart in each part, which a polynomial with intercept does not
// feel, so the position in the series serves); higher degrees, and data near
// the overflow guard, from a QR decomposition updated point by point along
// each row, on the positions within the part.
class CostEngine {
public:
    explicit CostEngine(const PartsProblem& p) : p_(p), n_(int32_t(p.Y.size())), m_(p.Degree + 1) {
        pairs_ = !p.X.empty();
        present_.assign(size_t(n_) + 1, 0);
        for (int32_t k = 1; k <= n_; ++k)
            present_[size_t(k)] = Present(p.Y[size_t(k - 1)]) && (!pairs_ || Present(p.X[size_t(k - 1)]));
        fast_ = p.Degree <= 1;
        int32_t count = 0;
        double ysum = 0.0, xsum = 0.0;
        for (int32_t k = 1; k <= n_; ++k) {
            if (!present_[size_t(k)]) continue;
            ++count;
            ysum += p.Y[size_t(k - 1)];
            xsum += pairs_ ? p.X[size_t(k - 1)] : double(k);
            if (!pairs_ && TooBig(double(n_), p.Y[size_t(k - 1)], m_)) fast_ = false;
        }
        if (!fast_) return;
        const double ybar = count ? ysum / count : 0.0;
        const double xbar = count ? xsum / count : 0.0;
        for (auto* v : {&c_, &sx_, &sxx_, &sy_, &syy_, &sxy_, &big_}) v->assign(size_t(n_) + 1, 0.0);
        for (int32_t k = 1; k <= n_; ++k) {
            const size_t i = size_t(k);
            c_[i] = c_[i - 1]; sx_[i] = sx_[i - 1]; sxx_[i] = sxx_[i - 1];
            sy_[i] = sy_[i - 1]; syy_[i] = syy_[i - 1]; sxy_[i] = sxy_[i - 1]; big_[i] = big_[i - 1];
            if (!present_[i]) continue;
            const double y = p.Y[i - 1];
            const double x = pairs_ ? p.X[i - 1] : double(k);
            if (pairs_ && TooBig(x, y, m_)) big_[i] += 1.0;
            const double xc = x - xbar, yc = y - ybar;
            c_[i] += 1.0; sx_[i] += xc; sxx_[i] += xc * xc;
            sy_[i] += yc; syy_[i] += yc * yc; sxy_[i] += xc * yc;
        }
    }

    // Whether one cost takes constant time (prefix sums).
    bool Fast() const { return fast_; }

    // Cost of positions [i, j).
    double Cost(int32_t i, int32_t j) const {
        if (fast_) return FastCost(i, j);
        Givens g(m_);
        for (int32_t k = i; k < j; ++k)
            if (!Add(g, k, i)) return Infinite;
        return g.Cost(pairs_);
    }

    // Costs of every segment [i, j) with j = i + L .. N + 1 into row[j - i].
    void Row(int32_t i, int32_t L, std::vector<double>& row) const {
        row.assign(size_t(n_ + 2 - i), Infinite);
        if (fast_) {
            for (int32_t j = i + L; j <= n_ + 1; ++j) row[size_t(j - i)] = FastCost(i, j);
            return;
        }
        Givens g(m_);
        for (int32_t j = i + 1; j <= n_ + 1; ++j) {
            if (!Add(g, j - 1, i)) return;  // every longer part holds the point too
            if (j - i >= L) row[size_t(j - i)] = g.Cost(pairs_);
        }
    }

private:
    struct Givens {
        explicit Givens(int32_t m) : m(m), R(size_t(m * m), 0.0), r(size_t(m), 0.0), norm2(size_t(m), 0.0) {}
        int32_t m;
        std::vector<double> R, r, norm2;
        int32_t rows = 0;
        double sse = 0.0;
        void Add(const std::vector<double>& a0, double y) {
            std::vector<double> a = a0;
            for (int32_t k = 0; k < m; ++k) norm2[size_t(k)] += a[size_t(k)] * a[size_t(k)];
            for (int32_t k = 0; k < m; ++k) {
                if (a[size_t(k)] == 0.0) continue;
                double& rkk = R[size_t(k * m + k)];
                const double rho = std::hypot(rkk, a[size_t(k)]);
                const double c = rkk / rho, s = a[size_t(k)] / rho;
                for (int32_t l = k; l < m; ++l) {
                    double& rkl = R[size_t(k * m + l)];
                    const double t = c * rkl + s * a[size_t(l)];
                    a[size_t(l)] = -s * rkl + c * a[size_t(l)];
                    rkl = t;
                }
                const double t = c * r[size_t(k)] + s * y;
                y = -s * r[size_t(k)] + c * y;
                r[size_t(k)] = t;
            }
            sse += y * y;
            ++rows;
        }
        double Cost(bool checkRank) const {
            if (rows < m) return Infinite;
            if (checkRank)
                for (int32_t k = 0; k < m; ++k)
                    if (!(std::fabs(R[size_t(k * m + k)]) > 1e-10 * std::sqrt(norm2[size_t(k)]))) return Infinite;
            return sse;
        }
    };

    // Adds position k of the part that starts at position from.
    bool Add(Givens& g, int32_t k, int32_t from) const {
        if (!present_[size_t(k)]) return true;
        const double y = p_.Y[size_t(k - 1)];
        const double x = pairs_ ? p_.X[size_t(k - 1)] : double(k - from + 1);
        if (TooBig(x, y, m_)) return false;
        std::vector<double> a(static_cast<size_t>(m_), 0.0);
        double power = 1.0;
        for (int32_t l = 0; l < m_; ++l) { a[size_t(l)] = power; power *= x; }
        g.Add(a, y);
        return true;
    }

    double FastCost(int32_t i, int32_t j) const {
        const size_t a = size_t(i - 1), b = size_t(j - 1);
        const double n = c_[b] - c_[a];
        if (n < m_) return Infinite;
        if (pairs_ && big_[b] - big_[a] > 0.0) return Infinite;
        const double sy = sy_[b] - sy_[a], syy = syy_[b] - syy_[a];
        double sse = syy - sy * sy / n;
        if (m_ == 2) {
            const double sx = sx_[b] - sx_[a], sxxRaw = sxx_[b] - sxx_[a];
            const double sxx = sxxRaw - sx * sx / n;
            if (!(sxx > 1e-12 * sxxRaw)) return Infinite;  // x constant in the part
            const double sxy = (sxy_[b] - sxy_[a]) - sx * sy / n;
            sse -= sxy * sxy / sxx;
        }
        return std::max(sse, 0.0);
    }

    const PartsProblem& p_;
    int32_t n_, m_;
    bool pairs_ = false, fast_ = true;
    std::vector<uint8_t> present_;
    std::vector<double> c_, sx_, sxx_, sy_, syy_, sxy_, big_;
};

} // namespace

double PartCost(const PartsProblem& problem, int32_t from, int32_t to) {
    std::vector<ValuePair> points;
    for (int32_t k = from; k < to; ++k) {
        const double y = problem.Y[size_t(k - 1)];
        const double x = problem.X.empty() ? 0.0 : problem.X[size_t(k - 1)];
        if (!Present(y) || (!problem.X.empty() && !Present(x))) continue;
        points.push_back(ValuePair{problem.X.empty() ? double(k - from + 1) : x, y});
    }
    const TMNC fit = FitPolynomial(points, problem.Degree, false);
    return fit.Ok() ? fit.Se * fit.Cases : Infinite;
}

double CountSplits(int32_t length, int32_t parts, int32_t minLength) {
    if (parts < 1) return 0.0;
    const double free = double(length) - double(parts) * minLength;
    if (free < 0) return 0.0;
    // C(free + parts - 1, parts - 1)
    double c = 1.0;
    for (int32_t k = 1; k <= parts - 1; ++k) c = c * (free + k) / k;
    return std::round(c);
}

PartsSplit BestSplit(const PartsProblem& problem, int32_t start, int32_t parts,
                     const std::function<bool()>& stop, const std::function<void(int)>& progress) {
    PartsSplit out;
    const int32_t N = int32_t(problem.Y.size());
    const int32_t L = std::max(1, problem.MinLength);
    if (parts < 1 || start < 1 || N + 1 - start < parts * L) return out;
    const CostEngine engine(problem);
    // suf[k][i]: least total of positions i..N in k parts.
    std::vector<std::vector<double>> suf(size_t(parts) + 1, std::vector<double>(size_t(N) + 2, Infinite));
    std::vector<double> row;
    const int32_t lastStart = N + 1 - L;
    // The best of `parts` parts is asked only from start; the fewer parts
    // from every later position. With prefix sums the one-part totals need
    // no row at all, so two parts cost one row instead of a row per start.
    auto bestFrom = [&](int32_t i, int32_t k) {
        double best = Infinite;
        for (int32_t j = i + L; j <= N + 1 - (k - 1) * L; ++j) {
            const double v = row[size_t(j - i)] + suf[size_t(k - 1)][size_t(j)];
            if (v < best) best = v;
        }
        return best;
    };
    if (engine.Fast() && parts <= 2) {
        for (int32_t i = lastStart; i >= start; --i) {
            if ((i & 4095) == 0 && stop && stop()) { out.Interrupted = true; return out; }
            suf[1][size_t(i)] = engine.Cost(i, N + 1);
        }
        if (parts == 2) {
            engine.Row(start, L, row);
            suf[2][size_t(start)] = bestFrom(start, 2);
        }
        if (progress) progress(100);
    } else {
        for (int32_t i = lastStart; i >= start; --i) {
            if (stop && stop()) { out.Interrupted = true; return out; }
            engine.Row(i, L, row);
            suf[1][size_t(i)] = row[size_t(N + 1 - i)];
            for (int32_t k = 2; k <= parts; ++k)
                if (k < parts || i == start) suf[size_t(k)][size_t(i)] = bestFrom(i, k);
            if (progress && lastStart > start) progress(int(std::lround(100.0 * (lastStart - i) / (lastStart - start))));
        }
    }
    if (!std::isfinite(suf[size_t(parts)][size_t(start)])) return out;

    // Totals closer than rounding can tell apart are ties; a tie goes to the
    // smaller earlier break.
    double scale = 0.0;
    for (int32_t k = 0; k < N; ++k)
        if (Present(problem.Y[size_t(k)])) scale += problem.Y[size_t(k)] * problem.Y[size_t(k)];
    const double tol = 1e-11 * scale;
    out.P.push_back(start);
    int32_t i = start;
    for (int32_t k = parts; k >= 1; --k) {
        engine.Row(i, L, row);
        int32_t chosen = N + 1;
        if (k > 1) {
            const double target = suf[size_t(k)][size_t(i)];
            for (int32_t j = i + L; j <= N + 1 - (k - 1) * L; ++j)
                if (row[size_t(j - i)] + suf[size_t(k - 1)][size_t(j)] <= target + tol) { chosen = j; break; }
        }
        out.Total += row[size_t(chosen - i)];
        out.P.push_back(chosen);
        i = chosen;
    }
    out.Found = true;
    return out;
}

// ---------------------------------------------------------------------------
// The window's run.

namespace {

// Annual series and date series count whole steps (years, day numbers)
// from their first one; monthly and daily series take the time of a
// position from the series' own first month or day.
struct TimeAxis {
    int32_t first = 0;
    int32_t perYear = 1;
    uint8_t seriesMode = 1;
    GapFreeAxis steps;
    std::string Text(int32_t position) const {
        if (perYear == 1) return std::to_string(first + position - 1);
        return FormatNumber(0, 100, steps.Time(position), seriesMode);
    }
};

std::string PositionsText(const std::vector<int32_t>& P) {
    std::string t = "(" + std::to_string(P.front()) + ")";
    for (size_t k = 1; k + 1 < P.size(); ++k) t += "-" + std::to_string(P[k]);
    return t + "-(" + std::to_string(P.back() - 1) + ")";
}

// The first splits in the order of the full enumeration (the last break
// moving fastest) with their totals, as trace lines.
void TraceLines(const PartsProblem& problem, int32_t start, int32_t parts, size_t limit, double splits,
                uint8_t seriesMode, std::vector<std::string>& lines) {
    const int32_t N = int32_t(problem.Y.size());
    const int32_t L = std::max(1, problem.MinLength);
    const int32_t o = parts - 1;
    std::vector<int32_t> P(size_t(parts) + 1);
    P[0] = start;
    P[size_t(parts)] = N + 1;
    for (int32_t k = 1; k <= o; ++k) P[size_t(k)] = start + k * L;
    const CostEngine engine(problem);
    size_t written = 0;
    while (written < limit) {
        double total = 0.0;
        for (int32_t k = 0; k < parts; ++k) total += engine.Cost(P[size_t(k)], P[size_t(k) + 1]);
        // A split with a part that the degree cannot fit (too few values)
        // has no residual sum: it says so rather than show a code as one.
        lines.push_back(". Positions: " + PositionsText(P) + "  (S_e: " +
                        (std::isfinite(total) ? StatNumber(total, 3, seriesMode) : std::string(" -  no fit in every part")) +
                        ")");
        ++written;
        int32_t k = o;
        while (k >= 1 && P[size_t(k)] + 1 > N + 1 - (o - k + 1) * L) --k;
        if (k < 1) break;
        ++P[size_t(k)];
        for (int32_t l = k + 1; l <= o; ++l) P[size_t(l)] = P[size_t(l - 1)] + L;
    }
    if (splits > double(written))
        lines.push_back(". ... " + FormatNumber(0, 0, splits - double(written), seriesMode) +
                              " further splits searched (not listed)");
}

Series NewCurve(double headerX, double headerY, SeriesCursor& c) {
    Vytvor(0, ValuePair{headerX, headerY}, c);
    return c.Current;
}

} // namespace

PartsOutcome kMNC_parts(Series series, const PartsOptions& options, PartsResult& out) {
    out = PartsResult{};
    std::vector<std::string>& lines = out.Lines;
    try {
        if (!series) return PartsOutcome::Refused;
        const uint8_t mode = options.Mode;
        const bool twoMeans = mode == 10 || mode == 12;
        int32_t parts = twoMeans ? 2 : std::max(1, options.Parts);
        const int32_t L = std::max(1, options.MinValues);
        const int32_t degree = twoMeans ? 0 : std::clamp(options.Degree, 0, 9);
        const int32_t N = Velikost(series);
        TimeAxis axis;
        axis.first = int32_t(std::trunc(series->X));
        axis.perYear = StepsPerYear(options.SeriesMode);
        axis.seriesMode = options.SeriesMode;
        axis.steps = AxisFrom(series->X, options.SeriesMode);
        auto num = [m = options.SeriesMode](double x, int extra) { return StatNumber(x, extra, m); };

        SeriesOwner h;
        CopyFrontu(1, series, h.ref());
        if (mode == 12) {
            const int relation = options.SeriesMode % 10;
            // The relation depends only on the mode of the data searched, not on
            // the data on screen.
            Workspace data;
            data.SeriesMode = options.SeriesMode;
            if (relation == 2) AdjustFrontu(false, OpPairDifference, 1, 0.0, 0.0, h.ref(), data);
            else if (relation == 3) AdjustFrontu(false, OpPairRatio, 1, 0.0, 0.0, h.ref(), data);
            else return PartsOutcome::Refused;
        }
        if (N <= 0) return PartsOutcome::Refused;

        PartsProblem problem;
        problem.Degree = degree;
        problem.MinLength = L;
        int32_t missing = 0;
        for (SeriesNode* n = h.get()->Next; n; n = n->Next) {
            if (mode == 2) {
                problem.Y.push_back(n->Y);
                problem.X.push_back(n->X);
                if (!Present(n->X) || !Present(n->Y)) ++missing;
            } else {
                problem.Y.push_back(n->X);
                if (!Present(n->X)) ++missing;
            }
        }

        // Break positions.
        std::vector<int32_t> P;
        int32_t start = 1;
        if (twoMeans) {
            // The typed year and period are bounded by the series before
            // anything is computed from them: positions are worked out in
            // 64 bits, so that no year or period of the number range can
            // overflow.
            // The first position of the year; one after the last when the
            // year lies after the series.
            const int64_t c = axis.perYear > 1 ? axis.steps.PositionsOfYears(options.Year, INT32_MAX, N).First
                                               : (int64_t(options.Year) - axis.first) + 1;
            if (c < 2 || c > N) {
                ReportError(true, PartsTag, "", " The year of change must lie inside the series (after its first year) ");
                return PartsOutcome::Refused;
            }
            if (options.Period < 1) {
                ReportError(true, PartsTag, "", " The period around the year must hold at least one value ");
                return PartsOutcome::Refused;
            }
            if (axis.perYear > 1) {
                // The period counts years, as the year of change does: the
                // months or days of that many years on each side.
                auto yearAt = [](int64_t y) { return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)); };
                const GapFreeAxis::Span before =
                    axis.steps.PositionsOfYears(yearAt(int64_t(options.Year) - options.Period), options.Year - 1, N);
                const GapFreeAxis::Span after =
                    axis.steps.PositionsOfYears(options.Year, yearAt(int64_t(options.Year) + options.Period - 1), N);
                start = before.Empty() ? int32_t(c) : before.First;
                P = {start, int32_t(c), (after.Empty() ? int32_t(c) - 1 : after.Last) + 1};
            } else {
                const int64_t period = std::min<int64_t>(options.Period, N);
                start = int32_t(std::max<int64_t>(1, c - period));
                P = {start, int32_t(c), int32_t(std::min<int64_t>(c + period, int64_t(N) + 1))};
            }
        } else {
            for (int32_t k = 1; k < parts; ++k) {
                if (1 + k * L > N + 1 - L) {
                    parts = k;
                    lines.push_back(" Number of parts changed due to short lenght of series to: " +
                                          std::to_string(k));
                    break;
                }
            }
        }
        out.Parts = parts;

        // A series without spread, or one that a single fit of the degree
        // asked for describes without residuals, has no break: every split
        // fits it equally well, and the first of them would be reported as
        // a change in nothing.
        if (!twoMeans && parts >= 2) {
            std::vector<ValuePair> points;
            std::vector<double> values;
            for (int32_t q = start; q <= N; ++q) {
                const double y = problem.Y[size_t(q - 1)];
                const double x = mode == 2 ? problem.X[size_t(q - 1)] : double(q - start + 1);
                if (!Present(y) || (mode == 2 && !Present(x))) continue;
                points.push_back(ValuePair{x, y});
                values.push_back(y);
            }
            if (!values.empty()) {
                if (WithoutSpread(values)) out.NoResult = NoSpreadReason("the series");
                else if (const TMNC one = FitPolynomial(points, degree, false); one.Ok() && one.NoResiduals)
                    out.NoResult = NoSpreadReason("the residuals of one fit of the whole series");
            }
            if (!out.NoResult.empty()) {
                lines.push_back("");
                lines.push_back(out.NoResult);
                lines.push_back("");
                out.Memo = ReportMemoLines(lines);
                return PartsOutcome::Done;
            }
        }

        if (twoMeans) {
            out.Splits = 1;
            out.Found = true;
            out.P = P;
        } else {
            out.Splits = std::max(1.0, CountSplits(N, parts, L));
            TraceLines(problem, start, parts, options.TraceLines, out.Splits, options.SeriesMode, lines);
            const PartsSplit best = BestSplit(problem, start, parts, options.Stop, options.Progress);
            out.Interrupted = best.Interrupted;
            out.Found = best.Found;
            if (best.Found) out.P = best.P;
        }

        // The fits of the best split.
        double sse = 0.0, ssr = 0.0;
        if (out.Found) {
            for (size_t k = 0; k + 1 < out.P.size(); ++k) {
                std::vector<ValuePair> points;
                double sum = 0.0;
                int32_t count = 0;
                for (int32_t q = out.P[k]; q < out.P[k + 1]; ++q) {
                    const double y = problem.Y[size_t(q - 1)];
                    const double x = mode == 2 ? problem.X[size_t(q - 1)] : 0.0;
                    if (!Present(y) || (mode == 2 && !Present(x))) continue;
                    points.push_back(ValuePair{mode == 2 ? x : double(q - out.P[k] + 1), y});
                    sum += y;
                    ++count;
                }
                if (twoMeans) {
                    out.Coefficients.push_back({count ? sum / count : Missing_Values});
                    continue;
                }
                const TMNC fit = FitPolynomial(points, degree, false);
                if (!fit.Ok()) { out.Found = false; break; }
                out.Coefficients.push_back(fit.B);
                sse += fit.Se * fit.Cases;
                ssr += fit.Sr * fit.Cases;
            }
        }
        const double present = double(N - missing);
        out.Sr = present > 0 ? ssr / present : Missing_Values;
        out.Se = present > 0 ? sse / present : Missing_Values;

        lines.push_back("");
        if (out.Interrupted) {
            lines.push_back(" Calculation was interrupted by user! ");
            lines.push_back(" Solution is not complete ...");
            lines.push_back("");
        }
        if (!out.Found) {
            lines.push_back(out.Interrupted ? " No solution was found before the interruption "
                                                  : " No split has a fit in every part ");
            lines.push_back("");
            out.Memo = ReportMemoLines(lines);
            return PartsOutcome::Done;
        }
        out.PositionsText = PositionsText(out.P);
        lines.push_back((twoMeans ? " Solution for: " : " Best Solution: ") + out.PositionsText);
        lines.push_back("      S_e: " + num(out.Se, 3));
        lines.push_back("      S_r: " + num(out.Sr, 3));
        lines.push_back("   Coefficients: ");
        std::vector<std::string> partTexts;
        for (size_t k = 0; k + 1 < out.P.size(); ++k) {
            std::string coefs;
            for (double b : out.Coefficients[k]) coefs += num(b, 3) + ", ";
            // The summary keeps the first 24 characters, but never a part of
            // a number: a cut inside one goes back to the end of the one
            // before (the first stays whole).
            std::string shortCoefs = coefs.substr(0, 24);
            auto inNumber = [](char c) { return c != ',' && c != ' '; };
            if (coefs.size() > 24 && inNumber(coefs[23]) && inNumber(coefs[24])) {
                const size_t before = coefs.rfind(", ", 23);
                shortCoefs = before == std::string::npos ? coefs.substr(0, coefs.find(", ")) : coefs.substr(0, before);
            }
            const std::string range = axis.Text(out.P[k]) + "-" + axis.Text(out.P[k + 1] - 1);
            lines.push_back("      > " + range + ": " + coefs);
            partTexts.push_back("{" + range + ": " + shortCoefs + "}, ");
        }
        lines.push_back("");

        // The curves over the whole series: positions outside the parts and
        // missing values are missing in all three.
        double ysum = 0.0;
        int32_t ycount = 0;
        for (int32_t q = 1; q <= N; ++q)
            if (Present(problem.Y[size_t(q - 1)])) { ysum += problem.Y[size_t(q - 1)]; ++ycount; }
        const double ybar = ycount ? ysum / ycount : 0.0;
        SeriesCursor cf, c1, c2;
        SeriesOwner fitted(NewCurve(series->X, series->Y, cf)), odd(NewCurve(series->X, series->Y, c1)),
            even(NewCurve(series->X, series->Y, c2));
        const ValuePair none{Missing_Values, Missing_Values};
        double SSE = 0.0, SST = 0.0, SSR = 0.0;
        int32_t cases = 0;
        std::vector<double> fittedY;  // the values that took part
        int32_t position = 0;
        auto missingAt = [&](int32_t q) {
            ++position;
            Vloz(position, none, cf);
            Vloz(position, mode == 2 ? none : ValuePair{Missing_Values, 0.0}, c1);
            Vloz(position, mode == 2 ? none : ValuePair{Missing_Values, 0.0}, c2);
            (void)q;
        };
        for (int32_t q = 1; q < out.P.front(); ++q) missingAt(q);
        for (size_t k = 0; k + 1 < out.P.size(); ++k) {
            const std::vector<double>& b = out.Coefficients[k];
            for (int32_t q = out.P[k]; q < out.P[k + 1]; ++q) {
                const double y = problem.Y[size_t(q - 1)];
                const double xv = mode == 2 ? problem.X[size_t(q - 1)] : 0.0;
                if (!Present(y) || (mode == 2 && !Present(xv)) || !Present(b[0])) { missingAt(q); continue; }
                const double x = mode == 2 ? xv : double(q - out.P[k] + 1);
                double e = 0.0, power = 1.0;
                for (double bj : b) { e += bj * power; power *= x; }
                SSE += (y - e) * (y - e);
                SST += (y - ybar) * (y - ybar);
                SSR += (e - ybar) * (e - ybar);
                ++cases;
                fittedY.push_back(y);
                ++position;
                Vloz(position, ValuePair{e, y - e}, cf);
                const ValuePair curve = mode == 2 ? ValuePair{x, e} : ValuePair{e, 0.0};
                const ValuePair gap = mode == 2 ? none : ValuePair{Missing_Values, 0.0};
                Vloz(position, k % 2 == 0 ? curve : gap, c1);
                Vloz(position, k % 2 == 0 ? gap : curve, c2);
            }
        }
        for (int32_t q = out.P.back(); q <= N; ++q) missingAt(q);
        fitted.get()->Index = odd.get()->Index = even.get()->Index = position;
        out.Series_.FittedValues.reset(fitted.release());
        out.Series_.AuxValues.reset(odd.release());
        out.Series_.AuxValues2.reset(even.release());
        if (mode == 2) CopyFrontu(1, h.get(), out.Series_.TestValues.ref());
        else FrontaNaRokyUpr(TimePlotOf(options.SeriesMode).Copy, h.get(), out.Series_.TestValues.ref());

        const int32_t c = degree + 1;
        const double n = cases;
        const double St = n > 0 ? SST / n : 0.0;
        const double Sr = n > 0 ? SSR / n : 0.0, Se = n > 0 ? SSE / n : 0.0;
        // Values without spread (but for rounding residue) have no
        // determination coefficient; no substitute stands for their S_t.
        double R2 = Missing_Values;
        if (cases > 0 && St > 0.0 && !WithoutSpread(fittedY)) R2 = Sr / St;
        out.R2 = R2;
        lines.push_back("Results:");
        std::string cl = " Number of cases: " + std::to_string(cases);
        if (N - cases >= 1) cl += " (missing: " + std::to_string(N - cases) + ")";
        lines.push_back(cl + ", Degree of polynom: " + std::to_string(degree));
        lines.push_back(" Total Variance           S_t : " + num(St, 3));
        lines.push_back(" Regressive Variance  S_r : " + num(Sr, 3));
        lines.push_back(" Residual Variance     S_e : " + num(Se, 3));
        lines.push_back(" Variance Estimate             : " + (n - c > 0 ? num(SSE / (n - c), 3) : std::string()));
        if (R2 != Missing_Values) {
            lines.push_back("        Correlation Coefficient      : " + num(R2 >= 0 ? std::sqrt(R2) : Missing_Values, 3));
            lines.push_back(" >>> Determination Coefficient : " + num(R2, 3));
            lines.push_back(" Corrected Determination Coeff.: " +
                                  (n - c > 0 ? num(1.0 - (n - 1) / (n - c) * Se / St, 3) : std::string()));
            // Parts that leave no residuals beyond rounding residue have no
            // F: a quotient of that residue would be a number of nothing.
            double largest = 0.0;
            for (double y : problem.Y)
                if (Present(y)) largest = std::max(largest, std::fabs(y));
            const bool noResiduals = std::sqrt(std::max(Se, 0.0)) <= 1e-10 * largest;
            const double fden = (1.0 - R2) * (c - 1);
            std::string f;
            if (c > 1 && noResiduals) f = "-";
            else if (fden > 0) f = num(R2 * (n - c) / fden, 2);
            lines.push_back("   F-test : " + f +
                                  "  >?  F (alfa; " + std::to_string(c - 1) + ", " + std::to_string(cases - c) +
                                  ") " + "   (for Determination Coeff.)");
        }
        lines.push_back("");
        out.Memo = ReportMemoLines(lines);

        std::string years;
        for (size_t k = 1; k + 1 < out.P.size(); ++k) {
            if (k > 1) years += ", ";
            years += axis.Text(out.P[k]);
        }
        // A determination coefficient of values without spread does not
        // exist: "-", never the missing code as a number.
        out.SummaryText = years + "; (" + num(Se, 3) + ", " + (R2 != Missing_Values ? num(R2, 3) : std::string("-")) +
                          ")" + "   [";
        for (const std::string& t : partTexts) out.SummaryText += t;
        out.SummaryText += "]";
        return PartsOutcome::Done;
    } catch (const std::exception& e) {
        ReportException(true, PartsTag, e);
        return PartsOutcome::Refused;
    }
}
