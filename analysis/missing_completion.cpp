/*
 * Completes missing candidate values of merged pair series and reports each step.
 * CompleteMissingValues writes the heading lines, runs ReplaceTallied over every month series (or
 * the current series), then adds the total. When nothing was replaced, it takes the reason from a
 * tally that all those runs share. ReplaceTallied forms both averages once per series and copies
 * the list node by node, filling missing Y values on the way. Only after that does it hand the
 * copy to the target. Replace is the same work without the tally, and the two
 * ClampCompletionPeriod overloads clip the averaging years to the data.
 */
#include "analysis/missing_completion.h"

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// An exact comparison: a value is missing only when it holds the missing-value code itself.
bool IsMissing(double v) { return v == Missing_Values; }

// What a completion met, for the reason when it replaced nothing.
struct CompletionTally {
    int32_t withoutAverage = 0;   // missing values left for want of an average
    bool zeroReference = false;   // ratios: a reference average of 0
};

// Declared ahead so that the public Replace can call it; the definition follows Replace.
int32_t ReplaceTallied(Workspace& ws, int32_t periodBegin, int32_t periodEnd, Series source, Series& target,
                       int32_t seriesNo, std::vector<std::string>& lines, CompletionTally& tally);

} // namespace

void ClampCompletionPeriod(const GapFreeAxis& axis, int32_t seriesLength, double begin, double end,
                           int32_t& periodBegin, int32_t& periodEnd) {
    ClampYearsToData(axis.FirstDataYear(), axis.LastDataYear(seriesLength), begin, end, periodBegin, periodEnd);
}

void ClampCompletionPeriod(int32_t firstYear, int32_t seriesLength, double begin, double end,
                           int32_t& periodBegin, int32_t& periodEnd) {
    // Annual data need only the first year; every other field of the axis keeps its default.
    GapFreeAxis annual;
    annual.FirstYear = firstYear;
    ClampCompletionPeriod(annual, seriesLength, begin, end, periodBegin, periodEnd);
}

int32_t Replace(Workspace& ws, int32_t periodBegin, int32_t periodEnd, Series source, Series& target,
                int32_t seriesNo, std::vector<std::string>& lines) {
    // A local tally whose contents are dropped: only CompleteMissingValues turns the tally into a
    // reason.
    CompletionTally tally;
    return ReplaceTallied(ws, periodBegin, periodEnd, source, target, seriesNo, lines, tally);
}

namespace {

int32_t ReplaceTallied(Workspace& ws, int32_t periodBegin, int32_t periodEnd, Series source, Series& target,
                       int32_t seriesNo, std::vector<std::string>& lines, CompletionTally& tally) {
    try {
        if (!source) return 0;
        const GapFreeAxis axis = SeriesAxis(source, ws);
        auto dayExists = [&](int32_t position) { return axis.DayExists(position, seriesNo); };
        // Rows of days the calendar lacks hold no values, whatever the file
        // put there: the averages pass them over.
        const int32_t month = DailyMonthOf(ws, seriesNo);
        // Both averages use the same years and month, and either may come back as the
        // missing-value code, which usable checks below.
        const double avgRef = GetAverage(true, 1, periodBegin, periodEnd, source, axis, month);
        const double avgCan = GetAverage(true, 2, periodBegin, periodEnd, source, axis, month);
        const bool ratios = ws.SeriesMode == 3;
        // A missing average would turn the missing-value code into data, and
        // a zero reference average (also one that is 0 but for rounding)
        // into an infinite or meaningless ratio.
        bool zeroReference = false;
        if (ratios && !IsMissing(avgRef)) {
            double largest = 0.0;
            for (double v : ValuesOfYears(true, false, periodBegin, periodEnd, source, axis, month))
                largest = std::max(largest, std::fabs(v));
            // The reference average is judged against the largest magnitude in the period, so a
            // residue near 0 left by rounding counts as 0.
            zeroReference = RoundingResidue(std::fabs(avgRef), largest);
        }
        // An unusable series still gets a line for each missing value, and the tally records why
        // nothing was filled.
        const bool usable = !IsMissing(avgRef) && !IsMissing(avgCan) && !zeroReference;
        if (zeroReference) tally.zeroReference = true;
        // A completed value is written with the decimals of the data (six
        // at most), not with the binary residue of the averages.
        const int32_t decimals = std::max<int32_t>(SeriesDecimals(source, 5), Dec_Places);
        const uint8_t mode = ws.SeriesMode;
        // The averages are the same for every line of this series, so their text is built once.
        const std::string averagesText = FormatNumber(12, Dec_Places, avgRef, mode) + " ;  " +
                                         FormatNumber(12, Dec_Places, avgCan, mode) + " ;  ";
        std::vector<std::string> out;
        int32_t count = 0;
        SeriesCursor c;
        Vytvor(source->Index, ValuePair{source->X, source->Y}, c);
        // built owns the new list until release, so target keeps its old series if anything
        // throws.
        SeriesOwner built(c.Current);
        // Counts from 1 for the first node after the head, matching the axis positions.
        int32_t position = 1;
        for (SeriesNode* n = source->Next; n; n = n->Next, ++position) {
            ValuePair p{n->X, n->Y};
            const std::string head = "> " + std::to_string(seriesNo);
            if (!dayExists(position)) {
                // Not a day: nothing to complete and nothing to report.
            } else if (IsMissing(p.X)) {
                out.push_back(head + " ;  " + axis.Text(position) + " ;  missing value in Reference Series");
            } else if (IsMissing(p.Y)) {
                if (usable) {
                    // Differences: reference 12.0 with averages 10.0 and 11.5 gives 12.0 + 1.5 =
                    // 13.5. Ratios: it gives 12.0 x 11.5 / 10.0 = 13.8.
                    p.Y = RoundToDigits(-decimals, ratios ? p.X * avgCan / avgRef : p.X + (avgCan - avgRef));
                    ++count;
                    out.push_back(head + " ;   " + axis.Text(position) + " ;  " + averagesText +
                                  FormatNumber(12, Dec_Places, p.X, mode) + " ;  " +
                                  FormatNumber(12, Dec_Places, p.Y, mode) + " ;");
                } else {
                    ++tally.withoutAverage;
                    out.push_back(head + " ;  " + axis.Text(position) +
                                  " ;  no average for the period, value not completed");
                }
            }
            // Every node is copied, including non-days and unfilled values, so the copy matches
            // the source position by position.
            Vloz(n->Index, p, c);
        }
        built.get()->Index = source->Index;
        // Lines are appended only after the whole loop has run, so an exception adds no partial
        // report.
        lines.insert(lines.end(), out.begin(), out.end());
        if (count > 0) ws.DataModified = true;
        // The copy is released before target is freed, because target may be the source variable.
        // The source must not be read after this point.
        Series done = built.release();
        ZrusFrontu(target);  // the source when both are the same variable
        target = done;
        return count;
    } catch (const std::exception& e) {
        ReportException(true, "fReplace.Replace...", e);
        return 0;
    }
}

} // namespace

