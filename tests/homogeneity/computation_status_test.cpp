// What a test says when it cannot be computed: values without spread (also
// when the spread is only rounding residue), too few values, none; and the
// tests that keep their result for a station that has one.

#include "homogeneity/change_point_tests.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/vincent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// WithoutSpread has to count the empty series, a single value, all-equal values, zeros, the
// differences built above and two equal large negatives as having no spread. A relative gap of
// 1e-7, opposite extremes and infinities all count as spread.
TEST(ComputationStatus, SpreadOfRoundingResidueIsNoSpread) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> differences;  // a reference plus 0.7, less the reference
    for (int i = 0; i < 30; ++i) {
        // (i * 37) % 23 runs over 0 to 22, so r takes values from 10.0 to 12.2 in steps of 0.1.
        // Adding 0.7 and taking r away again can leave the differences unequal in their last bits.
        const double r = 10.0 + 0.1 * ((i * 37) % 23);
        differences.push_back((r + 0.7) - r);
    }
    struct Case {
        std::vector<double> values;
        bool without;
    };
    // The values are the same size in both extreme cases. Only the all-negative pair is meant to
    // read as equal, while the pair of opposite signs is not.
    for (const Case& c : {Case{{}, true}, Case{{5.0}, true}, Case{{5.0, 5.0, 5.0}, true}, Case{{0.0, 0.0}, true},
                          Case{differences, true}, Case{{-1.7e308, -1.7e308}, true}, Case{{1.0, 1.0000001}, false},
                          Case{{1.7e308, -1.7e308}, false}, Case{{inf, inf}, false}, Case{{inf, 0.0}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.values).substr(0, 60));
        EXPECT_EQ(WithoutSpread(c.values), c.without);
    }
}

TEST(ComputationStatus, ChangePointTestsSayWhyTheyHaveNoResult) {
    struct Case {
        uint8_t kind;
        std::vector<double> values;
        std::string reason;
    };
    const std::vector<double> flat(20, 5.0), step = {1, 2, 1, 2, 1, 5, 6, 5, 6, 5};
    // Default options are used throughout. Kind 5 needs four values, so two give
    // TooFewValuesReason(2, 4), while kind 8 needs two. A flat or too-short series gives kind 8 an
    // empty reason, because its ranks simply tie.
    for (const Case& c : {Case{5, flat, NoSpreadReason("the series")}, Case{4, flat, NoSpreadReason("the series")},
                          Case{6, flat, NoSpreadReason("the series")}, Case{5, {5.0, 6.0}, TooFewValuesReason(2, 4)},
                          Case{5, {}, NoValuesReason}, Case{8, {}, NoValuesReason}, Case{8, {5.0}, TooFewValuesReason(1, 2)},
                          // Tied ranks: the rank test's answer is "no change".
                          Case{8, flat, ""}, Case{8, {5.0, 6.0}, ""}, Case{5, step, ""}, Case{8, step, ""}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.values.size()));
        ChangePointComputation out;
        ChangePointCompute(c.kind, c.values, ChangePointOptions{}, out);
        // The reason strings are compared whole, so a change in NoSpreadReason or
        // TooFewValuesReason wording must come from those functions.
        EXPECT_EQ(out.NoResult, c.reason);
        // A test without result has no split to show.
        if (!c.reason.empty()) {
            EXPECT_EQ(out.ChangePosition, 0);
        }
    }
}

TEST(ComputationStatus, VincentOfACandidateThatIsItsReferencePlusAConstant) {
    std::vector<ValuePair> same, shifted;
    for (int i = 0; i < 30; ++i) {
        const double r = 10.0 + 0.1 * ((i * 37) % 23);
        same.push_back({r, r + 1.0});
        // shifted adds a 1.5 step from i = 15 and a term of 0.05 times 0 to 6 that varies with i,
        // so its residuals cannot all be equal.
        shifted.push_back({r, r + (i >= 15 ? 1.5 : 0.0) + 0.05 * ((i * 11) % 7)});
    }
    for (uint8_t model : {uint8_t(1), uint8_t(3)}) {
        SCOPED_TRACE(int(model));
        VincentComputation out;
        // The same out is reused across calls, and the empty NoResult expected after the second
        // call means VincentCompute must reset it each time.
        VincentCompute(model, same, VincentOptions{}, out);
        EXPECT_EQ(out.NoResult, NoSpreadReason("the residuals"));
        VincentCompute(model, shifted, VincentOptions{}, out);
        EXPECT_EQ(out.NoResult, "");
    }
    VincentComputation out;
    VincentCompute(1, {}, VincentOptions{}, out);
    EXPECT_EQ(out.NoResult, NoValuesReason);
    VincentCompute(1, {same[0], same[1]}, VincentOptions{}, out);
    // Two pairs fall short of the three Vincent needs.
    EXPECT_EQ(out.NoResult, TooFewValuesReason(2, 3));
}
