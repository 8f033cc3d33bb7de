// The Vincent models against direct least-squares fits at every split, the
// residual diagnostics on series whose answer is known, and the short and
// degenerate cases.

#include "homogeneity/vincent.h"

#include "core/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Each pair has a reference of 10 plus standard normal noise and a candidate of 1.5 + 0.9 ×
// reference plus scaled noise. The amount is added from the 1-based position step on, so
// StepPair(60, 31, …) shifts indexes 30..59. A step beyond n, such as 200 for 80 values, adds
// nothing. A fixed seed makes each series repeat exactly.
std::vector<ValuePair> StepPair(int n, int step, double amount, unsigned seed, double noise = 0.3) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> g(0.0, 1.0);
    std::vector<ValuePair> pairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double reference = 10.0 + g(gen);
        pairs[size_t(i)] = {reference, 1.5 + 0.9 * reference + noise * g(gen) + (i + 1 >= step ? amount : 0.0)};
    }
    return pairs;
}

// The best split the long way: a direct fit at every admissible split.
size_t BruteBestSplit(const std::vector<ValuePair>& pairs, uint8_t model, std::vector<double>& b) {
    const size_t n = pairs.size();
    std::vector<double> y(n);
    for (size_t k = 0; k < n; ++k) y[k] = pairs[k].Y;
    double minimum = 0.0;
    size_t best = 0;
    // p is the first 1-based position after the split. It runs from 4 to n - 3, so at least three
    // values lie before it and four from it on. For n = 7 only p = 4 is admissible.
    for (size_t p = 4; p + 3 <= n; ++p) {
        // Column 0 is all ones and column 1 the reference. Every model has these two.
        std::vector<std::vector<double>> c(2, std::vector<double>(n, 1.0));
        for (size_t k = 0; k < n; ++k) c[1][k] = pairs[k].X;
        // Model 3 adds a single indicator that is 1 from position p on: a shift in level only.
        if (model == 3) {
            c.emplace_back(n);
            for (size_t k = 0; k < n; ++k) c[2][k] = k + 1 >= p ? 1.0 : 0.0;
        } else {
            // Model 4 grows to five columns: a trend in position before p, a level indicator from
            // p on, and a trend in position from p on.
            c.resize(5, std::vector<double>(n, 0.0));
            for (size_t k = 0; k < n; ++k) {
                const double pos = double(k + 1);
                c[2][k] = k + 1 < p ? pos : 0.0;
                c[3][k] = k + 1 >= p ? 1.0 : 0.0;
                c[4][k] = k + 1 >= p ? pos : 0.0;
            }
        }
        // The constant column is not passed. The sum below pairs coefficients[j] with c[j] for
        // every j, so solved.B is read as intercept first, then one coefficient per passed column.
        const TMNC solved = FitLinear(y, std::vector<std::vector<double>>(c.begin() + 1, c.end()), false);
        // A split whose fit fails is skipped and never competes.
        if (!solved.Ok()) continue;
        const std::vector<double>& coefficients = solved.B;
        double sse = 0.0;
        for (size_t k = 0; k < n; ++k) {
            double f = 0.0;
            for (size_t j = 0; j < c.size(); ++j) f += coefficients[j] * c[j][k];
            sse += (y[k] - f) * (y[k] - f);
        }
        // best == 0 marks "no fit yet", because p starts at 4. The strict < keeps the earlier
        // split on a tie. b keeps the coefficients of the winner.
        if (best == 0 || sse < minimum) {
            minimum = sse;
            best = p;
            b = coefficients;
        }
    }
    // If no split could be fitted the result is 0.
    return best;
}

