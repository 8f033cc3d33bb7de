// Least squares: the matrix routines on their edge cases, polynomial and
// multiple regressions against independent solutions, the report lines, and
// the refusal of systems without a unique solution.

#include "core/least_squares.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::HomeTest;
using platform::Answer;

// Tests the least-squares code: LsMatrix storage and its routines Determinant, Minor, Jacoby,
// InversniMatice and PrintMatrix; polynomial fits through MNC and the report-free FitPolynomial;
// and multiple regression through MNC in mode 4 and FitLinear. Make builds an LsMatrix from rows
// with 1-based indexes. Reference solves the normal equations independently in long double so the
// fits can be compared against it. The LeastSquares fixture owns a workspace ws, whose ResultLines
// receive the MNC report, and the input, coefficient and fitted lists that TearDown frees;
// MultipleRegression's Load fills ws with one series per column. A test builds its input with
// Pairs or Load, registers any dialog it expects on desk, calls MNC, then reads the report lines
// and the returned lists.
LsMatrix Make(const std::vector<std::vector<double>>& rows) {
    LsMatrix a(int32_t(rows.size()), int32_t(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) a(int32_t(i + 1), int32_t(j + 1)) = rows[i][j];
    return a;
}

// Only a whole-line match counts; a line with extra spaces does not.
bool ContainsLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
std::string FirstLineStarting(const std::vector<std::string>& lines, const std::string& head) {
    for (const auto& l : lines)
        if (l.rfind(head, 0) == 0) return l;
    return "<none>";
}
// Upper-casing first catches nan and inf in any mix of cases.
bool ContainsNan(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        std::string u = UpperCase(l);
        return u.find("NAN") != std::string::npos || u.find("INF") != std::string::npos;
    });
}

// Independent least squares: normal equations of the design in long double,
// solved by Gaussian elimination with partial pivoting.
std::vector<double> Reference(const std::vector<std::vector<double>>& design, const std::vector<double>& y) {
    const size_t m = design[0].size();
    // An m × (m + 1) augmented matrix, with XᵀX in the first m columns and Xᵀy in column m.
    std::vector<std::vector<long double>> a(m, std::vector<long double>(m + 1, 0.0L));
    // For example, design rows (1, 1), (1, 2) and (1, 3) with y = 1, 2, 3 give XᵀX = [[3, 6], [6,
    // 14]] and Xᵀy = (6, 14), which are solved by b0 = 0 and b1 = 1.
    for (size_t r = 0; r < y.size(); ++r)
        for (size_t i = 0; i < m; ++i) {
            for (size_t j = 0; j < m; ++j) a[i][j] += (long double)design[r][i] * design[r][j];
            a[i][m] += (long double)design[r][i] * y[r];
        }
    // Gauss–Jordan elimination: each pivot column is cleared above and below its pivot, so after
    // the loop only the diagonal and the last column remain.
    for (size_t c = 0; c < m; ++c) {
        // The row with the largest entry in column c, from row c down, becomes the pivot, which
        // keeps the factors for the rows below at most 1 in size.
        size_t p = c;
        for (size_t i = c + 1; i < m; ++i)
            if (std::fabs((double)a[i][c]) > std::fabs((double)a[p][c])) p = i;
        std::swap(a[p], a[c]);
        for (size_t i = 0; i < m; ++i) {
            if (i == c) continue;
            const long double f = a[i][c] / a[c][c];
            for (size_t j = c; j <= m; ++j) a[i][j] -= f * a[c][j];
        }
    }
    std::vector<double> b(m);
    // With the system now diagonal, each coefficient is its right-hand side divided by its
    // diagonal entry.
    for (size_t i = 0; i < m; ++i) b[i] = double(a[i][m] / a[i][i]);
    return b;
}

// Thirty annual values, so a straight line leaves 28 degrees of freedom, as the F line shows.
const std::vector<double> AnnualTemperature = {8.1, 8.4, 8.1, 8.1, 7.8, 8.1, 8.7, 8.4, 8.7, 8.3,
                                               8.4, 8.3, 7.5, 8.6, 8.4, 8.4, 7.4, 7.4, 7.8, 8.0,
                                               8.3, 8.2, 8.4, 7.9, 8.3, 8.4, 7.9, 9.0, 8.5, 8.7};

