/*
 * Changes series in place and builds derived series from them. The in-place transforms copy a
 * series' X and Y values into a work array, change that copy, and write it back into the same
 * nodes, so node count and order stay the same; only differencing unlinks the first node
 * afterwards. Statistics that a transform needs (mean, spread, range, quartile fences) are read
 * from the series before the write-back, so they describe the original values. Further functions
 * adjust the values before or after a year, average values over a period of years, clip extremes,
 * spread missing positions across all series of a workspace, build constant or yearly derived
 * series, and format names and numbers.
 */
#include "core/transforms.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/gap_free_run.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {

// Shown by ShowClosingMessage after an interactive change in which no value had to be removed.
constexpr const char* ChangedText =
    " The series has/have been changed; \r to make the changes permanent  save the series into a file !";
constexpr const char* RemovedText =
    " Negative or zero value(s) in the calculation encountered ! \r - these values were removed ";

// Missing values are recognised by exact equality with the sentinel, so any arithmetic on a
// missing value must be skipped first.
bool IsMissing(double v) { return v == Missing_Values; }

// Differences or ratios of a pair: the second value is a series of its own.

// The data nodes of a series, read once into a work array.
struct Values {
    // Element i holds the X or Y of the (i + 1)-th data node after the header.
    std::vector<double> x, y;
};

// The header node is skipped; a null series gives two empty arrays.
Values ReadValues(Series series) {
    Values v;
    for (SeriesNode* n = series ? series->Next : nullptr; n; n = n->Next) {
        v.x.push_back(n->X);
        v.y.push_back(n->Y);
    }
    return v;
}

// Writes the work array back into the same nodes (same count).
void WriteValues(Series series, const Values& v) {
    // Stops at whichever is shorter, the list or the array, and never adds or unlinks a node; a
    // caller that drops a value must unlink the node itself.
    size_t i = 0;
    for (SeriesNode* n = series->Next; n && i < v.x.size(); n = n->Next, ++i) {
        n->X = v.x[i];
        n->Y = v.y[i];
    }
}

// Statistics of one column (1 X, 2 Y) that some codes need, taken from the
// series before it changes; values missing in the column do not count.
struct ColumnStats {
    // Only OpStandardise fills mean and sd; only OpArcsine and OpLogit fill lo and hi.
    double mean = 0, sd = 0, lo = 0, hi = 0;
    // Set only when GetMinNax leaves lo <= hi; without a range, arcsine and logit make every value
    // of the column missing.
    bool haveRange = false;
};

// The column picks code 1 or 2 for the mean and 3 or 4 for the spread passed to Prumer_rozpt;
// GetMinNax is given hi before lo.
ColumnStats StatsFor(uint8_t op, uint8_t column, Series series) {
    ColumnStats st;
    if (op == OpStandardise) {
        st.mean = Prumer_rozpt(0, column == 1 ? 1 : 2, 0, 0, series);
        st.sd = Prumer_rozpt(0, column == 1 ? 3 : 4, 0, 0, series);
    }
    if (op == OpArcsine || op == OpLogit) {
        GetMinNax(0, column, series, st.hi, st.lo);
        st.haveRange = st.lo <= st.hi;
    }
    return st;
}

