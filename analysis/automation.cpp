/*
 * Builds the lines of the automation report and the helpers they need. These cover the two item
 * lists, the per-file line prefixes, the value parts for a year or a series, and items 1 to 8
 * computed on gap-free copies. They also cover the Spearman mark, the reference file for
 * one-to-one merging, item lists, batch list files, and the rows and columns of transposed output.
 * AutomationScan gathers year ranges file by file through Add and settles them with Finish.
 * ReadBatchList reads a list in blocks, checks each whole-line piece for text and feeds it to
 * ListLines. AutomationSeriesView rearranges the workspace's series list while an item runs and
 * puts it back when destroyed.
 */
#include "analysis/automation.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/reader.h"
#include "core/settings.h"
#include "core/stat_tests.h"
#include "core/time_axis.h"
#include "core/workspace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace {

// Formats the global missing-value code with the given decimals and series mode.
std::string missingText(uint8_t decimals, int seriesMode) {
    return FormatNumber(0, decimals, Missing_Values, uint8_t(seriesMode));
}

// The value of items 1 to 5 for a gap-free series of n values; false when
// the series has too few values for a statistic. full is the series with its
// gaps, which the trend needs: a value keeps its own time step.
bool characteristic(int item, Series work, Series full, int32_t n, double& value) {
    switch (item) {
    case 1:
        if (n < 1) return false;
        value = Prumer_rozpt(0, 1, 1, n, work);
        return true;
    case 2:
        // The divisor is n - 1 for the sample deviation: it needs two values.
        if (n - (Stat_Pop ? 1 : 0) <= 0) return false;
        value = Prumer_rozpt(0, 3, 1, n, work);
        return true;
    case 3:
    case 4: {
        if (n < 1) return false;
        double max = 0.0, min = 0.0;
        // The extremes come from the gap-free copy; an empty series was turned away just above.
        GetMinNax(0, 1, work, max, min);
        value = item == 3 ? max : min;
        return true;
    }
    case 5: {
        // The slope against the values' own positions, gaps keeping their
        // place, as the statistical characteristics report it: against the
        // positions of the values left after removing the gaps, every value
        // after a gap would be moved earlier in time.
        if (n < 2) return false;
        const TimeTrend trend = TrendOnTime(full);
        value = trend.B1;
        // The slope is given only when the trend reports itself valid. Otherwise the cell prints
        // the missing code.
        return trend.Valid;
    }
    default:
        return false;
    }
}

// rs from the text of the Spearman test: the number after " rs = " up to the
// next ",".
bool spearmanRs(const std::string& text, double& rs) {
    // The field runs to the next comma or to the end of the text. It must parse as a number, and
    // it is then read with StrToValue at Dec_Places+3.
    const std::string key = " rs = ";
    auto a = text.find(key);
    if (a == std::string::npos) return false;
    a += key.size();
    auto b = text.find(',', a);
    const std::string field = text.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (!ParseReal(Trim(field))) return false;
    rs = StrToValue(field, -int32_t(Dec_Places + 3));
    return true;
}

} // namespace

const char* const SpearmanLegend =
    "  (mark * is used when t-test indicates the values is significant for 0.05)";

// Two fixed lists are built once. Any list number other than 2 gets the first list, and item
// numbers elsewhere are 1-based positions in these vectors.
const std::vector<AutomationItem>& AutomationItems(int list) {
    static const std::vector<AutomationItem> first = {
        {"Averages", "", ""},
        {"Standard Deviations", "", ""},
        {"Maximal values", "", ""},
        {"Minimal values", "", ""},
        {"Trend", "", ""},
        {"Spearman rank statistic", "", ""},
        {"Outliers", "", ""},
        {"Extremes", "", ""},
        {"Normal Distribution", "Normal1", ""},
        {"T-test (10)", "Ttest1", "_t"},
        {"SNHT - single series (shift)", "SNHTforsingleSeries1", "_A"},
        {"Mann-Whitney-Pettit test", "MannWhitneyPettittest1", "_MWP"},
        {"All the Statistics", "StatisticsForAllSeries1", "_allstat"},
        {"Graph - Plot series", "Graf1", ""},
    };
    static const std::vector<AutomationItem> second = {
        {"SNHT (Alexandersson test) (1)", "Alexanderssontest1", "_A"},
        {"SNHT II", "SNHTII1", "_A2"},
        {"SNHT - Two Standard Deviations", "SNHTfortwoVariants1", "_Avar"},
        {"SNHT - Trend", "SNHTfortrends1", "_Atrend"},
        {"SNHT - Double Shift", "SNHTDoubleShift1", "_Ad2"},
        {"Bivariate Test (6)", "Bivar1", "_B"},
        {"Easterling & Peterson", "EasterlingPetersonTest1", "_E"},
        {"Vincent Method (Step)", "VincentTestStep1", "_V"},
        {"Vincent Method (all models)", "VincentTestAutomation", "_V"},
        {"All the Statistics", "StatisticsForAllSeries1", "_allstat"},
        {"Graph - Diffs/Ratios (11)", "GraphDif1", ""},
    };
    return list == 2 ? second : first;
}

