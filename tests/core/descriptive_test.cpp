#include "core/descriptive.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>

using stat_test::MakePairSeries;
using stat_test::MakeSeries;
using testing_support::HomeTest;

class DescriptiveTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
};

namespace {
const std::vector<double> Ten = {4.0, 8.0, 15.0, 16.0, 23.0, 42.0, 1.5, 7.25, 9.0, 11.0};
}

TEST_F(DescriptiveTest, SectionDeviationsWithDivisorCountMinusStatPop) {
    SeriesOwner s(MakeSeries(Ten));
    // Expected values from python (mean and deviations by definition).
    Stat_Pop = true;
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 1, 0, 0, s.get()), 13.675);
    EXPECT_NEAR(Prumer_rozpt(0, 3, 0, 1, s.get()), 11.741456705007074, 1e-12);  // to < 2: all
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 1, 3, 7, s.get()), 19.5);
    EXPECT_NEAR(Prumer_rozpt(0, 3, 3, 7, s.get()), 14.79019945774904, 1e-12);   // divisor 4
    EXPECT_NEAR(Prumer_rozpt(0, 3, -2, 99, s.get()), 11.741456705007074, 1e-12);
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 1, 8, 5, s.get()), 13.675);                 // to < from: all
    Stat_Pop = false;
    EXPECT_NEAR(Prumer_rozpt(0, 3, 3, 7, s.get()), 13.228756555322953, 1e-12);   // divisor 5
    EXPECT_NEAR(Prumer_rozpt(0, 3, 0, 0, s.get()), 11.13892387082343, 1e-12);

    Stat_Pop = true;
    SeriesOwner one(MakeSeries({5.0}));
    EXPECT_EQ(Prumer_rozpt(0, 3, 0, 0, one.get()), 0.0);
    EXPECT_EQ(Prumer_rozpt(0, 1, 0, 0, one.get()), 5.0);
    SeriesOwner empty(MakeSeries({}));
    for (uint8_t kind : {1, 2, 3, 4}) {
        EXPECT_EQ(Prumer_rozpt(0, kind, 0, 0, empty.get()), Missing_Values);
        EXPECT_EQ(Prumer_rozpt(0, kind, 0, 0, nullptr), Missing_Values);
    }
    EXPECT_EQ(Prumer_rozpt(0, 5, 0, 0, s.get()), Missing_Values);
}

TEST_F(DescriptiveTest, SectionStatisticsDropTheValuesMissingInTheirColumn) {
    const double m = Missing_Values;
    SeriesOwner s(MakePairSeries({{1.0, m}, {m, 4.0}, {3.0, 6.0}, {5.0, 8.0}}));
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 1, 0, 0, s.get()), 3.0);
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 2, 0, 0, s.get()), 6.0);
    EXPECT_DOUBLE_EQ(Prumer_rozpt(0, 4, 0, 0, s.get()), 2.0);  // sqrt(8/2)
    double mx, mn;
    GetMinNax(0, 1, s.get(), mx, mn);
    EXPECT_EQ(mx, 5.0);
    EXPECT_EQ(mn, 1.0);
    GetMinNax(0, 2, s.get(), mx, mn);
    EXPECT_EQ(mx, 8.0);
    EXPECT_EQ(mn, 4.0);
    GetMinNax(0, 1, nullptr, mx, mn);
    EXPECT_EQ(mx, -1e30);
    EXPECT_EQ(mn, 1e30);
    EXPECT_TRUE(desk.dialogs().empty());
}

