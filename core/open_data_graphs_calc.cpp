/*
 * Maps graph kinds and series modes to the copy kinds that the graphs plot, builds the graph
 * captions and names, and builds the small series the graph windows draw: fence lines, the
 * diagonal and the all-files frame. Each series is built the same way. Vytvor makes the header
 * node, Vloz appends nodes at positions 1..n through a cursor, and a SeriesOwner holds the list
 * until release hands it to the caller. The header's Index is set to the node count last.
 * OutlierFences works on such a private copy, so the curve passed in stays unchanged.
 */
#include "core/open_data_graphs_calc.h"

#include "core/descriptive.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/time_axis.h"

#include <cmath>
#include <stdexcept>


int32_t GraphCopyKind(uint8_t graphKind, uint8_t seriesMode) {
    const uint8_t m = seriesMode;
    switch (graphKind) {
    case 100:
        // Mode 31 keeps 31, mode 11 gives 12, and every other mode gives 1.
        return m == 31 ? 31 : (m == 11 ? 12 : 1);
    case 101:
        if (m == 2 || m == 32) return 10;
        if (m == 3 || m == 33) return 11;
        if (m == 12) return 80;
        if (m == 13) return 81;
        return 0;
    case 115:
        if (m == 2 || m == 32) return 20;
        if (m == 3 || m == 33) return 21;
        if (m == 12) return 90;
        if (m == 13) return 91;
        return 0;
    case 18:
        // Modes below 2, and modes 11 and 31, have no copy for kind 18.
        return (m < 2 || m == 11 || m == 31) ? 0 : 18;
    default:
        return 0;
    }
}

int32_t TabCopyKind(uint8_t graphKind, uint8_t seriesMode, int32_t copyKind) {
    const uint8_t m = seriesMode;
    switch (graphKind) {
    case 18:
        return (m < 2 || m == 11 || m == 31) ? 0 : 18;
    case 100:
        // Unlike GraphCopyKind, mode 11 yields 1 here, not 12.
        return m == 31 ? 31 : 1;
    case 131:
    case 112:
        // Kinds 131 and 112 pass the caller's copyKind through unchanged.
        return copyKind;
    case 101:
        if (m == 2 || m == 32) return 10;
        if (m == 3 || m == 33) return 11;
        return 0;
    case 115:
        if (m == 2 || m == 32) return 20;
        if (m == 3 || m == 33) return 21;
        return 0;
    default:
        return 0;
    }
}

uint8_t TimeGraphKind(uint8_t graphKind, uint8_t seriesMode) {
    // Kinds outside 100..199 come back as given; inside that range the monthly test is made before
    // the daily one.
    if (graphKind < 100 || graphKind > 199) return graphKind;
    if (IsMonthlyCode(seriesMode)) return 112;
    if (IsDailyCode(seriesMode)) return 131;
    return graphKind;
}

std::string DifRatLegend(uint8_t seriesMode) {
    if (seriesMode == 3 || seriesMode == 13 || seriesMode == 33) return "Ratios";
    if (seriesMode == 2 || seriesMode == 12 || seriesMode == 32) return "Differences";
    return "";
}

std::string CutLegend(const std::string& text) {
    return text.size() > 24 ? text.substr(0, 24) : text;
}

std::string OpenDataGraphCaption(uint8_t graphKind, const std::string& legend1,
                                 const std::string& legend2, const std::string& fileName) {
    if (graphKind == 200) return " Plot of all files ";
    const std::string s2 = legend2.empty() ? std::string() : " + " + legend2;
    // A first legend of "1" gives the bare " Graph" caption without legends; legends "A" and "B"
    // give " Plot of A + B" before the file name.
    const std::string title = legend1 != "1" ? " Plot of " + legend1 + s2 : " Graph";
    return title + ":  " + FileNameOnly(fileName);
}

bool OutlierFences(Series curve, float extremeValCoef, double& lower, double& upper) {
    if (!curve) return false;
    // A private copy without the nodes that miss a value: the fences ignore
    // gaps, and the missing-value protocol of a running test stays untouched.
    SeriesCursor c;
    // The header copies the curve's header pair. Nodes where either X or Y is missing are skipped,
    // so the kept nodes take positions 1..n without holes.
    Vytvor(0, ValuePair{curve->X, curve->Y}, c);
    SeriesOwner clean(c.Current);
    int32_t n = 0;
    for (SeriesNode* s = curve->Next; s; s = s->Next) {
        if (s->X == Missing_Values || s->Y == Missing_Values) continue;
        ++n;
        Vloz(n, ValuePair{s->X, s->Y}, c);
    }
    clean.get()->Index = n;
    // With no kept node the copy is freed by its owner and the fences stay unset.
    if (n == 0) return false;
    // Only the fences: the outlier labels of a report are not needed here.
    const float coef = extremeValCoef / 1.5f;
    ValuePair q1, q3;
    Kvantily_P(2, clean.get(), q1, 0.25);
    Kvantily_P(2, clean.get(), q3, 0.75);
    // The absolute value keeps the IQR non-negative even if the quantiles come back reversed.
    const double iqr = std::fabs(q3.X - q1.X);
    lower = q1.X - 1.5 * coef * iqr;
    upper = q3.X + 1.5 * coef * iqr;
    return true;
}

