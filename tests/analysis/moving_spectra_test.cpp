// The moving-window spectra: every handed spectrum is the maximum-entropy
// spectrum of its own window, the levels and per cents of the kinds, the
// time labels of the windows, and the stop at what one picture takes.

#include "analysis/moving_spectra.h"

#include "core/mesa.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

std::vector<double> Wave(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = std::sin(i * 0.9) + 0.3 * std::sin(i * 2.1 + 1) + 0.01 * (i % 7);
    return v;
}

TEST(MovingSpectra, EachWindowHasTheSpectrumOfItsOwnValues) {
    const auto v = Wave(100);
    MovingSpectraOptions o;
    o.Kind = 33;
    o.WindowLength = 30;
    o.StartStep = 20;
    o.Order = 6;
    o.Frequencies = 20;
    o.Axis.FirstYear = 1901;
    MovingSpectraResult out;
    MovingMesaCompute(v, o, out);
    ASSERT_EQ(out.Spectra.size(), 4u);
    EXPECT_EQ(out.WindowCount, 4);
    const double starts[] = {1901, 1921, 1941, 1961};
    for (size_t w = 0; w < 4; ++w) {
        EXPECT_DOUBLE_EQ(out.Spectra[w].Start, starts[w]);
        // The same window the direct way, then per cent of its sum.
        SeriesCursor c;
        Vytvor(0, ValuePair{starts[w], 0.1}, c);
        Series window = c.Current;
        for (int i = 0; i < 30; ++i) Vloz(i + 1, ValuePair{v[w * 20 + size_t(i)], 0.0}, c);
        window->Index = 30;
        Series spectrum = nullptr;
        double power = 0.0;
        Mespek(window, 6, 20, spectrum, power);
        std::vector<double> direct;
        for (SeriesNode* node = spectrum->Next; node; node = node->Next) direct.push_back(node->Y);
        const double sum = std::accumulate(direct.begin(), direct.end(), 0.0);
        ASSERT_EQ(out.Spectra[w].Values.size(), direct.size());
        for (size_t i = 0; i < direct.size(); ++i) EXPECT_NEAR(out.Spectra[w].Values[i], 100.0 * direct[i] / sum, 1e-9);
        ZrusFrontu(spectrum);
        ZrusFrontu(window);
    }
}

TEST(MovingSpectra, SignificantKindsKeepWhatLiesAboveTheLevel) {
    MovingSpectraOptions o;
    o.Kind = 36;
    o.WindowLength = 40;
    o.StartStep = 10;
    o.Order = 8;
    o.Frequencies = 50;
    MovingSpectraResult out;
    MovingMesaCompute(Wave(120), o, out);
    ASSERT_FALSE(out.Spectra.empty());
    bool positive = false;
    for (const ReliefSpectrum& s : out.Spectra)
        for (double y : s.Values) {
            EXPECT_GE(y, 0.0);
            positive |= y > 0.0;
        }
    EXPECT_TRUE(positive);  // the strong wave stands out
}

TEST(MovingSpectra, LabelsCountRemovedValuesAndLongRunsStopAtThePictureLimit) {
    MovingSpectraOptions o;
    o.Kind = 33;
    o.WindowLength = 24;
    o.StartStep = 24;
    o.Order = 4;
    o.Frequencies = 10;
    o.Axis.FirstYear = 1961;
    o.Axis.StepsPerYear = 12;
    for (int p = 1; p <= 96; ++p) o.Axis.FullPositions.push_back(p <= 12 ? p : p + 24);  // two years missing
    MovingSpectraResult out;
    MovingMesaCompute(Wave(96), o, out);
    ASSERT_EQ(out.Spectra.size(), 4u);
    EXPECT_DOUBLE_EQ(out.Spectra[1].Start, 1965);  // position 25 is full position 49

    o.Axis = GapFreeAxis{};
    o.WindowLength = 10;
    o.StartStep = 1;
    o.Frequencies = 5;
    MovingMesaCompute(Wave(2000), o, out);
    EXPECT_EQ(out.WindowCount, 1991);
    EXPECT_TRUE(out.Cut);
    EXPECT_EQ(out.Spectra.size(), size_t(MaxReliefWindows));
}

}  // namespace

