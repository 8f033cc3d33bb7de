#pragma once
// A monthly series of 360 values with a change in March 1975 and a smaller
// one in each of its parts (July 1968, January 1983), written from any
// month, and the SNHT of a series worked out independently of the program:
// what the window and batch tests of series that start after January
// check the program against.

#include "core/numtext.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace step_months {

constexpr int kMonths = 360;
// Months counted from January 1961 = 0.
constexpr int kJuly1968 = 7 * 12 + 6, kMarch1975 = 14 * 12 + 2, kJanuary1983 = 22 * 12;

inline double MonthTime(int month) { return 1961 + month / 12.0; }

// 360 monthly values from month `first`: +1 from July 1968, +3 from March
// 1975 (the change of the whole series), +1 from January 1983 (a change in
// each part), written with two decimals. calendarFirst places the steps;
// the same values labelled from another month make the twin.
inline std::vector<double> Values(int calendarFirst) {
    std::vector<double> v;
    for (int p = 1; p <= kMonths; ++p) {
        const int k = calendarFirst + p - 1;
        const double x = 10.0 + 0.5 * std::sin(p * 2.3) + (k >= kJuly1968 ? 1.0 : 0.0) +
                         (k >= kMarch1975 ? 3.0 : 0.0) + (k >= kJanuary1983 ? 1.0 : 0.0);
        v.push_back(ParseReal(FixedText(x, 2)).value_or(0.0));
    }
    return v;
}

// The file of those values labelled from month `labelFirst`, in the middle
// of each month; with a reference column before them when pair is set.
inline std::string FileText(const std::vector<double>& v, int labelFirst, bool pair = false) {
    std::string text;
    for (size_t j = 0; j < v.size(); ++j) {
        const double reference = 5.0 + 0.3 * std::sin(double(j) * 1.7);
        text += FixedText(1961 + (labelFirst + double(j) + 0.5) / 12.0, 3);
        if (pair) text += " " + FixedText(reference, 2);
        text += " " + FixedText(pair ? v[j] + reference : v[j], 2) + "\n";
    }
    return text;
}

// SNHT of a single series, worked out here: the largest T over the splits
// and the number of values before it.
struct Snht {
    double T = -1.0;
    size_t before = 0;
};
inline Snht SnhtOf(const std::vector<double>& x) {
    const double n = double(x.size());
    double mean = 0.0, ss = 0.0;
    for (double v : x) mean += v / n;
    for (double v : x) ss += (v - mean) * (v - mean);
    const double sd = std::sqrt(ss / (n - 1));
    Snht best;
    double sum = 0.0, total = 0.0;
    for (double v : x) total += (v - mean) / sd;
    for (size_t k = 1; k < x.size(); ++k) {
        sum += (x[k - 1] - mean) / sd;
        const double m1 = sum / double(k), m2 = (total - sum) / (n - double(k));
        const double t = double(k) * m1 * m1 + (n - double(k)) * m2 * m2;
        if (t > best.T) best = Snht{t, k};
    }
    return best;
}

} // namespace step_months
