#include "core/stat_tests.h"

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace {

// The column-1 values of a series, with the warning when some are missing
// (they stay and count as ordinary numbers).
std::vector<double> column1WithWarning(Series series) {
    std::vector<double> x = SeriesColumn(series, 1);
    if (CountMissingValues(1, series) > 0) WarnMissingValues();
    return x;
}

// The level-95 polynomial of TCritical, which the rank tests evaluate
// directly; Missing_Values when there are no degrees of freedom.
double tCrit95(double df) { return df <= 0.0 ? Missing_Values : TCritical(95, df); }

std::string intText(int64_t n) { return std::to_string(n); }

} // namespace

std::vector<double> AverageRanks(const std::vector<double>& values) {
    const size_t n = values.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(n);
    size_t h = 0;
    while (h < n) {
        size_t e = h + 1;
        while (e < n && values[order[e]] == values[order[h]]) ++e;
        // Ranks h+1..e shared: the first plus (t - 1)/2.
        const double rank = double(h + 1) + double(e - h - 1) / 2.0;
        for (size_t i = h; i < e; ++i) ranks[order[i]] = rank;
        h = e;
    }
    return ranks;
}

int64_t CountAscendingPairs(const std::vector<double>& values) {
    // Dense ranks 1..m, then a Fenwick tree of the ranks seen so far: each
    // value counts the earlier values strictly below it.
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<int64_t> tree(sorted.size() + 1, 0);
    int64_t count = 0;
    for (double v : values) {
        const size_t r = size_t(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin()) + 1;
        for (size_t i = r - 1; i > 0; i -= i & (~i + 1)) count += tree[i];
        for (size_t i = r; i < tree.size(); i += i & (~i + 1)) ++tree[i];
    }
    return count;
}

std::vector<double> TiedButForResidue(std::vector<double> values) {
    if (values.size() < 2) return values;
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&values](size_t a, size_t b) { return values[a] < values[b]; });
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    double head = values[order[0]];
    for (size_t i = 1; i < order.size(); ++i) {
        double& v = values[order[i]];
        if (RoundingResidue(v - head, largest)) v = head;
        else head = v;
    }
    return values;
}

KendallTrend KendallTrendOf(const std::vector<double>& values) {
    KendallTrend k;
    k.N = int64_t(values.size());
    if (k.N < 2) return k;
    const double n = double(k.N);
    // Sum over the tied groups of t(t-1)(2t+5), the part of the variance of
    // S that tied pairs do not carry.
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    double groups = 0.0;
    for (size_t h = 0; h < sorted.size();) {
        size_t e = h + 1;
        while (e < sorted.size() && sorted[e] == sorted[h]) ++e;
        const double t = double(e - h);
        groups += t * (t - 1.0) * (2.0 * t + 5.0);
        k.TiedPairs += int64_t(e - h) * int64_t(e - h - 1) / 2;
        h = e;
    }
    const int64_t pairs = k.N * (k.N - 1) / 2;
    const int64_t ascending = CountAscendingPairs(values);
    // Every pair rises, falls or is tied; a tie adds nothing to S.
    k.S = ascending - (pairs - ascending - k.TiedPairs);
    k.VarianceS = (n * (n - 1.0) * (2.0 * n + 5.0) - groups) / 18.0;
    if (k.TiedPairs >= pairs || !(k.VarianceS > 0.0)) return k;
    const double norm = std::sqrt(double(pairs)) * std::sqrt(double(pairs - k.TiedPairs));
    k.TauB = double(k.S) / norm;
    k.TauLimit = 1.96 * std::sqrt(k.VarianceS) / norm;
    k.Computable = true;
    return k;
}

double SpearmanRankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = std::min(x.size(), y.size());
    if (n < 2) return Missing_Values;
    const std::vector<double> rx = AverageRanks(std::vector<double>(x.begin(), x.begin() + std::ptrdiff_t(n)));
    const std::vector<double> ry = AverageRanks(std::vector<double>(y.begin(), y.begin() + std::ptrdiff_t(n)));
    // Mid-ranks have the mean (n + 1)/2 exactly; their centred sums are
    // sums of halves, exact for any series length the program holds.
    const double mean = (double(n) + 1.0) / 2.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
        sxy += (rx[i] - mean) * (ry[i] - mean);
    }
    if (!(sxx > 0.0) || !(syy > 0.0)) return Missing_Values;
    return sxy / (std::sqrt(sxx) * std::sqrt(syy));
}

namespace {
// The power of two that brings values near the top of the number range down
// to about 1; 0 for ordinary values, which are taken as they stand.
int scaleExponentOf(const std::vector<double>& x) {
    double largest = 0.0;
    for (double v : x) largest = std::max(largest, std::fabs(v));
    return std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
}
} // namespace

