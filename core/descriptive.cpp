#include "core/descriptive.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/pairs.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

bool isMissing(double v) { return v == Missing_Values; }

// Values near the top of the number range are summed at a smaller scale, a
// power of two so that the scaling is exact: the exponent that brings the
// largest magnitude down to about 1, or 0 for ordinary values (which are
// computed as they stand). A mean, deviation or slope scaled back is a real
// whenever the true result is one.
int scaleExponent(double largest) { return std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0; }

// Scratch arrays of the thread, kept from one call to the next, so that a
// statistic of many series allocates none per series.
std::vector<double>& ScratchValues() {
    thread_local std::vector<double> values;
    return values;
}
std::vector<ValuePair>& ScratchPairs() {
    thread_local std::vector<ValuePair> pairs;
    return pairs;
}

// The values of one column of a series, without those missing in it.
std::vector<double> columnWithoutMissing(Series series, uint8_t column) {
    std::vector<double> values;
    if (!series) return values;
    if (series->Index > 0) values.reserve(size_t(series->Index));
    for (SeriesNode* node = series->Next; node; node = node->Next) {
        const double v = column == 2 ? node->Y : node->X;
        if (!isMissing(v)) values.push_back(v);
    }
    return values;
}

// The complete pairs of a series.
std::vector<ValuePair> completePairs(Series series) {
    std::vector<ValuePair> pairs;
    if (!series) return pairs;
    for (SeriesNode* node = series->Next; node; node = node->Next)
        if (!isMissing(node->X) && !isMissing(node->Y)) pairs.push_back(ValuePair{node->X, node->Y});
    return pairs;
}

// The p-quantile (X) and its position k (Y) of the values as if sorted
// a[1..n] (n >= 1): pos = n p + 0.5, k = trunc(pos),
// q = a[k] + (pos - k)(a[k+1] - a[k]). The two order statistics are
// selected, not sorted for: the values are only reordered.
ValuePair quantileOf(std::vector<double>& values, double p) {
    const int32_t n = int32_t(values.size());
    const double pos = n * p + 0.5;
    const double kReal = std::trunc(pos);
    double q;
    if (n == 0) {
        q = 0.0;
    } else if (!(kReal >= 1.0)) {
        // Before the first sorted value (one value and p below one half):
        // the quantile is that value, never a number outside the data.
        q = *std::min_element(values.begin(), values.end());
    } else if (kReal >= n) {
        // No sorted value follows the last one; it is its own partner.
        q = *std::max_element(values.begin(), values.end());
    } else {
        const int32_t k = int32_t(kReal);
        const auto kth = values.begin() + (k - 1);
        std::nth_element(values.begin(), kth, values.end());
        // Everything after the k-th is at least as large: its minimum is the
        // next sorted value.
        const double next = *std::min_element(kth + 1, values.end());
        q = *kth + (pos - k) * (next - *kth);
    }
    return ValuePair{q, kReal};
}

} // namespace

double Prumer_rozpt(uint8_t, uint8_t kind, int32_t from, int32_t to, Series series) {
    try {
        if (kind < 1 || kind > 4 || !series) return Missing_Values;
        const bool second = !(kind == 1 || kind == 3);
        // One walk of the list gathers the values present into the thread's
        // scratch array (kept from call to call) and sums them; the rest
        // reads the array.
        std::vector<double>& values = ScratchValues();
        values.clear();
        double all = 0.0, largest = 0.0;
        for (SeriesNode* node = series->Next; node; node = node->Next) {
            const double v = second ? node->Y : node->X;
            if (isMissing(v)) continue;
            values.push_back(v);
            all += v;
            largest = std::max(largest, std::fabs(v));
        }
        const int32_t n = int32_t(values.size());
        if (n == 0) return Missing_Values;
        const int exponent = scaleExponent(largest);
        if (exponent != 0) {
            all = 0.0;
            for (double& v : values) all += (v = std::ldexp(v, -exponent));
        }
        if (from <= 0) from = 1;
        if (to > n || to < 2) to = n;
        if (to < from) { from = 1; to = n; }
        const int32_t count = to - from + 1;
        double sum = 0.0;
        if (from == 1 && to == n) sum = all;
        else for (int32_t i = from; i <= to; ++i) sum += values[size_t(i - 1)];
        const double mean = sum / count;
        if (kind <= 2) return std::ldexp(mean, exponent);
        double ss = 0.0;
        for (int32_t i = from; i <= to; ++i) {
            const double d = values[size_t(i - 1)] - mean;
            ss += d * d;
        }
        const double divisor = double(count) - (Stat_Pop ? 1.0 : 0.0);
        return divisor <= 0.0 ? 0.0 : std::ldexp(std::sqrt(ss / divisor), exponent);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Prumer_rozpt", e);
        return Missing_Values;
    }
}

