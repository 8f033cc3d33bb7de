#include "core/characteristics.h"
#include "core/paths.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/gap_free_run.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/stat_tests.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {


// The last time label of a report's period: the values left after the
// removal of missing values plus the removed ones, in whole years.
int32_t lastYear(const Workspace& ws, Series series, int32_t first, int32_t n) {
    // Monthly and daily steps are counted from the first value's own month
    // or day (a series may start after January).
    if (StepsPerYear(ws.SeriesMode) > 1) return SeriesAxis(series, ws).LastDataYear(ws.MissingInTest + n);
    return first + ws.MissingInTest + n - 1;
}

// The time label of position p (1..n) of a series without its gaps, on the
// time axis of the series before the removal.
std::string positionLabel(const Workspace& ws, Series series, int32_t first, int32_t p) {
    std::string text;
    FormatTimeOfGapFreeIndex(series, 0, 0, double(first) + p - 1, text, ws);
    return text;
}

std::string joinLabels(const Workspace& ws, Series series, int32_t first, const std::vector<int32_t>& positions) {
    std::string s;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) s += ",";
        s += positionLabel(ws, series, first, positions[i]);
    }
    return s;
}

// Approximate 95 % limits of the standard deviation (chi-square quantiles
// by quadratic fits in the degrees of freedom); upper only when cb > 0.
struct SdLimits {
    double lower = 0.0;
    double upper = 0.0;
    bool valid = false;
};
SdLimits sdLimits(int32_t n, double sd) {
    SdLimits l;
    double v = n - 1;
    double sigma = std::sqrt(double(n - int(Stat_Pop)) / n) * sd;
    double ca = 1.46364 * v + 4.64686 - 0.00231 * v * v;
    double cb = 0.59358 * v - 2.06982 + 0.00177 * v * v;
    l.lower = std::sqrt(n / ca) * sigma;
    if (cb > 0) {
        l.upper = std::sqrt(n / cb) * sigma;
        l.valid = true;
    }
    return l;
}

std::string verdict(bool out) { return out ? " (out)" : " (O.K.)"; }

// A correlation of 1 or -1 up to rounding: two columns in exact linear
// relation rarely give exactly 1 in floating point.
bool perfectCorrelation(double r) { return std::fabs(r) >= 1.0 - 1e-12; }

// Restores the missing-value state of an entry on every way out.
struct MissingRemoval {
    Workspace& ws;
    Series compacted = nullptr;
    explicit MissingRemoval(Workspace& w) : ws(w) {}
    ~MissingRemoval() {
        ZrusFrontu(compacted);
        ZrusFrontu(ws.SavedSeriesWithMissing);
        ws.MissingInTest = 0;
    }
};

// Another removal of missing values is active: its state must stay.
bool removalActive(const Workspace& ws) {
    LinePrefix = EditOutputAll ? ":" : "";
    if (ws.MissingInTest == 0) return false;
    ReportLocked(GapFreeRun::Start::Locked, "uvypocet....");
    return true;
}

// The working copy of an entry, without its missing values.
void prepareEntry(Series series, MissingRemoval& removal) {
    Workspace& ws = removal.ws;
    CopyFrontu(1, series, removal.compacted);
    ws.MissingInTest = ChybiPozorovani(0, removal.compacted);
    if (ws.MissingInTest > 0) {
        CopyFrontu(1, series, ws.SavedSeriesWithMissing);
        CopyFrontuBezChybi(10, removal.compacted, removal.compacted, ws);
    }
}

} // namespace

bool Charakt1(Series series, Series fullSeries, uint8_t print, double& mean, double& SD, Workspace& ws) {
    if (print != 1) return Charakt1(series, fullSeries, print, mean, SD, ws.ResultLines, ws);
    std::vector<std::string> lines;
    const bool ok = Charakt1(series, fullSeries, print, mean, SD, lines, ws);
    // A report that failed before its first line leaves the shared lines.
    if (!lines.empty()) ws.ResultLines = std::move(lines);
    return ok;
}