namespace {
// The pooled t of two parts from their sizes, means and sums of squares
// about their own means; missingValue when the pooled sum of squares is no
// more than the rounding residue of values up to scale.
double pooledT(double n1, double mean1, double ss1, double n2, double mean2, double ss2, double scale,
               double missingValue) {
    const double s1 = std::sqrt(ss1 / n1), s2 = std::sqrt(ss2 / n2);
    const double ssp = n1 * s1 * s1 + n2 * s2 * s2;
    if (!(ssp > 0.0) || RoundingResidue(std::sqrt(ssp / (n1 + n2)), scale)) return missingValue;
    return std::fabs(mean1 - mean2) * std::sqrt(n1 * n2 * (n1 + n2 - 2) / (n1 + n2)) / std::sqrt(ssp);
}
} // namespace

double PooledTwoSampleT(const std::vector<double>& x, size_t first, size_t split, size_t last) {
    return PooledTwoSampleT(x, first, split, last, Missing_Values);
}

double PooledTwoSampleT(const std::vector<double>& x, size_t first, size_t split, size_t last, double missingValue) {
    if (split <= first || split > last || last >= x.size()) return 0.0;
    const double n1 = double(split - first), n2 = double(last - split + 1);
    double sum1 = 0.0, sum2 = 0.0, largest = 0.0;
    for (size_t i = first; i < split; ++i) sum1 += x[i];
    for (size_t i = split; i <= last; ++i) sum2 += x[i];
    for (size_t i = first; i <= last; ++i) largest = std::max(largest, std::fabs(x[i]));
    const double mean1 = sum1 / n1, mean2 = sum2 / n2;
    double ss1 = 0.0, ss2 = 0.0;
    for (size_t i = first; i < split; ++i) ss1 += (x[i] - mean1) * (x[i] - mean1);
    for (size_t i = split; i <= last; ++i) ss2 += (x[i] - mean2) * (x[i] - mean2);
    return pooledT(n1, mean1, ss1, n2, mean2, ss2, largest, missingValue);
}

