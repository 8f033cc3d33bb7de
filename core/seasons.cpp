/*
 * Builds season and whole-year aggregates from twelve annual month series, joins such month series
 * into one series of monthly values, and names seasons and aggregation kinds. Seasons are the five
 * fixed runs (winter over the year end, spring, summer, autumn, the year) or the user's
 * definition: ";"-separated seasons of ","-separated months and month ranges, turned into
 * SeasonRun values by ParseSeasonsDefinition and checked by UnreadableSeasonMember. Zprum steps
 * through the month series of each run together and writes one value a year, combined as
 * AveragesSums selects. SeasonalAggregatesRefusal and the checks in UtvRaduMesHodn admit only
 * annual rows of at least twelve series. Each built series is held by a SeriesOwner until it is
 * released into a list or returned.
 */
#include "core/seasons.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/writers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

namespace {

// Empty fields are kept, so "1;;2" gives three fields and an empty text gives one empty field;
// season numbers in SeasonName count fields this same way.
std::vector<std::string> splitFields(const std::string& s, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(separator, start);
        fields.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return fields;
}

// A blank or all-space definition falls back to the fixed seasons even when OwnSeasons is set.
bool ownSeasonsInUse() { return OwnSeasons && !Trim(Seasons_Definition).empty(); }

std::optional<int> monthNumber(const std::string& text) {
    auto v = ParseInteger(Trim(text));
    if (!v || *v < 1 || *v > 12) return std::nullopt;
    return static_cast<int>(*v);
}

// The months a field lists, in order; items that are neither a month nor a
// range of months are skipped. A range whose end comes before its start runs
// over the year end.
std::vector<int> listedMonths(const std::string& field) {
    std::vector<int> months;
    for (const std::string& raw : splitFields(field, ',')) {
        const std::string item = Trim(raw);
        // The dash is looked for from the second character on, so an item that starts with "-" is
        // read as a single month, not as a range.
        auto dash = item.empty() ? std::string::npos : item.find('-', 1);
        if (dash != std::string::npos) {
            auto a = monthNumber(item.substr(0, dash));
            auto b = monthNumber(item.substr(dash + 1));
            if (!a || !b) continue;
            // The range walks forward and wraps after 12, so "11-2" gives 11, 12, 1, 2; k caps it
            // at twelve months, so "4-3" gives all twelve and "3-3" gives only 3.
            for (int m = *a, k = 0; k < 12; ++k, m = m % 12 + 1) {
                months.push_back(m);
                if (m == *b) break;
            }
        } else if (auto m = monthNumber(item)) {
            months.push_back(*m);
        }
    }
    return months;
}

bool isSeasonMember(const std::string& item) {
    const auto dash = item.empty() ? std::string::npos : item.find('-', 1);
    if (dash == std::string::npos) return monthNumber(item).has_value();
    return monthNumber(item.substr(0, dash)) && monthNumber(item.substr(dash + 1));
}

// One missing member makes the whole aggregate missing. AveragesSums 2 sums, 3 takes the maximum,
// 4 the minimum, and any other value the mean; AggregationName labels codes 1 to 4 in the same
// order.
double aggregate(const std::vector<double>& values) {
    for (double v : values)
        if (v == Missing_Values) return Missing_Values;
    switch (AveragesSums) {
    case 2: {
        double s = 0.0;
        for (double v : values) s += v;
        return s;
    }
    case 3: return *std::max_element(values.begin(), values.end());
    case 4: return *std::min_element(values.begin(), values.end());
    default: {
        double s = 0.0;
        for (double v : values) s += v;
        return s / double(values.size());
    }
    }
}

// One aggregate series of a run of months from the month series. Month k of
// the run (0-based) is calendar month (first - 1 + k) mod 12 + 1 and skips
// (first - 1 + k) div 12 nodes: the months after a year wrap belong to the
// following year.
Series aggregateRun(const SeriesArray& months, int32_t count, const SeasonRun& run,
                    double firstYear) {
    SeriesCursor out;
    Vytvor(0, {firstYear, 0.1}, out);
    SeriesOwner owner(out.Current);
    int32_t index = 0;
    // A run over the year end has no December for its first year, so that year gets a missing
    // value; then December of the first year is combined with January and February of the next.
    if (run.crossesYearEnd) Vloz(++index, {Missing_Values, 0.0}, out);
    std::vector<SeriesNode*> cursors;
    for (int k = 0; k < run.length; ++k) {
        const int month = (run.firstMonth - 1 + k) % 12 + 1;
        // For winter {12, 3}: k = 1 gives month (11 + 1) mod 12 + 1 = 1 and skip 1, so January
        // starts one year later than December.
        const int skip = (run.firstMonth - 1 + k) / 12;
        SeriesNode* node = month <= count && months[month] ? months[month]->Next : nullptr;
        for (int s = 0; s < skip && node; ++s) node = node->Next;
        cursors.push_back(node);
    }
    std::vector<double> values(cursors.size());
    // Output stops at the first month series that runs out, so the result is as long as its
    // shortest member after the skips.
    for (;;) {
        bool all = true;
        for (SeriesNode* c : cursors) all = all && c;
        if (!all) break;
        for (size_t k = 0; k < cursors.size(); ++k) {
            values[k] = cursors[k]->X;
            cursors[k] = cursors[k]->Next;
        }
        Vloz(++index, {aggregate(values), 0.0}, out);
    }
    // The head's Index is set to the number of values written.
    owner.get()->Index = index;
    return owner.release();
}

Series blankSeason() {
    SeriesCursor out;
    Vytvor(0, {0.0, 0.1}, out);
    Vloz(1, {Missing_Values, 0.0}, out);
    out.Current->Index = 1;
    return out.Current;
}

int32_t TruncToYear(double y) {
    // Clamping before the cast keeps out-of-range or huge years inside int32_t, where a plain cast
    // would be undefined.
    return static_cast<int32_t>(std::clamp(std::trunc(y), -2147483648.0, 2147483647.0));
}

// Each entry is first month, number of months, and whether the run crosses the year end; the order
// matches the fixed names in SeasonName.
const SeasonRun FixedSeasons[5] = {{12, 3, true}, {3, 3, false}, {6, 3, false}, {9, 3, false},
                                   {1, 12, false}};

} // namespace

