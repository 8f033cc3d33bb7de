#include "homogeneity/change_point_tests.h"

#include "core/series.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <cmath>
#include <numeric>

bool IsChangePointKind(uint8_t kind) { return kind >= 4 && kind <= 9; }

// ---------------------------------------------------------------------------
// Two-sample t from cumulative sums.

SplitT::SplitT(const std::vector<double>& x, double missingValue) : missing_(missingValue) {
    const size_t n = x.size();
    double largest = 0.0;
    long double total = 0.0L;
    for (double v : x) {
        total += v;
        largest = std::max(largest, std::fabs(v));
    }
    centre_ = n ? double(total / (long double)n) : 0.0;
    largest_ = largest;
    sum_.assign(n + 1, 0.0);
    sum2_.assign(n + 1, 0.0);
    runStart_.assign(n + 1, 0);
    // Long double sums keep the difference of two far-apart prefixes as
    // accurate as a sum over the part itself.
    long double s = 0.0L, s2 = 0.0L;
    for (size_t i = 1; i <= n; ++i) {
        const long double d = (long double)x[i - 1] - centre_;
        s += d;
        s2 += d * d;
        sum_[i] = s;
        sum2_[i] = s2;
        runStart_[i] = (i > 1 && x[i - 1] == x[i - 2]) ? runStart_[i - 1] : int32_t(i);
        values_.push_back(x[i - 1]);
    }
}

SplitT::Part SplitT::part(int32_t from, int32_t to) const {
    Part p;
    p.n = to - from + 1;
    const long double sum = sum_[size_t(to)] - sum_[size_t(from - 1)];
    const long double sum2 = sum2_[size_t(to)] - sum2_[size_t(from - 1)];
    const bool constant = runStart_[size_t(to)] <= from;
    const double dm = double(sum / p.n);
    p.mean = constant ? values_[size_t(from - 1)] : centre_ + dm;
    // A part without spread but rounding residue has none, as TTest sees it.
    p.ss = constant || withoutSpread(from, to) ? 0.0 : double(std::max(0.0L, sum2 - sum * (long double)dm));
    return p;
}

double SplitT::Kind1(int32_t k, double* F, int32_t* df1, int32_t* df2) const {
    const int32_t n = int32_t(values_.size());
    double f = 0.0;
    int32_t d1 = 0, d2 = 0;
    double t = 0.0;
    if (k >= 2 && k <= n) {
        const Part a = part(1, k - 1), b = part(k, n);
        const int32_t n1 = a.n, n2 = b.n;
        const double varA = n1 > 1 ? a.ss / (n1 - 1) : 0.0;
        const double varB = n2 > 1 ? b.ss / (n2 - 1) : 0.0;
        if (varA == 0.0 || varB == 0.0) {
            f = 0.0;
        } else if (varA > varB) {
            f = varA / varB; d1 = n1 - 1; d2 = n2 - 1;
        } else {
            f = varB / varA; d1 = n2 - 1; d2 = n1 - 1;
        }
        // A part without spread still gives a t beside one with spread;
        // two parts without any leave nothing to divide by.
        const double ssp = a.ss + b.ss;
        if (!(ssp > 0.0) || RoundingResidue(std::sqrt(ssp / n), largest_)) {
            t = missing_;
        } else {
            t = std::fabs(a.mean - b.mean) * std::sqrt(double(n1) * n2 * (n1 + n2 - 2) / (n1 + n2)) /
                std::sqrt(ssp);
        }
    }
    if (F) *F = f;
    if (df1) *df1 = d1;
    if (df2) *df2 = d2;
    return t;
}

bool SplitT::withoutSpread(int32_t from, int32_t to) const {
    if (runStart_[size_t(to)] <= from) return true;
    const int32_t n = to - from + 1;
    const long double sum = sum_[size_t(to)] - sum_[size_t(from - 1)];
    const long double sum2 = sum2_[size_t(to)] - sum2_[size_t(from - 1)];
    const long double ss = std::max(0.0L, sum2 - sum * sum / n);
    return RoundingResidue(std::sqrt(double(ss / n)), largest_);
}