Series FenceLine(double firstLabel, double lastLabel, double value) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstLabel, 0.1}, c);
    SeriesOwner line(c.Current);
    Vloz(1, ValuePair{firstLabel, value}, c);
    Vloz(2, ValuePair{lastLabel, value}, c);
    line.get()->Index = 2;
    return line.release();
}

double FenceEnd(uint8_t graphKind, Series curve, double firstLabel, int32_t n) {
    // The list is walked to its last node. A missing last label falls back to the count rule:
    // firstLabel 1990 and n 10 end at 1999.
    if ((graphKind == 112 || graphKind == 131) && curve && curve->Next) {
        SeriesNode* last = curve->Next;
        while (last->Next) last = last->Next;
        if (last->X != Missing_Values) return last->X;
    }
    return firstLabel + double(n) - 1.0;
}

Series DiagonalLine() {
    SeriesCursor c;
    Vytvor(0, ValuePair{0.0, 1.0}, c);
    SeriesOwner line(c.Current);
    Vloz(1, ValuePair{0.0, 0.0}, c);
    Vloz(2, ValuePair{1.0, 1.0}, c);
    line.get()->Index = 2;
    return line.release();
}

void SeriesPeriod(Series series, uint8_t seriesMode, int32_t& first, int32_t& last) {
    if (!series) {
        first = 0;
        // No series gives the empty period 0..-1 (last < first).
        last = -1;
        return;
    }
    // The calendar years of the values: monthly and daily data may start
    // after January and end before December.
    const GapFreeAxis axis = AxisFrom(series->X, seriesMode);
    const int32_t count = Velikost(series);
    first = axis.FirstDataYear();
    // A series without nodes ends the year before it starts.
    last = count > 0 ? axis.LastDataYear(count) : first - 1;
}

Series AllFilesFrame(int32_t first, int32_t last, uint8_t seriesMode, double minValue,
                     double maxValue) {
    // An empty period would give a frame of zero or negative size.
    if (last < first) throw std::invalid_argument("empty period");
    const int32_t perYear = StepsPerYear(seriesMode);
    // The count is formed in 64 bits. With 12 steps a year, 2000..2001 gives 24 nodes, at X =
    // 2000, 2000 + 1/12, and so on.
    const int64_t count = int64_t(last - first + 1) * perYear;
    SeriesCursor c;
    Vytvor(0, ValuePair{double(first), 0.1}, c);
    SeriesOwner frame(c.Current);
    for (int64_t k = 0; k < count; ++k) {
        const double x = double(first) + double(k) / double(perYear);
        // Only the first two nodes hold values, the smallest and the largest, so the frame's scale
        // spans every curve while drawing nothing else.
        const double y = k == 0 ? minValue : (k == 1 ? maxValue : Missing_Values);
        Vloz(static_cast<int32_t>(k + 1), ValuePair{x, y}, c);
    }
    frame.get()->Index = static_cast<int32_t>(count);
    return frame.release();
}

std::string CurveNameOfFile(const std::string& fileName) {
    std::string name = Trim(FileNameOnly(fileName));
    const auto dot = name.find('.');
    // The name is cut at its first dot: "data.v1.txt" becomes "data".
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string PictureFileName(const std::string& dataFile, int32_t i) {
    const auto sep = dataFile.find_last_of(PathSeparator);
    const auto dot = dataFile.find_last_of('.');
    std::string name = dataFile;
    // Only a dot after the last separator starts an extension, so a dot in a directory name is
    // ignored.
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        const std::string ext = UpperCase(dataFile.substr(dot));
        std::string upper = UpperCase(name);
        // upper is erased in step with name, so their positions stay equal. The search resumes at
        // the erase point: "C/run.dat" with i = 2 gives "C/run_2.bmp".
        for (auto pos = upper.find(ext); pos != std::string::npos; pos = upper.find(ext, pos)) {
            name.erase(pos, ext.size());
            upper.erase(pos, ext.size());
        }
    }
    return name + "_" + std::to_string(i) + ".bmp";
}
