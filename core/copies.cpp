#include "core/copies.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

// Builds a new series node by node; the owner frees a half-built series
// when an exception leaves the scope.
struct Builder {
    SeriesOwner owner;
    SeriesCursor cursor;
    int32_t count = 0;

    void header(double x, double y) {
        Vytvor(0, ValuePair{x, y}, cursor);
        if (!cursor.Current) throw std::bad_alloc();
        owner.reset(cursor.Current);
    }
    void add(int32_t index, double x, double y) {
        SeriesNode* before = cursor.Last;
        Vloz(index, ValuePair{x, y}, cursor);
        if (cursor.Last == before) throw std::bad_alloc();
        ++count;
    }
    Series finish() {
        owner.get()->Index = count;
        return owner.release();
    }
};

// The copy rule: the result variable is freed first unless it holds the
// source, in which case the source is freed after the copy. A null source
// gives null and false; an exception is reported under the tag and leaves
// the result null.
template <class Build>
bool MakeCopy(const char* tag, Series source, Series& result, Build build) {
    if (result != source) ZrusFrontu(result);
    if (!source) {
        result = nullptr;
        return false;
    }
    try {
        Series built = nullptr;
        const bool ok = build(built);
        if (result == source) ZrusFrontu(result);
        result = built;
        return ok && built != nullptr;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        ZrusFrontu(result); // the source itself when it was the target
        result = nullptr;
        return false;
    }
}

bool IsMissing(double v) { return v == Missing_Values; }

// Nodes a year of the data of a workspace, by its file kind.
int32_t NodesPerYear(const Workspace& ws) { return StepsPerYear(ws.FileKind); }

void CopyWarning(const char* tag) {
    ReportError(true, tag, "", " An Error while copying series ");
}

} // namespace

std::vector<double>& MissingPositionsVector(Workspace& ws) {
    if (!ws.MissingPositions) {
        ws.MissingPositions = new std::vector<double>();
        ws.MissingPositions->reserve(MissingPositionsSize);
    }
    return *ws.MissingPositions;
}

bool CopyFrontu(uint8_t mode, Series source, Series& result) {
    return MakeCopy("tramok.CopyFrontu", source, result, [&](Series& out) {
        Builder b;
        b.header(mode == 0 ? 0.0 : source->X, source->Y);
        if (mode == 3) {
            int32_t pos = 0;
            for (SeriesNode* n = source->Next; n; n = n->Next) b.add(++pos, n->X, 0.0);
            for (SeriesNode* n = source->Next; n; n = n->Next) b.add(++pos, n->Y, 0.0);
        } else if (mode == 2) {
            for (SeriesNode* n = source->Next; n; n = n->Next) b.add(n->Index, n->Y, n->X);
        } else {
            for (SeriesNode* n = source->Next; n; n = n->Next) b.add(n->Index, n->X, n->Y);
        }
        out = b.finish();
        return true;
    });
}

bool CopyPartAtChange(uint8_t part, double changeTime, Series source, Series& result, const Workspace& ws) {
    if (!source) {
        ZrusFrontu(result);
        return false;
    }
    return CopyCastFronty(part, SeriesAxis(source, ws).PositionAt(changeTime), source, result, ws);
}

bool CopyCastFronty(uint8_t part, int32_t n, Series source, Series& result, const Workspace& ws) {
    if (n < 0) n = 1;
    if (source && (n == 0 || n > source->Index)) {
        ZrusFrontu(result); // the target of a failed copy is null
        return false;
    }
    return MakeCopy("tramok.CopyCastFronty", source, result, [&](Series& out) {
        Builder b;
        SeriesNode* node = source->Next;
        if (part == 1) {
            b.header(source->X, source->Y);
            for (int32_t pos = 1; pos < n; ++pos) {
                if (!node) {
                    CopyWarning("tramok.CopyCastFronty");
                    break;
                }
                b.add(pos, node->X, node->Y);
                node = node->Next;
            }
        } else {
            // The part starts at the time of position n, counted from the
            // source's own first step (a part of a part may start in any
            // month).
            const GapFreeAxis axis = SeriesAxis(source, ws);
            if (axis.StepsPerYear > 1) {
                // The second component's first time (a pair) moves with it.
                const double time = axis.Time(n);
                b.header(time, source->Y >= 1.0 ? source->Y + (time - source->X) : source->Y);
            } else {
                b.header(SeriesFirstYear(source) + double(n - 1), source->Y + (n - 1));
            }
            for (int32_t pos = 1; pos < n && node; ++pos) node = node->Next;
            if (!node) CopyWarning("tramok.CopyCastFronty");
            for (int32_t pos = 1; node; node = node->Next) b.add(pos++, node->X, node->Y);
        }
        out = b.finish();
        return true;
    });
}

