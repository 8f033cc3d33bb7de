// The bivariate test against numbers computed independently in python: the
// statistic from its published formula, and the shift, slope and intercepts
// from an ordinary least-squares fit of Y = b + c X + delta [i > k0].

#include "homogeneity/bivariate.h"

#include "core/errors.h"
#include "homogeneity/computation_status.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

std::vector<ValuePair> Fixture() {
    const double x[] = {10.0, 11.2, 9.7, 10.5, 10.9, 9.9, 10.3, 11.0, 10.1, 10.6, 10.8, 9.8};
    const double y[] = {12.1, 13.0, 11.9, 12.6, 13.2, 12.0, 13.4, 14.3, 13.1, 13.9, 14.0, 12.8};
    std::vector<ValuePair> p;
    for (int i = 0; i < 12; ++i) p.push_back({x[i], y[i]});
    return p;
}

} // namespace

TEST(Bivariate, FixtureMatchesIndependentFit) {
    BivariateComputation c;
    BivariateCompute(Fixture(), true, c);
    EXPECT_EQ(c.K0, 6);
    EXPECT_NEAR(c.RawStatistic[1], 4.095799849517709, 1e-10);
    EXPECT_NEAR(c.T0, 11.20361595275331, 1e-9);
    EXPECT_NEAR(c.Amount, 1.0483372921615268, 1e-10);
    EXPECT_NEAR(c.C, 1.0249406175770546, 1e-10);
    EXPECT_NEAR(c.B, 1.841448931117872, 1e-9);
    EXPECT_NEAR(c.B2, 2.8897862232793985, 1e-9);
    EXPECT_FALSE(c.ZeroVariance);
    // The standardised pass gives the same statistic up to rounding.
    ASSERT_EQ(c.Statistic.size(), 11u);
    for (size_t i = 0; i < 11; ++i) EXPECT_NEAR(c.Statistic[i], c.RawStatistic[i], 1e-9);
}

TEST(Bivariate, StatisticIgnoresLinearRescaling) {
    std::mt19937 rng(7);
    std::normal_distribution<double> g;
    std::vector<ValuePair> p, scaled;
    for (int i = 0; i < 40; ++i) {
        const double x = 10 + g(rng), y = 2 + 0.8 * x + 0.3 * g(rng) + (i >= 25 ? 0.6 : 0.0);
        p.push_back({x, y});
        scaled.push_back({3 * x - 7, 0.5 * y + 100});
    }
    BivariateComputation a, b;
    BivariateCompute(p, true, a);
    BivariateCompute(scaled, true, b);
    EXPECT_EQ(a.K0, b.K0);
    EXPECT_NEAR(a.T0, b.T0, 1e-8);
    EXPECT_NEAR(b.Amount, 0.5 * a.Amount, 1e-9);
}

TEST(Bivariate, ConstantReferenceHasNoShiftAndNoNaN) {
    // Sxx = 0: K(i) = 0 at every split; the shift must be 0, not a NaN.
    std::vector<ValuePair> p;
    for (int i = 0; i < 10; ++i) p.push_back({5.0, double(i % 3) + (i > 5 ? 2 : 0)});
    BivariateComputation c;
    BivariateCompute(p, true, c);
    EXPECT_TRUE(c.ZeroVariance);
    EXPECT_EQ(c.Amount, 0.0);
    EXPECT_EQ(c.T0, 0.0);
    EXPECT_EQ(c.K0, 0);
    EXPECT_TRUE(std::isfinite(c.B) && std::isfinite(c.B2) && std::isfinite(c.C));
    for (double d : c.Shift) EXPECT_EQ(d, 0.0);
}

TEST(Bivariate, CollinearPairsGiveNoChange) {
    std::vector<ValuePair> p;
    for (int i = 0; i < 10; ++i) p.push_back({double(i * i % 7), 1.0 + 2.0 * (i * i % 7)});
    BivariateComputation c;
    BivariateCompute(p, true, c);
    EXPECT_EQ(c.K0, 0);
    EXPECT_EQ(c.T0, 0.0);
}

