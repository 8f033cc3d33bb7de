#include "homogeneity/easterling.h"

#include "core/numtext.h"
#include "core/stat_tests.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The time of gap-free position i in steps of the series: its position on
// the full series (i itself when nothing was missing), so that a line is
// fitted over the time the values have.
double TimeOf(const GapFreeAxis& axis, int32_t i) { return double(axis.FullPosition(i)); }

// Prefix sums of the values (centred on their mean, which leaves every
// residual sum unchanged and keeps the sums small for series in large
// units) and of time times value; with gaps also of the times.
class SegmentSums {
public:
    SegmentSums(const std::vector<double>& v, const GapFreeAxis& axis)
        : s_(v.size() + 1, 0.0), q_(v.size() + 1, 0.0), p_(v.size() + 1, 0.0), gaps_(!axis.FullPositions.empty()) {
        double mean = 0.0;
        for (double x : v) mean += x;
        if (!v.empty()) mean /= double(v.size());
        if (gaps_) {
            t_.assign(v.size() + 1, 0.0);
            tt_.assign(v.size() + 1, 0.0);
        }
        for (size_t i = 0; i < v.size(); ++i) {
            const double c = v[i] - mean;
            const double t = TimeOf(axis, int32_t(i + 1));
            s_[i + 1] = s_[i] + c;
            q_[i + 1] = q_[i] + c * c;
            p_[i + 1] = p_[i] + c * t;
            if (gaps_) {
                t_[i + 1] = t_[i] + t;
                tt_[i + 1] = tt_[i] + t * t;
            }
        }
    }
    // The residual sum of squares of the least-squares line over start..end.
    double Rss(int32_t start, int32_t end) const {
        const double m = end - start + 1;
        const double sum = s_[size_t(end)] - s_[size_t(start - 1)];
        const double sumSq = q_[size_t(end)] - q_[size_t(start - 1)];
        const double sumIv = p_[size_t(end)] - p_[size_t(start - 1)];
        double iMean = (start + end) / 2.0;
        double sxx = m * (m * m - 1.0) / 12.0;
        if (gaps_) {
            const double sumT = t_[size_t(end)] - t_[size_t(start - 1)];
            iMean = sumT / m;
            sxx = (tt_[size_t(end)] - tt_[size_t(start - 1)]) - sumT * iMean;
        }
        const double vMean = sum / m;
        const double syy = sumSq - m * vMean * vMean;
        const double sxy = sumIv - m * iMean * vMean;
        const double rss = syy - sxy * sxy / sxx;
        return rss > 0.0 ? rss : 0.0;
    }
    // Whether a residual sum is no more than the rounding residue of the
    // sums it was taken from (values on a line, a part without spread).
    bool Residue(double rss) const { return RoundingResidue(rss, q_.back()); }

private:
    std::vector<double> s_, q_, p_, t_, tt_;
    bool gaps_;
};

double UValue(double rss1, double rss2, int32_t a, int32_t b) {
    if (rss2 == 0.0) rss2 = 1e-5;
    return ((rss1 - rss2) / 3.0) / (rss2 / double(b - a - 3));
}

double CriticalU(int32_t a, int32_t b) {
    const double f = b - a;
    return 1.96 + 2.3364 / f + 3.3391 / (f * f) + 0.3775 / (f * f * f) + 4.6925 / (f * f * f * f);
}

