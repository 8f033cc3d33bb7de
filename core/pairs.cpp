#include "core/pairs.h"
#include "core/modes.h"

#include "core/errors.h"
#include "core/reader.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace {

bool IsMissing(double v) { return v == Missing_Values; }

// Appends nodes to a series under construction; a failed allocation throws,
// so that the owner frees what was built.
void Append(SeriesCursor& cursor, int32_t index, double x, double y) {
    SeriesNode* before = cursor.Last;
    Vloz(index, ValuePair{x, y}, cursor);
    if (cursor.Last == before) throw std::bad_alloc();
}

Series NewHeader(double x, double y) {
    SeriesCursor cursor;
    Vytvor(0, ValuePair{x, y}, cursor);
    if (!cursor.Current) throw std::bad_alloc();
    return cursor.Current;
}

// Differences or ratios of one pair series, as a new series.
Series Relation(const Workspace& ws, Series pairs, bool useLn) {
    const double mv = Missing_Values;
    // One value per node: the header of a series of single values, so that
    // saving writes one column that reads back as one series.
    SeriesOwner out(NewHeader(pairs->X, 0.1));
    SeriesCursor cursor = CursorAt(out.get());
    int32_t count = 0;
    for (SeriesNode* n = pairs->Next; n; n = n->Next, ++count) {
        const double x = n->X, y = n->Y;
        double v = mv;
        if (!IsMissing(x) && !IsMissing(y)) {
            if (ws.RelationKind != 3) v = y - x;
            else if (RatiosOne_00 && x == 0.0 && y == 0.0) v = 1.0;
            else if (x != 0.0) v = y / x;
            // A ratio to 0 has no value: it stays missing rather than
            // reading as a measured 0.
            if (useLn && v != mv) v = v > 0.0 ? std::log(v) : mv;
        }
        Append(cursor, n->Index, v, v == mv ? mv : 0.0);
    }
    out.get()->Index = count;
    return out.release();
}

// One file's series as the reader left them; whatever is still held when
// the scope ends is freed.
struct ReadFile {
    Series series = nullptr;
    std::unique_ptr<SeriesListArray> list = std::make_unique<SeriesListArray>();
    int32_t count = 0;
    uint8_t kind = 0;
    // A date series: the date of its first value and that day's number.
    bool dates = false;
    double firstDateValue = 0.0;
    int32_t firstDateDay = 0;
    ReadFile() { list->fill(nullptr); }
    ~ReadFile() {
        ZrusFrontu(series);
        for (Series& s : *list) ZrusFrontu(s);
    }
    bool read(Workspace& ws, std::string& fileName) {
        // A file of two columns is two series here, so that two such files
        // pair column by column whatever mode was in force before.
        const bool ok = VstupSoub(ws, fileName, series, *list, TwoColumnRead::Apart);
        count = ws.SeriesCount;
        kind = ws.FileKind;
        dates = ws.DateSeries;
        firstDateValue = ws.FirstDateValue;
        firstDateDay = ws.FirstDateDay;
        return ok;
    }
};

} // namespace

Series PairOnCommonSteps(Series series1, Series series2, int stepsPerYear) {
    if (!series1 || !series2) return nullptr;
    const int32_t a = SeriesFirstYear(series1);
    const int32_t b = SeriesFirstYear(series2);
    SeriesNode* n1 = series1->Next;
    SeriesNode* n2 = series2->Next;
    // The steps of each first value counted from year 0: monthly and daily
    // series may start after January, and pair up at their common months.
    const bool steps = stepsPerYear > 1;
    const int64_t sa = steps ? StepOfLabel(series1->X, stepsPerYear) : a;
    const int64_t sb = steps ? StepOfLabel(series2->X, stepsPerYear) : b;
    const int64_t skip = sa > sb ? sa - sb : sb - sa;
    // Stop once the earlier series has run out: a far-off first year
    // (a date in the year column) must not spin through empty steps.
    SeriesNode*& earlier = sa < sb ? n1 : n2;
    for (int64_t i = 0; i < skip && earlier; ++i) earlier = earlier->Next;
    const double first = steps ? TimeOfStep(std::max(sa, sb), stepsPerYear) : double(a > b ? a : b);
    SeriesOwner out(NewHeader(first, first));
    SeriesCursor cursor = CursorAt(out.get());
    int32_t count = 0;
    for (; n1 && n2; n1 = n1->Next, n2 = n2->Next) {
        ++count;
        Append(cursor, count, n1->X, n2->X);
    }
    out.get()->Index = count;
    if (count == 0) return nullptr; // no common time step: no series
    return out.release();
}

bool Sluc2Fronty(Series series1, Series series2, Series& result, Workspace& ws) {
    // The inputs belong to this call from here on.
    SeriesOwner in1(series1), in2(series2);
    if (ws.CurrentFileName.empty()) return false;
    if (result != series1 && result != series2) ZrusFrontu(result);
    result = nullptr;
    try {
        if (!series1 || !series2) return false;
        result = PairOnCommonSteps(series1, series2, StepsPerYear(ws.FileKind));
        if (ws.FileKind == 11) ws.FileKind = 13;
        else if (ws.FileKind == 31) ws.FileKind = 33;
        else if (ws.FileKind <= 10) ws.FileKind = 3;
        return result != nullptr;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Sluc2Fronty", e);
        result = nullptr;
        ws.FileKind = 0;
        return false;
    }
}

