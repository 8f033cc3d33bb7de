/*
 * Checks the calculations behind the open-data graphs: the copy kind each graph kind and series
 * mode give, the kind a tab keeps, captions and legends, outlier fences, the fence, diagonal and
 * frame lines, the calendar period of a series, and the names of curve and picture files. Series
 * here are linked lists whose header node holds the first time and, in Index, the count of nodes,
 * with the values in the nodes after it. Pairs builds such lists from plain pairs, SeriesOwner
 * frees them, and Nodes reads them back for comparison.
 */
#include "core/open_data_graphs_calc.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "test_support.h"

#include <cmath>
#include <vector>

using testing_support::HomeTest;

namespace {

using OpenDataGraphsCalc = HomeTest;

// Builds a series with a header at `first` (Y 0.1) and the given pairs after it. The returned node
// is the header, whose Index is set to the pair count: six pairs give Index 6.
Series Pairs(double first, const std::vector<ValuePair>& nodes) {
    SeriesCursor c;
    Vytvor(0, ValuePair{first, 0.1}, c);
    int32_t i = 0;
    for (const ValuePair& p : nodes) Vloz(++i, p, c);
    c.Current->Index = i;
    return c.Current;
}

std::vector<ValuePair> Nodes(Series s) {
    std::vector<ValuePair> v;
    // The header carries no value, so the walk starts at its Next; a null series gives an empty
    // list.
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back({n->X, n->Y});
    return v;
}

TEST_F(OpenDataGraphsCalc, CopyKindOfEveryGraphAndMode) {
    struct Case { uint8_t kind, mode; int32_t copy; };
    const Case cases[] = {
        {100, 1, 1}, {100, 2, 1}, {100, 11, 12}, {100, 12, 1}, {100, 31, 31},
        {101, 2, 10}, {101, 32, 10}, {101, 3, 11}, {101, 33, 11}, {101, 12, 80}, {101, 13, 81},
        {101, 1, 0},
        {115, 2, 20}, {115, 32, 20}, {115, 3, 21}, {115, 33, 21}, {115, 12, 90}, {115, 13, 91},
        {115, 1, 0},
        {18, 1, 0}, {18, 11, 0}, {18, 31, 0}, {18, 2, 18}, {18, 13, 18},
        {50, 2, 0}, {200, 1, 0},
    };
    // Kinds 101 and 115 have a copy of their own for each two-series mode, while mode 1 gives 0.
    // Kind 18 copies only in modes 2 and 13 here, and kinds 50 and 200 give 0.
    for (const Case& c : cases)
        EXPECT_EQ(GraphCopyKind(c.kind, c.mode), c.copy) << int(c.kind) << " mode " << int(c.mode);
}

TEST_F(OpenDataGraphsCalc, TabsOfMonthlyAndDailyGraphsKeepTheChosenCopy) {
    EXPECT_EQ(TabCopyKind(100, 1, 1), 1);
    EXPECT_EQ(TabCopyKind(100, 31, 31), 31);
    EXPECT_EQ(TabCopyKind(101, 2, 10), 10);
    EXPECT_EQ(TabCopyKind(115, 3, 21), 21);
    EXPECT_EQ(TabCopyKind(18, 2, 18), 18);
    EXPECT_EQ(TabCopyKind(50, 2, 0), 0);
    // The kind a monthly graph got from graf: its copy, not the empty second value.
    EXPECT_EQ(TabCopyKind(112, 11, 12), 12);
    // Kind 112 keeps whatever copy it is given: 80 here, just as 12 above.
    EXPECT_EQ(TabCopyKind(112, 12, 80), 80);
    EXPECT_EQ(TabCopyKind(131, 31, 31), 31);

    // Kinds 100, 101 and 115 turn into 112 in modes 11 and 13, and into 131 in mode 32. Mode 2 and
    // the kinds 50 and 200 stay as they are.
    EXPECT_EQ(TimeGraphKind(100, 11), 112);
    EXPECT_EQ(TimeGraphKind(101, 13), 112);
    EXPECT_EQ(TimeGraphKind(115, 32), 131);
    EXPECT_EQ(TimeGraphKind(100, 2), 100);
    EXPECT_EQ(TimeGraphKind(50, 12), 50);
    EXPECT_EQ(TimeGraphKind(200, 11), 200);
    EXPECT_TRUE(IsTwoSeriesMode(2));
    EXPECT_TRUE(IsTwoSeriesMode(33));
    EXPECT_FALSE(IsTwoSeriesMode(1));
    EXPECT_FALSE(IsTwoSeriesMode(11));
    EXPECT_FALSE(IsTwoSeriesMode(31));
}

TEST_F(OpenDataGraphsCalc, CaptionsAndLegends) {
    const std::string file = std::string("data") + PathSeparator + "stat.txt";
    // Kind 100 reads "Graph:", and other kinds read "Plot of" with the names joined by " + " when
    // the second is given. Only the part of the file after the last separator is kept, and kind
    // 200 names no file.
    EXPECT_EQ(OpenDataGraphCaption(100, "1", "2", file), " Graph:  stat.txt");
    EXPECT_EQ(OpenDataGraphCaption(50, "", "", file), " Plot of :  stat.txt");
    EXPECT_EQ(OpenDataGraphCaption(115, "Differences", "Craddock", file),
              " Plot of Differences + Craddock:  stat.txt");
    EXPECT_EQ(OpenDataGraphCaption(18, "Double Mass Curve", "", "stat.txt"),
              " Plot of Double Mass Curve:  stat.txt");
    EXPECT_EQ(OpenDataGraphCaption(200, "", "", file), " Plot of all files ");
    EXPECT_EQ(DifRatLegend(3), "Ratios");
    EXPECT_EQ(DifRatLegend(33), "Ratios");
    EXPECT_EQ(DifRatLegend(12), "Differences");
    EXPECT_EQ(DifRatLegend(1), "");
    // CutLegend keeps the first 24 characters, so 30 become 24 and shorter legends pass unchanged.
    EXPECT_EQ(CutLegend(std::string(30, 'a')), std::string(24, 'a'));
    EXPECT_EQ(CutLegend("short"), "short");
}

TEST_F(OpenDataGraphsCalc, FencesLeaveGapsOutAndTouchNoGlobalState) {
    const double M = Missing_Values;
    SeriesOwner curve(Pairs(1961, {{1961, 3}, {1962, 1}, {1963, M}, {1964, 100}, {1965, 2}, {1966, 4}}));
    Workspace& ws = ProgramWorkspace();
    ws.MissingInTest = 0;
    double lower = 0, upper = 0;
    ASSERT_TRUE(OutlierFences(curve.get(), 2.0f, lower, upper));
    // Quartiles of 1 2 3 4 100 (n p + 0.5 interpolation): 1.75 and 28.
    EXPECT_NEAR(lower, 1.75 - 2 * 26.25, 1e-4);
    // With k = 2 and IQR 28 - 1.75 = 26.25 the fences are -50.75 and 80.5. The positions 5 x 0.25
    // + 0.5 = 1.75 and 5 x 0.75 + 0.5 = 4.25 give 1 + 0.75 x 1 and 4 + 0.25 x 96.
    EXPECT_NEAR(upper, 28 + 2 * 26.25, 1e-4);
    // The missing value is passed over in place: the program workspace's missing-value fields stay
    // untouched, and the curve keeps all six nodes.
    EXPECT_EQ(ws.MissingInTest, 0);
    EXPECT_EQ(ws.SavedSeriesWithMissing, nullptr);
    EXPECT_EQ(Nodes(curve.get()).size(), 6u);

    SeriesOwner empty(Pairs(1961, {{1961, M}}));
    // A series of missing values only, or no series, gives no fences and false.
    EXPECT_FALSE(OutlierFences(empty.get(), 1.5f, lower, upper));
    EXPECT_FALSE(OutlierFences(nullptr, 1.5f, lower, upper));
}

TEST_F(OpenDataGraphsCalc, FenceAndDiagonalLines) {
    SeriesOwner fence(FenceLine(1961, 1990, -2.5));
    EXPECT_EQ(fence.get()->X, 1961);
    EXPECT_EQ(fence.get()->Index, 2);
    auto n = Nodes(fence.get());
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].X, 1961); EXPECT_EQ(n[0].Y, -2.5);
    EXPECT_EQ(n[1].X, 1990); EXPECT_EQ(n[1].Y, -2.5);

    // Annual and numeric lines span n labels; monthly ones end with the curve.
    SeriesOwner annual(Pairs(1961, {{1961, 1}, {1962, 2}, {1963, 3}}));
    // For the annual kind, 1961 + 3 - 1 = 1963; with first 0 the numeric kind gives 0 + 3 - 1 = 2.
    EXPECT_EQ(FenceEnd(100, annual.get(), 1961, 3), 1963);
    EXPECT_EQ(FenceEnd(50, annual.get(), 0, 3), 2);
    std::vector<ValuePair> months;
    for (int k = 0; k < 24; ++k) months.push_back({1971 + k / 12.0, double(k)});
    SeriesOwner monthly(Pairs(1971, months));
    // The 24th month from January 1971 lies at 1971 + 23/12 = 1972 + 11/12.
    EXPECT_NEAR(FenceEnd(112, monthly.get(), 1971, 24), 1972 + 11 / 12.0, 1e-12);

    SeriesOwner diag(DiagonalLine());
    EXPECT_EQ(diag.get()->X, 0);
    EXPECT_EQ(diag.get()->Y, 1.0);
    n = Nodes(diag.get());
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].X, 0); EXPECT_EQ(n[1].X, 1.0);
}