void TTest(uint8_t kind, Series series, int32_t k, double& F, double& T, int32_t& df1,
           int32_t& df2, std::string& text, uint8_t seriesMode) {
    // No split: zeros, and the series is not read at all.
    if (k == 0) {
        F = 0.0; T = 0.0; df1 = 0; df2 = 0;
        return;
    }
    try {
        std::vector<double> x = column1WithWarning(series);
        const int32_t n = int32_t(x.size());
        // A split that leaves a part empty has no test.
        if (k < 2 || k > n) {
            F = 0.0; T = 0.0; df1 = 0; df2 = 0;
            return;
        }
        // t and F do not depend on the scale: values near the top of the
        // number range are taken at a smaller one (a power of two, exact);
        // the means and deviations of the text are scaled back.
        const int exponent = scaleExponentOf(x);
        if (exponent != 0)
            for (double& v : x) v = std::ldexp(v, -exponent);
        const int32_t n1 = k - 1, n2 = n - k + 1;
        double sum1 = 0.0, sum2 = 0.0;
        for (int32_t i = 0; i < n1; ++i) sum1 += x[size_t(i)];
        for (int32_t i = n1; i < n; ++i) sum2 += x[size_t(i)];
        // The means and deviations as they are: nothing put in for a zero,
        // so that t does not depend on the unit of the data.
        const double mean1 = sum1 / n1, mean2 = sum2 / n2;
        double ss1 = 0.0, ss2 = 0.0;
        for (int32_t i = 0; i < n1; ++i) ss1 += (x[size_t(i)] - mean1) * (x[size_t(i)] - mean1);
        for (int32_t i = n1; i < n; ++i) ss2 += (x[size_t(i)] - mean2) * (x[size_t(i)] - mean2);
        const double s1 = std::sqrt(ss1 / n1);
        const double s2 = std::sqrt(ss2 / n2);
        double largest = 0.0;
        for (double v : x) largest = std::max(largest, std::fabs(v));
        // What is left of a spread after rounding residue: none counts as 0.
        const bool spread1 = !RoundingResidue(s1, largest), spread2 = !RoundingResidue(s2, largest);
        auto real = [exponent](double v) { return std::ldexp(v, exponent); };
        text = "  (n1=" + intText(n1) + ", n2=" + intText(n2) + "; x1=" + StatNumber(real(mean1), 0, seriesMode) +
               ", x2=" + StatNumber(real(mean2), 0, seriesMode) + "; s1=" + StatNumber(real(s1), 0, seriesMode) +
               ", s2=" + StatNumber(real(s2), 0, seriesMode) + ")";
        df1 = 0;
        df2 = 0;
        const double diff = std::fabs(mean1 - mean2);
        switch (kind) {
        case 1: {
            // A part of one value has no variance estimate, and a part
            // without spread (all zeros, a dry spell; or equal values but
            // for rounding) none to compare: no F rather than a ratio to
            // nothing.
            const double varA = n1 > 1 && spread1 ? s1 * s1 * n1 / (n1 - 1) : 0.0;
            const double varB = n2 > 1 && spread2 ? s2 * s2 * n2 / (n2 - 1) : 0.0;
            if (varA == 0.0 || varB == 0.0) {
                F = 0.0;
            } else if (varA > varB) {
                F = varA / varB; df1 = n1 - 1; df2 = n2 - 1;
            } else {
                F = varB / varA; df1 = n2 - 1; df2 = n1 - 1;
            }
            T = pooledT(n1, mean1, spread1 ? ss1 : 0.0, n2, mean2, spread2 ? ss2 : 0.0, largest, Missing_Values);
            break;
        }
        case 2: {
            const double termA = n1 > 1 && spread1 ? s1 * s1 / (n1 - 1) : 0.0;
            const double termB = n2 > 1 && spread2 ? s2 * s2 / (n2 - 1) : 0.0;
            T = termA + termB > 0.0 ? diff / std::sqrt(termA + termB) : Missing_Values;
            // Degrees of freedom with the divisor-n deviations and n1, n2 in
            // the denominator, as the program has always reported them.
            const double a = spread1 ? s1 * s1 / n1 : 0.0, b = spread2 ? s2 * s2 / n2 : 0.0;
            const double den = a * a / n1 + b * b / n2;
            df1 = den > 0.0 ? int32_t(std::lround((a + b) * (a + b) / den)) : 0;
            F = Missing_Values;
            break;
        }
        case 9: {
            // The weight uses the split argument k itself, not n1.
            const double ssp = (spread1 ? ss1 : 0.0) + (spread2 ? ss2 : 0.0);
            const double pooled = n > 2 ? ssp / (n - 2) : 0.0;
            T = pooled > 0.0 ? diff * std::sqrt(double(k) * (n - k) / n) / std::sqrt(pooled)
                             : Missing_Values;
            F = Missing_Values;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.TTest", e);
    }
}

void LeveneTest(Series series, int32_t k, double& F, double& Fcrit, int32_t& df1, int32_t& df2) {
    if (k == 0) {
        F = 0.0; Fcrit = 0.0; df1 = 0; df2 = 0;
        return;
    }
    try {
        if (CountMissingValues(1, series) > 0) WarnMissingValues();
        std::vector<double> x = SeriesColumn(series, 1);
        const int32_t n = int32_t(x.size());
        if (k < 2 || k > n) {
            F = 0.0; Fcrit = 0.0; df1 = 0; df2 = 0;
            return;
        }
        // F does not depend on the scale (see TTest).
        if (const int exponent = scaleExponentOf(x); exponent != 0)
            for (double& v : x) v = std::ldexp(v, -exponent);
        const int32_t n1 = k - 1, n2 = n - k + 1;
        double m1 = 0.0, m2 = 0.0;
        for (int32_t i = 0; i < n1; ++i) m1 += x[size_t(i)];
        for (int32_t i = n1; i < n; ++i) m2 += x[size_t(i)];
        m1 /= n1;
        m2 /= n2;
        std::vector<double> z(x.size());
        double s1 = 0.0, s2 = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            z[size_t(i)] = std::fabs(x[size_t(i)] - (i < n1 ? m1 : m2));
            (i < n1 ? s1 : s2) += z[size_t(i)];
        }
        // Between and within sums of squares about the part means of z (the
        // same quantities as Q - C and S1^2/n1 + S2^2/n2 - C, without their
        // cancellation).
        const double zbar1 = s1 / n1, zbar2 = s2 / n2, zbar = (s1 + s2) / n;
        const double ssb = n1 * (zbar1 - zbar) * (zbar1 - zbar) + n2 * (zbar2 - zbar) * (zbar2 - zbar);
        double ssw = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            const double d = z[size_t(i)] - (i < n1 ? zbar1 : zbar2);
            ssw += d * d;
        }
        // Parts whose deviations from their means are all alike (each part
        // of two values, or without spread) leave only rounding residue
        // within them: no F, not a quotient of that residue.
        double largest = 0.0;
        for (double v : x) largest = std::max(largest, std::fabs(v));
        const bool within = ssw > 0.0 && !RoundingResidue(std::sqrt(ssw / n), largest);
        F = (within && n > 2) ? ssb / (ssw / (n - 2)) : Missing_Values;
        df1 = 1;
        df2 = n - 2;
        const double t = TCritical(95, n - 2);
        Fcrit = t * t;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.TTest", e);
    }
}

namespace {
// Whether values from lo to hi differ by more than the rounding residue of
// numbers up to scale.
bool spreadBeyondResidue(double lo, double hi, double scale) { return lo != hi && !RoundingResidue(hi - lo, scale); }
} // namespace

