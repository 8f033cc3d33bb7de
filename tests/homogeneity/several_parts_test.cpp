// Regression for several parts: the exact search against every split in
// enumeration order, the reduction of parts on short series, the fixed
// two-part split around a year, and the curves and lines of the result.

#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"
#include "homogeneity/several_parts.h"
#include "core/stat_test_util.h"
#include "test_support.h"

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::HomeTest;
using platform::Answer;

// Every split in the order of the full enumeration (the last break moving
// fastest); the first strictly smaller total wins, failed fits never do.
PartsSplit BruteForce(const PartsProblem& p, int32_t parts) {
    const int32_t N = int32_t(p.Y.size()), L = p.MinLength, o = parts - 1;
    PartsSplit best;
    best.Total = std::numeric_limits<double>::infinity();
    std::vector<int32_t> P(size_t(parts) + 1);
    P[0] = 1;
    P[size_t(parts)] = N + 1;
    for (int32_t k = 1; k <= o; ++k) P[size_t(k)] = 1 + k * L;
    if (N < parts * L) return best;
    while (true) {
        double total = 0.0;
        for (int32_t k = 0; k < parts; ++k) total += PartCost(p, P[size_t(k)], P[size_t(k) + 1]);
        // Totals that differ by rounding alone are one total.
        if (std::isfinite(total) && (!best.Found || total < best.Total - 1e-9 * (1.0 + std::fabs(best.Total)))) {
            best.Total = total;
            best.P = P;
            best.Found = true;
        }
        int32_t k = o;
        while (k >= 1 && P[size_t(k)] + 1 > N + 1 - (o - k + 1) * L) --k;
        if (k < 1) break;
        ++P[size_t(k)];
        for (int32_t l = k + 1; l <= o; ++l) P[size_t(l)] = P[size_t(l - 1)] + L;
    }
    return best;
}

class SeveralPartsSearch : public ::testing::Test {
protected:
    void SetUp() override { Missing_Values = -999.0; }
};

TEST_F(SeveralPartsSearch, AgreesWithEverySplitEnumerated) {
    struct Case { int32_t n, parts, minLength, degree; bool pairs; bool gaps; double huge; };
    const std::vector<Case> cases = {
        {15, 2, 3, 0, false, false, 0}, {23, 3, 3, 1, false, false, 0}, {31, 3, 5, 1, false, true, 0},
        {26, 4, 2, 0, false, true, 0},  {24, 3, 4, 2, false, false, 0}, {30, 2, 5, 3, false, true, 0},
        {22, 3, 3, 1, true, false, 0},  {25, 2, 4, 2, true, true, 0},   {20, 3, 4, 0, true, false, 0},
        // A value so big that a line through it overflows the sums unless
        // its part starts late: those splits fail and must not win.
        {30, 2, 5, 1, false, false, 1e34}, {24, 3, 4, 2, false, false, 1e30},
        // One and two parts of a mean or a line take the search without rows.
        {40, 1, 5, 1, false, false, 0}, {41, 2, 5, 1, false, true, 0}, {37, 2, 4, 0, true, true, 0},
        {12, 2, 6, 1, false, false, 0},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        std::mt19937 gen(seed++);
        std::normal_distribution<double> noise(0.0, 1.0);
        PartsProblem p;
        p.Degree = c.degree;
        p.MinLength = c.minLength;
        for (int32_t i = 0; i < c.n; ++i) {
            const double level = i < c.n / 3 ? 10.0 : (i < 2 * c.n / 3 ? 12.5 : 11.0);
            p.Y.push_back(level + 0.05 * i + noise(gen));
            if (c.pairs) p.X.push_back(5.0 + 3.0 * noise(gen));
        }
        if (c.gaps) {
            p.Y[3] = Missing_Values;
            p.Y[size_t(c.n - 4)] = Missing_Values;
            if (c.pairs) p.X[7] = Missing_Values;
        }
        if (c.huge != 0.0) p.Y[19] = c.huge;
        const PartsSplit brute = BruteForce(p, c.parts);
        const PartsSplit fast = BestSplit(p, 1, c.parts);
        const std::string name = "n=" + std::to_string(c.n) + " parts=" + std::to_string(c.parts) +
                                 " degree=" + std::to_string(c.degree) + (c.pairs ? " pairs" : "");
        ASSERT_EQ(fast.Found, brute.Found) << name;
        if (!brute.Found) continue;
        EXPECT_EQ(fast.P, brute.P) << name;
        EXPECT_NEAR(fast.Total, brute.Total, 1e-8 * (1.0 + brute.Total)) << name;
        if (c.huge != 0.0) {
            EXPECT_GE(brute.P[1], 11) << name;
        }
    }
}