bool CopyUsekFronty(int32_t fromYear, int32_t toYear, Series source, Series& result, const Workspace& ws) {
    return MakeCopy("tramok.CopyUsekFronty", source, result, [&](Series& out) {
        const int32_t first = SeriesFirstYear(source);
        if (fromYear < first) fromYear = first;
        const int64_t perYear = NodesPerYear(ws);
        Builder b;
        int64_t skip = (int64_t(fromYear) - first) * perYear;
        int64_t take = (int64_t(toYear) - fromYear + 1) * perYear;
        double firstTime = fromYear;
        if (perYear > 1) {
            // Monthly and daily values by the years their times lie in: a
            // series may start after January (its first year then holds
            // fewer values), and the part starts at the time of its first
            // value.
            const GapFreeAxis axis = AxisFrom(source->X, ws.FileKind);
            int32_t count = 0;
            for (const SeriesNode* n = source->Next; n; n = n->Next) ++count;
            const GapFreeAxis::Span span = axis.PositionsOfYears(fromYear, toYear, count);
            skip = span.First - 1;
            take = span.Empty() ? 0 : span.Last - span.First + 1;
            if (!span.Empty()) firstTime = axis.Time(span.First);
        }
        b.header(firstTime, source->Y);
        SeriesNode* node = source->Next;
        for (; node && skip > 0; --skip) node = node->Next;
        for (; node && take > 0; --take, node = node->Next) b.add(node->Index, node->X, node->Y);
        out = b.finish();
        return true;
    });
}

bool PridejCastFronty(int32_t fromYear, int32_t toYear, Series source, Series& result,
                      const Workspace& ws) {
    if (source) {
        const int32_t first = SeriesFirstYear(source);
        if (first < fromYear || first > toYear) {
            ZrusFrontu(result);
            return false;
        }
    }
    return MakeCopy("tramok.PridejCastFronty", source, result, [&](Series& out) {
        const int32_t first = SeriesFirstYear(source);
        const int64_t perYear = NodesPerYear(ws);
        const double mv = Missing_Values;
        Builder b;
        b.header(fromYear, source->Y >= 1.0 ? double(fromYear) : 0.1);
        int32_t pos = 0;
        // Monthly and daily values keep their months: a series that starts
        // after January is preceded by the steps of its first year too.
        const int64_t firstStep = perYear > 1 ? AxisFrom(source->X, ws.FileKind).FirstStep : 0;
        for (int64_t i = (int64_t(first) - fromYear) * perYear + firstStep; i > 0; --i) b.add(++pos, mv, mv);
        int32_t copied = 0;
        for (SeriesNode* n = source->Next; n; n = n->Next, ++copied) b.add(++pos, n->X, n->Y);
        if (copied < source->Index) CopyWarning("tramok.PridejCastFronty");
        const int64_t total = (int64_t(toYear) - fromYear + 1) * perYear;
        while (pos < total) b.add(++pos, mv, mv);
        out = b.finish();
        return true;
    });
}

