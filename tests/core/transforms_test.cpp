#include "core/transforms.h"
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>
#include "series_builders.h"

using testing_support::HomeTest;

using namespace series_builders;

namespace {

constexpr double M = -999.0; // the default missing-value code



void ExpectValues(const std::vector<double>& expected, const std::vector<double>& actual,
                  const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == M) EXPECT_EQ(actual[i], M) << what << " at " << i;
        else EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " at " << i;
    }
}

constexpr const char* Changed = "The series has/have been changed";
constexpr const char* Removed = "Negative or zero value(s)";

} // namespace

class TransformsTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
};

// Every operation code on small series; expected values worked out by hand
// (logarithms and roots with python3), M the missing value.
TEST_F(TransformsTest, EveryOperationCode) {
    struct Case {
        const char* name;
        uint8_t mode;
        uint8_t op;
        uint8_t component;
        double v1, v2;
        std::vector<double> xs, ys;
        std::vector<double> wantX, wantY; // wantY empty: Y unchecked
        bool removed;
        double wantFirst = 1961;
        bool ratiosOne = false;
    };
    const std::vector<double> a{1, 4, M, 9};
    const std::vector<Case> cases{
        {"add", 1, 0, 1, 2, 0, a, {}, {3, 6, M, 11}, {0, 0, 0, 0}, false},
        {"multiply", 1, 1, 1, 2, 0, a, {}, {2, 8, M, 18}, {}, false},
        {"standardise, sample SD", 1, 3, 1, 0, 0, {1, 2, M, 3}, {}, {-1, 0, M, 1}, {}, false},
        {"standardise", 1, 3, 1, 0, 0, a, {},
         {-0.9072647087265548, -0.16495721976846456, M, 1.0722219284950192}, {}, false},
        {"standardise, SD 0", 1, 3, 1, 0, 0, {5, 5}, {}, {M, M}, {}, true},
        {"scale X", 1, 30, 1, 1, 2, a, {7, 7, 7, 7}, {0, 1.5, M, 4}, {7, 7, 7, 7}, false},
        {"scale Y only", 1, 30, 2, 1, 2, {3, 3}, {5, M}, {3, 3}, {2, M}, false},
        {"scale by 0", 1, 30, 1, 1, 0, {1, 2}, {}, {M, M}, {}, true},
        {"excess over value1", 1, 34, 1, 2, 0, {1, 1, 1}, {5, 1, M}, {1, 1, 1}, {3, 0, M}, false},
        {"log10", 1, 5, 1, 0, 0, a, {}, {0, 0.6020599913279624, M, 0.9542425094393249}, {}, false},
        {"ln of 1, 0, missing", 1, 50, 1, 0, 0, {1, 0, M}, {}, {0, M, M}, {}, true},
        {"ln", 1, 50, 1, 0, 0, a, {}, {0, 1.3862943611198906, M, 2.1972245773362196}, {}, false},
        {"log10 shifted", 1, 51, 1, 0, 1, a, {}, {0.3010299956639812, 0.6989700043360189, M, 1},
         {}, false},
        {"ln shifted", 1, 52, 1, 0, 1, a, {},
         {0.6931471805599453, 1.6094379124341003, M, 2.302585092994046}, {}, false},
        {"ln shifted to 0", 1, 52, 1, 0, -1, {1, 2}, {}, {M, 0}, {}, true},
        {"sqrt", 1, 8, 1, 0, 0, {1, 4, M, 9, -4}, {}, {1, 2, M, 3, M}, {}, true},
        {"sqrt shifted", 1, 81, 1, 0, -1, a, {}, {0, 1.7320508075688772, M, 2.8284271247461903},
         {}, false},
        {"sqrt sum", 1, 85, 1, 0, 0, a, {}, {2.414213562373095, 4.23606797749979, M, 6.16227766016838},
         {}, false},
        {"arcsine", 1, 58, 1, 0, 0, a, {}, {0, 0.6590580358264089, M, 1.5707963267948966}, {},
         false},
        {"arcsine, zero range", 1, 58, 1, 0, 0, {2, 2, M}, {}, {M, M, M}, {}, true},
        {"logit offset 1", 1, 59, 1, 0, 1, a, {},
         {-0.3010299956639812, -0.07255066714861173, M, 0.3010299956639812}, {}, false},
        // The reader hands over the missing-value code: no offset.
        {"logit at load", 1, 59, 1, M, M, a, {}, {M, -0.22184874961635637, M, M}, {}, true},
        {"difference", 1, 6, 1, 0, 0, {10, 12, 11}, {}, {2, -1}, {}, false, 1962},
        {"difference with missing", 1, 6, 1, 0, 0, a, {}, {3, M, M}, {}, false, 1962},
        {"relative change", 1, 60, 1, 0, 0, {2, 0, 5, 10}, {}, {-1, -1, 1}, {}, false, 1962},
        {"monthly difference", 11, 6, 1, 0, 0, {1, 3, 6}, {}, {2, 3}, {}, false, 1961 + 1.0 / 12},
        {"pair difference", 1, 10, 1, 0, 0, {1, 2, 4}, {3, M, 2}, {2, M, -2}, {0, M, 0}, false},
        {"pair ratio", 1, 11, 1, 0, 0, {2, 0, 0, M}, {3, 5, 0, 1}, {1.5, 0, 0, M}, {0, 0, 0, M},
         false},
        {"pair ratio 0/0 is 1", 1, 11, 1, 0, 0, {0}, {0}, {1}, {0}, false, 1961, true},
        {"pair log ratio", 1, 15, 1, 0, 0, {2, 0, 4}, {3, 5, -2}, {0.17609125905568124, 0, 0},
         {0, 0, 0}, false},
        // In a differences mode the second value is transformed too.
        {"pair mode add", 2, 0, 1, 1, 0, {1, M}, {2, 3}, {2, M}, {3, 4}, false},
        {"pair mode log", 3, 5, 1, 0, 0, {10, 100}, {1, 0}, {1, 2}, {0, M}, true},
        {"pair mode difference", 2, 6, 1, 0, 0, {1, 2, 4}, {5, 3, M}, {1, 2}, {-2, M}, false,
         1962},
    };
    for (const auto& c : cases) {
        ws.SeriesMode = c.mode;
        RatiosOne_00 = c.ratiosOne;
        Series s = Make(1961, c.xs, c.ys);
        desk.expect(c.removed ? Removed : Changed, platform::Answer::OK);
        ASSERT_TRUE(AdjustFrontu(true, c.op, c.component, c.v1, c.v2, s, ws)) << c.name;
        ExpectValues(c.wantX, Xs(s), std::string(c.name) + " X");
        if (!c.wantY.empty()) ExpectValues(c.wantY, Ys(s), std::string(c.name) + " Y");
        EXPECT_EQ(s->Index, int32_t(c.wantX.size())) << c.name;
        EXPECT_DOUBLE_EQ(s->X, c.wantFirst) << c.name;
        // Positions of the remaining nodes are those of the source.
        int32_t expectIndex = int32_t(c.xs.size() - c.wantX.size()) + 1;
        for (SeriesNode* n = s->Next; n; n = n->Next) EXPECT_EQ(n->Index, expectIndex++) << c.name;
        ZrusFrontu(s);
    }
    const auto& d = desk.dialogs();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back().kind, platform::DlgKind::Information);
    EXPECT_EQ(d[d.size() - 2].kind, platform::DlgKind::Warning); // pair mode log removed a value
}