bool Charakt1(Series series, Series fullSeries, uint8_t print, double& mean, double& SD,
              std::vector<std::string>& lines, const Workspace& ws) {
    try {
        if (CountMissingValues(0, series) > 0) WarnMissingValues();
        const std::vector<ValuePair> pairs = SeriesPairs(series);
        const int32_t first = series ? int32_t(std::trunc(series->X)) : 0;
        const int32_t n = int32_t(pairs.size());

        // Values near the top of the number range are summed at a smaller
        // scale, a power of two so that the scaling is exact: the mean and
        // the deviation scaled back are reals whenever the true ones are,
        // and skew and kurtosis do not depend on the scale.
        double largest = 0.0;
        for (const auto& p : pairs) largest = std::max(largest, std::fabs(p.X));
        const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
        double sum = 0.0;
        for (const auto& p : pairs) sum += std::ldexp(p.X, -exponent);
        const double scaledMean = n < 1 ? Missing_Values : sum / n;

        double SS = 0.0, S3 = 0.0, S4 = 0.0;
        double maxValue = Missing_Values, minValue = Missing_Values;
        std::vector<int32_t> maxAt, minAt;
        // The extremes are found among the values with those equal but for
        // rounding made one (differences from a reference of 0.8 in several
        // years): every year of the extreme is named, not only the one whose
        // subtraction rounded highest.
        std::vector<double> tied;
        tied.reserve(pairs.size());
        for (const auto& p : pairs) tied.push_back(p.X);
        tied = TiedButForResidue(std::move(tied));
        for (int32_t i = 0; i < n; ++i) {
            const double d = std::ldexp(pairs[i].X, -exponent) - scaledMean;
            const double x = tied[size_t(i)];
            SS += d * d;
            S3 += d * d * d;
            S4 += d * d * d * d;
            if (i == 0 || x > maxValue) {
                maxValue = x;
                maxAt.assign(1, i + 1);
            } else if (x == maxValue) {
                maxAt.push_back(i + 1);
            }
            if (i == 0 || x < minValue) {
                minValue = x;
                minAt.assign(1, i + 1);
            } else if (x == minValue) {
                minAt.push_back(i + 1);
            }
        }
        // Values equal but for rounding residue (ten times 0.7 does not sum
        // to exactly 7; a candidate minus a reference that is the candidate
        // plus 0.7) have no spread: the residue would give them a deviation
        // of 1e-16, and with it a skew, a kurtosis and extremes in
        // different years.
        std::vector<double> values;
        values.reserve(pairs.size());
        for (const auto& p : pairs) values.push_back(p.X);
        const bool flat = n > 0 && WithoutSpread(values);
        if (flat) {
            SS = S3 = S4 = 0.0;
            minValue = maxValue;
            maxAt.clear();
            for (int32_t i = 1; i <= n; ++i) maxAt.push_back(i);
            minAt = maxAt;
        }
        const double s = n >= 2 ? std::sqrt(SS / (n - 1)) : 0.0;
        const int32_t divisor = n - int32_t(Stat_Pop);
        SD = divisor > 0 ? std::sqrt(SS / divisor) : 0.0;
        const bool sdUsable = SD > 0 && SD != Missing_Values;
        mean = n < 1 ? Missing_Values : std::ldexp(scaledMean, exponent);
        SD = std::ldexp(SD, exponent);
        const double nn = n;
        double skew = Missing_Values;
        if (sdUsable && (nn - 1) * (nn - 2) > 0) skew = nn * S3 / ((nn - 1) * (nn - 2) * s * s * s);
        // Three values or fewer have no kurtosis (its divisor is 0), not one
        // of 0.
        double kurtosis = Missing_Values;
        if (sdUsable && n > 3 && s != 0) {
            kurtosis = (nn * (nn + 1) * S4 - 3 * SS * SS * (nn - 1)) /
                       ((nn - 1) * (nn - 2) * (nn - 3) * s * s * s * s);
        }
        if (print == 0) return true;

        lines.clear();
        auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
        // Numbers in the form of the data reported on, whatever is on screen.
        auto num = [mode = ws.SeriesMode](double x, int extra) { return StatNumber(x, extra, mode); };
        add("");
        add("Statistical Characteristics for Single Series:  ");
        std::string period;
        if (ws.DateSeries) {
            period = DateValueText(ws.FirstDateValue) + "-" +
                     DateValueText(ws.FirstDateValue + n + ws.MissingInTest - 1);
        } else {
            period = std::to_string(first) + "-" + std::to_string(lastYear(ws, series, first, n));
        }
        add("> " + FileNameOnly(ws.CurrentFileName) + " (" + period + ") : ");
        add(" Length of the Series : " + std::to_string(n) +
            (ws.MissingInTest > 0 ? "  (" + std::to_string(ws.MissingInTest) + " value(s) missing) " : ""));
        // No values have no mean, and a deviation needs more values than its
        // divisor takes away: " - ", never the missing-value code or a 0.
        const std::string none = " - ";
        const bool sdKnown = n >= 1 && divisor > 0;
        add(" Arithmetic Mean : " + (n < 1 ? none : num(mean, 3)));
        add(" Standard Deviation : " + (sdKnown ? num(SD, 3) : none));
        add(" Variance               : " + (sdKnown ? num(SD * SD, 3) : none));
        if (mean == 0 || mean == Missing_Values || !sdKnown) {
            add(" Coefficient of Variance:  - ");
        } else {
            double cv = 100 * SD / mean;
            // A deviation near the top of the number range: the ratio first.
            if (!std::isfinite(cv)) cv = 100 * (SD / mean);
            add(" Coefficient of Variance: " + num(std::fabs(cv), 1) + "%");
        }
        // Without spread, or with too few values, there is no skew or
        // kurtosis: marked like the coefficient of variance, not printed as
        // the missing-value code as if it were one.
        add(" Coefficient of Skew     : " + (skew == Missing_Values ? std::string(" - ") : num(skew, 3)));
        add(" Coefficient of Kurtosis : " + (kurtosis == Missing_Values ? std::string(" - ") : num(kurtosis, 3)));
        const std::string yearWord = ws.SeriesCount == 0 ? "Year: " : "";
        if (n < 1) {
            add(" Maximal Value : " + none);
            add(" Minimal Value  : " + none);
        } else {
            add(" Maximal Value : " + num(maxValue, 0) + "   (" + yearWord + joinLabels(ws, series, first, maxAt) + ")");
            add(" Minimal Value  : " + num(minValue, 0) + "   (" + yearWord + joinLabels(ws, series, first, minAt) + ")");
        }
        ValuePair q;
        Kvantily_P(1, series, q, 0.25);
        add(" 1st Quartile (25%) : " + (n < 1 ? none : num(q.X, 0)));
        Kvantily_P(1, series, q, 0.5);
        add(" Median               : " + (n < 1 ? none : num(q.X, 0)));
        Kvantily_P(1, series, q, 0.75);
        add(" 3rd Quartile (75%) : " + (n < 1 ? none : num(q.X, 0)));
        double lower = 0.0, upper = 0.0;
        std::string text;
        OutLiers(1, 1, series, 1.0f, lower, upper, text, ws);
        add(" Outliers             : " + text);
        OutLiers(1, 1, series, 2.0f, lower, upper, text, ws);
        add(" Extremes           : " + text);
        add(":");
        add(" Kolmogorov-Smirnov test for Normal Distribution:  ");
        // Fewer than two values, or values without spread, fit no normal
        // law: no distance and no verdict.
        if (n < 2 || flat) {
            add(":      D=  - ");
        } else {
            double p = 0.0;
            const double D = KSNormalTest(series, p);
            // Values equal but for rounding fit no normal law either.
            add(D == Missing_Values ? std::string(":      D=  - ")
                                    : ":      D= " + num(D, 2) + " (p=" + num(p, 2) + (p < 0.05 ? ", out)" : ", O.K.)"));
        }
        double r2 = 0.0;
        // Without the series' gaps the trend runs over the values as they
        // are; its change per ten years counts the series' own time.
        LinRegreseTime(1, fullSeries ? fullSeries : series, r2, mean, lines, ws.SeriesMode,
                       ws.DateSeries ? 365.25 : 0.0);
        add(LinePrefix);
        float r1 = 0.0f;
        SerCorCoef(series, r1, lines, ws.SeriesMode);
        add(LinePrefix);
        SpearWildMKend(1, series, text, lines, ws.SeriesMode);
        SpearWildMKend(4, series, text, lines, ws.SeriesMode);
        add(LinePrefix);
        add("  Confidence Intervals  95% :");
        if (n > 1) {
            const double d = Stat_Pop ? n : n - 1;
            add("           Arithm. Mean: (" + num(mean - 1.96 * SD / std::sqrt(d), 2) + " , " +
                num(mean + 1.96 * SD / std::sqrt(d), 2) + ")  ");
        }
        if (n > 1 && n < 150) {
            const SdLimits l = sdLimits(n, SD);
            if (l.valid) {
                add("           Standard Dev.: (" + num(l.lower, 2) + " , " + num(l.upper, 2) + ") ");
            } else {
                // Under its own label, so that a table of all series keeps
                // the row (and reads on past it).
                add("           Standard Dev.:  -    (missing: too few values) ");
            }
        }
        add(LinePrefix);
        if (Stat_Pop) {
            add((" (Statistics are estimations of parameters  of population) " + LinePrefix).substr(0, 60));
        }
        add("");
        add(" (Source: Sachs, 1984)");
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Charakt1", e);
        return false;
    }
}

