// The Easterling and Peterson recursion against brute force: the residual
// sums from prefix sums against direct line fits, the best split of a
// segment against refitting both parts at every split, the pooled t against
// the statistics library's t-test, and the listed lines of a series with a
// known step.

#include "homogeneity/easterling.h"

#include "core/stat_tests.h"
#include "series_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Vec = std::vector<double>;

// The seed fixes the sequence, so every run draws the same series around level.
Vec RandomSeries(int n, double level, double spread, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise(0.0, spread);
    Vec v(static_cast<size_t>(n));
    for (double& x : v) x = level + noise(gen);
    return v;
}

// Best split the long way: both lines refitted for every candidate.
EasterlingPeriod BruteSegment(const Vec& v, int a, int b) {
    EasterlingPeriod best;
    // Positions are 1-based and inclusive, as the slice below, v.begin() + (a - 1) to v.begin() +
    // b, shows. rss1 is the residual sum of one line over the whole segment.
    const double rss1 = Regr(v, a, b);
    double minimum = 0.0;
    // This gives b - a - 7 candidates, the count the fast version's u must have.
    for (int d = a + 4; d <= b - 4; ++d) {
        const double rss2 = Regr(v, a, d) + Regr(v, d + 1, b);
        // Best == 0 means no candidate has been seen yet, so the first split is taken whatever its
        // sum and no fixed starting minimum is needed. With strict <, the earliest of equal minima
        // wins.
        if (best.Best == 0 || rss2 < minimum) {
            minimum = rss2;
            // Best holds the first position of the second part, not the last of the first.
            best.Best = d + 1;
        }
    }
    best.Start = a;
    best.End = b;
    // The drop from one line to two is taken over 3 degrees of freedom and set against the
    // two-line sum over b - a - 3. For a = 1 and b = 20, that divisor is 16.
    best.U = ((rss1 - minimum) / 3.0) / (minimum / (b - a - 3));
    Series part = series_builders::Make(1900, Vec(v.begin() + (a - 1), v.begin() + b));
    double F = 0, T = 0;
    int32_t df1 = 0, df2 = 0;
    std::string text;
    // best.Best - a + 1 moves the split into the part's own positions: a = 5 and Best = 12 give 8.
    TTest(1, part, best.Best - a + 1, F, T, df1, df2, text);
    ZrusFrontu(part);
    best.T = T;
    return best;
}

TEST(Easterling, PrefixSumsGiveTheDirectResidualSums) {
    // Large units too: the Nile flows times 100 are series of order 1e5.
    for (double level : {0.0, 10.0, 1.0e5}) {
        // At level 0 the spread is 1; otherwise it is a tenth of the level, so the largest case is
        // noise of 1e4 around 1e5.
        const Vec v = RandomSeries(300, level, level == 0.0 ? 1.0 : level / 10.0, 7);
        std::mt19937 gen(3);
        for (int trial = 0; trial < 50; ++trial) {
            int a = 1 + int(gen() % 280);
            // b is at least a + 9, so each segment holds ten or more values and at least two
            // candidate splits. It stays within 300 because a is at most 280.
            int b = a + 9 + int(gen() % std::max(1, 300 - a - 9));
            if (b > 300) b = 300;
            std::vector<double> u;
            EasterlingPeriod fast;
            ASSERT_TRUE(FindInh(v, a, b, fast, &u));
            const EasterlingPeriod brute = BruteSegment(v, a, b);
            EXPECT_EQ(fast.Best, brute.Best) << "level " << level << " a " << a << " b " << b;
            EXPECT_NEAR(fast.U, brute.U, 1e-6 * std::max(1.0, std::fabs(brute.U)));
            EXPECT_NEAR(fast.T, brute.T, 1e-9 * std::max(1.0, std::fabs(brute.T)));
            EXPECT_EQ(int(u.size()), b - a - 7);
        }
    }
}

// Ten values give no periods at all and a FirstPeriod of -1. Eleven give exactly one period,
// covering positions 1 to 11.
TEST(Easterling, TenValuesAreNotTestedElevenAre) {
    EasterlingOptions options;
    options.ShowAll = true;
    options.Axis.FirstYear = 1961;
    EasterlingComputation out;
    EasterlingCompute(RandomSeries(10, 5, 1, 1), options, out);
    EXPECT_TRUE(out.TooShort);
    EXPECT_TRUE(out.Periods.empty());
    EXPECT_EQ(out.FirstPeriod, -1);

    EasterlingCompute(RandomSeries(11, 5, 1, 1), options, out);
    EXPECT_FALSE(out.TooShort);
    ASSERT_EQ(out.Periods.size(), 1u);
    EXPECT_EQ(out.FirstPeriod, 0);
    EXPECT_EQ(out.Periods[0].Start, 1);
    EXPECT_EQ(out.Periods[0].End, 11);
}