void GetMinNax(uint8_t, uint8_t column, Series series, double& max, double& min) {
    max = -1e30;
    min = 1e30;
    try {
        // The extremes of values beyond 1e30 too: the bounds above stand
        // only for a series without values.
        const std::vector<double> values = columnWithoutMissing(series, column == 1 ? 1 : 2);
        if (values.empty()) return;
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        min = *low;
        max = *high;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.GetMinNax", e);
    }
}

void Kvantily_P(uint8_t column, Series series, ValuePair& result, double p) {
    result = ValuePair{0.0, 0.0};
    try {
        if (!series) {
            result = ValuePair{Missing_Values, 0.0};
            return;
        }
        const uint8_t col = column == 2 ? 2 : 1;
        std::vector<double> a = SeriesColumn(series, col);
        // Missing values counted in the copy: one walk of the list.
        if (std::find(a.begin(), a.end(), Missing_Values) != a.end()) WarnMissingValues();
        if (a.empty()) {
            result = ValuePair{Missing_Values, 0.0};
            return;
        }
        result = quantileOf(a, p);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Kvantily_P", e);
    }
}

void LinRegrese(uint8_t, Series series, double& b0, double& b1) {
    try {
        const std::vector<ValuePair> pairs = completePairs(series);
        const size_t n = pairs.size();
        const double tbar = (double(n) + 1.0) / 2.0;
        double largest = 0.0;
        for (const ValuePair& p : pairs) largest = std::max(largest, std::fabs(p.X));
        const int exponent = scaleExponent(largest);
        double stt = 0.0, stx = 0.0, sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double dt = double(i + 1) - tbar;
            const double x = exponent != 0 ? std::ldexp(pairs[i].X, -exponent) : pairs[i].X;
            stt += dt * dt;
            stx += dt * x;
            sum += x;
        }
        // A single time (one value or none) gives no slope.
        b1 = stt > 0.0 ? stx / stt : 0.0;
        const double xbar = n == 0 ? 0.0 : sum / double(n);
        b0 = std::ldexp(xbar - b1 * tbar, exponent);
        b1 = std::ldexp(b1, exponent);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.LinRegrese", e);
    }
}

void LinRegreseTime(uint8_t print, Series series, double& r2, double mean, double, Workspace& ws) {
    LinRegreseTime(print, series, r2, mean, ws.ResultLines, ws.SeriesMode);
}

SeriesMoments MomentsOf(Series series, uint8_t column) {
    SeriesMoments out;
    out.Mean = Missing_Values;
    if (!series) return out;
    const bool second = column == 2;
    const double missing = Missing_Values;
    std::vector<double>& values = ScratchValues();
    // Room for the count the header gives; more only when it is short.
    if (series->Index > 0 && values.size() < size_t(series->Index)) values.resize(size_t(series->Index));
    size_t n = 0;
    double sum = 0.0, largest = 0.0;
    for (SeriesNode* node = series->Next; node; node = node->Next) {
        const double v = second ? node->Y : node->X;
        if (v == missing) continue;
        if (n == values.size()) values.resize(2 * n + 16);
        values[n++] = v;
        sum += v;
        largest = std::max(largest, std::fabs(v));
    }
    if (n == 0) return out;
    const int exponent = scaleExponent(largest);
    if (exponent != 0) {
        sum = 0.0;
        for (size_t i = 0; i < n; ++i) sum += (values[i] = std::ldexp(values[i], -exponent));
    }
    out.N = int32_t(n);
    const double mean = sum / double(n);
    double ss = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = values[i] - mean;
        ss += d * d;
    }
    const double divisor = double(n) - (Stat_Pop ? 1.0 : 0.0);
    out.Mean = std::ldexp(mean, exponent);
    out.SD = divisor <= 0.0 ? 0.0 : std::ldexp(std::sqrt(ss / divisor), exponent);
    return out;
}

TimeTrend TrendOnTime(Series series) { return TrendOnTime(series, std::nan("")); }

