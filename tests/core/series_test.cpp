#include "core/series.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

using testing_support::HomeTest;

namespace {
Series Build(double firstYear, std::initializer_list<double> values) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstYear, 0.1}, c);
    Series s = c.Current;
    int32_t i = 0;
    for (double v : values) Vloz(++i, ValuePair{v, 0}, c);
    s->Index = i;
    return s;
}
} // namespace

class SeriesTest : public HomeTest {};

TEST_F(SeriesTest, BuildReadAndFree) {
    Series s = Build(1961, {1.5, 2.5, 3.5});
    EXPECT_EQ(Velikost(s), 3);
    EXPECT_EQ(SeriesFirstYear(s), 1961);
    SeriesCursor c{s, s};
    int32_t idx;
    ValuePair p;
    Precti(idx, p, c);
    EXPECT_EQ(p.X, 1961);
    std::vector<double> seen;
    while (!SeriesAtEnd(c)) {
        Precti(idx, p, c);
        seen.push_back(p.X);
        EXPECT_EQ(idx, int32_t(seen.size()));
    }
    EXPECT_EQ(seen, (std::vector<double>{1.5, 2.5, 3.5}));
    // Past the end: (0,0) and 0, and the cursor stays at the end.
    Precti(idx, p, c);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 0);
    EXPECT_TRUE(SeriesAtEnd(c));
    ZrusFrontu(s);
    EXPECT_EQ(s, nullptr);
    ZrusFrontu(s); // null: nothing happens
    EXPECT_EQ(s, nullptr);
}

TEST_F(SeriesTest, HeaderOnlySeries) {
    Series s = Build(1900.7, {});
    EXPECT_EQ(Velikost(s), 0);
    EXPECT_EQ(SeriesFirstYear(s), 1900);
    SeriesCursor c{s, s};
    int32_t idx;
    ValuePair p;
    Precti(idx, p, c);
    EXPECT_TRUE(SeriesAtEnd(c));
    ZrusFrontu(s);
    EXPECT_EQ(Velikost(nullptr), 0);
    EXPECT_EQ(SeriesFirstYear(nullptr), 0);
}

TEST_F(SeriesTest, StaleHeaderCountWarnsWithBothNumbers) {
    Workspace ws;
    ws.CurrentFileName = "a.txt";
    Series s = Build(2000, {1, 2});
    SeriesCursor c{s, s};
    c.Last = s->Next->Next;
    Vloz(3, ValuePair{3, 0}, c);
    desk.expect("The length does not suit ... : 3 and 2(a.txt)", platform::Answer::OK);
    EXPECT_EQ(Velikost(s, ws), 3);
    ZrusFrontu(s);
}

TEST_F(SeriesTest, ReadYear) {
    Series s = Build(1961, {10, 20, 30});
    struct Case { int32_t year; double expected; } cases[] = {
        {1961, 10}, {1963, 30}, {1960, -999}, {1964, -999}};
    for (auto c : cases) {
        ValuePair p;
        ReadYear(s, c.year, p);
        EXPECT_EQ(p.X, c.expected) << c.year;
    }
    ValuePair p;
    ReadYear(nullptr, 1961, p);
    EXPECT_EQ(p.X, -999);
    EXPECT_EQ(p.Y, -999);
    ZrusFrontu(s);
}

TEST_F(SeriesTest, LongSeriesFreesWithoutRecursion) {
    SeriesCursor c;
    Vytvor(0, ValuePair{1, 0.1}, c);
    Series s = c.Current;
    for (int i = 1; i <= 2'000'000; ++i) Vloz(i, ValuePair{double(i), 0}, c);
    s->Index = 2'000'000;
    EXPECT_EQ(Velikost(s), 2'000'000);
    ZrusFrontu(s);
    EXPECT_EQ(s, nullptr);
}

TEST_F(SeriesTest, OwnerFreesOnScopeExit) {
    Series kept;
    {
        SeriesOwner owner(Build(1, {1, 2}));
        SeriesOwner moved(std::move(owner));
        EXPECT_EQ(owner.get(), nullptr);
        kept = moved.release();
    }
    EXPECT_EQ(Velikost(kept), 2);
    ZrusFrontu(kept);
}