bool SegmentWith(const SegmentSums& sums, const std::vector<double>& v, int32_t a, int32_t b,
                 EasterlingPeriod& best, std::vector<double>* u) {
    if (u) u->clear();
    if (b - a < 8 || a < 1 || b > int32_t(v.size())) return false;
    const double rss1 = sums.Rss(a, b);
    // Values on one line (a constant stretch among them) have no change
    // to find: no split of them is tested.
    if (sums.Residue(rss1)) return false;
    // The minimum starts from the first candidate: a fixed large start would
    // find no split at all in series of large units.
    double minimum = 0.0;
    int32_t bestStart = 0;
    for (int32_t d = a + 4; d <= b - 4; ++d) {
        const double rss2 = sums.Rss(a, d) + sums.Rss(d + 1, b);
        if (bestStart == 0 || rss2 < minimum) {
            minimum = rss2;
            bestStart = d + 1;
        }
        if (u) u->push_back(UValue(rss1, rss2, a, b));
    }
    best.Start = a;
    best.End = b;
    best.Best = bestStart;
    best.Critical = CriticalU(a, b);
    // Two lines that fit without residue leave nothing to divide by: U and
    // t cannot be computed and mark nothing.
    best.NoSpread = sums.Residue(minimum);
    if (best.NoSpread) {
        if (u) u->assign(u->size(), 0.0);
        best.U = best.T = 0.0;
        return true;
    }
    best.U = UValue(rss1, minimum, a, b);
    best.T = PooledTwoSampleT(v, size_t(a - 1), size_t(bestStart - 1), size_t(b - 1));
    return true;
}

// The time label of an annual position: four characters without decimals,
// leading blanks written as "0".
std::string YearText(double year) {
    std::string text = FormatYear(4, year);  // never scientific: a year keeps its digits
    for (char& c : text) {
        if (c == ' ') c = '0';
        else break;
    }
    return text;
}

class Recursion {
public:
    Recursion(const std::vector<double>& v, const EasterlingOptions& options, EasterlingComputation& out)
        : v_(v), sums_(v, options.Axis), options_(options), out_(out) {}

    void InHom_s(int32_t a, int32_t b) {
        if (out_.Interrupted || b - a <= 9) return;
        if (options_.Stop && options_.Stop()) {
            out_.Interrupted = true;
            return;
        }
        EasterlingPeriod best;
        if (!SegmentWith(sums_, v_, a, b, best, nullptr)) {
            if (a == 1 && b == int32_t(v_.size())) out_.NoResult = NoSpreadReason("the residuals");
            return;
        }
        if (best.NoSpread && a == 1 && b == int32_t(v_.size())) {
            out_.NoResult = NoSpreadReason("the residuals");
            return;
        }
        if (options_.ShowAll || best.Significant()) {
            best.Line = EasterlingPeriodLine(options_, best);
            out_.Periods.push_back(best);
            if (out_.Periods.size() == 1) firstStart_ = a, firstEnd_ = b;
        }
        if (best.Best > 0) {
            InHom_s(a, best.Best - 1);
            InHom_s(best.Best, b);
        }
    }

    void Finish() {
        std::stable_sort(out_.Periods.begin(), out_.Periods.end(),
                         [](const EasterlingPeriod& l, const EasterlingPeriod& r) { return l.Line < r.Line; });
        out_.FirstPeriod = -1;
        for (size_t i = 0; i < out_.Periods.size(); ++i) {
            if (out_.Periods[i].Start == firstStart_ && out_.Periods[i].End == firstEnd_) {
                out_.FirstPeriod = int32_t(i);
                break;
            }
        }
    }

private:
    const std::vector<double>& v_;
    SegmentSums sums_;
    const EasterlingOptions& options_;
    EasterlingComputation& out_;
    int32_t firstStart_ = 0, firstEnd_ = 0;
};

}  // namespace

double EasterlingTestedValue(uint8_t mode, double x, double y, bool onesForZeroRatios) {
    switch (mode) {
    case 1: case 11: case 31:
        return y - x;
    case 2: case 12: case 32:
        if (x == 0.0) return (y == 0.0 && onesForZeroRatios) ? 1.0 : 0.0;
        return y / x;
    case 4:
        return y;
    default:
        return x;
    }
}

