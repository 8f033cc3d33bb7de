#pragma once
// Helpers of the graph window tests: annual curves as graph-ready copies
// (years in X, values in Y) and the colour of the curves.

#include "core/series.h"

#include <QColor>

#include <vector>

namespace graph_test_support {

inline Series Years(int first, const std::vector<double>& values) {
    SeriesCursor c;
    Vytvor(0, ValuePair{double(first), 0.1}, c);
    int32_t i = 0;
    for (double v : values) {
        Vloz(i + 1, ValuePair{double(first + i), v}, c);
        ++i;
    }
    c.Current->Index = i;
    return c.Current;
}

inline std::vector<double> Ramp(double from, double to, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
    return v;
}

inline const QRgb Blue = qRgb(0, 0, 255);

} // namespace graph_test_support
