/*
 * Checks the statistics reports for one series (Charakt_1), for a pair (Charakt_2), the moment
 * routines that can work without a report (Charakt1, Charakt), and the table that sets the reports
 * of all series side by side (StatisticsTableOfAllSeries and the AllSeriesTable helpers). Each
 * test builds linked series with makeSeries and sets up the fixture's own Workspace (series mode,
 * file kind, file names) and the global switches Dec_Places, Stat_Pop and EditOutputAll. It then
 * runs a report and compares the lines, either whole or one line found by its heading or start.
 * The expected texts hold the edge rules: a missing value keeps its place on the time axis, and a
 * statistic that cannot be computed shows " - " with a reason and no verdict. A report on one
 * workspace also leaves every other workspace alone. Every series passed through own is released
 * in TearDown, which also empties the workspace's series list, so each test starts from the
 * defaults that SetUp writes.
 */
#include "core/characteristics.h"

#include "core/copies.h"
#include "core/numtext.h"
#include "core/series.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using testing_support::HomeTest;

namespace {

// Expected reports, computed independently from the textbook definitions
// (moments, average ranks, least squares, the normal distribution function,
// the t polynomial, the signed-rank z with its continuity correction), with
// Dec_Places 1.
const std::vector<std::string> ONE_GAP = {
        "",
        "Statistical Characteristics for Single Series:  ",
        "> one.txt (1961-1970) : ",
        " Length of the Series : 9  (1 value(s) missing) ",
        " Arithmetic Mean : 8.2222",
        " Standard Deviation : 8.5700",
        " Variance               : 73.4444",
        " Coefficient of Variance: 104.23%",
        " Coefficient of Skew     : 2.4835",
        " Coefficient of Kurtosis : 6.7696",
        " Maximal Value : 30.0   (Year: 1970)",
        " Minimal Value  : 2.0   (Year: 1964,1966)",
        " 1st Quartile (25%) : 3.5",
        " Median               : 6.0",
        " 3rd Quartile (75%) : 9.0",
        " Outliers             : 1970 (30.0), ",
        " Extremes           : 1970 (30.0), ",
        ":",
        " Kolmogorov-Smirnov test for Normal Distribution:  ",
        ":      D= 0.353 (p=0.213, O.K.)",
        " : ",
        " Linear Regression Model  (x=Time): ",
        "     (y=b0+b1*x):  y = -0.5294+1.5147*x   ",
        "       T-test  for Coefficient b1 :  T=1.712 <? 2.365 (95%)",
        "       :  (NON significant)",
        "     Trend /10 years:  15.147 ",
        "     Index of Determination (Correlation): 0.2950 (0.5432)",
        "     Variance (Residuals+Estimates=Total) : 46.0229+19.2611=65.2840",
        ":",
        " Tests of Randomness (general):",
        "  Serial Correlation Coefficient  r1 : ",
        ":     r1 = -0.263 <? r1(Tg_95%) = 0.419   (O.K.)",
        "  Von Neumann Ratio  V : ",
        ":     V = 1.528 >? V(Tg_95%) = 1.162    (O.K.)",
        ":",
        " Test of Randomness (against Trend): ",
        "  Spearman Rank Statistic  rs : ",
        ":    rs = 0.462,  t = 1.379 <? Tkrit_97.5% = 2.365   (O.K.) ",  // mid-ranks of the tied 2.0 and 9.0
        ":        Degrees of Freedom: 7",
        "  Mann-Kendall Rank Statistic : ",
        ":    t = 0.343 <? Tkrit_95% = 0.531   (O.K.) ",  // tau-b, ties counted as ties
        ":",
        "  Confidence Intervals  95% :",
        "           Arithm. Mean: (2.623 , 13.821)  ",
        "           Standard Dev.: (6.021 , 14.506) ",
        ":",
        " (Statistics are estimations of parameters  of population) :",
        "",
        " (Source: Sachs, 1984)",
};

// Report of pop.txt with Stat_Pop and EditOutputAll both false. The variance 2.5478 is the sum of
// squared deviations 17.834 divided by n = 7, not 6. Result lines lose their ":" prefix,
// separators become empty lines, and the line on estimating the population is left empty. No value
// lies far enough out, so outliers and extremes read "/".
const std::vector<std::string> ONE_POP0 = {
        "",
        "Statistical Characteristics for Single Series:  ",
        "> pop.txt (1971-1977) : ",
        " Length of the Series : 7",
        " Arithmetic Mean : 3.6714",
        " Standard Deviation : 1.5962",
        " Variance               : 2.5478",
        " Coefficient of Variance: 43.48%",
        " Coefficient of Skew     : -0.0291",
        " Coefficient of Kurtosis : -1.0754",
        " Maximal Value : 6.1   (Year: 1975)",
        " Minimal Value  : 1.2   (Year: 1972)",
        " 1st Quartile (25%) : 2.4",
        " Median               : 3.5",
        " 3rd Quartile (75%) : 5.0",
        " Outliers             : /",
        " Extremes           : /",
        ":",
        " Kolmogorov-Smirnov test for Normal Distribution:  ",
        ":      D= 0.172 (p=0.986, O.K.)",
        " : ",
        " Linear Regression Model  (x=Time): ",
        "     (y=b0+b1*x):  y = 2.6571+0.2536*x   ",
        "       T-test  for Coefficient b1 :  T=0.749 <? 2.571 (95%)",
        "       :  (NON significant)",
        "     Trend /10 years:  2.536 ",
        "     Index of Determination (Correlation): 0.1009 (0.3177)",
        "     Variance (Residuals+Estimates=Total) : 2.2906+0.2572=2.5478",
        "",
        " Tests of Randomness (general):",
        "  Serial Correlation Coefficient  r1 : ",
        "     r1 = -0.310 <? r1(Tg_95%) = 0.446   (O.K.)",
        "  Von Neumann Ratio  V : ",
        "     V = 2.999 >? V(Tg_95%) = 1.107    (O.K.)",
        "",
        " Test of Randomness (against Trend): ",
        "  Spearman Rank Statistic  rs : ",
        "    rs = 0.321,  t = 0.759 <? Tkrit_97.5% = 2.571   (O.K.) ",
        "        Degrees of Freedom: 5",
        "  Mann-Kendall Rank Statistic : ",
        "    t = 0.238 <? Tkrit_95% = 0.621   (O.K.) ",
        "",
        "  Confidence Intervals  95% :",
        "           Arithm. Mean: (2.394 , 4.949)  ",
        "           Standard Dev.: (1.156 , 3.386) ",
        "",
        "",
        " (Source: Sachs, 1984)",
};

// Pair report of seven annual pairs in SeriesMode 2, where the relation block works on the second
// column minus the first. The differences 0.8, 0.9, 0.3, 1.3, 0.3, 0.9, 1.3 sum to 5.8, and 5.8 /
// 7 = 0.8286. With EditOutputAll on, verdict lines start with ":" and separators are ":".
const std::vector<std::string> PAIR_DIF = {
        "",
        "Statistical Characteristics of TWO Series:",
        "> a.txt + b.txt (1961 - 1967) : ",
        "Length of the series: 7",
        "1st Series> Arithmetic  Mean :  11.3143",
        "            Standard Deviation  : 1.1936",
        "            Variance                : 1.4248",
        "            Coefficient of Variance: 10.55%",
        "2nd Series> Arithmetic  mean: 12.1429",
        "            Standard deviation  : 1.5010",
        "            Variance                : 2.2529",
        "            Coefficient of Variance: 12.36%",
        ":",
        " Arithm. Mean of Differences (2-1 series): 0.8286",
        "   Standard Deviation of Diff.  : 0.4112",
        "   Coefficient of Variance : 49.62%",
        "  Kolmogorov-Smirnov test for Normal Distribution:  D= 0.187 (p=0.968, O.K.)",
        " : ",
        " Correlation  Coefficient  : 0.9792",
        " Covariance  : 1.7543",
        " Determination Coefficient : 0.9588",
        " Corr. Coef. of the First Differences : 0.9718",
        ":",
        " T-test for Correlation Coefficient (p=0.05) : ",
        ":     T = 10.786,  Tcrit_97.5% = 2.571,  p-value=0.000 (out)",
        " Fisher's  Z-transformation (for Corr. <> 0) : ",
        ":     Z = 2.277,   U = 4.555 <? u(0.95/2) = 1.960   (out)",
        " Spearman Rank Correlation Coefficient (p=0.05) : ",
        ":     R = 1.0000 <? Rcrit_95% = 0.755   (out)",
        "",
        " Linear Regression Model:  ",
        "   (y=b0+b1*x): -1.7882+1.2313*x",
        "   Index of Determination (Correlation): 0.9588 (0.9792)",
        "   Variance (Residuals+Estimates=Total) : 0.0796+1.8514=1.9310",
        ":",
        " T-test for Paired Values  (p=0.05) (paired test for the same averages): ",
        ":     T = 5.332,  Tcrit_97.5% = 2.448 (out)",
        " Morgan-Pitman test (p=0.05) (paired test for the same variances): ",
        ":     T = -2.546,  Tcrit_97.5% = 2.571 (O.K.)",
        " Bradley & Blackwood test (paired test for the same averages and variances): ",
        ":     R = 0.442,  F = 30.438  ( Fcrit(2, 5) )",
        " Wilcoxon Test for Paired Values (p=0.05, for n>15) : ",
        ":   -1.96 <? -2.2819 <? +1.96  (out), (-=28.0, +=0.0)",
        ":",
        " Two Independent(!) Samples Test (p=0.05): ",
        ":    T = 1.143  (Tcrit_97.5% = 2.178),  F = 1.581 ( Fcrit(6, 6) )",
        "      If not F-test: T = 1.143 (d.f. 13, Tcrit_97.5% = 2.160) ",
        "     Levene's test: F = 0.155 (d.f. 1,12, Fcrit_97.5% = 4.745)",
        ":",
        " (Statistics are estimations of parameters of population",
        "  Confidence Intervals  95% : ",
        "            Arithm. Mean (1) : (10.430 , 12.199)  ",
        "            Arithm. Mean (2) : (11.031 ,  13.255) ",
        "            Stand. Dev. (1) : (0.800 , 2.344) ",
        "            Stand. Dev. (2) : (1.006 , 2.948) ",
        "",
        " (Source: Brownlee, 1965)",
};

// The ratios report differs from the differences report only in its lines
// on the relation of the two series.
const std::vector<std::string> PAIR_RAT = [] {
    // Starts from a copy of the differences report, so every line except the four replaced below
    // must match PAIR_DIF exactly.
    std::vector<std::string> lines = PAIR_DIF;
    // Ratios of second to first, 11.0/10.2 through 14.4/13.1, sum to about 7.502; 7.502 / 7 =
    // 1.0718.
    const std::vector<std::string> relation = {
        " Arithm. Mean of Ratios (2/1 series): 1.0718",
        "   Standard Deviation of Ratios : 0.0313",
        "   Coefficient of Variance : 2.92%",
        "  Kolmogorov-Smirnov test for Normal Distribution:  D= 0.299 (p=0.560, O.K.)",
    };
    // Overwrites indices 13 to 16: the mean, deviation, coefficient of variation and normality
    // lines of the relation block. Index 12 is the ":" separator before them, so this offset must
    // move if PAIR_DIF gains or loses a line above it.
    std::copy(relation.begin(), relation.end(), lines.begin() + 13);
    return lines;
}();

// y = -x for x = 1..5 with EditOutputAll false. The mean of differences is -3 - 3 = -6 and the
// correlation is exactly -1. So the correlation T, the Fisher Z and the Morgan-Pitman lines show "
// - " with the exact-correlation reason. The first differences (all 1 and all -1) have no spread,
// so their correlation is missing too. Spearman still reports R = -1 as out.
const std::vector<std::string> PAIR_OPP = {
        "",
        "Statistical Characteristics of TWO Series:",
        "> a.txt + b.txt (1961 - 1965) : ",
        "Length of the series: 5",
        "1st Series> Arithmetic  Mean :  3.0000",
        "            Standard Deviation  : 1.5811",
        "            Variance                : 2.5000",
        "            Coefficient of Variance: 52.70%",
        "2nd Series> Arithmetic  mean: -3.0000",
        "            Standard deviation  : 1.5811",
        "            Variance                : 2.5000",
        "            Coefficient of Variance: 52.70%",
        ":",
        " Arithm. Mean of Differences (2-1 series): -6.0000",
        "   Standard Deviation of Diff.  : 3.1623",
        "   Coefficient of Variance : 52.70%",
        "  Kolmogorov-Smirnov test for Normal Distribution:  D= 0.136 (p=1.000, O.K.)",
        " : ",
        " Correlation  Coefficient  : -1.0000",
        " Covariance  : -2.5000",
        " Determination Coefficient : 1.0000",
        " Corr. Coef. of the First Differences :  -    (missing: first differences without spread) ",
        "",
        " T-test for Correlation Coefficient (p=0.05) : ",
        "     T =  - ,  Tcrit_97.5% = 3.182,  p-value= -    (missing: the correlation is exact, no test) ",
        " Fisher's  Z-transformation (for Corr. <> 0) : ",
        "     Z =  - ,   U =  -  <? u(0.95/2) = 1.960   (missing: the correlation is exact, no test) ",
        " Spearman Rank Correlation Coefficient (p=0.05) : ",
        "     R = -1.0000 <? Rcrit_95% = 0.878   (out)",
        "",
        " Linear Regression Model:  ",
        "   (y=b0+b1*x): 0.0000+-1.0000*x",
        "   Index of Determination (Correlation): 1.0000 (1.0000)",
        "   Variance (Residuals+Estimates=Total) : 0.0000+2.0000=2.0000",
        "",
        " T-test for Paired Values  (p=0.05) (paired test for the same averages): ",
        "     T = 4.243,  Tcrit_97.5% = 2.777 (out)",
        " Morgan-Pitman test (p=0.05) (paired test for the same variances): ",
        "     T =  - ,  Tcrit_97.5% = 3.182   (missing: the correlation is exact, no test) ",
        " Bradley & Blackwood test (paired test for the same averages and variances): ",
        "     R = 40.000,  F = 6.750  ( Fcrit(2, 3) )",
        " Wilcoxon Test for Paired Values (p=0.05, for n>15) : ",
        "   -1.96 <? -1.8878 <? +1.96  (O.K.), (-=0.0, +=15.0)",
        "",
        " Two Independent(!) Samples Test (p=0.05): ",
        "    T = 6.000  (Tcrit_97.5% = 2.306),  F = 1.000 ( Fcrit(4, 4) )",
        "      If not F-test: T = 6.000 (d.f. 10, Tcrit_97.5% = 2.228) ",
        "     Levene's test: F = 0.000 (d.f. 1,8, Fcrit_97.5% = 5.318)",
        "",
        " (Statistics are estimations of parameters of population",
        "  Confidence Intervals  95% : ",
        "            Arithm. Mean (1) : (1.614 , 4.386)  ",
        "            Arithm. Mean (2) : (-4.386 ,  -1.614) ",
        "            Stand. Dev. (1) : (0.978 , 5.481) ",
        "            Stand. Dev. (2) : (0.978 , 5.481) ",
        "",
        " (Source: Brownlee, 1965)",
};

// Table of three annual series 1981..1986 side by side. Each row is the report's label followed by
// one cell per series, each cell ending in " ; ", and the first row closes with the all-series
// heading. The third column has one missing value, so its length is 5 and its mean is 2.7 / 5 =
// 0.54. Its smaller n also gives other critical values (3.182 against 2.777, 3 degrees of freedom
// against 4).
const std::vector<std::string> TABLE_ALL = {
        "",
        "Statistical Characteristics for Single Series:     ;     ;     ;   Calculation for all series:  ",
        "> three.txt (1981-1986) :    ;    ;    ;  ",
        " Length of the Series :   6 ;   6 ;   5  (1 value(s) missing)  ;  ",
        " Arithmetic Mean :     4.8167 ;   13.8333 ;   0.5400 ;  ",
        " Standard Deviation :   0.9827 ;   2.4833 ;   0.2702 ;  ",
        " Variance               :   0.9657 ;   6.1667 ;   0.0730 ;  ",
        " Coefficient of Variance:   20.40% ;   17.95% ;   50.03% ;  ",
        " Coefficient of Skew     :   -0.5768 ;   0.8707 ;   0.1825 ;  ",
        " Coefficient of Kurtosis :   -0.4283 ;   0.7354 ;   -0.6812 ;  ",
        " Maximal Value :       6.0   (1984) ;   18.0   (1985) ;   0.9   (1982) ;  ",
        " Minimal Value  :      3.3   (1983) ;   11.0   (1983) ;   0.2   (1983) ;  ",
        " 1st Quartile (25%) :   4.1 ;   12.0 ;   0.4 ;  ",
        " Median               :   5.0 ;   13.5 ;   0.5 ;  ",
        " 3rd Quartile (75%) :   5.5 ;   15.0 ;   0.8 ;  ",
        " Outliers             :   / ;   / ;   / ;  ",
        " Extremes           :   / ;   / ;   / ;  ",
        ":                     ",
        " Kolmogorov-Smirnov test for Normal Distribution:     ;     ;     ;  ",
        ":                           D= 0.160 (p=0.998, O.K.) ;        D= 0.153 (p=0.999, O.K.) ;        D= 0.159 (p=1.000, O.K.) ;  ",
        " :                      ;    ;    ;  ",
        " Linear Regression Model  (x=Time):    ;    ;    ;  ",
        "     (y=b0+b1*x):       y = 4.1067+0.2029*x    ;    y = 12.1333+0.4857*x    ;    y = 0.6568 -0.0365*x    ;  ",
        "       T-test  for Coefficient b1 :    T=0.837 <? 2.777 (95%) ;    T=0.786 <? 2.777 (95%) ;    T=-0.466 >? -3.182 (95%) ;  ",
        "       :                (NON significant) ;    (NON significant) ;    (NON significant) ;  ",
        "     Trend /10 years:    2.029  ;    4.857  ;    -0.365  ;  ",
        "     Index of Determination (Correlation):   0.1491 (0.3862) ;   0.1339 (0.3659) ;   0.0675 (0.2598) ;  ",
        "     Variance (Residuals+Estimates=Total) :   0.6847+0.1200=0.8047 ;   4.4508+0.6881=5.1389 ;   0.0545+0.0039=0.0584 ;  ",
        ":                     ",
        " Tests of Randomness (general):  ",
        "  Serial Correlation Coefficient  r1 :    ;    ;    ;  ",
        ":                          r1 = -0.412 <? r1(Tg_95%) = 0.458   (O.K.) ;       r1 = -0.317 <? r1(Tg_95%) = 0.458   (O.K.) ;       r1 = -0.772 <? r1(Tg_95%) = 0.462   (O.K.) ;  ",
        "  Von Neumann Ratio  V :    ;    ;    ;  ",
        ":                          V = 3.194 >? V(Tg_95%) = 1.084    (O.K.) ;       V = 2.919 >? V(Tg_95%) = 1.084    (O.K.) ;       V = 4.238 >? V(Tg_95%) = 1.075    (O.K.) ;  ",
        ":                     ",
        " Test of Randomness (against Trend):    ;    ;    ;  ",
        "  Spearman Rank Statistic  rs :    ;    ;    ;  ",
        ":                         rs = 0.371,  t = 0.800 <? Tkrit_97.5% = 2.777   (O.K.)  ;      rs = 0.314,  t = 0.662 <? Tkrit_97.5% = 2.777   (O.K.)  ;      rs = -0.300,  t = -0.545 <? Tkrit_97.5% = 3.182   (O.K.)  ;  ",
        ":                             Degrees of Freedom: 4 ;          Degrees of Freedom: 4 ;          Degrees of Freedom: 3 ;  ",
        "  Mann-Kendall Rank Statistic :    ;    ;    ;  ",
        ":                         t = 0.200 <? Tkrit_95% = 0.696   (O.K.)  ;      t = 0.200 <? Tkrit_95% = 0.696   (O.K.)  ;      t = -0.200 <? Tkrit_95% = 0.800   (O.K.)  ;  ",
        ":                     ",
        "  Confidence Intervals  95% :  ",
        "           Arithm. Mean:   (4.030 , 5.603)   ;   (11.846 , 15.820)   ;   (0.303 , 0.777)   ;  ",
        "           Standard Dev.:   (0.637 , 2.264)  ;   (1.609 , 5.720)  ;   (0.167 , 0.937)  ;  ",
        ":                     ",
        " (Statistics are estimations of parameters  of population) :  ",
};

// Without EditOutputAll the table stops at its first empty separator.
const std::vector<std::string> TABLE_SHORT(TABLE_ALL.begin(), TABLE_ALL.begin() + 28);

// Placed among the values to mark one as missing. The reports count it as missing and keep its
// position on the time axis.
constexpr double M = -999.0;

// Builds a series of xs.size() values whose first step is the year first. It is a pair when ys is
// given, and a single series with 0 as every second value otherwise.
Series makeSeries(int first, const std::vector<double>& xs, const std::vector<double>& ys = {}) {
    SeriesCursor c;
    // Vytvor gets the length and a head pair whose X is the first year. Tests that need another
    // start overwrite the head's X afterwards. The head's Y is 0.1 for a single series and the
    // first year for a pair.
    Vytvor(int32_t(xs.size()), ValuePair{double(first), ys.empty() ? 0.1 : double(first)}, c);
    // The series handle is the cursor's node right after Vytvor, taken before any Vloz call. This
    // handle is what the reports, own and TearDown receive.
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) {
        // Values go to positions 1..n in order, so position i + 1 holds xs[i]. When ys is given,
        // it must be at least as long as xs.
        Vloz(int32_t(i + 1), ValuePair{xs[i], ys.empty() ? 0.0 : ys[i]}, c);
    }
    return s;
}