std::vector<std::string> CompleteMissingValues(Workspace& ws, int32_t periodBegin, int32_t periodEnd,
                                               int32_t& count, std::string* nothingDone) {
    CompletionTally tally;
    std::vector<std::string> lines{""};
    lines.push_back(ws.SeriesMode == 3 ? "Completing Missing Values (ratios):"
                                       : "Completing Missing Values (differences):");
    lines.push_back("   Reference Series: " + FileNameOnly(ws.PairFirstFile));
    lines.push_back("   Candidate Series: " + FileNameOnly(ws.PairSecondFile));
    lines.push_back(" Average taken from period " + YearsText(periodBegin, periodEnd));
    lines.push_back("");
    lines.push_back("Series: Year: AverageRef: AverageCan: ValueRef: NewValCan:");
    lines.push_back("");
    count = 0;
    if (ws.SeriesCount > 0) {
        // Daily data: the twelve months, not the day numbers behind them.
        const int32_t last = IsDayNumberSeries(ws, ws.SeriesCount) ? ws.SeriesCount - 1 : ws.SeriesCount;
        for (int32_t i = 1; i <= last; ++i)
            count += ReplaceTallied(ws, periodBegin, periodEnd, ws.SeriesList[size_t(i)], ws.SeriesList[size_t(i)],
                                    i, lines, tally);
    } else {
        count += ReplaceTallied(ws, periodBegin, periodEnd, ws.CurrentSeries, ws.CurrentSeries, 1, lines, tally);
    }
    if (nothingDone) {
        nothingDone->clear();
        if (count == 0) {
            const std::string period = YearsText(periodBegin, periodEnd);
            // A zero reference also makes the series unusable, so it raises withoutAverage too.
            // Both flags together therefore mean a zero reference.
            if (tally.withoutAverage > 0 && tally.zeroReference)
                *nothingDone = " The average of the reference series in the period " + period +
                               " is 0 or cannot be formed - no ratio, no value was completed. ";
            else if (tally.withoutAverage > 0)
                *nothingDone = " No complete pair of values in the period " + period +
                               " - no average, no value was completed. ";
            else
                *nothingDone = " No missing value of the series to be completed has a reference value - "
                               "no value was completed. ";
        }
    }
    lines.push_back("");
    lines.push_back("");
    lines.push_back(">" + std::to_string(count) + " values have been replaced ");
    lines.push_back("");
    lines.push_back("> To make changes permanent  save the series into a file ");
    lines.push_back("");
    return lines;
}
