/*
 * Tests the maximum-entropy spectrum estimate. TMESA::Meando turns a series into prediction
 * coefficients and a residual power. Mespek turns them into a spectrum series on an evenly spaced
 * frequency grid. Input series come from MakeSeries, and each series a test gets back is handed to
 * a SeriesOwner so it is freed. Results are read through the nodes helper. The spectrum's head
 * node carries the header: the first year in X and Y, and the order in Index.
 */
#include "core/mesa.h"
#include "core/settings.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <cmath>

using stat_test::MakeSeries;
using testing_support::HomeTest;

class MesaTest : public HomeTest {};

namespace {
// Collects X and Y of every node after the head, which holds only header fields; a null series
// gives an empty vector.
std::vector<ValuePair> nodes(Series s) {
    std::vector<ValuePair> out;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) out.push_back({n->X, n->Y});
    return out;
}
} // namespace

TEST_F(MesaTest, ToySeriesIsAnExactBurgStage) {
    // 1 2 3 4: mean 2.5, P0 = 1.25, d1 = 5/11, P = 120/121; spectrum
    // 120/121 / |1 - 5/11 e^(-i omega)|^2 at omega 0 and pi.
    SeriesOwner s(MakeSeries({1, 2, 3, 4}, 1961.0));
    TMESA mesa;
    MesaArray c{};
    double power = -1;
    mesa.Meando(s.get(), 2, c, power);
    // The one stage leaves P0 (1 - d1^2) = 1.25 * 96/121 = 120/121.
    EXPECT_DOUBLE_EQ(power, 120.0 / 121.0);
    EXPECT_DOUBLE_EQ(c[0], 1.0);
    // Coefficients are stored with the sign flipped: c[1] = -d1 = -5/11 for d1 = 2*2.5 / 5.5.
    EXPECT_DOUBLE_EQ(c[1], -5.0 / 11.0);
    // Order 2 runs only one stage, so the second coefficient stays untouched.
    EXPECT_EQ(c[2], 0.0);

    Series spectrum = nullptr;
    // One frequency step gives the grid 0 and 0.5, i.e. omega 0 and pi. The values are 120/121
    // divided by (6/11)^2 = 10/3 and by (16/11)^2 = 15/32.
    Mespek(s.get(), 2, 1, spectrum, power);
    SeriesOwner owner(spectrum);
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->X, 1961.0);
    EXPECT_EQ(spectrum->Y, 1961.0);
    EXPECT_EQ(spectrum->Index, 2);
    const auto v = nodes(spectrum);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].X, 0.0);
    EXPECT_NEAR(v[0].Y, 10.0 / 3.0, 1e-13);
    EXPECT_EQ(v[1].X, 0.5);
    EXPECT_NEAR(v[1].Y, 15.0 / 32.0, 1e-13);
    EXPECT_EQ(spectrum->Next->Next->Index, 1);
    EXPECT_DOUBLE_EQ(power, 120.0 / 121.0);
}

TEST_F(MesaTest, OrderMRunsMMinusOneStagesLikeNumericalRecipesBurg) {
    // Expected: Burg's method with explicit denominators (the Numerical
    // Recipes formulation, plain python) of order M - 1 = 5.
    std::vector<double> xs;
    for (int t = 1; t <= 40; ++t) xs.push_back(std::sin(0.7 * t) + 0.3 * std::cos(2.1 * t) + 0.05 * t);
    SeriesOwner s(MakeSeries(xs));
    TMESA mesa;
    MesaArray c{};
    double power = 0;
    mesa.Meando(s.get(), 6, c, power);
    EXPECT_NEAR(power, 0.006365299182003435, 1e-12);
    const double a[] = {1.5713251417857368, -1.056567672053654, 1.0550379149683957,
                        -1.5615836596318464, 0.9840330571157668};
    // The reference a[] has Burg's sign, so each stored coefficient is checked against its
    // negative.
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(c[j], -a[j - 1], 1e-10) << j;
    EXPECT_EQ(c[6], 0.0);

    Series spectrum = nullptr;
    // Ten steps give eleven nodes, from frequency 0 to 0.5.
    Mespek(s.get(), 6, 10, spectrum, power);
    SeriesOwner owner(spectrum);
    const auto v = nodes(spectrum);
    ASSERT_EQ(v.size(), 11u);
    const std::pair<int, double> expected[] = {
        {0, 105.83536723250637}, {3, 0.011851760718263124},
        {7, 0.0067809494302221145}, {10, 0.0001218194822506132}};
    for (auto [i, sv] : expected) {
        EXPECT_DOUBLE_EQ(v[size_t(i)].X, i / 20.0);  // frequency grid i/(2N)
        // Compared as a ratio, since the values span 1e-4 to 1e2.
        EXPECT_NEAR(v[size_t(i)].Y / sv, 1.0, 1e-9) << i;
    }
}

