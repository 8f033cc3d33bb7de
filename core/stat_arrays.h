#pragma once
// The base of the statistics library: the work arrays into which a series is
// unpacked, sized to the series, and the distribution functions and critical
// values every test uses.
//
// Habits shared by the statistics routines: they work on a copy of what they
// are given and never change the caller's series; missing values they do not
// remove bring one warning (WarnMissingValues) and are then used as ordinary
// numbers; every routine catches its own exceptions and reports them under
// its "uvypocet." tag.

#include "core/series.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A work array: entry 0 the count, 1..n the data, n + 1 the header. Its size
// follows the data (n + 2 entries), so that every statistic of a report sees
// all the values of the series, however long.
using PairArray = std::vector<ValuePair>;
using ValueArray = std::vector<double>;

// An empty work array (the loaders size it); with entries > 0 one of that
// many zeroed entries.
inline std::unique_ptr<PairArray> NewPairArray(size_t entries = 0) {
    return std::make_unique<PairArray>(entries);
}
inline std::unique_ptr<ValueArray> NewValueArray(size_t entries = 0) {
    return std::make_unique<ValueArray>(entries);
}

// Text put in front of the result lines of the tests, and as a line of its
// own between blocks of a report (":" when every output line is wanted in
// the all-series table, else empty).
extern std::string LinePrefix;

// Every entry := 0.
void ClearValueArray(ValueArray& values);
// Every pair := (0, 0).
void ClearPairArray(PairArray& pairs);
// Unpacks a series into pairs, sized n + 2: pairs[0] = (n, n), pairs[1..n]
// the data pairs, pairs[n+1] the header pair. A null series leaves pairs
// untouched. The series is not changed. (showMessage is kept for callers:
// nothing is cut, so there is nothing to say.)
void VstupDoPole(bool showMessage, PairArray& pairs, Series series);

// The warning of a statistics routine that meets missing values it keeps.
void WarnMissingValues();
// Number of data nodes whose X (column 1), Y (column 2) or either (column 0)
// equals Missing_Values.
int32_t CountMissingValues(uint8_t column, Series series);

// The data pairs of a series in time order: the working copy of a routine
// that must not change its caller's series.
std::vector<ValuePair> SeriesPairs(Series series);
// Column 2 (Y) or else column 1 (X) of every data node, missing values
// included, in time order.
std::vector<double> SeriesColumn(Series series, uint8_t column);
// Column 1 (X) or column 2 (Y) of the data pairs.
std::vector<double> ColumnValues(const std::vector<ValuePair>& pairs, uint8_t column);
// A number of a result line: width 0, Dec_Places + extra decimals (automatic
// decimals stay automatic), in the form of the data of the given series mode
// (a monthly or daily mode prints automatic decimals).
std::string StatNumber(double x, int extraDecimals, uint8_t seriesMode);
// The same in the form of the data on screen (the program's workspace), for
// window code; a computation passes the mode of the data it works on.
std::string StatNumber(double x, int extraDecimals);

// n! in extended precision (1 for n < 2); overflows to infinity only beyond
// the range of long double, far past 171!.
long double Factorial(int32_t n);
// x to the integer power k; a negative k of a zero product gives 0.
double IntPower(int8_t k, double x);
// The series sum of the finite Student t tail formula.
double TDistSeriesSum(double a, double last, double start, double c);
// P(|T| >= |t|) for Student's t with df degrees of freedom (integer df);
// Missing_Values for df <= 0.
double StudentTTwoTailP(double df, double t);
// kind 1 two-tailed, kind 2 one-tailed probability; other kinds and df <= 0
// give Missing_Values.
double StudentTP(int32_t df, uint8_t kind, double t);
// Two-sided Student t critical value from the built-in polynomials in 1/df,
// level 95 or 99; 0 for df <= 0 or another level.
double TCritical(uint8_t level, double df);
// Chi-square 5 % points: level 95 the lower, level 5 the upper point; 0 when
// df or level is not covered.
double ChiSquareCritical(int32_t df, int32_t level);
// 95 % critical value of the penalized maximal t test for series length n,
// interpolated linearly between tabulated lengths (mode 0). Modes 1 and 2
// give the value of the nearest tabulated length below / above n. n is taken
// by value: the caller's length is never changed. A level other than 95
// gives Missing_Values; n < 4 or n > 800 gives 0.
double PmtCritical(int32_t n, int32_t level, uint8_t mode);
// Standard normal distribution function (Hart's approximation).
double normCDF(double x);