double Regr(const std::vector<double>& v, int32_t start, int32_t end, const GapFreeAxis& axis) {
    const double m = end - start + 1;
    double sumV = 0.0, sumIv = 0.0, sumI2 = 0.0, sumI = 0.0;
    for (int32_t i = start; i <= end; ++i) {
        const double t = TimeOf(axis, i);
        sumV += v[size_t(i - 1)];
        sumIv += t * v[size_t(i - 1)];
        sumI2 += t * t;
        sumI += t;
    }
    const double vMean = sumV / m, iMean = sumI / m;
    const double c = (sumIv - m * vMean * iMean) / (sumI2 - m * iMean * iMean);
    const double intercept = vMean - iMean * c;
    double rss = 0.0;
    for (int32_t i = start; i <= end; ++i) {
        const double r = v[size_t(i - 1)] - (c * TimeOf(axis, i) + intercept);
        rss += r * r;
    }
    return rss;
}

bool FindInh(const std::vector<double>& v, int32_t a, int32_t b, EasterlingPeriod& best,
                       std::vector<double>* u, const GapFreeAxis& axis) {
    const SegmentSums sums(v, axis);
    return SegmentWith(sums, v, a, b, best, u);
}

std::string EasterlingPeriodLine(const EasterlingOptions& options, const EasterlingPeriod& p) {
    const bool annual = options.Axis.StepsPerYear <= 1;
    auto time = [&](int32_t position) {
        const double t = options.Axis.Time(position);
        if (options.Axis.Dates) return options.Axis.TimeText(t);  // a date series: its dates
        return annual ? YearText(t) : FormatNumber(0, 100, t, options.SeriesMode);
    };
    const uint8_t decimals = uint8_t(options.DecPlaces + 1);
    std::string mark = p.U > 2.6 && !p.NoSpread ? "<" : "  ";
    mark += p.T > 1.96 && !p.NoSpread ? "<" : "  ";
    auto statistic = [&](double x) {
        return p.NoSpread ? std::string("     -") : FormatNumber(6, decimals, x, options.SeriesMode);
    };
    return time(p.Best) + " " + mark + "(" + time(p.Start) + "-" + time(p.End) + ") " + "(" +
           std::to_string(p.End - p.Start + 1) + ");" + " U=" + statistic(p.U) + ";" +
           " T=" + statistic(p.T) + ";" + " (" +
           FormatNumber(0, decimals, p.Critical, options.SeriesMode) + ")";
}

void EasterlingCompute(const std::vector<double>& v, const EasterlingOptions& options,
                       EasterlingComputation& out) {
    out = EasterlingComputation{};
    const int32_t n = int32_t(v.size());
    if (n < EasterlingMinValues) {
        out.TooShort = true;
        return;
    }
    Recursion recursion(v, options, out);
    recursion.InHom_s(1, n);
    recursion.Finish();
}

std::string EasterlingOverviewLine(const std::string& periodLine) {
    std::string s = periodLine;
    // The count in brackets before the first ";" with the blank before it
    // (five characters up to 99 values; the whole bracket for longer
    // segments, so that a count of 1000 or more leaves no digit behind).
    size_t semi = s.find(';');
    if (semi != std::string::npos && semi >= 5) {
        const size_t open = s.rfind('(', semi);
        const size_t cut = open != std::string::npos ? std::max<size_t>(5, semi - open) : 5;
        s.erase(semi - std::min(cut, semi), std::min(cut, semi));
    }
    // " U=".
    if (size_t at = s.find(" U="); at != std::string::npos) s.erase(at, 3);
    // "; T=" becomes ",".
    if (size_t at = s.find("; T="); at != std::string::npos) s.replace(at, 4, ",");
    // One mark is left, followed by a blank.
    if (size_t at = s.find('<'); at != std::string::npos) s.erase(at, 1);
    if (size_t at = s.find('<'); at != std::string::npos) s.insert(at + 1, " ");
    else s.insert(0, " ");
    // A comma before the blank in front of the first "(".
    if (size_t at = s.find('('); at != std::string::npos && at >= 1 && s[at - 1] == ' ') s.insert(at - 1, ",");
    // The blank and the bracketed critical value.
    s.erase(s.size() >= 7 ? s.size() - 7 : 0);
    return s;
}
