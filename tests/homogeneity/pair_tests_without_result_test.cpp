// Series that the candidate/reference tests cannot test, through each of
// them: a constant candidate, one that is its reference plus a constant,
// the same but for one year, a step without noise, 1 to 5 values, only
// missing values. Each test gives its result or its reason; a test without
// result gives no time, no statistic and no amount. And the fits against
// time (Vincent's trend models, the two phases of Easterling and Peterson)
// put each value at its time when values are missing.

#include "core/copies.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/bivariate.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/easterling.h"
#include "homogeneity/pair_test_overviews.h"
#include "homogeneity/snht.h"
#include "homogeneity/vincent.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::HomeTest;

// Annual pairs (reference, candidate) from firstYear; NAN marks a missing
// candidate value.
Series PairSeries(double firstYear, const std::vector<double>& ref, const std::vector<double>& cand) {
    SeriesCursor c;
    Vytvor(int32_t(ref.size()), ValuePair{firstYear, firstYear}, c);
    Series s = c.Current;
    for (size_t i = 0; i < ref.size(); ++i)
        Vloz(int32_t(i + 1), ValuePair{ref[i], std::isnan(cand[i]) ? Missing_Values : cand[i]}, c);
    return s;
}

double Wobble(int i) { return 0.1 * ((i * 37) % 23); }

// A reference with its own noise and a candidate made from it.
struct Pair {
    std::string name;
    std::vector<double> ref, cand;
};

Pair Made(const std::string& name, int n, const std::function<double(int, double)>& cand) {
    Pair p{name, {}, {}};
    for (int i = 0; i < n; ++i) {
        p.ref.push_back(10.0 + Wobble(i));
        p.cand.push_back(cand(i, p.ref.back()));
    }
    return p;
}

// 30 years from 1961.
const Pair kPlusConstant = Made("reference plus 2.5", 30, [](int, double r) { return r + 2.5; });
const Pair kButOneYear = Made("reference plus 2.5 but one year", 30,
                              [](int i, double r) { return r + (i == 10 ? 4.0 : 2.5); });
const Pair kCleanStep = Made("reference plus a clean step of 3.0 from 1976", 30,
                             [](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0); });
const Pair kNoisyStep = Made("a step of 3.0 with noise", 30, [](int i, double r) {
    return r + (i >= 15 ? 3.0 : 0.0) + 0.3 * ((i * 11) % 7) / 7.0;
});

class PairTestsWithoutResult : public HomeTest {
protected:
    void TearDown() override {
        ZrusFrontu(series);
        ZrusFrontu(tv);
        HomeTest::TearDown();
    }
    void load(const Pair& p) {
        ZrusFrontu(series);
        series = PairSeries(1961, p.ref, p.cand);
    }
    Workspace own;  // the runs work on a workspace of their own, as the automation does
    Series series = nullptr;
    Series tv = nullptr;
};

const std::string kDifferences = NoSpreadReason("the differences");
const std::string kParts = NoSpreadReason("the parts");
const std::string kResiduals = NoSpreadReason("the residuals");

} // namespace