// Fixture with a Workspace of its own that the reports read and write, plus the global report
// switches reset in SetUp. Every series built through own is released in TearDown.
class CharacteristicsTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void SetUp() override {
        HomeTest::SetUp();
        // Defaults every test starts from: values shown with one decimal, the divisor n - 1
        // (Stat_Pop true), ":" prefixes and separators (EditOutputAll true), and an annual
        // single-series file with an empty series list. These are globals, so a test that changes
        // one relies on this reset for the tests after it.
        Dec_Places = 1;
        Stat_Pop = true;
        EditOutputAll = true;
        RatiosOne_00 = false;
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.SeriesCount = 0;
    }
    void TearDown() override {
        // Releases each series the test built; each own call leads to one ZrusFrontu call here.
        for (auto& s : owned_) ZrusFrontu(s);
        // Then clears the slots 1..SeriesCount the test filled, so the workspace keeps no pointer
        // to a released series.
        for (int k = 1; k <= ws.SeriesCount; ++k) ws.SeriesList[k] = nullptr;
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // Records s for release in TearDown and hands it back, so building a series and taking
    // ownership of it fit in one expression.
    Series own(Series s) {
        owned_.push_back(s);
        return s;
    }
    // Compares ws.ResultLines with expected line by line, up to the longer of the two lists. An
    // extra or absent line therefore fails at its index instead of passing unnoticed. The trace
    // gives the line number counted from 1.
    void expectLines(const std::vector<std::string>& expected) {
        for (size_t i = 0; i < std::max(expected.size(), ws.ResultLines.size()); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // Stops at the first index that only one list has, after every earlier line has been
            // compared.
            ASSERT_LT(i, ws.ResultLines.size());
            ASSERT_LT(i, expected.size());
            EXPECT_EQ(ws.ResultLines[i], expected[i]);
        }
    }
    // Series built by the current test, in the order they were built.
    std::vector<Series> owned_;
};

} // namespace