SerialRandomness SerialRandomnessOf(const std::vector<double>& values) {
    SerialRandomness out;
    const size_t n = values.size();
    out.N = int64_t(n);
    if (n < 2) return out;
    // r1 and V do not depend on the scale: values near the top of the
    // number range are taken at a smaller one (a power of two, exact), so
    // that their sums of squares stay reals.
    std::vector<double> scaled;
    const int exponent = scaleExponentOf(values);
    if (exponent != 0)
        for (double v : values) scaled.push_back(std::ldexp(v, -exponent));
    const std::vector<double>& x = exponent != 0 ? scaled : values;
    // r1 is the correlation of the pairs (x_i, x_i+1), from centred sums.
    // A series without variation (constant, all zeros included) has r1 = 0
    // and V = 0.
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        ma += x[i];
        mb += x[i + 1];
    }
    ma /= double(n - 1);
    mb /= double(n - 1);
    double saa = 0.0, sbb = 0.0, sab = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double a = x[i] - ma, b = x[i + 1] - mb;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
    }
    // Rounding of the mean can leave a tiny spread in a constant run; a run
    // of values equal but for rounding residue has no correlation.
    const auto [aLo, aHi] = std::minmax_element(x.begin(), x.end() - 1);
    const auto [bLo, bHi] = std::minmax_element(x.begin() + 1, x.end());
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double scale = std::max(std::fabs(*lo), std::fabs(*hi));
    if (spreadBeyondResidue(*aLo, *aHi, scale) && spreadBeyondResidue(*bLo, *bHi, scale) && saa > 0.0 &&
        sbb > 0.0) {
        out.R1 = sab / (std::sqrt(saa) * std::sqrt(sbb));
        out.HasR1 = true;
    }
    double mean = 0.0;
    for (double xi : x) mean += xi;
    mean /= double(n);
    double ss = 0.0, dsq = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ss += (x[i] - mean) * (x[i] - mean);
        if (i + 1 < n) dsq += (x[i] - x[i + 1]) * (x[i] - x[i + 1]);
    }
    if (spreadBeyondResidue(*lo, *hi, scale) && ss > 0.0) out.V = double(n) * dsq / (double(n - 1) * ss);
    const double nn = double(n);
    out.R1Limit = (-1.0 + 1.645 * std::sqrt(nn - 2.0)) / (nn - 1.0);
    out.VLimit = (2.0 * nn - 2.0 * 1.645 * std::sqrt(nn - 2.0)) / (nn - 1.0);
    return out;
}

SerialRandomness SerialRandomnessOf(Series series, int32_t* missing) {
    SerialRandomness out;
    int32_t absent = 0;
    // One walk of the list: the values into the thread's scratch array
    // (kept from call to call), the sums of the means, the extremes of
    // x_1..x_n-1 (a), x_2..x_n (b) and all values. Every sum is taken in
    // the order of the values, as the loops over a copy take them.
    thread_local std::vector<double> x;
    x.clear();
    size_t n = 0;
    double sum = 0.0, sumA = 0.0, sumB = 0.0;
    double aLo = 0.0, aHi = 0.0, bLo = 0.0, bHi = 0.0, lo = 0.0, hi = 0.0;
    double last = 0.0;
    for (SeriesNode* node = series ? series->Next : nullptr; node; node = node->Next) {
        const double v = node->X;
        if (v == Missing_Values) ++absent;
        if (n == 0) {
            lo = hi = v;
        } else {
            // last is now known to be one of x_1..x_n-1.
            aLo = n == 1 ? last : std::min(aLo, last);
            aHi = n == 1 ? last : std::max(aHi, last);
            bLo = n == 1 ? v : std::min(bLo, v);
            bHi = n == 1 ? v : std::max(bHi, v);
            sumB += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        sumA = sum;
        sum += v;
        last = v;
        x.push_back(v);
        ++n;
    }
    if (missing) *missing = absent;
    out.N = int64_t(n);
    if (n < 2) return out;
    if (const int exponent = scaleExponentOf(x); exponent != 0) {
        // As in the form above: at a smaller scale, the sums taken again.
        sum = sumA = sumB = 0.0;
        for (size_t i = 0; i < n; ++i) {
            x[i] = std::ldexp(x[i], -exponent);
            if (i + 1 < n) sumA += x[i];
            if (i > 0) sumB += x[i];
            sum += x[i];
        }
        aLo = std::ldexp(aLo, -exponent), aHi = std::ldexp(aHi, -exponent);
        bLo = std::ldexp(bLo, -exponent), bHi = std::ldexp(bHi, -exponent);
        lo = std::ldexp(lo, -exponent), hi = std::ldexp(hi, -exponent);
    }
    const double ma = sumA / double(n - 1), mb = sumB / double(n - 1);
    const double mean = sum / double(n);
    double saa = 0.0, sbb = 0.0, sab = 0.0, ss = 0.0, dsq = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double a = x[i] - ma, b = x[i + 1] - mb;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
        dsq += (x[i] - x[i + 1]) * (x[i] - x[i + 1]);
    }
    for (size_t i = 0; i < n; ++i) ss += (x[i] - mean) * (x[i] - mean);
    const double scale = std::max(std::fabs(lo), std::fabs(hi));
    if (spreadBeyondResidue(aLo, aHi, scale) && spreadBeyondResidue(bLo, bHi, scale) && saa > 0.0 && sbb > 0.0) {
        out.R1 = sab / (std::sqrt(saa) * std::sqrt(sbb));
        out.HasR1 = true;
    }
    if (spreadBeyondResidue(lo, hi, scale) && ss > 0.0) out.V = double(n) * dsq / (double(n - 1) * ss);
    const double nn = double(n);
    out.R1Limit = (-1.0 + 1.645 * std::sqrt(nn - 2.0)) / (nn - 1.0);
    out.VLimit = (2.0 * nn - 2.0 * 1.645 * std::sqrt(nn - 2.0)) / (nn - 1.0);
    return out;
}