namespace {

TEST(MovingSpectra, CoherencyOfAPairWithItselfIsOneInEveryWindow) {
    const auto v = Wave(200);
    std::vector<ValuePair> pairs;
    for (double x : v) pairs.push_back({x, x});
    MovingSpectraOptions o;
    o.Kind = 43;
    o.WindowLength = 60;
    o.StartStep = 20;
    o.Order = 12;
    MovingSpectraResult out;
    MovingCoherencyCompute(pairs, o, out);
    ASSERT_EQ(out.Spectra.size(), 8u);
    for (const ReliefSpectrum& s : out.Spectra) {
        ASSERT_EQ(s.Values.size(), 13u);  // k = 0..M
        for (double y : s.Values) EXPECT_NEAR(y, 1.0, 1e-9);
    }
    // Above the window's 95 % limit only.
    o.Kind = 44;
    MovingCoherencyCompute(pairs, o, out);
    const double nu = (2.0 * 60 - 12 / 2.0) / 12;
    const double limit = std::sqrt(1.0 - std::pow(0.05, 1.0 / (nu - 1.0)));
    EXPECT_NEAR(out.Spectra[0].Values[3], 1.0 - limit, 1e-9);
}

}  // namespace

namespace {

// Values near the top of the number range: the per cents of the relief
// kinds are those of the same values at a small scale (a spectrum's shares
// do not depend on the scale); what no real can hold (the powers of 1e300
// values) is the missing-value code; never an infinity or a NaN.
TEST(MovingSpectra, ValuesNearTheTopOfTheRangeGiveNumbersOrTheMissingCode) {
    const auto unit = Wave(120);
    for (double scale : {1e150, 1e300, 1e307}) {
        std::vector<double> big = unit;
        for (double& v : big) v *= scale;
        for (uint8_t kind : {33, 34, 36}) {
            SCOPED_TRACE(::testing::Message() << int(kind) << " at " << scale);
            MovingSpectraOptions o;
            o.Kind = kind;
            o.WindowLength = 40;
            o.StartStep = 20;
            o.Order = 8;
            o.Frequencies = 30;
            MovingSpectraResult small, large;
            MovingMesaCompute(unit, o, small);
            MovingMesaCompute(big, o, large);
            ASSERT_EQ(large.Spectra.size(), small.Spectra.size());
            for (size_t w = 0; w < large.Spectra.size(); ++w) {
                const auto& got = large.Spectra[w].Values;
                const auto& want = small.Spectra[w].Values;
                ASSERT_EQ(got.size(), want.size());
                for (size_t i = 0; i < got.size(); ++i) {
                    ASSERT_TRUE(std::isfinite(got[i])) << w << " " << i;
                    if (kind == 36) {
                        // Powers scale with the square of the values.
                        const double expected = want[i] * scale * scale;
                        if (want[i] == 0.0) {
                            EXPECT_EQ(got[i], 0.0) << i;
                        } else if (std::isfinite(expected)) {
                            EXPECT_NEAR(got[i] / expected, 1.0, 1e-9) << i;
                        } else {
                            EXPECT_EQ(got[i], Missing_Values) << i;
                        }
                    } else {
                        EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + want[i])) << w << " " << i;
                    }
                }
            }
        }
        // The spectrum of one window and its power, as the analysis shows them.
        SeriesCursor c;
        Vytvor(0, ValuePair{1901, 0.1}, c);
        SeriesOwner window(c.Current);
        for (size_t i = 0; i < big.size(); ++i) Vloz(int32_t(i + 1), ValuePair{big[i], 0.0}, c);
        window.get()->Index = int32_t(big.size());
        SeriesOwner spectrum;
        double power = 0.0;
        Mespek(window.get(), 8, 30, spectrum.ref(), power);
        EXPECT_TRUE(std::isfinite(power));
        EXPECT_TRUE(power > 0.0 || power == Missing_Values) << power;
        for (SeriesNode* n = spectrum.get()->Next; n; n = n->Next) {
            EXPECT_TRUE(std::isfinite(n->Y)) << n->Index;
            EXPECT_TRUE(n->Y >= 0.0 || n->Y == Missing_Values) << n->Y;
        }
    }
}

}  // namespace