bool Charakt(uint8_t kind, uint8_t print, Series series, double& mean1, double& mean2, double& SD1,
             double& SD2, double& cov, Workspace& ws) {
    if (print != 1) return Charakt(kind, print, series, mean1, mean2, SD1, SD2, cov, ws.ResultLines, ws);
    std::vector<std::string> lines;
    const bool ok = Charakt(kind, print, series, mean1, mean2, SD1, SD2, cov, lines, ws);
    if (!lines.empty()) ws.ResultLines = std::move(lines);
    return ok;
}

bool Charakt(uint8_t kind, uint8_t print, Series series, double& mean1, double& mean2, double& SD1,
             double& SD2, double& cov, std::vector<std::string>& lines, const Workspace& ws) {
    // Every result has a value whatever the length: a single pair has no
    // spread, and callers read all five.
    SD1 = 0.0;
    SD2 = 0.0;
    cov = 0.0;
    if (!series) return false;
    try {
        if (kind == 11 || kind == 31) kind = 1;
        if (kind == 12 || kind == 32) kind = 2;
        if (CountMissingValues(0, series) > 0) WarnMissingValues();
        std::vector<ValuePair> pairs = SeriesPairs(series);
        const int32_t n = int32_t(pairs.size());
        const int32_t first = SeriesFirstYear(series);

        if (print == 1) {
            lines.clear();
            lines.push_back("");
            lines.push_back("Statistical Characteristics of TWO Series:");
            // A pair of date series names its first and last date.
            const double firstDate = ws.FirstDateValue + first - ws.FirstDateDay;
            const std::string period =
                ws.DateSeries ? DateValueText(firstDate) + " - " + DateValueText(firstDate + n - 1)
                              : std::to_string(first) + " - " + std::to_string(lastYear(ws, series, first, n));
            // Pairs of one file (two columns, a header line of kind 2) are
            // named by that file; pairs merged from two files by both.
            const bool oneFile = ws.FileKind == 2 || ws.FileKind == 12 || ws.FileKind == 32 ||
                                 (ws.PairFirstFile.empty() && ws.PairSecondFile.empty());
            const std::string source = oneFile ? FileNameOnly(ws.CurrentFileName)
                                               : FileNameOnly(ws.PairFirstFile) + " + " +
                                                     FileNameOnly(ws.PairSecondFile);
            lines.push_back("> " + source + " (" + period + ") : ");
            lines.push_back(
                "Length of the series: " + std::to_string(n) +
                (ws.MissingInTest > 0 ? "  (" + std::to_string(ws.MissingInTest) + " Value(s) Missing) " : ""));
        }
        if (n == 0) {
            mean1 = Missing_Values;
            mean2 = Missing_Values;
            if (print == 1) lines.push_back(" Zero length of the series ...");
            return false;
        }
        // Values near the top of the number range are taken at a smaller
        // scale, one power of two for both columns so that the scaling is
        // exact and differences and ratios keep their meaning. Means,
        // deviations and the covariance are computed there; what is printed
        // and given back is in the units of the data (a variance that no
        // real holds prints as the missing code).
        double largest = 0.0;
        for (const auto& p : pairs) largest = std::max({largest, std::fabs(p.X), std::fabs(p.Y)});
        const int exponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
        if (exponent != 0)
            for (auto& p : pairs) p = ValuePair{std::ldexp(p.X, -exponent), std::ldexp(p.Y, -exponent)};
        auto real = [exponent](double x) { return std::ldexp(x, exponent); };
        auto real2 = [exponent](double x) { return std::ldexp(x, 2 * exponent); };
        struct InDataUnits {
            double &m1, &m2, &s1, &s2, &c;
            int e;
            ~InDataUnits() {
                if (e == 0) return;
                m1 = std::ldexp(m1, e);
                m2 = std::ldexp(m2, e);
                s1 = std::ldexp(s1, e);
                s2 = std::ldexp(s2, e);
                c = std::ldexp(c, 2 * e);
            }
        } givenBack{mean1, mean2, SD1, SD2, cov, exponent};

        // The ratio of a pair, or nothing when the first value is 0 (a pair
        // 0, 0 counts as 1 when RatiosOne_00 is set).
        auto ratioOf = [](const ValuePair& p, double& r) {
            if (p.X != 0) {
                r = p.Y / p.X;
                return true;
            }
            if (p.Y == 0 && RatiosOne_00) {
                r = 1.0;
                return true;
            }
            return false;
        };
        double s1 = 0, s2 = 0, sd = 0, sr = 0;
        for (const auto& p : pairs) {
            s1 += p.X;
            s2 += p.Y;
            sd += p.Y - p.X;
            double r;
            if (ratioOf(p, r)) sr += r;
        }
        mean1 = s1 / n;
        mean2 = s2 / n;
        const double dm = sd / n;
        const double rm = sr / n;
        double SS1 = 0, SS2 = 0, C = 0, SSd = 0, SSr = 0;
        for (const auto& p : pairs) {
            SS1 += (p.X - mean1) * (p.X - mean1);
            SS2 += (p.Y - mean2) * (p.Y - mean2);
            C += (p.X - mean1) * (p.Y - mean2);
            const double d = p.Y - p.X - dm;
            SSd += d * d;
            double r;
            if (ratioOf(p, r)) SSr += (r - rm) * (r - rm);
        }
        // A column whose values are equal but for rounding residue has no
        // spread, and neither have differences (ratios) that are: a
        // candidate that is its reference plus 0.7 differs by 0.7 in every
        // year, not by 0.7 with a deviation of 1e-16. Differences are judged
        // at the scale of the values they come from.
        std::vector<double> xs, ys, ds, rs;
        double largestPair = 0.0;
        for (const auto& p : pairs) {
            xs.push_back(p.X);
            ys.push_back(p.Y);
            ds.push_back(p.Y - p.X);
            double r;
            if (ratioOf(p, r)) rs.push_back(r);
            largestPair = std::max({largestPair, std::fabs(p.X), std::fabs(p.Y)});
        }
        const bool xFlat = WithoutSpread(xs), yFlat = WithoutSpread(ys);
        const auto [dLow, dHigh] = std::minmax_element(ds.begin(), ds.end());
        const bool dFlat = ds.size() < 2 || RoundingResidue(*dHigh - *dLow, largestPair);
        const bool rFlat = WithoutSpread(rs);
        if (xFlat) SS1 = 0.0;
        if (yFlat) SS2 = 0.0;
        if (xFlat || yFlat) C = 0.0;
        if (dFlat) SSd = 0.0;
        if (rFlat) SSr = 0.0;
        double SDd = 0.0, SDr = 0.0;
        if (n > 1) {
            const double d = n - int32_t(Stat_Pop);
            // A column far below the other (a reference of 12 beside a
            // station of 1e300) is tiny at the common scale, and the squares
            // of its deviations fall below the smallest real: its spread is
            // then taken at its own scale, the largest deviation.
            auto spread = [&pairs, d](double ValuePair::*column, double mean, double ss) {
                if (ss >= 0x1p-600) return std::sqrt(ss / d);
                double largest = 0.0;
                for (const auto& p : pairs) largest = std::max(largest, std::fabs(p.*column - mean));
                if (largest == 0.0) return 0.0;
                double sum = 0.0;
                for (const auto& p : pairs) {
                    const double q = (p.*column - mean) / largest;
                    sum += q * q;
                }
                return largest * std::sqrt(sum / d);
            };
            SD1 = xFlat ? 0.0 : spread(&ValuePair::X, mean1, SS1);
            SD2 = yFlat ? 0.0 : spread(&ValuePair::Y, mean2, SS2);
            SDd = std::sqrt(SSd / d);
            SDr = std::sqrt(SSr / d);
            cov = C / d;
        }
        if (print != 1) return true;

        auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
        // Numbers in the form of the data reported on, whatever is on screen.
        auto num = [mode = ws.SeriesMode](double x, int extra) { return StatNumber(x, extra, mode); };
        // A variance in the units of the data: the square of the deviation
        // there, which neither underflows with a tiny column at the common
        // scale nor is a real when the deviation is near the top of the range.
        auto variance = [&real](double sd) { return real(sd) * real(sd); };
        add("1st Series> Arithmetic  Mean :  " + num(real(mean1), 3));
        add("            Standard Deviation  : " + num(real(SD1), 3));
        add("            Variance                : " + num(variance(SD1), 3));
        add("            Coefficient of Variance: " +
            (mean1 == 0 ? std::string() : num(std::fabs(100 * SD1 / mean1), 1) + "%"));
        add("2nd Series> Arithmetic  mean: " + num(real(mean2), 3));
        add("            Standard deviation  : " + num(real(SD2), 3));
        add("            Variance                : " + num(variance(SD2), 3));
        add("            Coefficient of Variance: " +
            (mean2 == 0 ? std::string(" - ") : num(std::fabs(100 * SD2 / mean2), 1) + "%"));
        add(":");
        if (kind == 1) {
            add(" Arithm. Mean of Differences (2-1 series): " + num(real(dm), 3));
            add("   Standard Deviation of Diff.  : " + num(real(SDd), 3));
            add("   Coefficient of Variance : " + (dm == 0 ? std::string(" - ") : num(std::fabs(100 * SDd / dm), 1) + "%"));
        } else if (kind == 2) {
            add(" Arithm. Mean of Ratios (2/1 series): " + num(rm, 3));
            add("   Standard Deviation of Ratios : " + num(SDr, 3));
            add("   Coefficient of Variance : " + (rm == 0 ? std::string(" - ") : num(std::fabs(100 * SDr / rm), 1) + "%"));
        }
        if (n <= 3) {
            for (int i = 0; i < 15; ++i) add(" : not enough values");
            return true;
        }

        // What cannot be computed shows " - " and why, with no verdict.
        const std::string none = " - ";
        auto missing = [](const std::string& reason) { return "   (missing: " + reason + ") "; };
        const std::string noSpread = xFlat && yFlat ? "no spread in either series"
                                     : xFlat        ? "no spread in the 1st series"
                                                    : "no spread in the 2nd series";
        const std::string exactCorrelation = "the correlation is exact, no test";

        // Normality of the differences (ratios for kind 2).
        if ((kind == 2 && rFlat) || (kind != 2 && dFlat)) {
            add("  Kolmogorov-Smirnov test for Normal Distribution: " + std::string(" D= ") + none +
                missing(kind != 2 ? "all differences equal" : rs.size() < 2 ? "too few ratios" : "all ratios equal"));
        } else {
            SeriesOwner relation;
            CopyFrontu(1, series, relation.ref());
            AdjustFrontu(false, kind == 2 ? OpPairRatio : OpPairDifference, 0, 0.0, 0.0, relation.ref(), ws);
            double p = 0.0;
            const double D = KSNormalTest(relation.get(), p);
            // Differences all equal (but for rounding) fit no normal law: no D, no verdict.
            add("  Kolmogorov-Smirnov test for Normal Distribution: " + std::string(" D= ") +
                (D == Missing_Values ? std::string(" -  (missing: values all equal)")
                                     : num(D, 2) + " (p=" + num(p, 2) + (p < 0.05 ? ", out)" : ", O.K.)")));
        }
        add(" : ");
        const bool spread = !xFlat && !yFlat && SD1 != 0 && SD2 != 0;
        const double r = spread ? cov / (SD1 * SD2) : 0.0;
        // Columns in exact linear relation (a candidate that is its
        // reference plus a constant) rarely give exactly 1 in floating
        // point; their correlation is 1 and no test of it has a finite T.
        const bool exact = spread && perfectCorrelation(r);
        add(" Correlation  Coefficient  : " + (spread ? num(r, 3) : none + missing(noSpread)));
        add(" Covariance  : " + num(real2(cov), 3));
        add(" Determination Coefficient : " + (spread ? num(r * r, 3) : none));
        {
            SeriesOwner differences;
            CopyFrontu(1, series, differences.ref());
            AdjustFrontu(false, OpDifference, 0, 0.0, 0.0, differences.ref(), ws);
            std::vector<double> fx, fy;
            for (const ValuePair& p : SeriesPairs(differences.get())) {
                fx.push_back(p.X);
                fy.push_back(p.Y);
            }
            if (WithoutSpread(fx) || WithoutSpread(fy)) {
                add(" Corr. Coef. of the First Differences : " + none + missing("first differences without spread"));
            } else {
                add(" Corr. Coef. of the First Differences : " + num(Korelace(differences.get()), 3));
            }
        }
        add(LinePrefix);

        const double tq2 = TCritical(95, n - 2);
        const double tq1 = TCritical(95, n - 1);

        {
            // The T of the correlation and Fisher's Z share their reason.
            std::string tLine, zLine;
            if (!spread || exact) {
                const std::string why = missing(spread ? exactCorrelation : noSpread);
                tLine = LinePrefix + "     T = " + none + ",  Tcrit_97.5% = " + num(tq2, 2) + ",  p-value=" + none + why;
                zLine = LinePrefix + "     Z = " + none + ",  " + " U = " + none + " <? u(0.95/2) = " + num(1.96, 2) + why;
            } else {
                const double T = std::sqrt(double(n - 2)) * r / std::sqrt(1 - r * r);
                tLine = LinePrefix + "     T = " + num(T, 2) + ",  Tcrit_97.5% = " + num(tq2, 2) + ",  p-value=" +
                        num(StudentTP(n - 2, 1, T), 2) + verdict(std::fabs(T) > tq2);
                const double Z = 0.5 * std::log((1 + r) / (1 - r));
                const double U = std::sqrt(double(n - 3)) * Z;
                zLine = LinePrefix + "     Z = " + num(Z, 2) + ",  " + " U = " + num(U, 2) + " <? u(0.95/2) = " +
                        num(1.96, 2) + "  " + verdict(std::fabs(U) > 1.96);
            }
            add(" T-test for Correlation Coefficient (p=0.05) : ");
            add(tLine);
            add(" Fisher's  Z-transformation (for Corr. <> 0) : ");
            add(zLine);
        }

        const double Rcrit = std::sqrt(tq2 * tq2 / (tq2 * tq2 + n - 2));
        add(" Spearman Rank Correlation Coefficient (p=0.05) : ");
        if (!spread) {
            // All ranks of a column without spread are tied: nothing to
            // correlate.
            add(LinePrefix + "     R = " + none + " <? Rcrit_95% = " + num(Rcrit, 2) + missing(noSpread));
        } else {
            std::string text;
            SpearWildMKend(2, series, text, lines, ws.SeriesMode);
            // The rank routine gives no number where the ranks of a column
            // are all tied.
            const std::optional<double> rs = ParseReal(Trim(text));
            if (rs)
                add(LinePrefix + "     R = " + num(*rs, 3) + " <? Rcrit_95% = " + num(Rcrit, 2) + "  " +
                    verdict(std::fabs(*rs) > Rcrit));
            else
                add(LinePrefix + "     R = " + none + " <? Rcrit_95% = " + num(Rcrit, 2) + missing(noSpread));
        }

        double regressionR2 = 0.0;
        LinRegrese2(1, series, regressionR2, mean1, mean2, SD1, SD2, cov, lines, ws.SeriesMode, exponent);
        add(LinePrefix);

        add(" T-test for Paired Values  (p=0.05) (paired test for the same averages): ");
        if (dFlat) {
            add(LinePrefix + "     T = " + none + ",  Tcrit_97.5% = " + num(tq1, 2) + missing("all differences equal"));
        } else {
            const double Tp = std::sqrt(double(n - 1)) * std::fabs(dm) /
                              (std::sqrt(double(n - int32_t(Stat_Pop)) / n) * SDd);
            add(LinePrefix + "     T = " + num(Tp, 2) + ",  Tcrit_97.5% = " + num(tq1, 2) + verdict(std::fabs(Tp) > tq1));
        }

        // Morgan-Pitman compares the spreads through the correlation: both
        // columns need spread, and an exact correlation leaves no test.
        add(" Morgan-Pitman test (p=0.05) (paired test for the same variances): ");
        if (!spread || exact) {
            add(LinePrefix + "     T = " + none + ",  Tcrit_97.5% = " + num(tq2, 2) +
                missing(spread ? exactCorrelation : noSpread));
        } else {
            const double Tm = (SD1 * SD1 - SD2 * SD2) / (2 * SD1 * SD2) * std::sqrt((n - 2) / (1 - r * r));
            add(LinePrefix + "     T = " + num(Tm, 2) + ",  Tcrit_97.5% = " + num(tq2, 2) + verdict(std::fabs(Tm) > tq2));
        }

        // The rank and regression tests of the pairs say themselves when
        // there is nothing to test (no pair differs, differences exactly
        // linear in the sums).
        add(" Bradley & Blackwood test (paired test for the same averages and variances): ");
        {
            std::string text;
            SpearWildMKend(5, series, text, lines, ws.SeriesMode);
            add(LinePrefix + "   " + text);
        }
        add(" Wilcoxon Test for Paired Values (p=0.05, for n>15) : ");
        {
            std::string text;
            SpearWildMKend(3, series, text, lines, ws.SeriesMode);
            add(LinePrefix + "   " + text);
        }
        add(LinePrefix);

        // Both columns as one series of 2n values split after the first.
        {
            SeriesOwner both;
            CopyFrontu(3, series, both.ref());
            double F = 0, T1 = 0, F2 = 0, T2 = 0, FL = 0, FLcrit = 0;
            int32_t df1 = 0, df2 = 0, dfW = 0, dfW2 = 0, dfL1 = 0, dfL2 = 0;
            std::string t1, t2;
            TTest(1, both.get(), n + 1, F, T1, df1, df2, t1, ws.SeriesMode);
            TTest(2, both.get(), n + 1, F2, T2, dfW, dfW2, t2, ws.SeriesMode);
            LeveneTest(both.get(), n + 1, FL, FLcrit, dfL1, dfL2);
            const bool bothFlat = xFlat && yFlat;
            const bool noT2 = bothFlat || T2 == Missing_Values;
            const bool noF = xFlat || yFlat || F <= 0 || F == Missing_Values;
            const bool noFL = bothFlat || FL == Missing_Values;
            add(" Two Independent(!) Samples Test (p=0.05): ");
            add(LinePrefix + "    T = " + (bothFlat ? none : num(T1, 2)) + "  (Tcrit_97.5% = " +
                num(TCritical(95, 2.0 * n - 2), 2) + "),  F = " +
                (noF ? none + missing(xFlat || yFlat ? noSpread : "no variance ratio")
                     : num(F, 2) + " ( Fcrit(" + std::to_string(df1) + ", " + std::to_string(df2) + ") )"));
            if (noT2) {
                add("      If not F-test: T = " + none + missing("no spread in either series"));
            } else {
                add("      If not F-test: T = " + num(T2, 2) + " (d.f. " + std::to_string(dfW) + ", " +
                    "Tcrit_97.5% = " + num(TCritical(95, dfW), 2) + ") ");
            }
            // The test compares 2n values: its degrees of freedom are those
            // of its critical value.
            add("     Levene's test: F = " + (noFL ? none : num(FL, 2)) + " (d.f. " + std::to_string(dfL1) + "," +
                std::to_string(dfL2) + ", Fcrit_97.5% = " + num(FLcrit, 2) + ")" +
                (noFL ? missing(bothFlat ? "no spread in either series" : "no spread within the series") : ""));
        }
        add(LinePrefix);
        if (Stat_Pop) add(" (Statistics are estimations of parameters of population");
        add("  Confidence Intervals  95% : ");
        const double root = std::sqrt(double(n));
        add("            Arithm. Mean (1) : (" + num(real(mean1 - 1.96 * SD1 / root), 2) + " , " +
            num(real(mean1 + 1.96 * SD1 / root), 2) + ")  ");
        add("            Arithm. Mean (2) : (" + num(real(mean2 - 1.96 * SD2 / root), 2) + " , " + " " +
            num(real(mean2 + 1.96 * SD2 / root), 2) + ") ");
        if (n >= 5 && n < 150) {
            const SdLimits l1 = sdLimits(n, SD1);
            const SdLimits l2 = sdLimits(n, SD2);
            if (l1.valid) {
                add("            Stand. Dev. (1) : (" + num(real(l1.lower), 2) + " , " +
                    FormatNumber(0, 3, real(l1.upper), ws.SeriesMode) + ") ");
                add("            Stand. Dev. (2) : (" + num(real(l2.lower), 2) + " , " + num(real(l2.upper), 2) + ") ");
            }
        }
        add("");
        add(" (Source: Brownlee, 1965)");
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Charakt", e);
        return false;
    }
}