// Every centred value is zero, so the power and every spectral value are zero, while the head
// still records order 4.
TEST_F(MesaTest, ConstantSeriesHasAZeroSpectrum) {
    SeriesOwner s(MakeSeries(std::vector<double>(12, 7.5)));
    Series spectrum = nullptr;
    double power = -1;
    Mespek(s.get(), 4, 3, spectrum, power);
    SeriesOwner owner(spectrum);
    EXPECT_EQ(power, 0.0);
    for (const ValuePair& p : nodes(spectrum)) EXPECT_EQ(p.Y, 0.0);
    EXPECT_EQ(spectrum->Index, 4);
}

TEST_F(MesaTest, OrdersOutsideTheDataStayInsideTheArrays) {
    // M >= n would reach indices of 0 and below; the order is kept to n.
    SeriesOwner s(MakeSeries({3, 1, 4, 1, 5}));
    // Negative, zero and oversized orders each still give one node per step plus the zero
    // frequency, with finite values.
    for (int32_t M : {-3, 0, 1, 5, 6, 50, 19999, 20000}) {
        Series spectrum = nullptr;
        double power = -1;
        Mespek(s.get(), M, 4, spectrum, power);
        SeriesOwner owner(spectrum);
        ASSERT_NE(spectrum, nullptr) << M;
        EXPECT_EQ(nodes(spectrum).size(), 5u) << M;
        for (const ValuePair& p : nodes(spectrum)) EXPECT_TRUE(std::isfinite(p.Y)) << M;
        EXPECT_TRUE(std::isfinite(power) && power >= 0.0) << M;
    }
    // M = 1: no stage, the flat spectrum of the variance P0 = 12.8 / 5.
    Series spectrum = nullptr;
    double power = 0;
    Mespek(s.get(), 1, 2, spectrum, power);
    SeriesOwner owner(spectrum);
    // The mean is 2.8, the squared deviations sum to 0.04+3.24+1.44+3.24+4.84 = 12.8, and dividing
    // by 5 gives 2.56.
    for (const ValuePair& p : nodes(spectrum)) EXPECT_NEAR(p.Y, 2.56, 1e-12);
    // Work arrays follow the data: an order far above it is kept to it, and
    // gives the spectrum of the largest order the data allow.
    Mespek(s.get(), 20001, 2, owner.ref(), power);
    Series kept = nullptr;
    double keptPower = 0;
    // Order 5 equals the length of the series, the largest order the data allow.
    Mespek(s.get(), 5, 2, kept, keptPower);
    SeriesOwner keptOwner(kept);
    const auto far = nodes(owner.get()), near = nodes(kept);
    ASSERT_EQ(far.size(), near.size());
    for (size_t i = 0; i < far.size(); ++i) EXPECT_EQ(far[i].Y, near[i].Y) << i;
    EXPECT_EQ(power, keptPower);
}

// Too few values for any stage still yield a zero power and a full grid of three nodes for two
// steps.
TEST_F(MesaTest, EmptyAndSingleValueSeries) {
    for (std::vector<double> xs : {std::vector<double>{}, {4.0}}) {
        SeriesOwner s(MakeSeries(xs));
        Series spectrum = nullptr;
        double power = -1;
        Mespek(s.get(), 2, 2, spectrum, power);
        SeriesOwner owner(spectrum);
        EXPECT_EQ(power, 0.0);
        EXPECT_EQ(nodes(spectrum).size(), 3u);
    }
}