// The SNHT in its forms (differences) and the bivariate test: where there
// is no reason, the change lies at a year of the series; where there is
// one, there is no year, no statistic and no amount.
TEST_F(PairTestsWithoutResult, SnhtFormsAndBivariateGiveTheirResultOrTheirReason) {
    own.InteractiveRun = false;
    own.SeriesMode = 2;
    own.RelationKind = 2;
    const Pair onePair = Made("one value", 1, [](int, double r) { return r + 1.0; });
    const Pair shortPair = Made("three values", 3, [](int i, double r) { return r + 0.5 * (i % 2); });
    const Pair fivePair = Made("five values", 5, [](int i, double r) { return r + 0.4 * ((i * 3) % 5); });
    const Pair missing{"only missing values", std::vector<double>(6, 10.0), std::vector<double>(6, NAN)};
    struct Case {
        const Pair& pair;
        uint8_t kind;      // 88: the bivariate test
        std::string reason;
        double year;       // of the change, where there is a result (0: any year of the series)
    };
    const std::vector<Case> cases = {
        {kPlusConstant, 0, kDifferences, 0},
        {kPlusConstant, 10, kDifferences, 0},
        {kPlusConstant, 20, kDifferences, 0},
        {kPlusConstant, 30, kDifferences, 0},
        {kPlusConstant, 40, kDifferences, 0},
        {kPlusConstant, 88, kDifferences, 0},
        // Every split of the two-deviation form has a constant part; version
        // II has spread on both sides of every split but that of the year.
        {kButOneYear, 0, "", 1972},  // the first part ends with the odd year
        {kButOneYear, 10, "", 0},
        {kButOneYear, 40, kParts, 0},
        // A step without noise: found by the forms that compare means, no
        // statistic for those that divide by the spread of the parts.
        {kCleanStep, 0, "", 1976},
        {kCleanStep, 10, kParts, 0},
        {kCleanStep, 20, "", 0},
        {kCleanStep, 40, kParts, 0},
        {kCleanStep, 88, "", 1976},
        {kNoisyStep, 0, "", 1976},
        {kNoisyStep, 10, "", 1976},
        {kNoisyStep, 40, "", 0},
        {shortPair, 0, "", 0},  // a split of three values
        {onePair, 0, TooFewValuesReason(1, 2), 0},
        {shortPair, 40, TooFewValuesReason(3, 4), 0},
        {shortPair, 30, TooFewValuesReason(3, 6), 0},
        {fivePair, 10, "", 0},
        {fivePair, 40, "", 0},
        {fivePair, 30, TooFewValuesReason(5, 6), 0},
        {missing, 0, NoValuesReason, 0},
        {missing, 88, NoValuesReason, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair.name + ", kind " + std::to_string(int(c.kind)));
        load(c.pair);
        std::string reason;
        double year = 0.0, statistic = 0.0, amount = 0.0;
        if (c.kind == 88) {
            BivariateResults r;
            BivariateTest(series, r, tv, own);
            reason = r.NoResult;
            year = r.ChangeYear;
            statistic = r.ToValue;
            amount = r.ChangeAmount;
        } else {
            SnhtResults r;
            Alexandersson(c.kind, 5, series, r, tv, {}, own);
            reason = r.NoResult;
            year = r.ChangeYear;
            statistic = r.ToValue;
            amount = r.ChangeAmount;
            if (!reason.empty()) {
                // No statistic to plot or save; the details end with the reason.
                EXPECT_EQ(tv, nullptr);
                if (!r.Lines().empty()) {
                    EXPECT_EQ(r.Lines().back(), reason);
                }
            }
        }
        EXPECT_EQ(reason, c.reason);
        if (!reason.empty()) {
            EXPECT_EQ(year, 0.0);
            EXPECT_EQ(statistic, 0.0);
            EXPECT_EQ(amount, 0.0);
        } else {
            const double last = 1961 + double(c.pair.ref.size()) - 1;
            EXPECT_GE(year, 1961.0);
            EXPECT_LE(year, last);
            if (c.year != 0) {
                EXPECT_EQ(year, c.year);
            }
            EXPECT_TRUE(std::isfinite(statistic));
            EXPECT_GT(statistic, 0.0);
        }
        ZrusFrontu(tv);
    }
    // Nothing was logged: the reasons are in the results, and a run over
    // many files names the station in a line of its own.
    EXPECT_EQ(testing_support::ReadFile(HomePath("errors.log", own)), "");
}

