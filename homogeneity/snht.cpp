#include "homogeneity/snht.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/gap_free_run.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <cmath>
#include <optional>

bool IsSnhtKind(uint8_t kind) {
    switch (kind) {
    case 0: case 1: case 5: case 10: case 11: case 110: case 20: case 21: case 25:
    case 30: case 31: case 52: case 40: case 41: case 210:
        return true;
    default:
        return false;
    }
}

SnhtVariant SnhtVariantOf(uint8_t kind) {
    switch (kind) {
    case 10: case 11: case 110: return SnhtVariant::VersionII;
    case 20: case 21: case 25: return SnhtVariant::DoubleShift;
    case 30: case 31: case 52: return SnhtVariant::Trend;
    case 40: case 41: case 210: return SnhtVariant::TwoDeviations;
    default: return SnhtVariant::Shift;
    }
}

SnhtRelation SnhtRelationOf(uint8_t kind) {
    switch (kind) {
    case 1: case 11: case 21: case 31: case 41: return SnhtRelation::Ratios;
    case 5: case 110: case 25: case 52: case 210: return SnhtRelation::Single;
    default: return SnhtRelation::Differences;
    }
}

double SnhtTestedValue(SnhtRelation relation, const ValuePair& p, bool onesForZeroRatios) {
    switch (relation) {
    case SnhtRelation::Ratios:
        if (p.X != 0.0) return p.Y / p.X;
        return (onesForZeroRatios && p.Y == 0.0) ? 1.0 : 0.0;
    case SnhtRelation::Differences:
        return p.Y - p.X;
    case SnhtRelation::Single:
        return p.X;
    }
    return 0.0;
}