// Transforms one column by one of the value-wise codes. Values that cannot
// be transformed become missing and set removed.
void TransformColumn(uint8_t op, double value1, double value2, const ColumnStats& st,
                     std::vector<double>& c, bool& removed) {
    // removed is only ever set, never cleared, so the caller initialises it and can share it
    // across both columns.
    const double M = Missing_Values;
    const double mean = st.mean, sd = st.sd, lo = st.lo, hi = st.hi;
    const bool haveRange = st.haveRange;
    for (double& x : c) {
        if (IsMissing(x)) continue;
        // A value that cannot be transformed becomes missing, and the caller is told through
        // removed.
        auto fail = [&] {
            x = M;
            removed = true;
        };
        switch (op) {
        case OpAdd: x = value1 + x; break;
        case OpMultiply: x = value1 * x; break;
        case OpStandardise:
            // A constant column has sd 0, so every one of its values becomes missing.
            if (sd == 0) fail();
            else x = (x - mean) / sd;
            break;
        case OpLog10:
            if (x > 0) x = std::log10(x);
            else fail();
            break;
        case OpLn:
            if (x > 0) x = std::log(x);
            else fail();
            break;
        // value2 is the shift; AdjustFrontu turns a missing shift into 0. With x = -0.5 and shift
        // 1 the result is log10(0.5).
        case OpLog10Shifted:
            if (x + value2 > 0) x = std::log10(x + value2);
            else fail();
            break;
        case OpLnShifted:
            if (x + value2 > 0) x = std::log(x + value2);
            else fail();
            break;
        case OpSqrt:
            if (x >= 0) x = std::sqrt(x);
            else fail();
            break;
        case OpSqrtShifted:
            if (x + value2 >= 0) x = std::sqrt(x + value2);
            else fail();
            break;
        // For x = 3 the result is sqrt(3) + sqrt(4), about 3.732.
        case OpSqrtSum:
            if (x >= 0) x = std::sqrt(x) + std::sqrt(x + 1);
            else fail();
            break;
        case OpArcsine:
            if (!haveRange || hi == lo) {
                fail();
            } else {
                // The value is scaled by the column's own minimum and maximum; the clamp keeps
                // sqrt and asin in their domain. With lo 10, hi 20 and x 15, p = 0.5 and the
                // result is asin(sqrt(0.5)), about 0.785.
                const double p = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
                x = std::asin(std::sqrt(p));
            }
            break;
        case OpLogit: {
            if (!haveRange || hi == lo) {
                fail();
                break;
            }
            // The result is log10((c + p) / (c + 1 - p)) with c = value2. With c = 0.5 and p =
            // 0.25: 0.75 / 1.25 = 0.6, giving about -0.222. With c = 0, both the minimum (q = 0)
            // and the maximum (den = 0) fail.
            const double p = (x - lo) / (hi - lo);
            const double num = value2 + p;
            const double den = value2 + 1 - p;
            if (den == 0) {
                fail();
                break;
            }
            const double q = num / den;
            if (q <= 0 || !std::isfinite(q)) fail();
            else x = std::log10(q);
            break;
        }
        default: break;
        }
    }
}

// Differencing of one column: element i (from 1) against element i - 1;
// element 0 is dropped by the caller.
void DifferenceColumn(bool relative, std::vector<double>& c) {
    // The output starts all missing, so element 0 stays missing until the caller drops it, and any
    // element with a missing neighbour stays missing.
    const double M = Missing_Values;
    std::vector<double> out(c.size(), M);
    for (size_t i = 1; i < c.size(); ++i) {
        if (IsMissing(c[i]) || IsMissing(c[i - 1])) continue;
        // The relative change is c[i] / c[i - 1] - 1, for example 4 then 5 gives 0.25; a previous
        // value of 0 gives -1.
        if (!relative) out[i] = c[i] - c[i - 1];
        else out[i] = c[i - 1] == 0 ? -1.0 : c[i] / c[i - 1] - 1.0;
    }
    c = std::move(out);
}

// y / x with x = 0 giving 0, and 0/0 giving 1 when RatiosOne_00 is set.
double PairRatio(double x, double y) {
    // RatiosOne_00 is a global setting read on each call.
    if (x == 0) return (y == 0 && RatiosOne_00) ? 1.0 : 0.0;
    return y / x;
}

// Fences Q1 - coef IQR and Q3 + coef IQR of one column, on a copy without
// the values missing in it (the outlier fences with c = coef / 1.5). False
// when the column has no values.
bool OutlierFences(uint8_t column, Series series, float coef, double& lower, double& upper, Workspace& ws) {
    // SeriesOwner frees the missing-free copy on every return path; an empty copy yields no
    // fences.
    SeriesOwner present;
    if (!CopyFrontuBezChybi(column == 1 ? 11 : 12, series, present.ref(), ws) || !present.get() ||
        !present.get()->Next)
        return false;
    ValuePair q1, q3;
    Kvantily_P(column, present.get(), q1, 0.25);
    Kvantily_P(column, present.get(), q3, 0.75);
    // Kvantily_P leaves each quantile in X. With q1 = 10, q3 = 20 and coef 1.5, the fences are -5
    // and 35.
    const double iqr = std::abs(q3.X - q1.X);
    lower = q1.X - double(coef) * iqr;
    upper = q3.X + double(coef) * iqr;
    return true;
}

// Shows nothing in a non-interactive run; a removal produces a warning instead of the information
// text.
void ShowClosingMessage(const Workspace& ws, bool removed) {
    if (!ws.InteractiveRun) return;
    if (removed)
        platform::MessageDlg(platform::DlgKind::Warning, RemovedText, platform::Buttons::OK);
    else
        platform::MessageDlg(platform::DlgKind::Information, ChangedText, platform::Buttons::OK);
}

