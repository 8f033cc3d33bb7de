/*
 * Reads annual files into year-indexed column arrays, scans a set of them for the year spans they
 * share and cover, and builds one reference series per column from all files. ReadReferenceFile
 * fills each ReferenceFile. ScanReferenceFiles then sets the spans, the per-year presence, the
 * fewest columns and the candidate index. ComputeReferenceSeries uses that scan to combine the
 * files year by year: as plain means (method 1), as anomalies to period means (2), or weighted by
 * squared positive correlations with the candidate (3 and 4). ReferenceSeriesLists turns each
 * result vector into a linked series.
 */
#include "analysis/reference_series.h"

#include "core/descriptive.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/reader.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A workspace of the reference series' own for one file: the reader sets
// its flags and fills its series, and the series are freed with it.
struct FileWorkspace : Workspace {
    // Starts from the caller's run flags and home directory, so the reader behaves as it would in
    // the open workspace, but every column is read as its own series and left unaggregated.
    explicit FileWorkspace(const Workspace& like) {
        InteractiveRun = like.InteractiveRun;
        QuietLoad = like.QuietLoad;
        HomeDir = like.HomeDir;
        ForceAllSeries = true;           // every column a series
        UseSeasonalAggregates = false;   // the columns as they stand
    }
    // The series the reader builds live only as long as this workspace; ReadReferenceFile copies
    // their values into out.Series before it returns.
    ~FileWorkspace() { FreeData(); }
};

std::string EmptyFileText(const std::string& name) {
    return " Cannot proceed! \r  - Empty or Single Series Encountered: " + FileNameOnly(name);
}

bool IsMissing(double v, double missing) { return v == missing; }

// The index is the year's offset from the file's first year: with FirstYear 1950, year 1961 reads
// element 11. Years before or after the file read as the missing code. k is not checked and must
// name an existing column.
double ValueAt(const ReferenceFile& f, size_t k, int32_t year, double missing) {
    const int64_t t = int64_t(year) - f.FirstYear;
    if (t < 0 || t >= int64_t(f.Series[k].size())) return missing;
    return f.Series[k][size_t(t)];
}

// The loop is clipped to the file's own years: a file starting in 1950 with 40 years averages 1961
// to 1989 for a 1961-1990 period, skipping missing values. A period with no value gives the
// missing code, not 0.
double PeriodMean(const ReferenceFile& f, size_t k, int32_t from, int32_t to, double missing) {
    double sum = 0.0;
    int64_t n = 0;
    for (int32_t y = std::max(from, f.FirstYear); y <= to && y < f.FirstYear + f.Years; ++y) {
        const double v = ValueAt(f, k, y, missing);
        if (IsMissing(v, missing)) continue;
        sum += v;
        ++n;
    }
    return n == 0 ? missing : sum / double(n);
}

// Pearson correlation over the years from `from` on in which both files
// have a value; 0 when either does not vary or fewer than two years share.
double Correlation(const ReferenceFile& a, const ReferenceFile& b, size_t k, int32_t from, double missing) {
    // Only years inside both files count: start is the latest first year (or from), and end is
    // exclusive at the earliest year after either file's last.
    const int32_t start = std::max({from, a.FirstYear, b.FirstYear});
    const int32_t end = std::min(a.FirstYear + a.Years, b.FirstYear + b.Years);
    std::vector<std::pair<double, double>> pairs;
    for (int32_t y = start; y < end; ++y) {
        const double x = ValueAt(a, k, y, missing), z = ValueAt(b, k, y, missing);
        if (!IsMissing(x, missing) && !IsMissing(z, missing)) pairs.emplace_back(x, z);
    }
    // One shared year has no spread to correlate, so it is reported as no correlation.
    if (pairs.size() < 2) return 0.0;
    double m1 = 0, m2 = 0;
    for (auto [x, z] : pairs) {
        m1 += x;
        m2 += z;
    }
    m1 /= double(pairs.size());
    m2 /= double(pairs.size());
    double s1 = 0, s2 = 0, sp = 0;
    for (auto [x, z] : pairs) {
        s1 += (x - m1) * (x - m1);
        s2 += (z - m2) * (z - m2);
        sp += (x - m1) * (z - m2);
    }
    // A constant side would divide by zero, so it gives 0 instead of an undefined ratio.
    if (s1 == 0.0 || s2 == 0.0) return 0.0;
    return sp / (std::sqrt(s1) * std::sqrt(s2));
}