TEST(Vincent, StepModelsFindTheSplitOfTheDirectFits) {
    for (uint8_t model : {uint8_t(3), uint8_t(4)}) {
        for (int n : {12, 40, 150}) {
            // The step sits at n/2 + 3 (9 for n = 12) with amount 1.5. The seed differs for each
            // model and length.
            const auto pairs = StepPair(n, n / 2 + 3, 1.5, unsigned(n) + model);
            std::vector<double> b;
            const size_t best = BruteBestSplit(pairs, model, b);
            VincentOptions options;
            options.Axis.FirstYear = 1901;
            VincentComputation out;
            VincentCompute(model, pairs, options, out);
            ASSERT_FALSE(out.TooShort);
            EXPECT_EQ(size_t(out.StepPosition), best) << "model " << int(model) << " n " << n;
            ASSERT_EQ(out.Coefficients.size(), b.size());
            for (size_t j = 0; j < b.size(); ++j) EXPECT_NEAR(out.Coefficients[j], b[j], 1e-8);
            // The time of a step is the first year plus its position minus one, so position 9 from
            // 1901 is 1909.
            EXPECT_DOUBLE_EQ(out.StepTime, 1901 + double(best) - 1);
        }
    }
}

TEST(Vincent, TheStepOfASyntheticPairIsFoundWithItsAmount) {
    const auto pairs = StepPair(60, 31, 2.0, 4, 0.1);
    VincentOptions options;
    options.Axis.FirstYear = 1941;
    VincentComputation out;
    VincentCompute(3, pairs, options, out);
    EXPECT_EQ(out.StepPosition, 31);
    // In model 3 the third coefficient multiplies the step indicator, so it estimates the amount
    // of 2.
    EXPECT_NEAR(out.Coefficients[2], 2.0, 0.15);
    // 1941 + 31 - 1 = 1971.
    EXPECT_DOUBLE_EQ(out.StepTime, 1971);
    EXPECT_GT(out.StepF, 100.0);
    EXPECT_EQ(out.Summary.substr(0, 9), " 1971 , 2");
    bool positionLine = false;
    for (const std::string& line : out.Lines) positionLine |= line.find("<< step; position: 1971") != std::string::npos;
    EXPECT_TRUE(positionLine);
}

TEST(Vincent, ACandidateEqualToItsReferencePlusAConstant) {
    std::vector<ValuePair> pairs;
    // The candidate is the reference plus exactly 2.5, so model 1 must give intercept 2.5 and
    // slope 1.
    for (int i = 0; i < 30; ++i) pairs.push_back({std::sin(i * 0.7) * 3 + 10, std::sin(i * 0.7) * 3 + 12.5});
    VincentOptions options;
    VincentComputation out;
    VincentCompute(1, pairs, options, out);
    EXPECT_NEAR(out.Coefficients[0], 2.5, 1e-9);
    EXPECT_NEAR(out.Coefficients[1], 1.0, 1e-12);
    // Residuals of rounding residue: no D, no lags, no residuals to plot;
    // the report ends with the reason instead.
    EXPECT_EQ(out.NoResult, " Standard deviation of the residuals is zero - the test cannot be computed ");
    EXPECT_EQ(out.Lines.back(), out.NoResult);
    EXPECT_EQ(out.D, options.MissingValue);
    EXPECT_TRUE(out.Residuals.empty());
    EXPECT_TRUE(out.Acf.empty());
    EXPECT_TRUE(out.Summary.empty());
    EXPECT_EQ(out.N, 30);
}

TEST(Vincent, AConstantReferenceFitsTheCandidateMean) {
    std::vector<ValuePair> pairs;
    // The candidate cycles 0, 1, 2, 3 with mean 1.5 against a reference fixed at 5. The slope
    // falls to 0 and the intercept to the candidate mean.
    for (int i = 0; i < 20; ++i) pairs.push_back({5.0, double(i % 4)});
    VincentComputation out;
    VincentCompute(1, pairs, VincentOptions{}, out);
    EXPECT_DOUBLE_EQ(out.Coefficients[1], 0.0);
    EXPECT_DOUBLE_EQ(out.Coefficients[0], 1.5);
    // Model 2 with a constant reference is singular: said, never a fit.
    VincentCompute(2, pairs, VincentOptions{}, out);
    EXPECT_NE(out.Lines.back().find("singular"), std::string::npos);
}

