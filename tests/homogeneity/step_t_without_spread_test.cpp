// The t of a step between fitted parts that have no spread: the pooled t
// has nothing to divide by, and the report says so instead of printing
// the missing code or a quotient of rounding residue.

#include "homogeneity/vincent.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(StepTWithoutSpread, VincentStepBetweenTwoConstantRunsShowsNoT) {
    // A candidate of two constant runs whatever its reference does: the
    // step model fits it without residue, its fitted parts are constant.
    std::mt19937 gen(3);
    std::normal_distribution<double> g(10.0, 1.0);
    std::vector<ValuePair> pairs;
    for (int i = 0; i < 30; ++i) pairs.push_back({g(gen), i < 17 ? 5.0 : 8.0});
    VincentOptions options;
    options.Axis.FirstYear = 1961;
    VincentComputation out;
    VincentCompute(3, pairs, options, out);
    EXPECT_EQ(out.StepPosition, 18);
    std::string line;
    for (const std::string& l : out.Lines)
        if (l.find("t test of the step") != std::string::npos) line = l;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find("-999"), std::string::npos) << line;
    EXPECT_EQ(line.find("E+"), std::string::npos) << line;
    EXPECT_NE(line.find("t= - "), std::string::npos) << line;
}

} // namespace