std::string YearsText(int32_t from, int32_t to) { return std::to_string(from) + "-" + std::to_string(to); }

} // namespace

// out is reset before reading, so on failure it holds only the name.
bool ReadReferenceFile(const std::string& fileName, const Workspace& like, ReferenceFile& out,
                       std::string& problem) {
    out = ReferenceFile{};
    out.Name = fileName;
    problem.clear();
    auto ws = std::make_unique<FileWorkspace>(like);
    std::string name = fileName;
    const bool read = VstupSoub(*ws, name, ws->CurrentSeries, ws->SeriesList);
    int32_t columns = read ? ws->SeriesCount : 0;
    // Only a file whose kind is 1 and that is not a date series counts as annual; anything else
    // fails further down with the single-series message.
    const bool annual = read && ws->FileKind == 1 && !ws->DateSeries;
    SeriesListArray& list = ws->SeriesList;
    // A file of one series in the header layout is read as that series.
    if (ws->CurrentSeries && columns == 0) {
        list[1] = ws->CurrentSeries;
        ws->CurrentSeries = nullptr;
        ws->SeriesCount = columns = 1;
    }
    // A failed read, or an annual file without a first column with at least one value, gets the
    // empty-file message.
    if (!read || (annual && (columns < 1 || !list[1] || list[1]->Index < 1))) {
        problem = EmptyFileText(fileName);
        return false;
    }
    if (!annual) {
        problem = " Cannot proceed! \r  - Single Series Required: " + FileNameOnly(fileName);
        return false;
    }
    // Every column takes the first year and year count of column 1, and each column's values are
    // stored in list order.
    out.FirstYear = int32_t(std::trunc(list[1]->X));
    out.Years = list[1]->Index;
    for (int32_t k = 1; k <= columns; ++k) {
        std::vector<double> v;
        v.reserve(size_t(out.Years));
        for (const SeriesNode* n = list[size_t(k)]->Next; n; n = n->Next) v.push_back(n->X);
        out.Series.push_back(std::move(v));
    }
    return true;
}

