#pragma once
// Series transforms: arithmetic and statistical transformations in place by
// operation code, the adjustment of the part of a series before or after a
// year, the exclusion of extreme values, common missing values for all
// series of a file, and series built for graphs (constant lines, presence
// lines and graph-ready copies with time labels in X).
//
// "Pair modes" below means a SeriesMode above 1 other than 11 and 31
// (differences or ratios of a pair): there the second value Y of every node
// is transformed like X. The modes and flags are those of the workspace
// passed (the program's unless a caller gives another).

#include "core/series.h"
#include "core/time_axis.h"
#include "core/workspace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Operation codes of AdjustFrontu.
enum AdjustOperation : uint8_t {
    OpAdd = 0,              // value1 + x
    OpMultiply = 1,         // value1 * x
    OpStandardise = 3,      // (x - mean) / SD of the column
    OpScale = 30,           // (x - value1) / value2, one component only
    OpExcess = 34,          // Y only: max(y - value1, 0)
    OpLog10 = 5,            // log10 x
    OpLn = 50,              // ln x
    OpLog10Shifted = 51,    // log10(x + value2)
    OpLnShifted = 52,       // ln(x + value2)
    OpSqrt = 8,             // sqrt x
    OpSqrtShifted = 81,     // sqrt(x + value2)
    OpSqrtSum = 85,         // sqrt x + sqrt(x + 1)
    OpArcsine = 58,         // asin(sqrt p), p the value scaled to 0..1 by the column's range
    OpLogit = 59,           // log10((value2 + p) / (value2 + 1 - p))
    OpDifference = 6,       // x - previous x; the first node is dropped
    OpRelativeChange = 60,  // x / previous x - 1; the first node is dropped
    OpPairDifference = 10,  // X := y - x, Y := 0
    OpPairRatio = 11,       // X := y / x, Y := 0
    OpPairLogRatio = 15,    // X := log10(y / x) (0 when the ratio is not above 0), Y := 0
};

// Presence table of the reference-series scan: row j (1..files) belongs to
// file j, column t (1..years) to one year; 1 means that the file has a value
// there. Cells outside the stored rows and columns read as 0.
struct PresenceTable {
    std::vector<std::vector<uint8_t>> rows;
    uint8_t at(int row, int column) const {
        if (row < 0 || row >= int(rows.size())) return 0;
        const auto& r = rows[std::size_t(row)];
        if (column < 0 || column >= int(r.size())) return 0;
        return r[std::size_t(column)];
    }
};

// Transforms the series in place by operation code. Every code leaves a
// missing value missing; a value that cannot be transformed (logarithm of a
// number at or below 0, square root of a negative number, a zero range or
// standard deviation) becomes missing. Component (1 X, 2 Y) selects the
// column of op 30. An offset value2 equal to Missing_Values counts as 0 (the
// reader passes the missing-value code when it has no offset to give).
// Ops 6 and 60 drop the first node and advance the first time by one step.
// With showMessage a closing message says what happened. False for a null
// series, an unknown code, or an exception (reported under
// "tramok.AdjustFrontu"; the series is then unchanged).
bool AdjustFrontu(bool showMessage, uint8_t op, uint8_t component, double value1, double value2,
                  Series& series, const Workspace& ws = ProgramWorkspace());

// Adjusts the nodes before the year (part 1) or from the year on (part 0):
// a single series (SeriesMode 1, 11, 31) gets amount * X for op 3, else
// amount + X; in a differences mode (2, 12, 32) the component (X for 1, else
// Y) gets amount added, in a ratios mode (3, 13, 33) it is multiplied by
// amount. Monthly and daily series count 12 and 31 nodes a year. Only the
// value adjusted changes: a missing value stays missing, and the other
// value of a pair (a reference value, or its gap) stays as it is. False
// (with " Can not adjust series " when showMessage) for a year outside the
// series.
bool AdjustSeriesPart(uint8_t part, bool showMessage, uint8_t op, uint8_t component, int32_t year,
                      double amount, Series& series, const Workspace& ws = ProgramWorkspace());

