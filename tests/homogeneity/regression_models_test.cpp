// The regression models: polynomial on the positions with its band, the
// multiple regression with missing values, and the stepwise F tests.

#include "core/least_squares.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"
#include "homogeneity/regression_models.h"
#include "core/stat_test_util.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::HomeTest;
using platform::Answer;

// Fixture whose tests each run on their own Workspace, with one spare Series and one
// RegressionResult shared by the steps of a test; the regression calls read their data from ws,
// never from the workspace on screen.
class RegressionModels : public HomeTest {
protected:
    void SetUp() override {
        // The base setup runs first so that these globals and names are set on top of it, not
        // overwritten by it.
        HomeTest::SetUp();
        Dec_Places = 2;
        ws.CurrentFileName = "stations.txt";
    }
    void TearDown() override {
        // Loaded series sit in slots 1 to SeriesCount, so only those are freed; the count is reset
        // before the base teardown.
        ZrusFrontu(series);
        for (int32_t i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // Slot 0 stays unused: columns go to slots 1..n in order, so {y, x1, x2} makes y series 1, x1
    // series 2 and x2 series 3, with SeriesCount 3.
    void Load(const std::vector<std::vector<double>>& columns) {
        ws.SeriesCount = int32_t(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) ws.SeriesList[i + 1] = stat_test::MakeSeries(columns[i]);
    }
    // Walks from the node after the head, so the head's own pair is left out, and a null series
    // gives an empty list; coefficient and fitted series are read this way as plain pairs.
    static std::vector<ValuePair> Nodes(Series s) {
        std::vector<ValuePair> v;
        for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back({n->X, n->Y});
        return v;
    }
    // Whole-line match only: a line that merely starts with l does not count.
    static bool Has(const std::vector<std::string>& lines, const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    }
    Workspace ws;  // the data of the test, not those on screen
    Series series = nullptr;
    RegressionResult r;
};

// The values are 2 + 0.5 p plus a residue of 0.1, 0.2, 0 repeating (mean 0.1), so a fit on
// positions gives a slope near 0.5 and an intercept near 2.1, while a fit on the years 1961..
// would give an intercept far from 2.1.
TEST_F(RegressionModels, PolynomialOnTimeUsesThePositions) {
    std::vector<double> v;
    for (int i = 1; i <= 30; ++i) v.push_back(2.0 + 0.5 * i + ((i * 7) % 3) * 0.1);
    series = stat_test::MakeSeries(v, 1961);
    ASSERT_EQ(PolynomialRegression(0, 1, series, r, ws), RegressionOutcome::Done);
    ASSERT_TRUE(r.Fitted);
    // The coefficients come back as the X of the nodes of AuxValues, b0 first, one node per power.
    const std::vector<ValuePair> b = Nodes(r.Series_.AuxValues.get());
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[1].X, 0.5, 0.01);   // per position, not per year
    EXPECT_NEAR(b[0].X, 2.1, 0.1);    // the value before position 1, not before year 0
    // The data against time, the fitted values per time.
    EXPECT_EQ(Nodes(r.Series_.TestValues.get())[0].X, 1961.0);
    EXPECT_EQ(Nodes(r.Series_.FittedValues.get()).size(), 30u);
    // The report opens with an empty line, holds a "Results:" line, and no line of it begins with
    // a dot.
    EXPECT_EQ(r.Memo.front(), "");
    EXPECT_TRUE(Has(r.Memo, "Results:"));
    EXPECT_EQ(r.Memo.end(), std::find_if(r.Memo.begin(), r.Memo.end(),
                                         [](const std::string& l) { return !l.empty() && l[0] == '.'; }));
}

// The least-squares polynomial of y on x over the points whose y is
// present, solved here from its normal equations by elimination on x
// centred at its mean: the figures the fits on time are checked against.
// Returns b0..b(degree) of the polynomial in x itself.
std::vector<double> IndependentPolynomial(const std::vector<double>& x, const std::vector<double>& y, int degree) {
    // m coefficients for the given degree: 2 for a line, 3 for a parabola.
    const size_t m = size_t(degree) + 1;
    // The centre c is the mean position over the present values only, so the gap shifts it;
    // centring keeps the sums of powers small for positions up to 241.
    double c = 0.0, n = 0.0;
    for (size_t k = 0; k < x.size(); ++k)
        if (y[k] != Missing_Values) { c += x[k]; n += 1.0; }
    c /= n;
    // Augmented normal-equation matrix: m rows of m sums of products of powers of (x - c), plus
    // the sum of power times y in column m.
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
    for (size_t k = 0; k < x.size(); ++k) {
        if (y[k] == Missing_Values) continue;
        std::vector<double> p(m, 1.0);
        for (size_t j = 1; j < m; ++j) p[j] = p[j - 1] * (x[k] - c);
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j) a[i][j] += p[i] * p[j];
            a[i][m] += p[i] * y[k];
        }
    }
    // Gauss-Jordan elimination with partial pivoting: the largest entry at or below the diagonal
    // in column i is swapped up, then column i is cleared in every other row, leaving a diagonal
    // system.
    for (size_t i = 0; i < m; ++i) {
        size_t best = i;
        for (size_t r = i + 1; r < m; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[best][i])) best = r;
        std::swap(a[i], a[best]);
        for (size_t r = 0; r < m; ++r) {
            if (r == i) continue;
            const double f = a[r][i] / a[i][i];
            // Starts at column i because the columns left of i are already zero in the pivot row.
            for (size_t j = i; j <= m; ++j) a[r][j] -= f * a[i][j];
        }
    }
    std::vector<double> centred(m);
    for (size_t i = 0; i < m; ++i) centred[i] = a[i][m] / a[i][i];
    // Back from powers of (x - c) to powers of x.
    std::vector<double> b(m, 0.0);
    // Expands each (x - c)^i by the binomial theorem; binom steps C(i, j) to C(i, j+1). For i = 2,
    // c = 3 the terms are 9, -6 and 1, that is x^2 - 6x + 9.
    for (size_t i = 0; i < m; ++i) {
        double binom = 1.0;
        for (size_t j = 0; j <= i; ++j) {
            b[j] += centred[i] * binom * std::pow(-c, double(i - j));
            binom = binom * double(i - j) / double(j + 1);
        }
    }
    return b;
}