// Mean and deviation asked together are the numbers of Prumer_rozpt, bit
// for bit, in either column, with gaps, one value, none, both divisors; the
// trend about its own mean is the trend about that mean.
TEST_F(DescriptiveTest, MomentsAskedTogetherEqualThoseAskedOneByOne) {
    std::vector<std::pair<double, double>> gaps;
    for (int i = 0; i < 57; ++i)
        gaps.push_back({i % 9 == 4 ? Missing_Values : 10.0 + std::sin(i) * 3.3, i % 7 == 2 ? Missing_Values : 0.1 * i});
    const std::vector<std::vector<std::pair<double, double>>> cases = {
        gaps, {}, {{4.25, Missing_Values}}, {{1e9 + 0.1, 2.0}, {1e9 + 0.3, 2.0}, {1e9 + 0.2, 2.0}}};
    for (bool pop : {true, false}) {
        Stat_Pop = pop;
        for (const auto& xy : cases) {
            SeriesOwner s(MakePairSeries(xy));
            for (uint8_t column : {1, 2}) {
                const SeriesMoments m = MomentsOf(s.get(), column);
                EXPECT_EQ(m.Mean, Prumer_rozpt(0, column == 1 ? 1 : 2, 0, 0, s.get())) << xy.size();
                if (m.N > 0) {
                    EXPECT_EQ(m.SD, Prumer_rozpt(0, column == 1 ? 3 : 4, 0, 0, s.get())) << xy.size();
                }
            }
        }
    }
    Stat_Pop = true;
    SeriesOwner s(MakeSeries({3.1, 4.0, 5.2, 4.8, 6.9, 7.3}));
    const TimeTrend own = TrendOnTime(s.get());
    const TimeTrend given = TrendOnTime(s.get(), Prumer_rozpt(0, 1, 0, 0, s.get()));
    EXPECT_EQ(own.Mean, given.Mean);
    EXPECT_EQ(own.B1, given.B1);
    EXPECT_EQ(own.T, given.T);
}

TEST_F(DescriptiveTest, QuantilePositionsNpPlusHalfWithTheFirstValueBelowIt) {
    // pos = n p + 0.5, k = trunc(pos), q = a[k] + (pos - k)(a[k+1] - a[k]).
    struct Case { std::vector<double> xs; double p; double q; double k; };
    const Case cases[] = {
        {{4, 1, 3, 2}, 0.5, 2.5, 2},
        {{4, 1, 3, 2}, 0.25, 1.5, 1},
        {{10, 20, 30, 40, 50}, 0.75, 42.5, 4},      // pos 4.25
        {{7}, 0.25, 7.0, 0},                        // k = 0: the first value, not 0
        {{7}, 0.5, 7.0, 1},
        {{7}, 0.75, 7.0, 1},                        // k = n: the last value
        {{3, 9}, 1.0, 9.0, 2},
    };
    for (const Case& c : cases) {
        SeriesOwner s(MakeSeries(c.xs, 1961.0));
        ValuePair r{-1, -1};
        Kvantily_P(1, s.get(), r, c.p);
        EXPECT_DOUBLE_EQ(r.X, c.q) << c.xs.size() << " p=" << c.p;
        EXPECT_EQ(r.Y, c.k) << c.xs.size() << " p=" << c.p;
    }
    ValuePair r;
    SeriesOwner empty(MakeSeries({}));
    Kvantily_P(1, empty.get(), r, 0.5);
    EXPECT_EQ(r.X, Missing_Values);
    EXPECT_EQ(r.Y, 0.0);
    SeriesOwner pairs(MakePairSeries({{1, 30}, {2, 10}, {3, 20}}));
    Kvantily_P(2, pairs.get(), r, 0.5);
    EXPECT_DOUBLE_EQ(r.X, 20.0);  // pos 2.0 on 10, 20, 30
}

TEST_F(DescriptiveTest, QuantileWarnsOnceForMissingValuesAndRanksThem) {
    SeriesOwner s(MakeSeries({5.0, Missing_Values, 7.0}));
    desk.expect(" Working with Missing Values !!! ", platform::Answer::OK);
    ValuePair r;
    Kvantily_P(1, s.get(), r, 0.25);  // pos 1.25 on -999, 5, 7
    EXPECT_DOUBLE_EQ(r.X, -999.0 + 0.25 * 1004.0);
    Kvantily_P(1, s.get(), r, 0.5);   // the second warning is only logged
    EXPECT_EQ(desk.dialogs().size(), 1u);
}

TEST_F(DescriptiveTest, QuantileOfALongSeriesUsesEveryValueAndLeavesTheCallersSeries) {
    std::vector<double> xs(20010);
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = double(xs.size() - i);  // descending
    SeriesOwner s(MakeSeries(xs));
    ValuePair r;
    Kvantily_P(1, s.get(), r, 0.5);
    // All 20010 values 1..20010; pos 10005.5 lies between the 10005th and
    // 10006th sorted ones.
    EXPECT_DOUBLE_EQ(r.X, 10005.5);
    EXPECT_EQ(r.Y, 10005.0);
    EXPECT_EQ(s.get()->Index, 20010);
}