// Mean (kinds 1 X, 2 Y) or standard deviation around that mean (kinds 3 X,
// 4 Y; divisor count - Stat_Pop) of one column over the years
// fromYear..toYear of an annual series (up to its end). Missing values are
// skipped; with pairMissing a node is skipped when either value is missing.
// Missing_Values when nothing was used or the divisor is not positive.
double GetAverage(bool pairMissing, uint8_t kind, int32_t fromYear, int32_t toYear,
                  Series series);
// The same over the values that the years fromYear..toYear cover on the
// series' time axis (twelve a year of monthly data, 31 rows a year of daily
// data, the days of those years of a date series).
// month 1..12 names the month series of daily data: its rows of days the
// calendar lacks (30 February) hold no value, whatever number stands there.
double GetAverage(bool pairMissing, uint8_t kind, int32_t fromYear, int32_t toYear, Series series,
                  const GapFreeAxis& axis, int32_t month = 0);
// The values of one column (the second of a pair with useY) that the same
// average is taken of, in their order.
std::vector<double> ValuesOfYears(bool pairMissing, bool useY, int32_t fromYear, int32_t toYear, Series series,
                                  const GapFreeAxis& axis, int32_t month = 0);

// Replaces values beyond the limits: mode 1 the fixed limits of the settings
// (Value_LowLimit when Exclude_LowLimit, Value_HighLimit when
// Exclude_HighLimit), mode 3 the outlier fences with the coefficient
// Extreme_Val_Coef (when Exclude_MissVal), for X and, in pair modes, Y. A
// value beyond becomes missing with ReplaceExtremes_MissVal, else the limit
// it crossed; missing values stay as they are. False when the settings ask
// for nothing, or while MissingInTest is not 0.
bool ExcludeExtremes(uint8_t mode, Series& series, Workspace& ws = ProgramWorkspace());

// In multi-series mode makes every position at which any of the series
// SeriesList[1..SeriesCount] has a missing X missing (both values) in all of
// them; positions beyond a shorter series are ignored. Gives the number of
// such positions (0 in single-series mode).
int32_t UnifyMissingValues(Workspace& ws = ProgramWorkspace());

// A horizontal line for graphs: count nodes holding value (Y 0), or with
// endsOnly the value at the first and the last node and missing between.
Series FrontaCislaZ2(int32_t firstYear, int32_t count, bool endsOnly, double value);

// A presence line for graphs: node t (1..count) holds value where the table's
// row has 1 at column t, else the missing value.
Series FronaCislaZBool(const PresenceTable& table, uint8_t row, int32_t firstYear, double value,
                       int32_t count);

// Graph-ready copy: time labels in X (years, first + k/12 or first + k/31,
// positions for kinds 100 and above, running sums for kind 18) and the
// plotted quantity in Y (a column, difference, ratio, cumulative deviation
// or the graph range for kind 44). The result is freed first; source and
// result may be the same variable; on failure the result is null.
bool FrontaNaRokyUpr(uint8_t kind, Series source, Series& result);

// A file name with the transformation in force named once at its end
// (" (transf. ln)"); nothing for 0.
void NameTransform(std::string& fileName, int transform);

// The fewest decimals (0 to limit) that write every value of the series
// (both values of a pair) as it is, missing values left out; limit + 1 when
// some value needs more. A value computed from the series keeps these
// decimals, not the binary residue of its arithmetic.
int32_t SeriesDecimals(Series s, int32_t limit);

// A factor of change as the adjustment tools show and use it: at least the
// given decimals, and more where its magnitude needs them to keep six
// significant digits and one more than those decimals (1/101325 is
// 0.00000986923, not 0.0000, which would wipe a series; a ratio 1.00049 of
// pressures is not 1.000). Without exponent where it can be.
std::string FactorText(double factor, int decimals);