TimeTrend TrendOnTime(Series series, double mean) {
    TimeTrend out;
    const bool ownMean = std::isnan(mean);
    // Times count every node; only complete nodes enter the sums. One walk
    // of the list gathers (t, x) into the thread's scratch array and takes
    // the sums of t; the other sums read the array, each in node order.
    std::vector<ValuePair>& tx = ScratchPairs();
    tx.clear();
    double sumT = 0.0, st2 = 0.0, sumX = 0.0, largest = 0.0;
    int32_t t = 0;
    for (SeriesNode* node = series ? series->Next : nullptr; node; node = node->Next) {
        ++t;
        if (isMissing(node->X) || isMissing(node->Y)) continue;
        tx.push_back(ValuePair{double(t), node->X});
        sumT += double(t);
        st2 += double(t) * double(t);
        if (ownMean) sumX += node->X;
        largest = std::max(largest, std::fabs(node->X));
    }
    const double n = double(tx.size());
    out.N = n;
    // Without a complete node there is no trend (and no division by 0).
    if (tx.empty()) return out;
    const int exponent = scaleExponent(largest);
    if (exponent != 0) {
        sumX = 0.0;
        for (ValuePair& p : tx) sumX += (p.Y = std::ldexp(p.Y, -exponent));
        if (!ownMean) mean = std::ldexp(mean, -exponent);
    }
    if (ownMean) mean = sumX / n;
    out.Mean = std::ldexp(mean, exponent);
    const double tbar = sumT / n;
    double sxy = 0.0, stt = 0.0;
    for (const ValuePair& p : tx) {
        sxy += (p.X - tbar) * (p.Y - mean);
        stt += (p.X - tbar) * (p.X - tbar);
    }
    // A single time gives no slope.
    const double b1 = stt > 0.0 ? sxy / stt : 0.0;
    const double b0 = mean - b1 * tbar;
    double sse = 0.0, sres = 0.0, stot = 0.0, sreg = 0.0;
    for (const ValuePair& p : tx) {
        const double e = p.Y - mean - (p.X - tbar) * b1;
        sse += e * e;
        const double yhat = b0 + b1 * p.X;
        sres += (p.Y - yhat) * (p.Y - yhat);
        stot += (p.Y - mean) * (p.Y - mean);
        sreg += (yhat - mean) * (yhat - mean);
    }
    double se = 0.0;
    if (n > 2) {
        const double s2 = sse / (n - 2.0);
        const double den = n * st2 - (tbar * n) * (tbar * n);
        if (den > 0.0) se = std::sqrt(n * s2 / den);
    }
    out.Valid = true;
    // Values without spread have nothing to explain, and values on the line
    // but for rounding leave residuals of rounding only: no R2 in the one
    // case and no t of the slope (a quotient of that residue) in the other.
    const double scale = std::ldexp(largest, -exponent);
    const bool flat = stot == 0.0 || RoundingResidue(std::sqrt(stot / n), scale);
    out.ExactFit = !flat && (sres == 0.0 || RoundingResidue(std::sqrt(sres / n), scale));
    out.T = out.ExactFit ? Missing_Values : se == 0.0 ? 0.0 : b1 / se;
    out.R2 = flat ? Missing_Values : (sreg / n) / (stot / n);
    // Back to the scale of the data: the variances (squares) may no longer
    // be reals, and are then no values.
    out.B0 = std::ldexp(b0, exponent);
    out.B1 = std::ldexp(b1, exponent);
    out.Sres = std::ldexp(sres / n, 2 * exponent);
    out.Stot = std::ldexp(stot / n, 2 * exponent);
    out.Sreg = std::ldexp(sreg / n, 2 * exponent);
    return out;
}