// Characteristic and graph items never give a no-result line. Without overview text the whole item
// is said to be left out. With overview text, a line appears only when OverviewNoResult holds
// reasons, which are joined by semicolons. A seasonal run adds "s", e.g. 2-3s.
std::string AutomationNoResultLine(const Workspace& ws, int list, int item, const std::string& file, bool seasonal) {
    if (IsCharacteristicItem(list, item)) return {};
    if ((list == 1 && item == FirstListGraphItem) || (list == 2 && item == SecondListGraphItem)) return {};
    std::string reason;
    if (ws.OverviewText.empty()) {
        reason = " - left out of its report";
    } else {
        if (ws.OverviewNoResult.empty()) return {};
        reason = ":";
        for (size_t i = 0; i < ws.OverviewNoResult.size(); ++i) reason += (i ? "; " : " ") + ws.OverviewNoResult[i];
    }
    const auto& items = AutomationItems(list);
    const std::string caption = item >= 1 && item <= int(items.size()) ? items[size_t(item - 1)].Caption : "";
    return " Automation item " + std::to_string(list) + "-" + std::to_string(item) + (seasonal ? "s" : "") + " (" + caption +
           ") gave no result for " + file + reason + " ";
}

int32_t SeriesYears(int32_t nodes, int seriesMode) {
    const int per = StepsPerYear(seriesMode);
    // The number of nodes is divided by the steps per year and rounded, e.g. 40 monthly nodes give
    // 3 years.
    return int32_t(std::nearbyint(double(nodes) / per));
}

// The first file sets every bound. Each later file narrows the common period to the overlap and
// widens the whole period to the union. For example 1950-1999 and then 1960-2010 give a common
// 1960-1999 and a whole 1950-2010.
void AutomationScan::Add(int32_t seriesCount, int32_t firstYear, int32_t years) {
    const int32_t last = firstYear + years - 1;
    if (Files == 0) {
        MinSeriesCount = MaxSeriesCount = seriesCount;
        CommonStartYear = WholeStartYear = firstYear;
        CommonEndYear = WholeEndYear = last;
    } else {
        MinSeriesCount = std::min(MinSeriesCount, seriesCount);
        MaxSeriesCount = std::max(MaxSeriesCount, seriesCount);
        CommonStartYear = std::max(CommonStartYear, firstYear);
        CommonEndYear = std::min(CommonEndYear, last);
        WholeStartYear = std::min(WholeStartYear, firstYear);
        WholeEndYear = std::max(WholeEndYear, last);
    }
    ++Files;
}

void AutomationScan::Finish() {
    // Files that do not overlap leave a common period of 0 to 0, which PeriodYearsText prints as
    // (0y.).
    if (CommonEndYear < CommonStartYear) CommonStartYear = CommonEndYear = 0;
}

std::string PeriodYearsText(int32_t start, int32_t end) {
    // A zero at either end means there is no period. Otherwise the years are counted inclusively,
    // e.g. 1960 and 1999 give (40 y.).
    if (start != 0 && end != 0) return "(" + std::to_string(end - start + 1) + " y.)";
    return "(0y.)";
}

std::string AutomationHeaderLine(int gatherMode, int32_t year, int32_t seriesNo, const std::string& caption) {
    // Mode 1 gathers by year, mode 2 by series number, and any other mode by the caption.
    switch (gatherMode) {
    case 1: return "Selecting Year > " + std::to_string(year) + " < from all open files:";
    case 2: return "Selecting Series > " + std::to_string(seriesNo) + " < from all open files:";
    default: return "Selecting " + caption + " from all open files:";
    }
}

std::string AutomationMergeLine(int relation, bool ln, bool mergedItem, const std::string& comparative) {
    // Relation 2 gives differences and anything else gives ratios. The ln flag replaces both with
    // ln-ratios.
    std::string r = relation == 2 ? "Differences (2-1)" : "Ratios (2/1)";
    if (ln) {
        r = " ln - Ratios (2/1)";
        if (mergedItem) r += " (i.e. differences of ln(orig.series) )";
    }
    return "Using " + r + " ;  Comparative files: " + comparative;
}

