/*
 * Unpacks linked series into indexed work arrays and flat vectors, formats result numbers, and
 * supplies the distribution functions and critical values the tests call. VstupDoPole fills a
 * PairArray with the count at entry 0, the data at 1..n and the header pair at n+1, while
 * SeriesPairs, SeriesColumn and ColumnValues return plain vectors without those extra entries.
 * StudentTP builds on StudentTTwoTailP, which sums its series with TDistSeriesSum.
 * ChiSquareCritical and PmtCritical read constant tables through their lookup helpers.
 * Missing_Values or 0 is returned where no answer exists.
 */
#include "core/stat_arrays.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

// Starts empty.
std::string LinePrefix;

void ClearValueArray(ValueArray& values) { std::fill(values.begin(), values.end(), 0.0); }

void ClearPairArray(PairArray& pairs) { std::fill(pairs.begin(), pairs.end(), ValuePair{0.0, 0.0}); }

void VstupDoPole(bool, PairArray& pairs, Series series) {
    if (!series) return;
    try {
        // One walk when the header counts the nodes (as it does but in a
        // broken file); else the count first, which says what is wrong.
        int32_t n = series->Index;
        if (n >= 0) {
            pairs.resize(size_t(n) + 2);
            size_t i = 1;
            SeriesNode* node = series->Next;
            for (; node && i <= size_t(n); node = node->Next, ++i) pairs[i] = ValuePair{node->X, node->Y};
            // The fast walk fails when nodes remain after n of them or fewer than n exist; n = -1
            // then forces the counting pass, which resizes again and overwrites every entry.
            // Example: Index 3 with 5 nodes stops at the fourth node, so the array ends up 7
            // entries long.
            if (node || i != size_t(n) + 1) n = -1;
        }
        if (n < 0) {
            n = Velikost(series);
            pairs.resize(size_t(n) + 2);
            size_t i = 1;
            for (SeriesNode* node = series->Next; node; node = node->Next, ++i) pairs[i] = ValuePair{node->X, node->Y};
        }
        // The count is stored in both fields, as a double.
        pairs[0] = ValuePair{double(n), double(n)};
        pairs[size_t(n) + 1] = ValuePair{series->X, series->Y};
    } catch (const std::exception& e) {
        // A failure is reported and not rethrown, so pairs may be left resized but only partly
        // filled.
        ReportException(true, "uvypocet.VstupDoPole", e);
    }
}

void WarnMissingValues() {
    ReportError(true, "uvypocet....", "", " Working with Missing Values !!! ");
}

int32_t CountMissingValues(uint8_t column, Series series) {
    if (!series) return 0;
    int32_t count = 0;
    for (SeriesNode* node = series->Next; node; node = node->Next) {
        const bool mx = node->X == Missing_Values;
        const bool my = node->Y == Missing_Values;
        // Any column other than 1 or 2 counts a node missing in either field; a node
        // (Missing_Values, 5) counts for columns 1 and 0 but not 2.
        if (column == 1 ? mx : column == 2 ? my : (mx || my)) ++count;
    }
    return count;
}

std::vector<ValuePair> SeriesPairs(Series series) {
    std::vector<ValuePair> pairs;
    if (!series) return pairs;
    // Index only sizes the reservation; the walk decides how many pairs there are.
    if (series->Index > 0) pairs.reserve(size_t(series->Index));
    for (SeriesNode* node = series->Next; node; node = node->Next)
        pairs.push_back(ValuePair{node->X, node->Y});
    return pairs;
}

std::vector<double> SeriesColumn(Series series, uint8_t column) {
    std::vector<double> values;
    if (!series) return values;
    if (series->Index > 0) values.reserve(size_t(series->Index));
    for (SeriesNode* node = series->Next; node; node = node->Next)
        values.push_back(column == 2 ? node->Y : node->X);
    return values;
}

std::vector<double> ColumnValues(const std::vector<ValuePair>& pairs, uint8_t column) {
    std::vector<double> values;
    values.reserve(pairs.size());
    for (const ValuePair& p : pairs) values.push_back(column == 2 ? p.Y : p.X);
    return values;
}

namespace {
uint8_t statDecimals(int extraDecimals) {
    // Dec_Places 100 passes through unchanged; otherwise the sum is capped at 99, so Dec_Places 2
    // with 3 extra gives 5.
    return uint8_t(Dec_Places == 100 ? 100 : std::min(99, int(Dec_Places) + extraDecimals));
}
} // namespace