TEST_F(OpenDataGraphsCalc, PeriodsOfAnnualMonthlyAndDailySeries) {
    std::vector<ValuePair> v(30, ValuePair{1, 0});
    SeriesOwner annual(Pairs(1961.0, v));
    int32_t first = 0, last = 0;
    SeriesPeriod(annual.get(), 1, first, last);
    EXPECT_EQ(first, 1961); EXPECT_EQ(last, 1990);
    // The calendar years the values lie in: five months of 1974 make 1974 a
    // year of the data, and forty years of months from February end in
    // January of the forty-first.
    std::vector<ValuePair> m(12 * 3 + 5, ValuePair{1, 0});
    SeriesOwner monthly(Pairs(1971.0, m));
    SeriesPeriod(monthly.get(), 11, first, last);
    EXPECT_EQ(first, 1971); EXPECT_EQ(last, 1974);
    std::vector<ValuePair> fromFebruary(12 * 40, ValuePair{1, 0});
    SeriesOwner differenced(Pairs(1961 + 1 / 12.0, fromFebruary));
    SeriesPeriod(differenced.get(), 11, first, last);
    EXPECT_EQ(first, 1961); EXPECT_EQ(last, 2001);
    std::vector<ValuePair> d(31 * 2, ValuePair{1, 0});
    SeriesOwner daily(Pairs(2000.0, d));
    // Daily series hold 31 rows a year, so 62 rows from 2000 end in 2001.
    SeriesPeriod(daily.get(), 31, first, last);
    EXPECT_EQ(first, 2000); EXPECT_EQ(last, 2001);
}