TEST_F(MesaTest, FewerThanOneFrequencyStepIsRefused) {
    SeriesOwner s(MakeSeries({1, 2, 3, 4}));
    Series spectrum = nullptr;
    double power = 0;
    // Registers the dialog about frequencies and its OK answer before the call shows it.
    desk.expect("frequencies", platform::Answer::OK);
    Mespek(s.get(), 2, 0, spectrum, power);
    SeriesOwner owner(spectrum);
    // A refused call still returns a head, but with no nodes and order 0.
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->Next, nullptr);
    EXPECT_EQ(spectrum->Index, 0);
}

TEST_F(MesaTest, TheSpectrumReplacesItsTargetEvenWhenItIsTheSource) {
    Series s = MakeSeries({1, 2, 3, 4}, 2001.0);
    double power = 0;
    // Source and target are the same variable, so Mespek reads the series before it replaces it.
    Mespek(s, 2, 1, s, power);  // the old series is freed after its use
    SeriesOwner owner(s);
    EXPECT_EQ(s->X, 2001.0);
    EXPECT_NEAR(nodes(s)[0].Y, 10.0 / 3.0, 1e-13);
    Series other = MakeSeries({1, 2});
    // other already holds a series, so replacing it must release the old one.
    Mespek(owner.get(), 2, 1, other, power);  // no leak under ASan
    SeriesOwner o2(other);
    EXPECT_EQ(nodes(other).size(), 2u);
}

TEST_F(MesaTest, LongSeriesIsUsedWhole) {
    // Beyond 20,000 values the spectrum comes without a dialog and from every
    // value: of order 1 it is flat at the variance of the centred series,
    // which the three large values at the end dominate.
    std::vector<double> xs(20003);
    // The last three values, at 100, sit past index 20000.
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = i >= 20000 ? 100.0 : std::sin(0.1 * double(i));
    double mean = 0.0, squares = 0.0;
    for (double x : xs) mean += x;
    mean /= double(xs.size());
    for (double x : xs) squares += (x - mean) * (x - mean);
    const double variance = squares / double(xs.size());
    SeriesOwner s(MakeSeries(xs, 1.0));
    Series spectrum = nullptr;
    double power = 0;
    Mespek(s.get(), 1, 5, spectrum, power);
    SeriesOwner owner(spectrum);
    EXPECT_NEAR(power, variance, 1e-9 * variance);
    ASSERT_EQ(nodes(spectrum).size(), 6u);
    for (const ValuePair& p : nodes(spectrum)) EXPECT_NEAR(p.Y, variance, 1e-9 * variance);
    EXPECT_GT(variance, 1.0);  // the first 20,000 alone stay near 0.5
    EXPECT_EQ(spectrum->X, 1.0);
    // The input head keeps its value count, so no values were dropped.
    EXPECT_EQ(s.get()->Index, 20003);
}

// The first year is truncated, 1961.7 becomes 1961, and taken modulo 65536, so 65541 becomes 5.
TEST_F(MesaTest, FirstYearIsAnUnsignedSixteenBitNumber) {
    SeriesOwner s(MakeSeries({1, 2, 3}, 1961.7));
    Series spectrum = nullptr;
    double power = 0;
    Mespek(s.get(), 2, 1, spectrum, power);
    SeriesOwner owner(spectrum);
    EXPECT_EQ(spectrum->X, 1961.0);
    EXPECT_EQ(spectrum->Y, 1961.0);
    SeriesOwner t(MakeSeries({1, 2, 3}, 65536.0 + 5.0));
    Mespek(t.get(), 2, 1, owner.ref(), power);
    EXPECT_EQ(owner.get()->X, 5.0);
}

TEST_F(MesaTest, ComplexHelpers) {
    EXPECT_DOUBLE_EQ(CAbs({3, 4}), 5.0);
    // 2 * (0.5, -1) = (1, -2); adding (1, 2) gives (2, 0).
    const ComplexValue z = CAdd({1, 2}, CScale({0.5, -1}, 2));
    EXPECT_EQ(z.re, 2.0);
    EXPECT_EQ(z.im, 0.0);
    // atan(1) * 2 is pi/2, so e^(-i pi/2) = -i.
    const ComplexValue e = CExpNeg(std::atan(1.0) * 2);
    EXPECT_NEAR(e.re, 0.0, 1e-15);
    EXPECT_NEAR(e.im, -1.0, 1e-15);
    MesaArray m(7, 2.0);
    ClearMesaArray(m);
    EXPECT_EQ(m, MesaArray(7, 0.0));
}