// Vincent's models: a candidate its reference explains without residue has
// no result in any model; a series too short for a model says how many
// values the model needs; a step without noise is found, its residual
// statistics show "-" and mark nothing.
TEST_F(PairTestsWithoutResult, VincentModelsGiveTheirResultOrTheirReason) {
    own.SeriesMode = 2;
    const Pair two = Made("two values", 2, [](int i, double r) { return r + i; });
    const Pair five = Made("five values", 5, [](int i, double r) {
        const double differences[] = {0.3, 1.1, 0.2, 0.9, 0.5};
        return r + differences[i];
    });
    const Pair missing{"only missing values", std::vector<double>(6, 10.0), std::vector<double>(6, NAN)};
    struct Case {
        const Pair& pair;
        uint8_t model;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {kPlusConstant, 1, kResiduals}, {kPlusConstant, 2, kResiduals}, {kPlusConstant, 3, kResiduals},
        {kPlusConstant, 4, kResiduals}, {two, 1, TooFewValuesReason(2, 3)}, {two, 2, TooFewValuesReason(2, 4)},
        {two, 3, TooFewValuesReason(2, 7)}, {five, 1, ""},                   {five, 2, ""},
        {five, 3, TooFewValuesReason(5, 7)}, {five, 4, TooFewValuesReason(5, 7)},
        {kButOneYear, 1, ""}, {kButOneYear, 3, ""}, {missing, 1, NoValuesReason}, {missing, 3, NoValuesReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair.name + ", model " + std::to_string(int(c.model)));
        load(c.pair);
        VincentComputation out;
        GapFreeAxis axis;
        VincentTestSeries(own, c.model, series, {}, out, axis);
        EXPECT_EQ(out.NoResult, c.reason);
        if (c.reason.empty()) {
            EXPECT_FALSE(out.Summary.empty());
            EXPECT_NE(out.D, Missing_Values) << ::testing::PrintToString(out.Lines);
            continue;
        }
        // The reason in the report, in place of every statistic; no step,
        // no summary and nothing to plot or save.
        EXPECT_EQ(out.Lines.back(), c.reason);
        EXPECT_TRUE(out.Summary.empty());
        EXPECT_EQ(out.StepFullPosition, 0);
        if (c.model == 1) {
            EXPECT_TRUE(out.Residuals.empty());
            for (const std::string& line : out.Lines) EXPECT_EQ(line.find("Durbin-Watson"), std::string::npos) << line;
        }
    }

    // The step without noise: model 1 sees it in its residuals; the step
    // models find it at 1976 and fit without residue.
    load(kCleanStep);
    for (uint8_t model : {uint8_t(3), uint8_t(4)}) {
        SCOPED_TRACE(int(model));
        VincentComputation out;
        GapFreeAxis axis;
        VincentTestSeries(own, model, series, {}, out, axis);
        EXPECT_EQ(out.NoResult, "");
        EXPECT_TRUE(out.ResidualsWithoutSpread);
        EXPECT_EQ(out.StepTime, 1976.0);
        EXPECT_EQ(out.Failures, 0);
        EXPECT_EQ(out.Summary.rfind(" 1976 , 3.0", 0), 0u) << out.Summary;
        EXPECT_NE(out.Summary.find("; -, -, -"), std::string::npos) << out.Summary;
        EXPECT_EQ(out.Summary.find('<'), std::string::npos) << out.Summary;
        // The lines of the step model (after those of model 1).
        size_t from = 0;
        while (from < out.Lines.size() && out.Lines[from].rfind(std::string("> Model #") + char('0' + model), 0) != 0) ++from;
        ASSERT_LT(from, out.Lines.size());
        bool fTest = false, durbinWatson = false;
        for (size_t i = from; i < out.Lines.size(); ++i) {
            const std::string& line = out.Lines[i];
            EXPECT_EQ(line.find("-999"), std::string::npos) << line;
            EXPECT_EQ(line.find("out)"), std::string::npos) << line;
            EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
            fTest = fTest || line.find("F=-;") != std::string::npos;
            durbinWatson = durbinWatson || line.rfind(" Durbin-Watson D statistic: -", 0) == 0;
        }
        EXPECT_EQ(fTest, model == 3);
        EXPECT_TRUE(durbinWatson);
    }
}

// Easterling and Peterson: a step without noise or values on a line leave
// no residuals to compare (no result); a stretch without spread inside a
// series is no period of its own; a clean step inside a noisy series is a
// period whose U and t show "-".
TEST_F(PairTestsWithoutResult, EasterlingPetersonGivesItsResultOrItsReason) {
    EasterlingOptions options;
    options.ShowAll = true;
    options.Axis.FirstYear = 1941;
    struct Case {
        std::string name;
        std::vector<double> v;
        std::string reason;
    };
    std::vector<double> step, line, flatThenNoise, noiseThenCleanStep;
    for (int i = 0; i < 50; ++i) {
        const double r = 10.0 + Wobble(i);
        step.push_back(i >= 25 ? 3.0 : 0.0);
        line.push_back(0.25 * i - 3.0);
        // 1941-1970 a candidate that is its reference plus 0.7 (constant but
        // for rounding), then a noisy stretch 2 higher.
        flatThenNoise.push_back(i < 30 ? (r + 0.7) - r : 2.7 + 0.3 * ((i * 11) % 7) / 7.0);
        noiseThenCleanStep.push_back(i < 20 ? 0.5 * ((i * 11) % 7) / 7.0 : i < 35 ? 5.0 : 8.0);
    }
    for (const Case& c : {Case{"a step without noise", step, kResiduals}, Case{"a line", line, kResiduals},
                          Case{"flat, then noise", flatThenNoise, ""}, Case{"noise, then a clean step", noiseThenCleanStep, ""}}) {
        SCOPED_TRACE(c.name);
        EasterlingComputation out;
        EasterlingCompute(c.v, options, out);
        EXPECT_EQ(out.NoResult, c.reason);
        if (!c.reason.empty()) {
            EXPECT_TRUE(out.Periods.empty());
            continue;
        }
        ASSERT_FALSE(out.Periods.empty());
        for (const EasterlingPeriod& p : out.Periods) {
            SCOPED_TRACE(p.Line);
            // No period lies within the stretch without spread.
            EXPECT_FALSE(c.v == flatThenNoise && p.End <= 30);
            EXPECT_TRUE(std::isfinite(p.U));
            EXPECT_TRUE(std::isfinite(p.T));
            if (p.NoSpread) {
                EXPECT_NE(p.Line.find("U=     -; T=     -;"), std::string::npos);
                EXPECT_EQ(p.Line.find('<'), std::string::npos);
            }
        }
        // The two levels after the noise are a clean step: that period is
        // listed without statistics.
        if (c.v == noiseThenCleanStep) {
            bool clean = false;
            for (const EasterlingPeriod& p : out.Periods) clean = clean || (p.NoSpread && p.Best == 36);
            EXPECT_TRUE(clean);
        }
    }
}