namespace {

// The work arrays of the searches. They stay with the thread from one call
// to the next, so that a run over many series, or a window computing again,
// does not allocate (and fault in) them anew for every series.
struct SearchArrays {
    std::vector<double> S, S2, IS;                // the cumulative sums
    std::vector<double> F1, F2, F5, Inv, Mu2;     // the trend's sums per length and level
};
SearchArrays& Arrays() {
    thread_local SearchArrays arrays;
    return arrays;
}

// Cumulative sums with a leading zero: P[k] = z[1] + ... + z[k]. One at a
// time per thread: it fills the thread's arrays.
struct Prefix {
    std::vector<double>& S; // sums of z
    std::vector<double>& S2; // of z^2
    std::vector<double>& IS; // of i*z
    explicit Prefix(const std::vector<double>& z, bool weighted = false)
        : S(Arrays().S), S2(Arrays().S2), IS(Arrays().IS) {
        const size_t n = z.size();
        S.assign(n + 1, 0.0);
        S2.assign(n + 1, 0.0);
        if (weighted) IS.assign(n + 1, 0.0);
        for (size_t i = 1; i <= n; ++i) {
            const double v = z[i - 1];
            S[i] = S[i - 1] + v;
            S2[i] = S2[i - 1] + v * v;
            if (weighted) IS[i] = IS[i - 1] + double(i) * v;
        }
    }
};

// The amount of the version II and two-deviation kinds at a new maximum.
double ScaledMeanShift(double m1, double m2, double s, uint8_t relationKind) {
    if (relationKind == 2) return (m2 - m1) * s;
    if (m1 == 0.0) return 1.0;
    return m2 / m1 * s;
}

// Sum of squares about the mean from cumulative sums; the cancellation
// residue of a constant stretch is taken as the exact zero it stands for.
double SquaresAboutMean(double sum2, double sum, int32_t count, double scale) {
    if (count <= 0) return 0.0;
    const double ss = sum2 - sum * sum / count;
    return std::fabs(ss) <= 1e-12 * scale ? 0.0 : ss;
}

void ShiftSearch(int32_t n, const Prefix& p, SnhtComputation& out) {
    out.FirstSplit = 1;
    out.Statistic.assign(n > 1 ? n - 1 : 0, 0.0);
    for (int32_t k = 1; k <= n - 1; ++k) {
        const double m1 = p.S[k] / k;
        const double m2 = (p.S[n] - p.S[k]) / (n - k);
        const double t = k * m1 * m1 + (n - k) * m2 * m2;
        out.Statistic[k - 1] = t;
        if (t > out.T0) { out.T0 = t; out.K0 = k; }
    }
}

void VersionIISearch(int32_t n, const Prefix& p, uint8_t relationKind, SnhtComputation& out) {
    out.FirstSplit = 2;
    out.Statistic.assign(n > 3 ? n - 3 : 0, 0.0);
    const double scale = p.S2[n];
    for (int32_t k = 2; k <= n - 2; ++k) {
        const double m1 = p.S[k] / k;
        const double m2 = (p.S[n] - p.S[k]) / (n - k);
        const double ss = SquaresAboutMean(p.S2[k], p.S[k], k, scale) +
                          SquaresAboutMean(p.S2[n] - p.S2[k], p.S[n] - p.S[k], n - k, scale);
        if (!(ss > 0.0)) {
            // Both parts are constant: the pooled deviation is zero and its
            // logarithm has no value, so no split has a statistic.
            out.Statistic.assign(out.Statistic.size(), 0.0);
            out.T0 = 0.0;
            out.K0 = 0;
            out.Amount = 0.0;
            out.PartsWithoutSpread = true;
            return;
        }
        const double sigma = std::sqrt(ss / n);
        const double t = -2.0 * n * std::log(sigma) - 1.0;
        out.Statistic[k - 2] = t;
        if (t > out.T0) {
            out.T0 = t;
            out.K0 = k;
            out.Amount = ScaledMeanShift(m1, m2, out.Spread, relationKind);
        }
    }
}

double PartDeviation(double sum2, double sum, int32_t count) {
    // sqrt((sum of squares - sum^2 / count) / count); 0.001 for a negative
    // expression, 0 for a constant part.
    double e = sum2 - sum * sum / count;
    if (std::fabs(e) <= 1e-12 * std::fabs(sum2)) e = 0.0;
    if (e < 0.0) return 0.001;
    return std::sqrt(e / count);
}

void TwoDeviationsSearch(int32_t n, const Prefix& p, uint8_t relationKind, SnhtComputation& out) {
    out.FirstSplit = 2;
    out.Statistic.assign(n > 3 ? n - 3 : 0, 0.0);
    for (int32_t k = 2; k <= n - 2; ++k) {
        const double s1 = PartDeviation(p.S2[k], p.S[k], k);
        const double s2 = PartDeviation(p.S2[n] - p.S2[k], p.S[n] - p.S[k], n - k);
        double t = 0.0;
        if (s1 > 0.0 && s2 > 0.0) t = -2.0 * k * std::log(s1) - 2.0 * (n - k) * std::log(s2) - 1.0;
        out.Statistic[k - 2] = t;
        if (t > out.T0) {
            out.T0 = t;
            out.K0 = k;
            out.Amount = ScaledMeanShift(p.S[k] / k, (p.S[n] - p.S[k]) / (n - k), out.Spread,
                                         relationKind);
        }
    }
    // Parts that both have spread always give a positive statistic: a
    // maximum of zero means that every split has a part without spread.
    if (n >= 4 && out.T0 == 0.0) out.PartsWithoutSpread = true;
}

void DoubleShiftSearch(int32_t n, const Prefix& p, const StopRequest& stop, SnhtComputation& out) {
    out.Statistic.clear();
    out.FirstSplit = 2;
    const double total = p.S[n];
    for (int32_t a = 2; a <= n - 2; ++a) {
        if (stop && stop()) { out.Interrupted = true; return; }
        const double sa = p.S[a];
        const double part1 = sa * sa / a;
        for (int32_t b = a + 1; b <= n - 1; ++b) {
            const double s2 = p.S[b] - sa;
            const double s3 = total - p.S[b];
            const double t = part1 + s2 * s2 / (b - a) + s3 * s3 / (n - b);
            if (t > out.T0) { out.T0 = t; out.K0 = a; out.K1 = b; }
        }
    }
}

// Two-phase model: level A on 1..a, a straight line from A to B over a+1..b,
// level B on b+1..n, fitted by least squares; T is the reduction of the sum
// of squares. The sums over the line are closed forms in d = b - a and
// cumulative sums of z and i*z.
void TrendSearch(int32_t n, const Prefix& p, uint8_t trendLength, const StopRequest& stop,
                 SnhtComputation& out) {
    out.FirstSplit = 1;
    out.K0 = 1;
    out.K1 = 1;
    const int32_t len = trendLength;
    const int32_t lastA = n - len;
    out.Statistic.assign(lastA >= 1 ? lastA : 0, 0.0);
    if (lastA < 1) return;
    // Sums over the line depend on d alone: S1 = sum j^2 / d^2 (j = 1..d),
    // S2 = sum j^2 / d^2 (j = 0..d-1), S5 = sum j (d - j) / d^2; an empty
    // line (d = 0) makes the model a plain step.
    SearchArrays& w = Arrays();
    std::vector<double>& f1 = w.F1;
    std::vector<double>& f2 = w.F2;
    std::vector<double>& f5 = w.F5;
    std::vector<double>& inv = w.Inv;
    for (std::vector<double>* v : {&f1, &f2, &f5, &inv}) v->assign(size_t(n) + 1, 0.0);
    for (int32_t d = 1; d <= n; ++d) {
        const double dd = d, d2 = dd * dd;
        const double sumJ2 = dd * (dd + 1) * (2 * dd + 1) / 6.0;
        f1[d] = sumJ2 / d2;
        f2[d] = (sumJ2 - d2) / d2;
        f5[d] = (dd * (dd * (dd + 1) / 2.0) - sumJ2) / d2;
        inv[d] = 1.0 / dd;
    }
    std::vector<double>& mu2 = w.Mu2;
    mu2.assign(size_t(n) + 1, 0.0);
    for (int32_t b = 1; b <= n - 1; ++b) mu2[b] = (p.S[n] - p.S[b]) / (n - b);

    for (int32_t a = 1; a <= lastA; ++a) {
        if (stop && stop()) { out.Interrupted = true; return; }
        const double mu1 = p.S[a] / a;
        double best = 0.0;
        for (int32_t b = std::max(a, a + len - 1); b <= n - 1; ++b) {
            const double nb = n - b;
            const int32_t d = b - a;
            const double s1 = f1[d], s2 = f2[d], s5 = f5[d];
            const double sz = p.S[b] - p.S[a];
            const double siz = p.IS[b] - p.IS[a];
            const double s3 = (siz - a * sz) * inv[d];
            const double s4 = (b * sz - siz) * inv[d];
            const double r = 1.0 / (nb + s1);
            const double c0 = -s5 * r;
            const double c1 = (nb * mu2[b] + s3) * r;
            const double den = a + s2 + c0 * s5;
            if (den == 0.0) continue;
            const double A = (a * mu1 + s4 - c1 * s5) / den;
            const double B = A * c0 + c1;
            const double t = -a * A * A + 2 * a * A * mu1 - A * A * s2 - B * B * s1 + 2 * A * s4 +
                             2 * B * s3 - 2 * A * B * s5 - nb * B * B + 2 * nb * B * mu2[b];
            if (t > best) best = t;
            if (t > out.T0) {
                out.T0 = t;
                out.K0 = a;
                out.K1 = b;
                out.Amount = (B - A) * out.Spread;
            }
        }
        out.Statistic[a - 1] = best;
    }
}

// The values are summed at the scale 2^-exponent (see SnhtCompute); a
// difference is scaled back, a ratio needs not.
double ShiftAmount(uint8_t kind, const std::vector<double>& q, int32_t k0, uint8_t relationKind, int exponent) {
    const int32_t n = int32_t(q.size());
    if ((kind == 0 || kind == 1) && k0 == 0) return 0.0;
    double before = 0.0, after = 0.0;
    if (k0 > 0) {
        const int32_t from = std::max(1, k0 - 19);
        for (int32_t i = from; i <= k0; ++i) before += std::ldexp(q[i - 1], -exponent);
        before /= (k0 >= 20 ? 20 : k0);
    }
    const int32_t to = std::min(k0 + 20, n);
    if (to > k0) {
        for (int32_t i = k0 + 1; i <= to; ++i) after += std::ldexp(q[i - 1], -exponent);
        after /= (to - k0);
    }
    const bool differences = kind == 0 || (kind == 5 && relationKind == 2);
    if (differences) return std::ldexp(after - before, exponent);
    return before == 0.0 ? 1.0 : after / before;
}

} // namespace