bool ScanReferenceFiles(const std::vector<ReferenceFile>& files, int32_t candidateIndex, ReferenceScan& scan,
                        std::string& problem) {
    scan = ReferenceScan{};
    problem.clear();
    // Files beyond ReferenceMaxFiles are ignored; a candidate index outside 1..FileCount becomes
    // 0, meaning no candidate.
    scan.FileCount = int32_t(std::min<size_t>(files.size(), size_t(ReferenceMaxFiles)));
    scan.CandidateIndex = candidateIndex >= 1 && candidateIndex <= scan.FileCount ? candidateIndex : 0;
    scan.ReportLines = {"", " ", "Creating reference series from series of these open files:"};
    for (int32_t s = 1; s <= scan.FileCount; ++s) {
        const ReferenceFile& f = files[size_t(s - 1)];
        // A single file with no years or no columns stops the whole scan.
        if (f.Years < 1 || f.Series.empty()) {
            problem = EmptyFileText(f.Name);
            return false;
        }
        // last is inclusive: FirstYear 1950 with 40 years gives 1950-1989.
        const int32_t first = f.FirstYear, last = f.FirstYear + f.Years - 1;
        const int32_t count = int32_t(f.Series.size());
        // The first file seeds both spans and the column count; later files narrow the common span
        // and widen the whole span.
        if (s == 1) {
            scan.CommonStart = scan.WholeStart = first;
            scan.CommonEnd = scan.WholeEnd = last;
            scan.MinSeriesCount = count;
        } else {
            scan.CommonStart = std::max(scan.CommonStart, first);
            scan.CommonEnd = std::min(scan.CommonEnd, last);
            scan.WholeStart = std::min(scan.WholeStart, first);
            scan.WholeEnd = std::max(scan.WholeEnd, last);
            scan.MinSeriesCount = std::min(scan.MinSeriesCount, count);
        }
        const std::string line = std::to_string(s) + ".: " + FileNameOnly(f.Name) + "  " + std::to_string(first) +
                                 " - " + std::to_string(last) + "  ; " + std::to_string(f.Years) + " years; " +
                                 std::to_string(count) + " series";
        // The candidate's line is kept apart, so the report lists only the other files.
        if (s == scan.CandidateIndex) scan.CandidateLine = line;
        else scan.ReportLines.push_back(" " + line);
    }
    const int32_t years = scan.FileCount > 0 ? scan.WholeEnd - scan.WholeStart + 1 : 0;
    scan.Presence.assign(size_t(scan.FileCount), std::vector<uint8_t>(size_t(years), 0));
    scan.AllPresent.assign(size_t(years), scan.FileCount > 0 ? 1 : 0);
    for (int32_t j = 0; j < scan.FileCount; ++j) {
        const ReferenceFile& f = files[size_t(j)];
        for (int32_t t = 0; t < years; ++t) {
            // Presence is judged on column 0 alone, over the whole span, and a year stays in
            // AllPresent only if every file has it.
            const uint8_t present = IsMissing(ValueAt(f, 0, scan.WholeStart + t, Missing_Values), Missing_Values) ? 0 : 1;
            scan.Presence[size_t(j)][size_t(t)] = present;
            if (!present) scan.AllPresent[size_t(t)] = 0;
        }
    }
    // Spans that do not overlap, for example 1950-1989 and 1995-2010, give a common start above
    // its end, which is recorded as 0 to 0.
    if (scan.CommonEnd < scan.CommonStart) scan.CommonStart = scan.CommonEnd = 0;
    return true;
}

