// Moving-window spectra of a 20,000-value daily series (the default window
// and a step of 21, 909 windows) and the primitive list of one relief of
// 909 windows x 186 frequency steps.
#include "analysis/moving_spectra.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Noise around a sine with a period of 372 values; the fixed seed gives every run the same series.
std::vector<double> Daily(int n) {
    std::mt19937 rng(3);
    std::normal_distribution<double> g;
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = 10.0 * std::sin(2.0 * 3.14159265 * i / 372.0) + g(rng);
    return v;
}

void BM_MovingMesa(benchmark::State& state) {
    const auto v = Daily(20000);
    MovingSpectraOptions o;
    o.Kind = 34;
    o.WindowLength = 930;
    // The step between window starts is the benchmark argument: 1000 for a few windows, 21 for the
    // dense case.
    o.StartStep = int32_t(state.range(0));
    o.Order = 279;
    o.Frequencies = 50;
    for (auto _ : state) {
        MovingSpectraResult out;
        MovingMesaCompute(v, o, out);
        benchmark::DoNotOptimize(out.Spectra.size());
    }
}

void BM_ReliefPrimitives(benchmark::State& state) {
    std::vector<ReliefSpectrum> spectra(909);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (size_t i = 0; i < spectra.size(); ++i) {
        // Window starts are consecutive years from 1900, one per spectrum.
        spectra[i].Start = 1900 + double(i);
        // Each spectrum holds 187 uniform values in [0, 1), one more than the 186 frequency steps
        // passed to the view and the picture.
        spectra[i].Values.resize(187);
        for (double& y : spectra[i].Values) y = u(rng);
    }
    ReliefView view = ReliefDefaultView(909, 186, 30);
    // Argument 0 times the relief without the net and 1 with it.
    view.Net = state.range(0) != 0;
    for (auto _ : state) {
        ReliefPicture picture = GoGrafRelief(spectra, 186, view);
        // Using the picture's size keeps its construction from being optimized away.
        benchmark::DoNotOptimize(picture.size());
    }
}

}  // namespace

BENCHMARK(BM_MovingMesa)->Arg(1000)->Arg(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefPrimitives)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