void Warn(const Workspace& ws, const std::string& text) {
    if (ws.InteractiveRun) platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK);
}

} // namespace

// Applies code op to the series in place and returns false for a null series, an unknown code or
// an exception. The header pointer itself is kept; only nodes and header fields change.
bool AdjustFrontu(bool showMessage, uint8_t op, uint8_t component, double value1, double value2,
                  Series& series, const Workspace& ws) {
    if (!series) return false;
    try {
        const double M = Missing_Values;
        // In two-series mode the value-wise codes and differencing act on Y too; otherwise Y is
        // left as it is.
        const bool pairs = IsTwoSeriesMode(ws.SeriesMode);
        // A missing shift counts as no shift.
        if ((op == OpLog10Shifted || op == OpLnShifted || op == OpSqrtShifted || op == OpLogit) &&
            value2 == M)
            value2 = 0.0;

        Values v = ReadValues(series);
        bool removed = false;
        bool dropFirst = false;
        switch (op) {
        case OpAdd: case OpMultiply: case OpStandardise: case OpLog10: case OpLn:
        case OpLog10Shifted: case OpLnShifted: case OpSqrt: case OpSqrtShifted: case OpSqrtSum:
        case OpArcsine: case OpLogit:
        {
            // The series is still unchanged here, so both columns' statistics describe the
            // original values.
            const ColumnStats sx = StatsFor(op, 1, series);
            const ColumnStats sy = pairs ? StatsFor(op, 2, series) : ColumnStats{};
            TransformColumn(op, value1, value2, sx, v.x, removed);
            if (pairs) TransformColumn(op, value1, value2, sy, v.y, removed);
        }
            break;
        // Acts on one component only (Y for component 2, X otherwise), even in single mode: (x -
        // value1) / value2. With value1 10, value2 2 and x 14 the result is 2; a zero value2 makes
        // every value missing.
        case OpScale: {
            auto& c = component == 2 ? v.y : v.x;
            for (double& x : c) {
                if (IsMissing(x)) continue;
                if (value2 == 0) {
                    x = M;
                    removed = true;
                } else {
                    x = (x - value1) / value2;
                }
            }
            break;
        }
        // Only Y changes, to its excess over value1 floored at 0: with value1 5, y = 3 gives 0 and
        // y = 8 gives 3.
        case OpExcess:
            for (double& y : v.y)
                if (!IsMissing(y)) y = std::max(y - value1, 0.0);
            break;
        // Differences leave the first element missing, so its node is unlinked after the
        // write-back.
        case OpDifference:
        case OpRelativeChange:
            DifferenceColumn(op == OpRelativeChange, v.x);
            if (pairs) DifferenceColumn(op == OpRelativeChange, v.y);
            dropFirst = true;
            break;
        case OpPairDifference:
        case OpPairRatio:
        case OpPairLogRatio:
            // The result goes to X and Y becomes 0; a pair with either value missing becomes
            // missing in both. A log ratio of a ratio that is not positive is written as 0.
            for (size_t i = 0; i < v.x.size(); ++i) {
                const double x = v.x[i], y = v.y[i];
                if (IsMissing(x) || IsMissing(y)) {
                    v.x[i] = M;
                    v.y[i] = M;
                    continue;
                }
                if (op == OpPairDifference) {
                    v.x[i] = y - x;
                } else {
                    const double r = PairRatio(x, y);
                    v.x[i] = op == OpPairRatio ? r : (r > 0 ? std::log10(r) : 0.0);
                }
                v.y[i] = 0.0;
            }
            break;
        default:
            return false;
        }

        // The same nodes receive the new values; their count has not changed yet.
        WriteValues(series, v);
        // Differences or ratios of a pair are one series of single values:
        // its header says so, so that it is saved and read back as one.
        if (op == OpPairDifference || op == OpPairRatio || op == OpPairLogRatio) series->Y = 0.1;
        // Next is non-null here, so the array has at least one element and v.x.size() - 1 cannot
        // underflow.
        if (dropFirst && series->Next) {
            // The node stays in the series' storage until the series is freed.
            series->Next = series->Next->Next;
            series->Index = static_cast<int32_t>(v.x.size() - 1);
            // The first value is gone: the series now starts one time step later.
            const double step = 1.0 / StepsPerYear(ws.SeriesMode);
            // For a monthly series with header X 1961.0, the first time becomes 1961.0833; an
            // annual series moves one whole year.
            series->X += step;
            if (series->Y >= 1) series->Y += step;
        }
        if (showMessage) ShowClosingMessage(ws, removed);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.AdjustFrontu", e);
        return false;
    }
}

