#pragma once
// Least squares: the small matrix routines whose steps the regression report
// prints (Gauss-Jordan elimination, determinant, minors, inverse by
// cofactors), the polynomial and multiple linear regressions with their full
// report (MNC), and report-free fits with the same coefficients, variances and
// warnings for callers that fit in loops.
//
// Matrices are sized by the model (at most ten unknowns); the coefficients come
// from a rank-revealing QR decomposition, so that a singular or nearly
// singular system is refused instead of being reported with arbitrary
// coefficients. The printed elimination stays what the report shows.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// A dense matrix addressed 1-based as a(row, column), sized exactly; an
// address outside it throws std::out_of_range.
class LsMatrix {
public:
    LsMatrix() = default;
    LsMatrix(int32_t rows, int32_t cols) : rows_(rows), cols_(cols), a_(size_t(rows * cols), 0.0) {}
    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    double& operator()(int32_t i, int32_t j) { return a_[at(i, j)]; }
    double operator()(int32_t i, int32_t j) const { return a_[at(i, j)]; }
    void SwapRows(int32_t r1, int32_t r2, int32_t fromCol);

private:
    size_t at(int32_t i, int32_t j) const;
    int32_t rows_ = 0, cols_ = 0;
    std::vector<double> a_;
};

// Appends n lines to lines: "." (left out with noDot) and, per column
// 1..n + extra, "  " + the entry in 12 characters (Dec_Places decimals when
// extra is 1, Dec_Places + 3 otherwise) in the form of the data of
// seriesMode; then an empty line.
void PrintMatrix(const LsMatrix& a, int32_t n, uint8_t extra, std::vector<std::string>& lines,
                 uint8_t seriesMode, bool noDot = false);
// Row exchange bringing the greatest abs(a(p, col)) of rows col..n up; true
// when rows were exchanged. ok := false when a(col, col) is then 0.
bool PivotRow(LsMatrix& a, int32_t col, int32_t n, bool& ok);
// Exchanges row col with the first row below it that is non-zero in col.
bool SwapNonZeroRow(LsMatrix& a, int32_t col, int32_t n, bool& ok);
// Gauss-Jordan elimination with partial pivoting of the augmented
// n x (n + 1) system, in place; with lines, the state before each step and
// the solved matrix are appended to them (numbers in the form of seriesMode).
// ok tells whether every pivot was non-zero.
void Jacoby(std::vector<std::string>* lines, LsMatrix& a, bool& ok, int32_t n, uint8_t seriesMode);
// Determinant of the n x n part by elimination without row pivoting (a zero
// pivot takes the next non-zero row below, changing the sign); with lines,
// the eliminated matrix is appended to them.
double Determinant(const LsMatrix& a, int32_t n);
double Determinant(const LsMatrix& a, int32_t n, std::vector<std::string>* lines, uint8_t seriesMode);
// a without one row and one column: an (n - 1) x (n - 1) matrix.
LsMatrix Minor(const LsMatrix& a, int32_t n, int32_t row, int32_t col);
// product(i, j) = sum over k of b(i, k) a(k, j).
LsMatrix Multiply(const LsMatrix& a, const LsMatrix& b, int32_t rows, int32_t inner, int32_t cols);
// Inverse of the n x n part as adjugate over determinant (zeros when the
// determinant is 0). When the product with a is not the identity (its
// determinant, rounded to hundredths, is not 1) the warning " Error: Could not
// calculate inverse matrix " is reported; inverseOk tells the outcome.
LsMatrix InversniMatice(const LsMatrix& a, int32_t n, bool* inverseOk = nullptr);
LsMatrix ScaleMatrix(const LsMatrix& a, int32_t n, double factor);

// How a least-squares fit ended.
enum class LsStatus : uint8_t {
    Fitted,
    TooBig,     // " Too big numbers encountered!": no sums, no report
    Singular    // no unique solution: no coefficients, variances missing
};

// The outcome of a report-free fit: what the report would say.
struct TMNC {
    LsStatus Status = LsStatus::Singular;
    int32_t Degree = 0;              // the degree used (at most 9)
    std::vector<double> B;           // b0..b(m-1); empty unless Fitted
    double St = 0.0, Sr = 0.0, Se = 0.0;  // variances per case; Missing_Values unless Fitted
    int32_t Cases = 0;               // q: the points that took part
    // Per input point: (estimate, residual), or two missing codes for a point
    // that took no part or when the fit failed.
    std::vector<ValuePair> Fitted;
    // The values fitted have no spread (all equal but for rounding
    // residue): S_t, S_r and S_e are 0, and the determination coefficient,
    // its F and the t of the coefficients cannot be computed.
    bool NoSpread = false;
    // The fit leaves no residuals beyond rounding residue (values on the
    // curve): the F of the determination coefficient and the t of the
    // coefficients cannot be computed.
    bool NoResiduals = false;
    // The warnings of the fit in the order the report gives them.
    std::vector<std::string> Warnings;
    bool Ok() const { return Status == LsStatus::Fitted; }
};

// Polynomial of the given degree (0..9; more is cut to 9 with a warning) of y
// on x over the points whose x and y are both present. With reportWarnings
// the warnings also go through ReportError as the full report gives them.
TMNC FitPolynomial(const std::vector<ValuePair>& points, int32_t degree, bool reportWarnings);
// Multiple linear regression y = b0 + sum b_k x_k. Every normal-equation sum
// runs over the positions where both of its variables are present; the
// estimate needs every predictor present.
TMNC FitLinear(const std::vector<double>& y, const std::vector<std::vector<double>>& predictors,
                bool reportWarnings);

// The regression with its report in lines (replaced), the multiple
// regression and the mode taken from ws. kind 0: polynomial of column 2 on
// column 1 of series; kind 4: SeriesList[1] on SeriesList[2..m] of ws,
// series carrying the dependent values in column 2. coefficients: header
// (series' header X, Y, m) and one node per coefficient; fitted: per node of
// series (estimate, residual) or missing codes. Sr and Se: the variances
// (Missing_Values when the system has no unique solution; unchanged after
// too big numbers). degree is cut to 9 with a warning. Returns true when
// coefficients were computed.
bool MNC(uint8_t kind, int32_t& degree, uint8_t printMatrices, Series series, Series& coefficients,
         Series& fitted, double& Sr, double& Se, std::vector<std::string>& lines, const Workspace& ws);
// The same with the report in the ResultLines of ws (left as they were when
// the regression is refused before its report).
bool MNC(uint8_t kind, int32_t& degree, uint8_t printMatrices, Series series, Series& coefficients,
         Series& fitted, double& Sr, double& Se, Workspace& ws = ProgramWorkspace());