class LeastSquares : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void SetUp() override {
        HomeTest::SetUp();
        // Sets the global decimal count for every test of the fixture; two tests change it again
        // for their own strings.
        Dec_Places = 2;
    }
    void TearDown() override {
        // Frees the three lists and each of ws's series 1..SeriesCount before the base class tears
        // down. SeriesList is indexed from 1, and the count is zeroed so the list then reads as
        // empty.
        ZrusFrontu(series);
        ZrusFrontu(coefs);
        ZrusFrontu(fitted);
        for (int32_t i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // A pair series (x, y) from the values; the graph-ready form the models pass.
    void Pairs(const std::vector<double>& xs, const std::vector<double>& ys) {
        std::vector<std::pair<double, double>> p;
        for (size_t i = 0; i < xs.size(); ++i) p.push_back({xs[i], ys[i]});
        // Overwrites series without freeing it, so a test that calls Pairs again first frees the
        // previous series with ZrusFrontu.
        series = stat_test::MakePairSeries(p);
    }
    // The coefficients are read from the X values of the coefs list.
    std::vector<double> Coefs() const { return stat_test::Xs(coefs); }
    // The report of the last regression, in the result lines of ws.
    bool HasLine(const std::string& text) const { return ContainsLine(ws.ResultLines, text); }
    bool HasLineStarting(const std::string& head) const { return LineStarting(head) != "<none>"; }
    std::string LineStarting(const std::string& head) const { return FirstLineStarting(ws.ResultLines, head); }
    bool AnyNan() const { return ContainsNan(ws.ResultLines); }

    Series series = nullptr, coefs = nullptr, fitted = nullptr;
    // Both start at 7, which no fit here yields, so a call that must leave them alone can be seen
    // to have done so.
    double sr = 7.0, se = 7.0;
};

// ---------------------------------------------------------------------------
// Matrix routines.

TEST_F(LeastSquares, DeterminantsOnTheirEdgeCases) {
    struct Case { const char* name; std::vector<std::vector<double>> a; double det; };
    // Exchanging the rows of the identity flips the sign of its determinant. The third matrix
    // expands to 1(16 − 15) − 2(8 − 5) + 3(6 − 4) = 1, and the general case to 4·52 + 2·32 − 9 =
    // 263.
    const std::vector<Case> cases = {
        {"exchange changes the sign", {{0, 1}, {1, 0}}, -1.0},
        {"zero column", {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}}, 0.0},
        {"zero pivot in column 2", {{1, 2, 3}, {2, 4, 5}, {1, 3, 4}}, 1.0},
        {"diagonal", {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 24.0},
        {"general 3x3", {{4, -2, 1}, {3, 6, -4}, {2, 1, 8}}, 4 * (48 + 4) + 2 * (24 + 8) + (3 - 12)},
    };
    for (const Case& c : cases) {
        const LsMatrix a = Make(c.a);  // stored exactly n x n: no column n + 1 to read
        EXPECT_NEAR(Determinant(a, a.Rows()), c.det, 1e-12) << c.name;
        std::vector<std::string> lines;
        // This form also prints its steps into lines, in the mode given.
        EXPECT_NEAR(Determinant(a, a.Rows(), &lines, ws.SeriesMode), c.det, 1e-12) << c.name;
        EXPECT_EQ(lines.size(), size_t(a.Rows()) + 2) << c.name;  // "Solved", the rows, ""
    }
}

TEST_F(LeastSquares, StorageIsExact) {
    LsMatrix a(2, 3);
    // Indexes run from 1 to the stored size in each direction, so row 3, column 4 and row 0 all
    // fall outside a 2 × 3 matrix.
    EXPECT_THROW(a(3, 1), std::out_of_range);
    EXPECT_THROW(a(1, 4), std::out_of_range);
    EXPECT_THROW(a(0, 1), std::out_of_range);
    // Removing row 2 and column 1 of the 3 × 3 matrix leaves [[2, 3], [8, 10]], hence the corner
    // values 2 and 10.
    const LsMatrix m = Minor(Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), 3, 2, 1);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cols(), 2);
    EXPECT_EQ(m(1, 1), 2);
    EXPECT_EQ(m(2, 2), 10);
}

TEST_F(LeastSquares, EliminationSolvesAndPrintsItsSteps) {
    // The augmented system 2x + y − z = 8, −3x − y + 2z = −11, −2x + y + 2z = −3 has the solution
    // (2, 3, −1), which Jacoby leaves in column 4.
    LsMatrix a = Make({{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}});
    bool ok = false;
    std::vector<std::string> lines;
    Jacoby(&lines, a, ok, 3, ws.SeriesMode);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(a(1, 4), 2.0, 1e-12);
    EXPECT_NEAR(a(2, 4), 3.0, 1e-12);
    EXPECT_NEAR(a(3, 4), -1.0, 1e-12);
    // A numbered line for each of the three steps is printed, then a closing Solved line.
    EXPECT_TRUE(ContainsLine(lines, ". > 1.") && ContainsLine(lines, ". > 3.") && ContainsLine(lines, ". > Solved "));

    // Two equal rows: the zero pivot shows after the first step was printed.
    LsMatrix s = Make({{1, 2, 3}, {1, 2, 3}});
    lines.clear();
    // Step 2 finds a zero pivot, so ok is false, yet both step lines are in the output.
    Jacoby(&lines, s, ok, 2, ws.SeriesMode);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ContainsLine(lines, ". > 1.") && ContainsLine(lines, ". > 2."));
}

