#pragma once
// Descriptive statistics of one series or of a pair series: section means and
// standard deviations, extremes, quantiles, outlier fences, least-squares
// trends and the Pearson correlation. Column 1 is X, column 2 is Y.

#include "core/series.h"
#include "core/workspace.h"

#include <cmath>
#include <cstdint>
#include <vector>
#include <string>

// kind 1 mean of column 1, 2 mean of column 2, 3 standard deviation of
// column 1 (divisor count - Stat_Pop), 4 of column 2, over positions
// from..to of the series without the values missing in that column.
// Missing_Values for another kind or no values.
double Prumer_rozpt(uint8_t ignored, uint8_t kind, int32_t from, int32_t to, Series series);
// Maximum and minimum of column 1 (column 1) or column 2 (otherwise) without
// missing values; -1e30 / +1e30 when there is none.
void GetMinNax(uint8_t ignored, uint8_t column, Series series, double& max, double& min);
// p-quantile of column 2 (column 2) or column 1: with the sorted values a[],
// pos = n p + 0.5, k = trunc(pos), q = a[k] + (pos - k)(a[k+1] - a[k]);
// result = (q, k). k = 0 gives q = 0, no values (Missing_Values, 0).
void Kvantily_P(uint8_t column, Series series, ValuePair& result, double p);
// Fences Q1 - 1.5 c IQR and Q3 + 1.5 c IQR and the list of the time labels
// (with the values when showValues) outside them, each ended by ", "; "/"
// when none. The labels are times of the series before the removal of
// missing values recorded in ws.
void OutLiers(uint8_t column, uint8_t showValues, Series series, float c, double& lower,
              double& upper, std::string& text, const Workspace& ws = ProgramWorkspace());
// Least-squares trend x = b0 + b1 t against the positions t = 1..n.
void LinRegrese(uint8_t ignored, Series series, double& b0, double& b1);
// Regression of column 1 on time with the gaps kept (time counts every
// node); the caller supplies the mean. print 1 appends the report lines to
// lines (to the program's ResultLines in the form without them).
// Numbers of the lines are in the form of the data of seriesMode. The trend
// per ten years counts the series' own time: stepsPerYear time steps a year
// (0: those of seriesMode, 1, 12 or 31; 365.25 for a date series).
void LinRegreseTime(uint8_t print, Series series, double& r2, double mean, std::vector<std::string>& lines,
                    uint8_t seriesMode, double stepsPerYear = 0.0);
// The numbers of those lines, read straight from the series (no copy, no
// text): the trend x = B0 + B1 t, its T value, the variances per value of
// the residuals, the estimates and the total, and R2 (Missing_Values when
// the values have no spread but rounding residue). ExactFit: the values lie
// on the line but for rounding, and T is Missing_Values. Valid is false
// without a complete node.
struct TimeTrend {
    bool Valid = false;
    bool ExactFit = false;
    double N = 0.0, Mean = 0.0, B0 = 0.0, B1 = 0.0, T = 0.0;
    double Sres = 0.0, Sreg = 0.0, Stot = 0.0, R2 = 0.0;
};
TimeTrend TrendOnTime(Series series, double mean);
// The same about the mean of column 1 of the complete nodes, taken in the
// same walk of the list.
TimeTrend TrendOnTime(Series series);
// Count, mean and standard deviation (divisor count - Stat_Pop) of column 1
// (column 2 when column is 2) without missing values, in one walk of the
// list: the numbers of Prumer_rozpt kinds 1 and 3 (2 and 4) at once. Mean
// Missing_Values and N 0 without values.
struct SeriesMoments {
    int32_t N = 0;
    double Mean = 0.0, SD = 0.0;
};
SeriesMoments MomentsOf(Series series, uint8_t column = 1);
void LinRegreseTime(uint8_t print, Series series, double& r2, double mean, double unused = 0.0,
                    Workspace& ws = ProgramWorkspace());
// Regression of column 2 on column 1 from the caller's moments; print 1
// appends the report lines to lines, numbers in the form of seriesMode.
// Moments taken at the scale 2^-exponent (values near the top of the number
// range) are matched by the values; the lines are in the units of the data.
// A first column without spread (but rounding residue) has no fit, a second
// one no index of determination: " - " and the reason.
void LinRegrese2(uint8_t print, Series series, double& r2, double mean1, double mean2, double sd1,
                 double ignored, double cov, std::vector<std::string>& lines, uint8_t seriesMode,
                 int exponent = 0);
// Pearson correlation of the two columns of a pair series; 0 when either
// column does not vary.
double Korelace(Series series);
// Means and centred sums of squares and products of pairs (X, Y), and their
// Pearson correlation (0 when either column does not vary).
struct PairSums {
    double MeanX = 0.0, MeanY = 0.0, Sxx = 0.0, Syy = 0.0, Sxy = 0.0;
    double Correlation() const { return Sxx == 0.0 || Syy == 0.0 ? 0.0 : Sxy / (std::sqrt(Sxx) * std::sqrt(Syy)); }
};
PairSums CentredPairSums(const std::vector<ValuePair>& pairs);
// Whether amount (a range, a deviation) is no more than the rounding residue
// of arithmetic on numbers up to scale. False for a scale that overflowed.
bool RoundingResidue(double amount, double scale);
// Whether the values have no spread: every value equals the others but for
// the rounding residue of the arithmetic that made them (a candidate minus a
// reference that is the candidate plus a constant). True for fewer than two
// values.
bool WithoutSpread(const std::vector<double>& values);
// Correlation of SeriesList[i] and SeriesList[j] of ws on their common time
// steps.
double Korelace2fdrz(uint8_t i, uint8_t j, const Workspace& ws = ProgramWorkspace());
// Correlation of two series on their common time steps (as many a year as
// the file kind of ws has).
double Korelace2Rady(Series series1, Series series2, const Workspace& ws = ProgramWorkspace());
