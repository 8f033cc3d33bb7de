#pragma once
// Series lists: every time series is a singly linked list of nodes behind a
// header node. The header holds the first time label in X, 0.1 or the first
// year of the second component in Y, and the number of data nodes in Index.
// Data nodes hold the value in X, the second value of a pair in Y (0 when
// none) and their position 1..N in Index.

#include <cstdint>

struct SeriesNode {
    double X = 0.0;
    double Y = 0.0;
    int32_t Index = 0;
    SeriesNode* Next = nullptr;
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

// Allocates one node and points both cursor fields at it; the caller keeps
// cursor.Current as the new series.
void Vytvor(int32_t index, const ValuePair& pair, SeriesCursor& cursor);
// Appends a node after cursor.Last.
void Vloz(int32_t index, const ValuePair& pair, SeriesCursor& cursor);
// Reads the node under the cursor and advances; at the end yields (0,0) and 0.
void Precti(int32_t& index, ValuePair& pair, SeriesCursor& cursor);
bool SeriesAtEnd(const SeriesCursor& cursor);
// Frees every node (iteratively) and nulls the variable.
void ZrusFrontu(Series& series);
// Number of data nodes; warns when it differs from the header's count.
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