void LinRegreseTime(uint8_t print, Series series, double& r2, double mean, std::vector<std::string>& lines,
                    uint8_t seriesMode, double stepsPerYear) {
    try {
        r2 = Missing_Values;
        const TimeTrend f = TrendOnTime(series, mean);
        if (!f.Valid) return;
        const double n = f.N, b0 = f.B0, b1 = f.B1, tValue = f.T;
        const double sres = f.Sres, stot = f.Stot, sreg = f.Sreg;
        r2 = f.R2;
        if (print != 1 || r2 == Missing_Values) return;

        // The t of the slope needs residuals with spread and a degree of
        // freedom: otherwise no T, no critical value and no verdict.
        const bool tested = !f.ExactFit && n > 2.0;
        const double tcrit = TCritical(95, n - 2.0);
        const bool significant = tested && std::fabs(tValue) > tcrit;
        lines.push_back(" : ");
        lines.push_back(" Linear Regression Model  (x=Time): ");
        lines.push_back("     (y=b0+b1*x):  y = " + StatNumber(b0, 3, seriesMode) + (b1 >= 0 ? "+" : " ") +
                              StatNumber(b1, 3, seriesMode) + "*x " + "  ");
        if (tested) {
            lines.push_back("       T-test  for Coefficient b1 :  T=" + StatNumber(tValue, 2, seriesMode) +
                            (b1 >= 0 ? " <? " : " >? -") + StatNumber(tcrit, 2, seriesMode) + " (95%)");
            lines.push_back(std::string("       : ") + (significant ? " (SIGNIFICANT) " : " (NON significant)"));
        } else {
            lines.push_back("       T-test  for Coefficient b1 :  T= - ");
            lines.push_back(std::string("       :  (missing: ") +
                            (f.ExactFit ? "all values on the line" : "too few values") + ") ");
        }
        // b1 is the change per time step: a year, a month, a day.
        const double steps = stepsPerYear > 0.0 ? stepsPerYear : double(StepsPerYear(seriesMode));
        lines.push_back("     Trend /10 years:  " + StatNumber(10.0 * steps * b1, 2, seriesMode) +
                              (significant ? " (out) " : " "));
        lines.push_back("     Index of Determination (Correlation): " + StatNumber(r2, 3, seriesMode) +
                              " (" + StatNumber(std::sqrt(r2), 3, seriesMode) + ")");
        lines.push_back("     Variance (Residuals+Estimates=Total) : " + StatNumber(sres, 3, seriesMode) +
                              "+" + StatNumber(sreg, 3, seriesMode) + "=" + StatNumber(stot, 3, seriesMode));
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.LinRegrese", e);
    }
}

void LinRegrese2(uint8_t print, Series series, double& r2, double mean1, double mean2, double sd1,
                 double, double cov, std::vector<std::string>& lines, uint8_t seriesMode, int exponent) {
    try {
        // A first column without variation has no slope; the regression is
        // then the mean of the second column.
        const double b1 = sd1 == 0.0 ? 0.0 : cov / (sd1 * sd1);
        const double b0 = mean2 - b1 * mean1;
        std::vector<ValuePair> pairs = completePairs(series);
        if (exponent != 0)
            for (ValuePair& p : pairs) p = ValuePair{std::ldexp(p.X, -exponent), std::ldexp(p.Y, -exponent)};
        double sres = 0.0, stot = 0.0, sreg = 0.0;
        for (const ValuePair& p : pairs) {
            const double yhat = b1 * p.X + b0;
            sres += (p.Y - yhat) * (p.Y - yhat);
            stot += (p.Y - mean2) * (p.Y - mean2);
            sreg += (yhat - mean2) * (yhat - mean2);
        }
        if (!pairs.empty()) {
            const double n = double(pairs.size());
            sres /= n;
            stot /= n;
            sreg /= n;
        }
        // A column without spread but rounding residue: a first column gives
        // no slope to fit, a second one nothing for the fit to explain.
        std::vector<double> xs, ys;
        xs.reserve(pairs.size());
        ys.reserve(pairs.size());
        for (const ValuePair& p : pairs) {
            xs.push_back(p.X);
            ys.push_back(p.Y);
        }
        const bool xFlat = WithoutSpread(xs), yFlat = WithoutSpread(ys);
        r2 = stot == 0.0 || yFlat ? 0.0 : sreg / stot;
        if (print != 1) return;
        lines.push_back("");
        lines.push_back(" Linear Regression Model:  ");
        auto real2 = [exponent](double x) { return std::ldexp(x, 2 * exponent); };
        if (xFlat) {
            lines.push_back("   (y=b0+b1*x):  -    (missing: no spread in the 1st series) ");
            lines.push_back("   Index of Determination (Correlation):  - ");
            lines.push_back("   Variance (Residuals+Estimates=Total) :  - ");
            return;
        }
        lines.push_back("   (y=b0+b1*x): " + StatNumber(std::ldexp(b0, exponent), 3, seriesMode) + "+" +
                        StatNumber(b1, 3, seriesMode) + "*x");
        if (yFlat) {
            lines.push_back("   Index of Determination (Correlation):  -    (missing: no spread in the 2nd series) ");
        } else {
            lines.push_back("   Index of Determination (Correlation): " + StatNumber(r2, 3, seriesMode) + " (" +
                            StatNumber(std::sqrt(r2), 3, seriesMode) + ")");
        }
        lines.push_back("   Variance (Residuals+Estimates=Total) : " + StatNumber(real2(sres), 3, seriesMode) + "+" +
                              StatNumber(real2(sreg), 3, seriesMode) + "=" + StatNumber(real2(stot), 3, seriesMode));
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.LinRegrese", e);
    }
}