TEST_F(CharacteristicsTest, OneSeriesWithAGapIsReportedOnItsTrueTimeAxis) {
    // The folder part is dropped; the report names only one.txt.
    ws.CurrentFileName = "data" + std::string(1, PathSeparator) + "one.txt";
    Series s = own(makeSeries(1961, {4, 7, M, 2, 9, 2, 6, 9, 5, 30}));
    ASSERT_TRUE(Charakt_1(s, ws));
    expectLines(ONE_GAP);
    // The removal lasts only for the report; the series is untouched.
    EXPECT_EQ(ws.MissingInTest, 0);
    // No series is left parked for a later restore.
    EXPECT_EQ(ws.SavedSeriesWithMissing, nullptr);
    // Velikost still counts all ten positions, the missing one included.
    EXPECT_EQ(Velikost(s), 10);
    // With EditOutputAll on, the report leaves the global LinePrefix at ":". The population test
    // sees "" when the switch is off.
    EXPECT_EQ(LinePrefix, ":");
}

// A report on a workspace that is not the one on screen: the same lines,
// read from that workspace (its file name, its missing-value removal), and
// the program's result lines and lock stay as they were.
TEST_F(CharacteristicsTest, ReportOnAnotherWorkspaceLeavesTheProgramsAlone) {
    // A second workspace, not the one on screen, holding the file name and modes the report must
    // read.
    Workspace other;
    other.CurrentFileName = "data" + std::string(1, PathSeparator) + "one.txt";
    other.SeriesMode = 1;
    other.FileKind = 1;
    ws.CurrentFileName = "shown.txt";
    ws.ResultLines = {"shown"};
    Series s = own(makeSeries(1961, {4, 7, M, 2, 9, 2, 6, 9, 5, 30}));
    std::vector<std::string> lines;
    // The overload with an output vector writes only into lines, so other.ResultLines stays empty.
    ASSERT_TRUE(Charakt_1(s, lines, other));
    EXPECT_EQ(lines, ONE_GAP);
    EXPECT_TRUE(other.ResultLines.empty());
    // The two-argument form writes the same report into the given workspace's ResultLines.
    ASSERT_TRUE(Charakt_1(s, other));
    EXPECT_EQ(other.ResultLines, ONE_GAP);
    // The fixture workspace, with its own file name and result lines, is untouched by both calls.
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"shown"});
    EXPECT_EQ(other.MissingInTest, 0);
    EXPECT_EQ(other.SavedSeriesWithMissing, nullptr);

    // A removal running on the screen's data does not lock another workspace.
    ws.MissingInTest = 2;
    // A MissingInTest of 2 refuses a report on the same workspace
    // (SecondRemovalOfMissingValuesIsRefused). On another workspace the report still runs, and ws
    // keeps its value.
    ASSERT_TRUE(Charakt_1(s, lines, other));
    EXPECT_EQ(lines, ONE_GAP);
    EXPECT_EQ(ws.MissingInTest, 2);
    // Reset so the value does not reach TearDown or later reports.
    ws.MissingInTest = 0;
}

// Stat_Pop false divides by n, and EditOutputAll false drops the ":" prefix. The mean is 25.7 / 7
// = 3.6714.
TEST_F(CharacteristicsTest, OneSeriesWithPopulationDivisorAndNoPrefix) {
    EditOutputAll = false;
    Stat_Pop = false;
    ws.CurrentFileName = "pop.txt";
    Series s = own(makeSeries(1971, {3.5, 1.2, 4.8, 2.2, 6.1, 5.0, 2.9}));
    ASSERT_TRUE(Charakt_1(s, ws));
    expectLines(ONE_POP0);
    // The global prefix is left empty after the report, matching the expected lines.
    EXPECT_EQ(LinePrefix, "");
}

