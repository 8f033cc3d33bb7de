/*
 * Smooths or band-passes a series with symmetric weights: Gaussian, binomial and moving-average
 * low-pass filters, a Gaussian high-pass, a band-pass built as the difference of two Gaussian
 * low-passes, and a band-pass whose weights come from a cosine-tapered frequency response.
 * FilterCompute checks the periods with FilterPeriodProblem, scales very large values down by a
 * power of two, takes the mean and hands the values to LowPass, BandDifferenced or BandDirect.
 * Each of these fills the filtered values and the report lines of its weights. FilterSeries,
 * behind FiltrLow and FiltrBand, takes the non-missing values out of a linked series, filters them
 * and builds a new series of (value, filtered value) nodes at the original positions. The Stop
 * request is polled in the weighting loops; a stop sets Interrupted and returns false.
 */
#include "analysis/filters.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/stat_arrays.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

// True only for the seven filter types listed in the switch; FilterPeriodProblem rejects any other
// type first.
bool IsFilterType(uint8_t type) {
    switch (type) {
    case FilterHighPassGauss: case FilterLowPassGauss: case FilterBinomial: case FilterGaussInternal:
    case FilterMovingAverage: case FilterBandDifferenced: case FilterBandDirect:
        return true;
    default:
        return false;
    }
}

