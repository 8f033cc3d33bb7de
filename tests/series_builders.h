#pragma once
// Small helpers for tests that build series by hand and read them back.

#include "core/series.h"

#include <ostream>
#include <utility>
#include <vector>

namespace series_builders {

// A series of single values (Y 0) or of pairs, with positions 1..N.
inline Series Make(double firstYear, const std::vector<double>& xs,
                   const std::vector<double>& ys = {}, double headerY = 0.1) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstYear, headerY}, c);
    Series s = c.Current;
    int32_t i = 0;
    for (size_t k = 0; k < xs.size(); ++k)
        Vloz(++i, ValuePair{xs[k], k < ys.size() ? ys[k] : 0.0}, c);
    s->Index = i;
    return s;
}

struct Node {
    double x, y;
    int32_t index;
    bool operator==(const Node& o) const { return x == o.x && y == o.y && index == o.index; }
};

inline std::vector<Node> Nodes(Series s) {
    std::vector<Node> out;
    if (!s) return out;
    for (SeriesNode* n = s->Next; n; n = n->Next) out.push_back({n->X, n->Y, n->Index});
    return out;
}

inline std::vector<double> Xs(Series s) {
    std::vector<double> out;
    for (const Node& n : Nodes(s)) out.push_back(n.x);
    return out;
}

inline std::vector<double> Ys(Series s) {
    std::vector<double> out;
    for (const Node& n : Nodes(s)) out.push_back(n.y);
    return out;
}

// The values (X, or Y when second is set) of the data nodes.
inline std::vector<double> Values(Series s, bool second = false) {
    return second ? Ys(s) : Xs(s);
}

} // namespace series_builders