// Degenerate single series, each report checked at fixed line indices: a constant series, one
// value, three values, a monthly series with gaps, and series whose first value falls inside its
// first year.
TEST_F(CharacteristicsTest, OneSeriesEdgeCases) {
    ws.CurrentFileName = "edge.txt";
    // A constant series: no spread, no shape; the mean 0 has no coefficient
    // of variation; normality cannot be tested.
    Series zeros = own(makeSeries(1961, {0, 0, 0, 0}));
    ASSERT_TRUE(Charakt_1(zeros, ws));
    ASSERT_GE(ws.ResultLines.size(), 20u);
    EXPECT_EQ(ws.ResultLines[5], " Standard Deviation : 0.0000");
    // A mean of 0 gives no coefficient of variation, shown as " - ". A constant series with mean
    // 0.7 shows 0.00% instead (ConstantValuesWithoutAnExactBinaryMeanHaveNoSpread).
    EXPECT_EQ(ws.ResultLines[7], " Coefficient of Variance:  - ");
    EXPECT_EQ(ws.ResultLines[8], " Coefficient of Skew     :  - ");
    EXPECT_EQ(ws.ResultLines[9], " Coefficient of Kurtosis :  - ");
    // All four equal values tie for the maximum, so every year is listed.
    EXPECT_EQ(ws.ResultLines[10], " Maximal Value : 0.0   (Year: 1961,1962,1963,1964)");

    // One value: its quartiles are the value itself, and skew and kurtosis
    // are marked as not available rather than printed as the missing code.
    Series one = own(makeSeries(1961, {12.5}));
    ASSERT_TRUE(Charakt_1(one, ws));
    ASSERT_GE(ws.ResultLines.size(), 15u);
    EXPECT_EQ(ws.ResultLines[8], " Coefficient of Skew     :  - ");
    EXPECT_EQ(ws.ResultLines[9], " Coefficient of Kurtosis :  - ");
    // Indices 12..14 are the quartile lines; with n = 1 each one is the value 12.5.
    EXPECT_EQ(ws.ResultLines[12], " 1st Quartile (25%) : 12.5");
    EXPECT_EQ(ws.ResultLines[13], " Median               : 12.5");
    EXPECT_EQ(ws.ResultLines[14], " 3rd Quartile (75%) : 12.5");
    // The missing code stands only where the line says it is missing, and
    // no verdict is given on it.
    for (const std::string& line : ws.ResultLines)
        if (line.find("-999") != std::string::npos) {
            EXPECT_NE(line.find("(missing: too few values)"), std::string::npos) << line;
            EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
        }
    // Index 19 is the normality line: with one value, D shows " - " after the ":" prefix.
    EXPECT_EQ(ws.ResultLines[19], ":      D=  - ");

    // Three values: no kurtosis (its divisor is 0) and no limits for the
    // standard deviation.
    // Skew of 1, 2, 4: n S3 / ((n-1)(n-2) s^3) = 3 (20/9) / (2 (7/3)^1.5).
    Series three = own(makeSeries(1961, {1, 2, 4}));
    ASSERT_TRUE(Charakt_1(three, ws));
    // Worked numbers: the mean is 7/3, the third central sum 20/9 and s^2 = 7/3, so 3 (20/9) / (2
    // (7/3)^1.5) = 6.667 / 7.128 = 0.9352.
    EXPECT_EQ(ws.ResultLines[8], " Coefficient of Skew     : 0.9352");
    EXPECT_EQ(ws.ResultLines[9], " Coefficient of Kurtosis :  - ");
    // Finds the confidence heading. The line directly below it is the mean's, and the line two
    // below is the standard deviation's.
    auto at = std::find(ws.ResultLines.begin(), ws.ResultLines.end(), "  Confidence Intervals  95% :");
    ASSERT_NE(at, ws.ResultLines.end());
    // Makes sure at + 2 exists before it is dereferenced.
    ASSERT_LT(at + 2, ws.ResultLines.end());
    EXPECT_EQ(*(at + 2), "           Standard Dev.:  -    (missing: too few values) ");

    // Monthly data from 1961: 36 values left after 2 were removed.
    ws.SeriesMode = 11;
    // 38 months from January 1961 reach February 1964, so the period ends in 1964.
    std::vector<double> monthly(38, 5.0);
    for (int i = 0; i < 38; ++i) monthly[i] = 5.0 + (i % 7);
    // Positions 4 and 21 are made missing, so 38 - 2 = 36 values are counted.
    monthly[3] = M;
    monthly[20] = M;
    Series m = own(makeSeries(1961, monthly));
    ASSERT_TRUE(Charakt_1(m, ws));
    EXPECT_EQ(ws.ResultLines[2], "> edge.txt (1961-1964) : ");
    EXPECT_EQ(ws.ResultLines[3], " Length of the Series : 36  (2 value(s) missing) ");

    // The last year counts from the first value's own month: twelve months
    // from July 1961 end in June 1962; 31 days from 5 December of a daily
    // series end in the next year.
    struct Case {
        uint8_t mode;
        double first;
        int count;
        const char* period;
    };
    // For monthly data, 1961.5 is July 1961 (6 of 12 steps in): 12 months reach June 1962, and 6
    // reach December 1961. For a daily series with 31 steps a year, 1961 + 4/31 is day 5. Then 31
    // values cover days 5..31 of 1961 and days 1..4 of 1962, while 27 values end on day 31 of
    // 1961.
    const Case cases[] = {{11, 1961.5, 12, "> edge.txt (1961-1962) : "},
                          {11, 1961.5, 6, "> edge.txt (1961-1961) : "},
                          {31, 1961 + 4.0 / 31.0, 31, "> edge.txt (1961-1962) : "},
                          {31, 1961 + 4.0 / 31.0, 27, "> edge.txt (1961-1961) : "}};
    for (const Case& c : cases) {
        ws.SeriesMode = c.mode;
        std::vector<double> v;
        for (int i = 0; i < c.count; ++i) v.push_back(1.0 + i % 3);
        Series late = own(makeSeries(1961, v));
        // The period is read from the head's X, not from the year passed to makeSeries.
        late->X = c.first;
        ASSERT_TRUE(Charakt_1(late, ws));
        // Index 2 is the file-and-period line.
        EXPECT_EQ(ws.ResultLines[2], c.period) << int(c.mode) << " " << c.count;
    }
}

TEST_F(CharacteristicsTest, LongSeriesIsReportedOnAllItsValuesWithoutDialogs) {
    // 200,000 years from 1000: values 0.00..9.99 in a scrambled order, +5
    // from the year 121000 on, the first value -3 and the last 30. Every
    // statistic of the report covers all of them (expected values from a
    // plain sort of the whole series); on the first 20,000 alone the
    // quartiles would be 2.5, 5.0 and 7.5. No dialog may appear.
    const int n = 200000;
    std::vector<double> xs(n);
    // (i * 7919) % 1000 runs over 0..999, which divided by 100 gives 0.00..9.99. Positions after
    // 120000 add 5. xs[i - 1] belongs to the year 999 + i.
    for (int i = 1; i <= n; ++i) xs[i - 1] = double((i * 7919) % 1000) / 100.0 + (i > 120000 ? 5.0 : 0.0);
    // A single lowest and a single highest value, so the minimum and maximum lines each name one
    // year.
    xs.front() = -3.0;
    xs.back() = 30.0;
    ws.CurrentFileName = "long.txt";
    Series s = own(makeSeries(1000, xs));
    ASSERT_TRUE(Charakt_1(s, ws));
    ASSERT_GE(ws.ResultLines.size(), 17u);
    // 200000 years from 1000 end in 200999. Only 30.0 lies far enough out to be listed as both
    // outlier and extreme; -3.0 is not listed.
    const std::vector<std::pair<size_t, std::string>> expected = {
        {2, "> long.txt (1000-200999) : "},
        {3, " Length of the Series : 200000"},
        {4, " Arithmetic Mean : 6.9951"},
        {10, " Maximal Value : 30.0   (Year: 200999)"},
        {11, " Minimal Value  : -3.0   (Year: 1000)"},
        {12, " 1st Quartile (25%) : 4.2"},
        {13, " Median               : 7.0"},
        {14, " 3rd Quartile (75%) : 9.5"},
        {15, " Outliers             : 200999 (30.0), "},
        {16, " Extremes           : 200999 (30.0), "},
    };
    for (const auto& [line, text] : expected) EXPECT_EQ(ws.ResultLines[line], text) << line;
    // The report does not shorten the series.
    EXPECT_EQ(Velikost(s), n);
}

TEST_F(CharacteristicsTest, ConstantValuesWithoutAnExactBinaryMeanHaveNoSpread) {
    // Ten times 0.7 sums to 7 only up to rounding: still a constant series,
    // so no spread, no skew and no kurtosis.
    ws.CurrentFileName = "flat.txt";
    Series flat = own(makeSeries(1961, std::vector<double>(10, 0.7)));
    ASSERT_TRUE(Charakt_1(flat, ws));
    ASSERT_GE(ws.ResultLines.size(), 10u);
    EXPECT_EQ(ws.ResultLines[5], " Standard Deviation : 0.0000");
    // The mean 0.7 is not 0, so a coefficient of variation exists: 0 / 0.7 = 0.00%.
    EXPECT_EQ(ws.ResultLines[7], " Coefficient of Variance: 0.00%");
    EXPECT_EQ(ws.ResultLines[8], " Coefficient of Skew     :  - ");
    EXPECT_EQ(ws.ResultLines[9], " Coefficient of Kurtosis :  - ");
    // sd starts at 1 so the check below sees it overwritten with 0, not left as it was.
    double mean = 0, sd = 1;
    // nullptr with report flag 0 returns only the moments; MomentsWithoutReport shows that
    // ResultLines stays as it was.
    ASSERT_TRUE(Charakt1(flat, nullptr, 0, mean, sd, ws));
    EXPECT_EQ(sd, 0.0);

    // A constant first column of a pair: its deviation is 0, so there is no
    // correlation and no Morgan-Pitman test of the spreads.
    ws.SeriesMode = 2;
    // SeriesMode 2 makes Charakt_2 report the pair by its differences.
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    // The first column is all 0.7; the second holds 1..7 in a shuffled order, with spread.
    Series pair = own(makeSeries(1961, std::vector<double>(7, 0.7), {1, 2, 3, 4, 6, 5, 7}));
    ASSERT_TRUE(Charakt_2(pair, ws));
    ASSERT_GT(ws.ResultLines.size(), 20u);
    EXPECT_EQ(ws.ResultLines[5], "            Standard Deviation  : 0.0000");
    // Index 18 is the correlation line and index 20 the determination line; both show dashes.
    EXPECT_EQ(ws.ResultLines[18], " Correlation  Coefficient  :  -    (missing: no spread in the 1st series) ");
    EXPECT_EQ(ws.ResultLines[20], " Determination Coefficient :  - ");
    auto mp = std::find(ws.ResultLines.begin(), ws.ResultLines.end(),
                        " Morgan-Pitman test (p=0.05) (paired test for the same variances): ");
    ASSERT_NE(mp, ws.ResultLines.end());
    ASSERT_LT(mp + 1, ws.ResultLines.end());
    // Tcrit 2.571 is the 97.5% t quantile for 5 = n - 2 degrees of freedom, with n = 7.
    EXPECT_EQ(*(mp + 1), ":     T =  - ,  Tcrit_97.5% = 2.571   (missing: no spread in the 1st series) ");
}

// Charakt1 and Charakt hand their numbers back through reference arguments, and with report flag 0
// they leave ResultLines unchanged.
TEST_F(CharacteristicsTest, MomentsWithoutReport) {
    // A sentinel line that must survive all the calls below.
    ws.ResultLines = {"kept"};
    Series s = own(makeSeries(1961, {1, 2, 3, 4, 6}));
    double mean = 0, sd = 0;
    ASSERT_TRUE(Charakt1(s, nullptr, 0, mean, sd, ws));
    // 1 + 2 + 3 + 4 + 6 = 16 and 16 / 5 = 3.2. The squared deviations 4.84 + 1.44 + 0.04 + 0.64 +
    // 7.84 sum to 14.8.
    EXPECT_DOUBLE_EQ(mean, 3.2);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(14.8 / 4));
    // The population divisor changes only sd, from 14.8 / 4 to 14.8 / 5.
    Stat_Pop = false;
    ASSERT_TRUE(Charakt1(s, nullptr, 0, mean, sd, ws));
    EXPECT_DOUBLE_EQ(sd, std::sqrt(14.8 / 5));
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"kept"});
    Series empty = own(makeSeries(1961, {}));
    ASSERT_TRUE(Charakt1(empty, nullptr, 0, mean, sd, ws));
    // An empty series still returns true, with mean -999 and sd 0.
    EXPECT_EQ(mean, -999.0);
    EXPECT_EQ(sd, 0.0);

    // Pair moments: divisors n - Stat_Pop; a single pair has no spread at all
    // (its deviations used to be left unset).
    Stat_Pop = true;
    // x = 1..4 has mean 2.5 and squared deviations 5. y = 2, 4, 5, 9 has mean 5, deviations -3,
    // -1, 0, 4 and squares 26. The cross products are 4.5 + 0.5 + 0 + 6 = 11. Each sum is divided
    // by n - 1 = 3.
    Series pair = own(makeSeries(1961, {1, 2, 3, 4}, {2, 4, 5, 9}));
    double m1 = 0, m2 = 0, sd1 = 0, sd2 = 0, cov = 0;
    ASSERT_TRUE(Charakt(1, 0, pair, m1, m2, sd1, sd2, cov, ws));
    EXPECT_DOUBLE_EQ(m1, 2.5);
    EXPECT_DOUBLE_EQ(m2, 5.0);
    EXPECT_DOUBLE_EQ(sd1, std::sqrt(5.0 / 3));
    EXPECT_DOUBLE_EQ(sd2, std::sqrt(26.0 / 3));
    EXPECT_DOUBLE_EQ(cov, 11.0 / 3);
    Series single = own(makeSeries(1961, {3}, {4}));
    // Preset to 77 so the zeros below must have been written, not left over from before.
    sd1 = sd2 = cov = 77;
    ASSERT_TRUE(Charakt(1, 0, single, m1, m2, sd1, sd2, cov, ws));
    EXPECT_EQ(m1, 3.0);
    EXPECT_EQ(m2, 4.0);
    EXPECT_EQ(sd1, 0.0);
    EXPECT_EQ(sd2, 0.0);
    EXPECT_EQ(cov, 0.0);
    // A null series is refused with false.
    EXPECT_FALSE(Charakt(1, 0, nullptr, m1, m2, sd1, sd2, cov, ws));
}