std::string AutomationLinePrefix(const std::string& fileName, Series first, int seriesMode) {
    std::string period = "/";
    if (first) {
        const int32_t y0 = int32_t(std::trunc(first->X));
        const int32_t n = Velikost(first);
        // The period runs from the truncated start year over (n-1)/steps whole years. For example
        // 120 monthly nodes from 1961 give 1961-1970. A missing series or a single node prints
        // "/".
        if (n > 1) period = std::to_string(y0) + "-" + std::to_string(y0 + (n - 1) / StepsPerYear(seriesMode));
    }
    return FileNameOnly(fileName) + " (" + period + "):  ";
}

bool SeriesYearsOf(Series series, const Workspace& ws, int32_t& firstYear, int32_t& lastYear) {
    // Both years are zeroed first, so a null series returns false with 0 and 0.
    firstYear = lastYear = 0;
    const int32_t n = series ? Velikost(series) : 0;
    if (!series) return false;
    if (!ws.DateSeries && StepsPerYear(ws.SeriesMode) == 1) {
        // Annual data: whole years from the first one.
        firstYear = int32_t(std::trunc(series->X));
        // The last year is clamped so that a large count cannot overflow 32 bits.
        lastYear = int32_t(std::clamp<int64_t>(int64_t(firstYear) + n - 1, INT32_MIN, INT32_MAX));
        return n > 0;
    }
    // Date series and sub-annual data take their years from the gap-free axis instead of counting
    // nodes.
    const GapFreeAxis axis = SeriesAxis(series, ws);
    firstYear = axis.FirstDataYear();
    lastYear = axis.LastDataYear(n);
    return n > 0;
}

std::string AutomationLinePrefix(const std::string& fileName, Series first, const Workspace& ws) {
    std::string period = "/";
    int32_t y0 = 0, y1 = 0;
    // The period needs more than one node and years that could be read; otherwise "/" stays.
    if (first && Velikost(first) > 1 && SeriesYearsOf(first, ws, y0, y1))
        period = std::to_string(y0) + "-" + std::to_string(y1);
    return FileNameOnly(fileName) + " (" + period + "):  ";
}

std::string YearValuesPart(const std::vector<Series>& series, int32_t year, const Workspace& ws) {
    // Without date series the mode-based overload is used.
    if (!ws.DateSeries) return YearValuesPart(series, year, ws.SeriesMode);
    std::string part;
    const uint8_t mode = ws.SeriesMode;
    for (Series s : series) {
        std::vector<double> values;
        if (s)
            for (SeriesNode* n = s->Next; n; n = n->Next) values.push_back(n->X);
        // The span gives the 1-based positions of the values that fall in the year.
        const GapFreeAxis::Span span = SeriesAxis(s, ws).PositionsOfYears(year, year, int32_t(values.size()));
        // A series with no value in the year gives one -999 cell; otherwise each of that year's
        // values gets a cell.
        if (span.Empty()) part += FormatNumber(0, Dec_Places, -999.0, mode) + " ; ";
        for (int32_t p = span.First; p <= span.Last; ++p)
            part += FormatNumber(0, Dec_Places, values[size_t(p - 1)], mode) + " ; ";
    }
    return part;
}

std::string YearValuesPart(const std::vector<Series>& series, int32_t year, int seriesMode) {
    std::string part;
    const int per = StepsPerYear(seriesMode);
    if (per == 1) {
        for (Series s : series) {
            ValuePair p;
            ReadYear(s, year, p);
            part += FormatNumber(0, Dec_Places, p.X, uint8_t(seriesMode)) + " ; ";
        }
        return part;
    }
    // Monthly and daily data: the year covers twelve months or the days of
    // its months, each series gives all of them in order (-999 for a step
    // outside the series), so that the lines of all files keep their
    // columns. A daily file's series 1..12 are its months: the rows of days
    // the calendar lacks hold no value and are left out.
    const bool daily = IsDailyCode(seriesMode);
    for (size_t i = 0; i < series.size(); ++i) {
        Series s = series[i];
        std::vector<double> values;
        if (s)
            for (SeriesNode* n = s->Next; n; n = n->Next) values.push_back(n->X);
        const int32_t count = int32_t(values.size());
        const GapFreeAxis axis = AxisFrom(s ? s->X : 0.0, uint8_t(seriesMode));
        const GapFreeAxis::Span span = axis.PositionsOfYears(year, year, count);
        // The step within the year of the span's first value.
        const int32_t firstStep = !span.Empty() && year == axis.FirstDataYear() ? axis.FirstStep : 0;
        const int32_t month = int32_t(i) + 1;
        for (int32_t step = 0; step < per; ++step) {
            // A day the calendar lacks removes its cell entirely. A step outside the series still
            // prints -999 below, so the columns line up across files.
            if (daily && month <= 12 && !CalendarHasDay(year, month, step + 1)) continue;
            const int32_t p = span.First + (step - firstStep);
            // The bounds test keeps p inside the span before values is indexed.
            const double v = !span.Empty() && p >= span.First && p <= span.Last ? values[size_t(p - 1)] : -999.0;
            part += FormatNumber(0, Dec_Places, v, uint8_t(seriesMode)) + " ; ";
        }
    }
    return part;
}