namespace {

constexpr double WeightRatioLimit = 0.05;  // weights below 5 % of the central one are left out

bool IsGaussType(uint8_t type) {
    return type == FilterHighPassGauss || type == FilterLowPassGauss || type == FilterGaussInternal;
}

// Builds the message for a period above its limit; the limit is rounded to the nearest whole
// number.
std::string LimitText(double limit, const char* what) {
    // The limits are whole numbers, whatever the data.
    return " " + std::string(what) + " may not exceed  " + std::to_string(std::lround(limit)) + "  for this filter ";
}

// Asked every so many positions of a long loop.
bool StopAsked(const FilterOptions& o, size_t position) {
    // Polls only at every 512th position, position 0 included, so a stop is seen at most 511
    // values late; without a Stop callback nothing is polled.
    return o.Stop && position % 512 == 0 && o.Stop();
}

// Gaussian ordinates and binomial coefficients, and the final weights.
struct LowPassWeights {
    std::vector<double> w;   // w0..wh
    double sigma = 0.0;
    int32_t n = 0;           // binomial n
};

// Sigma is T/6, and a period of 0 is treated as 1. The ordinates are exp(-i²/2σ²)/√(2π), so the
// cut-off ratio exp(-i²/2σ²) < 0.05 ends the list near i ≈ 2.45σ. Example: T = 12 gives σ = 2 and
// ratios 0.88, 0.61, 0.32, 0.14 for i = 1..4; i = 5 gives 0.044, so the half-width is 4. The list
// never exceeds FilterMaxHalfWidth.
LowPassWeights GaussWeights(double period) {
    LowPassWeights out;
    const double t = period == 0.0 ? 1.0 : period;
    out.sigma = t / 6.0;
    const double twoSigma2 = 2.0 * out.sigma * out.sigma;
    const double norm = 1.0 / std::sqrt(2.0 * std::numbers::pi);
    out.w.push_back(norm);
    for (int32_t i = 1; i <= FilterMaxHalfWidth; ++i) {
        const double wi = std::exp(-double(i) * i / twoSigma2) * norm;
        if (wi / out.w[0] < WeightRatioLimit) break;
        out.w.push_back(wi);
    }
    return out;
}

// The order n is trunc((T/3)²), raised to the next even number. The weights are C(n, m+i) from the
// centre m = n/2 outwards, stopping below 5 % of the centre. Example: T = 6 gives n = 4 and
// coefficients 6, 4, 1 (ratios 0.67 and 0.17). Their two-sided sum is 16, so the weights become
// 6/16, 4/16, 1/16. A period of 0 gives n = 0 and the single weight 1.
LowPassWeights BinomialWeights(double period) {
    LowPassWeights out;
    int32_t n = int32_t(std::trunc((period / 3.0) * (period / 3.0)));
    if (n % 2 != 0) ++n;
    out.n = n;
    const int32_t m = n / 2;
    const long double nf = Factorial(n);
    auto coefficient = [&](int32_t k) { return double(nf / (Factorial(k) * Factorial(n - k))); };
    out.w.push_back(coefficient(m));
    for (int32_t i = 1; m + i <= n; ++i) {
        const double wi = coefficient(m + i);
        if (wi / out.w[0] < WeightRatioLimit) break;
        out.w.push_back(wi);
    }
    return out;
}

// The low-pass, high-pass and moving-average kinds.
bool LowPass(const std::vector<double>& x, const FilterOptions& o, FilterComputation& out) {
    const uint8_t t = o.Type;
    LowPassWeights lw;
    double sum = 0.0;
    if (t == FilterMovingAverage) {
        // The half-width is trunc(P/2) and the width is made odd, so the 2h+1 equal weights of
        // 1/width sum to 1 and the sum is set directly. Example: P = 4 gives h = 2 and width 5, as
        // does P = 5.
        const int32_t h = int32_t(std::trunc(o.Period / 2.0));
        const int32_t width = int32_t(std::trunc(o.Period)) % 2 == 0 ? int32_t(std::trunc(o.Period + 1.0))
                                                                     : int32_t(std::trunc(o.Period));
        lw.w.assign(size_t(h) + 1, 1.0 / width);
        sum = 1.0;
    } else {
        lw = t == FilterBinomial ? BinomialWeights(o.Period) : GaussWeights(o.Period);
        // The weights are stored one-sided (w0..wh), so every weight but the centre counts twice
        // in the normalising sum; 0.001 stands in only for a zero sum, to avoid dividing by zero.
        sum = lw.w[0];
        for (size_t i = 1; i < lw.w.size(); ++i) sum += 2.0 * lw.w[i];
        if (sum == 0.0) sum = 0.001;
    }
    const int32_t h = int32_t(lw.w.size()) - 1;
    out.HalfWidth = h;
    out.Sigma = IsGaussType(t) ? lw.sigma : 0.0;
    out.BinomialN = lw.n;
    out.Coefficients = lw.w;
    out.Weights.resize(lw.w.size());
    // After this division the final weights over -h..h sum to 1, so a constant series passes
    // unchanged.
    for (size_t i = 0; i < lw.w.size(); ++i) out.Weights[i] = lw.w[i] / sum;

    // The internal Gaussian kind only serves BandDifferenced and writes no report lines.
    if (t != FilterGaussInternal) {
        auto& L = out.Lines;
        if (t == FilterHighPassGauss || t == FilterLowPassGauss) L.push_back("Ordinates and final weights: ");
        else if (t == FilterBinomial)
            L.push_back("Coefficients and  final weights:  for ni = " + std::to_string(lw.n));
        else L.push_back("Weights: ");
        // The sigma line is written for every reported kind; binomial and moving-average filters
        // show 0 there.
        L.push_back("(sigmaG=" + FormatNumber(10, uint8_t(o.Decimals + 2), out.Sigma, o.SeriesMode) + ")");
        L.push_back("(weighting processed in range");
        L.push_back("-" + std::to_string(h) + ", +" + std::to_string(h) + " around central weight)");
        // Lists both sides by mirroring the one-sided weights; the moving average has no
        // coefficient column, and the central weight is marked with "<".
        for (int32_t k = -h; k <= h; ++k) {
            const size_t i = size_t(std::abs(k));
            std::string coefficient;
            if (IsGaussType(t)) coefficient = FormatNumber(10, 4, lw.w[i], o.SeriesMode);
            else if (t == FilterBinomial) coefficient = FormatNumber(10, 0, lw.w[i], o.SeriesMode);
            std::string line =
                coefficient + "   " + FormatNumber(10, uint8_t(o.Decimals + 2), out.Weights[i], o.SeriesMode);
            if (k == 0) line += " < ";
            L.push_back(line);
        }
        L.insert(L.end(), 3, "");
        if (t == FilterHighPassGauss) {
            L.push_back("(Created by subtracting ");
            L.push_back(" real values from the values");
            L.push_back(" of low-pass filter (Gauss))");
        }
    }

    const size_t n = x.size();
    const std::vector<double>& f = out.Weights;
    // Every position starts as the missing-value code, so positions skipped because of EndsMissing
    // stay missing.
    out.Filtered.assign(n, o.MissingValue);
    for (size_t i = 0; i < n; ++i) {
        if (StopAsked(o, i)) {
            out.Interrupted = true;
            return false;
        }
        // A position leaves the series when its weights reach before the first or past the last
        // value.
        const bool leaves = i < size_t(h) || i + size_t(h) >= n;
        if (leaves && o.EndsMissing) continue;
        double y = 0.0, outside = 0.0;
        if (!leaves) {
            y = f[0] * x[i];
            for (size_t j = 1; j <= size_t(h); ++j) y += f[j] * (x[i + j] + x[i - j]);
        } else {
            // At the ends only the weights that land inside the series are used; the weights that
            // fall outside are collected separately.
            for (size_t j = 0; j <= size_t(h); ++j) {
                if (i + j < n) y += f[j] * x[i + j];
                else outside += f[j];
                if (j == 0) continue;
                if (i >= j) y += f[j] * x[i - j];
                else outside += f[j];
            }
            // Dividing by the inside share renormalises the weights. Example: weights 0.375, 0.25,
            // 0.0625 at i = 0 leave 0.3125 outside, so the sum is divided by 0.6875. The centre
            // weight is always inside, so the divisor stays positive.
            y /= (1.0 - outside);
        }
        // The high-pass is the value minus its low-pass, with the mean (set by the caller before
        // LowPass runs) added back to keep the result at the level of the series.
        if (t == FilterHighPassGauss) y = x[i] - y + out.Mean;
        out.Filtered[i] = y;
    }
    if (t == FilterHighPassGauss) {
        out.Lines.push_back("");
        out.Lines.push_back(" Average of the series was ");
        out.Lines.push_back("  added to the values ");
    }
    return true;
}

// Two internal Gaussian low-passes, one with Period2 and one with Period, are differenced to keep
// the periods between them. The reported half-width is that of the Period2 filter.
bool BandDifferenced(const std::vector<double>& x, const FilterOptions& o, FilterComputation& out) {
    FilterOptions low = o;
    low.Type = FilterGaussInternal;
    FilterComputation longer, shorter;
    // LowPass reads Mean from its output record, so the mean is passed in here.
    longer.Mean = shorter.Mean = out.Mean;
    low.Period = o.Period2;
    if (!LowPass(x, low, longer)) {
        out.Interrupted = longer.Interrupted;
        return false;
    }
    low.Period = o.Period;
    if (!LowPass(x, low, shorter)) {
        out.Interrupted = shorter.Interrupted;
        return false;
    }
    out.Lines = {"  Void  "};
    out.HalfWidth = longer.HalfWidth;
    out.Sigma = shorter.Sigma;
    out.Filtered.assign(x.size(), o.MissingValue);
    for (size_t i = 0; i < x.size(); ++i) {
        const double a = shorter.Filtered[i], b = longer.Filtered[i];
        // Where either low-pass left the missing code, for example at the ends with EndsMissing,
        // the band value stays missing.
        if (a == o.MissingValue || b == o.MissingValue) continue;
        out.Filtered[i] = a - b + out.Mean;
    }
    return true;
}

bool BandDirect(const std::vector<double>& x, const FilterOptions& o, FilterComputation& out) {
    // A multiplier of 1 or less is replaced by 2. The half-width is twice the whole part of the
    // central period.
    const double c = o.Period2 <= 1.0 ? 2.0 : o.Period2;
    const int32_t m = int32_t(std::trunc(o.Period));
    const int32_t h = 2 * m;
    out.HalfWidth = h;
    out.Weights = DirectBandWeights(o.Period, c);
    out.Coefficients = out.Weights;
    auto& L = out.Lines;
    L = {" Weights:  ", "(weighting processed in range",
         "-" + std::to_string(h) + ", +" + std::to_string(h) + " around central weight)"};
    // Three heading lines, one empty line, then the h+1 weights written from index 4 on.
    L.resize(L.size() + size_t(2 * m + 2));
    for (int32_t i = 0; i <= h; ++i)
        L[size_t(i) + 4] = FormatNumber(0, uint8_t(o.Decimals + 2), out.Weights[size_t(i)], o.SeriesMode);

    const size_t n = x.size();
    const std::vector<double>& w = out.Weights;
    out.Filtered.assign(n, o.MissingValue);
    // With no values the result is empty and the call still succeeds.
    if (n == 0) return true;
    for (size_t i = 0; i < n; ++i) {
        if (StopAsked(o, i)) {
            out.Interrupted = true;
            return false;
        }
        const bool leaves = i < size_t(h) || i + size_t(h) >= n;
        if (leaves && o.EndsMissing) continue;
        double y = 0.0;
        if (!leaves) {
            y = w[0] * x[i];
            for (size_t j = 1; j <= size_t(h); ++j) y += w[j] * (x[i + j] + x[i - j]);
        } else {
            // Beyond the ends the series goes on with its first and last value.
            for (size_t j = 0; j <= size_t(h); ++j) {
                // Indices are clamped to the first and last value instead of renormalising as
                // LowPass does.
                y += w[j] * x[std::min(i + j, n - 1)];
                if (j > 0) y += w[j] * x[i >= j ? i - j : 0];
            }
        }
        // The band response is 0 at frequency 0, so the weighted sum carries no level and the mean
        // is added back.
        out.Filtered[i] = y + out.Mean;
    }
    return true;
}

} // namespace