std::vector<std::string> SerialRandomnessLines(const SerialRandomness& r, uint8_t seriesMode) {
    auto limit = [seriesMode](double v) { return std::isfinite(v) ? StatNumber(v, 2, seriesMode) : std::string(" - "); };
    // Two values make one pair of neighbours: no correlation of pairs, and
    // a ratio V that is 4 whatever the values. Neither exists then, and
    // neither gets a verdict.
    if (r.N < 3) {
        const std::string why = "   (missing: too few values)";
        return {
            "  Serial Correlation Coefficient  r1 : ",
            LinePrefix + "     r1 =  - " + why,
            "  Von Neumann Ratio  V : ",
            LinePrefix + "     V =  - " + why,
        };
    }
    // V is 0 only where it was not computed: no spread. Neither r1 nor V
    // exists then.
    if (r.V == 0.0) {
        return {
            "  Serial Correlation Coefficient  r1 : ",
            LinePrefix + "     r1 =  -  <? r1(Tg_95%) = " + limit(r.R1Limit),
            "  Von Neumann Ratio  V : ",
            LinePrefix + "     V =  -  >? V(Tg_95%) = " + limit(r.VLimit),
        };
    }
    // The values vary, but the first or the last n-1 of them do not (one
    // value apart from a run of equal ones): r1 has nothing to correlate.
    const std::string r1Line =
        r.HasR1 ? LinePrefix + "     r1 = " + StatNumber(r.R1, 2, seriesMode) + " <? r1(Tg_95%) = " +
                      StatNumber(r.R1Limit, 2, seriesMode) + "   " + (r.R1 > r.R1Limit ? "(out)" : "(O.K.)")
                : LinePrefix + "     r1 =  -  <? r1(Tg_95%) = " + limit(r.R1Limit) +
                      "   (missing: neighbours all equal)";
    return {
        "  Serial Correlation Coefficient  r1 : ",
        r1Line,
        "  Von Neumann Ratio  V : ",
        LinePrefix + "     V = " + StatNumber(r.V, 2, seriesMode) + " >? V(Tg_95%) = " + StatNumber(r.VLimit, 2, seriesMode) + "   " +
            (r.V > r.VLimit ? " (O.K.)" : " (out)"),
    };
}

void SerCorCoef(Series series, float& r1Out, double, double, Workspace& ws) {
    SerCorCoef(series, r1Out, ws.ResultLines, ws.SeriesMode);
}

void SpearWildMKend(uint8_t kind, Series series, std::string& text, Workspace& ws) {
    SpearWildMKend(kind, series, text, ws.ResultLines, ws.SeriesMode);
}

void SerCorCoef(Series series, float& r1Out, std::vector<std::string>& lines, uint8_t seriesMode) {
    try {
        lines.push_back(" Tests of Randomness (general):");
        int32_t missing = 0;
        const SerialRandomness r = SerialRandomnessOf(series, &missing);
        if (missing > 0) WarnMissingValues();
        for (std::string& line : SerialRandomnessLines(r, seriesMode)) lines.push_back(std::move(line));
        r1Out = float(r.R1);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.SerCorCoef", e);
    }
}

namespace {
// Whether some values are equal (ranks then share the middle of a group).
bool hasTies(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) != values.end();
}
} // namespace