TEST(Easterling, AStepIsFoundAndMarkedTwice) {
    Vec v = RandomSeries(60, 10.0, 0.3, 11);
    for (size_t i = 30; i < v.size(); ++i) v[i] += 3.0;  // step at position 31
    EasterlingOptions options;
    options.Axis.FirstYear = 1941;
    EasterlingComputation out;
    EasterlingCompute(v, options, out);
    ASSERT_GE(out.FirstPeriod, 0);
    const EasterlingPeriod& whole = out.Periods[size_t(out.FirstPeriod)];
    EXPECT_EQ(whole.Start, 1);
    EXPECT_EQ(whole.End, 60);
    // The step starts at index 30, which is position 31. The line's year is 1941 + 31 - 1 = 1971,
    // and the period runs from 1941 to 1941 + 59 = 2000.
    EXPECT_EQ(whole.Best, 31);
    EXPECT_TRUE(whole.Significant());
    EXPECT_EQ(whole.Line.substr(0, 9), "1971 <<(1");
    EXPECT_NE(whole.Line.find("(1941-2000) (60);"), std::string::npos) << whole.Line;
    // Only significant lines are listed without ShowAll.
    for (const EasterlingPeriod& p : out.Periods) EXPECT_TRUE(p.Significant()) << p.Line;
}

TEST(Easterling, LargeUnitsStillSplit) {
    // Residual sums far above any fixed starting minimum.
    Vec v = RandomSeries(100, 1.0e7, 1.0e6, 5);
    // Values are of order 1e7 with a 5e6 step at position 51, and the line's year is 1871 + 50 =
    // 1921.
    for (size_t i = 50; i < v.size(); ++i) v[i] += 5.0e6;
    EasterlingOptions options;
    options.Axis.FirstYear = 1871;
    EasterlingComputation out;
    EasterlingCompute(v, options, out);
    ASSERT_GE(out.FirstPeriod, 0);
    EXPECT_EQ(out.Periods[size_t(out.FirstPeriod)].Best, 51);
    EXPECT_EQ(out.Periods[size_t(out.FirstPeriod)].Line.substr(0, 4), "1921");
}

TEST(Easterling, ShowAllListsEverySegmentOfElevenOrMore) {
    const Vec v = RandomSeries(120, 0.0, 1.0, 21);
    EasterlingOptions options;
    options.ShowAll = true;
    options.Axis.FirstYear = 1900;
    EasterlingComputation out;
    EasterlingCompute(v, options, out);
    // Every listed segment has at least 11 values, and the lines are sorted.
    ASSERT_FALSE(out.Periods.empty());
    for (size_t i = 0; i < out.Periods.size(); ++i) {
        EXPECT_GE(out.Periods[i].End - out.Periods[i].Start, 10);
        if (i > 0) {
            // Lines are ordered as plain strings, not by position.
            EXPECT_LE(out.Periods[i - 1].Line, out.Periods[i].Line);
        }
    }
    // The segments tile down: the whole series is one of them.
    EXPECT_EQ(out.Periods[size_t(out.FirstPeriod)].End - out.Periods[size_t(out.FirstPeriod)].Start, 119);
}

TEST(Easterling, MonthlyTimesKeepPositionsApart) {
    Vec v = RandomSeries(48, 0.0, 0.2, 9);
    for (size_t i = 24; i < v.size(); ++i) v[i] += 2.0;
    EasterlingOptions options;
    options.Axis.FirstYear = 1961;
    options.Axis.StepsPerYear = 12;
    // Two values were removed before gap-free position 10.
    for (int p = 1; p <= 48; ++p) options.Axis.FullPositions.push_back(p < 10 ? p : p + 2);
    EasterlingComputation out;
    EasterlingCompute(v, options, out);
    ASSERT_GE(out.FirstPeriod, 0);
    const EasterlingPeriod& whole = out.Periods[size_t(out.FirstPeriod)];
    EXPECT_EQ(whole.Best, 25);                            // a position, not a time
    EXPECT_DOUBLE_EQ(options.Axis.Time(25), 1961 + 26.0 / 12.0);
    EXPECT_DOUBLE_EQ(options.Axis.Time(48), 1961 + 49.0 / 12.0);
    EXPECT_EQ(whole.Line.substr(0, 7), "1963.17") << whole.Line;
}