std::string SeriesValuesPart(Series series, int32_t number, int seriesMode) {
    std::string part = " >" + std::to_string(number) + ".:";
    // A null series reads Not Available. Otherwise the header's X is printed as the start year
    // with no decimals, followed by every value.
    if (!series) return part + " Not Available ";
    const uint8_t mode = uint8_t(seriesMode);
    part += " Start year: " + FormatNumber(0, 0, series->X, mode) + ": ";
    for (SeriesNode* n = series->Next; n; n = n->Next) part += FormatNumber(0, Dec_Places, n->X, mode) + " ; ";
    return part;
}

std::string SeriesValuesPart(Series series, int32_t number, const Workspace& ws) {
    if (!ws.DateSeries || !series) return SeriesValuesPart(series, number, ws.SeriesMode);
    const uint8_t mode = ws.SeriesMode;
    // A date series prints its start as the axis text instead of a year number.
    std::string part = " >" + std::to_string(number) + ".: Start year: " + SeriesAxis(series, ws).Text(1) + ": ";
    for (SeriesNode* n = series->Next; n; n = n->Next) part += FormatNumber(0, Dec_Places, n->X, mode) + " ; ";
    return part;
}

std::string SpearmanValueText(double rs, int32_t n, int seriesMode) {
    const uint8_t d = uint8_t(Dec_Places + 3);
    // m is the degrees of freedom, n-2. With fewer than three values, or a missing rs, the cell
    // holds the missing code.
    const int32_t m = n - 2;
    if (m <= 0 || rs == Missing_Values) return missingText(d, seriesMode);
    std::string text = FormatNumber(0, d, rs, uint8_t(seriesMode));
    const double rest = 1.0 - rs * rs;
    // t = |rs|*sqrt(m/(1-rs^2)). An rs of plus or minus 1 leaves no rest, so t is infinite and the
    // value is always marked.
    const double t = rest > 0.0 ? std::fabs(rs * std::sqrt(m / rest)) : std::numeric_limits<double>::infinity();
    const double mm = double(m);
    // The critical value is a series in 1/m starting from 1.96. For m 8 it is about 2.306, so rs
    // 0.7 with t about 2.77 gets the mark.
    const double tcrit = 1.96 + 2.3364 / mm + 3.3391 / (mm * mm) + 0.3775 / (mm * mm * mm) + 4.6925 / (mm * mm * mm * mm);
    if (t > std::fabs(tcrit)) text += " *";
    return text;
}

