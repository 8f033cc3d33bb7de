#include "homogeneity/easterling.h"

#include "core/numtext.h"
#include "core/stat_tests.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Prefix sums of the values (centred on their mean, which leaves every
// residual sum unchanged and keeps the sums small for series in large
// units) and of position times value.
class SegmentSums {
public:
    explicit SegmentSums(const std::vector<double>& v) : s_(v.size() + 1, 0.0), q_(v.size() + 1, 0.0), p_(v.size() + 1, 0.0) {
        double mean = 0.0;
        for (double x : v) mean += x;
        if (!v.empty()) mean /= double(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const double c = v[i] - mean;
            s_[i + 1] = s_[i] + c;
            q_[i + 1] = q_[i] + c * c;
            p_[i + 1] = p_[i] + c * double(i + 1);
        }
    }
    // The residual sum of squares of the least-squares line over start..end.
    double Rss(int32_t start, int32_t end) const {
        const double m = end - start + 1;
        const double sum = s_[size_t(end)] - s_[size_t(start - 1)];
        const double sumSq = q_[size_t(end)] - q_[size_t(start - 1)];
        const double sumIv = p_[size_t(end)] - p_[size_t(start - 1)];
        const double iMean = (start + end) / 2.0;
        const double vMean = sum / m;
        const double syy = sumSq - m * vMean * vMean;
        const double sxy = sumIv - m * iMean * vMean;
        const double sxx = m * (m * m - 1.0) / 12.0;
        const double rss = syy - sxy * sxy / sxx;
        return rss > 0.0 ? rss : 0.0;
    }

private:
    std::vector<double> s_, q_, p_;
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
    best.U = UValue(rss1, minimum, a, b);
    best.T = PooledTwoSampleT(v, size_t(a - 1), size_t(bestStart - 1), size_t(b - 1));
    best.Critical = CriticalU(a, b);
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
        : v_(v), sums_(v), options_(options), out_(out) {}

    void InHom_s(int32_t a, int32_t b) {
        if (out_.Interrupted || b - a <= 9) return;
        if (options_.Stop && options_.Stop()) {
            out_.Interrupted = true;
            return;
        }
        EasterlingPeriod best;
        if (!SegmentWith(sums_, v_, a, b, best, nullptr)) return;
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

double Regr(const std::vector<double>& v, int32_t start, int32_t end) {
    const double m = end - start + 1;
    double sumV = 0.0, sumIv = 0.0, sumI2 = 0.0;
    for (int32_t i = start; i <= end; ++i) {
        sumV += v[size_t(i - 1)];
        sumIv += double(i) * v[size_t(i - 1)];
        sumI2 += double(i) * i;
    }
    const double vMean = sumV / m, iMean = (start + end) / 2.0;
    const double c = (sumIv - m * vMean * iMean) / (sumI2 - m * iMean * iMean);
    const double intercept = vMean - iMean * c;
    double rss = 0.0;
    for (int32_t i = start; i <= end; ++i) {
        const double r = v[size_t(i - 1)] - (c * i + intercept);
        rss += r * r;
    }
    return rss;
}

bool FindInh(const std::vector<double>& v, int32_t a, int32_t b, EasterlingPeriod& best,
                       std::vector<double>* u) {
    const SegmentSums sums(v);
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
    std::string mark = p.U > 2.6 ? "<" : "  ";
    mark += p.T > 1.96 ? "<" : "  ";
    return time(p.Best) + " " + mark + "(" + time(p.Start) + "-" + time(p.End) + ") " + "(" +
           std::to_string(p.End - p.Start + 1) + ");" + " U=" + FormatNumber(6, decimals, p.U, options.SeriesMode) + ";" +
           " T=" + FormatNumber(6, decimals, p.T, options.SeriesMode) + ";" + " (" +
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