bool SplitT::PartsWithoutSpread(int32_t m) const {
    const int32_t n = int32_t(values_.size());
    if (m < 1 || m > n - 1) return false;
    return withoutSpread(1, m) && withoutSpread(m + 1, n);
}

double SplitT::Kind9After(int32_t k) const {
    const int32_t n = int32_t(values_.size());
    if (k < 1 || k > n - 1) return 0.0;
    const Part a = part(1, k), b = part(k + 1, n);
    const double pooled = n > 2 ? (a.ss + b.ss) / (n - 2) : 0.0;
    if (!(pooled > 0.0)) return missing_;
    return std::fabs(a.mean - b.mean) * std::sqrt(double(k + 1) * (n - k - 1) / n) / std::sqrt(pooled);
}

// ---------------------------------------------------------------------------
// Penalty of the penalized maximal t test.

double PmtPenalty(int32_t k, int32_t n) {
    const double N = n;
    const double L = std::log(N), LL = std::log(L);
    const double g = std::fabs(1.0 - 2.0 * k / N);
    double v, c;
    if (n <= 100) {
        v = (7.0 * L - 2.0 * L * LL) / 10.0;
        c = (15.0 * std::sqrt(LL) - 11.0) / 100.0;
    } else {
        v = 11.0 * L * LL / 50.0;
        c = (2.0 * LL * LL + 2.0 * LL - 1.0) / 100.0;
    }
    return (11.0 * std::pow(LL, 1.125) + 195.0) / 200.0 * std::pow(1.0 - std::pow(g, v), c);
}

std::vector<double> PmtPenalties(int32_t n, int32_t& edgeIndex, int32_t& edgeWidth, int32_t& unusual) {
    edgeIndex = 0;
    edgeWidth = 0;
    unusual = 0;
    std::vector<double> used;
    if (n < 4) return used;
    std::vector<double> P(size_t(n) + 1, 0.0);  // P[k], k = 1..n-1
    for (int32_t k = 1; k <= n - 1; ++k) P[size_t(k)] = PmtPenalty(k, n);
    int32_t c = 0;
    for (int32_t k = 1; k <= n - 1; ++k) {
        if (P[size_t(k)] > 1.0) continue;
        if (2 * k < n) c = k;
        else if (k <= n - c - 1) ++unusual;
    }
    const int32_t a = n >= 50 ? c / 2 + 1 : c / 2 + 2;
    edgeIndex = c;
    edgeWidth = a;
    auto at = [&](int32_t k) { return P[size_t(std::clamp(k, 1, n - 1))]; };
    const double N = n;
    used.assign(size_t(n - 1), 0.0);
    for (int32_t k = 1; k <= n - 1; ++k) {
        const double g = std::fabs(1.0 - 2.0 * k / N);
        double s = 0.0;
        if (n <= 10) {
            s = (at(a + 1) - at(a)) * std::sqrt(std::log(std::log(N + 150.0)));
        } else if (n <= 100) {
            s = (at(a + 1) - at(a)) * std::cbrt(std::log(std::log(N + 150.0))) +
                3.0 / (10.0 * std::pow(N, 4.0 / 3.0));
        } else if (2 * a - 4 != 0) {
            const double lll = std::log(std::log(N));
            const double edge = k <= a ? at(a) - at(1) : at(n - a) - at(n - 1);
            s = edge / (2 * a - 4) * std::pow(g, lll * lll * lll);
        }
        double p;
        if (k <= a) p = at(a) - (a - k) * s;
        else if (k < n - a) p = at(k);
        else p = at(n - a) - (k - n + a) * s;
        used[size_t(k - 1)] = p;
    }
    return used;
}

// ---------------------------------------------------------------------------

std::vector<double> PettittRanks(const std::vector<double>& x, bool middleOrder) {
    const size_t n = x.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    std::vector<double> ranks(n, 0.0);
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j + 1 < n && x[order[j + 1]] == x[order[i]]) ++j;
        const double first = double(i + 1);
        const double rank = middleOrder ? first + double(j - i) / 2.0 : first;
        for (size_t m = i; m <= j; ++m) ranks[order[m]] = rank;
        i = j + 1;
    }
    return ranks;
}