bool Charakt_1(Series series, Workspace& ws) {
    std::vector<std::string> lines;
    if (!Charakt_1(series, lines, ws)) return false;
    ws.ResultLines = std::move(lines);
    return true;
}

bool Charakt_2(Series series, Workspace& ws) {
    std::vector<std::string> lines;
    if (!Charakt_2(series, lines, ws)) return false;
    ws.ResultLines = std::move(lines);
    return true;
}

bool Charakt_1(Series series, std::vector<std::string>& lines, Workspace& ws) {
    if (removalActive(ws)) return false;
    MissingRemoval removal(ws);
    try {
        prepareEntry(series, removal);
        double mean = 0.0, SD = 0.0;
        Charakt1(removal.compacted, series, 1, mean, SD, lines, ws);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Charakt_1", e);
        return false;
    }
}

bool Charakt_2(Series series, std::vector<std::string>& lines, Workspace& ws) {
    if (removalActive(ws)) return false;
    MissingRemoval removal(ws);
    try {
        prepareEntry(series, removal);
        double mean1 = 0, mean2 = 0, SD1 = 0, SD2 = 0, cov = 0;
        Charakt(uint8_t(ws.SeriesMode - 1), 1, removal.compacted, mean1, mean2, SD1, SD2, cov, lines, ws);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.Charakt_1", e);
        return false;
    }
}