// Returns an empty string for an acceptable type and period, otherwise the message to show.
// Non-finite periods are refused before any range check.
std::string FilterPeriodProblem(uint8_t type, double period, double period2) {
    if (!IsFilterType(type)) return " Unknown filter ";
    if (!std::isfinite(period) || !std::isfinite(period2)) return " Period must be a number ";
    switch (type) {
    case FilterBinomial:
        if (period < 0) return " Period must be above 0 ";
        if (period > FilterMaxBinomialPeriod) return LimitText(FilterMaxBinomialPeriod, "Period");
        return {};
    case FilterMovingAverage:
        if (period < 1) return " Number of values must be at least 1 ";
        // The width is made odd, so the largest even count still fits.
        if (std::trunc(period / 2.0) > FilterMaxHalfWidth) return LimitText(FilterMaxPeriod, "Number of values");
        return {};
    case FilterBandDirect:
        if (period < 1) return " Central period must be at least 1 for this filter ";
        // Only the whole part of the period is used, so any period below the limit plus one is
        // accepted.
        if (period >= FilterMaxDirectPeriod + 1) return LimitText(FilterMaxDirectPeriod, "Period");
        return {};
    case FilterBandDifferenced:
        if (period < 0 || period2 < 0) return " Period must be above 0 ";
        if (period > FilterMaxPeriod || period2 > FilterMaxPeriod) return LimitText(FilterMaxPeriod, "Period");
        return {};
    default:  // the Gaussian kinds
        if (period < 0) return " Period must be above 0 ";
        if (period > FilterMaxPeriod) return LimitText(FilterMaxPeriod, "Period");
        return {};
    }
}