void MeanAndDeviation(const std::vector<double>& x, bool sample, double& mean, double& sd) {
    const size_t n = x.size();
    mean = 0.0;
    sd = 0.0;
    if (n == 0) return;
    double sum = 0.0, largest = 0.0;
    bool allEqual = true;
    for (double v : x) {
        sum += v;
        largest = std::max(largest, std::fabs(v));
        allEqual = allEqual && v == x[0];
    }
    if (allEqual) {
        mean = x[0];
        return;
    }
    // Values near the top of the number range are summed at a smaller scale
    // (a power of two: exact), and the results scaled back.
    const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
    if (exponent != 0) {
        sum = 0.0;
        for (double v : x) sum += std::ldexp(v, -exponent);
    }
    mean = sum / double(n);
    double ss = 0.0;
    for (double v : x) {
        const double d = std::ldexp(v, -exponent) - mean;
        ss += d * d;
    }
    const double divisor = double(n) - (sample ? 1.0 : 0.0);
    if (divisor > 0.0) sd = std::sqrt(ss / divisor);
    // Only the rounding residue of equal values: no spread.
    if (RoundingResidue(sd, std::ldexp(largest, -exponent))) sd = 0.0;
    mean = std::ldexp(mean, exponent);
    sd = std::ldexp(sd, exponent);
}