// Part 1 adjusts the values before year; any other part adjusts the values from year on. Missing
// values are skipped, and the closing message always reports a change.
bool AdjustSeriesPart(uint8_t part, bool showMessage, uint8_t op, uint8_t component, int32_t year,
                      double amount, Series& series, const Workspace& ws) {
    if (!series) return false;
    // The values before the year: whole years of 12 or 31 steps from the
    // first year, less the steps of the first year that lie before the
    // first value (a series that starts in a later month), so that the
    // split falls where the estimate of the amount puts it. A date series
    // counts its day numbers.
    const GapFreeAxis axis = SeriesAxis(series, ws);
    // Monthly and daily series count years from the axis' first year, annual and date series from
    // the series' own first year.
    const int64_t years = int64_t(year) - (axis.StepsPerYear > 1 ? axis.FirstYear : SeriesFirstYear(series));
    // Example: a monthly series that starts in March 1960 (FirstYear 1960, FirstStep 2) with year
    // 1962 gives 2 * 12 - 2 = 22 values before the split, March 1960 to December 1961.
    const int64_t before = std::max<int64_t>(0, years * axis.StepsPerYear - axis.FirstStep);
    // A split exactly at the end (before == Index) is accepted; part 2 then has nothing to adjust.
    if (years < 0 || before > series->Index) {
        if (showMessage) Warn(ws, " Can not adjust series ");
        return false;
    }
    const bool single = !IsTwoSeriesMode(ws.SeriesMode);
    int64_t position = 0;
    for (SeriesNode* n = series->Next; n; n = n->Next, ++position) {
        // position counts from 0, matching before as a count of leading values.
        const bool inPart = part == 1 ? position < before : position >= before;
        if (!inPart) continue;
        // An adjustment changes the value it adjusts and nothing else: a
        // candidate value in a year the reference lacks is adjusted and kept.
        double& value = single || component == 1 ? n->X : n->Y;
        if (IsMissing(value)) continue;
        // In single mode op 3 multiplies and any other op adds; in pair mode the ratios mode
        // decides and op is ignored.
        if (single) value = op == 3 ? amount * value : amount + value;
        else if (IsRatiosMode(ws.SeriesMode)) value *= amount;
        else value += amount;
    }
    if (showMessage) ShowClosingMessage(ws, false);
    return true;
}

double GetAverage(bool pairMissing, uint8_t kind, int32_t fromYear, int32_t toYear,
                  Series series) {
    // An annual axis with only the first year set: one step a year and nothing removed.
    GapFreeAxis annual;
    annual.FirstYear = SeriesFirstYear(series);
    return GetAverage(pairMissing, kind, fromYear, toYear, series, annual);
}

std::vector<double> ValuesOfYears(bool pairMissing, bool useY, int32_t fromYear, int32_t toYear, Series series,
                                  const GapFreeAxis& axis, int32_t month) {
    // Collects the values of positions PositionsOfYears gives, skipping rows of days the calendar
    // lacks when month is nonzero, missing values, and, with pairMissing, nodes where either value
    // is missing.
    std::vector<double> used;
    if (!series) return used;
    const GapFreeAxis::Span span = axis.PositionsOfYears(fromYear, toYear, Velikost(series));
    int32_t position = 1;
    // The walk ends after span.Last instead of going through the whole list.
    for (SeriesNode* n = series->Next; n && position <= span.Last; n = n->Next, ++position) {
        if (position < span.First) continue;
        if (month != 0 && !axis.DayExists(position, month)) continue;
        const double v = useY ? n->Y : n->X;
        if (IsMissing(v)) continue;
        if (pairMissing && (IsMissing(n->X) || IsMissing(n->Y))) continue;
        used.push_back(v);
    }
    return used;
}