// Frequency response of the direct band-pass. It rises from 1/(mC) to the centre 1/m and falls to
// C/m, and is 0 elsewhere. Example: m = 10 and C = 2 give 0.05, 0.1 and 0.2. At f = 0.075 the
// rising flank gives 0.5 − 0.5·cos(π/2) = 0.5.
double BandResponse(int32_t m, double f, double c) {
    if (m == 0) return 0.0;
    const double low = 1.0 / (m * c), centre = 1.0 / m, high = c / m;
    // Each flank is half a cosine wave stretched over its own interval, so
    // the band is continuous for every multiplier (for C = 2 this is
    // 0.5 + 0.5 cos(2 pi m f) rising and 0.5 - 0.5 cos(pi m f) falling).
    if (f < low) return 0.0;
    if (f < centre) return 0.5 - 0.5 * std::cos(std::numbers::pi * (f - low) / (centre - low));
    if (f < high) return 0.5 + 0.5 * std::cos(std::numbers::pi * (f - centre) / (high - centre));
    return 0.0;
}

// The weights are the inverse discrete cosine transform of the response sampled at k/2N, with N =
// 3h = 6m: w_i = (R_0 + 2 Σ R_k cos(2π i k / 2N)) / 2N. A period below 1 gives the single weight
// 0.
std::vector<double> DirectBandWeights(double period, double c) {
    const int32_t m = int32_t(std::trunc(period));
    if (m < 1) return {0.0};
    const int32_t h = 2 * m;
    const int64_t n = 3 * int64_t(h);
    const int64_t twoN = 2 * n;
    // The response once per frequency k / 2N; most of them are 0 outside
    // the band, and only the others enter the sums.
    const double r0 = BandResponse(m, 0.0, c);
    std::vector<std::pair<int64_t, double>> band;
    for (int64_t k = 1; k <= n; ++k) {
        const double r = BandResponse(m, double(k) / double(twoN), c);
        if (r != 0.0) band.emplace_back(k, r);
    }
    std::vector<double> cosines(size_t(twoN), 0.0);
    for (int64_t j = 0; j < twoN; ++j) cosines[size_t(j)] = std::cos(2.0 * std::numbers::pi * double(j) / double(twoN));
    std::vector<double> w(size_t(h) + 1, 0.0);
    for (int32_t i = 0; i <= h; ++i) {
        double s = 0.0;
        // Taking i·k modulo 2N uses the periodicity of the cosine, so one table of 2N values
        // serves every product.
        for (const auto& [k, r] : band) s += r * cosines[size_t((int64_t(i) * k) % twoN)];
        w[size_t(i)] = (r0 + 2.0 * s) / double(twoN);
    }
    return w;
}

