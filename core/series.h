#pragma once
// Series lists: every time series is a singly linked list of nodes behind a
// header node. The nodes of a series are kept in blocks that belong to the
// series and are freed together with it. The header holds the first time label in X, 0.1 or the first
// year of the second component in Y, and the number of data nodes in Index.
// Data nodes hold the value in X, the second value of a pair in Y (0 when
// none) and their position 1..N in Index.

#include <cstddef>
#include <cstdint>

struct Workspace;

struct SeriesNode {
    double X = 0.0;
    double Y = 0.0;
    int32_t Index = 0;
    SeriesNode* Next = nullptr;
    // Nodes come only from Vytvor and Vloz, which keep them in the storage
    // of their series; ZrusFrontu frees that storage as a whole.
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;
    static void operator delete(void*) = delete;
    static void operator delete[](void*) = delete;
};

// A series is a pointer to its header node; null means "no series".
using Series = SeriesNode*;

struct ValuePair {
    double X = 0.0;
    double Y = 0.0;
};

struct SeriesCursor {
    SeriesNode* Current = nullptr; // next node to read; null at the end
    SeriesNode* Last = nullptr;    // node after which the next node is appended
};

// Allocates one node, the first of a new series with storage of its own, and
// points both cursor fields at it; the caller keeps cursor.Current as the new
// series.
void Vytvor(int32_t index, const ValuePair& pair, SeriesCursor& cursor);
// Appends a node after cursor.Last, in the storage of cursor.Last's series
// (a cursor without a last node starts a new series).
void Vloz(int32_t index, const ValuePair& pair, SeriesCursor& cursor);
// Appends count nodes as count calls of Vloz would, in one go: node i holds
// x[i], y[i] (0 when y is null) and the index firstIndex + i.
void AppendNodes(int32_t firstIndex, const double* x, const double* y, size_t count, SeriesCursor& cursor);
// Reads the node under the cursor and advances; at the end yields (0,0) and 0.
void Precti(int32_t& index, ValuePair& pair, SeriesCursor& cursor);
bool SeriesAtEnd(const SeriesCursor& cursor);
// Frees the series (every node of its storage, unlinked ones included); a
// node that is not the first of a series is not freed on its own: it goes
// with its series.
void FreeSeriesStorage(Series series);
// Frees the series as above and nulls the variable; null is left as it is
// (inline, as most calls meet an empty list entry).
inline void ZrusFrontu(Series& series) {
    if (series) FreeSeriesStorage(series);
    series = nullptr;
}
// Number of data nodes; warns when it differs from the header's count,
// naming the file of the workspace (the program's when none is given).
int32_t Velikost(Series series, const Workspace& ws);
int32_t Velikost(Series series);
int32_t SeriesFirstYear(Series series);
// Data node of the given year of an annual series; (-999,-999) when absent.
void ReadYear(Series series, int32_t year, ValuePair& pair);

// Convenience for builders: a cursor positioned at the header of a series.
inline SeriesCursor CursorAt(Series s) { return SeriesCursor{s, s}; }

// Owns a series for the length of a scope, so that failure paths free what
// they built. release() hands the series on.
class SeriesOwner {
public:
    SeriesOwner() = default;
    explicit SeriesOwner(Series s) : s_(s) {}
    SeriesOwner(const SeriesOwner&) = delete;
    SeriesOwner& operator=(const SeriesOwner&) = delete;
    SeriesOwner(SeriesOwner&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    SeriesOwner& operator=(SeriesOwner&& o) noexcept {
        if (this != &o) { reset(); s_ = o.s_; o.s_ = nullptr; }
        return *this;
    }
    ~SeriesOwner() { reset(); }
    Series get() const { return s_; }
    Series& ref() { return s_; }
    Series release() { Series s = s_; s_ = nullptr; return s; }
    void reset(Series s = nullptr) { if (s_ != s) ZrusFrontu(s_); s_ = s; }
private:
    Series s_ = nullptr;
};