double GetAverage(bool pairMissing, uint8_t kind, int32_t fromYear, int32_t toYear, Series series,
                  const GapFreeAxis& axis, int32_t month) {
    const double M = Missing_Values;
    // Kinds 1 and 3 read X, kinds 2 and 4 read Y; kinds 1 and 2 return the mean, kinds 3 and 4 the
    // standard deviation. No usable value gives missing.
    if (!series || kind < 1 || kind > 4) return M;
    try {
        const std::vector<double> used =
            ValuesOfYears(pairMissing, kind == 2 || kind == 4, fromYear, toYear, series, axis, month);
        if (used.empty()) return M;
        double sum = 0;
        for (double v : used) sum += v;
        const double mean = sum / double(used.size());
        if (kind <= 2) return mean;
        // With Stat_Pop set the divisor is n - 1, otherwise n. For the values 2 and 4, ss is 2,
        // giving about 1.414 or exactly 1. One value with Stat_Pop gives divisor 0 and the error.
        const double divisor = double(used.size()) - (Stat_Pop ? 1.0 : 0.0);
        if (divisor <= 0) {
            ReportError(false, "tramok.GetAverage", "",
                        " Standard deviation of one value can not be calculated ");
            return M;
        }
        double ss = 0;
        for (double v : used) ss += (v - mean) * (v - mean);
        return std::sqrt(ss / divisor);
    } catch (const std::exception& e) {
        ReportException(true, "tramok.GetAverage", e);
        return M;
    }
}

// Mode 1 clips at the fixed limits, mode 3 at the quartile fences; any other mode, or a mode whose
// switch is off, returns false without changes. It is refused while ws.MissingInTest is nonzero.
bool ExcludeExtremes(uint8_t mode, Series& series, Workspace& ws) {
    if (mode == 3) {
        if (!Exclude_MissVal) return false;
    } else if (mode == 1) {
        if (!Exclude_LowLimit && !Exclude_HighLimit) return false;
    } else {
        return false;
    }
    if (ws.MissingInTest != 0) {
        ReportLocked(GapFreeRun::Start::Locked, "tramok.ExcludeExtremes");
        return false;
    }
    if (!series) return false;
    try {
        Values v = ReadValues(series);
        auto apply = [&](std::vector<double>& c, bool useLow, double low, bool useHigh,
                         double high) {
            for (double& x : c) {
                if (IsMissing(x)) continue;
                // A value beyond a limit becomes missing or is set to that limit, depending on
                // ReplaceExtremes_MissVal; the low limit is checked first.
                if (useLow && x < low) x = ReplaceExtremes_MissVal ? Missing_Values : low;
                else if (useHigh && x > high) x = ReplaceExtremes_MissVal ? Missing_Values : high;
            }
        };
        const bool pairs = IsTwoSeriesMode(ws.SeriesMode);
        if (mode == 1) {
            apply(v.x, Exclude_LowLimit, Value_LowLimit, Exclude_HighLimit, Value_HighLimit);
            if (pairs)
                apply(v.y, Exclude_LowLimit, Value_LowLimit, Exclude_HighLimit, Value_HighLimit);
        } else {
            const float coef = Extreme_Val_Coef;
            double low = 0, high = 0;
            // Both fences are computed from the still unchanged series, so clipping X does not
            // move the fences used for Y.
            if (OutlierFences(1, series, coef, low, high, ws)) apply(v.x, true, low, true, high);
            if (pairs && OutlierFences(2, series, coef, low, high, ws)) apply(v.y, true, low, true, high);
        }
        WriteValues(series, v);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.ExcludeExtremes", e);
        return false;
    }
}

// Two passes: first mark every position at which any of the first count series has a missing X,
// then set X and Y missing at those positions in all of them. Returns the number of marked
// positions. Only X is inspected, and series are read from index 1.
int32_t UnifyMissingValues(Workspace& ws) {
    if (ws.SeriesCount <= 0) return 0;
    const int32_t count = std::min<int32_t>(ws.SeriesCount, MaxSeriesCount);
    std::vector<char> missingAt;
    for (int32_t j = 1; j <= count; ++j) {
        size_t i = 0;
        for (SeriesNode* n = ws.SeriesList[j] ? ws.SeriesList[j]->Next : nullptr; n; n = n->Next, ++i) {
            // missingAt grows to the longest series, so every index in the second pass is in
            // range.
            if (i >= missingAt.size()) missingAt.resize(i + 1, 0);
            if (IsMissing(n->X)) missingAt[i] = 1;
        }
    }
    int32_t found = 0;
    for (char m : missingAt) found += m;
    if (found == 0) return 0;
    for (int32_t j = 1; j <= count; ++j) {
        size_t i = 0;
        for (SeriesNode* n = ws.SeriesList[j] ? ws.SeriesList[j]->Next : nullptr; n; n = n->Next, ++i) {
            if (missingAt[i]) {
                n->X = Missing_Values;
                n->Y = Missing_Values;
            }
        }
    }
    return found;
}

