#pragma once
// Tests for one change in the mean of a single series: cumulative
// deviations (kind 4), Student's t over all splits (5), Worsley's likelihood
// ratio (6), the Bayesian procedures (7), the Mann-Whitney-Pettitt rank test
// (8) and the penalized maximal t test (9).
//
// Every statistic is computed from centred cumulative sums, so each test is
// linear in the number of values (Pettitt sorts once: n log n). The t
// statistics reproduce the two-sample t of the statistics library (TTest
// kinds 1 and 9) split by split without rereading the values.
//
// Qt-free: values and options in, a computation record out; the entry
// RunSingleSeriesTest (single_series_report.h) wraps it with the
// missing-value protocol, the labels and the detail lines.

#include "homogeneity/snht.h"  // StopRequest

#include <cstdint>
#include <string>
#include <vector>

bool IsChangePointKind(uint8_t kind);  // 4..9

struct ChangePointOptions {
    bool SampleDeviation = true;  // standard deviation with divisor n - 1, else n
    bool MiddleOrder = false;     // Pettitt: tied values share the middle of their ranks
    double MissingValue = -999.0;
    uint8_t SeriesMode = 1;       // the t-test's text prints numbers in the form of this mode's data
    StopRequest Stop;             // asked every few thousand splits
};

// The two-sample t of a split as TTest kind 1 computes it, with the separate
// variances t of kind 2 and Levene's F of the same split.
struct SplitDetails {
    double T = 0.0, F = 0.0;
    int32_t Df1 = 0, Df2 = 0;
    double WelchT = 0.0;
    int32_t WelchDf = 0;
    double LeveneF = 0.0;
    int32_t LeveneDf1 = 0, LeveneDf2 = 0;
    std::string Text;  // sizes, means and deviations of the two parts
};

struct ChangePointComputation {
    int32_t N = 0;
    double Mean = 0.0;
    double SD = 0.0;  // 0 for a series without spread
    // Statistic[j] is labelled with position FirstPosition + j.
    std::vector<double> Statistic;
    int32_t FirstPosition = 1;
    // The position whose time is the year of change; 0 when the test found
    // no split (too few values, or a constant series).
    int32_t ChangePosition = 0;
    // Kind 4: Q/sqrt(N) and R/sqrt(N); 5: t max and F at the split; 6: W;
    // 7: U and A; 8: K and p; 9: max P(k)T(k) and its critical value (0
    // when there is none for this length).
    double Value = 0.0;
    double Second = 0.0;
    SplitDetails Split;                 // kind 5, at the split found
    // Kind 8, per position: the ranks (the p-value of position j is
    // exp(-6 Statistic[j]^2 / (N^3 + N^2)), computed only where it is shown).
    std::vector<double> Ranks;
    int32_t Unusual = 0;   // kind 9: penalties at most 1 inside the middle of the series
    bool TooShort = false; // kind 9: fewer than 4 values, nothing computed
    // Why the test has no result: no values, fewer than the test needs, or
    // values without spread (the rank test of kind 8 answers "no change"
    // for tied values instead). The statistics are computed all the same.
    std::string NoResult;
    bool Interrupted = false;
};

// x[0] is position 1. Missing values must have been removed.
void ChangePointCompute(uint8_t kind, const std::vector<double>& x, const ChangePointOptions& options,
                        ChangePointComputation& out);

// Mean and standard deviation (divisor n - 1 with sample, else n); the
// deviation is 0 when the values are equal or differ only by rounding.
void MeanAndDeviation(const std::vector<double>& x, bool sample, double& mean, double& sd);

// Ranks 1..n in ascending order; tied values get the first rank of their
// group, or with middleOrder the middle of the group's ranks.
std::vector<double> PettittRanks(const std::vector<double>& x, bool middleOrder);

// The two-sample t of TTest kinds 1 and 9 for every split, from centred
// cumulative sums, of the means and deviations as they are (the same t in
// any unit). Kind 1: part 1 is positions 1..k-1 (TTest's split argument
// k); kind 9: part 1 is 1..k and the weight uses k + 1 (the penalized
// test's call). A t that TTest gives as the missing code (neither part
// has spread) is the missing code here too.
class SplitT {
public:
    SplitT(const std::vector<double>& x, double missingValue);
    double Kind1(int32_t k, double* F = nullptr, int32_t* df1 = nullptr, int32_t* df2 = nullptr) const;
    double Kind9After(int32_t k) const;
    // Whether positions 1..m and m+1..n both have no spread (equal values,
    // or values that differ by rounding residue only): the t of that split
    // divides by nothing.
    bool PartsWithoutSpread(int32_t m) const;

private:
    struct Part {
        int32_t n;
        double mean;
        double ss;    // sum of squares about the mean; 0 for a part without spread
    };
    Part part(int32_t from, int32_t to) const;  // positions from..to
    std::vector<long double> sum_, sum2_;  // centred cumulative sums, leading 0
    std::vector<int32_t> runStart_;       // first position of the run of equal values
    std::vector<double> values_;
    bool withoutSpread(int32_t from, int32_t to) const;
    double centre_ = 0.0, missing_ = -999.0, largest_ = 0.0;
};

// The empirical penalty P(k) of the penalized maximal t test, and the
// penalty used at each split 1..n-1 after the edge zones were replaced by
// straight lines (entry k - 1 belongs to split k). unusual counts penalties
// of at most 1 met inside the middle of the series.
double PmtPenalty(int32_t k, int32_t n);
std::vector<double> PmtPenalties(int32_t n, int32_t& edgeIndex, int32_t& edgeWidth, int32_t& unusual);