void AddReportToAllSeriesTable(const std::vector<std::string>& report, AllSeriesTable& table) {
    const size_t column = size_t(table.SeriesCount++);
    for (auto& row : table.Rows) row.Cells.resize(column + 1);
    std::map<std::string, int32_t> seen;
    size_t last = 0;
    bool anyRow = false;
    for (size_t i = 1; i < report.size(); ++i) {
        const std::string& line = report[i];
        const auto colon = line.find(':');
        // A line without a label keeps its text (a pair's report has such
        // lines among its rows).
        std::string label = colon == std::string::npos ? line : line.substr(0, colon + 1);
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        // Labels repeat (the ":" of every test line): the n-th line of a
        // label in one report meets the n-th of the others.
        const int32_t occurrence = seen[label]++;

        size_t at = table.Rows.size();
        for (size_t r = 0; r < table.Rows.size(); ++r)
            if (table.Rows[r].Label == label && table.Rows[r].Occurrence == occurrence) {
                at = r;
                break;
            }
        if (at == table.Rows.size()) {
            // A line the earlier reports lack: right after this report's
            // previous line.
            at = anyRow ? last + 1 : 0;
            AllSeriesTable::Row row;
            row.Label = label;
            row.Occurrence = occurrence;
            row.Cells.resize(column + 1);
            table.Rows.insert(table.Rows.begin() + std::ptrdiff_t(at), std::move(row));
        }
        table.Rows[at].Cells[column] = std::move(value);
        last = at;
        anyRow = true;
    }
}