GatherOutcome CharacteristicsPart(Workspace& ws, int item, const std::vector<Series>& series, int seriesMode,
                                  std::string& part) {
    std::string line;
    const uint8_t d = uint8_t(Dec_Places + 3);
    for (Series s : series) {
        // A nonzero MissingInTest means another computation holds the gap lock. The part is
        // abandoned as Locked, and cells already gathered are not added to part.
        if (ws.MissingInTest != 0) return GatherOutcome::Locked;
        const int32_t missing = s ? ChybiPozorovani(0, s) : 0;
        SeriesOwner work;
        if (s) {
            // A series without gaps is copied as it is. Otherwise the saved series with missing
            // values is discarded first and a gap-free copy is made with ws.
            if (missing == 0) {
                CopyFrontu(1, s, work.ref());
            } else {
                ZrusFrontu(ws.SavedSeriesWithMissing);
                CopyFrontuBezChybi(10, s, work.ref(), ws);
            }
        }
        // MissingInTest holds this series' gap count while the item runs. It is reset to 0
        // afterwards, which is what the check above sees for the next series.
        ws.MissingInTest = missing;
        const int32_t n = work.get() ? Velikost(work.get()) : 0;
        if (item >= 1 && item <= 5) {
            double value = 0.0;
            // The statistic takes the gap-free copy, while the trend also gets the original series
            // s.
            line += (characteristic(item, work.get(), s, n, value) ? FormatNumber(0, d, value, uint8_t(seriesMode))
                                                                   : missingText(d, seriesMode)) +
                    " ; ";
        } else if (item == 6) {
            double rs = Missing_Values;
            // Spearman needs at least three values. Its rs is read back from the test's text, and
            // a text without it gives the missing code.
            if (n >= 3) {
                std::string text;
                std::vector<std::string> reportLines;  // for the test's window, not for a part
                SpearWildMKend(1, work.get(), text, reportLines, uint8_t(seriesMode));
                if (!spearmanRs(text, rs)) rs = Missing_Values;
            }
            line += SpearmanValueText(rs, n, seriesMode) + " ; ";
        } else if (item == 7 || item == 8) {
            std::string text = "/";
            if (n > 0) {
                double lower = 0.0, upper = 0.0;
                // Outliers and extremes call the same routine and differ only in the 1 or 2
                // passed. Its text fills the cell, and an empty series shows "/".
                OutLiers(1, IsSingleMode(seriesMode) ? 1 : 0, work.get(), float(item == 7 ? 1 : 2), lower, upper, text,
                         ws);
            }
            line += text + " ; ";
        }
        ws.MissingInTest = 0;
    }
    part += line;
    return GatherOutcome::Done;
}

namespace {
// The files of a pair that do not exist, as a report names them.
std::string missingOfPair(const std::string& reference, const std::string& candidate) {
    std::string missing;
    // An empty reference means the mask matched no file. Both names can be listed, separated by a
    // comma.
    if (reference.empty()) missing = "no reference file fits the mask";
    else if (!FileExists(reference)) missing = reference;
    if (!FileExists(candidate)) missing += (missing.empty() ? "" : ", ") + candidate;
    return missing;
}
} // namespace

std::string MissingPairReportLine(const std::string& reference, const std::string& candidate) {
    return "File(s) not found: " + missingOfPair(reference, candidate) + " - " + candidate + " left out";
}

std::string MissingPairLogLine(const std::string& reference, const std::string& candidate, const std::string& item) {
    return " File(s) to merge not found: " + missingOfPair(reference, candidate) + " - " + candidate +
           " left out of item " + item + " ";
}

std::string OneToOneReference(const std::string& candidate, const std::string& mask,
                              const std::string& currentDir) {
    // The mask is prefix,suffix, and a mask without a comma is all suffix. The reference is prefix
    // + the candidate's base name up to its first dot + suffix. For example mask "r_,.dat" and
    // candidate /d/x.txt give /d/r_x.dat where the separator is /.
    std::string prefix, suffix = mask;
    if (auto comma = mask.find(','); comma != std::string::npos) {
        prefix = mask.substr(0, comma);
        suffix = mask.substr(comma + 1);
    }
    std::string base = FileNameOnly(candidate);
    if (auto dot = base.find('.'); dot != std::string::npos) base = base.substr(0, dot);
    std::string pattern = prefix + base + suffix;
    for (char& c : pattern)
        if (c == '\\') c = PathSeparator;
    // A mask without ".." puts the reference into the candidate's folder. A mask with it is
    // resolved against currentDir, unless the pattern already starts with a separator.
    if (mask.find("..") == std::string::npos) {
        const std::string folder = FolderOf(candidate);
        return folder.empty() ? pattern : folder + PathSeparator + pattern;
    }
    if (!pattern.empty() && pattern[0] == PathSeparator) return pattern;
    std::string dir = currentDir;
    if (!dir.empty() && dir.back() != PathSeparator) dir += PathSeparator;
    return dir + pattern;
}

std::string MaskCaption(const std::string& mask) {
    auto comma = mask.find(',');
    const std::string prefix = comma == std::string::npos ? std::string() : mask.substr(0, comma);
    const std::string suffix = comma == std::string::npos ? mask : mask.substr(comma + 1);
    // Gives prefix...suffix cut to 100 characters, e.g. "r_,.dat" gives "r_....dat".
    return (prefix + "..." + suffix).substr(0, 100);
}

