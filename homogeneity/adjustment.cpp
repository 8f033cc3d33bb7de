#include "homogeneity/adjustment.h"
#include "core/modes.h"

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/working_file.h"
#include "core/paths.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "platform/platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

namespace {

bool IsMissingValue(double v) { return v == Missing_Values; }

std::optional<long long> IntegerField(const std::string& text) { return ParseInteger(Trim(text)); }

// A copy of the series for the graph: pairs with the candidate first.
Series CopyForShow(Series series, bool single) {
    SeriesCursor c{};
    Vytvor(series->Index, ValuePair{series->X, series->Y}, c);
    Series copy = c.Current;
    SeriesOwner guard(copy);
    for (SeriesNode* n = series->Next; n; n = n->Next) {
        if (single) Vloz(n->Index, ValuePair{n->X, n->Y}, c);
        else Vloz(n->Index, ValuePair{n->Y, n->X}, c);
    }
    return guard.release();
}

// Builds a series of count nodes after the header of the source.
Series LevelSeries(Series source, const std::vector<double>& values) {
    SeriesCursor c{};
    Vytvor(int32_t(values.size()), ValuePair{source->X, source->Y}, c);
    Series s = c.Current;
    for (size_t i = 0; i < values.size(); ++i) Vloz(int32_t(i + 1), ValuePair{values[i], 0.0}, c);
    return s;
}

void InputError(const std::string& text) {
    platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK);
}

// Nothing loaded (mode 0) counts as a single series.
bool SingleSeriesMode(uint8_t seriesMode) { return !IsTwoSeriesMode(seriesMode); }

} // namespace