TEST_F(TransformsTest, AdjustFrontuRefusesNullAndUnknownCodes) {
    Series none = nullptr;
    EXPECT_FALSE(AdjustFrontu(false, 0, 1, 1, 0, none, ws));
    Series s = Make(1961, {1, 2});
    EXPECT_FALSE(AdjustFrontu(false, 99, 1, 1, 0, s, ws));
    ExpectValues({1, 2}, Xs(s), "unchanged");
    // Differencing a series of one value leaves no nodes and a later start.
    ZrusFrontu(s);
    s = Make(1961, {5});
    EXPECT_TRUE(AdjustFrontu(false, 6, 1, 0, 0, s, ws));
    EXPECT_EQ(Velikost(s), 0);
    EXPECT_EQ(s->X, 1962);
    ZrusFrontu(s);
    // A pair series keeps its header Y (the second component's first year) in step.
    ws.SeriesMode = 2;
    s = Make(1961, {1, 2}, {3, 5}, 1961);
    EXPECT_TRUE(AdjustFrontu(false, 6, 1, 0, 0, s, ws));
    EXPECT_EQ(s->X, 1962);
    EXPECT_EQ(s->Y, 1962);
    ZrusFrontu(s);
}

TEST_F(TransformsTest, AdjustSeriesPart) {
    std::vector<double> xs;
    for (int i = 0; i < 30; ++i) xs.push_back(10 + i);
    xs[3] = M;  // 1964
    xs[20] = M; // 1981
    ws.SeriesMode = 1;
    Series s = Make(1961, xs);
    desk.expect(Changed, platform::Answer::OK);
    EXPECT_TRUE(AdjustSeriesPart(1, true, 0, 1, 1971, 0.5, s, ws));
    auto got = Xs(s);
    for (int i = 0; i < 30; ++i) {
        if (i == 3 || i == 20) EXPECT_EQ(got[i], M) << i;
        else EXPECT_DOUBLE_EQ(got[i], 10 + i + (i < 10 ? 0.5 : 0)) << i;
    }
    EXPECT_EQ(Ys(s)[3], 0); // the second value of a missing one is left alone
    // From 1981 on, multiplied (op 3).
    EXPECT_TRUE(AdjustSeriesPart(0, false, 3, 1, 1981, 2, s, ws));
    got = Xs(s);
    EXPECT_DOUBLE_EQ(got[19], 29);
    EXPECT_EQ(got[20], M);
    EXPECT_DOUBLE_EQ(got[29], 78);
    // A year outside the series changes nothing.
    desk.expect(" Can not adjust series ", platform::Answer::OK);
    EXPECT_FALSE(AdjustSeriesPart(1, true, 0, 1, 1950, 1, s, ws));
    EXPECT_FALSE(AdjustSeriesPart(1, false, 0, 1, 1992, 1, s, ws));
    EXPECT_TRUE(AdjustSeriesPart(1, false, 0, 1, 1991, 0, s, ws)); // whole series, by 0
    EXPECT_DOUBLE_EQ(Xs(s)[29], 78);
    ZrusFrontu(s);

    // Differences mode: the component's value gets the amount; ratios mode multiplies it.
    ws.SeriesMode = 2;
    s = Make(1961, {1, 2, 3}, {4, 5, 6}, 1961);
    EXPECT_TRUE(AdjustSeriesPart(0, false, 0, 2, 1962, 1, s, ws));
    ExpectValues({1, 2, 3}, Xs(s), "X kept");
    ExpectValues({4, 6, 7}, Ys(s), "Y raised");
    ws.SeriesMode = 3;
    EXPECT_TRUE(AdjustSeriesPart(1, false, 0, 1, 1963, 10, s, ws));
    ExpectValues({10, 20, 3}, Xs(s), "X multiplied");
    ZrusFrontu(s);

    // A gap in one value of a pair: the other value is adjusted and kept,
    // the gap stays a gap (the candidate of 1962 has no reference value).
    for (uint8_t mode : {2, 3}) {
        ws.SeriesMode = mode;
        s = Make(1961, {5, M, 5, 5}, {3.5, 3.7, M, 4}, 1961);
        EXPECT_TRUE(AdjustSeriesPart(1, false, 0, 2, 1964, 2, s, ws));
        ExpectValues({5, M, 5, 5}, Xs(s), "reference as it was");
        if (mode == 2) ExpectValues({5.5, 5.7, M, 4}, Ys(s), "candidate raised, gap kept");
        else ExpectValues({7, 7.4, M, 4}, Ys(s), "candidate doubled, gap kept");
        ZrusFrontu(s);
    }

    // Monthly: a year is twelve nodes.
    ws.SeriesMode = 11;
    s = Make(1961, std::vector<double>(36, 1.0));
    EXPECT_TRUE(AdjustSeriesPart(1, false, 0, 1, 1962, 1, s, ws));
    got = Xs(s);
    EXPECT_EQ(got[11], 2);
    EXPECT_EQ(got[12], 1);
    ZrusFrontu(s);
}

