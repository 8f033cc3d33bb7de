#pragma once
// The Easterling and Peterson test: recursive two-phase regression. A
// straight line is fitted to a segment, then two lines split at every
// admissible point; the split with the least residual sum of squares
// divides the segment, and both halves are searched again while they hold
// at least 11 values. Each split is judged by the F-like statistic U and by
// a pooled two-sample t.
//
// Qt-free. The residual sums come from prefix sums, so one segment costs
// O(length) and the whole recursion O(n x depth). The periods keep their
// positions apart from the text shown, so choosing a line never has to read
// positions back out of a (possibly rewritten) time label.

#include "core/time_axis.h"
#include "homogeneity/snht.h"  // StopRequest

#include <cstdint>
#include <string>
#include <vector>

struct EasterlingOptions {
    bool ShowAll = false;          // list every split, not only the significant ones
    uint8_t DecPlaces = 1;         // decimals of data values; U and t take one more
    uint8_t SeriesMode = 1;        // numbers of monthly and daily modes take automatic decimals
    GapFreeAxis Axis;              // the times of the labels
    StopRequest Stop;              // asked once per segment
};

// One tested split of the segment a..b (1-based positions of the gap-free
// values); Best is the first position of the second part.
struct EasterlingPeriod {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t Best = 0;
    double U = 0.0;
    double T = 0.0;
    double Critical = 0.0;   // printed critical value of U
    std::string Line;        // the period line as listed
    // The two lines fit the parts without residue: U and t cannot be
    // computed (they show "-") and the split marks nothing.
    bool NoSpread = false;
    bool Significant() const { return !NoSpread && U > 2.6 && T > 1.96; }
};

struct EasterlingComputation {
    // The listed period lines in list order (sorted by their text).
    std::vector<EasterlingPeriod> Periods;
    // Index into Periods of the line of the first listed split (the whole
    // series when it is listed), or -1 when nothing is listed.
    int32_t FirstPeriod = -1;
    bool TooShort = false;     // fewer than 11 values: nothing tested
    // Why the test has no result (no values, too few, tested values without
    // spread, values on a line or on two lines without residue): nothing is
    // listed then.
    std::string NoResult;
    bool Interrupted = false;  // the stop request ended the recursion
};

constexpr int32_t EasterlingMinValues = 11;

// Tests the values v (v[0] is position 1) by recursive segmentation.
void EasterlingCompute(const std::vector<double>& v, const EasterlingOptions& options,
                       EasterlingComputation& out);

// The U value of every split of the segment a..b: u[j] belongs to the split
// d = a + 4 + j (second part from d + 1 on), b - a - 7 values in all; the
// time of the first is that of position a + 5. Also gives the best split of
// the segment. False when the segment has no admissible split or its values
// lie on one line. The lines are fitted against the times of axis.
bool FindInh(const std::vector<double>& v, int32_t a, int32_t b, EasterlingPeriod& best,
                       std::vector<double>* u = nullptr, const GapFreeAxis& axis = GapFreeAxis{});

// The tested value of one pair by mode: 0 and 3 the first value X; 1, 11,
// 31 the difference Y - X; 2, 12, 32 the ratio Y / X (0 when X is 0, 1 for
// 0/0 with onesForZeroRatios); 4 the second value Y.
double EasterlingTestedValue(uint8_t mode, double x, double y, bool onesForZeroRatios);

// Composes the period line of a split.
std::string EasterlingPeriodLine(const EasterlingOptions& options, const EasterlingPeriod& period);

// The line of a significant period as the overview lists it: the count in
// brackets and "U=" go, U and t are joined by a comma, the marks are
// reduced to one "<" and the critical value is dropped.
std::string EasterlingOverviewLine(const std::string& periodLine);

// Residual sum of squares of a straight line over v[start..end] (1-based)
// against the times of axis, the direct way; the reference the prefix sums
// are checked against.
double Regr(const std::vector<double>& v, int32_t start, int32_t end, const GapFreeAxis& axis = GapFreeAxis{});