void EstimateUserAdjustment(Series series, uint8_t seriesMode, const UserAdjustmentRequest& request,
                            UserAdjustmentEstimate& est) {
    est.valid = false;
    est.amount = 0.0;
    est.multiplicative = false;
    est.reason.clear();
    est.copy.reset();
    est.levelBefore.reset();
    est.levelAfter.reset();
    est.levelAdjusted.reset();
    if (!series) return;
    const bool single = SingleSeriesMode(seriesMode);
    const bool ratios = !single && IsRatiosMode(seriesMode);
    const bool differences = !single && !ratios;
    est.copy.reset(CopyForShow(series, single));

    const int steps = StepsPerYear(seriesMode);
    const double firstTime = series->X;
    const auto year = IntegerField(request.yearText);
    const auto window = IntegerField(request.windowText);
    if (!year || *year > 5000 || !window || *window <= 0 || !std::isfinite(firstTime)) return;
    // The typed year and window are bounded by the data before anything is
    // computed or allocated: every keystroke costs one pass over the series.
    long long count = 0;
    for (SeriesNode* n = series->Next; n; n = n->Next) ++count;
    // Monthly and daily series count 12 or 31 values a year from their first
    // time, the same split as the adjustment itself uses. The position is
    // worked out in reals, so that no typed year can overflow it.
    const double position = steps == 1 ? double(*year) - std::floor(firstTime)
                                       : std::round((double(*year) - firstTime) * steps);
    // A year at or before the first value, or past the value after the last
    // one, has no data on one side to estimate from (the adjustment refuses
    // such a year too).
    if (!(position > 0) || position > double(count)) return;
    const long long p = (long long)position;
    // Windows reach no further than the data: a window of the whole series
    // takes every value on both sides, as any wider one would.
    const long long K = *window >= count ? count : std::min(*window * steps, count);

    // The values of positions 1..p+K, read once.
    std::vector<double> xs, ys;
    for (SeriesNode* n = series->Next; n && (long long)xs.size() < p + K; n = n->Next) {
        xs.push_back(n->X);
        ys.push_back(n->Y);
    }
    const long long n = (long long)xs.size();
    auto present = [&](long long i) {
        return !IsMissingValue(xs[size_t(i)]) && !IsMissingValue(ys[size_t(i)]);
    };
    auto tested = [&](long long i, double& v) {
        const double x = xs[size_t(i)], y = ys[size_t(i)];
        if (single) v = x;
        else if (differences) v = y - x;
        else if (x == 0.0) {
            if (y == 0.0 && RatiosOne_00) v = 1.0;
            else return false;  // a zero base adds nothing
        } else v = y / x;
        return true;
    };
    // Means over positions from..to (0-based, inclusive).
    // Whether the last mean of the tested values was 0 but for the rounding
    // of its sum.
    bool testedMeanZero = false;
    auto means = [&](long long from, long long to, double& testedMean, double& secondMean) {
        double sumT = 0, sumS = 0, largestT = 0;
        long long countT = 0, countS = 0;
        for (long long i = from; i <= to && i < n; ++i) {
            if (!present(i)) continue;
            sumS += single ? xs[size_t(i)] : ys[size_t(i)];
            ++countS;
            double v = 0;
            if (tested(i, v)) {
                sumT += v;
                largestT = std::max(largestT, std::fabs(v));
                ++countT;
            }
        }
        testedMean = countT ? sumT / double(countT) : 0.0;
        secondMean = countS ? sumS / double(countS) : 0.0;
        testedMeanZero = RoundingResidue(std::fabs(testedMean), largestT);
        return countT;
    };
    const long long beforeFrom = std::max(p - K, 0LL);
    double beforeT = 0, beforeS = 0, afterT = 0, afterS = 0;
    bool beforeZero = false;
    // A side without a value has no level: no amount is made up for it.
    if (means(beforeFrom, p - 1, beforeT, beforeS) == 0) {
        est.reason = " No values before the year of change within the window - no amount of change can be estimated ";
        return;
    }
    beforeZero = testedMeanZero;
    if (means(p, p + K - 1, afterT, afterS) == 0) {
        est.reason = " No values from the year of change on within the window - no amount of change can be estimated ";
        return;
    }

    const bool multiplicative = ratios || (single && request.multiply);
    double amount = 0;
    if (multiplicative) {
        // A level of 0 (but for rounding) on either side gives no factor: it
        // would divide by nothing or multiply the series to nothing.
        if (beforeZero || testedMeanZero) {
            est.reason = std::string(" The mean level ") +
                         (beforeZero ? "before the year of change" : "from the year of change on") +
                         " within the window is 0 - no factor of change can be estimated ";
            return;
        }
        amount = afterT / beforeT;
        if (request.afterChange) amount = 1.0 / amount;
    } else {
        amount = afterT - beforeT;
        if (request.afterChange) amount = -amount;
    }
    est.valid = true;
    est.amount = amount;
    est.multiplicative = multiplicative;

    // The levels for the graph.
    const double M = Missing_Values;
    const long long length = p + K;
    std::vector<double> lb(size_t(length), M), la(size_t(length), M), ladj(size_t(length), M);
    auto shifted = [&](double level) { return multiplicative ? level * amount : level + amount; };
    const double levelB = single ? beforeT : beforeS;
    const double levelA = single ? afterT : afterS;
    for (long long i = beforeFrom; i < length && i < n; ++i) {
        if (!present(i)) continue;
        if (i < p) {
            lb[size_t(i)] = levelB;
            if (!request.afterChange) ladj[size_t(i)] = shifted(levelB);
        } else {
            la[size_t(i)] = levelA;
            if (request.afterChange) ladj[size_t(i)] = shifted(levelA);
        }
    }
    est.levelBefore.reset(LevelSeries(series, lb));
    est.levelAfter.reset(LevelSeries(series, la));
    est.levelAdjusted.reset(LevelSeries(series, ladj));
}

std::string UserAdjustmentAmountText(const UserAdjustmentEstimate& est, uint8_t seriesMode) {
    if (!est.valid) return {};
    // A factor near 1 keeps its significant digits: a ratio 1.00049 of
    // pressures shown as 1.000 would adjust nothing.
    if (est.multiplicative) return FactorText(est.amount, Dec_Places + 2);
    return FormatNumber(0, uint8_t(Dec_Places + 2), est.amount, seriesMode);
}

namespace {
bool ReadInputs(const UserAdjustmentRequest& request, const std::string& amountText,
                int32_t& year, double& amount) {
    const auto y = IntegerField(request.yearText);
    if (!y || *y < INT32_MIN || *y > INT32_MAX) {
        InputError(" Input error - Year of change ");
        return false;
    }
    const auto a = ParseReal(Trim(amountText));
    if (!a || !std::isfinite(*a)) {
        InputError(" Input error - Amount of change ");
        return false;
    }
    year = int32_t(*y);
    amount = *a;
    return true;
}

bool AdjustOne(Workspace& ws, Series& series, const UserAdjustmentRequest& request, int32_t year,
               double amount, bool showMessage) {
    return AdjustSeriesPart(request.afterChange ? 0 : 1, showMessage, request.multiply ? 3 : 2,
                            SingleSeriesMode(ws.SeriesMode) ? 1 : 2, year, amount, series, ws);
}
} // namespace