// The same seven pairs reported by differences (SeriesMode 2) and by ratios (SeriesMode 3).
TEST_F(CharacteristicsTest, PairReportsOfDifferencesAndRatios) {
    // Only the name a.txt of d/a.txt reaches the report.
    ws.PairFirstFile = "d" + std::string(1, PathSeparator) + "a.txt";
    ws.PairSecondFile = "b.txt";
    Series s = own(makeSeries(1961, {10.2, 11.0, 9.8, 12.5, 11.7, 10.9, 13.1},
                              {11.0, 11.9, 10.1, 13.8, 12.0, 11.8, 14.4}));
    ws.SeriesMode = 2;
    ASSERT_TRUE(Charakt_2(s, ws));
    {
        SCOPED_TRACE("differences");
        expectLines(PAIR_DIF);
    }
    // Same series, only the mode changes; the expected lines differ only in the relation block.
    ws.SeriesMode = 3;
    ASSERT_TRUE(Charakt_2(s, ws));
    {
        SCOPED_TRACE("ratios");
        expectLines(PAIR_RAT);
    }
}

// The report of a pair names where the pair comes from: the one file of a
// two-column or header-line pair (whatever pair was merged before), both
// files of a merged pair; so the results of one station cannot be taken
// for the next one's.
TEST_F(CharacteristicsTest, PairReportsNameTheFileOfThePair) {
    // A folder on every file name checks that only the name is printed.
    const std::string folder = "d" + std::string(1, PathSeparator);
    struct Case {
        const char* name;
        uint8_t fileKind;
        bool dates;
        std::string expected;
    };
    // FileKind 2 names CurrentFileName, with years or, in the date case, the texts of the date
    // values 35810 and 35816 for the seven values. Monthly pairs are checked only up to the
    // opening parenthesis. FileKind 3 names both merged files.
    const std::vector<Case> cases = {
        {"two columns", 2, false, "> pairs.txt (1961 - 1967) : "},
        {"header line of kind 2", 2, true,
         "> pairs.txt (" + DateValueText(35810) + " - " + DateValueText(35816) + ") : "},
        {"monthly two columns", 12, false, "> pairs.txt ("},
        {"merged files", 3, false, "> a.txt + b.txt (1961 - 1967) : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = 2;
        // Both pair file names are set in every case, so only FileKind and DateSeries decide which
        // name the report prints.
        ws.FileKind = c.fileKind;
        ws.CurrentFileName = folder + "pairs.txt";
        ws.PairFirstFile = folder + "a.txt";
        ws.PairSecondFile = "b.txt";
        ws.DateSeries = c.dates;
        ws.FirstDateValue = 35810;
        ws.FirstDateDay = 15;
        // The date case starts its series at 15, the FirstDateDay set above; the other cases start
        // at 1961.
        Series s = own(makeSeries(c.dates ? 15 : 1961, {10.2, 11.0, 9.8, 12.5, 11.7, 10.9, 13.1},
                                  {11.0, 11.9, 10.1, 13.8, 12.0, 11.8, 14.4}));
        ASSERT_TRUE(Charakt_2(s, ws));
        ASSERT_GT(ws.ResultLines.size(), 2u);
        // rfind from position 0 is a prefix test: the line must start with the expected text.
        EXPECT_EQ(ws.ResultLines[2].rfind(c.expected, 0), 0u) << ws.ResultLines[2];
    }
    ws.DateSeries = false;
}

TEST_F(CharacteristicsTest, OppositeColumnsKeepTheSignOfTheirCorrelation) {
    // Without EditOutputAll, the PAIR_OPP lines carry no ":" prefix.
    EditOutputAll = false;
    ws.SeriesMode = 2;
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    // y = -x: the cross products sum to -10, so the covariance is -10 / 4 = -2.5 and the
    // correlation is exactly -1.
    Series s = own(makeSeries(1961, {1, 2, 3, 4, 5}, {-1, -2, -3, -4, -5}));
    ASSERT_TRUE(Charakt_2(s, ws));
    expectLines(PAIR_OPP);
}

TEST_F(CharacteristicsTest, MorganPitmanOfColumnsInExactLinearRelation) {
    // y = 2x: the correlation is exactly 1, and with it 1 - r^2 = 0 leaves
    // no test of the spreads (a correlation cut to 0.99 would give one).
    ws.SeriesMode = 2;
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    // y = 2x over five pairs: r = 1 exactly, so 1 - r^2 = 0.
    Series s = own(makeSeries(1961, {1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}));
    ASSERT_TRUE(Charakt_2(s, ws));
    auto mp = std::find(ws.ResultLines.begin(), ws.ResultLines.end(),
                        " Morgan-Pitman test (p=0.05) (paired test for the same variances): ");
    ASSERT_NE(mp, ws.ResultLines.end());
    ASSERT_LT(mp + 1, ws.ResultLines.end());
    // Tcrit 3.182 is for 3 = 5 - 2 degrees of freedom; the test value itself is replaced by the
    // exact-correlation reason.
    EXPECT_EQ(*(mp + 1), ":     T =  - ,  Tcrit_97.5% = 3.182   (missing: the correlation is exact, no test) ");
}

// Pairs too short for the tests, pairs with a constant column, a single pair, a trend without the
// gap-free series, and an empty pair.
TEST_F(CharacteristicsTest, ShortAndConstantPairs) {
    ws.SeriesMode = 2;
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    Series three = own(makeSeries(1961, {1, 2, 4}, {2, 2, 5}));
    ASSERT_TRUE(Charakt_2(three, ws));
    // 31 lines: 4 header lines, then 12 lines for the two columns' moments, the separator and
    // three difference lines, then 15 lines that each say there are not enough values.
    ASSERT_EQ(ws.ResultLines.size(), 4u + 12u + 15u);
    // The differences 1, 0, 1 average 2 / 3 = 0.6667.
    EXPECT_EQ(ws.ResultLines[13], " Arithm. Mean of Differences (2-1 series): 0.6667");
    for (size_t i = 16; i < ws.ResultLines.size(); ++i) EXPECT_EQ(ws.ResultLines[i], " : not enough values");

    // A constant first column: its deviation is 0 for the caller too, and
    // neither the correlation nor the tests of the spreads are computed.
    Series flat = own(makeSeries(1961, {5, 5, 5, 5, 5}, {1, 2, 3, 4, 6}));
    double m1 = 0, m2 = 0, sd1 = 0, sd2 = 0, cov = 0;
    ws.ResultLines.clear();
    // LinePrefix is the global that report lines start with. Charakt is called on its own here,
    // and the expected lines below begin with ":", so it is set by hand.
    LinePrefix = ":";
    // Report flag 1: the moments come back and ResultLines fills with more than 40 lines.
    ASSERT_TRUE(Charakt(1, 1, flat, m1, m2, sd1, sd2, cov, ws));
    EXPECT_EQ(sd1, 0.0);
    // y = 1, 2, 3, 4, 6 has the squared deviations 14.8 seen in MomentsWithoutReport, so sd2 =
    // sqrt(14.8 / 4).
    EXPECT_DOUBLE_EQ(sd2, std::sqrt(14.8 / 4));
    ASSERT_GT(ws.ResultLines.size(), 40u);
    EXPECT_EQ(ws.ResultLines[18], " Correlation  Coefficient  :  -    (missing: no spread in the 1st series) ");
    // The covariance is still printed, as 0 with a constant column.
    EXPECT_EQ(ws.ResultLines[19], " Covariance  : 0.0000");
    EXPECT_EQ(ws.ResultLines[20], " Determination Coefficient :  - ");
    auto mp = std::find(ws.ResultLines.begin(), ws.ResultLines.end(),
                        " Morgan-Pitman test (p=0.05) (paired test for the same variances): ");
    ASSERT_NE(mp, ws.ResultLines.end());
    EXPECT_EQ(*(mp + 1), ":     T =  - ,  Tcrit_97.5% = 3.182   (missing: no spread in the 1st series) ");
    // The mean of a column without spread is known exactly.
    auto ci = std::find(ws.ResultLines.begin(), ws.ResultLines.end(), "  Confidence Intervals  95% : ");
    ASSERT_NE(ci, ws.ResultLines.end());
    EXPECT_EQ(*(ci + 1), "            Arithm. Mean (1) : (5.000 , 5.000)  ");

    // A single pair: no spread, and the report says so instead of reading
    // deviations that were never computed.
    Series one = own(makeSeries(1961, {2}, {3}));
    ASSERT_TRUE(Charakt_2(one, ws));
    // A single pair takes the same 31-line short form, and its deviations print as 0.0000.
    ASSERT_EQ(ws.ResultLines.size(), 4u + 12u + 15u);
    EXPECT_EQ(ws.ResultLines[3], "Length of the series: 1");
    EXPECT_EQ(ws.ResultLines[5], "            Standard Deviation  : 0.0000");
    EXPECT_EQ(ws.ResultLines[7], "            Coefficient of Variance: 0.00%");
    EXPECT_EQ(ws.ResultLines[9], "            Standard deviation  : 0.0000");
    EXPECT_EQ(ws.ResultLines[14], "   Standard Deviation of Diff.  : 0.0000");

    // Without the gap-free series the trend runs over the series itself.
    ws.ResultLines.clear();
    double mean = 0, sd = 0;
    Series plain = own(makeSeries(1961, {1, 2, 3, 4, 6}));
    // nullptr in place of the gap-free series, with report flag 1: the trend block is written over
    // the series itself.
    ASSERT_TRUE(Charakt1(plain, nullptr, 1, mean, sd, ws));
    auto trend = std::find(ws.ResultLines.begin(), ws.ResultLines.end(), " Linear Regression Model  (x=Time): ");
    ASSERT_NE(trend, ws.ResultLines.end());
    // Least squares of 1, 2, 3, 4, 6 on 1..5: b1 = 12/10, b0 = 3.2 - 1.2 x 3.
    EXPECT_EQ(*(trend + 1), "     (y=b0+b1*x):  y = -0.4000+1.2000*x   ");

    // An empty pair makes Charakt return false, and the last result line says why.
    Series empty = own(makeSeries(1961, {}, {}));
    ws.ResultLines.clear();
    EXPECT_FALSE(Charakt(1, 1, empty, m1, m2, sd1, sd2, cov, ws));
    EXPECT_EQ(ws.ResultLines.back(), " Zero length of the series ...");
}

// MissingInTest is already 2 on the report's own workspace, so a series with a missing value
// cannot be reported. A message box appears, false is returned, and nothing else changes.
TEST_F(CharacteristicsTest, SecondRemovalOfMissingValuesIsRefused) {
    Series s = own(makeSeries(1961, {1, M, 3, 4, 5}));
    ws.MissingInTest = 2;
    ws.ResultLines = {"before"};
    // Queues the OK answer for the message box with this text.
    desk.expect(" Cannot work with more than one series with missing values ", platform::Answer::OK);
    EXPECT_FALSE(Charakt_1(s, ws));
    // The earlier result lines are kept, not cleared.
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"before"});
    EXPECT_EQ(ws.MissingInTest, 2);
    // Reset before TearDown.
    ws.MissingInTest = 0;
}