TEST_F(LeastSquares, InverseAndItsCheck) {
    const LsMatrix id = Make({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    bool ok = false;
    // Inverting the identity must give it back exactly, not within a tolerance.
    const LsMatrix inv = InversniMatice(id, 3, &ok);
    EXPECT_TRUE(ok);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(inv(i, j), i == j ? 1.0 : 0.0);

    // The determinant is 4·6 − 7·2 = 10, so the inverse is [[6, −7], [−2, 4]]/10.
    const LsMatrix a = Make({{4, 7}, {2, 6}});
    const LsMatrix ai = InversniMatice(a, 2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(ai(1, 1), 0.6, 1e-12);
    EXPECT_NEAR(ai(1, 2), -0.7, 1e-12);
    EXPECT_NEAR(ai(2, 1), -0.2, 1e-12);
    EXPECT_NEAR(ai(2, 2), 0.4, 1e-12);

    // The dialog is registered on desk before the call that raises it.
    desk.expect("Could not calculate inverse matrix", Answer::OK);
    // The second row is twice the first; the result is a zero matrix and ok is false.
    const LsMatrix zi = InversniMatice(Make({{1, 2}, {2, 4}}), 2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(zi(1, 1), 0.0);
    EXPECT_EQ(zi(2, 2), 0.0);
}

TEST_F(LeastSquares, PrintedEntriesAreTwelveWide) {
    Dec_Places = 1;
    std::vector<std::string> lines;
    // With Dec_Places 1 and a third argument of 1, each entry has one decimal and is right-aligned
    // in 12 characters. The row starts with ".  ", entries are separated by two spaces, and an
    // empty line ends the block.
    PrintMatrix(Make({{1.25, -2, 3}, {0, 0, 0}}), 2, 1, lines, ws.SeriesMode);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], ".  " + std::string(9, ' ') + "1.2" + "  " + std::string(8, ' ') + "-2.0" +
                            "  " + std::string(9, ' ') + "3.0");
    EXPECT_EQ(lines[2], "");
    lines.clear();
    // A third argument of 0 prints four decimals instead, still 12 wide.
    PrintMatrix(Make({{1.25, -2}, {0, 0}}), 2, 0, lines, ws.SeriesMode);
    EXPECT_EQ(lines[0], ".  " + std::string(6, ' ') + "1.2500" + "  " + std::string(5, ' ') + "-2.0000");
}

// ---------------------------------------------------------------------------
// Polynomial fits.

// The report prints the numbers in the form of the data fitted (automatic
// decimals for monthly data), whatever the mode of the data on screen.
TEST_F(LeastSquares, ReportNumbersFollowTheDataFittedNotTheScreen) {
    const std::vector<double>& y = AnnualTemperature;
    std::vector<double> x;
    // Steps of 1/12 of a year from 1961, so x runs like monthly data.
    for (size_t i = 0; i < y.size(); ++i) x.push_back(1961.0 + double(i) / 12.0);
    Pairs(x, y);
    // The screen's mode is saved here and restored at the end, so later tests see it unchanged.
    Workspace& screen = ProgramWorkspace();
    const uint8_t savedMode = screen.SeriesMode;
    // Sets the data mode in ws and the screen mode separately, fits a line and returns the report.
    auto report = [&](uint8_t dataMode, uint8_t screenMode) {
        ws.SeriesMode = dataMode;
        screen.SeriesMode = screenMode;
        int32_t degree = 1;
        EXPECT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));
        return ws.ResultLines;
    };
    const std::vector<std::string> monthly = report(11, 11);
    // The same data mode gives the same report whatever the screen mode, and a different data mode
    // gives a different report.
    EXPECT_EQ(report(11, 1), monthly);
    EXPECT_EQ(report(1, 11), report(1, 1));
    EXPECT_NE(report(1, 1), monthly);
    screen.SeriesMode = savedMode;
}