// Builds a new series: a header with X firstYear and Y 0.1, then count nodes holding value, or,
// with endsOnly, only the first and last ones (a single node is both). A count of 0 or less gives
// the header alone.
Series FrontaCislaZ2(int32_t firstYear, int32_t count, bool endsOnly, double value) {
    try {
        SeriesCursor c;
        Vytvor(0, ValuePair{double(firstYear), 0.1}, c);
        // SeriesOwner frees the partial series if Vloz throws; release hands it to the caller.
        SeriesOwner result(c.Current);
        if (!result.get()) return nullptr;
        for (int32_t i = 1; i <= count; ++i) {
            const bool end = i == 1 || i == count;
            Vloz(i, ValuePair{(!endsOnly || end) ? value : Missing_Values, 0.0}, c);
        }
        result.get()->Index = std::max(count, 0);
        return result.release();
    } catch (const std::exception& e) {
        ReportException(true, "tramok.FrontaCislaZ2", e);
        return nullptr;
    }
}

// Node t holds value where the table's cell (row, t) is 1 and missing otherwise.
Series FronaCislaZBool(const PresenceTable& table, uint8_t row, int32_t firstYear, double value,
                       int32_t count) {
    try {
        SeriesCursor c;
        Vytvor(0, ValuePair{double(firstYear), 0.1}, c);
        SeriesOwner result(c.Current);
        if (!result.get()) return nullptr;
        for (int32_t t = 1; t <= count; ++t)
            Vloz(t, ValuePair{table.at(row, t) == 1 ? value : Missing_Values, 0.0}, c);
        result.get()->Index = std::max(count, 0);
        return result.release();
    } catch (const std::exception& e) {
        ReportException(true, "tramok.FronaCislaZBool", e);
        return nullptr;
    }
}