PairSums CentredPairSums(const std::vector<ValuePair>& pairs) {
    PairSums s;
    const size_t n = pairs.size();
    if (n == 0) return s;
    for (const ValuePair& p : pairs) {
        s.MeanX += p.X;
        s.MeanY += p.Y;
    }
    s.MeanX /= double(n);
    s.MeanY /= double(n);
    for (const ValuePair& p : pairs) {
        s.Sxx += (p.X - s.MeanX) * (p.X - s.MeanX);
        s.Syy += (p.Y - s.MeanY) * (p.Y - s.MeanY);
        s.Sxy += (p.X - s.MeanX) * (p.Y - s.MeanY);
    }
    return s;
}

double Korelace(Series series) {
    try {
        std::vector<ValuePair> pairs = completePairs(series);
        if (pairs.size() < 2) return 0.0;
        // The correlation does not depend on the scale of either column.
        double largestX = 0.0, largestY = 0.0;
        for (const ValuePair& p : pairs) {
            largestX = std::max(largestX, std::fabs(p.X));
            largestY = std::max(largestY, std::fabs(p.Y));
        }
        const int ex = scaleExponent(largestX), ey = scaleExponent(largestY);
        if (ex != 0 || ey != 0)
            for (ValuePair& p : pairs) p = ValuePair{std::ldexp(p.X, -ex), std::ldexp(p.Y, -ey)};
        // The common divisor of covariance and deviations cancels.
        return CentredPairSums(pairs).Correlation();
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Korelace", e);
        return 0.0;
    }
}

void OutLiers(uint8_t column, uint8_t showValues, Series series, float c, double& lower,
              double& upper, std::string& text, const Workspace& ws) {
    text.clear();
    try {
        if (CountMissingValues(0, series) > 0) WarnMissingValues();
        const uint8_t col = column == 2 ? 2 : 1;
        const std::vector<double> values = SeriesColumn(series, col);
        const double first = series ? std::trunc(series->X) : 0.0;
        // The quartiles of the same values: the missing-value warning comes
        // once per call.
        std::vector<double> a = values;
        const ValuePair none{Missing_Values, 0.0};
        // Values equal but for rounding residue have no quartile distance:
        // none of them stands out.
        if (WithoutSpread(values)) {
            const double v = values.empty() ? Missing_Values : values.front();
            lower = upper = v;
            text = "/";
            return;
        }
        const ValuePair q1 = a.empty() ? none : quantileOf(a, 0.25);
        const ValuePair q3 = a.empty() ? none : quantileOf(a, 0.75);
        const double iqr = std::fabs(q3.X - q1.X);
        lower = q1.X - 1.5 * c * iqr;
        upper = q3.X + 1.5 * c * iqr;
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            if (!(v > upper || v < lower)) continue;
            std::string label;
            FormatTimeOfGapFreeIndex(series, 0, 0, first + double(i), label, ws);
            text += label;
            if (showValues != 0) {
                // The value whole, however long its form.
                text += " (" + FormatNumber(0, Dec_Places, v, ws.SeriesMode) + ")";
            }
            text += ", ";
        }
        if (text.empty()) text = "/";
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.OutLiers", e);
    }
}

namespace {

// Correlation of two series on their common time steps, counted by the
// file kind of the data they come from.
double correlationOfMerged(Series series1, Series series2, const Workspace& ws) {
    SeriesOwner merged(PairOnCommonSteps(series1, series2, StepsPerYear(ws.FileKind)));
    return Korelace(merged.get());
}

} // namespace

double Korelace2fdrz(uint8_t i, uint8_t j, const Workspace& ws) {
    try {
        return correlationOfMerged(ws.SeriesList[i], ws.SeriesList[j], ws);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Korelace2fdrz", e);
        return 0.0;
    }
}

double Korelace2Rady(Series series1, Series series2, const Workspace& ws) {
    try {
        return correlationOfMerged(series1, series2, ws);
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Korelace2Rady", e);
        return 0.0;
    }
}

bool RoundingResidue(double amount, double scale) { return std::isfinite(scale) && amount <= 1e-12 * scale; }

bool WithoutSpread(const std::vector<double>& values) {
    if (values.size() < 2) return true;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double largest = std::max(std::fabs(*low), std::fabs(*high));
    // The range of the values, not their deviation: it does not overflow
    // near the top of the number range, and a spread of rounding residue
    // has a range of rounding residue too. Values that overflowed are no
    // values without spread.
    return RoundingResidue(*high - *low, largest);
}