std::vector<SeasonRun> ParseSeasonsDefinition(const std::string& definition) {
    std::vector<SeasonRun> runs;
    std::vector<std::string> fields = splitFields(definition, ';');
    // A single trailing ";" does not add an empty season, but empty fields elsewhere stay as
    // seasons.
    if (fields.size() > 1 && Trim(fields.back()).empty()) fields.pop_back();
    for (const std::string& field : fields) {
        std::vector<int> months = listedMonths(field);
        SeasonRun run;
        // A field with no readable month keeps SeasonRun's default values; Zprum gives a run of
        // length 0 a one-value missing series, so later seasons keep their numbers.
        if (!months.empty()) {
            run.firstMonth = months.front();
            run.length = static_cast<int>(months.size());
            // Only the first and last listed months are compared: "11-2" crosses the year end, and
            // so does "3,1".
            run.crossesYearEnd = months.front() > months.back();
        }
        runs.push_back(run);
    }
    return runs;
}

bool Zprum(int32_t /*save*/, SeriesArray& source, SeriesArray& result, Workspace& ws) {
    const char* tag = "tramok.Zprum...";
    try {
        // Seasons gather the months of annual rows. The series of a monthly
        // file (twelve rows a year) or of a daily file (31 rows a year) are
        // no months: aggregated node by node they would give seasons of
        // single months or days, at made-up years.
        if (const std::string refused = SeasonalAggregatesRefusal(ws); !refused.empty()) {
            ReportError(true, tag, "", refused);
            return false;
        }
        // Every present source series must begin in the same year, because each run lines up its
        // months by node position from that year. firstYear stays 0 if no series is present.
        const int32_t count = std::clamp(ws.SeriesCount, 0, MaxSeriesCount);
        double firstYear = 0.0;
        bool first = true;
        for (int i = 1; i <= count; ++i) {
            if (!source[i]) continue;
            const double y = std::trunc(source[i]->X);
            if (first) {
                firstYear = y;
                first = false;
            } else if (y != firstYear) {
                ReportError(true, tag, "", " All the series need to start at the same year ");
                return false;
            }
        }
        std::vector<SeasonRun> runs;
        if (ownSeasonsInUse())
            runs = ParseSeasonsDefinition(Seasons_Definition);
        else
            runs.assign(std::begin(FixedSeasons), std::end(FixedSeasons));
        // Runs beyond MaxSeriesCount are dropped, because the result list holds no more.
        if (runs.size() > size_t(MaxSeriesCount)) runs.resize(MaxSeriesCount);

        std::vector<SeriesOwner> built;
        // All aggregates are built before the result list is cleared, because source and result
        // can be the same list and the source series are still read here.
        for (const SeasonRun& run : runs)
            built.emplace_back(run.length == 0 ? blankSeason()
                                               : aggregateRun(source, count, run, firstYear));

        // One owner per series: what the result list held goes, except the
        // source's series when they stay with a different source list.
        std::set<Series> keep;
        // When source and result are the same list, keep stays empty, so every old series is freed
        // after the aggregates have replaced it.
        if (&source != &result)
            for (int i = 1; i <= MaxSeriesCount; ++i)
                if (source[i]) keep.insert(source[i]);
        std::set<Series> freed;
        for (int i = 1; i <= MaxSeriesCount; ++i) {
            Series s = result[i];
            result[i] = nullptr;
            // freed makes sure a series held in two slots is freed only once.
            if (s && !keep.count(s) && freed.insert(s).second) ZrusFrontu(s);
        }
        for (size_t i = 0; i < built.size(); ++i) result[i + 1] = built[i].release();
        ws.SeriesCount = static_cast<int32_t>(built.size());
        return true;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        ws.SeriesCount = 0;
        return false;
    }
}

