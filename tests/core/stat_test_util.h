#pragma once
// Small builders shared by the statistics tests.

#include "core/series.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace stat_test {

// An annual series of the given X values (Y 0) from the first year.
inline Series MakeSeries(const std::vector<double>& xs, double firstYear = 1961.0,
                         double headerY = 0.1) {
    SeriesCursor c;
    Vytvor(int32_t(xs.size()), ValuePair{firstYear, headerY}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) Vloz(int32_t(i + 1), ValuePair{xs[i], 0.0}, c);
    return s;
}

// A pair series of (x, y) values.
inline Series MakePairSeries(const std::vector<std::pair<double, double>>& xy,
                             double firstYear = 1961.0) {
    SeriesCursor c;
    Vytvor(int32_t(xy.size()), ValuePair{firstYear, firstYear}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xy.size(); ++i)
        Vloz(int32_t(i + 1), ValuePair{xy[i].first, xy[i].second}, c);
    return s;
}

inline std::vector<double> Xs(Series s) {
    std::vector<double> out;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) out.push_back(n->X);
    return out;
}

// Random values; a small value range makes ties likely.
inline std::vector<double> RandomValues(size_t n, uint32_t seed, int distinct = 0) {
    std::mt19937 gen(seed);
    std::vector<double> v(n);
    if (distinct > 0) {
        std::uniform_int_distribution<int> d(0, distinct - 1);
        for (auto& x : v) x = d(gen) * 0.5;
    } else {
        std::normal_distribution<double> d(10.0, 3.0);
        for (auto& x : v) x = d(gen);
    }
    return v;
}

} // namespace stat_test