// StatisticsTableOfAllSeries reports each series in slots 1..SeriesCount and joins the reports
// into one table.
TEST_F(CharacteristicsTest, TableOfAllSeriesOfAThreeColumnFile) {
    ws.CurrentFileName = "three.txt";
    ws.SeriesCount = 3;
    ws.SeriesList[1] = own(makeSeries(1981, {4.1, 5.2, 3.3, 6.0, 5.5, 4.8}));
    ws.SeriesList[2] = own(makeSeries(1981, {12, 15, 11, 14, 18, 13}));
    // The fifth year is missing, so this column counts 5 values and takes the smaller n's critical
    // values.
    ws.SeriesList[3] = own(makeSeries(1981, {0.5, 0.9, 0.2, 0.7, M, 0.4}));
    std::vector<std::string> lines;
    ASSERT_TRUE(StatisticsTableOfAllSeries(lines, ws));
    EXPECT_EQ(lines, TABLE_ALL);
    // Without the ":" separators the table ends at the first block.
    EditOutputAll = false;
    // The second call with the same vector must give exactly TABLE_SHORT, so the output is
    // replaced, not appended to.
    ASSERT_TRUE(StatisticsTableOfAllSeries(lines, ws));
    EXPECT_EQ(lines, TABLE_SHORT);
    ws.SeriesCount = 0;
    // With no series the table is refused with false.
    EXPECT_FALSE(StatisticsTableOfAllSeries(lines, ws));
}

// Rows are joined by label: a line one report lacks leaves " - " in its
// column, and a line only a later report has gets its own row under its own
// label, after the line before it.
TEST_F(CharacteristicsTest, TableRowsAreJoinedByLabel) {
    // Builds a table from raw report lines, with no statistics computed, to check how rows are
    // matched by their label.
    AllSeriesTable table;
    // A label is the text up to the ":", which gives A, C, ":" alone and ":" followed by text. The
    // line without ":" gives no row in the output below.
    AddReportToAllSeriesTable({"", "A: 1", ":", ": x", "C: 4", "no colon"}, table);
    AddReportToAllSeriesTable({"", "A: 2", "B:3", ":", ": y", "C: 5"}, table);
    // An empty report still adds a column, with " - " in every row that has cells.
    AddReportToAllSeriesTable({}, table);
    // Each label is followed by 20 spaces in the output.
    const std::string pad(20, ' ');
    // B comes only from the second report and is placed after A, the line before it there; the
    // first column shows " - " for it. The row of ":" alone has no cells.
    EXPECT_EQ(AllSeriesTableOutput(table), (std::vector<std::string>{
                                               "",
                                               "A:" + pad + " 1 ;   2 ;   -  ;   Calculation for all series:  ",
                                               "B:" + pad + " -  ;  3 ;   -  ;  ",
                                               ":" + pad + " ",
                                               ":" + pad + "  x ;   y ;   -  ;  ",
                                               "C:" + pad + " 4 ;   5 ;   -  ;  ",
                                           }));
}

// Monthly and daily data print automatic decimals, annual data fixed ones:
// a report on a workspace that is not the one on screen prints the numbers
// of its own data's mode, the same lines as when those data are on screen.
TEST_F(CharacteristicsTest, NumbersTakeTheFormOfTheDataReportedOnNotOfTheScreen) {
    // Values in thirds, sevenths and elevenths, whose printed form differs between automatic and
    // fixed decimals.
    std::vector<double> xs(40), ys(40);
    for (int i = 0; i < 40; ++i) {
        xs[size_t(i)] = 5.0 + (i % 7) / 3.0;
        ys[size_t(i)] = 4.0 + (i % 5) / 7.0 + i / 11.0;
    }
    // One single series and one pair built from the same 40 values, with the first column shared.
    Series single = own(makeSeries(1961, xs));
    Series pair = own(makeSeries(1961, xs, ys));
    struct Case {
        const char* name;
        uint8_t mode, screenMode;
        Series series;
    };
    // Each case reports data of one mode while the screen holds another: 11 and 31 are monthly and
    // daily single series, 12 monthly pairs, and 1 and 2 annual data.
    const Case cases[] = {
        {"monthly single series, annual on screen", 11, 1, single},
        {"annual single series, monthly on screen", 1, 11, single},
        {"monthly differences, annual on screen", 12, 2, pair},
        {"daily single series, annual on screen", 31, 1, single},
    };
    // The program's global workspace. Its fields are saved here and restored at the end, since it
    // outlives the test.
    Workspace& screen = ProgramWorkspace();
    const uint8_t savedMode = screen.SeriesMode, savedKind = screen.FileKind;
    const std::string savedName = screen.CurrentFileName, savedFirst = screen.PairFirstFile,
                      savedSecond = screen.PairSecondFile;
    // Sets the same mode and kind on w, then reports the series on it as single or pair according
    // to IsSingleMode.
    auto report = [&](Workspace& w, uint8_t mode, Series series) {
        w.SeriesMode = mode;
        w.FileKind = mode;
        w.CurrentFileName = "m.txt";
        w.PairFirstFile = "a.txt";
        w.PairSecondFile = "b.txt";
        std::vector<std::string> lines;
        // Either report writes into lines, not into w.ResultLines.
        EXPECT_TRUE(IsSingleMode(mode) ? Charakt_1(series, lines, w) : Charakt_2(series, lines, w));
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen holds another mode than the data reported.
        screen.SeriesMode = c.screenMode;
        Workspace other;
        const std::vector<std::string> offScreen = report(other, c.mode, c.series);
        ASSERT_FALSE(offScreen.empty());
        // The off-screen report leaves the screen's mode alone.
        EXPECT_EQ(screen.SeriesMode, c.screenMode);
        // Reporting the same data on the screen's own workspace gives the same lines.
        EXPECT_EQ(offScreen, report(screen, c.mode, c.series));
        // The two forms really differ on these data.
        Workspace inScreensMode;
        EXPECT_NE(report(inScreensMode, c.screenMode, c.series), offScreen);
    }
    // Restores the screen workspace's fields that the loop changed.
    screen.SeriesMode = savedMode;
    screen.FileKind = savedKind;
    screen.CurrentFileName = savedName;
    screen.PairFirstFile = savedFirst;
    screen.PairSecondFile = savedSecond;
}

namespace {

// The number after the label of the first report line that starts with it.
double NumberAfter(const std::vector<std::string>& lines, const std::string& label) {
    // Scans in order, so when a label starts several lines the first one is used.
    for (const std::string& line : lines)
        if (line.rfind(label, 0) == 0) {
            std::istringstream in(line.substr(label.size()));
            // 1e300 stays if no number can be read; it is far from any expected value, so the
            // caller's EXPECT_NEAR fails.
            double v = 1e300;
            in >> v;
            return v;
        }
    // When no line starts with label, the test fails, and the 1e300 returned makes the caller's
    // check fail too.
    ADD_FAILURE() << "no line " << label;
    return 1e300;
}

// Returns a pointer into lines, valid only while that vector lives, or null when no line starts
// with start.
const std::string* LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return &line;
    return nullptr;
}

} // namespace