// The fits against time put each value at its time: with missing values a
// candidate that is its reference plus a trend of 0.05 a year has a trend
// of 0.05 a year in Vincent's trend model, and values on one line in time
// are one line for Easterling and Peterson, whatever years are missing.
TEST_F(PairTestsWithoutResult, FitsAgainstTimeKeepTheYearsOfMissingValues) {
    own.SeriesMode = 2;
    std::vector<double> ref, cand;
    for (int i = 0; i < 30; ++i) {
        ref.push_back(10.0 + Wobble(i));
        // 1964-1966 and 1980-1983 missing.
        const bool gap = (i >= 3 && i <= 5) || (i >= 19 && i <= 22);
        cand.push_back(gap ? NAN : ref.back() + 0.05 * i + 0.02 * ((i * 7) % 3));
    }
    series = PairSeries(1961, ref, cand);
    VincentComputation out;
    GapFreeAxis axis;
    VincentTestSeries(own, 2, series, {}, out, axis);
    ASSERT_EQ(out.NoResult, "");
    ASSERT_EQ(out.Coefficients.size(), 3u);
    // b_2 of the regression on constant, reference and year: the figure of
    // an ordinary least-squares fit on the 23 years kept, worked out here.
    std::vector<double> t, x, y;
    for (int i = 0; i < 30; ++i)
        if (!std::isnan(cand[size_t(i)])) {
            t.push_back(i + 1);
            x.push_back(ref[size_t(i)]);
            y.push_back(cand[size_t(i)]);
        }
    // The normal equations of y on 1, x and t.
    const size_t m = t.size();
    double S[3][3] = {}, R[3] = {};
    for (size_t k = 0; k < m; ++k) {
        const double col[3] = {1.0, x[k], t[k]};
        for (int a = 0; a < 3; ++a) {
            R[a] += col[a] * y[k];
            for (int b = 0; b < 3; ++b) S[a][b] += col[a] * col[b];
        }
    }
    // Cramer's rule for the coefficient of t.
    auto det = [](double A[3][3]) {
        return A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) - A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
               A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
    };
    double St[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) St[a][b] = b == 2 ? R[a] : S[a][b];
    const double slope = det(St) / det(S);
    EXPECT_NEAR(out.Coefficients[2], slope, 1e-9);
    EXPECT_NEAR(out.Coefficients[2], 0.05, 0.005);

    // Values on a line in time, with years missing: no residue, so no result.
    std::vector<double> onLine;
    EasterlingOptions options;
    options.Axis.FirstYear = 1961;
    for (int i = 0; i < 30; ++i) {
        if ((i >= 3 && i <= 5) || (i >= 19 && i <= 22)) continue;
        onLine.push_back(0.3 * (i + 1) + 2.0);
        options.Axis.FullPositions.push_back(i + 1);
    }
    EasterlingComputation e;
    EasterlingCompute(onLine, options, e);
    EXPECT_EQ(e.NoResult, kResiduals);
    // The same values counted as if they followed each other are no line.
    options.Axis.FullPositions.clear();
    EasterlingCompute(onLine, options, e);
    EXPECT_EQ(e.NoResult, "");
}