TEST_F(LeastSquares, StraightLineOfARealSeriesAgreesWithTheIndependentSolution) {
    const std::vector<double>& y = AnnualTemperature;
    std::vector<double> x;
    for (size_t i = 0; i < y.size(); ++i) x.push_back(double(i + 1));
    Pairs(x, y);
    int32_t degree = 1;
    ASSERT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));

    const double n = double(y.size());
    long double sx = 0, sy = 0;
    for (size_t i = 0; i < y.size(); ++i) { sx += x[i]; sy += y[i]; }
    const long double mx = sx / n, my = sy / n;
    long double sxx = 0, sxy = 0, syy = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    // Closed form: b1 = Sxy/Sxx and b0 = ȳ − b1·x̄.
    const double b1 = double(sxy / sxx), b0 = double(my - b1 * mx);
    // The report's variances divide by n: St = Syy/n, Sr = b1²Sxx/n and Se = St − Sr.
    const double St = double(syy / n), Sr = double(b1 * b1 * sxx / n), Se = St - Sr;
    ASSERT_EQ(Coefs().size(), 2u);
    EXPECT_NEAR(Coefs()[0], b0, 1e-10);
    EXPECT_NEAR(Coefs()[1], b1, 1e-12);
    EXPECT_NEAR(sr, Sr, 1e-12);
    EXPECT_NEAR(se, Se, 1e-12);

    // r² = Sr/St, and F = r²(n − 2)/(1 − r²), with 1 and 28 degrees of freedom.
    const double r2 = Sr / St, F = r2 * (n - 2) / (1 - r2);
    // Se is the residual sum of squares over n, so n·Se/(n − 2) is the usual residual variance s².
    const double s2 = n * Se / (n - 2);
    // The standard errors are √(s²/Sxx) for b1 and √(s²(1/n + x̄²/Sxx)) for b0. tc, the 95 % t
    // value for 28 degrees of freedom, sets both confidence intervals.
    const double sb1 = std::sqrt(s2 / double(sxx));
    const double sb0 = std::sqrt(s2 * (1.0 / n + double(mx * mx / sxx)));
    const double tc = TCritical(95, n - 2);
    EXPECT_TRUE(HasLine(" Total Variance           S_t : " + StatNumber(St, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine(" Regressive Variance  S_r : " + StatNumber(Sr, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine(" Residual Variance     S_e : " + StatNumber(Se, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine(" >>> Determination Coefficient : " + StatNumber(r2, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine("   F-test : " + StatNumber(F, 2, ws.SeriesMode) + "  >?  F (alfa; 1, 28)    (for Determination Coeff.)"));
    // Fitness is 100/(√Se + 1), so Se = 0 gives 100 %.
    EXPECT_TRUE(HasLine(" Fitness (RMSE): " + StatNumber(100.0 / (std::sqrt(Se) + 1.0), 0, ws.SeriesMode) + "%"));
    // The b1 line carries spaces where the b0 line prints the critical t value.
    EXPECT_EQ(LineStarting("   b1 : "),
              "   b1 : " + FormatNumber(12, 5, b1, ws.SeriesMode) + "   ( s(b1) = " + StatNumber(sb1, 2, ws.SeriesMode) + ";  t = " +
                  StatNumber(b1 / sb1, 2, ws.SeriesMode) + "  )                            " + "  ( " +
                  StatNumber(b1 - tc * sb1, 3, ws.SeriesMode) + " ; " + StatNumber(b1 + tc * sb1, 3, ws.SeriesMode) + " ) ");
    EXPECT_EQ(LineStarting("   b0 : "),
              "   b0 : " + FormatNumber(12, 5, b0, ws.SeriesMode) + "   ( s(b0) = " + StatNumber(sb0, 2, ws.SeriesMode) + ";  t = " +
                  StatNumber(b0 / sb0, 2, ws.SeriesMode) + " >? t_crit95%=" + StatNumber(tc, 2, ws.SeriesMode) + " )" + "  ( " +
                  StatNumber(b0 - tc * sb0, 3, ws.SeriesMode) + " ; " + StatNumber(b0 + tc * sb0, 3, ws.SeriesMode) + " ) ");
    EXPECT_TRUE(HasLine(". Matrix before solving "));
    EXPECT_TRUE(HasLine(". > Solved "));
    EXPECT_TRUE(HasLine(". Estimate of Covariance Matrix of Estimate b"));

    // Fitted values: per node the estimate and the residual; header counts.
    ASSERT_NE(fitted, nullptr);
    // The head of the fitted list carries the count of points. Each node after it holds the
    // estimate in X and the residual in Y, so the first node, at x = 1, holds b0 + b1.
    EXPECT_EQ(fitted->Index, 30);
    EXPECT_NEAR(fitted->Next->X, b0 + b1, 1e-10);
    EXPECT_NEAR(fitted->Next->Y, y[0] - b0 - b1, 1e-10);
    // The head of the coefficient list counts the 2 coefficients; its first node carries 30, the
    // number of points.
    EXPECT_EQ(coefs->Index, 2);
    EXPECT_EQ(coefs->Next->Index, 30);

    // The report-free fit gives the same numbers.
    std::vector<ValuePair> pts;
    for (size_t i = 0; i < y.size(); ++i) pts.push_back({x[i], y[i]});
    // FitPolynomial must reproduce MNC's coefficients and Se exactly, with 30 cases and no
    // warnings.
    const TMNC f = FitPolynomial(pts, 1, true);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.B, Coefs());
    EXPECT_EQ(f.Se, se);
    EXPECT_EQ(f.Cases, 30);
    EXPECT_TRUE(f.Warnings.empty());
}

TEST_F(LeastSquares, HigherDegreesAgreeWithTheIndependentSolution) {
    for (int32_t d : {2, 3, 5}) {
        std::vector<ValuePair> pts;
        std::vector<std::vector<double>> design;
        std::vector<double> ys;
        for (int i = 1; i <= 40; ++i) {
            const double x = 1930 + i * 0.5;  // years: large x, small spread
            const double y = 3.0 + std::sin(i * 0.7) + 0.01 * i;
            // The fit and the design both use x − 1930, from 0.5 to 20, so their coefficients
            // compare term by term. x⁵ still reaches 3.2 million, hence a tolerance of 1e-7 scaled
            // by each coefficient's size.
            pts.push_back({x - 1930, y});
            std::vector<double> row;
            for (int k = 0; k <= d; ++k) row.push_back(std::pow(x - 1930, k));
            design.push_back(row);
            ys.push_back(y);
        }
        const TMNC f = FitPolynomial(pts, d, false);
        ASSERT_TRUE(f.Ok()) << d;
        const std::vector<double> ref = Reference(design, ys);
        for (int k = 0; k <= d; ++k)
            EXPECT_NEAR(f.B[size_t(k)], ref[size_t(k)], 1e-7 * (1 + std::fabs(ref[size_t(k)]))) << d << " b" << k;
    }
}

TEST_F(LeastSquares, ReportEdgeCases) {
    // Exact points: a perfect fit, no F value, fitness 100 %.
    Pairs({1, 2, 3}, {1, 2, 3});
    int32_t degree = 1;
    ASSERT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));
    EXPECT_NEAR(Coefs()[0], 0.0, 1e-12);
    EXPECT_NEAR(Coefs()[1], 1.0, 1e-12);
    EXPECT_NEAR(se, 0.0, 1e-20);
    EXPECT_TRUE(HasLine(" >>> Determination Coefficient : " + StatNumber(1.0, 3, ws.SeriesMode)));
    EXPECT_NE(LineStarting("   F-test : ").find("  >?  F (alfa; 1, 1)    (for Determination Coeff.)"), std::string::npos);
    EXPECT_TRUE(HasLine(" Fitness (RMSE): " + StatNumber(100.0, 0, ws.SeriesMode) + "%"));
    EXPECT_FALSE(AnyNan());
    // The series is freed before Pairs replaces it.
    ZrusFrontu(series);

    // Degree 0: the mean explains nothing; its determination coefficient is
    // 0, not a substitute, and so is its correlation.
    Pairs({1, 2, 3, 4}, {2, 4, 4, 6});
    degree = 0;
    ASSERT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));
    ASSERT_EQ(Coefs().size(), 1u);
    EXPECT_DOUBLE_EQ(Coefs()[0], 4.0);
    EXPECT_TRUE(HasLine(" >>> Determination Coefficient : " + StatNumber(0.0, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine("        Correlation Coefficient      : " + StatNumber(0.0, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine(" Total Variance           S_t : " + StatNumber(2.0, 3, ws.SeriesMode)));
    EXPECT_TRUE(HasLine("   F-test :   >?  F (alfa; 0, 3)    (for Determination Coeff.)"));
    ZrusFrontu(series);

    // Degree 12 is cut to 9 (the caller's variable changes).
    std::vector<double> xs, ys;
    for (int i = 1; i <= 15; ++i) { xs.push_back(i * 0.1); ys.push_back(std::cos(i * 0.3)); }
    Pairs(xs, ys);
    degree = 12;
    // degree is passed by reference: once the dialog is answered, the call cuts 12 to 9, giving 10
    // coefficients.
    desk.expect("At most 9th degree", Answer::OK);
    ASSERT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));
    EXPECT_EQ(degree, 9);
    EXPECT_EQ(Coefs().size(), 10u);
}

TEST_F(LeastSquares, MissingPointsTakeNoPartAndTheVarianceUsesTheCases) {
    std::vector<double> x, y;
    // (i·5) mod 3 cycles through 2, 1 and 0, adding a wobble of up to 0.4, so the residuals are
    // not zero.
    for (int i = 1; i <= 12; ++i) { x.push_back(i); y.push_back(5 + 0.3 * i + ((i * 5) % 3) * 0.2); }
    // Position 4 loses its x and position 8 its y, which leaves 10 complete cases.
    x[3] = Missing_Values;
    y[7] = Missing_Values;
    Pairs(x, y);
    int32_t degree = 1;
    ASSERT_TRUE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws));
    // Collects the fitted nodes' X and Y in order, with a lambda that is called at once.
    const auto nodes = [&] {
        std::vector<ValuePair> v;
        for (SeriesNode* n = fitted->Next; n; n = n->Next) v.push_back({n->X, n->Y});
        return v;
    }();
    // The fitted list keeps all 12 positions; those without a complete pair carry the missing
    // code.
    ASSERT_EQ(nodes.size(), 12u);
    EXPECT_EQ(nodes[3].X, Missing_Values);
    EXPECT_EQ(nodes[3].Y, Missing_Values);
    EXPECT_EQ(nodes[7].X, Missing_Values);

    // s(b1) from the 10 cases, not from the 12 nodes.
    std::vector<std::vector<double>> design;
    std::vector<double> yy;
    // The reference solution uses the 10 complete pairs only.
    for (size_t i = 0; i < 12; ++i)
        if (i != 3 && i != 7) { design.push_back({1.0, x[i]}); yy.push_back(y[i]); }
    const std::vector<double> b = Reference(design, yy);
    EXPECT_NEAR(Coefs()[1], b[1], 1e-12);
    double mx = 0, sxx = 0, rss = 0;
    for (auto& r : design) mx += r[1];
    mx /= 10;
    for (size_t i = 0; i < design.size(); ++i) {
        sxx += (design[i][1] - mx) * (design[i][1] - mx);
        const double e = yy[i] - b[0] - b[1] * design[i][1];
        rss += e * e;
    }
    // s(b1) = √(RSS/(10 − 2)/Sxx), so the degrees of freedom come from the 10 cases, and so does
    // the t critical value for 8 checked next.
    const double sb1 = std::sqrt(rss / (10 - 2) / sxx);
    EXPECT_NE(LineStarting("   b1 : ").find("( s(b1) = " + StatNumber(sb1, 2, ws.SeriesMode) + ";"), std::string::npos)
        << LineStarting("   b1 : ");
    EXPECT_NE(LineStarting("   b0 : ").find(" >? t_crit95%=" + StatNumber(TCritical(95, 8), 2, ws.SeriesMode)), std::string::npos);
}

TEST_F(LeastSquares, TooBigNumbersLeaveTheReportAlone) {
    struct Case { const char* name; double y; };
    for (const Case& c : {Case{"y present", 2.0}, Case{"y zero", 0.0}}) {
        // x from 1e10 to 4e10 at degree 2 puts sums of x⁴, about 3.5e42, into the normal
        // equations; both a nonzero and a zero y are tried.
        Pairs({1e10, 2e10, 3e10, 4e10}, {c.y, c.y, c.y + 1, c.y});
        // A marker line, together with the 7 in sr and se, shows whether the failing call touched
        // the report or the variances.
        ws.ResultLines = {"kept"};
        int32_t degree = 2;
        sr = se = 7.0;
        desk.expect("Too big numbers encountered!", Answer::OK);
        EXPECT_FALSE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws)) << c.name;
        EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"kept"}) << c.name;
        EXPECT_EQ(coefs, nullptr);
        EXPECT_EQ(fitted, nullptr);
        EXPECT_EQ(se, 7.0);
        ZrusFrontu(series);
        desk.advance(std::chrono::seconds(20));
    }
}