TEST_F(DescriptiveTest, LinearTrendAgainstPosition) {
    SeriesOwner s(MakeSeries({5, 8, 11, 14, 17}));
    double b0 = 0, b1 = 0;
    LinRegrese(0, s.get(), b0, b1);
    EXPECT_NEAR(b0, 2.0, 1e-12);
    EXPECT_NEAR(b1, 3.0, 1e-12);
    // Incomplete pairs are dropped and positions renumbered.
    SeriesOwner g(MakePairSeries({{5, 0}, {Missing_Values, 0}, {8, 0}, {11, Missing_Values}, {11, 0}}));
    LinRegrese(0, g.get(), b0, b1);
    EXPECT_NEAR(b1, 3.0, 1e-12);
    SeriesOwner one(MakeSeries({4.0}));
    LinRegrese(0, one.get(), b0, b1);  // Stt 0 becomes 0.001
    EXPECT_EQ(b1, 0.0);
    EXPECT_EQ(b0, 4.0);
    SeriesOwner empty(MakeSeries({}));
    LinRegrese(0, empty.get(), b0, b1);
    EXPECT_EQ(b0, 0.0);
    EXPECT_EQ(b1, 0.0);
}

TEST_F(DescriptiveTest, TimeTrendKeepsTheTruePositionsOfValuesAfterAGap) {
    // Expected: ordinary least squares on t = 1,2,4,5,6,7 (python).
    SeriesOwner s(MakeSeries({3.1, 4.0, Missing_Values, 5.2, 4.8, 6.9, 7.3}));
    ws.ResultLines.clear();
    double r2 = 0;
    LinRegreseTime(1, s.get(), r2, 5.216666666666667, ws.ResultLines, ws.SeriesMode);
    EXPECT_NEAR(r2, 0.9056118420796756, 1e-12);
    const std::vector<std::string> expected = {
        " : ",
        " Linear Regression Model  (x=Time): ",
        "     (y=b0+b1*x):  y = 2.4242+0.6702*x   ",
        "       T-test  for Coefficient b1 :  T=6.195 <? 2.777 (95%)",
        "       :  (SIGNIFICANT) ",
        "     Trend /10 years:  6.702 (out) ",
        "     Index of Determination (Correlation): 0.9056 (0.9516)",
        "     Variance (Residuals+Estimates=Total) : 0.2094+2.0087=2.2181",
    };
    EXPECT_EQ(ws.ResultLines, expected);
}

