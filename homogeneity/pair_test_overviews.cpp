/*
 * Builds the text overviews of two pair tests, Easterling–Peterson and Vincent, over every series
 * of a workspace in a two-series mode. Each series is made gap-free into value pairs with a time
 * axis, tested, and turned into overview lines. The lines follow a first line naming the second
 * file and a header, end with closing lines and are joined with CRLF. Easterling tests go through
 * EasterlingTestSeries, which holds ws.MissingInTest while a series with gaps is tested and
 * refuses to run while it is held. Vincent overviews test the whole series, then up to two parts
 * split at the step found, adding follow-up models when model 1 marks a change.
 */
#include "homogeneity/pair_test_overviews.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "homogeneity/single_series_report.h"
#include "homogeneity/computation_status.h"

#include <cmath>

namespace {

// Holds the missing-value lock while a series without its missing values
// is being tested, so that no second computation compacts one meanwhile.
class MissingLock {
public:
    // Only a positive count takes the lock, so a series without gaps leaves MissingInTest
    // untouched and the destructor clears only what this object set.
    MissingLock(Workspace& ws, int32_t count) : ws_(ws), held_(count > 0) {
        if (held_) ws_.MissingInTest = count;
    }
    ~MissingLock() {
        if (held_) ws_.MissingInTest = 0;
    }
    // Copying is deleted so that one lock is released exactly once.
    MissingLock(const MissingLock&) = delete;
    MissingLock& operator=(const MissingLock&) = delete;

private:
    Workspace& ws_;
    bool held_;
};

// With seasonal aggregates the label is the aggregation name and the season of index i; otherwise
// it is i formatted as a whole number.
std::string seriesLabel(const Workspace& ws, int32_t i) {
    return ws.UseSeasonalAggregates ? AggregationName(AveragesSums, ws) + " " + SeasonName(i)
                                    : FormatNumber(3, 0, double(i));
}

// The correlation is written with two decimals more than the data values.
std::string correlationText(Series s) {
    return FormatNumber(uint8_t(Dec_Places + 5), uint8_t(Dec_Places + 2), Korelace(s));
}

// The period of a part as the overview writes it.
std::string partSuffix(const Workspace& ws, Series part) {
    return " ; (" + OverviewPeriodText(ws, part->X, Velikost(part)) + ",  n=" + std::to_string(Velikost(part)) + ")";
}

const char* const MissingLockText = " Cannot work with more than one series with missing values ";

} // namespace

// --- Easterling and Peterson -------------------------------------------------

const char* const EasterlingOverviewHeader = " Series:  Change, period; Test values (U,t);  ";
const char* const EasterlingOverviewLegend = "  (Mark \"<\" is used where U>2.60 and t>1.96 ...) ";

// Returns false only when another test holds the missing-value lock. Every other outcome,
// including no result and a caught exception, returns true with out filled as far as the
// computation got. out is reset first so no earlier result survives.
bool EasterlingTestSeries(Workspace& ws, uint8_t mode, bool showAll, Series series, const StopRequest& stop,
                          EasterlingSeriesTest& out) {
    out = EasterlingSeriesTest{};
    if (ws.MissingInTest != 0) return false;
    try {
        std::vector<ValuePair> pairs;
        out.Missing = GapFreePairs(series, StepsPerYear(ws.SeriesMode), Missing_Values, pairs, out.Axis);
        TakeDates(out.Axis, ws);  // a date series lists its periods by date
        // The lock comes after the pairs because the missing count is known only then; it is
        // released when the try block is left, also by an exception.
        MissingLock lock(ws, out.Missing);
        // The user at the window is told at once; a run over many files
        // names the station and the reason in one line of its own.
        if (pairs.size() < size_t(EasterlingMinValues) && ws.InteractiveRun)
            ReportError(true, "ftestE.EasterlingPet...", "", " The series is too short ", ws);
        out.Values.reserve(pairs.size());
        // RatiosOne_00 decides whether a 0/0 ratio becomes 1.
        for (const ValuePair& p : pairs) out.Values.push_back(EasterlingTestedValue(mode, p.X, p.Y, RatiosOne_00));
        // Tested values without spread have no period to find.
        const int32_t n = int32_t(out.Values.size());
        std::string noResult;
        // Checked in order: no values, fewer than 11, no spread. Only the spread case is reported
        // below, since a short series was already reported above.
        if (n == 0) noResult = NoValuesReason;
        else if (n < EasterlingMinValues) noResult = TooFewValuesReason(n, EasterlingMinValues);
        else if (WithoutSpread(out.Values))
            noResult = NoSpreadReason(mode % 10 == 1 ? "the differences" : mode % 10 == 2 ? "the ratios" : "the series");
        if (!noResult.empty()) {
            if (n >= EasterlingMinValues && ws.InteractiveRun) ReportError(true, "ftestE.EasterlingPet...", "", noResult, ws);
            // TooShort also holds for zero values.
            out.Result.TooShort = n < EasterlingMinValues;
            out.Result.NoResult = noResult;
            return true;
        }
        EasterlingOptions options;
        options.ShowAll = showAll;
        options.DecPlaces = Dec_Places;
        options.SeriesMode = ws.SeriesMode;
        options.Axis = out.Axis;
        options.Stop = stop;
        EasterlingCompute(out.Values, options, out.Result);
        // EasterlingCompute can find no result of its own, for values on one line or two lines
        // without residue.
        if (!out.Result.NoResult.empty() && ws.InteractiveRun)
            ReportError(true, "ftestE.EasterlingPet...", "", out.Result.NoResult, ws);
    } catch (const std::exception& e) {
        ReportException(true, "ftestE.EasterlingPet...", e, ws);
    }
    return true;
}