bool ComputeReferenceSeries(const std::vector<ReferenceFile>& files, const ReferenceScan& scan,
                            const ReferenceOptions& o, ReferenceComputation& out, std::string& problem) {
    out = ReferenceComputation{};
    problem.clear();
    const double M = o.MissingValue;
    const uint8_t method = o.Method;
    // Methods 3 and 4 weight by correlation with the candidate file, so they need one.
    const bool weighted = method == 3 || method == 4;
    const int32_t n = scan.FileCount;
    if (scan.MinSeriesCount < 1 || o.PeriodEnd - o.PeriodStart < 0 || n < 1) {
        problem = "No Period in Common";
        return false;
    }
    const int32_t cand = scan.CandidateIndex;
    if (weighted && cand == 0) {
        problem = " The active file is not among the open files ";
        return false;
    }
    // Only the output span follows WholePeriod. The file means further down always use
    // PeriodStart..PeriodEnd.
    const int32_t start = o.WholePeriod ? scan.WholeStart : o.PeriodStart;
    const int32_t end = o.WholePeriod ? scan.WholeEnd : o.PeriodEnd;
    // The length is clamped to 0..5000, so a reversed whole span gives an empty reference.
    const int32_t length = std::clamp(end - start + 1, 0, 5000);
    out.FirstYear = start;
    const uint8_t d = uint8_t(o.Decimals + 3);
    // The files are annual series.
    constexpr uint8_t annual = 1;
    auto& L = out.Lines;

    // One reference per column index, up to the fewest columns any file has. The stop callback is
    // polled once per column.
    for (int32_t k = 0; k < scan.MinSeriesCount; ++k) {
        if (o.Stop && o.Stop()) {
            out.Interrupted = true;
            return false;
        }
        const size_t sk = size_t(k);
        // Weights start at 1, so methods 1 and 2 average with equal weights, and total ends up as
        // the count.
        std::vector<double> means(size_t(n), 0.0), weights(size_t(n), 1.0);
        std::vector<bool> used(size_t(n), true);
        if (method != 1) {
            std::string meansLine;
            for (int32_t i = 0; i < n; ++i) {
                means[size_t(i)] = PeriodMean(files[size_t(i)], sk, o.PeriodStart, o.PeriodEnd, M);
                meansLine += FormatNumber(0, d, means[size_t(i)], annual) + ";";
            }
            if (o.ReportDetails) {
                L.push_back(std::to_string(k + 1) + "th Series:  Means of the files (1-" + std::to_string(n) +
                            "),   (" + std::to_string(o.PeriodStart) + "-" + std::to_string(o.PeriodEnd) + "):");
                L.push_back(meansLine);
            }
            if (weighted && IsMissing(means[size_t(cand - 1)], M)) {
                problem = " The comparative file has no value in the period " + YearsText(o.PeriodStart, o.PeriodEnd) +
                          " of series " + std::to_string(k + 1) + " - the weighted reference cannot be calculated ";
                return false;
            }
            // A file without a mean would turn the missing-value code into
            // data, and a mean of 0 cannot scale the ratios.
            for (int32_t i = 0; i < n; ++i) {
                // Under a weighted method the candidate supplies only its mean, never a term of
                // the sum, so its own mean is not checked here.
                if (weighted && i + 1 == cand) continue;
                std::string why;
                if (IsMissing(means[size_t(i)], M)) why = "no value in the period " + YearsText(o.PeriodStart, o.PeriodEnd);
                else if (method == 4 && means[size_t(i)] == 0.0) why = "its mean is 0";
                if (why.empty()) continue;
                used[size_t(i)] = false;
                weights[size_t(i)] = 0.0;
                L.push_back("   " + std::to_string(i + 1) + ". file left out (series " + std::to_string(k + 1) +
                            "): " + why);
            }
        }
        if (weighted) {
            const ReferenceFile& c = files[size_t(cand - 1)];
            // Weights are correlations with the candidate: a candidate
            // without spread correlates with nothing.
            std::vector<double> own;
            // The candidate's spread is taken from the output start to its last year, the same
            // years its correlations use.
            for (int32_t y = std::max(start, c.FirstYear); y < c.FirstYear + c.Years; ++y) {
                const double v = ValueAt(c, sk, y, M);
                if (!IsMissing(v, M)) own.push_back(v);
            }
            if (WithoutSpread(own)) {
                problem = " Standard deviation of the comparative file (series " + std::to_string(k + 1) +
                          ") is zero from " + std::to_string(start) +
                          " on - no weights, the weighted reference cannot be calculated ";
                return false;
            }
            if (o.ReportDetails) L.push_back(" Weights / (correlations)");
            for (int32_t j = 0; j < n; ++j) {
                std::string line = "   " + std::to_string(j + 1) + " x " + std::to_string(cand) + " file";
                // The candidate gets weight 0 and a "/" line, and stays out of the sums.
                if (j + 1 == cand) {
                    weights[size_t(j)] = 0.0;
                    if (o.ReportDetails) L.push_back(line + " : /");
                    continue;
                }
                if (!used[size_t(j)]) continue;
                const double r = Correlation(files[size_t(j)], c, sk, start, M);
                // A negative correlation gets no weight: the file would add
                // the candidate's changes in reverse.
                weights[size_t(j)] = r > 0.0 ? r * r : 0.0;
                // A correlation that rounds to 1 at four decimals is shown as 1.0 rather than at
                // the full decimals.
                if (RoundToDigits(-4, r) == 1.0) line += " : 1.0       (1.0)";
                else
                    line += " : " + FormatNumber(0, d, weights[size_t(j)], annual) + "  (" +
                            FormatNumber(0, d, r, annual) + ")";
                if (r < 0.0) line += "  - negative correlation, not used";
                // A zero weight, whether from r = 0 or a negative r, also drops the file from the
                // sums.
                if (weights[size_t(j)] == 0.0) used[size_t(j)] = false;
                if (o.ReportDetails || r < 0.0) L.push_back(line);
            }
            bool anyWeight = false;
            for (int32_t j = 0; j < n; ++j) anyWeight = anyWeight || (used[size_t(j)] && weights[size_t(j)] > 0.0);
            if (!anyWeight) {
                problem = " No file correlates positively with the comparative file (series " + std::to_string(k + 1) +
                          ") - no weights, the weighted reference cannot be calculated ";
                return false;
            }
        }

        // Years start as missing and get a value only if some file contributes to them.
        std::vector<double> reference(size_t(length), M), counts(size_t(length), 0.0);
        const double candMean = weighted ? means[size_t(cand - 1)] : 0.0;
        for (int32_t t = 0; t < length; ++t) {
            const int32_t year = start + t;
            double sum = 0.0, total = 0.0;
            int32_t count = 0;
            bool complete = true;
            for (int32_t i = 0; i < n; ++i) {
                if (!used[size_t(i)] || (weighted && i + 1 == cand)) continue;
                const double v = ValueAt(files[size_t(i)], sk, year, M);
                // One missing value marks the year incomplete, while the other files still add to
                // the count.
                if (IsMissing(v, M)) {
                    complete = false;
                    continue;
                }
                const double w = weights[size_t(i)];
                switch (method) {
                case 1: sum += v; break;
                case 2: sum += v - means[size_t(i)]; break;
                case 3: sum += (v - means[size_t(i)] + candMean) * w; break;
                // Method 4, and any method number above 3, rescales each value to the candidate's
                // level: v = 12 with a file mean of 10 and a candidate mean of 20 adds 24 × w.
                // Means of 0 were already left out.
                default: sum += v * candMean / means[size_t(i)] * w; break;
                }
                total += w;
                ++count;
            }
            // An incomplete year is kept only with WholePeriod and AllCases. A zero weight total
            // leaves the year missing. The count is recorded either way.
            if ((complete || (o.WholePeriod && o.AllCases)) && count > 0 && total != 0.0)
                reference[size_t(t)] = sum / total;
            counts[size_t(t)] = count;
        }
        // A reference of missing codes only is no reference.
        if (std::all_of(reference.begin(), reference.end(), [&](double v) { return IsMissing(v, M); })) {
            problem = " No year of " + YearsText(start, start + length - 1) + " has values of the files for series " +
                      std::to_string(k + 1) + " - the reference series cannot be calculated ";
            return false;
        }
        // The four result vectors get one entry per column, in column order, so index k in each
        // belongs to the same column.
        out.References.push_back(std::move(reference));
        out.Counts.push_back(std::move(counts));
        out.Means.push_back(std::move(means));
        out.Weights.push_back(std::move(weights));
    }
    return true;
}

std::vector<SeriesOwner> ReferenceSeriesLists(const ReferenceComputation& c, bool counts) {
    std::vector<SeriesOwner> lists;
    for (const auto& values : counts ? c.Counts : c.References) {
        SeriesCursor cursor;
        // The first node carries the first year in X, which is where ReadReferenceFile reads it
        // back.
        Vytvor(0, ValuePair{double(c.FirstYear), 0.1}, cursor);
        SeriesOwner s(cursor.Current);
        int32_t i = 0;
        // Values are inserted with running indexes 1, 2, …, and the first node's Index is set to
        // their number, which ReadReferenceFile reads as the year count.
        for (double v : values) Vloz(++i, ValuePair{v, 0.0}, cursor);
        s.get()->Index = i;
        lists.push_back(std::move(s));
    }
    return lists;
}