void SnhtCompute(uint8_t kind, const std::vector<double>& q, const SnhtOptions& options,
                 SnhtComputation& out) {
    // A computation record used again keeps the room of its arrays.
    std::vector<double> z = std::move(out.Z), statistic = std::move(out.Statistic);
    out = SnhtComputation{};
    out.Z = std::move(z);
    out.Statistic = std::move(statistic);
    out.Statistic.clear();
    const int32_t n = int32_t(q.size());
    out.Z.assign(q.begin(), q.end());
    if (n == 0) return;
    double largest = 0.0;
    for (double v : q) largest = std::max(largest, std::fabs(v));
    // Values near the top of the number range are standardised at a smaller
    // scale, a power of two so that the scaling is exact: their mean and
    // spread do not overflow, and z values do not depend on the scale.
    const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
    if (exponent != 0) {
        for (double& v : out.Z) v = std::ldexp(v, -exponent);
        largest = std::ldexp(largest, -exponent);
    }
    double mean = 0.0;
    for (double v : out.Z) mean += v;
    mean /= n;
    double ss = 0.0;
    for (double v : out.Z) ss += (v - mean) * (v - mean);
    double s = n > 1 ? std::sqrt(ss / (n - 1)) : 0.0;
    // A spread that is only the rounding residue of the values (ten times
    // 0.7 does not sum to exactly 7; candidate minus a reference that is
    // the candidate plus a constant) is no spread: standardising it would
    // turn rounding noise into z values of size one and a false break.
    if (s <= 1e-12 * largest) s = 0.0;
    if (s != 0.0) {
        for (double& v : out.Z) v = (v - mean) / s;
        s = std::ldexp(s, exponent);
    } else {
        // Without spread every value equals the mean: centred values are
        // all 0, so no split can show a change. Left uncentred, T(k) would
        // grow as n times the squared mean and mark a constant series as
        // broken.
        for (double& v : out.Z) v = 0.0;
        s = options.MissingValue;
        out.NoSpread = true;
    }
    out.Spread = s;

    const SnhtVariant variant = SnhtVariantOf(kind);
    const Prefix p(out.Z, variant == SnhtVariant::Trend);
    switch (variant) {
    case SnhtVariant::Shift:
        ShiftSearch(n, p, out);
        // Without spread there is no change: a single series says so (0, or
        // 1 for ratios) instead of comparing its first values with nothing.
        if (out.T0 == 0.0 && kind == 5) out.Amount = options.RelationKind == 2 ? 0.0 : 1.0;
        else out.Amount = ShiftAmount(kind, q, out.K0, options.RelationKind, exponent);
        break;
    case SnhtVariant::VersionII:
        VersionIISearch(n, p, options.RelationKind, out);
        break;
    case SnhtVariant::TwoDeviations:
        TwoDeviationsSearch(n, p, options.RelationKind, out);
        break;
    case SnhtVariant::DoubleShift:
        DoubleShiftSearch(n, p, options.Stop, out);
        break;
    case SnhtVariant::Trend:
        TrendSearch(n, p, options.TrendLength, options.Stop, out);
        break;
    }
}