// Builds a new series from source according to kind, copying each node's Index, then replaces
// result with it and frees the old result. A null source frees result and returns false.
bool FrontaNaRokyUpr(uint8_t kind, Series source, Series& result) {
    if (!source) {
        ZrusFrontu(result);
        return false;
    }
    try {
        const double M = Missing_Values;
        const double first = source->X;
        Values v = ReadValues(source);
        const size_t n = v.x.size();
        std::vector<int32_t> index;
        for (SeriesNode* s = source->Next; s; s = s->Next) index.push_back(s->Index);

        // Cumulative deviations: the ratio of the means of both columns.
        double q = 0;
        bool haveQ = false;
        // q is the ratio of the shifted means, (K + my) / (K + mx), with K 273.2 for kinds 20 and
        // 90. For means 10 and 12 with K 0, q = 1.2.
        if (kind == 20 || kind == 21 || kind == 90 || kind == 91) {
            const double K = (kind == 20 || kind == 90) ? 273.2 : 0.0;
            const double mx = Prumer_rozpt(0, 1, 0, 0, source);
            const double my = Prumer_rozpt(0, 2, 0, 0, source);
            if (!IsMissing(mx) && !IsMissing(my) && K + mx != 0) {
                q = (K + my) / (K + mx);
                haveQ = true;
            }
        }
        double lo = 0, hi = 0;
        bool haveRange = false;
        // Kind 44 pools the range of both columns, using one column alone when the other has no
        // range.
        if (kind == 44) {
            double lx, hx, ly, hy;
            GetMinNax(0, 1, source, hx, lx);
            GetMinNax(0, 2, source, hy, ly);
            const bool rx = lx <= hx, ry = ly <= hy;
            if (rx || ry) {
                haveRange = true;
                lo = rx && ry ? std::min(lx, ly) : (rx ? lx : ly);
                hi = rx && ry ? std::max(hx, hy) : (rx ? hx : hy);
            }
        }

        SeriesCursor c;
        // Kinds of 100 and more start the header at 1; the others keep the source's first time.
        Vytvor(0, ValuePair{kind >= 100 ? 1.0 : first, 0.1}, c);
        SeriesOwner built(c.Current);
        if (!built.get()) throw std::bad_alloc();
        const double K = (kind == 20 || kind == 90) ? 273.2 : 0.0;
        double S = 0, sumX = 0, sumY = 0;
        for (size_t k = 0; k < n; ++k) {
            const double x = v.x[k], y = v.y[k];
            const bool missing = IsMissing(x) || IsMissing(y);
            // Node k gets first + k for yearly kinds, first + k / 12 for monthly ones and first +
            // k / 31 for daily ones.
            const double year = first + double(k);
            const double month = first + double(k) / 12.0;
            ValuePair p{year, y};
            switch (kind) {
            case 1: p = {year, x}; break;
            case 2: p = {year, y}; break;
            case 10: p = {year, y - x}; break;
            case 11: p = {year, PairRatio(x, y)}; break;
            case 12: p = {month, x}; break;
            case 13: p = {month, y}; break;
            case 31: p = {first + double(k) / 31.0, x}; break;
            case 32: p = {first + double(k) / 31.0, y}; break;
            case 80: p = {month, y - x}; break;
            case 81: p = {month, PairRatio(x, y)}; break;
            // Running sums of both columns; a missing pair becomes missing and leaves the sums
            // unchanged.
            case 18:
                if (missing) {
                    p = {M, M};
                } else {
                    sumX += x;
                    sumY += y;
                    p = {sumX, sumY};
                }
                break;
            case 20: case 21: case 90: case 91:
                // S adds (K + x) q - (K + y) for each complete pair and is stored negated: with q
                // 1.2, x 10 and y 11, S becomes 1 and the node holds -1. Without q every node is
                // missing.
                if (!missing && haveQ) S += (K + x) * q - (K + y);
                p = {(kind == 20 || kind == 21) ? year : month, haveQ ? -S : M};
                break;
            case 44:
                // Only the first two nodes carry values, the lower and upper end of the pooled
                // range.
                p = {year, M};
                if (haveRange && k == 0) p.Y = lo;
                if (haveRange && k == 1) p.Y = hi;
                break;
            default:
                if (kind >= 100) p = {double(k + 1), x};
                break;
            }
            // Kinds 1 and 2 keep the value they read; the other kinds, apart from 18 and 44, turn
            // a node with either value missing into a missing Y.
            if (kind >= 3 && kind != 18 && kind != 44 && missing) p.Y = M;
            Vloz(index[k], p, c);
        }
        built.get()->Index = static_cast<int32_t>(n);
        // The old target goes (the source itself when both are one variable).
        Series old = result;
        result = built.release();
        ZrusFrontu(old);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.FrontaNaRokyUpr", e);
        ZrusFrontu(result);
        return false;
    }
}

void NameTransform(std::string& fileName, int transform) {
    // Code 0 leaves the name unchanged.
    if (transform == 0) return;
    std::string name;
    switch (transform) {
    case 6: name = "differencing abs"; break;
    case 8: name = "sqrt"; break;
    case 50: name = "ln"; break;
    case 58: name = "angular"; break;
    case 59: name = "logit"; break;
    default: break;
    }
    const std::string suffix = " (transf. " + name + ")";
    // The suffix is added only if the name does not already end with it, so repeated calls add it
    // once.
    if (fileName.size() < suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        fileName += suffix;
}

// For each finite, non-missing X and Y of the data nodes, finds the smallest k for which v * 10^k
// lies within a relative 1e-9 of an integer; 2.25 gives 2. A value needing more than limit
// decimals returns limit + 1 at once.
int32_t SeriesDecimals(Series s, int32_t limit) {
    int32_t most = 0;
    for (const SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next)
        for (double v : {n->X, n->Y}) {
            if (v == Missing_Values || !std::isfinite(v)) continue;
            int32_t k = 0;
            for (; k <= limit; ++k) {
                const double scaled = v * std::pow(10.0, k);
                if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled))) break;
            }
            most = std::max(most, k);
            if (most > limit) return most;
        }
    return most;
}

std::string FactorText(double factor, int decimals) {
    // The result keeps at least six significant digits. For 0.00123 with 2 decimals: 6 - 1 - (-3)
    // = 8 decimals; for 12345 the rule gives 1, so 2 stays. Zero and non-finite factors keep the
    // decimals given, clamped to 0..200.
    const int digits = std::max(6, decimals + 1);
    const double size = std::fabs(factor);
    if (size > 0.0 && std::isfinite(size))
        decimals = std::max(decimals, digits - 1 - int(std::floor(std::log10(size))));
    return FormatNumber(0, uint8_t(std::clamp(decimals, 0, 200)), factor, 1);
}