TEST_F(TransformsTest, GetAverage) {
    // 1951..2000, value = year - 1950; 1970 and 1985 missing.
    std::vector<double> xs, ys;
    for (int y = 1951; y <= 2000; ++y) {
        xs.push_back(y - 1950);
        ys.push_back(y == 1965 ? M : 1.0);
    }
    xs[1970 - 1951] = M;
    xs[1985 - 1951] = M;
    Series s = Make(1951, xs, ys, 1951);
    // 11..40 without 20 and 35: 28 values summing to 765 - 55 = 710.
    EXPECT_NEAR(GetAverage(false, 1, 1961, 1990, s), 710.0 / 28, 1e-12);
    // With pairMissing, 1965 (value 15) goes too.
    EXPECT_NEAR(GetAverage(true, 1, 1961, 1990, s), 695.0 / 27, 1e-12);
    EXPECT_NEAR(GetAverage(false, 2, 1961, 1990, s), 1.0, 1e-12);
    // A period that reaches beyond the data uses what there is.
    EXPECT_NEAR(GetAverage(false, 1, 1991, 2100, s), 45.5, 1e-12);
    EXPECT_NEAR(GetAverage(false, 1, 1900, 1952, s), 1.5, 1e-12);
    // Standard deviation of 1, 2, 3, 4 (sample): sqrt(5/3); population: sqrt(5/4).
    EXPECT_NEAR(GetAverage(false, 3, 1951, 1954, s), std::sqrt(5.0 / 3), 1e-12);
    Stat_Pop = false;
    EXPECT_NEAR(GetAverage(false, 3, 1951, 1954, s), std::sqrt(5.0 / 4), 1e-12);
    Stat_Pop = true;
    // One value: no standard deviation, the missing value (not the mean).
    EXPECT_EQ(GetAverage(false, 3, 1955, 1955, s), M);
    EXPECT_EQ(GetAverage(false, 4, 1965, 1965, s), M);
    EXPECT_EQ(GetAverage(false, 1, 2001, 2010, s), M); // nothing in the period
    EXPECT_EQ(GetAverage(false, 5, 1951, 2000, s), M);
    EXPECT_EQ(GetAverage(false, 1, 1951, 2000, nullptr), M);
    ZrusFrontu(s);
}