TEST_F(SeveralPartsSearch, TiesGoToTheFirstSplitEnumerated) {
    // A constant series fits every split exactly; a series mirrored about
    // its middle has mirrored best splits of equal total.
    PartsProblem flat;
    flat.Y.assign(20, 0.7);
    flat.Degree = 0;
    flat.MinLength = 4;
    const PartsSplit f = BestSplit(flat, 1, 3);
    EXPECT_EQ(f.P, (std::vector<int32_t>{1, 5, 9, 21}));

    PartsProblem mirrored;
    mirrored.Y = {0, 0, 0, 5, 5, 5, 5, 5, 0, 0, 0};
    mirrored.Degree = 0;
    mirrored.MinLength = 2;
    const PartsSplit m = BestSplit(mirrored, 1, 2);
    EXPECT_EQ(m.P, BruteForce(mirrored, 2).P);
    EXPECT_EQ(m.P, (std::vector<int32_t>{1, 4, 12}));
}

TEST_F(SeveralPartsSearch, CountsAndStops) {
    EXPECT_EQ(CountSplits(100, 3, 5), 3741.0);
    EXPECT_EQ(CountSplits(30, 3, 5), 136.0);
    EXPECT_EQ(CountSplits(20, 4, 5), 1.0);
    EXPECT_EQ(CountSplits(12, 3, 5), 0.0);

    PartsProblem p;
    for (int i = 0; i < 200; ++i) p.Y.push_back(std::sin(i * 0.3));
    p.Degree = 2;
    int asked = 0;
    const PartsSplit s = BestSplit(p, 1, 3, [&] { return ++asked > 5; });
    EXPECT_TRUE(s.Interrupted);
    EXPECT_FALSE(s.Found);
}

class SeveralParts : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Dec_Places = 1;
    }
    void TearDown() override {
        ZrusFrontu(series);
        HomeTest::TearDown();
    }
    bool Has(const std::string& line) const {
        return std::find(r.Lines.begin(), r.Lines.end(), line) != r.Lines.end();
    }
    static std::vector<double> Xs(Series s) { return stat_test::Xs(s); }
    Series series = nullptr;
    PartsResult r;
};

TEST_F(SeveralParts, ShortSeriesGetFewerParts) {
    struct Case { int32_t n, parts; int32_t used; const char* positions; bool line; };
    const std::vector<Case> cases = {
        {20, 5, 4, "(1)-6-11-16-(20)", true},
        {12, 5, 2, nullptr, true},
        {30, 0, 1, "(1)-(30)", false},   // no parts asked: one fit of the whole series
        {8, 2, 1, "(1)-(8)", true},
    };
    for (const Case& c : cases) {
        std::vector<double> v;
        for (int i = 0; i < c.n; ++i) v.push_back(10 + (i % 7) * 0.3 + (i > c.n / 2 ? 1.0 : 0.0));
        series = stat_test::MakeSeries(v);
        PartsOptions o;
        o.Parts = c.parts;
        o.MinValues = 5;
        o.Degree = 1;
        ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done) << c.n;
        EXPECT_EQ(r.Parts, c.used) << c.n;
        EXPECT_EQ(Has(" Number of parts changed due to short lenght of series to: " + std::to_string(c.used)), c.line)
            << c.n;
        if (c.positions) {
            EXPECT_EQ(r.PositionsText, c.positions) << c.n;
            EXPECT_TRUE(Has(std::string(" Best Solution: ") + c.positions)) << c.n;
        }
        ZrusFrontu(series);
    }
}