int32_t SnhtShortestSeries(uint8_t kind, uint8_t trendLength) {
    switch (SnhtVariantOf(kind)) {
    case SnhtVariant::Shift:
        return 2;  // splits k = 1..n-1
    case SnhtVariant::Trend:
        return std::max<int32_t>(2, int32_t(trendLength) + 1);  // starts a = 1..n-L
    default:
        return 4;  // splits k = 2..n-2 (double shift: a = 2..n-2, b = a+1..n-1)
    }
}

double CritValShift95(int32_t n) {
    const long double m = std::min(n, 140);
    const long double v = -5.34e-9L * m * m * m * m + 3.91845e-6L * m * m * m -
                          1.00880562e-3L * m * m + 0.11039759681L * m + 4.90676785403L;
    return double(v);
}

double CritValDoubleShift95(int32_t n) {
    // The cubic rises without bound (over 1000 at n = 1000), which would make
    // a change in a long series never significant; beyond the lengths of the
    // shift table it is held at its value there, as the shift value is.
    const long double m = std::min(n, 140);
    const long double v = 1.788e-6L * m * m * m - 9.25489e-4L * m * m + 0.161633054L * m +
                          7.814074267L;
    return double(v);
}

// ---------------------------------------------------------------------------
// The test run on a series.

struct SnhtDetails {
    enum class Shape : uint8_t {
        Heading,   // the run ended after the heading (stopped or failed)
        Missing,   // values were missing: the one line that says how many
        Complete   // heading, the per-split lines and the closing empty line
    };
    Shape Form = Shape::Heading;
    SnhtRelation Relation = SnhtRelation::Single;
    std::string MissingText;
    std::string Reason;  // why the run has no result: after the heading
    // One line per split: Statistic[j] belongs to position FirstSplit + j,
    // Z and Q (the tested values) are indexed by position - 1.
    std::vector<double> Statistic, Z, Q;
    int32_t FirstSplit = 1;
    // The formatting of the run: decimals, the series mode (monthly and
    // daily data are written with automatic decimals), the time axis.
    uint8_t Decimals = 0;
    uint8_t SeriesMode = 0;
    DetailTimes Times;