// A period of years averages the values of those years: twelve a year of
// monthly data, 31 rows a year of daily data, the days of a date series.
TEST_F(TransformsTest, GetAverageOverAPeriodTakesTheValuesOfItsYears) {
    // Value = the year of the position, so the mean of a period is the mean
    // of its years whatever the number of values a year.
    Workspace ws;
    struct Case { const char* label; uint8_t mode; double first; int32_t perYear; };
    const Case cases[] = {{"annual", 1, 1951, 1}, {"monthly", 11, 1951, 12}, {"daily", 31, 1951, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<double> values;
        for (int32_t y = 1951; y <= 2010; ++y)
            for (int32_t k = 0; k < c.perYear; ++k) values.push_back(y);
        SeriesOwner s(series_builders::Make(c.first, values));
        ws.SeriesMode = c.mode;
        const GapFreeAxis axis = SeriesAxis(s.get(), ws);
        EXPECT_NEAR(GetAverage(false, 1, 1961, 1990, s.get(), axis), 1975.5, 1e-9);
        // The deviation of those values, brute force.
        double ss = 0;
        for (int32_t y = 1961; y <= 1990; ++y) ss += c.perYear * (y - 1975.5) * (y - 1975.5);
        EXPECT_NEAR(GetAverage(false, 3, 1961, 1990, s.get(), axis),
                    std::sqrt(ss / (30.0 * c.perYear - (Stat_Pop ? 1.0 : 0.0))), 1e-9);
        EXPECT_EQ(GetAverage(false, 1, 2011, 2020, s.get(), axis), Missing_Values);
    }
    // A date series of 1 March 2005 + 400 days: the days of 2006 are 307..400.
    ws.SeriesMode = 1;
    ws.DateSeries = true;
    ws.FirstDateValue = 38412.0;
    ws.FirstDateDay = 60;
    std::vector<double> days;
    for (int32_t p = 1; p <= 400; ++p) days.push_back(p);
    SeriesOwner d(series_builders::Make(60, days));
    EXPECT_NEAR(GetAverage(false, 1, 2006, 2006, d.get(), SeriesAxis(d.get(), ws)), (307 + 400) / 2.0, 1e-9);
}

TEST_F(TransformsTest, ExcludeExtremesWithFixedLimits) {
    ws.SeriesMode = 1;
    Series s = Make(1961, {35, -50, 20, M});
    // Nothing asked for: nothing done.
    EXPECT_FALSE(ExcludeExtremes(1, s, ws));
    EXPECT_FALSE(ExcludeExtremes(3, s, ws));
    // Only the high limit, replaced by the limit.
    Exclude_HighLimit = true;
    Value_HighLimit = 30;
    ReplaceExtremes_MissVal = false;
    EXPECT_TRUE(ExcludeExtremes(1, s, ws));
    ExpectValues({30, -50, 20, M}, Xs(s), "high limit");
    // Both limits, beyond becomes missing; a missing value is no value below the limit.
    Exclude_LowLimit = true;
    Value_LowLimit = -10;
    Value_HighLimit = 25;
    ReplaceExtremes_MissVal = true;
    EXPECT_TRUE(ExcludeExtremes(1, s, ws));
    ExpectValues({M, M, 20, M}, Xs(s), "both limits");
    ZrusFrontu(s);
    // Pair modes treat the second value too.
    ws.SeriesMode = 2;
    s = Make(1961, {0, 30}, {-20, 10}, 1961);
    EXPECT_TRUE(ExcludeExtremes(1, s, ws));
    ExpectValues({0, M}, Xs(s), "pair X");
    ExpectValues({M, 10}, Ys(s), "pair Y");
    // Refused while another computation has removed missing values.
    ws.MissingInTest = 2;
    desk.expect("Cannot work with more than one series with missing values",
                platform::Answer::OK);
    EXPECT_FALSE(ExcludeExtremes(1, s, ws));
    ws.MissingInTest = 0;
    ZrusFrontu(s);
}

// Fences from the quartiles of the values present: Q1 - c IQR, Q3 + c IQR.
TEST_F(TransformsTest, ExcludeExtremesWithStatisticalLimits) {
    ws.SeriesMode = 1;
    Exclude_MissVal = true;
    Extreme_Val_Coef = 1.5;
    ReplaceExtremes_MissVal = false;
    // Eleven values: Q1 = 2.25, Q3 = 7.75 (interpolated), IQR 5.5, fences -6 and 16.
    Series s = Make(1961, {1, 2, 3, 4, 5, 6, 7, 8, 9, 100, M, -10});
    EXPECT_TRUE(ExcludeExtremes(3, s, ws));
    ExpectValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 16, M, -6}, Xs(s), "replaced by the fences");
    ZrusFrontu(s);
    // Pair mode, coefficient 3 and removal: X of 1..9, 100 has Q1 3, Q3 8 and
    // fences -12 and 23; Y of 1..10 has nothing beyond its own fences.
    ws.SeriesMode = 2;
    Extreme_Val_Coef = 3;
    ReplaceExtremes_MissVal = true;
    s = Make(1961, {1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1961);
    EXPECT_TRUE(ExcludeExtremes(3, s, ws));
    ExpectValues({1, 2, 3, 4, 5, 6, 7, 8, 9, M}, Xs(s), "pair X");
    ExpectValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Ys(s), "pair Y");
    ZrusFrontu(s);
    // Nothing but missing values: nothing to do.
    s = Make(1961, {M, M});
    EXPECT_TRUE(ExcludeExtremes(3, s, ws));
    ExpectValues({M, M}, Xs(s), "all missing");
    ZrusFrontu(s);
}