TEST_F(SeveralParts, TraceLinesFollowTheEnumerationAndAreBounded) {
    std::vector<double> v;
    for (int i = 0; i < 30; ++i) v.push_back(10 + std::sin(i));
    series = stat_test::MakeSeries(v);
    PartsOptions o;
    o.Parts = 3;
    o.MinValues = 5;
    o.TraceLines = 1000;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    std::vector<std::string> trace;
    for (const auto& l : r.Lines)
        if (l.rfind(". Positions: ", 0) == 0) trace.push_back(l);
    ASSERT_EQ(trace.size(), 136u);
    EXPECT_EQ(trace.front().rfind(". Positions: (1)-6-11-(30)  (S_e: ", 0), 0u);
    EXPECT_EQ(trace.back().rfind(". Positions: (1)-21-26-(30)  (S_e: ", 0), 0u);

    o.TraceLines = 10;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    trace.clear();
    for (const auto& l : r.Lines)
        if (l.rfind(". Positions: ", 0) == 0) trace.push_back(l);
    EXPECT_EQ(trace.size(), 10u);
    EXPECT_TRUE(Has(". ... 126 further splits searched (not listed)"));
    EXPECT_EQ(r.Memo.end(), std::find_if(r.Memo.begin(), r.Memo.end(),
                                         [](const std::string& l) { return !l.empty() && l[0] == '.'; }));
}

TEST_F(SeveralParts, TheSummaryKeepsItsCoefficientsWhole) {
    // The summary gives the first 24 characters of a part's coefficients:
    // a line and a parabola at an ordinary scale and at 1e15, where each
    // coefficient is long. A cut falls between two of them, never inside one.
    for (const double base : {1.0, 1e15}) {
        for (const uint8_t degree : {uint8_t(1), uint8_t(2)}) {
            SCOPED_TRACE(testing::Message() << base << " degree " << int(degree));
            std::vector<double> v;
            for (int i = 0; i < 40; ++i)
                v.push_back(base * (123.456 + 7.89 * i - 0.0123 * i * i + (i < 20 ? 0.0 : 30.0) + std::sin(i)));
            series = stat_test::MakeSeries(v, 1961);
            PartsOptions o;
            o.Parts = 2;
            o.MinValues = 5;
            o.Degree = degree;
            ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
            std::smatch m;
            std::string rest = r.SummaryText;
            int parts = 0;
            while (std::regex_search(rest, m, std::regex("\\{[0-9]+-[0-9]+: ([^}]*)\\}"))) {
                ++parts;
                const std::string coefs = m[1].str();
                EXPECT_LE(coefs.size(), 24u) << coefs;
                EXPECT_TRUE(std::regex_match(coefs, std::regex("(-?[0-9]+\\.[0-9]+(E[+-][0-9]{4})?(, )?)+")))
                    << r.SummaryText;
                rest = m.suffix();
            }
            EXPECT_EQ(parts, 2) << r.SummaryText;
            ZrusFrontu(series);
        }
    }
}

TEST_F(SeveralParts, CurvesAndStatisticsOfTheBestSplit) {
    // A step of +3 after 20 values, a missing value in each part.
    std::vector<double> v;
    for (int i = 0; i < 40; ++i) v.push_back((i < 20 ? 10.0 : 13.0) + ((i * 3) % 5) * 0.1);
    v[5] = Missing_Values;
    v[30] = Missing_Values;
    series = stat_test::MakeSeries(v, 1961);
    PartsOptions o;
    o.Parts = 2;
    o.MinValues = 5;
    o.Degree = 0;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    EXPECT_EQ(r.PositionsText, "(1)-21-(40)");
    EXPECT_EQ(r.SummaryText.rfind("1981; (", 0), 0u);
    ASSERT_EQ(r.Coefficients.size(), 2u);
    double m1 = 0, m2 = 0;
    for (int i = 0; i < 20; ++i) if (i != 5) m1 += v[size_t(i)];
    for (int i = 20; i < 40; ++i) if (i != 30) m2 += v[size_t(i)];
    EXPECT_NEAR(r.Coefficients[0][0], m1 / 19, 1e-12);
    EXPECT_NEAR(r.Coefficients[1][0], m2 / 19, 1e-12);

    const std::vector<double> fitted = Xs(r.Series_.FittedValues.get());
    const std::vector<double> odd = Xs(r.Series_.AuxValues.get());
    const std::vector<double> even = Xs(r.Series_.AuxValues2.get());
    ASSERT_EQ(fitted.size(), 40u);
    ASSERT_EQ(odd.size(), 40u);
    EXPECT_EQ(fitted[5], Missing_Values);
    EXPECT_EQ(fitted[30], Missing_Values);
    EXPECT_NEAR(odd[0], m1 / 19, 1e-12);
    EXPECT_EQ(odd[25], Missing_Values);
    EXPECT_NEAR(even[25], m2 / 19, 1e-12);
    EXPECT_EQ(even[0], Missing_Values);
    EXPECT_TRUE(Has(" Number of cases: 38 (missing: 2), Degree of polynom: 0"));
}