namespace {

struct Stopper {
    const StopRequest& stop;
    int32_t count = 0;
    bool stopped = false;
    bool operator()() {
        if (stopped) return true;
        if ((++count & 4095) == 0 && stop && stop()) stopped = true;
        return stopped;
    }
};

// Cumulative deviations from the mean, S[k] for k = 0..n.
std::vector<double> CumulativeDeviations(const std::vector<double>& x, double mean) {
    std::vector<double> s(x.size() + 1, 0.0);
    for (size_t k = 1; k <= x.size(); ++k) s[k] = s[k - 1] + (x[k - 1] - mean);
    return s;
}

Series SeriesOfValues(const std::vector<double>& x) {
    SeriesCursor c;
    Vytvor(0, ValuePair{0.0, 0.1}, c);
    Series s = c.Current;
    AppendNodes(1, x.data(), nullptr, x.size(), c);
    s->Index = int32_t(x.size());
    return s;
}

void CumDevCompute(const std::vector<double>& x, ChangePointComputation& out) {
    const int32_t n = out.N;
    const std::vector<double> S = CumulativeDeviations(x, out.Mean);
    const double root = std::sqrt(double(n));
    double maxZ = 0.0, minZ = 0.0, largest = 0.0;
    int32_t kStar = 0;
    out.Statistic.assign(size_t(n), 0.0);
    for (int32_t k = 1; k <= n; ++k) {
        const double z = out.SD > 0.0 ? S[size_t(k)] / out.SD : 0.0;
        if (k == 1) maxZ = minZ = z;
        maxZ = std::max(maxZ, z);
        minZ = std::min(minZ, z);
        out.Statistic[size_t(k - 1)] = std::fabs(z) / root;
        if (std::fabs(z) > largest) {
            largest = std::fabs(z);
            kStar = k;
        }
    }
    out.Value = largest / root;
    out.Second = (maxZ - minZ) / root;
    // No deviation from the mean anywhere (one value, or all equal): no change.
    out.ChangePosition = kStar > 0 ? std::min(kStar + 1, n) : 0;
}

void TTestCompute(const std::vector<double>& x, const std::vector<double>& values, const ChangePointOptions& o,
                  Stopper& stopped, ChangePointComputation& out) {
    const int32_t n = out.N;
    const SplitT t(x, o.MissingValue);
    out.FirstPosition = 3;
    out.Statistic.assign(size_t(std::max(0, n - 3)), 0.0);
    double best = 0.0;
    int32_t kStar = 0;
    bool noSpread = false;
    for (int32_t k = 3; k <= n - 1; ++k) {
        if (stopped()) { out.Interrupted = true; return; }
        noSpread = noSpread || t.PartsWithoutSpread(k - 1);
        const double tk = t.Kind1(k);
        out.Statistic[size_t(k - 3)] = tk;
        if (tk > best) { best = tk; kStar = k; }
    }
    out.Value = best;
    out.ChangePosition = kStar;
    // A step between two runs without spread has nothing to divide its t
    // by: no result, rather than the largest t beside it.
    if (noSpread && out.NoResult.empty()) out.NoResult = NoSpreadReason("the parts before and after the change");
    // The split found, measured again by the statistics library itself.
    SplitDetails& d = out.Split;
    SeriesOwner series(SeriesOfValues(values));
    TTest(1, series.get(), kStar, d.F, d.T, d.Df1, d.Df2, d.Text, o.SeriesMode);
    double welchF = 0.0;
    int32_t unused = 0;
    TTest(2, series.get(), kStar, welchF, d.WelchT, d.WelchDf, unused, d.Text, o.SeriesMode);
    double leveneCrit = 0.0;
    LeveneTest(series.get(), kStar, d.LeveneF, leveneCrit, d.LeveneDf1, d.LeveneDf2);
    out.Second = d.F;
}

void WorsleyOrBayes(uint8_t kind, const std::vector<double>& x, const ChangePointOptions& o,
                    ChangePointComputation& out) {
    const int32_t n = out.N;
    const std::vector<double> S = CumulativeDeviations(x, out.Mean);
    auto V = [&](int32_t k) {
        const double s = S[size_t(k)];
        if (s == 0.0 || !(out.SD > 0.0)) return 0.0;
        return s / (std::sqrt(double(k) * (n - k)) * out.SD);
    };
    if (kind == 7) {
        double u = 0.0, a = 0.0;
        for (int32_t k = 1; k <= n - 1; ++k) {
            const double z = out.SD > 0.0 ? S[size_t(k)] / out.SD : 0.0;
            const double v = V(k);
            u += z * z;
            a += v * v;
        }
        out.Value = u / (double(n) * (n + 1));
        out.Second = a;
        return;
    }
    // Worsley: W = sqrt(n - 2) |V| / sqrt(1 - V^2). Below 3 values there is
    // nothing to test; a split that explains the whole spread (|V| = 1,
    // possible with the population deviation) has no finite W.
    auto W = [&](double v) {
        if (n <= 2) return 0.0;
        const double rest = 1.0 - v * v;
        if (!(rest > 0.0)) return o.MissingValue;
        return std::sqrt(double(n - 2)) * std::fabs(v) / std::sqrt(rest);
    };
    out.Statistic.assign(size_t(std::max(0, n - 1)), 0.0);
    double largest = 0.0;
    int32_t kStar = 0;
    for (int32_t k = 1; k <= n - 1; ++k) {
        const double v = V(k);
        out.Statistic[size_t(k - 1)] = W(v);
        if (std::fabs(v) > largest) { largest = std::fabs(v); kStar = k; }
    }
    out.Value = kStar > 0 ? out.Statistic[size_t(kStar - 1)] : 0.0;
    out.ChangePosition = kStar > 0 ? std::min(kStar + 1, n) : 0;
    // The split found leaves nothing unexplained: W has no value.
    if (out.Value == o.MissingValue && out.NoResult.empty())
        out.NoResult = NoSpreadReason("the parts before and after the change");
}

void PettittCompute(const std::vector<double>& x, const ChangePointOptions& o, ChangePointComputation& out) {
    const int32_t n = out.N;
    // Values equal but for rounding (differences from a reference) are ties.
    out.Ranks = PettittRanks(TiedButForResidue(x), o.MiddleOrder);
    double total = 0.0;
    for (double r : out.Ranks) total += r;
    // U_j = 2 (sum of the first j ranks - j times the mean rank). Without
    // ties the mean rank is (n + 1)/2; with ties ranked by their first
    // rank it is lower, and centring on (n + 1)/2 would add a drift that
    // grows with j and finds a change in every constant series.
    const double twiceMeanRank = n > 0 ? 2.0 * total / n : 0.0;
    const double nn = double(n);
    const double scale = nn * nn * nn + nn * nn;
    out.Statistic.assign(size_t(n), 0.0);
    double sum = 0.0, K = 0.0;
    int32_t jStar = 0;
    for (int32_t j = 1; j <= n; ++j) {
        sum += out.Ranks[size_t(j - 1)];
        const double u = std::fabs(2.0 * sum - j * twiceMeanRank);
        out.Statistic[size_t(j - 1)] = u;
        // The last position splits nothing off.
        if (j <= n - 1 && u > K) { K = u; jStar = j; }
    }
    out.Value = K;
    out.Second = n > 0 ? std::exp(-6.0 * K * K / scale) : o.MissingValue;
    out.ChangePosition = jStar > 0 ? std::min(jStar + 1, n) : 0;
}

void PmtCompute(const std::vector<double>& x, const ChangePointOptions& o, Stopper& stopped,
                ChangePointComputation& out) {
    const int32_t n = out.N;
    out.FirstPosition = 2;
    if (n < 4) {
        out.TooShort = true;
        return;
    }
    int32_t c = 0, a = 0;
    const std::vector<double> penalty = PmtPenalties(n, c, a, out.Unusual);
    const SplitT t(x, o.MissingValue);
    out.Statistic.assign(size_t(n - 1), 0.0);
    double best = 0.0;
    int32_t kStar = 0;
    bool noSpread = false;
    for (int32_t k = 1; k <= n - 1; ++k) {
        if (stopped()) { out.Interrupted = true; return; }
        noSpread = noSpread || t.PartsWithoutSpread(k);
        const double tk = t.Kind9After(k);
        const double pt = tk == o.MissingValue ? o.MissingValue : penalty[size_t(k - 1)] * tk;
        out.Statistic[size_t(k - 1)] = pt;
        if (pt != o.MissingValue && pt > best) { best = pt; kStar = k; }
    }
    out.Value = best;
    out.ChangePosition = kStar > 0 ? kStar + 1 : 0;
    out.Second = PmtCritical(n, 95, 0);
    // A split between parts without spread has no t: the largest of the
    // others would place the change beside it.
    if (noSpread && out.NoResult.empty()) out.NoResult = NoSpreadReason("the parts before and after the change");
}

} // namespace

