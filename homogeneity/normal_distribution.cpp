#include "homogeneity/normal_distribution.h"

#include "core/descriptive.h"
#include "core/numtext.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/computation_status.h"

#include <algorithm>
#include <cmath>

namespace {

// 10^n by repeated multiplication or division, so that small powers are the
// exact decimal steps the class limits are built from. Beyond 10^+-400 the
// result is infinite or 0 anyway.
double TenToPower(int n) {
    n = std::clamp(n, -400, 400);
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= 10.0;
    for (int i = 0; i > n; --i) r /= 10.0;
    return r;
}

// The decimal exponent of x cut toward zero; 0 for 0 and for a value that
// is no real (an infinite width would otherwise give the smallest int, and
// 10 to that power two billion divisions).
int Magnitude(double x) {
    const double m = std::trunc(std::log10(std::fabs(x)));
    return std::isfinite(m) ? int(m) : 0;
}

} // namespace

NormalClassChoice ProposeNormalClasses(const std::vector<double>& x, double missingValue) {
    NormalClassChoice c;
    if (x.empty()) {
        c.Width = c.Start = c.Low = c.High = missingValue;
        return c;
    }
    double lo = *std::min_element(x.begin(), x.end());
    double hi = *std::max_element(x.begin(), x.end());
    double w = (hi - lo) * 0.08;
    if (w == 0.0) w = 0.1;
    // Keep the first significant digit, cut toward zero (0.35 -> 0.3,
    // 13.6 -> 10). The small allowance keeps 0.3 from becoming 0.2 when
    // 0.3 / 0.1 comes out as 2.9999999999999996.
    const int e = Magnitude(w);
    double C = std::fabs(w) >= 1.0 ? TenToPower(e) : TenToPower(e) / 10.0;
    if (C == 0.0) C = 1.0;
    w = (w < 0 ? -1.0 : 1.0) * C * std::trunc(std::fabs(w) / C + 1e-9);
    // Two significant digits: the minimum is rounded down (also when it is
    // negative, so that no value lies below the first class), the maximum
    // raised by one unit of its second digit. A zero stays zero (Magnitude
    // gives it the tenths): the classes then lie on the data's own decimal
    // steps, not 0.001 beside them.
    const double D = TenToPower(Magnitude(lo) - 1);
    const double D2 = TenToPower(Magnitude(hi) - 1);
    c.Low = std::floor(lo / D) * D;
    c.High = (std::trunc(hi / D2) + 1.0) * D2;
    c.Width = w;
    c.Start = c.Low - w;
    return c;
}

double NormalClassFrequency(int32_t n, double sd, double mean, double width, double middle) {
    if (!(sd > 0.0)) return 0.0;
    const double z = (middle - mean) / sd;
    if (z >= 50.0) return 0.0;
    // Classes near the top of the number range: n times their width is no
    // real, their ratio to the deviation is.
    if (!std::isfinite(n * width)) return n * (width / (std::sqrt(2.0 * M_PI) * sd)) * std::exp(-z * z / 2.0);
    return n * width / (std::sqrt(2.0 * M_PI) * sd) * std::exp(-z * z / 2.0);
}

double ChiSquareOfClasses(const std::vector<NormalClass>& classes, int32_t& fused) {
    double chi = 0.0, accO = 0.0, accE = 0.0;
    fused = 0;
    for (const NormalClass& k : classes) {
        if (k.Count < 1) continue;
        const double O = k.Count;
        const double E = k.Expected;
        if (E < 5.0 && accE < 5.0) {
            accO += O;
            accE += E;
        } else if (accE == 0.0) {
            chi += (O - E) * (O - E) / E;
            ++fused;
        } else if (accE >= 5.0) {
            // A class where the normal law expects nothing has no term of
            // its own (it would divide by zero): it joins the fused class
            // before it.
            if (!(E > 0.0)) accO += O;
            chi += (accO - accE) * (accO - accE) / accE;
            ++fused;
            accO = accE = 0.0;
            if (E > 0.0) {
                chi += (O - E) * (O - E) / E;
                ++fused;
            }
        } else {
            accO += O;
            accE += E;
        }
    }
    if (std::trunc(accE * 100000.0) != 0.0) {
        chi += (accO - accE) * (accO - accE) / accE;
        ++fused;
    }
    return chi;
}

double KolmogorovSmirnovD(const std::vector<NormalClass>& classes, int32_t n) {
    if (n <= 0) return 0.0;
    double o = 0.0, e = 0.0, d = 0.0;
    for (const NormalClass& k : classes) {
        if (k.Count < 1) continue;
        o += k.Count;
        e += k.Expected;
        d = std::max(d, std::fabs(o - e));
    }
    return d / n;
}

std::string NormalDistrNoResult(const std::vector<double>& x) {
    if (x.empty()) return NoValuesReason;
    if (WithoutSpread(x)) return NoSpreadReason("the series");
    return {};
}

void NormalDistrCompute(const std::vector<double>& x, const NormalClassChoice& choice,
                        const NormalDistrOptions& options, NormalDistrComputation& out) {
    out = NormalDistrComputation{};
    out.N = int32_t(x.size());
    out.NoResult = NormalDistrNoResult(x);
    if (!out.NoResult.empty()) {
        // No classes and no statistics: neither a width of the missing code
        // nor a chi-square of nothing.
        if (!x.empty()) MeanAndDeviation(x, options.SampleDeviation, out.Mean, out.SD);
        return;
    }
    MeanAndDeviation(x, options.SampleDeviation, out.Mean, out.SD);
    double w = choice.Width;
    if (w <= 0.0) w = 0.5;
    out.Width = w;
    out.Start = choice.Start;
    if (w == options.MissingValue) return;
    const double end = choice.High + w;
    // The number of classes first: a width far below the range would
    // otherwise build classes without end (R + w == R for tiny w).
    const double wanted = std::ceil((end - choice.Start) / w);
    if (!(wanted <= options.MaxClasses)) {
        // Values whose range no real holds give no count at all.
        out.ClassesWanted = std::isnan(wanted) ? NormalClassesUncountable
                            : wanted < 2e9     ? int32_t(wanted)
                                               : INT32_MAX;
        return;
    }
    std::vector<double> sorted(x);
    std::sort(sorted.begin(), sorted.end());
    const uint8_t step = uint8_t(options.DecPlaces + 4);
    size_t p = 0;
    double R = choice.Start;
    for (int32_t i = 0; i <= int32_t(wanted) + 1 && R < end; ++i) {
        const double lower = RoundToStep(step, R), upper = RoundToStep(step, R + w);
        while (p < sorted.size() && sorted[p] < lower) ++p;
        size_t q = p;
        while (q < sorted.size() && sorted[q] < upper) ++q;
        NormalClass k;
        k.Lower = R;
        k.Middle = R + w / 2.0;
        k.Count = int32_t(q - p);
        k.Expected = NormalClassFrequency(out.N, out.SD, out.Mean, w, k.Middle);
        if (k.Count >= 1) ++out.NonEmpty;
        out.Classes.push_back(k);
        p = q;
        R += w;
    }
    out.Chi = ChiSquareOfClasses(out.Classes, out.Fused);
    out.D = KolmogorovSmirnovD(out.Classes, out.N);
}