    const std::vector<std::string>& Lines() const {
        if (!written_) written_ = Write();
        return *written_;
    }

private:
    std::vector<std::string> Write() const;
    mutable std::optional<std::vector<std::string>> written_;
};

namespace {

const char* const AlexTag = "ftestAB.Alexandersson";

const char* ListHeading(SnhtRelation relation) {
    switch (relation) {
    case SnhtRelation::Ratios: return " List of Statistic Ti, Zi and Ratios;";
    case SnhtRelation::Differences: return " List of Statistic Ti, Zi and Differences";
    case SnhtRelation::Single: break;
    }
    return " List of Statistic Ti, Zi and  Values";
}

} // namespace


std::vector<std::string> SnhtDetails::Write() const {
    std::vector<std::string> lines;
    if (Form == Shape::Missing) {
        lines.push_back(MissingText);
        return lines;
    }
    lines.reserve(Statistic.size() + 5);
    lines.emplace_back(" Alexandersson Test");
    lines.emplace_back(ListHeading(Relation));
    lines.emplace_back("    (values of Ti are \"shifted\" backwards) ");
    lines.emplace_back();
    if (Form == Shape::Heading) {
        if (!Reason.empty()) lines.push_back(Reason);
        return lines;
    }
    const uint8_t d = Decimals;
    const uint8_t valueDecimals = Relation == SnhtRelation::Ratios ? uint8_t(d + 2) : d;
    for (size_t j = 0; j < Statistic.size(); ++j) {
        const int32_t k = FirstSplit + int32_t(j);
        std::string& line = lines.emplace_back();
        line.reserve(48);
        Times.Append(line, k);
        line += ":  ";
        AppendNumber(line, 10, uint8_t(d + 2), Statistic[j], SeriesMode);
        line += " ; ";
        AppendNumber(line, 10, uint8_t(d + 2), Z[size_t(k - 1)], SeriesMode);
        line += " ; ";
        AppendNumber(line, 10, valueDecimals, Q[size_t(k - 1)], SeriesMode);
    }
    lines.emplace_back();
    return lines;
}

const std::vector<std::string>& SnhtResults::Lines() const {
    static const std::vector<std::string> none;
    return Details ? Details->Lines() : none;
}