// A constant series and a series of missing values only: every statistic
// that needs spread or values shows " - " and carries no verdict; nothing
// prints the missing-value code or a negative count.
TEST_F(CharacteristicsTest, StatisticsThatCannotBeComputedShowADashAndNoVerdict) {
    // 30 equal values: every statistic that needs spread shows " - ", while the critical values
    // still print, taken for n = 30.
    ws.CurrentFileName = "flat.txt";
    Series flat = own(makeSeries(1961, std::vector<double>(30, 7.5)));
    ASSERT_TRUE(Charakt_1(flat, ws));
    // Copied because the next Charakt_1 call replaces ws.ResultLines.
    const std::vector<std::string> constant = ws.ResultLines;
    // The degrees of freedom are 28 = 30 - 2, and Tkrit 2.048 is the t value for 28 of them. The
    // dash's reason names the equal values.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {":      D=", ":      D=  - "},
        {":     r1 =", ":     r1 =  -  <? r1(Tg_95%) = 0.266"},
        {":     V =", ":     V =  -  >? V(Tg_95%) = 1.469"},
        {":    rs =", ":    rs =  - ,  t =  -  <? Tkrit_97.5% = 2.048   (missing: all values equal) "},
        {":        Degrees of Freedom:", ":        Degrees of Freedom: 28"},
        {":    t =", ":    t =  -  <? Tkrit_95% = 0.253   (missing: all values equal) "},
        {" Standard Deviation :", " Standard Deviation : 0.0000"},
    };
    for (const auto& [start, line] : expected) {
        const std::string* found = LineStarting(constant, start);
        ASSERT_NE(found, nullptr) << start;
        EXPECT_EQ(*found, line);
    }
    // No verdict word and no missing-value marker may appear on any line.
    for (const std::string& line : constant) {
        EXPECT_EQ(line.find("out"), std::string::npos) << line;
        EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
        EXPECT_EQ(line.find("-999"), std::string::npos) << line;
    }

    ws.CurrentFileName = "gaps.txt";
    // Six missing values, so the report has no value at all.
    Series none = own(makeSeries(1961, std::vector<double>(6, M)));
    ASSERT_TRUE(Charakt_1(none, ws));
    const std::vector<std::string> empty = ws.ResultLines;
    for (const auto& [start, line] : std::vector<std::pair<std::string, std::string>>{
             {" Arithmetic Mean :", " Arithmetic Mean :  - "},
             {" Standard Deviation :", " Standard Deviation :  - "},
             {" Variance ", " Variance               :  - "},
             {" Maximal Value :", " Maximal Value :  - "},
             {" Median ", " Median               :  - "},
             {":      D=", ":      D=  - "},
             {":        Degrees of Freedom:", ":        Degrees of Freedom:  - "}}) {
        const std::string* found = LineStarting(empty, start);
        ASSERT_NE(found, nullptr) << start;
        EXPECT_EQ(*found, line);
    }
    for (const std::string& line : empty) {
        EXPECT_EQ(line.find("(out"), std::string::npos) << line;
        EXPECT_EQ(line.find("-999"), std::string::npos) << line;
        // With n = 0, degrees of freedom n - 2 would print -2; the report must show " - " instead.
        EXPECT_EQ(line.find("-2"), std::string::npos) << line;
    }
}

// "Trend /10 years" is the change over ten years of the series' own time:
// series rising a known amount a year give ten times that amount whether a
// year holds one value, twelve months, 31 day rows or 365.25 dated days,
// also over a gap that keeps its place.
TEST_F(CharacteristicsTest, TrendPerTenYearsCountsTheSeriesOwnTime) {
    // Each case rises by perYear for each year of its own time, with stepsPerYear steps to a year.
    struct Case {
        std::string name;
        uint8_t mode;
        bool dates;
        double stepsPerYear;
        int count;
        double perYear;
    };
    // Monthly: 0.5 a year is 0.5/12 a step, which gives 5 over ten years. Daily series have 31
    // rows a year, and dated series count 365.25 days a year.
    const std::vector<Case> cases = {
        {"annual", 1, false, 1.0, 40, 0.3},
        {"monthly", 11, false, 12.0, 240, 0.5},
        {"daily", 31, false, 31.0, 310, -0.2},
        {"dated", 1, true, 365.25, 800, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = c.mode;
        ws.FileKind = c.mode == 1 ? 1 : c.mode;
        ws.DateSeries = c.dates;
        ws.FirstDateValue = 40000;
        ws.FirstDateDay = 1;
        ws.CurrentFileName = c.name + ".txt";
        // value = 10 + perYear * (time in years since the first value)
        std::vector<double> v;
        // Step i lies i / stepsPerYear years after the first, so the value changes by perYear each
        // year.
        for (int i = 0; i < c.count; ++i) v.push_back(10.0 + c.perYear * i / c.stepsPerYear);
        // A stretch of missing values: the values after it keep their time.
        for (int i = c.count / 4; i < c.count / 4 + c.count / 10; ++i) v[size_t(i)] = M;
        // The missing stretch starts at count/4 and runs count/10 steps, for example steps 10..13
        // of the 40 annual values. Dated series start at 1, the others at 1981.
        Series s = own(makeSeries(c.dates ? 1 : 1981, v));
        ASSERT_TRUE(Charakt_1(s, ws));
        // 0.0006 allows for the three decimals printed.
        EXPECT_NEAR(NumberAfter(ws.ResultLines, "     Trend /10 years:"), 10.0 * c.perYear, 0.0006);
    }
    ws.DateSeries = false;
}

namespace {

// The line that follows the first line equal to heading.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& heading) {
    const auto at = std::find(lines.begin(), lines.end(), heading);
    // Fails the test when the heading is absent or is the last line; the empty string returned
    // then fails the caller's comparison too.
    if (at == lines.end() || at + 1 == lines.end()) {
        ADD_FAILURE() << "no line after " << heading;
        return {};
    }
    return *(at + 1);
}

} // namespace