// Series built side by side keep their nodes apart: each has storage of its
// own, so freeing one leaves the others whole (the sanitizer run would see a
// node freed with the wrong series), and a node unlinked from a series is
// freed with it.
TEST_F(SeriesTest, SeriesBuiltSideBySideKeepTheirOwnStorage) {
    const int counts[] = {0, 1, 254, 255, 256, 5000};
    std::vector<SeriesCursor> cursors(std::size(counts));
    std::vector<Series> series;
    for (size_t k = 0; k < cursors.size(); ++k) {
        Vytvor(counts[k], ValuePair{double(1900 + k), 0.1}, cursors[k]);
        series.push_back(cursors[k].Current);
    }
    for (int i = 1; i <= 5000; ++i)
        for (size_t k = 0; k < cursors.size(); ++k)
            if (i <= counts[k]) Vloz(i, ValuePair{double(k * 10000 + i), double(i)}, cursors[k]);
    // A cursor without a last node starts a series of its own.
    SeriesCursor loose;
    Vloz(7, ValuePair{7, 7}, loose);
    Series alone = loose.Current;
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->Index, 7);

    ZrusFrontu(series[3]);
    ZrusFrontu(series[0]);
    for (size_t k : {size_t(1), size_t(2), size_t(4), size_t(5)}) {
        ASSERT_EQ(Velikost(series[k]), counts[k]) << k;
        int i = 0;
        for (SeriesNode* n = series[k]->Next; n; n = n->Next) {
            ++i;
            ASSERT_EQ(n->X, double(k * 10000 + i)) << k;
            ASSERT_EQ(n->Index, i) << k;
        }
    }
    // The first data node unlinked, as a transform drops it: it stays valid
    // storage of the series until the series goes.
    SeriesNode* dropped = series[5]->Next;
    series[5]->Next = dropped->Next;
    series[5]->Index -= 1;
    EXPECT_EQ(dropped->X, 50001.0);
    EXPECT_EQ(Velikost(series[5]), 4999);
    // A data node handed to ZrusFrontu is not freed on its own.
    Series middle = series[4]->Next->Next;
    ZrusFrontu(middle);
    EXPECT_EQ(middle, nullptr);
    EXPECT_EQ(Velikost(series[4]), 256);
    for (size_t k : {size_t(1), size_t(2), size_t(4), size_t(5)}) ZrusFrontu(series[k]);
    ZrusFrontu(alone);
}

// Appending a run of nodes at once builds what appending them one by one
// builds: the same values, indices and links, over block ends, after nodes
// already there, and from a cursor without a last node; each series keeps
// storage of its own (the sanitizer run sees any node of the wrong one).
TEST_F(SeriesTest, AppendedRunsMatchNodesAppendedOneByOne) {
    struct Case {
        size_t before, run;
        bool pairs;
        bool header; // false: the cursor has no last node
    };
    const Case cases[] = {{0, 0, false, true},    {0, 1, false, true},    {0, 254, true, true},
                          {0, 255, false, true},  {0, 256, true, true},   {3, 5000, false, true},
                          {254, 1, true, true},   {255, 255, false, true}, {0, 1, true, false},
                          {0, 700, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.run << (c.pairs ? " pairs" : "")
                                        << (c.header ? "" : " without a header"));
        std::vector<double> x(c.run), y(c.run);
        for (size_t i = 0; i < c.run; ++i) {
            x[i] = 0.5 * double(i) - 7;
            y[i] = double(i) * 3;
        }
        SeriesCursor one, run;
        if (c.header) {
            Vytvor(0, ValuePair{1961, 0.1}, one);
            Vytvor(0, ValuePair{1961, 0.1}, run);
        }
        for (size_t i = 0; i < c.before; ++i) {
            Vloz(int32_t(i + 1), ValuePair{-double(i), 1}, one);
            Vloz(int32_t(i + 1), ValuePair{-double(i), 1}, run);
        }
        const int32_t first = int32_t(c.before) + 1;
        for (size_t i = 0; i < c.run; ++i)
            Vloz(first + int32_t(i), ValuePair{x[i], c.pairs ? y[i] : 0.0}, one);
        AppendNodes(first, x.data(), c.pairs ? y.data() : nullptr, c.run, run);
        Series a = one.Current, b = run.Current;
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a) {
            EXPECT_EQ(b->X, a->X);
            EXPECT_EQ(series_builders::Nodes(b), series_builders::Nodes(a));
            // The cursor stands at the last node, ready for the next one.
            ASSERT_NE(run.Last, nullptr);
            EXPECT_EQ(run.Last->Next, nullptr);
            EXPECT_EQ(run.Last->Index, one.Last->Index);
            Vloz(run.Last->Index + 1, ValuePair{42, 0}, run);
            EXPECT_EQ(run.Last->X, 42);
        }
        ZrusFrontu(a);
        ZrusFrontu(b);
    }
}