bool CopyFrontuBezChybi(uint8_t mode, Series source, Series& result, Workspace& ws) {
    const bool drops = mode >= 10 && mode <= 12;
    return MakeCopy("tramok.CopyFrontuBezChybi", source, result, [&](Series& out) {
        std::vector<double>& positions = MissingPositionsVector(ws);
        if (drops) positions.assign(1, 0.0); // entry 0 is unused
        Builder b;
        b.header(mode == 0 ? 0.0 : source->X, source->Y);
        int32_t kept = 0;
        for (SeriesNode* n = source->Next; n; n = n->Next) {
            double x = n->X, y = n->Y;
            if (mode == 2) std::swap(x, y);
            bool drop = false;
            if (mode == 10) drop = IsMissing(x) || IsMissing(y);
            else if (mode == 11) drop = IsMissing(x);
            else if (mode == 12) drop = IsMissing(y);
            if (drop) {
                positions.push_back(kept + 1);
            } else {
                b.add(n->Index, x, y);
                ++kept;
            }
        }
        out = b.finish();
        return true;
    });
}

bool CopyFrontuVlozChybi(Series source, Series& result, Workspace& ws) {
    return MakeCopy("tramok.CopyFrontuVlozChybi", source, result, [&](Series& out) {
        int32_t kept = 0;
        for (SeriesNode* n = source->Next; n; n = n->Next) ++kept;
        // How many missing nodes stand before kept node j; slot kept + 1
        // collects the ones after the last kept node.
        std::vector<int32_t> before(size_t(kept) + 2, 0);
        const std::vector<double>& positions = MissingPositionsVector(ws);
        const int64_t entries = std::min<int64_t>(ws.MissingInTest, int64_t(positions.size()) - 1);
        for (int64_t k = 1; k <= entries; ++k) {
            double e = positions[size_t(k)];
            int64_t j = std::isfinite(e) ? int64_t(e) : kept + 1;
            j = std::clamp<int64_t>(j, 1, kept + 1);
            ++before[size_t(j)];
        }
        const double mv = Missing_Values;
        Builder b;
        b.header(source->X, source->Y);
        int32_t pos = 0, j = 0;
        for (SeriesNode* n = source->Next; n; n = n->Next) {
            ++j;
            for (int32_t i = 0; i < before[size_t(j)]; ++i) b.add(++pos, mv, mv);
            b.add(++pos, n->X, n->Y);
        }
        for (int32_t i = 0; i < before[size_t(kept) + 1]; ++i) b.add(++pos, mv, mv);
        out = b.finish();
        return true;
    });
}

int32_t ChybiPozorovani(uint8_t column, Series series) {
    int32_t count = 0;
    if (!series) return 0;
    for (SeriesNode* n = series->Next; n; n = n->Next) {
        const bool mx = IsMissing(n->X), my = IsMissing(n->Y);
        if ((column == 1 && mx) || (column == 2 && my) || (column == 0 && (mx || my))) ++count;
    }
    return count;
}

int32_t ChybiPozorovaniSouboru(uint8_t column, const Workspace& ws) {
    if (ws.SeriesCount == 0) return ChybiPozorovani(column, ws.CurrentSeries);
    int32_t count = 0;
    for (int32_t k = 1; k <= ws.SeriesCount && k <= MaxSeriesCount; ++k)
        count += ChybiPozorovani(column, ws.SeriesList[size_t(k)]);
    return count;
}

void RokySouboru(int32_t& years, std::string& text, const Workspace& ws) {
    years = 0;
    text.clear();
    try {
        Series s = ws.SeriesCount == 0 ? ws.CurrentSeries
                                       : ws.SeriesList[size_t(std::clamp(ws.SeriesCount, 1, MaxSeriesCount))];
        const int32_t count = Velikost(s, ws);
        years = count;
        int32_t first = SeriesFirstYear(s);
        if (count > 0 && StepsPerYear(ws.SeriesMode) > 1) {
            // The years that hold the values, counted from the first value's
            // own month or day.
            const GapFreeAxis axis = SeriesAxis(s, ws);
            first = axis.FirstDataYear();
            years = axis.LastDataYear(count) - first + 1;
        }
        if (!s || years <= 1) {
            text = "/";
            return;
        }
        if (ws.DateSeries) {
            // The calendar years of the first and last date, and the number
            // of days (which the label of the dates beside it counts too).
            const GapFreeAxis axis = SeriesAxis(s, ws);
            text = YearsText(axis.FirstDataYear(), axis.LastDataYear(count)) + "  (n=" + std::to_string(count) + ")";
            return;
        }
        text = std::to_string(first) + " - " + std::to_string(first + years - 1) + "  (n=" +
               std::to_string(years) + ")";
    } catch (const std::exception& e) {
        ReportException(true, "tramok.RokySouboru", e);
    }
}