TEST(Vincent, StepModelsNeedSevenValues) {
    VincentComputation out;
    // Six values are one too few for a step model. The report ends with the reason.
    VincentCompute(3, StepPair(6, 3, 1.0, 1), VincentOptions{}, out);
    EXPECT_TRUE(out.TooShort);
    EXPECT_EQ(out.StepPosition, 0);
    EXPECT_EQ(out.Coefficients.size(), 2u);  // model 1 stays shown
    EXPECT_EQ(out.NoResult, " The series is too short for the test: 6 values, at least 7 are needed ");
    EXPECT_EQ(out.Lines.back(), out.NoResult);
    EXPECT_TRUE(out.Summary.empty());
    VincentCompute(4, StepPair(7, 4, 1.0, 1), VincentOptions{}, out);
    EXPECT_FALSE(out.TooShort);
    EXPECT_EQ(out.StepPosition, 4);  // the only admissible split
}

TEST(Vincent, DurbinWatsonBoundsAreHeldBeyondTheirFit) {
    const DurbinWatsonBounds at50 = DurbinWatsonBoundsOf(1, 50);
    const double x = 50;
    // At n = 50 the lower bound is the quartic in n itself, and it is not marked as held.
    EXPECT_NEAR(at50.Lower, -2.8456e-8 * x * x * x * x + 8.1001e-6 * x * x * x - 8.7536e-4 * x * x + 0.045811 * x + 0.56765, 1e-12);
    EXPECT_FALSE(at50.Held);
    for (uint8_t k : {uint8_t(1), uint8_t(2), uint8_t(4)}) {
        const DurbinWatsonBounds at100 = DurbinWatsonBoundsOf(k, 100);
        // Past n = 100 the bounds stay at their n = 100 values and are marked as held.
        for (int n : {150, 200, 1200}) {
            const DurbinWatsonBounds b = DurbinWatsonBoundsOf(k, n);
            EXPECT_TRUE(b.Held);
            EXPECT_DOUBLE_EQ(b.Lower, at100.Lower);
            EXPECT_DOUBLE_EQ(b.Upper, at100.Upper);
            EXPECT_GT(b.Lower, 1.0);
            EXPECT_LT(b.Lower, b.Upper);
        }
    }
}

TEST(Vincent, AutocorrelatedResidualsAreMarked) {
    // The candidate drifts away from its reference as a random walk.
    std::mt19937 gen(8);
    std::normal_distribution<double> g;
    std::vector<ValuePair> pairs;
    double walk = 0.0;
    for (int i = 0; i < 80; ++i) {
        walk += g(gen);
        const double r = 10 + g(gen);
        // The candidate is its reference plus a random walk, so the model 1 residuals are the walk
        // itself and strongly autocorrelated.
        pairs.push_back({r, r + walk});
    }
    VincentComputation out;
    VincentCompute(1, pairs, VincentOptions{}, out);
    EXPECT_EQ(out.Verdict, "out");
    EXPECT_GT(out.LagsOut, 0);
    EXPECT_GE(out.Failures, 3);
    EXPECT_EQ(out.Summary.substr(out.Summary.size() - 3), " < ");
    // White-noise residuals are not.
    VincentCompute(1, StepPair(80, 200, 0.0, 3), VincentOptions{}, out);
    EXPECT_LT(out.Failures, 3);
    EXPECT_EQ(out.Summary.substr(out.Summary.size() - 4), "    ");
}

TEST(Vincent, MonthlyStepsKeepTheirPosition) {
    const auto pairs = StepPair(120, 61, 2.0, 6, 0.1);
    VincentOptions options;
    options.Axis.FirstYear = 1961;
    options.Axis.StepsPerYear = 12;
    // Positions 1..30 keep their place and later ones move 5 further on, as if 5 months were
    // missing after the thirtieth. Position 61 maps to 66, and its time is 1961 + 65/12.
    for (int p = 1; p <= 120; ++p) options.Axis.FullPositions.push_back(p <= 30 ? p : p + 5);
    options.MissingCount = 5;
    VincentComputation out;
    VincentCompute(3, pairs, options, out);
    EXPECT_EQ(out.StepPosition, 61);
    EXPECT_EQ(out.StepFullPosition, 66);
    EXPECT_DOUBLE_EQ(out.StepTime, 1961 + 65.0 / 12.0);
    EXPECT_EQ(out.Lines[2], "(5 value(s) missing) ");
}

}  // namespace