TEST_F(OpenDataGraphsCalc, FrameHoldsTheRangeOverTheWholePeriod) {
    const double M = Missing_Values;
    SeriesOwner annual(AllFilesFrame(1950, 1959, 1, -3.0, 12.0));
    auto n = Nodes(annual.get());
    ASSERT_EQ(n.size(), 10u);
    EXPECT_EQ(annual.get()->X, 1950);
    EXPECT_EQ(annual.get()->Index, 10);
    // Only the first two nodes hold values, the lowest and the highest of the range. The other
    // eight carry the missing value, so the frame spans 1950..1959 with just that range.
    EXPECT_EQ(n[0].X, 1950); EXPECT_EQ(n[0].Y, -3.0);
    EXPECT_EQ(n[1].X, 1951); EXPECT_EQ(n[1].Y, 12.0);
    EXPECT_EQ(n[2].Y, M);
    EXPECT_EQ(n[9].X, 1959); EXPECT_EQ(n[9].Y, M);

    SeriesOwner monthly(AllFilesFrame(1950, 1951, 12, 0, 1));
    n = Nodes(monthly.get());
    ASSERT_EQ(n.size(), 24u);
    // With 12 steps a year, node k sits at its year + (k mod 12)/12, so node 13 is February 1951.
    // With 33, one year gives 31 nodes.
    EXPECT_NEAR(n[13].X, 1951 + 1.0 / 12, 1e-12);
    EXPECT_NEAR(n[23].X, 1951 + 11.0 / 12, 1e-12);
    SeriesOwner daily(AllFilesFrame(1950, 1950, 33, 0, 1));
    EXPECT_EQ(Nodes(daily.get()).size(), 31u);
}

TEST_F(OpenDataGraphsCalc, FileNamesOfCurvesAndPictures) {
    const char s = PathSeparator;
    const std::string dir = std::string("home") + s + "d.ata" + s;
    // The name loses its directory, the leading blank and everything from the first dot, so "
    // stat.v2.txt" gives "stat". Dots in the directory do not count.
    EXPECT_EQ(CurveNameOfFile(dir + " stat.v2.txt"), "stat");
    EXPECT_EQ(CurveNameOfFile("plain"), "plain");
    // Each ".txt", in any case, is removed before "_n.bmp" is added, so "a.TXTb.txt" becomes
    // "ab_3.bmp". A name without an extension just gets the suffix.
    EXPECT_EQ(PictureFileName(dir + "stat.txt", 1), dir + "stat_1.bmp");
    EXPECT_EQ(PictureFileName(dir + "a.TXTb.txt", 3), dir + "ab_3.bmp");
    EXPECT_EQ(PictureFileName(dir + "noext", 2), dir + "noext_2.bmp");
}

} // namespace