std::string EasterlingOverviewFirstLine(const Workspace& ws) {
    // For example "> name:  Es" when seasonal aggregates are used, "> name:  E" otherwise.
    return "> " + FileNameOnly(ws.PairSecondFile) + ":  E" + (ws.UseSeasonalAggregates ? "s" : "");
}

void EasterlingOverviewSeriesLines(const std::string& label, const EasterlingComputation& result, Series series,
                                   std::vector<std::string>& lines, Workspace& ws) {
    if (!result.NoResult.empty()) {
        lines.push_back(NoResultOverviewLine(ws, label, result.NoResult));
        return;
    }
    // A series with nothing listed adds no lines. Otherwise a correlation line comes first, then
    // only the periods whose line carries a "<" mark.
    if (result.Periods.empty()) return;
    lines.push_back("  " + label + ":      , ; , ;" + " Correlation:  " + correlationText(series));
    for (const EasterlingPeriod& p : result.Periods)
        if (p.Line.find('<') != std::string::npos) lines.push_back("     " + label + ":  " + EasterlingOverviewLine(p.Line));
}

std::string EasterlingOverviewText(Workspace& ws) {
    if (!IsTwoSeriesMode(ws.SeriesMode) || ws.SeriesCount <= 0) return {};
    // The tested-value mode is the series mode less one.
    const uint8_t mode = uint8_t(ws.SeriesMode - 1);
    std::vector<std::string> lines{EasterlingOverviewFirstLine(ws), EasterlingOverviewHeader};
    EasterlingSeriesTest test;
    for (int32_t i = 1; i <= ws.SeriesCount; ++i) {
        // SeriesList is read 1-based, up to SeriesCount.
        Series s = ws.SeriesList[size_t(i)];
        // The overview reads every period of a series.
        if (!EasterlingTestSeries(ws, mode, true, s, {}, test)) {
            ReportError(true, "ftestE.EasterlingPet...", "", MissingLockText, ws);
            break;
        }
        EasterlingOverviewSeriesLines(seriesLabel(ws, i), test.Result, s, lines, ws);
    }
    for (std::string& line : ReferenceOverviewClosing(ws, EasterlingOverviewLegend)) lines.push_back(std::move(line));
    return JoinLines(lines, "\r\n");
}

// --- Vincent -----------------------------------------------------------------

const char* const VincentOverviewHeader = " Series: Year,Adjust; D, r1, No of lags; Correlation: ";

// Exceptions pass to the caller; the run lambda of VincentOverviewText catches them.
void VincentTestSeries(const Workspace& ws, uint8_t model, Series series, const StopRequest& stop,
                       VincentComputation& out, GapFreeAxis& axis) {
    std::vector<ValuePair> pairs;
    VincentOptions options;
    options.MissingCount = GapFreePairs(series, StepsPerYear(ws.SeriesMode), Missing_Values, pairs, axis);
    TakeDates(axis, ws);  // a date series names its step by date
    options.Axis = axis;
    options.DecPlaces = Dec_Places;
    options.SeriesMode = ws.SeriesMode;
    options.MissingValue = Missing_Values;
    options.Stop = stop;
    VincentCompute(model, pairs, options, out);
}

std::string VincentOverviewFirstLine(const Workspace& ws) {
    return "> " + FileNameOnly(ws.PairSecondFile) + ":  V" + (ws.UseSeasonalAggregates ? "s" : "");
}

std::vector<std::string> VincentOverviewClosing(const Workspace& ws) {
    std::vector<std::string> lines;
    // The closing period describes the last series. Monthly and daily codes keep the fractional
    // start time, other codes cut it to the whole year.
    Series last = ws.SeriesCount > 0 ? ws.SeriesList[size_t(ws.SeriesCount)] : nullptr;
    const int32_t count = last ? Velikost(last) : 0;
    const double first =
        last ? (IsMonthlyCode(ws.SeriesMode) || IsDailyCode(ws.SeriesMode) ? last->X : std::trunc(last->X)) : 0.0;
    const std::string period =
        ws.DateSeries && last ? OverviewPeriodText(ws, last->X, count) : PeriodText(ws.SeriesMode, first, count);
    lines.push_back(" ( " + period + " ;  n = " + std::to_string(count) + " );   " +
                    "  (Mark \"<\" after a Year is used where significant change was found; mark \"<\" before "
                    "correlation means that at least 3 of 4 tests are significant (D,r1,V, No of lags) ");
    lines.push_back("> Reference file: " + FileNameOnly(ws.PairFirstFile));
    return lines;
}