bool FilterCompute(const std::vector<double>& x, const FilterOptions& options, FilterComputation& out) {
    // The record is reset first, so nothing from an earlier call survives, even on a refused
    // period.
    out = FilterComputation{};
    const std::string problem = FilterPeriodProblem(options.Type, options.Period, options.Period2);
    if (!problem.empty()) {
        out.Lines = {problem};
        return false;
    }
    // Values near the top of the number range are filtered at a smaller
    // scale: a power of two, so that the scaling is exact and the filters,
    // which are linear, give the same values. A result that does not fit a
    // real when scaled back becomes the missing-value code, never an
    // infinity or a NaN.
    double largest = 0.0;
    for (double v : x) largest = std::max(largest, std::abs(v));
    // ilogb gives e with the largest magnitude in [2^e, 2^(e+1)), so the scaled values fall below
    // 2. Scaling starts only above 2^500, and a non-finite largest value leaves the data unscaled.
    const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
    std::vector<double> scaled;
    if (exponent != 0) {
        scaled.reserve(x.size());
        for (double v : x) scaled.push_back(std::ldexp(v, -exponent));
    }
    const std::vector<double>& data = exponent != 0 ? scaled : x;
    double sum = 0.0;
    for (double v : data) sum += v;
    // The mean of the (possibly scaled) data; an empty input gives 0.
    out.Mean = data.empty() ? 0.0 : sum / double(data.size());
    bool done = false;
    switch (options.Type) {
    case FilterBandDifferenced: done = BandDifferenced(data, options, out); break;
    case FilterBandDirect: done = BandDirect(data, options, out); break;
    default: done = LowPass(data, options, out); break;
    }
    out.Mean = std::ldexp(out.Mean, exponent);
    for (double& y : out.Filtered) {
        // The missing-value code is left unscaled. A value that overflows when scaled back becomes
        // the missing-value code.
        if (y == options.MissingValue) continue;
        y = std::ldexp(y, exponent);
        if (!std::isfinite(y)) y = options.MissingValue;
    }
    return done;
}