std::string SeasonalAggregatesRefusal(const Workspace& ws) {
    // Rows of a monthly or daily file get a message naming their kind. A FileKind of 0, date
    // series or fewer than twelve series get the plain refusal. An empty text means the aggregates
    // may be built.
    if (StepsPerYear(ws.FileKind) != 1)
        return " Averages for seasons and year can NOT be calculated: they are made of twelve annual month series, "
               "and the file holds " +
               std::string(IsDailyCode(ws.FileKind) ? "daily" : "monthly") + " rows ";
    if (ws.FileKind == 0 || ws.DateSeries || ws.SeriesCount < 12)
        return " Averages for seasons and year can NOT be calculated ";
    return {};
}

bool ReplaceWorkspaceByAggregates(Workspace& ws) { return Zprum(0, ws.SeriesList, ws.SeriesList, ws); }

void SeasonName(uint8_t season, uint8_t /*unused*/, std::string& text) {
    if (ownSeasonsInUse()) {
        std::vector<std::string> fields = splitFields(Seasons_Definition, ';');
        // The name is the raw field text, not trimmed. A number past the last field, or 0, gives
        // an empty text.
        text = season >= 1 && season <= fields.size() ? fields[season - 1] : std::string();
        return;
    }
    static const char* const numbers[5] = {"XII-I-II", "III-V", "VI-VIII", "IX-XI", "I-XII"};
    static const char* const names[5] = {"Win", "Spr", "Sum", "Aut", "Yea"};
    if (Seasons_desc)
        text = season >= 1 && season <= 5 ? numbers[season - 1] : "xxxxxx";
    else
        text = season >= 1 && season <= 5 ? names[season - 1] : "xxx";
}

std::string SeasonName(int season) {
    std::string text;
    // Clamping keeps a large number out of range: 261 becomes 255 and gives the placeholder, where
    // a plain cast would wrap to 5.
    SeasonName(static_cast<uint8_t>(std::clamp(season, 0, 255)), 0, text);
    return text;
}

void AggregationName(uint8_t code, std::string& text, const Workspace& ws) {
    static const char* const names[4] = {"AVG", "SUM", "MAX", "MIN"};
    // Without seasonal aggregates in use, every code gives an empty text.
    text = ws.UseSeasonalAggregates && code >= 1 && code <= 4 ? names[code - 1] : "";
}

std::string AggregationName(int code, const Workspace& ws) {
    std::string text;
    AggregationName(static_cast<uint8_t>(std::clamp(code, 0, 255)), text, ws);
    return text;
}