TestOutcome Alexandersson(uint8_t kind, uint8_t trendLength, Series series, SnhtResults& r,
                          Series& testValues, const StopRequest& stop, Workspace& ws) {
    r = SnhtResults{};
    ZrusFrontu(testValues);
    GapFreeRun run(ws);
    // The details go into the results once the run is over, so that nobody
    // reads (and keeps) the lines of a run still under way.
    std::shared_ptr<SnhtDetails> details;
    try {
        switch (ReportLocked(run.Begin(series), AlexTag)) {
        case GapFreeRun::Start::Locked: return TestOutcome::Locked;
        case GapFreeRun::Start::Empty: r.NoResult = NoValuesReason; return TestOutcome::Empty;
        case GapFreeRun::Start::Ready: break;
        }
        const int32_t n = run.N();
        const PairArray& pairs = run.Pairs();
        const SnhtVariant variant = SnhtVariantOf(kind);
        const SnhtRelation relation = SnhtRelationOf(kind);
        // Every form needs a split with values on both sides; a trend needs
        // its minimal length and a value before it.
        const int32_t shortest = SnhtShortestSeries(kind, trendLength);
        if (n < shortest) {
            r.NoResult = TooFewValuesReason(n, shortest);
            // The user at the window is told; a run over many files names
            // the station in its own line instead.
            if (ws.InteractiveRun) ReportError(true, AlexTag, "", r.NoResult, ws);
            return TestOutcome::Failed;
        }
        r.N = n;

        details = std::make_shared<SnhtDetails>();
        details->Relation = relation;

        std::vector<double> q(static_cast<size_t>(n));
        for (int32_t i = 1; i <= n; ++i) q[size_t(i - 1)] = SnhtTestedValue(relation, pairs[i], RatiosOne_00);
        // Values without spread have no change to find: the run gives no
        // year and no amount, and says that it is no result (an overview
        // names the reason instead of a maximum of zeros).
        if (WithoutSpread(q))
            r.NoResult = NoSpreadReason(relation == SnhtRelation::Single        ? "the series"
                                        : relation == SnhtRelation::Differences ? "the differences"
                                                                                : "the ratios");

        SnhtOptions options;
        options.TrendLength = trendLength;
        options.RelationKind = ws.RelationKind;
        options.MissingValue = Missing_Values;
        options.Stop = stop;
        SnhtComputation c;
        SnhtCompute(kind, q, options, c);
        if (c.Interrupted) {
            r.Details = std::move(details);
            return TestOutcome::Interrupted;
        }
        if (c.NoSpread && r.NoResult.empty())
            r.NoResult = NoSpreadReason(relation == SnhtRelation::Single ? "the series" : "the tested values");
        if (c.PartsWithoutSpread && r.NoResult.empty()) {
            r.NoResult = NoSpreadReason("the parts");
            if (ws.InteractiveRun) ReportError(true, AlexTag, "", r.NoResult, ws);
        }

        r.N = n;
        r.ToValue = c.T0;
        r.ChangeAmount = c.Amount;
        // No spread, no change: no year of change either.
        const bool noChange = c.T0 == 0.0 || !r.NoResult.empty();
        const double first = run.First();
        Series values = nullptr;
        const int32_t firstPosition = c.FirstSplit;
        switch (variant) {
        case SnhtVariant::Shift:
            r.ChangeYear = run.Time(c.K0 + 1);
            values = run.StatisticSeries(c.Statistic, firstPosition);
            break;
        case SnhtVariant::VersionII:
        case SnhtVariant::TwoDeviations:
            r.ChangeYear = run.Time(c.K0 + 1);
            // The statistic starts at position 2: a month or a day after
            // the first value of monthly and daily data, not a year.
            values = run.StatisticSeries(c.Statistic, firstPosition);
            break;
        case SnhtVariant::DoubleShift:
            r.ChangeYear = run.Time(c.K0 + 1);
            r.SecondChangeYear = run.Time(c.K1 + 1);
            r.ChangeAmount = 0.0;
            values = run.StatisticSeries({}, 1);
            break;
        case SnhtVariant::Trend:
            // One value per start of the trend (its best end), so memory
            // stays linear in n.
            r.ChangeYear = run.Time(c.K0);
            r.SecondChangeYear = run.Time(c.K1);
            values = run.StatisticSeries(c.Statistic, firstPosition);
            break;
        }
        SeriesOwner owned(values);
        if (noChange) r.ChangeYear = r.SecondChangeYear = 0.0;
        if (!r.NoResult.empty()) r.ToValue = r.ChangeAmount = 0.0;

        if (!r.NoResult.empty()) {
            // No statistic to list, plot or save: the reason instead.
            details->Form = SnhtDetails::Shape::Heading;
            details->Reason = r.NoResult;
            r.Details = std::move(details);
            return TestOutcome::Done;
        }
        if (run.Missing() > 0) {
            if (variant != SnhtVariant::DoubleShift) run.RestoreGaps(owned.ref(), firstPosition);
            details->Form = SnhtDetails::Shape::Missing;
            details->MissingText = run.MissingLine();
        } else {
            details->Form = SnhtDetails::Shape::Complete;
            if (variant != SnhtVariant::DoubleShift && variant != SnhtVariant::Trend) {
                // The numbers move into the details; the lines are written
                // from them when someone reads them.
                details->Statistic = std::move(c.Statistic);
                details->Z = std::move(c.Z);
                details->Q = std::move(q);
                details->FirstSplit = c.FirstSplit;
                details->Decimals = Dec_Places;
                details->SeriesMode = ws.SeriesMode;
                details->Times = DetailTimes{first, run.FirstStepTime(), ws.SeriesMode, ws.DateSeries, ws.FirstDateValue, ws.FirstDateDay};
            }
        }
        testValues = owned.release();
        r.Details = std::move(details);
        return TestOutcome::Done;
    } catch (const std::exception& e) {
        r.Details = std::move(details);
        ReportException(true, AlexTag, e);
        return TestOutcome::Failed;
    }
}