namespace {
// Number of removed values that stood before compacted position p.
int32_t RemovedBefore(double p, const Workspace& ws) {
    if (!ws.MissingPositions) return 0;
    const std::vector<double>& positions = *ws.MissingPositions;
    const int64_t entries = std::min<int64_t>(ws.MissingInTest, int64_t(positions.size()) - 1);
    int32_t k = 0;
    for (int64_t i = 1; i <= entries && positions[size_t(i)] <= p; ++i) ++k;
    return k;
}
} // namespace

double YearOfGapFreeIndex(Series series, double label, const Workspace& ws) {
    const int32_t first = SeriesFirstYear(series);
    return label + RemovedBefore(std::trunc(label) - first + 1, ws);
}

double TimeOfGapFreeIndex(Series series, double label, const Workspace& ws) {
    const int32_t first = SeriesFirstYear(series);
    double result = YearOfGapFreeIndex(series, label, ws);
    const double e = std::trunc(result - first + 1);
    if (IsMonthlyCode(ws.SeriesMode)) result = first + (e - 1) / 12.0;
    else if (IsDailyCode(ws.SeriesMode)) result = first + (e - 1) / 31.0;
    return result;
}

namespace {
constexpr std::chrono::sys_days DateEpoch{std::chrono::year{1899} / std::chrono::December / 30};
}

std::chrono::year_month_day DateOfValue(double dateValue) {
    return std::chrono::year_month_day{DateEpoch + std::chrono::days(static_cast<long long>(std::floor(dateValue)))};
}

double ValueOfDate(std::chrono::year_month_day date) { return double((std::chrono::sys_days(date) - DateEpoch).count()); }

std::string DateValueText(double dateValue) {
    const std::chrono::year_month_day ymd = DateOfValue(dateValue);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02u/%02u", (int(ymd.year()) % 100 + 100) % 100,
                  unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

void FormatTimeOfGapFreeIndex(Series series, uint8_t width, uint8_t decimals, double label,
                              std::string& text, const Workspace& ws) {
    double t = TimeOfGapFreeIndex(series, label, ws);
    // A monthly or daily series that starts after January (a part cut from
    // a longer one) carries the steps of its first year before its first
    // value, as the tests' own labels do.
    if (!ws.DateSeries && StepsPerYear(ws.SeriesMode) > 1 && series) {
        const GapFreeAxis axis = SeriesAxis(series, ws);
        if (axis.FirstStep > 0 && axis.FirstStep < axis.StepsPerYear) t += double(axis.FirstStep) / axis.StepsPerYear;
    }
    if (ws.DateSeries) {
        // Day numbers count from the first date of the data, also in a part.
        text = DateValueText(std::nearbyint(t) + ws.FirstDateValue - ws.FirstDateDay);
    } else {
        FormatNumber(width, decimals, text, t, ws.SeriesMode);
    }
}

bool ULOzPoleDoFronty(const PairArray& pairs, Series& series) {
    ZrusFrontu(series);
    // An array without room for a count and a header holds no series.
    if (pairs.size() < 2) return true;
    try {
        const double countX = std::trunc(pairs[0].X);
        if (countX != pairs[0].Y) {
            ReportError(true, "tramok.ULOzPoleDoFronty", "", "Number of h.x and h.y does not fit ...");
        }
        // The count is held to the entries the array has: 1..size - 2 are data.
        const double most = double(pairs.size() - 2);
        const int32_t n = std::isfinite(countX) ? int32_t(std::clamp(countX, 0.0, most)) : 0;
        Builder b;
        b.header(pairs[size_t(n) + 1].X, pairs[size_t(n) + 1].Y);
        for (int32_t k = 1; k <= n; ++k) b.add(k, pairs[size_t(k)].X, pairs[size_t(k)].Y);
        series = b.finish();
    } catch (const std::exception& e) {
        ReportException(true, "tramok.ULOzPoleDoFronty", e);
        series = nullptr;
    }
    return true;
}