bool ApplyUserAdjustment(Workspace& ws, Series& series, const UserAdjustmentRequest& request,
                         const std::string& amountText, bool showMessage) {
    int32_t year = 0;
    double amount = 0;
    if (!ReadInputs(request, amountText, year, amount)) return false;
    return AdjustOne(ws, series, request, year, amount, showMessage);
}

bool SaveAdjustedData(Workspace& ws) {
    std::string dir;
    CurrentDirPath(dir);
    const std::string wanted = dir + "Adjusted.txt";
    // The working copy never replaces a file the user has open: it takes
    // another name, and the user is told which.
    const std::string target = WorkingFilePath(ws, "Adjusted.txt");
    ws.DataModified = true;
    ws.AdjustedFileName.clear();
    if (target.empty()) return false;
    std::string name = FileNameOnly(target);
    const bool written = UlozDoSouboru(0, name, false, ws);
    ws.DataModified = true;
    // A stale working copy must not stand for the adjusted data.
    ws.AdjustedFileName = written ? target : std::string();
    if (written && target != wanted) {
        const std::string text = WorkingFileMovedText(wanted, target);
        if (ws.InteractiveRun) platform::MessageDlg(platform::DlgKind::Information, text, platform::Buttons::OK);
        else ReportError(false, "SaveAdjustedData", "", text, ws);
    }
    return written;
}

bool AdjustAllSeries(Workspace& ws, const UserAdjustmentRequest& request, const std::string& amountText,
                     int32_t selected, std::vector<std::string>& report,
                     std::vector<AllSeriesAdjustment>* done,
                     const std::function<void(int32_t, const UserAdjustmentEstimate&)>& onEstimate) {
    report.push_back("");
    report.push_back(" Series:  Adjustment: ");
    int32_t year = 0;
    double amount = 0;
    if (!ReadInputs(request, amountText, year, amount)) return false;
    bool any = false;
    try {
        for (int32_t i = 1; i <= ws.SeriesCount; ++i) {
            AllSeriesAdjustment line;
            line.series = i;
            // The year after the largest one there is cannot be adjusted at.
            const int64_t yearOfSeries = int64_t(year) + (i < selected ? 1 : 0);
            line.year = int32_t(std::min<int64_t>(yearOfSeries, INT32_MAX));
            UserAdjustmentRequest r = request;
            r.yearText = std::to_string(line.year);
            UserAdjustmentEstimate est;
            EstimateUserAdjustment(ws.SeriesList[size_t(i)], ws.SeriesMode, r, est);
            const std::string label =
                ws.UseSeasonalAggregates ? SeasonName(i) : std::to_string(i);
            std::string text = label + ": " + std::to_string(line.year) + " > ";
            // Each series gets the amount the dialog shows for it, as the
            // single Adjust adds it, so that the report and the saved file
            // say what was added.
            const auto shown = est.valid ? ParseReal(Trim(UserAdjustmentAmountText(est, ws.SeriesMode)))
                                         : std::optional<double>();
            // A factor shown as 0 is no estimate of a change: it would wipe the series.
            if (shown && std::isfinite(*shown) && !(est.multiplicative && *shown == 0.0)) {
                line.amount = *shown;
                if (onEstimate) onEstimate(i, est);
                line.adjusted = AdjustOne(ws, ws.SeriesList[size_t(i)], r, line.year, line.amount, false);
            }
            // A series that could not be adjusted says so instead of a number.
            if (!line.adjusted) text += "not adjusted";
            else if (est.multiplicative) text += FactorText(line.amount, Dec_Places + 3);
            else text += FormatNumber(0, uint8_t(Dec_Places + 3), line.amount, ws.SeriesMode);
            report.push_back(text);
            any = any || line.adjusted;
            if (done) done->push_back(line);
        }
    } catch (const std::exception& e) {
        ReportException(true, "ftestUH.AdjustAll2Click", e, ws);
    }
    // One message for the file, also when its last series could not be
    // adjusted.
    if (any)
        platform::MessageDlg(platform::DlgKind::Information,
                             " The series has/have been changed; \r to make the changes permanent  save the series into a file !",
                             platform::Buttons::OK);
    if (any) SaveAdjustedData(ws);
    return any;
}