std::string StatNumber(double x, int extraDecimals, uint8_t seriesMode) {
    return FormatNumber(0, statDecimals(extraDecimals), x, seriesMode);
}

std::string StatNumber(double x, int extraDecimals) { return FormatNumber(0, statDecimals(extraDecimals), x); }

long double Factorial(int32_t n) {
    long double product = 1.0L;
    // For n below 2, negative n included, the loop does not run and the result is 1.
    for (int32_t i = 2; i <= n; ++i) product *= i;
    return product;
}

double IntPower(int8_t k, double x) {
    if (k == 0) return 1.0;
    double product = 1.0;
    // The magnitude is taken in int, so k = -128 gives 128 without leaving int8_t's range.
    const int count = k < 0 ? -int(k) : int(k);
    for (int i = 0; i < count; ++i) product *= x;
    if (k > 0) return product;
    // A zero product with negative k yields 0 instead of an infinite reciprocal.
    return product == 0.0 ? 0.0 : 1.0 / product;
}

double TDistSeriesSum(double a, double last, double start, double c) {
    double sum = 1.0, term = 1.0;
    // Terms follow j = start, start+2, ... up to last; when start exceeds last the sum stays 1.
    // With a = -1, start 2 and last 2, sum = 1 + 2c/3.
    for (double j = start; j <= last; j += 2.0) {
        term = term * c * j / (j - a);
        sum += term;
    }
    return sum;
}

double StudentTTwoTailP(double df, double t) {
    // The finite series needs a positive number of degrees of freedom; below
    // that there is no distribution to answer from.
    if (!(df > 0.0) || !std::isfinite(df)) return Missing_Values;
    t = std::fabs(t);
    const double theta = std::atan(t / std::sqrt(df));
    const double halfPi = 4.0 * std::atan(1.0) / 2.0;
    // One degree of freedom has the closed form 1 - 2θ/π.
    if (df == 1.0) return 1.0 - theta / halfPi;
    const double s = std::sin(theta), c = std::cos(theta);
    // Parity is taken from the rounded df. Odd df adds θ and starts the series at 2. Even df
    // starts it at 1: df 2 runs no terms and gives 1 - sin θ.
    const long long rounded = std::llround(df);
    if (rounded % 2 != 0)
        return 1.0 - (theta + s * c * TDistSeriesSum(-1.0, df - 3.0, 2.0, c * c)) / halfPi;
    return 1.0 - s * TDistSeriesSum(-1.0, df - 3.0, 1.0, c * c);
}

double StudentTP(int32_t df, uint8_t kind, double t) {
    if (df <= 0) return Missing_Values;
    if (kind == 1) return StudentTTwoTailP(df, t);
    if (kind == 2) return StudentTTwoTailP(df, t) / 2.0;
    return Missing_Values;
}

double TCritical(uint8_t level, double df) {
    double result = 0.0;
    try {
        if (df <= 0.0) return 0.0;
        // The polynomial tends to 1.96 (95) or 2.5758 (99) as df grows; any other level leaves
        // result 0.
        const double u = 1.0 / df;
        if (level == 95)
            result = 1.96 + u * (2.3364 + u * (3.3391 + u * (0.3775 + u * 4.6925)));
        else if (level == 99)
            result = 2.5758 +
                     u * (4.9803 + u * (7.3031 + u * (23.6257 + u * (-22.5895 + u * 47.7605))));
    } catch (const std::exception& e) {
        // Reported under the "uvypocet.TTest" tag.
        ReportException(true, "uvypocet.TTest", e);
    }
    return result;
}