TEST_F(TransformsTest, UnifyMissingValues) {
    EXPECT_EQ(UnifyMissingValues(ws), 0); // single-series mode
    ws.SeriesList[1] = Make(1961, {1, M, 3, 4, 5});
    ws.SeriesList[2] = Make(1961, {1, 2, 3, M});
    ws.SeriesList[3] = Make(1961, {1, 2, 3});
    ws.SeriesCount = 3;
    EXPECT_EQ(UnifyMissingValues(ws), 2);
    ExpectValues({1, M, 3, M, 5}, Xs(ws.SeriesList[1]), "1");
    ExpectValues({0, M, 0, M, 0}, Ys(ws.SeriesList[1]), "1 Y");
    ExpectValues({1, M, 3, M}, Xs(ws.SeriesList[2]), "2");
    ExpectValues({1, M, 3}, Xs(ws.SeriesList[3]), "3 (shorter)");
    for (int j = 1; j <= 3; ++j) ZrusFrontu(ws.SeriesList[j]);
    ws.SeriesCount = 0;
}

TEST_F(TransformsTest, GraphLines) {
    Series line = FrontaCislaZ2(1961, 4, false, 2.5);
    EXPECT_EQ(line->X, 1961);
    EXPECT_EQ(line->Y, 0.1);
    EXPECT_EQ(line->Index, 4);
    ExpectValues({2.5, 2.5, 2.5, 2.5}, Xs(line), "line");
    ZrusFrontu(line);
    line = FrontaCislaZ2(1961, 4, true, 2.5);
    ExpectValues({2.5, M, M, 2.5}, Xs(line), "ends");
    ZrusFrontu(line);

    PresenceTable table;
    table.rows.resize(3);
    table.rows[2] = {0, 1, 0, 1}; // columns 1..3 used
    line = FronaCislaZBool(table, 2, 1961, 7, 4);
    ExpectValues({7, M, 7, M}, Xs(line), "presence"); // column 4 lies beyond the table
    ExpectValues({0, 0, 0, 0}, Ys(line), "presence Y");
    ZrusFrontu(line);
}

