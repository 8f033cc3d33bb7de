// The moving-window spectra: every handed spectrum is the maximum-entropy
// spectrum of its own window, the levels and per cents of the kinds, the
// time labels of the windows, and the stop at what one picture takes.

#include "analysis/moving_spectra.h"

#include "core/mesa.h"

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
