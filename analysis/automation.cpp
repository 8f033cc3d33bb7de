#include "analysis/automation.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/stat_tests.h"
#include "core/workspace.h"

#include <cmath>
#include <limits>

namespace {

std::string missingText(uint8_t decimals, int seriesMode) {
    return FormatNumber(0, decimals, Missing_Values, uint8_t(seriesMode));
}

// The value of items 1 to 5 for a gap-free series of n values; false when
// the series has too few values for a statistic.
bool characteristic(int item, Series work, int32_t n, double& value) {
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
        GetMinNax(0, 1, work, max, min);
        value = item == 3 ? max : min;
        return true;
    }
    case 5: {
        if (n < 2) return false;
        double b0 = 0.0, b1 = 0.0;
        LinRegrese(0, work, b0, b1);
        value = b1;
        return true;
    }
    default:
        return false;
    }
}

// rs from the text of the Spearman test: the number after " rs = " up to the
// next ",".
bool spearmanRs(const std::string& text, double& rs) {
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

int32_t SeriesYears(int32_t nodes, int seriesMode) {
    const int per = StepsPerYear(seriesMode);
    return int32_t(std::nearbyint(double(nodes) / per));
}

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
    if (CommonEndYear < CommonStartYear) CommonStartYear = CommonEndYear = 0;
}

std::string PeriodYearsText(int32_t start, int32_t end) {
    if (start != 0 && end != 0) return "(" + std::to_string(end - start + 1) + " y.)";
    return "(0y.)";
}

std::string AutomationHeaderLine(int gatherMode, int32_t year, int32_t seriesNo, const std::string& caption) {
    switch (gatherMode) {
    case 1: return "Selecting Year > " + std::to_string(year) + " < from all open files:";
    case 2: return "Selecting Series > " + std::to_string(seriesNo) + " < from all open files:";
    default: return "Selecting " + caption + " from all open files:";
    }
}

std::string AutomationMergeLine(int relation, bool ln, bool mergedItem, const std::string& comparative) {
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
        if (n > 1) period = std::to_string(y0) + "-" + std::to_string(y0 + (n - 1) / StepsPerYear(seriesMode));
    }
    return FileNameOnly(fileName) + " (" + period + "):  ";
}

std::string YearValuesPart(const std::vector<Series>& series, int32_t year, int seriesMode) {
    std::string part;
    for (Series s : series) {
        ValuePair p;
        ReadYear(s, year, p);
        part += FormatNumber(0, Dec_Places, p.X, uint8_t(seriesMode)) + " ; ";
    }
    return part;
}

std::string SeriesValuesPart(Series series, int32_t number, int seriesMode) {
    std::string part = " >" + std::to_string(number) + ".:";
    if (!series) return part + " Not Available ";
    const uint8_t mode = uint8_t(seriesMode);
    part += " Start year: " + FormatNumber(0, 0, series->X, mode) + ": ";
    for (SeriesNode* n = series->Next; n; n = n->Next) part += FormatNumber(0, Dec_Places, n->X, mode) + " ; ";
    return part;
}

std::string SpearmanValueText(double rs, int32_t n, int seriesMode) {
    const uint8_t d = uint8_t(Dec_Places + 3);
    const int32_t m = n - 2;
    if (m <= 0 || rs == Missing_Values) return missingText(d, seriesMode);
    std::string text = FormatNumber(0, d, rs, uint8_t(seriesMode));
    const double rest = 1.0 - rs * rs;
    const double t = rest > 0.0 ? std::fabs(rs * std::sqrt(m / rest)) : std::numeric_limits<double>::infinity();
    const double mm = double(m);
    const double tcrit = 1.96 + 2.3364 / mm + 3.3391 / (mm * mm) + 0.3775 / (mm * mm * mm) + 4.6925 / (mm * mm * mm * mm);
    if (t > std::fabs(tcrit)) text += " *";
    return text;
}

GatherOutcome CharacteristicsPart(Workspace& ws, int item, const std::vector<Series>& series, int seriesMode,
                                  std::string& part) {
    std::string line;
    const uint8_t d = uint8_t(Dec_Places + 3);
    for (Series s : series) {
        if (ws.MissingInTest != 0) return GatherOutcome::Locked;
        const int32_t missing = s ? ChybiPozorovani(0, s) : 0;
        SeriesOwner work;
        if (s) {
            if (missing == 0) {
                CopyFrontu(1, s, work.ref());
            } else {
                ZrusFrontu(ws.SavedSeriesWithMissing);
                CopyFrontuBezChybi(10, s, work.ref(), ws);
            }
        }
        ws.MissingInTest = missing;
        const int32_t n = work.get() ? Velikost(work.get()) : 0;
        if (item >= 1 && item <= 5) {
            double value = 0.0;
            line += (characteristic(item, work.get(), n, value) ? FormatNumber(0, d, value, uint8_t(seriesMode))
                                                                : missingText(d, seriesMode)) +
                    " ; ";
        } else if (item == 6) {
            double rs = Missing_Values;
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

std::string OneToOneReference(const std::string& candidate, const std::string& mask,
                              const std::string& currentDir) {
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
    return (prefix + "..." + suffix).substr(0, 100);
}

std::vector<int> AutomationItemNumbers(const std::string& text) {
    std::vector<int> numbers;
    size_t start = 0;
    while (true) {
        size_t end = text.find(',', start);
        const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t i = 0;
        while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
        long value = 0;
        bool any = false;
        while (i < field.size() && field[i] >= '0' && field[i] <= '9' && value < 100000) {
            value = value * 10 + (field[i] - '0');
            any = true;
            ++i;
        }
        numbers.push_back(any ? int(value) : 0);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return numbers;
}

std::vector<std::string> BatchListNames(const std::string& listFile, const std::string& text) {
    std::vector<std::string> names;
    const std::string folder = FolderOf(listFile);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        while (!line.empty() && line.back() == '\r') line = Trim(line.substr(0, line.size() - 1));
        start = end + 1;
        if (line.empty()) continue;
        if (line.find(PathSeparator) == std::string::npos && !folder.empty()) line = folder + PathSeparator + line;
        names.push_back(line);
    }
    return names;
}

std::vector<TransposedRow> TransposedRows(int32_t wholeStart, int32_t wholeEnd, int seriesMode) {
    std::vector<TransposedRow> rows;
    const int per = StepsPerYear(seriesMode);
    for (int32_t year = wholeStart; year <= wholeEnd; ++year) {
        for (int step = 0; step < per; ++step) {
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
        const int64_t position = (int64_t(rows[r].Year) - first) * per + rows[r].Step + 1;
        if (position >= 1 && position <= int64_t(values.size())) column[r] = values[size_t(position - 1)];
    }
    return column;
}

std::vector<Series> WorkspaceSeries(const Workspace& ws) {
    std::vector<Series> list;
    if (ws.SeriesCount > 0) {
        for (int32_t i = 1; i <= ws.SeriesCount && i <= MaxSeriesCount; ++i) list.push_back(ws.SeriesList[size_t(i)]);
    } else if (ws.CurrentSeries) {
        list.push_back(ws.CurrentSeries);
    }
    return list;
}

Series FirstWorkspaceSeries(const Workspace& ws) { return ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries; }