void SpearWildMKend(uint8_t kind, Series series, std::string& text, std::vector<std::string>& lines,
                    uint8_t seriesMode) {
    try {
        const std::vector<ValuePair> pairs = SeriesPairs(series);
        if (CountMissingValues(1, series) > 0) WarnMissingValues();
        const int64_t n = int64_t(pairs.size());
        const double nn = double(n);
        // Values all tied (or equal but for rounding residue) have no order
        // against time: the rank tests on time give no statistic there.
        auto allTied = [&pairs] {
            if (pairs.size() < 2) return false;
            double lo = pairs[0].X, hi = pairs[0].X;
            for (const ValuePair& p : pairs) {
                lo = std::min(lo, p.X);
                hi = std::max(hi, p.X);
            }
            return RoundingResidue(hi - lo, std::max(std::fabs(lo), std::fabs(hi)));
        };
        // What is not computed shows " - ", not the missing-value code.
        auto shown = [seriesMode](double v) {
            return v == Missing_Values ? std::string(" - ") : StatNumber(v, 2, seriesMode);
        };
        switch (kind) {
        case 1: {
            if (allTied()) {
                const std::string line = LinePrefix + "    rs =  - ,  t =  -  <? Tkrit_97.5% = " +
                                         StatNumber(tCrit95(nn - 2.0), 2, seriesMode);
                lines.push_back(" Test of Randomness (against Trend): ");
                lines.push_back("  Spearman Rank Statistic  rs : ");
                lines.push_back(line + "   (missing: all values equal) ");
                lines.push_back(LinePrefix + "        Degrees of Freedom: " + (n > 2 ? intText(n - 2) : std::string(" - ")));
                text = line;
                break;
            }
            const std::vector<double> x = TiedButForResidue(ColumnValues(pairs, 1));
            double rs = Missing_Values;
            if (hasTies(x)) {
                // Tied values share their mid-rank; rs is the correlation of
                // the ranks with time, which 1 - 6 Dsq/(n(n^2 - 1)) is not
                // once ranks repeat.
                std::vector<double> time(x.size());
                std::iota(time.begin(), time.end(), 1.0);
                rs = SpearmanRankCorrelation(x, time);
            } else {
                const std::vector<double> r = AverageRanks(x);
                double dsq = 0.0;
                for (int64_t i = 0; i < n; ++i)
                    dsq += (r[size_t(i)] - double(i + 1)) * (r[size_t(i)] - double(i + 1));
                if (nn * nn - 1.0 > 0.0) rs = 1.0 - 6.0 * dsq / (nn * (nn * nn - 1.0));
            }
            const double tcrit = tCrit95(nn - 2.0);
            // Values in perfect order (rs = 1 or -1) leave no remainder to
            // divide by: t is unbounded, the strongest trend there is.
            const bool perfect = rs != Missing_Values && std::fabs(rs) >= 1.0;
            const double t = (rs != Missing_Values && !perfect) ? rs * std::sqrt((nn - 2.0) / (1.0 - rs * rs))
                                                                  : Missing_Values;
            const std::string line = LinePrefix + "    rs = " + shown(rs) + ",  t = " + shown(t) +
                                     " <? Tkrit_97.5% = " + shown(tcrit);
            lines.push_back(" Test of Randomness (against Trend): ");
            lines.push_back("  Spearman Rank Statistic  rs : ");
            // Too few values give no statistic: no verdict either.
            if (rs == Missing_Values || tcrit == Missing_Values)
                lines.push_back(line + "   (missing: too few values) ");
            else if (perfect)
                lines.push_back(line + " (out)   (t unbounded: values in perfect order) ");
            else
                lines.push_back(line + (std::fabs(t) > std::fabs(tcrit) ? " (out) " : "   (O.K.) "));
            // Fewer than three values leave no degrees of freedom.
            lines.push_back(LinePrefix + "        Degrees of Freedom: " + (n > 2 ? intText(n - 2) : std::string(" - ")));
            text = line;
            break;
        }
        case 2: {
            const std::vector<double> x = TiedButForResidue(ColumnValues(pairs, 1)),
                                      y = TiedButForResidue(ColumnValues(pairs, 2));
            // A column without spread has no order to correlate, nor has a
            // single pair: no rs.
            if (n < 2 || WithoutSpread(x) || WithoutSpread(y)) {
                text = " - ";
                break;
            }
            double rs = Missing_Values;
            if (hasTies(x) || hasTies(y)) {
                rs = SpearmanRankCorrelation(x, y);
            } else {
                const std::vector<double> rx = AverageRanks(x), ry = AverageRanks(y);
                double dsq = 0.0;
                for (size_t i = 0; i < pairs.size(); ++i) dsq += (rx[i] - ry[i]) * (rx[i] - ry[i]);
                rs = 1.0 - 6.0 * dsq / (nn * (nn * nn - 1.0));
            }
            text = rs == Missing_Values ? std::string(" - ") : StatNumber(rs, 3, seriesMode);
            break;
        }
        case 3: {
            // A difference within rounding residue of zero is no difference:
            // such pairs are dropped as equal pairs are.
            std::vector<double> d;
            for (const ValuePair& p : pairs) {
                const double diff = p.X - p.Y;
                if (diff != 0.0 && !RoundingResidue(std::fabs(diff), std::max(std::fabs(p.X), std::fabs(p.Y))))
                    d.push_back(diff);
            }
            std::vector<double> absd(d.size());
            for (size_t i = 0; i < d.size(); ++i) absd[i] = std::fabs(d[i]);
            const std::vector<double> r = AverageRanks(TiedButForResidue(absd));
            double tm = 0.0, tp = 0.0;
            for (size_t i = 0; i < d.size(); ++i) (d[i] < 0.0 ? tm : tp) += r[i];
            const double m = double(d.size());
            const std::string sums = "(-=" + StatNumber(tm, 0, seriesMode) + ", +=" + StatNumber(tp, 0, seriesMode) + ")";
            // No pair that differs: nothing to rank, no statistic.
            if (d.empty()) {
                text = "-1.96 <?  -  <? +1.96  (missing: no pair differs), " + sums;
                break;
            }
            const double tw = std::min(tm, tp);
            const double sigma = std::sqrt(m * (m + 1.0) * (2.0 * m + 1.0) / 24.0);
            // Continuity correction towards the mean, never past it; the
            // smaller sum lies at or below the mean.
            const double mu = m * (m + 1.0) / 4.0;
            const double z = -std::max(0.0, std::fabs(tw - mu) - 0.5) / sigma;
            text = (std::fabs(z) <= 1.96 ? " (O.K.), " : " (out), ") + sums;
            text = "-1.96 <? " + StatNumber(z, 3, seriesMode) + " <? +1.96 " + text;
            break;
        }
        case 4: {
            if (allTied()) {
                const std::string line = LinePrefix + "    t =  -  <? Tkrit_95% = " +
                                         StatNumber(1.96 * std::sqrt((4.0 * nn + 10.0) / (9.0 * nn * (nn - 1.0))), 2,
                                                    seriesMode);
                lines.push_back("  Mann-Kendall Rank Statistic : ");
                lines.push_back(line + "   (missing: all values equal) ");
                text = line;
                break;
            }
            const std::vector<double> x = TiedButForResidue(ColumnValues(pairs, 1));
            double tau = Missing_Values, taucrit = Missing_Values;
            if (n > 1 && hasTies(x)) {
                // Tied pairs add nothing to S and take their share out of
                // its variance: Kendall's tau-b against the 95 % limit of S.
                const KendallTrend k = KendallTrendOf(x);
                if (k.Computable) {
                    tau = k.TauB;
                    taucrit = k.TauLimit;
                }
            } else if (n > 1) {
                // Pairs i < j with x_j > x_i, counted by sorting.
                const double p = double(CountAscendingPairs(x));
                tau = 4.0 * p / (nn * (nn - 1.0)) - 1.0;
                taucrit = 1.96 * std::sqrt((4.0 * nn + 10.0) / (9.0 * nn * (nn - 1.0)));
            }
            const std::string line = LinePrefix + "    t = " + shown(tau) + " <? Tkrit_95% = " + shown(taucrit);
            lines.push_back("  Mann-Kendall Rank Statistic : ");
            const bool none = tau == Missing_Values || taucrit == Missing_Values;
            lines.push_back(line + (none ? "   (missing: too few values) "
                                               : std::fabs(tau) > std::fabs(taucrit) ? " (out) " : "   (O.K.) "));
            text = line;
            break;
        }
        case 5: {
            // Regression of D = x - y on S = x + y from centred sums; R is its
            // residual sum of squares.
            double md = 0.0, ms = 0.0, sdd = 0.0, largest = 0.0;
            for (const ValuePair& q : pairs) {
                md += q.X - q.Y;
                ms += q.X + q.Y;
                sdd += (q.X - q.Y) * (q.X - q.Y);
                largest = std::max({largest, std::fabs(q.X), std::fabs(q.Y)});
            }
            double b = 0.0, a = 0.0, r = 0.0;
            if (n > 0) {
                md /= nn;
                ms /= nn;
                double sss = 0.0, sds = 0.0;
                for (const ValuePair& q : pairs) {
                    sss += (q.X + q.Y - ms) * (q.X + q.Y - ms);
                    sds += (q.X - q.Y - md) * (q.X + q.Y - ms);
                }
                // Sums equal but for rounding residue give no slope.
                b = sss > 0.0 && !RoundingResidue(std::sqrt(sss / nn), largest) ? sds / sss : 0.0;
                a = md - b * ms;
                for (const ValuePair& q : pairs) {
                    const double e = q.X - q.Y - a - b * (q.X + q.Y);
                    r += e * e;
                }
            }
            // Differences that the regression fits but for rounding residue
            // (a pair x and x + c) leave nothing to divide by: F is
            // unbounded, unless no pair differs at all, where there is
            // nothing to test. Fewer than three pairs leave no degrees of
            // freedom.
            const bool noResidual = n > 0 && RoundingResidue(std::sqrt(r / nn), largest);
            if (n < 3 || r == 0.0 || noResidual) {
                const bool same = n > 0 && RoundingResidue(std::sqrt(sdd / nn), largest);
                const std::string why = n < 3  ? "(missing: too few values)"
                                        : same ? "(missing: no pair differs)"
                                               : "(unbounded: no residual spread)";
                text = "  R = " + StatNumber(noResidual ? 0.0 : r, 2, seriesMode) + ",  F =  -   " + why +
                       "  ( Fcrit(2, " + (n > 2 ? intText(n - 2) : std::string(" - ")) + ") )";
                break;
            }
            const double f = (sdd - r) * (nn - 2.0) / (2.0 * r);
            text = "  R = " + StatNumber(r, 2, seriesMode) + ",  F = " + StatNumber(f, 2, seriesMode) + "  ( Fcrit(2, " +
                   intText(n - 2) + ") )";
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.SpearWildMKend", e);
    }
}

double KSNormalTest(Series series, double& p) {
    double d = Missing_Values;
    p = Missing_Values;
    try {
        if (CountMissingValues(1, series) > 0) WarnMissingValues();
        std::vector<double> x;
        for (SeriesNode* node = series ? series->Next : nullptr; node; node = node->Next)
            if (node->X != Missing_Values) x.push_back(node->X);
        const size_t n = x.size();
        // No values, fewer than two, or values equal but for rounding
        // residue (the differences of a pair x and x + c) fit no normal
        // law: no distance and no p, rather than a D of 0 or of residue.
        if (n < 2 || WithoutSpread(x)) return d;
        const double mean = Prumer_rozpt(0, 1, 0, 0, series);
        double sd = Prumer_rozpt(0, 3, 0, 0, series);
        if (!Stat_Pop && n > 1) sd *= std::sqrt(double(n) / double(n - 1));
        if (!(sd > 0.0)) return d;
        std::sort(x.begin(), x.end());
        d = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double f = normCDF((x[i] - mean) / sd);
            d = std::max({d, std::fabs(f - double(i + 1) / double(n)), std::fabs(f - double(i) / double(n))});
        }
        const double lambda = std::sqrt(double(n)) * d;
        if (lambda < 0.27) {
            p = 1.0;
        } else if (lambda < 1.0) {
            const double u = std::exp(-1.2337 / (lambda * lambda));
            p = 1.0 - 2.506628 * (u + std::pow(u, 9) + std::pow(u, 25)) / lambda;
        } else if (lambda < 3.1) {
            const double u = std::exp(-2.0 * lambda * lambda);
            p = 2.0 * (u - std::pow(u, 4) + std::pow(u, 9) - std::pow(u, 16));
        } else {
            p = 0.0;
        }
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.normCDF", e);
    }
    return d;
}

namespace {
// Whether the limits hi and lo of a normalisation span no range beyond the
// rounding residue of their size.
bool noRange(double hi, double lo) {
    return hi == lo || RoundingResidue(std::fabs(hi - lo), std::max(std::fabs(hi), std::fabs(lo)));
}
} // namespace

void Normonovani(uint8_t kind, uint8_t mode, double& max, double& min, Series series,
                 Series& result) {
    SeriesOwner built;
    try {
        if (!series) {
            ZrusFrontu(result);
            return;
        }
        if (kind <= 100 && CountMissingValues(kind, series) > 0) WarnMissingValues();
        double max1 = -1e30, min1 = 1e30, max2 = -1e30, min2 = 1e30, sum1 = 0.0, sum2 = 0.0;
        if (mode != 0) {
            for (SeriesNode* node = series->Next; node; node = node->Next) {
                max1 = std::max(max1, node->X);
                min1 = std::min(min1, node->X);
                max2 = std::max(max2, node->Y);
                min2 = std::min(min2, node->Y);
                sum1 += node->X;
                sum2 += node->Y;
            }
        }
        if (kind == 101 || kind == 102) {
            min1 = 0.0; max1 = sum1 / 100.0;
            min2 = 0.0; max2 = sum2 / 100.0;
            kind = kind == 101 ? 1 : 2;
        }
        if (mode == 0) {
            max1 = max2 = max;
            min1 = min2 = min;
        }
        const bool doX = kind == 0 || kind == 1, doY = kind == 0 || kind == 2;
        // Limits equal but for rounding residue span no range.
        auto scale = [](double v, double hi, double lo) {
            return noRange(hi, lo) ? 0.0 : (v - lo) / (hi - lo);
        };
        SeriesCursor cursor;
        Vytvor(series->Index, ValuePair{series->X, series->Y}, cursor);
        built.reset(cursor.Current);
        for (SeriesNode* node = series->Next; node; node = node->Next) {
            Vloz(node->Index,
                 ValuePair{doX ? scale(node->X, max1, min1) : node->X,
                           doY ? scale(node->Y, max2, min2) : node->Y},
                 cursor);
        }
        // The source may be the result variable itself: replace it only now.
        ZrusFrontu(result);
        result = built.release();
        if (mode == 1) {
            max = kind == 2 ? max2 : max1;
            min = kind == 2 ? min2 : min1;
        }
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Normonovani", e);
    }
}

void Normovani_P(uint8_t kind, uint8_t mode, double& max, double& min, const ValueArray& values,
                 ValueArray& result) {
    try {
        // The result may be the values array itself: read from a copy.
        std::unique_ptr<ValueArray> copy;
        const ValueArray* src = &values;
        if (&values == &result) {
            copy = std::make_unique<ValueArray>(values);
            src = copy.get();
        }
        result.assign(src->size(), 0.0);
        if (src->empty()) return;
        // Every index stays inside the array, whatever the arguments say.
        const int32_t lastEntry = int32_t(src->size()) - 1;
        auto bounded = [lastEntry](double v) {
            if (!(v >= 0.0)) return int32_t(0);
            if (v > double(lastEntry)) return lastEntry;
            return int32_t(v);
        };
        int32_t from, to;
        if (kind == 1 || kind == 101) {
            const double f = std::trunc(max), t = std::trunc(min);
            if (!(t >= 0.0) || !(f <= double(lastEntry))) return;  // outside the array
            from = bounded(f);
            to = bounded(t);
        } else {
            from = 0;
            to = bounded(std::trunc((*src)[0]));
        }
        double hi = -1e30, lo = 1e30, sum = 0.0;
        if (mode != 0) {
            for (int32_t i = from; i <= to; ++i) {
                hi = std::max(hi, (*src)[i]);
                lo = std::min(lo, (*src)[i]);
                sum += (*src)[i];
            }
        }
        if (kind > 100) {
            lo = 0.0;
            hi = sum / 100.0;
        }
        if (mode == 0) {
            hi = max;
            lo = min;
        }
        for (int32_t i = from; i <= to; ++i)
            result[i] = noRange(hi, lo) ? 0.0 : ((*src)[i] - lo) / (hi - lo);
        if (mode == 1) {
            max = hi;
            min = lo;
        }
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Normovani_P", e);
    }
}