TEST_F(SeveralParts, TwoMeansAroundAYear) {
    std::vector<double> v;
    for (int i = 0; i < 40; ++i) v.push_back(i < 14 ? 5.0 : 7.0);
    series = stat_test::MakeSeries(v, 1961);
    PartsOptions o;
    o.Mode = 10;
    o.Year = 1975;
    o.Period = 20;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    EXPECT_EQ(r.P, (std::vector<int32_t>{1, 15, 35}));
    EXPECT_TRUE(Has(" Solution for: (1)-15-(34)"));
    EXPECT_TRUE(Has("      > 1961-1974: 5.0000, "));
    EXPECT_TRUE(Has("      > 1975-1994: 7.0000, "));
    // Outside the two parts the curves are missing.
    EXPECT_EQ(Xs(r.Series_.FittedValues.get())[36], Missing_Values);

    // A period longer than the data is clipped at both ends of the series.
    for (int32_t period : {40, 1000000, std::numeric_limits<int32_t>::max()}) {
        o.Period = period;
        ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done) << period;
        EXPECT_EQ(r.P, (std::vector<int32_t>{1, 15, 41})) << period;
    }
    o.Period = 20;

    // A year outside the series leaves a part empty: refused with a message,
    // also at the ends of the number range, for annual and monthly steps.
    for (uint8_t seriesMode : {1, 11}) {
        o.SeriesMode = seriesMode;
        for (int32_t year : {1961, 1950, 2001, 2020, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max(), 1 << 30}) {
            o.Year = year;
            desk.expect("year of change", Answer::OK);
            EXPECT_EQ(kMNC_parts(series, o, r), PartsOutcome::Refused) << year;
            desk.advance(std::chrono::seconds(20));
        }
    }
    // A period of no values has no mean to compare.
    o.SeriesMode = 1;
    o.Year = 1975;
    for (int32_t period : {0, -5, std::numeric_limits<int32_t>::min()}) {
        o.Period = period;
        desk.expect("period", Answer::OK);
        EXPECT_EQ(kMNC_parts(series, o, r), PartsOutcome::Refused) << period;
        desk.advance(std::chrono::seconds(20));
    }
}

// A monthly series that starts in April (a part cut from a longer one):
// the year of change begins at its January, nine months after the start,
// and the period around it counts years of twelve months.
TEST_F(SeveralParts, TwoMeansOfAMonthlySeriesThatStartsInApril) {
    std::vector<double> v;
    // April 1961 .. March 1965; the months before 1963 (9 + 12 = 21) are 5.
    for (int i = 0; i < 48; ++i) v.push_back(i < 21 ? 5.0 : 7.0);
    series = stat_test::MakeSeries(v, 1961);
    series->X = 1961.25;
    PartsOptions o;
    o.Mode = 10;
    o.SeriesMode = 11;
    o.Year = 1963;
    o.Period = 1;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    EXPECT_EQ(r.P, (std::vector<int32_t>{10, 22, 34}));
    ASSERT_EQ(r.Coefficients.size(), 2u);
    EXPECT_NEAR(r.Coefficients[0][0], 5.0, 1e-12);
    EXPECT_NEAR(r.Coefficients[1][0], 7.0, 1e-12);
    // Positions 10 and 21 are January and December 1962, 22 and 33 January
    // and December 1963.
    // Numbers as monthly data print them.
    EXPECT_TRUE(Has("      > 1962-1962.92: 5, ")) << testing::PrintToString(r.Lines);
    EXPECT_TRUE(Has("      > 1963-1963.92: 7, "));
    // Two years on each side: from April 1961 (the first value) to December
    // 1964; periods longer than the data end at its ends.
    for (const auto& [period, want] : {std::pair{2, std::vector<int32_t>{1, 22, 46}},
                                       std::pair{1000000, std::vector<int32_t>{1, 22, 49}},
                                       std::pair{std::numeric_limits<int32_t>::max(), std::vector<int32_t>{1, 22, 49}}}) {
        o.Period = period;
        ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done) << period;
        EXPECT_EQ(r.P, want) << period;
    }
}