TEST(Bivariate, CriticalValueHeldFrom100) {
    // python3 from the polynomial.
    EXPECT_NEAR(CritValBivar95(10), 6.895736992, 1e-9);
    EXPECT_NEAR(CritValBivar95(50), 9.010251552, 1e-9);
    EXPECT_NEAR(CritValBivar95(100), 9.305686252, 1e-9);
    EXPECT_NEAR(CritValBivar95(200), 9.305686252, 1e-9);
}

namespace {

// Annual pairs (reference, candidate) of 30 years from 1961: a reference
// with noise of one decimal and a candidate made from it.
Series MadePairs(const std::function<double(int, double)>& candidate) {
    SeriesCursor c;
    Vytvor(30, ValuePair{1961, 1961}, c);
    Series s = c.Current;
    for (int i = 0; i < 30; ++i) {
        const double ref = 10.0 + 0.1 * ((i * 37) % 23);
        Vloz(i + 1, ValuePair{ref, candidate(i, ref)}, c);
    }
    return s;
}

class BivariateRun : public testing_support::HomeTest {
protected:
    void TearDown() override {
        ZrusFrontu(series);
        ZrusFrontu(tv);
        HomeTest::TearDown();
    }
    Workspace ws;
    Series series = nullptr;
    Series tv = nullptr;
};

} // namespace

// A candidate that has no step relative to its reference (constant, or on a
// straight line in it but for rounding) gives its reason: no year, no
// statistic, no shift, nothing to plot, and details without a regression
// after a change that is not there. A candidate with a step keeps its
// change and both intercepts.
TEST_F(BivariateRun, CandidateWithoutStepGivesItsReason) {
    ws.InteractiveRun = false;
    ws.SeriesMode = 2;
    struct Case {
        std::string name;
        std::function<double(int, double)> candidate;
        std::string reason;
        std::string dependence;  // the regression line of the details
    };
    const std::vector<Case> cases = {
        {"constant candidate", [](int, double) { return 7.5; }, NoSpreadReason("the candidate series"),
         "   where B = 7.5000; c = 0.0000 ;"},
        {"candidate on a line of the reference", [](int, double r) { return 1.0 + 2.0 * r; },
         NoSpreadReason("the residuals"), "   where B = 1.0000; c = 2.0000 ;"},
        {"candidate a tenth of the reference", [](int, double r) { return r / 10.0; },
         NoSpreadReason("the residuals"), "   where B = 0.0000; c = 0.1000 ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZrusFrontu(series);
        series = MadePairs(c.candidate);
        BivariateResults r;
        EXPECT_EQ(BivariateTest(series, r, tv, ws), TestOutcome::Done);
        EXPECT_EQ(r.NoResult, c.reason);
        EXPECT_EQ(r.ChangeYear, 0.0);
        EXPECT_EQ(r.ToValue, 0.0);
        EXPECT_EQ(r.ChangeAmount, 0.0);
        EXPECT_EQ(r.N, 30);
        EXPECT_EQ(tv, nullptr);
        ASSERT_GE(r.Lines.size(), 3u);
        EXPECT_EQ(r.Lines.front(), " Bivariate Test");
        EXPECT_NE(std::find(r.Lines.begin(), r.Lines.end(), c.dependence), r.Lines.end());
        EXPECT_NE(std::find(r.Lines.begin(), r.Lines.end(), c.reason), r.Lines.end());
        for (const std::string& line : r.Lines) EXPECT_EQ(line.find("after change"), std::string::npos) << line;
        EXPECT_EQ(ws.ResultLines, r.Lines);
    }
    // A step with noise: the change, its shift and the intercepts on both
    // sides of it.
    ZrusFrontu(series);
    series = MadePairs([](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0) + 0.3 * ((i * 11) % 7) / 7.0; });
    BivariateResults r;
    EXPECT_EQ(BivariateTest(series, r, tv, ws), TestOutcome::Done);
    EXPECT_EQ(r.NoResult, "");
    EXPECT_EQ(r.ChangeYear, 1976.0);
    EXPECT_NEAR(r.ChangeAmount, 3.0, 0.3);
    EXPECT_NE(tv, nullptr);
    EXPECT_TRUE(std::any_of(r.Lines.begin(), r.Lines.end(),
                            [](const std::string& l) { return l.rfind("   after change B = ", 0) == 0; }));
    // Nothing was logged: the reasons are in the results.
    EXPECT_EQ(testing_support::ReadFile(HomePath("errors.log", ws)), "");
}