TEST_F(TransformsTest, GraphReadyCopies) {
    struct Case {
        uint8_t kind;
        std::vector<double> wantX, wantY;
        bool ratiosOne = false;
    };
    const std::vector<double> xs{2, M, 4, 0, 0}, ys{3, 5, M, 6, 0};
    const double m = 1.0 / 12;
    const std::vector<Case> cases{
        {1, {1961, 1962, 1963, 1964, 1965}, {2, M, 4, 0, 0}},
        {2, {1961, 1962, 1963, 1964, 1965}, {3, 5, M, 6, 0}},
        {10, {1961, 1962, 1963, 1964, 1965}, {1, M, M, 6, 0}},
        {11, {1961, 1962, 1963, 1964, 1965}, {1.5, M, M, 0, 0}},
        {11, {1961, 1962, 1963, 1964, 1965}, {1.5, M, M, 0, 1}, true},
        {12, {1961, 1961 + m, 1961 + 2 * m, 1961 + 3 * m, 1961 + 4 * m}, {2, M, M, 0, 0}},
        {13, {1961, 1961 + m, 1961 + 2 * m, 1961 + 3 * m, 1961 + 4 * m}, {3, M, M, 6, 0}},
        {31, {1961, 1961 + 1.0 / 31, 1961 + 2.0 / 31, 1961 + 3.0 / 31, 1961 + 4.0 / 31},
         {2, M, M, 0, 0}},
        {80, {1961, 1961 + m, 1961 + 2 * m, 1961 + 3 * m, 1961 + 4 * m}, {1, M, M, 6, 0}},
        {81, {1961, 1961 + m, 1961 + 2 * m, 1961 + 3 * m, 1961 + 4 * m}, {1.5, M, M, 0, 0}},
        // Running sums over complete nodes: (2,3), -, -, (2,9), (2,9).
        {18, {2, M, M, 2, 2}, {3, M, M, 9, 9}},
        // Range of both columns: min 0, max 6.
        {44, {1961, 1962, 1963, 1964, 1965}, {0, 6, M, M, M}},
        {100, {1, 2, 3, 4, 5}, {2, M, M, 0, 0}},
        {7, {1961, 1962, 1963, 1964, 1965}, {3, M, M, 6, 0}},
    };
    for (const auto& c : cases) {
        RatiosOne_00 = c.ratiosOne;
        Series src = Make(1961, xs, ys, 1961);
        Series out = nullptr;
        ASSERT_TRUE(FrontaNaRokyUpr(c.kind, src, out)) << int(c.kind);
        ExpectValues(c.wantX, Xs(out), "kind " + std::to_string(c.kind) + " X");
        ExpectValues(c.wantY, Ys(out), "kind " + std::to_string(c.kind) + " Y");
        EXPECT_EQ(out->X, c.kind >= 100 ? 1 : 1961);
        EXPECT_EQ(out->Y, 0.1);
        EXPECT_EQ(out->Index, 5);
        ExpectValues(xs, Xs(src), "source kept");
        ZrusFrontu(out);
        ZrusFrontu(src);
    }
    RatiosOne_00 = false;

    // Cumulative deviations: (1, 2), (1, 2) gives q = 2 and 0 at both nodes.
    Series src = Make(1961, {1, 1}, {2, 2}, 1961);
    Series out = nullptr;
    ASSERT_TRUE(FrontaNaRokyUpr(21, src, out));
    ExpectValues({0, 0}, Ys(out), "kind 21");
    ZrusFrontu(src);
    // (1, 2), missing, (2, 3): q = (10/3)/1.5 = 20/9; S = 2/9, then 2/9 + 40/9 - 3 = 15/9.
    src = Make(1961, {1, M, 2}, {2, 5, 3}, 1961);
    ASSERT_TRUE(FrontaNaRokyUpr(21, src, out)); // the old result is freed
    ExpectValues({1961, 1962, 1963}, Xs(out), "kind 21 X");
    ExpectValues({-2.0 / 9, M, -15.0 / 9}, Ys(out), "kind 21 Y");
    // With K = 273.2 (kind 90, monthly labels): q = 276.5333/274.7.
    ASSERT_TRUE(FrontaNaRokyUpr(90, src, out));
    const double q = (273.2 + 10.0 / 3) / (273.2 + 1.5);
    const double s1 = 274.2 * q - 275.2, s3 = s1 + 275.2 * q - 276.2;
    ExpectValues({1961, 1961 + m, 1961 + 2 * m}, Xs(out), "kind 90 X");
    ExpectValues({-s1, M, -s3}, Ys(out), "kind 90 Y");
    ZrusFrontu(out);

    // Source and result one variable: the source is replaced.
    ASSERT_TRUE(FrontaNaRokyUpr(100, src, src));
    ExpectValues({1, 2, 3}, Xs(src), "in place");
    ZrusFrontu(src);
    // A null source gives a null result, freeing the old one.
    out = Make(1961, {1});
    EXPECT_FALSE(FrontaNaRokyUpr(1, nullptr, out));
    EXPECT_EQ(out, nullptr);
}