bool JoinMonthSeries(const SeriesArray& source, int32_t count, bool anomalies,
                     const std::array<double, 13>& means, Series& result) {
    // Any earlier series in result is freed first.
    ZrusFrontu(result);
    if (count < 12) return false;
    // The number of years comes from source[count], the last series, which may lie past the
    // twelfth; that series also gives the first year and the head values.
    Series last = source[count];
    if (!last || !source[1]) return false;
    const double firstYear = std::trunc(source[1]->X);
    for (int m = 1; m <= 12; ++m)
        if (!source[m] || std::trunc(source[m]->X) != firstYear) return false;
    std::array<SeriesNode*, 13> cursors{};
    for (int m = 1; m <= 12; ++m) cursors[m] = source[m]->Next;
    const int32_t years = Velikost(last);
    SeriesCursor out;
    Vytvor(static_cast<int32_t>(std::min<int64_t>(12LL * Velikost(source[1]), INT32_MAX)),
           {last->X, last->Y}, out);
    SeriesOwner owner(out.Current);
    int32_t index = 0;
    // For each year, months 1..12 are written in order, each node with the year in Y. For example,
    // a last series of 30 values from 1961 gives 360 nodes for 1961 to 1990, and a month series
    // that runs out first gives missing values.
    for (int32_t t = 1; t <= years; ++t) {
        const double year = std::trunc(last->X) + t - 1;
        for (int m = 1; m <= 12; ++m) {
            double v = Missing_Values;
            if (cursors[m]) {
                v = cursors[m]->X;
                cursors[m] = cursors[m]->Next;
            }
            if (anomalies)
                v = (v == Missing_Values || means[m] == Missing_Values) ? Missing_Values : v - means[m];
            Vloz(++index, {v, year}, out);
        }
    }
    result = owner.release();
    return true;
}

PeriodQuery SeasonsPeriodQuery = nullptr;

bool UtvRaduMesHodn(bool anomalies, bool save, Workspace& ws) {
    const char* tag = "tramok.UtvRaduMesHodn";
    try {
        if (ws.SeriesCount < 12) {
            ReportError(true, tag, "", " There should be 12 Series in the file! ");
            return false;
        }
        // The twelve series are taken as the months of annual rows: the
        // series of a monthly file (twelve rows a year) or of a daily file
        // (31 rows a year) are not months of one year each, and joining
        // them would put their values at made-up years.
        if (StepsPerYear(ws.SeriesMode) != 1 || StepsPerYear(ws.FileKind) != 1 || ws.DateSeries) {
            ReportError(true, tag, "",
                        " A series of monthly values is made of twelve annual series (a year column and a "
                        "column for each month); the data in hand already hold one value for each " +
                            std::string(IsDailyCode(ws.SeriesMode) || IsDailyCode(ws.FileKind) ? "day" : "month") +
                            " ");
            return false;
        }
        Series last = ws.SeriesList[std::min(ws.SeriesCount, MaxSeriesCount)];
        if (!last || !ws.SeriesList[1]) return false;
        const double firstYear = std::trunc(last->X);
        double begin = firstYear;
        double end = firstYear + Velikost(last) - 1;
        // The default period for the means is the whole length of the last series.
        if (anomalies && SeasonsPeriodQuery) {
            // A cancelled question stops: deviations from means of no years
            // would all be missing.
            if (!SeasonsPeriodQuery(10, begin, end)) return false;
            // An answer before the data's first year or after 3000 is reset to the first year, and
            // an end before the start is moved up to it.
            if (begin < firstYear || begin > 3000) begin = firstYear;
            if (end < begin) end = begin;
        }
        const double start = std::trunc(ws.SeriesList[1]->X);
        std::array<double, 13> means{};
        for (int m = 1; m <= 12; ++m) {
            // The check compares only the first year of each month with that of series 1.
            if (!ws.SeriesList[m] || std::trunc(ws.SeriesList[m]->X) != start) {
                ReportError(true, tag, "", " All the series has to have the same length ! ");
                return false;
            }
            if (anomalies)
                means[m] = GetAverage(false, 1, TruncToYear(begin), TruncToYear(end), ws.SeriesList[m]);
        }
        SeriesOwner joined;
        if (!JoinMonthSeries(ws.SeriesList, std::min(ws.SeriesCount, MaxSeriesCount), anomalies, means,
                             joined.ref()))
            return false;
        // Without save the joined series is built and then dropped by its owner, so the call only
        // reports whether the join is possible.
        if (!save) return true;
        std::string name =
            "Monthly_Val_" + std::filesystem::path(ws.CurrentFileName).filename().string();
        return Uloz1Frontu(13, 1, name, joined.get(), ws);
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        return false;
    }
}

// Blank seasons are skipped. The first item of any other season that is neither a month nor a
// month range is returned, where listedMonths would silently skip it.
std::optional<std::string> UnreadableSeasonMember(const std::string& definition) {
    for (const std::string& season : splitFields(definition, ';')) {
        if (Trim(season).empty()) continue;
        for (const std::string& raw : splitFields(season, ',')) {
            const std::string item = Trim(raw);
            if (!isSeasonMember(item)) return item;
        }
    }
    return std::nullopt;
}