TEST_F(LeastSquares, SystemsWithoutUniqueSolutionGiveNoFit) {
    // Fewer distinct x than coefficients, and an empty series.
    struct Case { const char* name; std::vector<double> x, y; int32_t degree; std::vector<std::string> warnings; };
    const std::vector<Case> cases = {
        {"two distinct x for a parabola", {1, 1, 2, 2, 1}, {1, 2, 3, 4, 5}, 2, {" Matrix is singular "}},
        {"constant x for a line", {3, 3, 3}, {1, 2, 4}, 1, {" Matrix is singular "}},
        {"no points", {}, {}, 1, {" Matrix is singular ", " Matrix has infinit number of solutions "}},
    };
    for (const Case& c : cases) {
        std::vector<ValuePair> pts;
        for (size_t i = 0; i < c.x.size(); ++i) pts.push_back({c.x[i], c.y[i]});
        const TMNC f = FitPolynomial(pts, c.degree, false);
        EXPECT_EQ(f.Status, LsStatus::Singular) << c.name;
        EXPECT_TRUE(f.B.empty()) << c.name;
        EXPECT_EQ(f.Se, Missing_Values) << c.name;
        ASSERT_GE(f.Warnings.size(), 1u) << c.name;
        // The first warning is always compared; the whole list is compared only when a case
        // expects more than one.
        EXPECT_EQ(f.Warnings[0], c.warnings[0]) << c.name;
        if (c.warnings.size() > 1) {
            EXPECT_EQ(f.Warnings, c.warnings) << c.name;
        }

        Pairs(c.x, c.y);
        int32_t degree = c.degree;
        desk.expect("Matrix is singular", Answer::OK);
        // The reporting fit refuses as well: no lists, both variances set to the missing code, and
        // no coefficient or Results lines.
        EXPECT_FALSE(MNC(0, degree, 1, series, coefs, fitted, sr, se, ws)) << c.name;
        EXPECT_EQ(coefs, nullptr) << c.name;
        EXPECT_EQ(fitted, nullptr) << c.name;
        EXPECT_EQ(sr, Missing_Values);
        EXPECT_EQ(se, Missing_Values);
        EXPECT_FALSE(HasLineStarting("   b0 : ")) << c.name;
        EXPECT_FALSE(HasLineStarting("Results:")) << c.name;
        EXPECT_FALSE(AnyNan()) << c.name;
        ZrusFrontu(series);
        desk.advance(std::chrono::seconds(20));
    }
}