bool DifPomery(bool useLn, Workspace& ws) {
    try {
        if (ws.RelationKind > 3 && ws.InteractiveRun) {
            platform::MessageDlg(platform::DlgKind::Information,
                                 " Problem in settings ... refer to number 52569",
                                 platform::Buttons::OK);
        }
        if (ws.SeriesCount == 0) {
            if (ws.CurrentSeries) {
                Series next = Relation(ws, ws.CurrentSeries, useLn);
                ZrusFrontu(ws.CurrentSeries);
                ws.CurrentSeries = next;
            }
        } else {
            for (int32_t k = 1; k <= ws.SeriesCount && k <= MaxSeriesCount; ++k) {
                Series& entry = ws.SeriesList[size_t(k)];
                if (!entry) continue;
                Series next = Relation(ws, entry, useLn);
                ZrusFrontu(entry);
                entry = next;
            }
        }
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.DifPomery", e);
        return false;
    }
}

bool SlucSoubory(Series& series, SeriesListArray& list, Workspace& ws) {
    // The target is replaced: what it held goes first.
    ZrusFrontu(series);
    for (int32_t k = 1; k <= ws.SeriesCount && k <= MaxSeriesCount; ++k) ZrusFrontu(list[size_t(k)]);
    ws.SeriesCount = 0;
    ws.FileKind = 0;
    if (ws.PairFirstFile == ws.PairSecondFile) {
        // An unattended run (the automation) must not wait for an answer;
        // the message goes to errors.log instead.
        if (ws.InteractiveRun)
            platform::MessageDlg(platform::DlgKind::Warning, " You can not merge the same files ",
                                 platform::Buttons::OK);
        else
            ReportError(false, "tramok.SlucSoubory", "", " You can not merge the same files ");
        ws.CurrentFileName.clear();
        return false;
    }
    bool merged = false;
    try {
        ReadFile first, second;
        bool fit = first.read(ws, ws.PairFirstFile) && second.read(ws, ws.PairSecondFile);
        if (fit) {
            const bool firstMulti = first.count > 0, secondMulti = second.count > 0;
            // A date series pairs only with another one: its day numbers
            // are no years.
            if (firstMulti != secondMulti || (first.kind == 11) != (second.kind == 11) ||
                (first.kind == 31) != (second.kind == 31) || first.dates != second.dates)
                fit = false;
        }
        if (fit && first.count > 0) {
            // Column by column, as far as the shorter file goes.
            const int32_t n = std::min(first.count, second.count);
            ws.SeriesCount = n;
            merged = true;
            for (int32_t k = 1; k <= n; ++k) {
                Series a = std::exchange((*first.list)[size_t(k)], nullptr);
                Series b = std::exchange((*second.list)[size_t(k)], nullptr);
                if (!Sluc2Fronty(a, b, list[size_t(k)], ws)) merged = false;
            }
        } else if (fit) {
            ws.OpenAllSeries = false;
            ws.SeriesCount = 0;
            Series a = std::exchange(first.series, nullptr);
            Series b = std::exchange(second.series, nullptr);
            if (first.dates && a && b) {
                // Each date series numbers its days from 1 January of its
                // own first year: both are put on the day numbers of the
                // later one, so that values of the same date pair up and the
                // pair's dates are counted from that file's first date.
                const bool firstLater = first.firstDateValue > second.firstDateValue;
                const ReadFile& later = firstLater ? first : second;
                const ReadFile& earlier = firstLater ? second : first;
                Series earlierSeries = firstLater ? b : a;
                earlierSeries->X = double(later.firstDateDay) - (later.firstDateValue - earlier.firstDateValue);
                if (earlierSeries->Y >= 1.0) earlierSeries->Y = earlierSeries->X;
                ws.DateSeries = true;
                ws.FirstDateValue = later.firstDateValue;
                ws.FirstDateDay = later.firstDateDay;
            }
            merged = Sluc2Fronty(a, b, series, ws);
        }
        if (!fit) {
            ReportError(true, "tramok.SlucSoubory", "", " These two files can not be merged ");
        }
    } catch (const std::exception& e) {
        ReportException(true, "tramok.SlucSoubory", e);
        merged = false;
    }
    if (!merged) {
        ws.CurrentFileName.clear();
        ZrusFrontu(series);
        for (int32_t k = 1; k <= ws.SeriesCount && k <= MaxSeriesCount; ++k) ZrusFrontu(list[size_t(k)]);
        ws.SeriesCount = 0;
        ws.FileKind = 0;
        return false;
    }
    if (ws.WorkWithRelation) {
        if (IsTwoSeriesMode(ws.SeriesMode))
            ws.RelationKind = ws.SeriesMode;
        if (IsMonthlyCode(ws.FileKind) && ws.SeriesMode > 10) ws.RelationKind = ws.SeriesMode - 10;
        else if (IsDailyCode(ws.FileKind) && ws.SeriesMode > 30) ws.RelationKind = ws.SeriesMode - 30;
        if (ws.RelationKind == 1) {
            ws.RelationKind = ws.UseDifferences ? 2 : 3;
            Use_Series = ws.RelationKind;
        }
        DifPomery(ws.LogRatios && ws.RelationKind == 3, ws);
    }
    return true;
}