std::vector<std::string> AllSeriesTableOutput(const AllSeriesTable& table, bool wholeReports) {
    // The reports of pairs have rows without a label in their middle (the
    // regression opens with an empty line, the note on estimations has no
    // colon): their table holds every row up to the empty line before the
    // closing note of the source, not only those before the first of them.
    size_t end = table.Rows.size();
    if (wholeReports)
        for (size_t i = table.Rows.size(); i-- > 0;)
            if (table.Rows[i].Label.find(':') == std::string::npos) {
                end = i;
                break;
            }
    std::vector<std::string> out;
    out.push_back("");
    for (size_t i = 0; i < end; ++i) {
        const AllSeriesTable::Row& r = table.Rows[i];
        std::string row = r.Label;
        if (row.size() < 20) row.append(20 - row.size(), ' ');
        row += "  ";
        // A row some series fill has a cell for every series; a row of
        // labels only (a heading, a separator) stays a label.
        const bool filled = std::any_of(r.Cells.begin(), r.Cells.end(),
                                        [](const std::optional<std::string>& c) { return c && !c->empty(); });
        if (filled) {
            for (const auto& cell : r.Cells) row += (cell && !cell->empty() ? *cell : std::string(" - ")) + " ;  ";
        }
        if (i == 0) row += " Calculation for all series:  ";
        const auto colon = row.find(':');
        if (!wholeReports && (colon == std::string::npos || colon + 1 == row.size())) break;
        out.push_back(row);
    }
    return out;
}

bool StatisticsTableOfAllSeries(std::vector<std::string>& memoLines, Workspace& ws) {
    memoLines.clear();
    if (ws.SeriesCount <= 0) return false;
    const bool pairMode = IsTwoSeriesMode(ws.SeriesMode);
    AllSeriesTable table;
    for (int32_t k = 1; k <= ValueSeriesCount(ws) && k <= MaxSeriesCount; ++k) {
        ws.ResultLines.clear();
        if (pairMode) {
            Charakt_2(ws.SeriesList[k], ws);
        } else {
            Charakt_1(ws.SeriesList[k], ws);
        }
        AddReportToAllSeriesTable(ws.ResultLines, table);
    }
    memoLines = AllSeriesTableOutput(table, pairMode);
    return true;
}