std::vector<int> AutomationItemNumbers(const std::string& text) {
    std::vector<int> numbers;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(',', start);
        // Fields are separated by commas, and spaces and tabs around each field are ignored. For
        // example "1, 3,,7" gives 1, 3 and 7, while "1;2" gives an empty list.
        const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t i = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        long value = 0;
        const bool empty = i == std::string::npos;
        for (; !empty && i <= last; ++i) {
            // A field is a number as a whole or no list at all: "1;2" is not
            // item 1.
            if (field[i] < '0' || field[i] > '9') return {};
            // Beyond every item either way; kept from overflowing.
            value = std::min(value * 10 + (field[i] - '0'), 100000L);
        }
        // An empty field ("1,,3", a comma at the end) names no item; a 0
        // written is an item number, and one that does not exist.
        if (!empty) numbers.push_back(int(value));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return numbers;
}

namespace {

// Cuts the text of a list into names, piece by piece.
class ListLines {
public:
    // A name without a path separator is placed in the list file's folder.
    ListLines(const std::string& listFile, BatchList& out) : folder_(FolderOf(listFile)), out_(out) {}
    // Pieces may end in the middle of a line. current_ carries the partial line into the next
    // call.
    void Feed(std::string_view piece) {
        size_t start = 0;
        while (start < piece.size()) {
            size_t end = piece.find('\n', start);
            const bool ends = end != std::string_view::npos;
            if (!ends) end = piece.size();
            const size_t length = end - start;
            // Room for the "\r" of a "\r\n" line end.
            if (!tooLong_ && current_.size() + length > MaxListLineLength + 1) {
                // Once a line is too long its text is dropped and its memory released. The rest of
                // the line is still consumed up to its end.
                tooLong_ = true;
                current_.clear();
                current_.shrink_to_fit();
            }
            if (!tooLong_) current_.append(piece.substr(start, length));
            start = end + 1;
            if (ends) endLine();
        }
    }
    void Finish() {
        // A last line without a line end is closed here. A too-long one is recorded even though
        // its text was already cleared.
        if (!current_.empty() || tooLong_) endLine();
    }

private:
    void endLine() {
        // One CR of a CRLF line end is removed before the length check, so it does not count
        // against the limit.
        if (!current_.empty() && current_.back() == '\r') current_.pop_back();
        if (current_.size() > MaxListLineLength) tooLong_ = true;
        if (tooLong_) {
            // Only the first MaxListedLongLines line numbers are kept, but every long line is
            // counted.
            if (out_.LongLines.size() < MaxListedLongLines) out_.LongLines.push_back(line_);
            ++out_.LongLineCount;
        } else {
            std::string name = Trim(current_);
            while (!name.empty() && name.back() == '\r') name = Trim(name.substr(0, name.size() - 1));
            if (!name.empty()) {
                if (name.find(PathSeparator) == std::string::npos && !folder_.empty())
                    name = folder_ + PathSeparator + name;
                out_.Names.push_back(std::move(name));
            }
        }
        current_.clear();
        tooLong_ = false;
        // Every line is counted, empty ones too, so the recorded numbers match the file's lines.
        ++line_;
    }