void VincentOverviewSeriesLines(Workspace& ws, uint8_t model, bool allFollowUps, Series whole,
                                const std::string& label, const VincentRun& run,
                                const std::function<bool()>& closing, std::vector<std::string>& lines) {
    if (!whole) return;
    int32_t lastStep = 0;  // of the follow-up computed last
    // Runs another model on the same series and keeps its step position in lastStep. A part's line
    // is dropped unless it carries a "<".
    auto addFollowUp = [&](uint8_t followUp, Series w, const std::string& head, bool part, const std::string& tail) {
        const VincentComputation& result = run(followUp, w);
        lastStep = result.StepFullPosition;
        // A follow-up model without result says why, with no time and no
        // mark (a part is listed only for a change it shows).
        std::string line = head + (result.NoResult.empty() ? result.Summary : Trim(result.NoResult));
        if (part) {
            line = "        " + line + partSuffix(ws, w);
            if (line.find('<') == std::string::npos) line.clear();
        }
        // Blank lines are never listed.
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line + tail);
    };
    int32_t splitAt = 0;  // full position of the step found in the whole series
    // Pass 1 tests the whole series; passes 2 and 3 test the two parts at splitAt, chosen by pass
    // - 1. The closing callback is asked before each pass and can end the loop.
    for (int pass = 1; pass <= 3 && !(closing && closing()); ++pass) {
        SeriesOwner w;
        if (pass == 1) {
            CopyFrontu(1, whole, w.ref());
        } else {
            // Without a step in the whole series there are no parts to test.
            if (splitAt == 0) break;
            if (!CopyCastFronty(uint8_t(pass - 1), splitAt, whole, w.ref()) || !w.get()) continue;
            // Parts with fewer than 10 values are skipped.
            if (Velikost(w.get()) < 10) continue;
        }
        const bool part = pass > 1;
        const VincentComputation& result = run(model, w.get());
        // A whole series without result gets a single line and no parts.
        if (pass == 1 && !result.NoResult.empty()) {
            lines.push_back(NoResultOverviewLine(ws, label, result.NoResult));
            break;
        }
        if (pass == 1 && result.StepFullPosition > 0) splitAt = result.StepFullPosition;
        std::string line = "     " + label + ":   " + result.Summary;
        if (part) {
            line = "        " + line + partSuffix(ws, w.get());
            if (line.find('<') == std::string::npos) line.clear();
        }
        // Only model 1 with a marked change calls for follow-up models.
        const bool rejected = model == 1 && line.find('<') != std::string::npos;
        if (!line.empty()) {
            line += ";  " + correlationText(w.get());
            if (model == 1) line += " :  Description of a homogeneous series";
            lines.push_back(line);
        }
        if (!rejected) continue;
        if (allFollowUps) {
            addFollowUp(2, w.get(), "         " + label + ":   ", part, ";: Trend ");
            addFollowUp(4, w.get(), "         " + label + ": ", part, ";: Trends & Step ");
        }
        addFollowUp(3, w.get(), "         " + label + ": ", part, ";: Step ");
        // The split moves to the step of model 3, the follow-up computed last; a 0 there means no
        // parts are tested.
        if (pass == 1) splitAt = lastStep;
    }
}

std::string VincentOverviewText(Workspace& ws, uint8_t model) {
    if (!IsTwoSeriesMode(ws.SeriesMode) || ws.SeriesCount <= 0) return {};
    std::vector<std::string> lines{VincentOverviewFirstLine(ws), VincentOverviewHeader};
    VincentComputation result;
    GapFreeAxis axis;
    // One result and axis are reused, so the returned reference holds only until the next call.
    // The reset lets a null series give an empty result, and a caught exception leaves the result
    // as far as it was filled.
    const VincentRun run = [&](uint8_t m, Series s) -> const VincentComputation& {
        result = VincentComputation{};
        if (!s) return result;
        try {
            VincentTestSeries(ws, m, s, {}, result, axis);
        } catch (const std::exception& e) {
            ReportException(true, "ftestE2.VincentProc...", e, ws);
        }
        return result;
    };
    for (int32_t i = 1; i <= ws.SeriesCount; ++i)
        VincentOverviewSeriesLines(ws, model, false, ws.SeriesList[size_t(i)], seriesLabel(ws, i), run, {}, lines);
    for (std::string& line : VincentOverviewClosing(ws)) lines.push_back(std::move(line));
    return JoinLines(lines, "\r\n");
}
