#include "core/series.h"

#include "core/errors.h"
#include "core/workspace.h"

#include <cmath>
#include <new>

void Vytvor(int32_t index, const ValuePair& pair, SeriesCursor& cursor) {
    try {
        auto* node = new SeriesNode{pair.X, pair.Y, index, nullptr};
        cursor.Current = node;
        cursor.Last = node;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Vytvor", e);
    }
}

void Vloz(int32_t index, const ValuePair& pair, SeriesCursor& cursor) {
    try {
        auto* node = new SeriesNode{pair.X, pair.Y, index, nullptr};
        if (cursor.Last) cursor.Last->Next = node;
        cursor.Last = node;
        if (!cursor.Current) cursor.Current = node;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Vloz", e);
    }
}

void Precti(int32_t& index, ValuePair& pair, SeriesCursor& cursor) {
    if (cursor.Current) {
        pair.X = cursor.Current->X;
        pair.Y = cursor.Current->Y;
        index = cursor.Current->Index;
        cursor.Current = cursor.Current->Next;
    } else {
        pair = ValuePair{0.0, 0.0};
        index = 0;
    }
}

bool SeriesAtEnd(const SeriesCursor& cursor) { return cursor.Current == nullptr; }

void ZrusFrontu(Series& series) {
    SeriesNode* node = series;
    while (node) {
        SeriesNode* next = node->Next;
        delete node;
        node = next;
    }
    series = nullptr;
}

int32_t Velikost(Series series) {
    if (!series) return 0;
    int32_t count = 0;
    for (SeriesNode* n = series->Next; n; n = n->Next) ++count;
    if (count != series->Index) {
        ReportError(true, "tramok.Velikost", "",
                    "The length does not suit ... : " + std::to_string(count) + " and " +
                        std::to_string(series->Index) + "(" + CurrentFileName + ")");
    }
    return count;
}

int32_t SeriesFirstYear(Series series) {
    if (!series) return 0;
    return static_cast<int32_t>(std::trunc(series->X));
}

void ReadYear(Series series, int32_t year, ValuePair& pair) {
    pair = ValuePair{-999.0, -999.0};
    if (!series) return;
    const int64_t position = int64_t(year) - SeriesFirstYear(series) + 1;
    if (position < 1) return;
    SeriesNode* node = series->Next;
    for (int64_t i = 1; node && i < position; ++i) node = node->Next;
    if (node) pair = ValuePair{node->X, node->Y};
}