// A pair whose columns or differences have no spread (but for the rounding
// of binary reals), or whose correlation is exact: no statistic of the
// report is a number of a substitute or of rounding residue (T = 4.4E+15,
// F = 9.4E+30, -999, a correlation cut to 0.99); each one that cannot be
// computed shows " - " and why, with no verdict; what can be computed is.
TEST_F(CharacteristicsTest, PairsWithoutSpreadOrWithExactCorrelation) {
    // Pair cases with no spread or an exact correlation. Each case checks the line after given
    // headings, lines found anywhere, and rules that hold on every line.
    ws.SeriesMode = 2;
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    std::vector<double> reference;
    // (i * 37) % 23 / 10 + 8 gives values from 8.0 to 10.2 in a scrambled order, with spread.
    for (int i = 0; i < 30; ++i) reference.push_back(double((i * 37) % 23) / 10.0 + 8.0);
    // The reference shifted by c: every difference is c up to rounding, and the correlation is 1.
    auto plus = [&reference](double c) {
        std::vector<double> y;
        for (double v : reference) y.push_back(v + c);
        return y;
    };
    // Constant columns; five against seven is constant on both sides.
    const std::vector<double> flat(30, 0.7), five(30, 5.0), seven(30, 7.0);
    const std::string paired = " T-test for Paired Values  (p=0.05) (paired test for the same averages): ";
    const std::string correlationT = " T-test for Correlation Coefficient (p=0.05) : ";
    const std::string morgan = " Morgan-Pitman test (p=0.05) (paired test for the same variances): ";
    const std::string bradley = " Bradley & Blackwood test (paired test for the same averages and variances): ";
    const std::string spearman = " Spearman Rank Correlation Coefficient (p=0.05) : ";
    const std::string twoSamples = " Two Independent(!) Samples Test (p=0.05): ";
    const std::string regression = " Linear Regression Model:  ";
    // Reason appended where a test needs the correlation to lie strictly between -1 and 1.
    const std::string exact = "   (missing: the correlation is exact, no test) ";
    struct Case {
        const char* name;
        std::vector<double> first, second;
        std::vector<std::pair<std::string, std::string>> after;  // heading, the line after it
        std::vector<std::string> lines;                          // lines the report holds
    };
    // n = 30 fixes the critical values: Tcrit 2.048 for 28 = n - 2 degrees of freedom, 2.045 for
    // the paired test's 29 = n - 1, and Levene's d.f. 1 and 58 = 2n - 2. In the last case, -8.3567
    // is 0.7 minus the reference mean 9.0567.
    const std::vector<Case> cases = {
        {"second = first + 0.7",
         reference,
         plus(0.7),
         {{correlationT, ":     T =  - ,  Tcrit_97.5% = 2.048,  p-value= - " + exact},
          {paired, ":     T =  - ,  Tcrit_97.5% = 2.045   (missing: all differences equal) "},
          {morgan, ":     T =  - ,  Tcrit_97.5% = 2.048" + exact},
          {bradley, ":     R = 0.000,  F =  -   (unbounded: no residual spread)  ( Fcrit(2, 28) )"},
          {spearman, ":     R = 1.0000 <? Rcrit_95% = 0.361   (out)"}},
         {"   Standard Deviation of Diff.  : 0.0000",
          "  Kolmogorov-Smirnov test for Normal Distribution:  D=  -    (missing: all differences equal) ",
          " Correlation  Coefficient  : 1.0000"}},
        {"second = first + 2.5",
         reference,
         plus(2.5),
         {{paired, ":     T =  - ,  Tcrit_97.5% = 2.045   (missing: all differences equal) "},
          {regression, "   (y=b0+b1*x): 2.5000+1.0000*x"}},
         {" Arithm. Mean of Differences (2-1 series): 2.5000",
          "  Kolmogorov-Smirnov test for Normal Distribution:  D=  -    (missing: all differences equal) "}},
        {"both columns constant",
         five,
         seven,
         {{spearman, ":     R =  -  <? Rcrit_95% = 0.361   (missing: no spread in either series) "},
          {twoSamples, ":    T =  -   (Tcrit_97.5% = 2.001),  F =  -    (missing: no spread in either series) "},
          {regression, "   (y=b0+b1*x):  -    (missing: no spread in the 1st series) "}},
         {" Correlation  Coefficient  :  -    (missing: no spread in either series) ",
          "      If not F-test: T =  -    (missing: no spread in either series) ",
          "     Levene's test: F =  -  (d.f. 1,58, Fcrit_97.5% = 4.005)   (missing: no spread in either series) ",
          "            Arithm. Mean (1) : (5.000 , 5.000)  "}},
        {"constant first column",
         flat,
         reference,
         {{spearman, ":     R =  -  <? Rcrit_95% = 0.361   (missing: no spread in the 1st series) "},
          {morgan, ":     T =  - ,  Tcrit_97.5% = 2.048   (missing: no spread in the 1st series) "},
          {paired, ":     T = 67.002,  Tcrit_97.5% = 2.045 (out)"}},
         {" Determination Coefficient :  - ",
          " Corr. Coef. of the First Differences :  -    (missing: first differences without spread) ",
          "     Levene's test: F = 89.026 (d.f. 1,58, Fcrit_97.5% = 4.005)"}},
        {"constant second column",
         reference,
         flat,
         {{correlationT, ":     T =  - ,  Tcrit_97.5% = 2.048,  p-value= -    (missing: no spread in the 2nd series) "},
          {regression, "   (y=b0+b1*x): 0.7000+0.0000*x"}},
         {"   Index of Determination (Correlation):  -    (missing: no spread in the 2nd series) ",
          " Arithm. Mean of Differences (2-1 series): -8.3567"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Series s = own(makeSeries(1961, c.first, c.second));
        ASSERT_TRUE(Charakt_2(s, ws));
        // A reference, not a copy: the next case's report replaces these lines, but each case
        // reads them before that.
        const std::vector<std::string>& report = ws.ResultLines;
        for (const auto& [heading, line] : c.after) EXPECT_EQ(LineAfter(report, heading), line);
        for (const std::string& line : c.lines)
            EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
        // On every line: no missing-value marker, no exponent form such as a huge T or F, and no
        // verdict on a line that gives a reason.
        for (const std::string& line : report) {
            EXPECT_EQ(line.find("-999"), std::string::npos) << line;
            EXPECT_EQ(line.find("E+"), std::string::npos) << line;
            if (line.find("(missing") != std::string::npos) {
                EXPECT_EQ(line.find("(out)"), std::string::npos) << line;
                EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
            }
        }
    }
}

// Values equal but for rounding (a candidate minus its reference that is
// the candidate plus 0.7, worked value by value) are equal: no spread, no
// skew, one extreme in every year, no normality test and no trend; values
// exactly on a line have a trend and no test of it.
TEST_F(CharacteristicsTest, OneSeriesEqualButForRoundingOrOnALine) {
    // Eight differences that equal -0.7 only up to rounding must be reported as constant. A series
    // lying exactly on a line must get a trend but no t-test.
    ws.CurrentFileName = "d.txt";
    std::vector<double> differences;
    for (int i = 0; i < 8; ++i) {
        // x - (x + 0.7) is -0.7 up to the rounding of x + 0.7, and that rounding differs between
        // the i.
        const double x = 1.3 * i + 0.1;
        differences.push_back(x - (x + 0.7));
    }
    ASSERT_FALSE(std::all_of(differences.begin(), differences.end(),
                             [&](double d) { return d == differences[0]; }));  // the fixture is what it claims
    Series s = own(makeSeries(1961, differences));
    ASSERT_TRUE(Charakt_1(s, ws));
    const std::vector<std::string> lines = ws.ResultLines;
    // Once rounding is ignored, every year ties for both extremes.
    const std::string years = "1961,1962,1963,1964,1965,1966,1967,1968";
    for (const std::string& expected :
         {std::string(" Standard Deviation : 0.0000"), std::string(" Coefficient of Skew     :  - "),
          std::string(" Coefficient of Kurtosis :  - "), " Maximal Value : -0.7   (Year: " + years + ")",
          " Minimal Value  : -0.7   (Year: " + years + ")", std::string(" Outliers             : /"),
          std::string(":      D=  - ")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // A series with no spread gets no regression block at all.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), " Linear Regression Model  (x=Time): "), lines.end());

    // Differences with spread, whose highest and lowest values recur in
    // several years but for the rounding of the subtraction: every year of
    // an extreme is named.
    const std::vector<double> candidate = {8.7, 9.1, 7.3, 10.2, 6.9, 8.8, 9.5, 7.7, 8.1, 9.9, 10.6, 7.2};
    // Candidate minus reference is 0.7 in nine years and 0.8 in 1964, 1966 and 1969 (positions 4,
    // 6 and 9).
    const std::vector<double> reference = {8.0, 8.4, 6.6, 9.4, 6.2, 8.0, 8.8, 7.0, 7.3, 9.2, 9.9, 6.5};
    std::vector<double> rounded;
    for (size_t i = 0; i < candidate.size(); ++i) rounded.push_back(candidate[i] - reference[i]);
    ASSERT_NE(rounded[3], rounded[5]);  // both 0.8 but for rounding
    Series steps = own(makeSeries(1961, rounded));
    ASSERT_TRUE(Charakt_1(steps, ws));
    for (const std::string& expected : {std::string(" Maximal Value : 0.8   (Year: 1964,1966,1969)"),
                                        std::string(" Minimal Value  : 0.7   (Year: 1961,1962,1963,1965,1967,1968,"
                                                    "1970,1971,1972)")})
        EXPECT_NE(std::find(ws.ResultLines.begin(), ws.ResultLines.end(), expected), ws.ResultLines.end())
            << expected;

    std::vector<double> linear;
    // 0.1 (i + 1) lies exactly on y = 0 + 0.1 x with x = 1..30. Ten years give 1.000, and the zero
    // residuals leave no T.
    for (int i = 0; i < 30; ++i) linear.push_back(0.1 * (i + 1));
    Series line = own(makeSeries(1961, linear));
    ASSERT_TRUE(Charakt_1(line, ws));
    // The T-test line shows " - ", and a later line gives the reason instead of a verdict.
    EXPECT_EQ(LineAfter(ws.ResultLines, "     (y=b0+b1*x):  y = 0.0000+0.1000*x   "),
              "       T-test  for Coefficient b1 :  T= - ");
    EXPECT_NE(std::find(ws.ResultLines.begin(), ws.ResultLines.end(), "       :  (missing: all values on the line) "),
              ws.ResultLines.end());
    EXPECT_NE(std::find(ws.ResultLines.begin(), ws.ResultLines.end(), "     Trend /10 years:  1.000 "),
              ws.ResultLines.end());
}

namespace {

// The cells of a table row: the texts between the label's ":" and each
// " ;  " that ends one.
size_t CellsOf(const std::string& row) {
    // Counts the " ;  " occurrences. Each cell ends with one, the last cell included, so a row of
    // three cells gives 3 and a separator row gives 0.
    size_t count = 0;
    // Searching again from at + 1 finds each separator once.
    for (size_t at = row.find(" ;  "); at != std::string::npos; at = row.find(" ;  ", at + 1)) ++count;
    return count;
}

} // namespace

// A constant column has no regression block, a short one a line of limits
// the others lack: still every row of the table holds one cell per series,
// in its column, under its own label.
TEST_F(CharacteristicsTest, TableOfAllSeriesKeepsEveryValueInItsRowAndColumn) {
    // A constant column lacks blocks the other columns have, yet the table must keep every cell in
    // its own column.
    ws.CurrentFileName = "cols.txt";
    const std::vector<double> a = {4.1, 5.2, 3.3, 6.0, 5.5, 4.8, 5.1, 4.4};
    const std::vector<double> b = {12, 15, 11, 14, 18, 13, 16, 19};
    const std::vector<double> flat(8, 2.5);
    // The constant column is put first and then last, so a block it lacks could shift the columns
    // after it or show in the wrong place before it.
    for (bool flatFirst : {true, false}) {
        SCOPED_TRACE(flatFirst ? "constant first column" : "constant last column");
        ws.SeriesCount = 3;
        ws.SeriesList[1] = own(makeSeries(1981, flatFirst ? flat : a));
        ws.SeriesList[2] = own(makeSeries(1981, flatFirst ? a : b));
        ws.SeriesList[3] = own(makeSeries(1981, flatFirst ? b : flat));
        std::vector<std::string> table;
        ASSERT_TRUE(StatisticsTableOfAllSeries(table, ws));
        ASSERT_GT(table.size(), 40u);
        // Row 0 is the empty first line; every other row has either no cells or one per series.
        for (size_t i = 1; i < table.size(); ++i) {
            const size_t cells = CellsOf(table[i]);
            EXPECT_TRUE(cells == 0 || cells == 3) << table[i];
        }
        const std::string* trend = LineStarting(table, "     Trend /10 years:");
        ASSERT_NE(trend, nullptr);
        const std::string* r1 = LineStarting(table, "  Serial Correlation Coefficient  r1 :");
        ASSERT_NE(r1, nullptr);
        // The constant column's trend is " - " in its own column. Series a's trend reads 0.667 and
        // b's 7.619 over ten years.
        if (flatFirst) {
            EXPECT_EQ(*trend, "     Trend /10 years:   -  ;    0.667  ;    7.619  ;  ");
        } else {
            EXPECT_EQ(*trend, "     Trend /10 years:    0.667  ;    7.619  ;   -  ;  ");
        }
        // The r1 row must hold no text of the Von Neumann row below it.
        EXPECT_EQ(r1->find("V ="), std::string::npos) << *r1;
    }

    // Twelve months of a daily file, one of them short (a line of limits
    // of the standard deviation) and one without spread.
    ws.SeriesMode = 31;
    // Twelve month series of a daily file with 310 values each, except 140 in month 2 and all
    // zeros in month 7.
    ws.FileKind = 31;
    ws.SeriesCount = 12;
    for (int k = 1; k <= 12; ++k) {
        std::vector<double> v;
        const int count = k == 2 ? 140 : 310;
        for (int i = 0; i < count; ++i) v.push_back(k == 7 ? 0.0 : double((i * 13 + k) % 17) + 0.1 * (i % 5));
        ws.SeriesList[k] = own(makeSeries(1961, v));
    }
    std::vector<std::string> table;
    ASSERT_TRUE(StatisticsTableOfAllSeries(table, ws));
    ASSERT_GT(table.size(), 40u);
    // Each row has either no cells or twelve.
    for (size_t i = 1; i < table.size(); ++i) {
        const size_t cells = CellsOf(table[i]);
        EXPECT_TRUE(cells == 0 || cells == 12) << table[i];
    }
    // Both the standard-deviation limits row and the determination row must be present in the
    // joined table.
    const std::string* limits = LineStarting(table, "           Standard Dev.:");
    ASSERT_NE(limits, nullptr);
    const std::string* index = LineStarting(table, "     Index of Determination (Correlation):");
    ASSERT_NE(index, nullptr);
}