TEST(Easterling, TheStopRequestEndsTheRecursion) {
    EasterlingOptions options;
    options.ShowAll = true;
    int asked = 0;
    // The first ask answers no and every later ask answers yes, so only the whole-series period is
    // listed before the stop.
    options.Stop = [&] { return ++asked > 1; };
    EasterlingComputation out;
    EasterlingCompute(RandomSeries(200, 0, 1, 2), options, out);
    EXPECT_TRUE(out.Interrupted);
    EXPECT_EQ(out.Periods.size(), 1u);
}

TEST(Easterling, TestedValuesByMode) {
    struct Case { uint8_t mode; double x, y; bool ones; double expected; };
    // For x = 2 and y = 5, modes 0 and 3 give 2, modes 1, 11 and 31 give 3, mode 2 gives 2.5 and
    // mode 4 gives 5. Zeros give 0 in modes 12 and 32, but 1 in mode 2 when ones is set.
    const Case cases[] = {
        {0, 2, 5, false, 2},  {3, 2, 5, false, 2},   {1, 2, 5, false, 3},  {11, 2, 5, false, 3},
        {31, 2, 5, false, 3}, {2, 2, 5, false, 2.5}, {12, 0, 5, false, 0}, {32, 0, 0, false, 0},
        {2, 0, 0, true, 1},   {4, 2, 5, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EasterlingTestedValue(c.mode, c.x, c.y, c.ones), c.expected) << int(c.mode);
}

TEST(Easterling, PeriodLinesWriteEveryYearWithItsDigits) {
    EasterlingOptions o;
    o.Axis.StepsPerYear = 1;
    EasterlingPeriod p;
    p.Start = 1;
    p.End = 40;
    p.Best = 21;
    p.U = 3.0;
    p.T = 2.5;
    p.Critical = 2.1;
    struct Case { int32_t first; const char* head; const char* period; };
    // The head year is FirstYear + Best - 1, for example -1020 + 20 = -1000, and the end year is
    // FirstYear + 39. Year 25 is padded to "0025".
    const Case cases[] = {
        {1951, "1971 <<", "(1951-1990) (40);"},
        {-1020, "-1000 <<", "(-1020--981) (40);"},
        {9990, "10010 <<", "(9990-10029) (40);"},
        {5, "0025 <<", "(0005-0044) (40);"},
    };
    for (const Case& c : cases) {
        o.Axis.FirstYear = c.first;
        const std::string line = EasterlingPeriodLine(o, p);
        EXPECT_EQ(line.rfind(c.head, 0), 0u) << line;
        EXPECT_NE(line.find(c.period), std::string::npos) << line;
        // No 'E' allowed means no year may be printed in exponent form.
        EXPECT_EQ(line.find('E'), std::string::npos) << line;
    }
    // A date series: day 60 is 1 March 2005.
    o.Axis.FirstYear = 60;
    o.Axis.Dates = true;
    o.Axis.FirstDateValue = 38412.0;
    o.Axis.FirstDateDay = 60;
    const std::string dated = EasterlingPeriodLine(o, p);
    // Best 21 is 20 days after 1 March, and End 40 is 39 days after it, which is 9 April.
    EXPECT_EQ(dated.rfind("05/03/21 <<(05/03/01-05/04/09) (40);", 0), 0u) << dated;
    EXPECT_EQ(EasterlingOverviewLine(dated).rfind("05/03/21 <, (05/03/01-05/04/09);", 0), 0u);
}

TEST(Easterling, OverviewLineKeepsYearMarkPeriodAndBothValues) {
    struct Case { std::string line, expected; };
    // A marked line keeps "<," while an unmarked one turns its year and blank mark into " 1971
    // ,". The count is dropped, and U and T are kept with their widths.
    const Case cases[] = {
        {"1971 <<(1941-2000) (60); U=  45.12; T=  12.30; (2.01)", "1971 <, (1941-2000);  45.12,  12.30;"},
        {"1971 <  (1941-2000) (60); U=   3.12; T=   1.50; (2.01)", " 1971  , (1941-2000);   3.12,   1.50;"},
        // A count of three digits leaves its blank, as it always has; four
        // digits go whole instead of leaving "(" and a digit behind.
        {"1971 <<(1941-2140) (200); U=  45.12; T=  12.30; (2.01)", "1971 <, (1941-2140) ;  45.12,  12.30;"},
        {"1971 <<(1941-3140) (1200); U=  45.12; T=  12.30; (2.01)", "1971 <, (1941-3140) ;  45.12,  12.30;"},
        // Years beyond four digits keep their digits.
        {"-1200 <<(-1500-9999) (1200); U=  45.12; T=  12.30; (2.01)",
         "-1200 <, (-1500-9999) ;  45.12,  12.30;"},
    };
    for (const Case& c : cases) EXPECT_EQ(EasterlingOverviewLine(c.line), c.expected) << c.line;
}

}  // namespace