    std::string folder_;
    BatchList& out_;
    std::string current_;
    bool tooLong_ = false;
    size_t line_ = 1;
};

// The length of the part of a piece that ends between two characters: a
// UTF-8 sequence or a "\r\n" cut by the end of the piece waits for the next.
size_t wholeCharacters(std::string_view piece) {
    size_t end = piece.size();
    // A trailing CR is held back, so a CRLF split across two blocks stays whole.
    if (end > 0 && piece[end - 1] == '\r') --end;
    size_t lead = end;
    while (lead > 0 && end - lead < 4 && (static_cast<unsigned char>(piece[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return end;
    const unsigned char c = static_cast<unsigned char>(piece[lead - 1]);
    const size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return end - (lead - 1) < needed ? lead - 1 : end;
}

// Line ends as NotTextReason counts them: "\r", "\n" and "\r\n".
size_t lineEnds(std::string_view text) {
    // A CRLF counts once, while a lone CR or a lone LF each count as one line end.
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++n;
    return n;
}

} // namespace

std::vector<std::string> BatchListNames(const std::string& listFile, const std::string& text) {
    BatchList list;
    ListLines lines(listFile, list);
    // Text already in memory is cut the same way as a file. Long lines are counted in the list but
    // left out of the names returned.
    lines.Feed(text);
    lines.Finish();
    return std::move(list.Names);
}

BatchList ReadBatchList(const std::string& listFile) {
    BatchList list;
    // The file is closed by the unique_ptr on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(listFile.c_str(), "rb"), &std::fclose);
    if (!in) {
        list.Problem = std::strerror(errno);
        return list;
    }
    ListLines lines(listFile, list);
    constexpr size_t Block = 64 * 1024;
    std::string pending;
    size_t firstLine = 1;  // of pending, for the reason of a text that is no text
    std::vector<char> block(Block);
    bool end = false;
    while (!end) {
        const size_t got = std::fread(block.data(), 1, Block, in.get());
        // A short read is either an error, which resets the whole list so no names read so far
        // remain, or the end of the file.
        if (got < Block) {
            if (std::ferror(in.get())) {
                list = BatchList{};
                list.Problem = std::strerror(errno);
                return list;
            }
            end = true;
        }
        pending.append(block.data(), got);
        // Whole lines where there are any, else up to the last whole
        // character (a line too long for a name).
        const size_t newline = pending.rfind('\n');
        // At the end everything pending is taken. Otherwise the piece runs to just after the last
        // newline, or, when a block holds no newline, to the last whole character.
        const size_t cut = end ? pending.size()
                               : newline != std::string::npos ? newline + 1 : wholeCharacters(pending);
        const std::string_view piece(pending.data(), cut);
        // A name is the bytes of its line: lists written on other systems
        // name stations in their own 8-bit code page, as the heading lines
        // of series files do. Only control bytes (a NUL above all) mark a
        // file that holds no names.
        constexpr int namesInAnyCodePage = std::numeric_limits<int>::max();
        // firstLine gives the check the file line number at which the piece starts, so a reason
        // can name the line in the file.
        if (std::string reason = NotTextReason(piece, namesInAnyCodePage, firstLine); !reason.empty()) {
            list = BatchList{};
            list.Problem = "not a text file: " + reason;
            list.NotText = true;
            return list;
        }
        lines.Feed(piece);
        firstLine += lineEnds(piece);
        // Bytes after the cut stay pending and begin the next piece.
        pending.erase(0, cut);
    }
    lines.Finish();
    return list;
}

// Gives one row per step of every year. Steps are labelled year/step with two digits, e.g.
// 1990/03, and annual rows carry the year alone. For daily data with a month of 1 to 12, the days
// that month lacks in a given year are left out.
std::vector<TransposedRow> TransposedRows(int32_t wholeStart, int32_t wholeEnd, int seriesMode, int32_t month) {
    std::vector<TransposedRow> rows;
    const int per = StepsPerYear(seriesMode);
    const bool daysOfMonth = IsDailyCode(seriesMode) && month >= 1 && month <= 12;
    for (int32_t year = wholeStart; year <= wholeEnd; ++year) {
        for (int step = 0; step < per; ++step) {
            if (daysOfMonth && !CalendarHasDay(year, month, step + 1)) continue;
            std::string label = std::to_string(year);
            if (per > 1) label += (step + 1 < 10 ? "/0" : "/") + std::to_string(step + 1);
            rows.push_back(TransposedRow{label, year, step});
        }
    }
    return rows;
}

std::vector<double> TransposedColumn(Series series, const std::vector<TransposedRow>& rows, int seriesMode) {
    std::vector<double> column(rows.size(), -999.0);
    if (!series) return column;
    std::vector<double> values;
    for (SeriesNode* n = series->Next; n; n = n->Next) values.push_back(n->X);
    const int per = StepsPerYear(seriesMode);
    const int64_t first = SeriesFirstYear(series);
    for (size_t r = 0; r < rows.size(); ++r) {
        // The position is 1-based from the series' first year. For example a monthly row for 1991,
        // step 2, with first year 1990 gives 12+2+1 = 15. Rows outside the values stay -999.
        const int64_t position = (int64_t(rows[r].Year) - first) * per + rows[r].Step + 1;
        if (position >= 1 && position <= int64_t(values.size())) column[r] = values[size_t(position - 1)];
    }
    return column;
}

std::vector<TransposedRow> TransposedDateRows(int32_t wholeStart, int32_t wholeEnd) {
    using namespace std::chrono;
    std::vector<TransposedRow> rows;
    if (wholeEnd < wholeStart) return rows;
    for (int32_t y = wholeStart; y <= wholeEnd; ++y) {
        // One row per calendar day from 1 January to 31 December, each carrying its date serial
        // and the day's index within the year.
        const sys_days start = sys_days(year{y} / January / 1);
        const sys_days end = sys_days(year{y} / December / 31);
        for (sys_days d = start; d <= end; d += days{1}) {
            const double serial = ValueOfDate(year_month_day{d});
            rows.push_back(TransposedRow{DateValueText(serial), y, int32_t((d - start).count()), serial});
        }
    }
    return rows;
}

std::vector<double> TransposedDateColumn(Series series, const std::vector<TransposedRow>& rows, const Workspace& ws) {
    std::vector<double> column(rows.size(), -999.0);
    if (!series) return column;
    std::vector<double> values;
    for (SeriesNode* n = series->Next; n; n = n->Next) values.push_back(n->X);
    if (values.empty()) return column;
    // Position 1 stands for the series' first date; each later position is
    // the next day.
    const GapFreeAxis axis = SeriesAxis(series, ws);
    const double firstSerial = std::nearbyint(axis.Time(1)) + axis.FirstDateValue - axis.FirstDateDay;
    for (size_t r = 0; r < rows.size(); ++r) {
        // A row's position is its serial less the first serial, plus 1, so the first date maps to
        // 1 and each later day to the next position.
        const double position = rows[r].Serial - firstSerial + 1.0;
        if (position >= 1.0 && position <= double(values.size())) column[r] = values[size_t(position) - 1];
    }
    return column;
}

std::vector<Series> WorkspaceSeries(const Workspace& ws) {
    std::vector<Series> list;
    // Takes entries 1 to SeriesCount, since entry 0 is not used, stopping at MaxSeriesCount and
    // leaving out day-number series. A workspace without a list gives its current series alone.
    if (ws.SeriesCount > 0) {
        // The day numbers behind the months of daily data place the values;
        // they are no series to gather.
        for (int32_t i = 1; i <= ws.SeriesCount && i <= MaxSeriesCount; ++i)
            if (!IsDayNumberSeries(ws, i)) list.push_back(ws.SeriesList[size_t(i)]);
    } else if (ws.CurrentSeries) {
        list.push_back(ws.CurrentSeries);
    }
    return list;
}

Series WorkspaceSeriesNo(const Workspace& ws, int32_t number) {
    // Numbers are 1-based. A day-number series gives null.
    if (number >= 1 && number <= ws.SeriesCount && number <= MaxSeriesCount)
        return IsDayNumberSeries(ws, number) ? nullptr : ws.SeriesList[size_t(number)];
    // A date file holds its one series as the current series: series 1.
    if (ws.DateSeries && number == 1 && ws.SeriesCount == 0) return ws.CurrentSeries;
    return nullptr;
}

// Gives list entry 1 when the list is in use, else the current series.
Series FirstWorkspaceSeries(const Workspace& ws) { return ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries; }

AutomationSeriesView::AutomationSeriesView(Workspace& ws) : ws_(ws) {
    // A workspace with only a current series gets a copy of it installed as series 1, with the old
    // entry 1 set aside. If the copy fails, nothing is changed. A list whose last entry is the
    // day-number series has that entry taken out and its count lowered.
    if (ws.SeriesCount <= 0 && ws.CurrentSeries) {
        Series copy = nullptr;
        if (!CopyFrontu(1, ws.CurrentSeries, copy) || !copy) return;
        aside_ = ws.SeriesList[1];
        ws.SeriesList[1] = single_ = copy;
        ws.SeriesCount = 1;
    } else if (ws.SeriesCount > 0 && ws.SeriesCount <= MaxSeriesCount && IsDayNumberSeries(ws, ws.SeriesCount)) {
        dayEntry_ = ws.SeriesCount;
        aside_ = ws.SeriesList[size_t(dayEntry_)];
        ws.SeriesList[size_t(dayEntry_)] = nullptr;
        ws.SeriesCount = dayEntry_ - 1;
    }
}

AutomationSeriesView::~AutomationSeriesView() {
    // What was set aside goes back, unless the item read the data again
    // meanwhile: then it goes with the data it belonged to.
    if (single_) {
        // The copy is freed and entry 1 restored only while the list still holds exactly that
        // copy. Otherwise the set-aside entry is freed.
        if (ws_.SeriesList[1] == single_ && ws_.SeriesCount == 1) {
            ZrusFrontu(ws_.SeriesList[1]);
            ws_.SeriesList[1] = aside_;
            ws_.SeriesCount = 0;
        } else {
            ZrusFrontu(aside_);
        }
    } else if (dayEntry_ > 0) {
        // The day-number entry is restored only when the count and the empty slot are as the
        // constructor left them. Otherwise it is freed.
        if (ws_.SeriesCount == dayEntry_ - 1 && !ws_.SeriesList[size_t(dayEntry_)]) {
            ws_.SeriesList[size_t(dayEntry_)] = aside_;
            ws_.SeriesCount = dayEntry_;
        } else {
            ZrusFrontu(aside_);
        }
    }
}