namespace {

struct ChiRow {
    int32_t df;
    double lower;  // level 95
    double upper;  // level 5
};

constexpr ChiRow ChiTable[] = {
    {1, 0.004, 3.8},   {2, 0.103, 6.0},   {3, 0.352, 7.8},   {4, 0.711, 9.5},
    {5, 1.145, 11.1},  {6, 1.64, 12.6},   {7, 2.17, 14.1},   {8, 2.73, 15.5},
    {9, 3.33, 16.9},   {10, 3.94, 18.3},  {11, 4.57, 19.7},  {12, 5.23, 21.0},
    {13, 5.89, 22.4},  {14, 6.57, 23.7},  {15, 7.26, 25.0},  {20, 10.85, 31.4},
    {30, 18.5, 43.8},  {40, 26.5, 55.8},  {50, 34.8, 67.5},  {60, 43.2, 79.1},
    {70, 51.7, 90.5},  {80, 60.4, 101.9}, {90, 69.1, 113.1}, {100, 77.9, 124.3},
};

// The tabulated value of a row, or a negative number when df has no row.
double chiRow(int32_t df, int32_t level) {
    // Only an exact df match is found; the missing rows are covered by interpolation in
    // ChiSquareCritical.
    for (const ChiRow& row : ChiTable)
        if (row.df == df) return level == 95 ? row.lower : row.upper;
    return -1.0;
}

struct PmtRow {
    int32_t n;
    double value;
};

constexpr PmtRow PmtTable[] = {
    {4, 7.674},  {6, 4.613},  {8, 3.961},   {10, 3.673},  {15, 3.381},  {20, 3.279},
    {25, 3.23},  {30, 3.201}, {35, 3.187},  {40, 3.175},  {50, 3.164},  {70, 3.156},
    {100, 3.161}, {200, 3.191}, {400, 3.229}, {800, 3.265},
};

const PmtRow* pmtRow(int32_t n) {
    for (const PmtRow& row : PmtTable)
        if (row.n == n) return &row;
    return nullptr;
}

} // namespace

double ChiSquareCritical(int32_t df, int32_t level) {
    if (df <= 0 || df > 100 || (level != 95 && level != 5)) return 0.0;
    const double tabulated = chiRow(df, level);
    if (tabulated >= 0.0) return tabulated;
    // 16..99 between two multiples of ten; 16..19 therefore between the rows
    // 10 and 20.
    const int32_t v = 10 * (df / 10);
    const double lo = chiRow(v, level), hi = chiRow(v + 10, level);
    return (hi - lo) * (df - v) * 0.1 + lo;
}

double PmtCritical(int32_t n, int32_t level, uint8_t mode) {
    if (level != 95) return Missing_Values;
    if (n < 4 || n > 800) return 0.0;
    if (const PmtRow* row = pmtRow(n)) return row->value;
    // Both searches stop, since n lies in 4..800 and both ends are rows. Example n = 12: nL = 10
    // (3.673), nU = 15 (3.381), so mode 0 gives 3.673 + 0.4·(-0.292) ≈ 3.556.
    int32_t nL = n;
    while (!pmtRow(nL)) --nL;  // 4 is tabulated
    int32_t nU = n;
    while (!pmtRow(nU)) ++nU;  // 800 is tabulated
    const double cL = pmtRow(nL)->value, cU = pmtRow(nU)->value;
    if (mode == 1) return cL;
    if (mode == 2) return cU;
    return cL + double(n - nL) / double(nU - nL) * (cU - cL);
}

double normCDF(double x) {
    double result = 0.0;
    try {
        // Beyond ±37 the result is clamped to 1 or 0.
        if (x > 37.0) return 1.0;
        if (x < -37.0) return 0.0;
        const double b = std::fabs(x);
        const double e = std::exp(-b * b / 2.0);
        double c;
        // Below 7.071 the tail is the density factor e times a rational function; above it, a
        // continued fraction.
        if (b < 7.071) {
            const double p =
                ((((((0.03526249659989109 * b + 0.7003830644436881) * b + 6.37396220353165) * b +
                     33.912866078383) * b + 112.0792914978709) * b + 221.2135961699311) * b +
                 220.2068679123761);
            const double q =
                (((((((0.08838834764831845 * b + 1.755667163182642) * b + 16.06417757920695) * b +
                      86.78073220294608) * b + 296.5642487796737) * b + 637.3336333788311) * b +
                  793.8265125199484) * b + 440.4137358247522);
            c = e * p / q;
        } else {
            c = (e / 2.506628274631001) / (b + 1.0 / (b + 2.0 / (b + 3.0 / (b + 4.0 / (b + 0.65)))));
        }
        // c is the upper tail at |x|; for negative x symmetry makes it the lower tail directly.
        result = x >= 0.0 ? 1.0 - c : c;
    } catch (const std::exception& e) {
        ReportException(true, "uvypocet.normCDF", e);
    }
    return result;
}
