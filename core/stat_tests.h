#pragma once
// Two-sample, randomness, rank and normality tests, and the min-max
// normalisation of series and arrays. Report lines go to the lines passed
// (the program's ResultLines in the forms without them); lines of a test
// result start with LinePrefix; their numbers are in the form of the data of
// the series mode passed (automatic decimals for monthly and daily data).

#include "core/series.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// Test of part 1 (positions 1..k-1) against part 2 (k..n). kind 1 pooled t
// with the variance ratio F, kind 2 separate variances (Welch df in df1),
// kind 9 the mean-shift form of the penalized maximal t test. k = 0, or a
// split that leaves a part empty, gives zeros and leaves text unchanged.
// The means and deviations are those of the data, whatever their unit: a
// part without spread (a dry spell of zeros) still gives a pooled t beside
// a part with spread. T is Missing_Values where nothing is left to divide
// by (neither part has spread but rounding residue); F is 0 with df 0
// where a part has no variance to compare.
void TTest(uint8_t kind, Series series, int32_t k, double& F, double& T, int32_t& df1,
           int32_t& df2, std::string& text, uint8_t seriesMode = ProgramWorkspace().SeriesMode);
// Levene's test (absolute deviations from the part means) of the same split;
// F is Missing_Values where the deviations do not vary within the parts.
void LeveneTest(Series series, int32_t k, double& F, double& Fcrit, int32_t& df1, int32_t& df2);
// Lag-1 serial correlation r1 and von Neumann ratio V with their 95 %
// limits (zeros for fewer than two values or a constant series). N is the
// number of values; HasR1 says whether r1 was formed: x_1..x_n-1 and
// x_2..x_n both have spread beyond rounding residue (the lines give r1 and
// V only from three values on).
struct SerialRandomness {
    double R1 = 0.0, V = 0.0, R1Limit = 0.0, VLimit = 0.0;
    int64_t N = 0;
    bool HasR1 = false;
};
SerialRandomness SerialRandomnessOf(const std::vector<double>& values);
// The same of column 1 (X) of a series, read straight from its nodes (no
// copy, no text), missing values used as numbers; missing receives their
// count when given.
SerialRandomness SerialRandomnessOf(Series series, int32_t* missing = nullptr);
// The four lines of r1 and V with their verdicts.
std::vector<std::string> SerialRandomnessLines(const SerialRandomness& r,
                                               uint8_t seriesMode = ProgramWorkspace().SeriesMode);
// Pooled two-sample t (the t of the t-test kind 1) of values[first..split-1]
// against values[split..last] (0-based, inclusive), of the means and
// deviations as they are. 0 when a part is empty; Missing_Values when
// neither part has spread (nothing to divide by).
double PooledTwoSampleT(const std::vector<double>& values, size_t first, size_t split, size_t last);
// The same with the code to give where neither part has spread.
double PooledTwoSampleT(const std::vector<double>& values, size_t first, size_t split, size_t last,
                        double missingValue);
// Lag-1 serial correlation and von Neumann ratio; five report lines.
void SerCorCoef(Series series, float& r1, std::vector<std::string>& lines, uint8_t seriesMode);
void SerCorCoef(Series series, float& r1, double ignored1 = 0.0, double ignored2 = 0.0,
                Workspace& ws = ProgramWorkspace());
// kind 1 Spearman against time (lines), 2 Spearman between the columns,
// 3 Wilcoxon signed ranks of the pairs, 4 Mann-Kendall (lines),
// 5 Bradley-Blackwood; every kind sets text. Ties count as ties: Spearman's
// rs is the correlation of the mid-ranks, Mann-Kendall's t is Kendall's
// tau-b with the variance of S corrected for the tied groups (data without
// ties keep the textbook formulas, which give the same numbers). A
// statistic that cannot be formed shows " - " and its reason, no verdict;
// kind 2 then gives the text " - ".
void SpearWildMKend(uint8_t kind, Series series, std::string& text, std::vector<std::string>& lines,
                    uint8_t seriesMode);
void SpearWildMKend(uint8_t kind, Series series, std::string& text, Workspace& ws = ProgramWorkspace());
// Kolmogorov-Smirnov distance from the normal law with the series' own mean
// and deviation, and its p-value. Values without spread (equal but for
// rounding residue) or fewer than two values fit no normal law: D and p
// are Missing_Values.
double KSNormalTest(Series series, double& p);
// Min-max normalisation (x - min)/(max - min) of column 1 (kind 1), column 2
// (kind 2) or both (kind 0); kinds 101/102 give percent of the column total.
void Normonovani(uint8_t kind, uint8_t mode, double& max, double& min, Series series,
                 Series& result);
// The same over entries of a ValueArray: kinds 1 and 101 over
// trunc(max)..trunc(min) (bounded to the array), other kinds over
// 0..values[0]. The result has the size of values, zero outside the range.
void Normovani_P(uint8_t kind, uint8_t mode, double& max, double& min, const ValueArray& values,
                 ValueArray& result);

// Average ranks 1..n in ascending order; a group of t equal values that
// would take ranks h..h+t-1 gets h + (t-1)/2 each. O(n log n).
std::vector<double> AverageRanks(const std::vector<double>& values);
// The values with those that differ only by the rounding residue of the
// arithmetic that made them (the differences 8.7 - 8.0 and 9.1 - 8.4 of a
// candidate and its reference) made one value, so that a rank test counts
// them as the ties they are, not as a rise or a fall: each run of such
// values in sorted order takes the value that opens it; values that differ
// by more are left as they are.
std::vector<double> TiedButForResidue(std::vector<double> values);
// Number of pairs i < j with values[j] > values[i] (ties not counted), by
// sorting: O(n log n).
int64_t CountAscendingPairs(const std::vector<double>& values);

// Mann-Kendall trend of values in time order, ties counted as ties:
// S = sum over i < j of sign(x_j - x_i), its variance
// (n(n-1)(2n+5) - sum t(t-1)(2t+5))/18 over the tied groups, Kendall's
// tau-b = S / sqrt(n0 (n0 - tied pairs)) with n0 = n(n-1)/2, and the 95 %
// limit of tau-b (1.96 standard deviations of S, in units of tau-b).
// Computable is false for fewer than two values or values all tied.
struct KendallTrend {
    int64_t N = 0, S = 0, TiedPairs = 0;
    double VarianceS = 0.0, TauB = 0.0, TauLimit = 0.0;
    bool Computable = false;
};
KendallTrend KendallTrendOf(const std::vector<double>& values);
// Spearman's rank correlation with ties: the Pearson correlation of the
// mid-ranks of x and of y. Missing_Values for fewer than two pairs or a
// column whose values are all tied.
double SpearmanRankCorrelation(const std::vector<double>& x, const std::vector<double>& y);