namespace {

// Filters the values of a series without its missing values and puts them
// back at their positions: (value, filtered value) per node.
bool FilterSeries(const char* tag, const FilterOptions& options, Series source, Series& result,
                  std::vector<std::string>& lines) {
    try {
        lines.clear();
        if (!source) {
            ZrusFrontu(result);
            return false;
        }
        std::vector<double> values;
        // The header Index holds the node count (set the same way below); a negative count
        // reserves nothing.
        values.reserve(size_t(std::max<int32_t>(source->Index, 0)));
        // Only non-missing values are filtered, so the filter sees them as consecutive; their
        // nodes are matched up again when the series is rebuilt.
        for (const SeriesNode* n = source->Next; n; n = n->Next)
            if (n->X != options.MissingValue) values.push_back(n->X);
        FilterComputation c;
        bool done = FilterCompute(values, options, c);
        // A filter that leaves no value (a series without values, or one
        // shorter than the weights reach while values whose weights leave
        // the series are missing) gives no series of missing codes: it says
        // why above its weights.
        const size_t reach = 2 * size_t(std::max(c.HalfWidth, 0)) + 1;
        if (done && (values.empty() || (options.EndsMissing && values.size() < reach))) {
            const std::string reason =
                values.empty() ? std::string(" No values to filter ")
                               : " The filter is longer than the series: it needs " + std::to_string(reach) +
                                     " values, the series has " + std::to_string(values.size()) +
                                     " - no value could be filtered ";
            // The reason goes first, followed by an empty line, above the lines of the weights.
            c.Lines.insert(c.Lines.begin(), {reason, ""});
            done = false;
        }
        lines = std::move(c.Lines);
        if (!done) {
            ZrusFrontu(result);
            return false;
        }
        SeriesCursor cursor;
        // The new header repeats the source's header X in both columns; the series is built apart
        // from result and handed over only when complete.
        Vytvor(0, ValuePair{source->X, source->X}, cursor);
        SeriesOwner built(cursor.Current);
        int32_t position = 0;
        size_t k = 0;
        for (const SeriesNode* n = source->Next; n; n = n->Next) {
            ValuePair p{options.MissingValue, options.MissingValue};
            // k advances only at non-missing nodes, in the same order the values were gathered, so
            // each filtered value returns to its node. That value may itself be the missing code
            // at the ends.
            if (n->X != options.MissingValue) p = ValuePair{n->X, c.Filtered[k++]};
            Vloz(++position, p, cursor);
        }
        // The header Index records the number of nodes appended.
        built.get()->Index = position;
        Series done2 = built.release();
        ZrusFrontu(result);  // the source when both are the same variable
        result = done2;
        return true;
    } catch (const std::exception& e) {
        // Any exception is reported under the tag and the call returns false.
        ReportException(true, tag, e);
        return false;
    }
}

} // namespace

// The low-pass, high-pass and moving-average entry point; the filter is chosen by options.Type,
// and only the report tag differs from FiltrBand.
bool FiltrLow(const FilterOptions& options, Series source, Series& result, std::vector<std::string>& lines) {
    return FilterSeries("ffilter.FiltrLow...", options, source, result, lines);
}

// The band-pass entry point; it shares FilterSeries with FiltrLow, and options.Type decides which
// band filter runs.
bool FiltrBand(const FilterOptions& options, Series source, Series& result, std::vector<std::string>& lines) {
    return FilterSeries("ffilter.FiltrBand...", options, source, result, lines);
}