TEST_F(SeveralParts, TwoMeansOfAMonthlyPairWorkOnTheirDifferences) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 48; ++i) p.push_back({10.0, i < 24 ? 11.0 : 12.5});
    series = stat_test::MakePairSeries(p, 1961);
    PartsOptions o;
    o.Mode = 12;
    o.SeriesMode = 12;
    o.Year = 1963;
    o.Period = 24;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    ASSERT_EQ(r.Coefficients.size(), 2u);
    EXPECT_NEAR(r.Coefficients[0][0], 1.0, 1e-12);
    EXPECT_NEAR(r.Coefficients[1][0], 2.5, 1e-12);
}

// Parts over a gap are fitted on time: lines and parabolas in time with
// steps, missing values in between, are found at their steps with no
// residuals and with the coefficients of each piece on the positions of its
// part (the gap counted), annual and monthly from July.
TEST_F(SeveralParts, PartsOverAGapAreFittedOnTime) {
    struct Case {
        const char* name;
        uint8_t seriesMode;
        double first;
        int n, gapFrom, gapTo;  // 1-based positions missing
        int parts, degree;
        std::vector<int32_t> breaks;  // first positions of the parts
        double (*value)(int p);
        // Coefficients of each part on the positions within it.
        std::vector<std::vector<double>> coefficients;
        const char* summary;  // how the summary begins
    };
    const Case cases[] = {
        {"line +2 from 1971 without 1921-1940", 1, 1901, 100, 21, 40, 2, 1, {1, 71, 101},
         [](int p) { return p / 10.0 + (p >= 71 ? 2.0 : 0.0); }, {{0.0, 0.1}, {9.0, 0.1}}, "1971; ("},
        {"parabola +3 from 1971 without 1921-1940", 1, 1901, 100, 21, 40, 2, 2, {1, 71, 101},
         [](int p) { return 0.001 * p * p + (p >= 71 ? 3.0 : 0.0); }, {{0.0, 0.0, 0.001}, {7.9, 0.14, 0.001}},
         "1971; ("},
        {"three lines without 1951-1960", 1, 1901, 100, 51, 60, 3, 1, {1, 41, 71, 101},
         [](int p) { return 0.05 * p + (p >= 41 ? -1.0 : 0.0) + (p >= 71 ? 2.5 : 0.0); },
         {{0.0, 0.05}, {1.0, 0.05}, {5.0, 0.05}}, "1941, 1971; ("},
        {"monthly from July, +2 after 90 missing months", 11, 1961.5, 240, 61, 150, 2, 1, {1, 181, 241},
         [](int p) { return 10.0 + 0.01 * p + (p >= 181 ? 2.0 : 0.0); }, {{10.0, 0.01}, {13.8, 0.01}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v;
        for (int p = 1; p <= c.n; ++p) v.push_back(p >= c.gapFrom && p <= c.gapTo ? Missing_Values : c.value(p));
        series = stat_test::MakeSeries(v, c.first);
        PartsOptions o;
        o.Parts = c.parts;
        o.MinValues = 5;
        o.Degree = c.degree;
        o.SeriesMode = c.seriesMode;
        ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
        ASSERT_TRUE(r.Found);
        EXPECT_EQ(r.P, c.breaks);
        ASSERT_EQ(r.Coefficients.size(), c.coefficients.size());
        for (size_t k = 0; k < c.coefficients.size(); ++k) {
            ASSERT_EQ(r.Coefficients[k].size(), c.coefficients[k].size()) << k;
            for (size_t j = 0; j < c.coefficients[k].size(); ++j)
                EXPECT_NEAR(r.Coefficients[k][j], c.coefficients[k][j], 1e-8) << "part " << k << " b" << j;
        }
        EXPECT_NEAR(r.Se, 0.0, 1e-12);
        const std::vector<ValuePair> fitted = SeriesPairs(r.Series_.FittedValues.get());
        ASSERT_EQ(fitted.size(), size_t(c.n));
        for (int p = 1; p <= c.n; ++p) {
            const ValuePair f = fitted[size_t(p - 1)];
            if (v[size_t(p - 1)] == Missing_Values) {
                EXPECT_EQ(f.X, Missing_Values) << p;
                continue;
            }
            EXPECT_NEAR(f.X, v[size_t(p - 1)], 1e-8) << p;
            EXPECT_NEAR(f.Y, 0.0, 1e-8) << p;
        }
        if (c.summary) {
            EXPECT_EQ(r.SummaryText.rfind(c.summary, 0), 0u) << r.SummaryText;
        }
        // No residuals: no F made of rounding residue.
        bool fLine = false;
        for (const std::string& l : r.Lines)
            if (l.rfind("   F-test : ", 0) == 0) {
                fLine = true;
                EXPECT_EQ(l.rfind("   F-test : -  >?", 0), 0u) << l;
            }
        EXPECT_TRUE(fLine);
        ZrusFrontu(series);
    }
}

// A series without spread, or one that a single fit of the degree asked
// for describes without residuals, has no break: the reason instead of a
// best solution, no years, no number. A line searched with means and a
// noisy series still find their breaks.
TEST_F(SeveralParts, SeriesWithoutSpreadHasNoBreak) {
    struct Case {
        const char* name;
        std::vector<double> v;
        int parts, degree;
        bool pairs;
        const char* reason;  // nullptr: a break is found
    };
    const char* const flatReason = " Standard deviation of the series is zero - the test cannot be computed ";
    const char* const fitReason =
        " Standard deviation of the residuals of one fit of the whole series is zero - the test cannot be computed ";
    std::vector<double> flat(30, 5.0), gaps(30, 2.5), residue, line, noisy;
    gaps[3] = gaps[17] = Missing_Values;
    for (int i = 0; i < 30; ++i) {
        residue.push_back(i % 2 ? 0.3 : 0.1 + 0.2);
        line.push_back(1.0 + 0.3 * i);
        noisy.push_back(5.0 + std::sin(i * 1.3) + (i >= 15 ? 2.0 : 0.0));
    }
    const Case cases[] = {
        {"5.0, a line each", flat, 2, 1, false, flatReason},
        {"5.0, three means", flat, 3, 0, false, flatReason},
        {"2.5 with missing values", gaps, 2, 2, false, flatReason},
        {"0.3 and 0.1 + 0.2", residue, 2, 1, false, flatReason},
        {"pairs of a constant second series", flat, 2, 1, true, flatReason},
        {"a line searched with lines", line, 2, 1, false, fitReason},
        {"a line searched with parabolas", line, 3, 2, false, fitReason},
        {"a line searched with means", line, 2, 0, false, nullptr},
        {"noisy with a step", noisy, 2, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pairs) {
            std::vector<std::pair<double, double>> xy;
            for (size_t i = 0; i < c.v.size(); ++i) xy.push_back({3.0 + std::sin(double(i)), c.v[i]});
            series = stat_test::MakePairSeries(xy, 1961);
        } else {
            series = stat_test::MakeSeries(c.v, 1961);
        }
        PartsOptions o;
        o.Mode = c.pairs ? 2 : 0;
        o.Parts = c.parts;
        o.MinValues = 5;
        o.Degree = c.degree;
        ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
        if (!c.reason) {
            EXPECT_TRUE(r.Found);
            EXPECT_TRUE(r.NoResult.empty()) << r.NoResult;
            EXPECT_EQ(r.P.size(), size_t(c.parts) + 1);
            ZrusFrontu(series);
            continue;
        }
        EXPECT_EQ(r.NoResult, c.reason);
        EXPECT_FALSE(r.Found);
        EXPECT_TRUE(r.P.empty());
        EXPECT_TRUE(r.SummaryText.empty()) << r.SummaryText;
        EXPECT_TRUE(Has(c.reason));
        EXPECT_NE(std::find(r.Memo.begin(), r.Memo.end(), c.reason), r.Memo.end());
        for (const std::string& l : r.Lines) {
            EXPECT_EQ(l.find("Best Solution"), std::string::npos) << l;
            EXPECT_EQ(l.find("-999"), std::string::npos) << l;
        }
        ZrusFrontu(series);
    }
}

TEST_F(SeveralParts, ManyPartsOnAShortSeriesFinish) {
    std::vector<double> v;
    for (int i = 0; i < 100; ++i) v.push_back(std::sin(i * 0.37) * 3 + i * 0.01);
    series = stat_test::MakeSeries(v);
    PartsOptions o;
    o.Parts = 10;
    o.MinValues = 5;
    o.Degree = 1;
    ASSERT_EQ(kMNC_parts(series, o, r), PartsOutcome::Done);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.P.size(), 11u);
    EXPECT_GT(r.Splits, 1e10);
}

} // namespace