// The numbers alone: no line is written, and they are those of the lines.
TEST_F(DescriptiveTest, TimeTrendNumbersWithoutLines) {
    SeriesOwner s(MakeSeries({3.1, 4.0, Missing_Values, 5.2, 4.8, 6.9, 7.3}));
    ws.ResultLines.clear();
    const TimeTrend t = TrendOnTime(s.get(), 5.216666666666667);
    EXPECT_TRUE(ws.ResultLines.empty());
    ASSERT_TRUE(t.Valid);
    EXPECT_EQ(t.N, 6.0);
    EXPECT_NEAR(t.B0, 2.4242, 5e-5);
    EXPECT_NEAR(t.B1, 0.6702, 5e-5);
    EXPECT_NEAR(t.T, 6.195, 5e-4);
    double r2 = 0;
    LinRegreseTime(0, s.get(), r2, 5.216666666666667, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(t.R2, r2);
    EXPECT_NEAR(t.Sres + t.Sreg, t.Stot, 1e-12);
    SeriesOwner gaps(MakeSeries({Missing_Values, Missing_Values}));
    EXPECT_FALSE(TrendOnTime(gaps.get(), 0.0).Valid);
    EXPECT_FALSE(TrendOnTime(nullptr, 0.0).Valid);
}

TEST_F(DescriptiveTest, TimeTrendWithNegativeSlopeCarriesItsOwnMinus) {
    SeriesOwner s(MakeSeries({9, 7, 8, 5, 4, 2}));
    ws.ResultLines.clear();
    double r2 = 0;
    LinRegreseTime(1, s.get(), r2, 35.0 / 6.0, ws.ResultLines, ws.SeriesMode);
    EXPECT_NEAR(r2, 0.9059466848940531, 1e-12);
    ASSERT_EQ(ws.ResultLines.size(), 8u);
    EXPECT_EQ(ws.ResultLines[2], "     (y=b0+b1*x):  y = 10.5333 -1.3429*x   ");
    EXPECT_EQ(ws.ResultLines[3], "       T-test  for Coefficient b1 :  T=-6.207 >? -2.777 (95%)");
    EXPECT_EQ(ws.ResultLines[5], "     Trend /10 years:  -13.429 (out) ");
    EXPECT_EQ(ws.ResultLines[7], "     Variance (Residuals+Estimates=Total) : 0.5460+5.2595=5.8056");
}

TEST_F(DescriptiveTest, TimeTrendWithoutCompleteValuesOrVariationPrintsNothing) {
    ws.ResultLines.clear();
    double r2 = 0;
    SeriesOwner empty(MakeSeries({}));
    LinRegreseTime(1, empty.get(), r2, 0.0, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(r2, Missing_Values);
    SeriesOwner gaps(MakeSeries({Missing_Values, Missing_Values}));
    LinRegreseTime(1, gaps.get(), r2, 0.0, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(r2, Missing_Values);
    SeriesOwner flat(MakeSeries({2, 2, 2, 2}));
    LinRegreseTime(1, flat.get(), r2, 2.0, ws.ResultLines, ws.SeriesMode);
    EXPECT_EQ(r2, Missing_Values);
    EXPECT_TRUE(ws.ResultLines.empty());
    // Two values lie on their line: no T, no critical value, no verdict.
    SeriesOwner two(MakeSeries({1, 3}));
    LinRegreseTime(1, two.get(), r2, 2.0, ws.ResultLines, ws.SeriesMode);
    EXPECT_DOUBLE_EQ(r2, 1.0);
    ASSERT_EQ(ws.ResultLines.size(), 8u);
    EXPECT_EQ(ws.ResultLines[3], "       T-test  for Coefficient b1 :  T= - ");
    EXPECT_EQ(ws.ResultLines[4], "       :  (missing: all values on the line) ");
    EXPECT_EQ(ws.ResultLines[5], "     Trend /10 years:  20.000 ");
}

// The t of a slope needs residuals: values on a line (exactly, or but for
// the rounding of decimals that binary reals do not hold) give the slope
// and no test, never T = 0 "NON significant" nor T = 1e16 "SIGNIFICANT";
// values equal but for rounding give no regression block at all. Residuals
// that are small but real keep their test.
TEST_F(DescriptiveTest, SlopeTestNeedsResidualSpread) {
    struct Case {
        const char* name;
        double start, step, wiggle;
        bool block, tested;
    };
    const Case cases[] = {
        {"exactly linear", 10.0, 1.0, 0.0, true, false},
        {"linear in one decimal", 0.1, 0.1, 0.0, true, false},
        {"linear far from zero", 1013.7, 0.3, 0.0, true, false},
        {"equal but for rounding", 0.7, 0.0, 0.0, false, false},
        {"small real residuals", 0.1, 0.1, 0.001, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v;
        for (int i = 0; i < 30; ++i) v.push_back(c.step == 0.0 ? 0.7 + 0.1 * (i % 3) - 0.1 * (i % 3)
                                                                : c.start + c.step * i + (i % 2 ? c.wiggle : -c.wiggle));
        SeriesOwner s(MakeSeries(v));
        std::vector<std::string> lines;
        double r2 = 0;
        LinRegreseTime(1, s.get(), r2, Prumer_rozpt(0, 1, 0, 0, s.get()), lines, 1);
        if (!c.block) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(r2, Missing_Values);
            continue;
        }
        ASSERT_EQ(lines.size(), 8u);
        if (c.tested) {
            EXPECT_EQ(lines[3].rfind("       T-test  for Coefficient b1 :  T=", 0), 0u) << lines[3];
            EXPECT_EQ(lines[4], "       :  (SIGNIFICANT) ");
            EXPECT_EQ(lines[5].find("(out)") != std::string::npos, true) << lines[5];
        } else {
            EXPECT_EQ(lines[3], "       T-test  for Coefficient b1 :  T= - ");
            EXPECT_EQ(lines[4], "       :  (missing: all values on the line) ");
            EXPECT_EQ(lines[5].find("out"), std::string::npos) << lines[5];
            EXPECT_EQ(lines[6], "     Index of Determination (Correlation): 1.0000 (1.0000)");
        }
    }
}

TEST_F(DescriptiveTest, RegressionOfSecondColumnOnFirst) {
    const std::vector<std::pair<double, double>> xy = {
        {1.0, 2.0}, {2.5, 2.9}, {3.1, 3.5}, {4.8, 5.9}, {5.0, 4.1}, {7.2, 8.8}};
    SeriesOwner s(MakePairSeries(xy));
    std::vector<std::string> lines;
    double r2 = 0;
    LinRegrese2(1, s.get(), r2, 3.933333333333333, 4.533333333333333, 2.186930878346791, 0.0,
                5.058666666666667, lines, ws.SeriesMode);
    EXPECT_NEAR(r2, 0.8796461282381807, 1e-12);
    const std::vector<std::string> expected = {
        "",
        " Linear Regression Model:  ",
        "   (y=b0+b1*x): 0.3730+1.0577*x",
        "   Index of Determination (Correlation): 0.8796 (0.9379)",
        "   Variance (Residuals+Estimates=Total) : 0.6101+4.4588=5.0689",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_NEAR(Korelace(s.get()), 0.9378945187163539, 1e-12);
    // A constant first column: no slope, no correlation.
    SeriesOwner flat(MakePairSeries({{2, 1}, {2, 5}, {2, 3}}));
    LinRegrese2(0, flat.get(), r2, 2.0, 3.0, 0.0, 0.0, 0.0, lines, ws.SeriesMode);
    EXPECT_EQ(r2, 0.0);
    EXPECT_EQ(lines, expected);  // nothing printed
    EXPECT_EQ(Korelace(flat.get()), 0.0);
    SeriesOwner one(MakePairSeries({{2, 1}}));
    EXPECT_EQ(Korelace(one.get()), 0.0);
    EXPECT_EQ(Korelace(nullptr), 0.0);
}

TEST_F(DescriptiveTest, OutliersOfATailValue) {
    SeriesOwner s(MakeSeries({1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, 1961.0));
    double lower = 0, upper = 0;
    std::string text;
    // Q1 = 3 (pos 3), Q3 = 8 (pos 8), IQR 5.
    OutLiers(1, 1, s.get(), 1.0f, lower, upper, text, ws);
    EXPECT_DOUBLE_EQ(lower, -4.5);
    EXPECT_DOUBLE_EQ(upper, 15.5);
    EXPECT_EQ(text, "1970 (100.0), ");
    OutLiers(1, 0, s.get(), 2.0f, lower, upper, text, ws);
    EXPECT_DOUBLE_EQ(upper, 23.0);
    EXPECT_EQ(text, "1970, ");
    SeriesOwner calm(MakeSeries({5, 6, 5, 6}));
    OutLiers(1, 1, calm.get(), 1.0f, lower, upper, text, ws);
    EXPECT_EQ(text, "/");
    SeriesOwner empty(MakeSeries({}));
    OutLiers(1, 1, empty.get(), 1.0f, lower, upper, text, ws);
    EXPECT_EQ(text, "/");
    // Column 2, two values beyond on both sides.
    SeriesOwner pairs(MakePairSeries({{0, -50}, {0, 1}, {0, 2}, {0, 3}, {0, 2}, {0, 1}, {0, 60}}, 2001.0));
    OutLiers(2, 1, pairs.get(), 1.0f, lower, upper, text, ws);
    EXPECT_EQ(text, "2001 (-50.0), 2007 (60.0), ");

    // Monthly and daily series that start after their first step: the
    // outlier at position 10 lies nine steps after the first value.
    struct Case {
        uint8_t mode;
        double first;
        double time;  // of position 10
    };
    const Case cases[] = {{11, 1961.0, 1961.75},
                          {11, 1961.25, 1962.0},
                          {11, 1961.5, 1962.25},
                          {31, 1991 + 25.0 / 31.0, 1991 + 34.0 / 31.0}};
    const uint8_t mode = ws.SeriesMode;
    for (const Case& c : cases) {
        ws.SeriesMode = c.mode;
        SeriesOwner part(MakeSeries({1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, c.first));
        part.get()->X = c.first;
        OutLiers(1, 0, part.get(), 1.0f, lower, upper, text, ws);
        EXPECT_EQ(text, FormatNumber(0, 100, c.time, c.mode) + ", ") << c.first;
    }
    ws.SeriesMode = mode;
}

TEST_F(DescriptiveTest, CorrelationOfTwoSeriesOnTheirCommonYears) {
    ws.FileKind = 1;
    SeriesOwner a(MakeSeries({1.0, 2.5, 3.1, 4.8, 5.0, 7.2}, 1961.0));
    SeriesOwner b(MakeSeries({9, 9, 2.9, 3.5, 5.9, 4.1, 1, 1}, 1963.0));
    // Python: Pearson r of the years 1963..1966.
    EXPECT_NEAR(Korelace2Rady(a.get(), b.get(), ws), -0.6970648799559966, 1e-12);
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(stat_test::Xs(a.get()).size(), 6u);  // the inputs stay
    ws.SeriesList[1] = a.release();
    ws.SeriesList[2] = b.release();
    EXPECT_NEAR(Korelace2fdrz(1, 2, ws), -0.6970648799559966, 1e-12);
    EXPECT_NEAR(Korelace2fdrz(2, 2, ws), 1.0, 1e-12);
    EXPECT_EQ(Korelace2fdrz(1, 3, ws), 0.0);  // no series there
    ZrusFrontu(ws.SeriesList[1]);
    ZrusFrontu(ws.SeriesList[2]);

    // Monthly data of a workspace of its own: a year later is twelve steps
    // later, and neither workspace changes its file kind.
    Workspace monthly;
    monthly.FileKind = 11;
    std::vector<double> early(24), late(12);
    for (size_t i = 0; i < early.size(); ++i) early[i] = std::sin(double(i) * 1.3);
    for (size_t i = 0; i < late.size(); ++i) late[i] = early[i + 12] * 2 + 1;  // exact relation in 1962
    SeriesOwner m1(MakeSeries(early, 1961.0)), m2(MakeSeries(late, 1962.0));
    EXPECT_NEAR(Korelace2Rady(m1.get(), m2.get(), monthly), 1.0, 1e-12);
    EXPECT_EQ(monthly.FileKind, 11);
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_LT(Korelace2Rady(m1.get(), m2.get(), ws), 0.99);  // counted as years: another pairing
}

TEST_F(DescriptiveTest, OutliersOfALongSeriesCoverEveryValue) {
    // 1..20010 with position 6 raised to 1e6 and position 20006 lowered to
    // -1e6. Sorted: -1e6, 1..5, 7..20005, 20007..20010, 1e6; Q1 at pos
    // 5003 = 5003, Q3 at pos 15008 = 15008, IQR 10005, fences -10004.5 and
    // 30015.5: both changed values lie outside.
    std::vector<double> xs(20010);
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = double(i + 1);
    xs[5] = 1e6;
    xs[20005] = -1e6;
    SeriesOwner s(MakeSeries(xs, 1961.0));
    double lower = 0, upper = 0;
    std::string text;
    OutLiers(1, 1, s.get(), 1.0f, lower, upper, text, ws);
    EXPECT_DOUBLE_EQ(lower, -10004.5);
    EXPECT_DOUBLE_EQ(upper, 30015.5);
    EXPECT_EQ(text, "1966 (1000000.0), 21966 (-1000000.0), ");
    EXPECT_EQ(s.get()->Index, 20010);
}

TEST_F(DescriptiveTest, OutliersWarnOnceAboutMissingValues) {
    // The missing code -999 ranks as an ordinary number: sorted -999, 1..9;
    // Q1 at pos 3 = 2, Q3 at pos 8 = 7, IQR 5, fences -5.5 and 14.5.
    SeriesOwner s(MakeSeries({1, 2, 3, Missing_Values, 4, 5, 6, 7, 8, 9}, 1961.0));
    desk.expect(" Working with Missing Values !!! ", platform::Answer::OK);
    double lower = 0, upper = 0;
    std::string text;
    OutLiers(1, 0, s.get(), 1.0f, lower, upper, text, ws);
    EXPECT_DOUBLE_EQ(lower, -5.5);
    EXPECT_DOUBLE_EQ(upper, 14.5);
    EXPECT_EQ(text, "1964, ");
    const std::string log = testing_support::ReadFile(home() / "errors.log");
    size_t count = 0;
    for (size_t at = log.find("Working with Missing Values"); at != std::string::npos;
         at = log.find("Working with Missing Values", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log;
}
