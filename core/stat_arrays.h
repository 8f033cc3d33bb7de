#pragma once
// The base of the statistics library: the two fixed work arrays into which a
// series is unpacked, the loader with its limit of 20000 values, and the
// distribution functions and critical values every test uses.
//
// Habits shared by the statistics routines: they work on a copy of what they
// are given and never change the caller's series (the count cut of
// VstupDoPole aside); missing values they do not remove bring one warning
// (WarnMissingValues) and are then used as ordinary numbers; every routine
// catches its own exceptions and reports them under its "uvypocet." tag.

#include "core/series.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Largest number of values a work array holds.
constexpr int32_t WorkArrayLimit = 20000;
// Entry 0 the count, 1..n the data, n + 1 the header, so 20002 entries.
constexpr int32_t WorkArraySize = WorkArrayLimit + 2;

using PairArray = std::array<ValuePair, WorkArraySize>;
using ValueArray = std::array<double, WorkArraySize>;

// Work arrays are too large for the stack; a routine allocates its own, zeroed.
inline std::unique_ptr<PairArray> NewPairArray() { return std::make_unique<PairArray>(); }
inline std::unique_ptr<ValueArray> NewValueArray() { return std::make_unique<ValueArray>(); }

// Text put in front of the result lines of the tests, and as a line of its
// own between blocks of a report (":" when every output line is wanted in
// the all-series table, else empty).
extern std::string LinePrefix;

// Entries 0..20000 := 0 (entry 20001 unchanged).
void ClearValueArray(ValueArray& values);
// Pairs 0..20000 := (0, 0).
void ClearPairArray(PairArray& pairs);
// Unpacks a series: pairs[0] = (n, n), pairs[1..n] the data pairs, pairs[n+1]
// the header pair. A longer series keeps its first 20000 values, its header
// count is set to 20000, and showMessage shows " Program can handle at most
// first 20000 values ". A null series leaves pairs untouched.
void VstupDoPole(bool showMessage, PairArray& pairs, Series series);

// The warning of a statistics routine that meets missing values it keeps.
void WarnMissingValues();
// Number of data nodes whose X (column 1), Y (column 2) or either (column 0)
// equals Missing_Values.
int32_t CountMissingValues(uint8_t column, Series series);

// The data pairs of a series in time order: the working copy of a routine
// that must not change its caller's series.
std::vector<ValuePair> SeriesPairs(Series series);
// The data pairs as the work arrays see them: at most the first 20000, a
// longer series bringing the loader's message. The caller's series keeps
// its header count (the cut applies to the routine's own copy).
std::vector<ValuePair> LoadWorkPairs(Series series);
// Column 1 (X) or column 2 (Y) of the data pairs.
std::vector<double> ColumnValues(const std::vector<ValuePair>& pairs, uint8_t column);
// A number of a result line: width 0, Dec_Places + extra decimals (automatic
// decimals stay automatic).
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