// ---------------------------------------------------------------------------
// Multiple regression.

class MultipleRegression : public LeastSquares {
protected:
    void Load(const std::vector<std::vector<double>>& columns) {
        ws.CurrentFileName = "stations.txt";
        ws.SeriesCount = int32_t(columns.size());
        // Column i becomes series i + 1 of ws, so the dependent y is series 1, matching the
        // 1-based freeing in TearDown.
        for (size_t i = 0; i < columns.size(); ++i) ws.SeriesList[i + 1] = stat_test::MakeSeries(columns[i]);
        // The dependent copy with the positions in column 1.
        std::vector<std::pair<double, double>> p;
        // The dependent pair series pairs positions 1..n with y and is the series argument that
        // MNC takes.
        for (size_t k = 0; k < columns[0].size(); ++k) p.push_back({double(k + 1), columns[0][k]});
        series = stat_test::MakePairSeries(p);
    }
};

TEST_F(MultipleRegression, ThreeSeriesAgreeWithTheIndependentSolution) {
    std::vector<double> y, x1, x2;
    std::vector<std::vector<double>> design;
    for (int i = 0; i < 25; ++i) {
        x1.push_back(8 + std::sin(i * 1.3) * 2);
        x2.push_back(5 + std::cos(i * 0.7) * 3 + 0.1 * i);
        y.push_back(1.5 + 0.8 * x1.back() - 0.3 * x2.back() + 0.2 * std::sin(i * 2.9));
        design.push_back({1.0, x1.back(), x2.back()});
    }
    Load({y, x1, x2});
    int32_t degree = 2;
    // Mode 4 with degree 2 fits y on the two other series of ws.
    ASSERT_TRUE(MNC(4, degree, 1, series, coefs, fitted, sr, se, ws));
    const std::vector<double> ref = Reference(design, y);
    ASSERT_EQ(Coefs().size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(Coefs()[k], ref[k], 1e-10);

    // The multiple correlation from the determinants is the root of the
    // determination coefficient of the fit.
    const double r2 = sr / (sr + se);
    EXPECT_EQ(LineStarting("   R y*x_...     : "), "   R y*x_...     : " + StatNumber(std::sqrt(r2), 3, ws.SeriesMode));
    EXPECT_TRUE(HasLineStarting(". Correlation Matrix "));
    EXPECT_TRUE(HasLineStarting(". T-test for Correlation Coefficients"));
    EXPECT_TRUE(HasLine(" Partial Correlation Coefficients: "));
    EXPECT_TRUE(HasLineStarting("   R y,x_1*...  : "));
    EXPECT_TRUE(HasLineStarting("   R y,x_2*...  : "));
    EXPECT_TRUE(HasLineStarting("      W = "));
    EXPECT_TRUE(HasLine("                   (Y = 1st Series; x_i = Other  2 Series of the File)"));
    EXPECT_FALSE(AnyNan());

    // Report-free: the same coefficients and variance.
    const TMNC f = FitLinear(y, {x1, x2}, false);
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.B, Coefs());
    EXPECT_EQ(f.Se, se);

    // The same data in a workspace of its own: the same report in the lines
    // handed back, and the program's result lines stay as they were.
    const std::vector<std::string> report = ws.ResultLines;
    // other holds the same three columns while ws's series are freed and its count is zeroed, so
    // MNC can only use other, and its report must land in lines rather than in ws.ResultLines.
    Workspace other;
    other.SeriesCount = 3;
    for (size_t i = 0; i < 3; ++i) other.SeriesList[i + 1] = stat_test::MakeSeries(i == 0 ? y : i == 1 ? x1 : x2);
    for (int32_t i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
    ws.SeriesCount = 0;
    ws.ResultLines = {"shown"};
    std::vector<std::string> lines;
    Series c2 = nullptr, f2 = nullptr;
    double sr2 = 0, se2 = 0;
    degree = 2;
    ASSERT_TRUE(MNC(4, degree, 1, series, c2, f2, sr2, se2, lines, other));
    EXPECT_EQ(lines, report);
    EXPECT_EQ(ws.ResultLines, std::vector<std::string>{"shown"});
    EXPECT_EQ(stat_test::Xs(c2), Coefs());
    // The test owns c2, f2 and other's data and frees them itself.
    ZrusFrontu(c2);
    ZrusFrontu(f2);
    other.FreeData();
}

TEST_F(MultipleRegression, ConstantPredictorIsSingular) {
    const std::vector<double> y = {1, 2, 3, 4, 5}, x1 = {7, 7, 7, 7, 7}, x2 = {2, 1, 4, 3, 5};
    // x1 is constant, so the normal equations are singular: there are no coefficients, and Se and
    // every fitted X take the missing code.
    const TMNC f = FitLinear(y, {x1, x2}, false);
    EXPECT_EQ(f.Status, LsStatus::Singular);
    EXPECT_TRUE(f.B.empty());
    EXPECT_EQ(f.Se, Missing_Values);
    ASSERT_FALSE(f.Warnings.empty());
    EXPECT_EQ(f.Warnings[0], " Matrix is singular ");
    for (const ValuePair& p : f.Fitted) EXPECT_EQ(p.X, Missing_Values);

    Load({y, x1, x2});
    int32_t degree = 2;
    desk.expect("Matrix is singular", Answer::OK);
    desk.expect("Could not calculate inverse matrix", Answer::OK);  // of the predictors' correlations
    EXPECT_FALSE(MNC(4, degree, 1, series, coefs, fitted, sr, se, ws));
    EXPECT_EQ(coefs, nullptr);
    EXPECT_EQ(fitted, nullptr);
    EXPECT_EQ(se, Missing_Values);
    EXPECT_EQ(sr, Missing_Values);
    EXPECT_FALSE(HasLineStarting("   b0 : "));
    // The correlation part is still written, without NaN: the constant
    // predictor has no correlation and the minors vanish.
    EXPECT_TRUE(HasLine(" Partial Correlation Coefficients: "));
    EXPECT_TRUE(HasLineStarting("      W = "));
    EXPECT_FALSE(AnyNan());
}

TEST_F(MultipleRegression, CollinearPredictorsGiveMissingCodesNotNaN) {
    // x2 = 2 x1 exactly: the correlation matrix of the predictors is
    // singular; roots and logarithms of what is not positive are refused.
    std::vector<double> y, x1, x2;
    for (int i = 0; i < 12; ++i) {
        x1.push_back(i + std::sin(i));
        x2.push_back(2 * x1.back());
        y.push_back(3 + x1.back() + std::cos(i * 1.7));
    }
    Load({y, x1, x2});
    int32_t degree = 2;
    desk.expect("", Answer::OK);
    desk.expect("", Answer::OK);
    // Only the report text and se are checked here, not MNC's result.
    MNC(4, degree, 1, series, coefs, fitted, sr, se, ws);
    EXPECT_FALSE(AnyNan());
    EXPECT_EQ(se, Missing_Values);
    // Dependent predictors have no multiple or partial correlation and no
    // finite W: each says why.
    const std::string dependent = "(the x columns are linearly dependent: no correlation)";
    EXPECT_EQ(LineStarting("   R y*x_"), "   R y*x_...     :  -    " + dependent);
    EXPECT_EQ(LineStarting("      W = "), "      W =  -     " + dependent);
    EXPECT_EQ(LineStarting("   R y,x_1*"), "   R y,x_1*...  :  -     ( t =  -  )   " + dependent);
}

// Data that leave a statistic of the correlation part without meaning: y
// an exact combination of the x columns (no residuals, so no t of the
// partial correlations), a constant x column and a constant y (no
// correlation at all). Each says why in place of the number; no verdict is
// asked for and the missing-value code never stands as a statistic.
TEST_F(MultipleRegression, DegenerateDataGiveTheirReasonInsteadOfNumbers) {
    std::vector<double> x1, x2, exact, noisy, constant;
    for (int i = 0; i < 12; ++i) {
        x1.push_back(i + std::sin(i));
        x2.push_back(5 + 2 * std::cos(i * 1.7));
        // exact = 3 + 2·x1 − x2 leaves no residual, so the partial correlations are 1 with x1 and
        // −1 with x2, following the signs of their coefficients.
        exact.push_back(3 + 2 * x1.back() - x2.back());
        noisy.push_back(exact.back() + 0.3 * std::sin(i * 2.9));
        constant.push_back(7);
    }
    const std::string exactFit = "(exact fit: no residual spread, no t)";
    struct Case {
        const char* name;
        std::vector<std::vector<double>> columns;
        std::vector<const char*> dialogs;
        std::string r1, r2, all, w;
    };
    const std::vector<Case> cases = {
        {"exact fit", {exact, x1, x2}, {},
         "   R y,x_1*...  : 1.0000    ( t =  -  )   " + exactFit,
         "   R y,x_2*...  : -1.0000    ( t =  -  )   " + exactFit,
         "   R y*x_...     : 1.0000", ""},
        {"constant x", {noisy, x1, constant}, {"Matrix is singular", "Could not calculate inverse matrix"},
         "   R y,x_1*...  :  -     ( t =  -  )   (x_2 has no spread: no correlation)",
         "   R y,x_2*...  :  -     ( t =  -  )   (x_2 has no spread: no correlation)",
         "   R y*x_...     :  -    (x_2 has no spread: no correlation)",
         "      W =  -     (x_2 has no spread: no correlation)"},
        {"constant y", {constant, x1, x2}, {},
         "   R y,x_1*...  :  -     ( t =  -  )   (y has no spread: no correlation)",
         "   R y,x_2*...  :  -     ( t =  -  )   (y has no spread: no correlation)",
         "   R y*x_...     :  -    (y has no spread: no correlation)", ""},
    };
    Dec_Places = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.columns);
        // Only the constant-x case raises dialogs: the two of its singular systems.
        for (const char* d : c.dialogs) desk.expect(d, Answer::OK);
        int32_t degree = 2;
        MNC(4, degree, 1, series, coefs, fitted, sr, se, ws);
        EXPECT_EQ(LineStarting("   R y,x_1*"), c.r1);
        EXPECT_EQ(LineStarting("   R y,x_2*"), c.r2);
        EXPECT_EQ(LineStarting("   R y*x_"), c.all);
        // A computable W stays a number with its critical value.
        if (!c.w.empty()) EXPECT_EQ(LineStarting("      W = "), c.w);
        else EXPECT_NE(LineStarting("      W = ").find(" >? "), std::string::npos) << LineStarting("      W = ");
        for (const std::string& l : ws.ResultLines) {
            if (l.rfind(".", 0) == 0) continue;  // trace lines
            // Outside the trace lines, neither -999 nor 0.001 may stand in place of a statistic.
            EXPECT_EQ(l.find("-999"), std::string::npos) << l;
            EXPECT_EQ(l.find("0.001"), std::string::npos) << l;
        }
        EXPECT_FALSE(AnyNan());
        // The lists and ws's data are freed so that the next Load starts from empty.
        for (Series* s : {&series, &coefs, &fitted}) ZrusFrontu(*s);
        ws.FreeData();
    }
    // The same regression with noise is computed as before: a t with its
    // critical value.
    Load({noisy, x1, x2});
    int32_t degree = 2;
    ASSERT_TRUE(MNC(4, degree, 1, series, coefs, fitted, sr, se, ws));
    // With noise, the t of R y,x_1 is computed and compared with its critical value, and no dash
    // stands in its place.
    EXPECT_NE(LineStarting("   R y,x_1*").find(" >? t_crit95%="), std::string::npos) << LineStarting("   R y,x_1*");
    EXPECT_EQ(LineStarting("   R y,x_1*").find(" - "), std::string::npos) << LineStarting("   R y,x_1*");
}

} // namespace