void ChangePointCompute(uint8_t kind, const std::vector<double>& values, const ChangePointOptions& o,
                        ChangePointComputation& out) {
    out = ChangePointComputation{};
    out.N = int32_t(values.size());
    // The statistics do not depend on the scale of the values: values near
    // the top of the number range are tested at a smaller one (a power of
    // two, so that the scaling is exact), where their sums of squares are
    // reals; the mean and deviation are scaled back.
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
    std::vector<double> scaled;
    if (exponent != 0)
        for (double v : values) scaled.push_back(std::ldexp(v, -exponent));
    const std::vector<double>& x = exponent != 0 ? scaled : values;
    MeanAndDeviation(x, o.SampleDeviation, out.Mean, out.SD);
    Stopper stopped{o.Stop};
    // A split needs a value on each side, and the statistics of the means
    // a third; the t-tests need two values in each part of their first
    // split. The statistics are still those of their definitions (zeros,
    // no split): the status says they are no result.
    const int32_t needed = kind == 8 ? 2 : kind == 5 || kind == 9 ? 4 : 3;
    if (out.N == 0) out.NoResult = NoValuesReason;
    else if (out.N < needed) out.NoResult = TooFewValuesReason(out.N, needed);
    else if (kind != 8 && out.SD == 0.0) out.NoResult = NoSpreadReason("the series");
    if (o.Stop && o.Stop()) {
        out.Interrupted = true;
    } else {
        switch (kind) {
        case 4: CumDevCompute(x, out); break;
        // The details of the split come from the statistics library, which
        // takes the values as they are.
        case 5: TTestCompute(x, values, o, stopped, out); break;
        case 6:
        case 7: WorsleyOrBayes(kind, x, o, out); break;
        case 8: PettittCompute(x, o, out); break;
        case 9: PmtCompute(x, o, stopped, out); break;
        default: break;
        }
    }
    out.Mean = std::ldexp(out.Mean, exponent);
    out.SD = std::ldexp(out.SD, exponent);
}