// Horner's scheme from the highest coefficient: b = {1, 2, 3} at x = 2 gives 3, then 8, then 17 =
// 1 + 2*2 + 3*4.
double PolynomialAt(const std::vector<double>& b, double x) {
    double v = 0.0;
    for (size_t j = b.size(); j-- > 0;) v = v * x + b[j];
    return v;
}

// The polynomial on time over a gap fits each value at its own position:
// lines and parabolas in time leave no residuals, noisy values give the
// least squares worked out here on the positions of the series, and the
// fitted values, residuals and band stand at the times of their values,
// missing where the data are; annual, and monthly from July.
TEST_F(RegressionModels, PolynomialOnTimeOverAGapFitsEachValueAtItsTime) {
    // mode 1 steps one year per position, mode 11 a twelfth of a year, as the time checks below
    // assume.
    struct Case {
        const char* name;
        uint8_t mode;
        double first;       // time of the first value
        int n;              // values, gap included
        int gapFrom, gapTo; // 1-based positions missing
        int degree;
        double (*value)(int p);
        bool exact;         // on the curve: no residuals
    };
    const Case cases[] = {
        {"line 1901-2000 without 1931-1960", 1, 1901, 100, 31, 60, 1, [](int p) { return p / 10.0; }, true},
        {"parabola without 1931-1960", 1, 1901, 100, 31, 60, 2,
         [](int p) { return 5.0 + 0.02 * p - 0.0003 * p * p; }, true},
        {"noisy line with a gap", 1, 1901, 100, 31, 60, 1,
         [](int p) { return 3.0 + 0.04 * p + std::sin(p * 1.9); }, false},
        {"noisy parabola with a gap", 1, 1951, 60, 5, 24, 2,
         [](int p) { return 1.0 - 0.1 * p + 0.004 * p * p + 0.5 * std::cos(p * 2.3); }, false},
        {"monthly from July without 120 months", 11, 1961.5, 241, 61, 180, 1,
         [](int p) { return 10.0 + 0.015 * (p - 1); }, true},
        {"noisy monthly from July with a gap", 11, 1961.5, 241, 61, 180, 2,
         [](int p) { return 10.0 + 0.01 * p + 0.3 * std::sin(p * 0.7); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.SeriesMode = c.mode;
        std::vector<double> x, y;
        // x holds positions 1..n, not times, so the independent fit gives coefficients per
        // position, which is what the function under test is expected to return.
        for (int p = 1; p <= c.n; ++p) {
            x.push_back(p);
            y.push_back(p >= c.gapFrom && p <= c.gapTo ? Missing_Values : c.value(p));
        }
        series = stat_test::MakeSeries(y, c.first);
        ASSERT_EQ(PolynomialRegression(0, c.degree, series, r, ws), RegressionOutcome::Done);
        ASSERT_TRUE(r.Fitted);
        // Values outside the gap: 100 - 30 = 70 for the annual cases, 241 - 120 = 121 for the
        // monthly ones.
        const int present = c.n - (c.gapTo - c.gapFrom + 1);
        EXPECT_EQ(r.Cases, present);

        const std::vector<double> want = IndependentPolynomial(x, y, c.degree);
        const std::vector<ValuePair> b = Nodes(r.Series_.AuxValues.get());
        ASSERT_EQ(b.size(), want.size());
        // Tolerance relative to the size of each coefficient, with a floor of 1e-8 for those near
        // zero.
        for (size_t j = 0; j < b.size(); ++j)
            EXPECT_NEAR(b[j].X, want[j], 1e-8 * (1.0 + std::fabs(want[j]))) << "b" << j;

        // Each fitted node carries the estimate in X and the residual in Y; both are the missing
        // code inside the gap.
        const std::vector<ValuePair> fitted = Nodes(r.Series_.FittedValues.get());
        ASSERT_EQ(fitted.size(), size_t(c.n));
        // The head of the fitted series carries the time of the first value.
        EXPECT_EQ(r.Series_.FittedValues.get()->X, c.first);
        for (int p = 1; p <= c.n; ++p) {
            const ValuePair f = fitted[size_t(p - 1)];
            if (y[size_t(p - 1)] == Missing_Values) {
                EXPECT_EQ(f.X, Missing_Values) << p;
                EXPECT_EQ(f.Y, Missing_Values) << p;
                continue;
            }
            const double e = PolynomialAt(want, p);
            EXPECT_NEAR(f.X, e, 1e-8) << p;
            EXPECT_NEAR(f.Y, y[size_t(p - 1)] - e, 1e-8) << p;
            if (c.exact) {
                EXPECT_NEAR(f.Y, 0.0, 1e-9) << p;
            }
        }
        // The band lies at the time of each value, around its estimate.
        const std::vector<ValuePair> up = Nodes(r.Series_.UpperBand.get());
        ASSERT_EQ(up.size(), size_t(c.n));
        const double steps = c.mode == 11 ? 12.0 : 1.0;
        // Checked at both ends and on both sides of the gap; for the monthly cases position 241
        // lies at 1961.5 + 240 / 12 = 1981.5.
        for (int p : {1, c.gapFrom - 1, c.gapTo + 1, c.n}) {
            EXPECT_NEAR(up[size_t(p - 1)].X, c.first + (p - 1) / steps, 1e-9) << p;
            EXPECT_GE(up[size_t(p - 1)].Y, fitted[size_t(p - 1)].X - 1e-9) << p;
        }
        // Index gapFrom is position gapFrom + 1, which lies inside the gap, for instance position
        // 32 of the gap 31..60.
        EXPECT_EQ(up[size_t(c.gapFrom)].Y, Missing_Values);
        const std::vector<ValuePair> data = Nodes(r.Series_.TestValues.get());
        ASSERT_EQ(data.size(), size_t(c.n));
        EXPECT_NEAR(data.back().X, c.first + (c.n - 1) / steps, 1e-9);
        // The loop refills series on every case, so each case frees its own.
        ZrusFrontu(series);
    }
}

// Values without spread have no determination coefficient, no F and no t:
// those show "-"; the variances are 0 and the coefficients stand. A line
// in time without noise keeps its determination coefficient of 1 but has
// no F and no t. No number of rounding residue appears.
TEST_F(RegressionModels, PolynomialOfValuesWithoutSpreadShowsDashes) {
    struct Case { const char* name; std::vector<double> v; int degree; bool constant; };
    std::vector<double> flat(30, 5.0), zeros(30, 0.0), big(30, 1.5e6), residue, line;
    // Odd places hold 0.3, even places 0.1 + 0.2, which differs from 0.3 only by rounding residue.
    for (int i = 0; i < 30; ++i) residue.push_back(i % 2 ? 0.3 : 0.1 + 0.2);
    // At position p the value is 2 + 0.25 (p - 1) = 1.75 + 0.25 p, which is why its b0 is expected
    // to be 1.75.
    for (int i = 0; i < 30; ++i) line.push_back(2.0 + 0.25 * i);
    const Case cases[] = {
        {"5.0", flat, 1, true}, {"5.0 degree 2", flat, 2, true}, {"zeros", zeros, 1, true},
        {"1.5e6", big, 3, true}, {"0.3 and 0.1 + 0.2", residue, 1, true}, {"a line in time", line, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        series = stat_test::MakeSeries(c.v, 1961);
        ASSERT_EQ(PolynomialRegression(0, c.degree, series, r, ws), RegressionOutcome::Done);
        ASSERT_TRUE(r.Fitted);
        // Returns the first report line with the given prefix, or records a failure and returns an
        // empty string.
        auto lineOf = [&](const std::string& start) {
            for (const std::string& l : r.Memo)
                if (l.rfind(start, 0) == 0) return l;
            ADD_FAILURE() << "no line " << start;
            return std::string();
        };
        EXPECT_EQ(lineOf(" >>> Determination Coefficient : "),
                  std::string(" >>> Determination Coefficient : ") + (c.constant ? "-" : "1.00000"));
        // F shows "-" in every case, even for the exact line whose determination coefficient is 1.
        EXPECT_EQ(lineOf("   F-test : ").rfind("   F-test : -  >?  F (alfa; ", 0), 0u);
        if (c.constant) {
            EXPECT_EQ(lineOf(" Total Variance"), " Total Variance           S_t : 0.00000");
            EXPECT_EQ(lineOf("        Correlation Coefficient"), "        Correlation Coefficient      : -");
            EXPECT_EQ(lineOf(" Corrected Determination Coeff.:"), " Corrected Determination Coeff.: -");
        }
        int coefficients = 0;
        // Coefficient lines, which start with "   b", may print a large value such as 1.5e6 in
        // exponent form; any other line with "E+" would be a number of rounding residue.
        for (const std::string& l : r.Memo) {
            EXPECT_EQ(l.find("-999"), std::string::npos) << l;
            if (l.rfind("   b", 0) == 0) {
                // The coefficient itself may be large; its t is none.
                ++coefficients;
                EXPECT_NE(l.find(" t = - "), std::string::npos) << l;
            } else {
                EXPECT_EQ(l.find("E+"), std::string::npos) << l;
            }
        }
        EXPECT_EQ(coefficients, c.degree + 1);
        const std::vector<ValuePair> b = Nodes(r.Series_.AuxValues.get());
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b[0].X, c.constant ? c.v[0] : 1.75, 1e-6 * (1.0 + std::fabs(c.v[0])));
        ZrusFrontu(series);
    }
}

// With position 5 missing, the present years average (21 * 1971 - 1965) / 20 = 1971.3, which falls
// between the 10th and 11th present values, hence a narrowest half-width near index 9.5.
TEST_F(RegressionModels, BandIsNarrowestAtTheMeanAndMissingWhereDataAre) {
    std::vector<double> v;
    for (int i = 1; i <= 21; ++i) v.push_back(5.0 + 0.2 * i + std::sin(i * 1.7));
    v[4] = Missing_Values;
    for (bool pop : {false, true}) {
        // The same expected half-width is checked with Stat_Pop off and on.
        Stat_Pop = pop;
        series = stat_test::MakeSeries(v, 1961);
        ASSERT_EQ(PolynomialRegression(0, 1, series, r, ws), RegressionOutcome::Done);
        const std::vector<ValuePair> up = Nodes(r.Series_.UpperBand.get());
        const std::vector<ValuePair> lo = Nodes(r.Series_.LowerBand.get());
        const std::vector<ValuePair> fit = Nodes(r.Series_.FittedValues.get());
        ASSERT_EQ(up.size(), 21u);
        // Missing in, missing out: no band drawn around the missing code.
        EXPECT_EQ(up[4].Y, Missing_Values);
        EXPECT_EQ(lo[4].Y, Missing_Values);
        EXPECT_EQ(fit[4].X, Missing_Values);
        std::vector<double> half;
        for (size_t k = 0; k < up.size(); ++k)
            if (k != 4) half.push_back((up[k].Y - lo[k].Y) / 2);
        const auto narrowest = std::min_element(half.begin(), half.end()) - half.begin();
        EXPECT_NEAR(double(narrowest), 9.5, 1.0);
        // Independent half-width at the first year: n = 20 values present.
        const double n = 20, se = r.Se;
        double xbar = 0, sxx = 0;
        for (size_t k = 0; k < 21; ++k) if (k != 4) xbar += 1961 + k;
        xbar /= n;
        for (size_t k = 0; k < 21; ++k) if (k != 4) sxx += (1961 + k - xbar) * (1961 + k - xbar);
        // Se times n / (n - 2) gives the residual variance on n - 2 degrees of freedom; the
        // half-width is that of the band for the fitted mean at a year.
        const double s = std::sqrt(n * se / (n - 2));
        EXPECT_NEAR(half[0], TCritical(95, n - 2) * s * std::sqrt((1961 - xbar) * (1961 - xbar) / sxx + 1 / n), 1e-9)
            << pop;
        ZrusFrontu(series);
    }
}

TEST_F(RegressionModels, FailedFitLeavesNoFittedValues) {
    // Pairs with one x value: no line through them.
    series = stat_test::MakePairSeries({{3, 1}, {3, 2}, {3, 4}, {3, 5}});
    // The scripted desk expects the singular-matrix message and answers OK; the run still reports
    // Done but leaves Fitted false.
    desk.expect("Matrix is singular", Answer::OK);
    ASSERT_EQ(PolynomialRegression(2, 1, series, r, ws), RegressionOutcome::Done);
    EXPECT_FALSE(r.Fitted);
    EXPECT_EQ(r.Series_.FittedValues.get(), nullptr);
    EXPECT_EQ(r.Series_.AuxValues.get(), nullptr);
    EXPECT_EQ(r.Series_.UpperBand.get(), nullptr);
    // The data series is still built when the fit fails; only the fitted values, coefficients and
    // band are left empty.
    EXPECT_NE(r.Series_.TestValues.get(), nullptr);
    EXPECT_EQ(r.Se, Missing_Values);
}

TEST_F(RegressionModels, MultipleRegressionKeepsMissingPositionsMissing) {
    std::vector<double> y, x1, x2;
    for (int i = 0; i < 20; ++i) {
        x1.push_back(5 + std::sin(i * 1.1));
        x2.push_back(20 + 3 * std::cos(i * 0.5));
        y.push_back(1 + 2 * x1.back() + 0.1 * x2.back() + 0.05 * std::sin(i * 3.3));
    }
    x2[6] = Missing_Values;
    Load({y, x1, x2});
    // Answering Yes lets the missing position spread to the other series; the OK closes the notice
    // that data were changed.
    desk.expect("Missing data are problem", Answer::Yes);
    desk.expect("Data were changed", Answer::OK);
    bool changed = false;
    ASSERT_TRUE(ConfirmUnifiedMissing(ws, changed));
    EXPECT_TRUE(changed);  // the window tells the controller
    // Seven steps from the head reach the 7th value of y, index 6, where only x2 was missing
    // before.
    EXPECT_EQ(ws.SeriesList[1]->Next->Next->Next->Next->Next->Next->Next->X, Missing_Values);
    ASSERT_EQ(MultipleRegression(r, ws), RegressionOutcome::Done);
    ASSERT_TRUE(r.Fitted);
    const std::vector<ValuePair> aux = Nodes(r.Series_.AuxValues.get());
    ASSERT_EQ(aux.size(), 20u);
    EXPECT_EQ(aux[6].X, Missing_Values);   // not b0 - 999 * (b1 + b2)
    EXPECT_NEAR(aux[0].X, y[0], 0.2);
    EXPECT_EQ(Nodes(r.Series_.FittedValues.get())[6].X, Missing_Values);
    EXPECT_EQ(r.Cases, 19);

    // The signal line of each predictor carries that predictor's own mean.
    double mean2 = 0;
    int count = 0;
    for (int i = 0; i < 20; ++i) if (i != 6) { mean2 += x2[size_t(i)]; ++count; }
    mean2 /= count;
    const std::string head = "   x_2:   ";
    const auto it = std::find_if(ws.ResultLines.begin(), ws.ResultLines.end(),
                                 [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(it, ws.ResultLines.end());
    EXPECT_NE(it->find("               " + StatNumber(mean2, 3) + "       "), std::string::npos) << *it;
}

TEST_F(RegressionModels, RefusingToUnifyComputesNothing) {
    // The missing value of series 1 sits at position 3; series 2 keeps its 4.0 there only because
    // the answer is No.
    Load({{1, 2, Missing_Values, 4}, {2, 3, 4, 5}});
    desk.expect("Missing data are problem", Answer::No);
    bool changed = true;
    // Refusal returns false and sets changed to false even though it came in true.
    EXPECT_FALSE(ConfirmUnifiedMissing(ws, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ws.SeriesList[2]->Next->Next->Next->X, 4.0);
}

TEST_F(RegressionModels, StepwiseWithFourSeries) {
    std::vector<double> y, x1, x2, x3;
    for (int i = 0; i < 30; ++i) {
        x1.push_back(std::sin(i * 0.9) * 2);
        x2.push_back(std::cos(i * 0.4) * 3);
        x3.push_back(((i * 7) % 11) * 0.3);
        y.push_back(4 + 1.5 * x1.back() - 0.7 * x2.back() + 0.05 * x3.back() + 0.3 * std::sin(i * 2.1));
    }
    Load({y, x1, x2, x3});
    // The series pointers before the run, to check that the run leaves the list in the same order.
    const std::vector<Series> order(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 5);
    ASSERT_EQ(StepwiseRegression(1, r, ws), RegressionOutcome::Done);
    EXPECT_EQ(ws.SeriesCount, 4);
    EXPECT_EQ(std::vector<Series>(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 5), order);

    // Full model with all three predictors; Se times 30 is read as the residual sum of squares of
    // the 30 values.
    const TMNC full = FitLinear(y, {x1, x2, x3}, false);
    const std::vector<std::vector<std::vector<double>>> reduced = {{x2, x3}, {x1, x3}, {x1, x2}};
    for (int k = 1; k <= 3; ++k) {
        const std::string ks = std::to_string(k);
        EXPECT_TRUE(Has(ws.ResultLines, " REGRESSION WITHOUT   X_" + ks + "   IN ORIGINAL SERIES ")) << k;
        EXPECT_TRUE(Has(r.Memo, " Contribution of  X_" + ks + " to Model : ")) << k;
        const TMNC red = FitLinear(y, reduced[size_t(k - 1)], false);
        // Partial F of dropping X_k: the rise in residual sum of squares over the full model's sum
        // on 30 - 3 - 1 = 26 degrees of freedom, printed with two decimals.
        const double F = (red.Se * 30 - full.Se * 30) / (full.Se * 30 / (30 - 3 - 1));
        EXPECT_TRUE(Has(ws.ResultLines, "   F-test : " + StatNumber(F, 2) + "  >?  F (alfa; 1, 26) ")) << k;
    }
    EXPECT_TRUE(Has(ws.ResultLines, "REGRESSION WITH ALL SERIES"));
    EXPECT_EQ(r.Lines, ws.ResultLines);  // the result keeps its own report
    EXPECT_TRUE(ProgramWorkspace().ResultLines.empty());  // nothing written on the data on screen
    EXPECT_NE(r.Series_.AuxValues.get(), nullptr);

    // One tab: only the model without X_2.
    ASSERT_EQ(StepwiseRegression(3, r, ws), RegressionOutcome::Done);
    EXPECT_TRUE(Has(ws.ResultLines, " REGRESSION WITHOUT   X_2   IN ORIGINAL SERIES "));
    EXPECT_FALSE(Has(ws.ResultLines, " REGRESSION WITHOUT   X_1   IN ORIGINAL SERIES "));
    EXPECT_FALSE(Has(ws.ResultLines, "REGRESSION WITH ALL SERIES"));
    EXPECT_EQ(std::vector<Series>(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 5), order);
}

TEST_F(RegressionModels, StepwiseAsksOnceAndStopsOnNo) {
    // Series 1 lacks its 4th value; series 2 holds 3.0 there, which unifying would replace.
    Load({{1, 2, 3, Missing_Values, 5, 6}, {2, 1, 4, 3, 6, 5}, {1, 1, 2, 2, 3, 9}, {0, 1, 0, 1, 0, 2}});
    desk.expect("Missing data are problem", Answer::No);
    // Answering No closes the run at once without changing anything; the second run asks again
    // because the data are still not unified.
    EXPECT_EQ(StepwiseRegression(1, r, ws), RegressionOutcome::Close);
    EXPECT_EQ(ws.SeriesList[2]->Next->Next->Next->Next->X, 3.0);  // data unchanged
    EXPECT_FALSE(r.DataChanged);

    desk.expect("Missing data are problem", Answer::Yes);
    desk.expect("Data were changed", Answer::OK);
    EXPECT_EQ(StepwiseRegression(1, r, ws), RegressionOutcome::Done);
    EXPECT_EQ(ws.SeriesCount, 4);
    EXPECT_TRUE(r.DataChanged);  // the window tells the controller

    // With only two series left the stepwise run refuses with a notice and closes.
    for (int32_t i = 3; i <= 4; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
    ws.SeriesCount = 2;
    desk.expect("At least 3 series should be available", Answer::OK);
    EXPECT_EQ(StepwiseRegression(1, r, ws), RegressionOutcome::Close);
}

} // namespace
