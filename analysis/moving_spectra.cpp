#include "analysis/moving_spectra.h"

#include "analysis/correlation_spectra.h"
#include "core/mesa.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>

bool IsMovingMesaKind(uint8_t kind) { return kind == 33 || kind == 34 || kind == 36; }
bool IsMovingCoherencyKind(uint8_t kind) { return kind == 43 || kind == 44 || kind == 46; }

void MovingCoherencyCompute(const std::vector<ValuePair>& pairs, const MovingSpectraOptions& o,
                            MovingSpectraResult& out) {
    out = MovingSpectraResult{};
    std::vector<int32_t> starts = MovingWindowStarts(int32_t(pairs.size()), o.WindowLength, o.StartStep);
    out.WindowCount = int32_t(starts.size());
    if (int32_t(starts.size()) > MaxReliefWindows) {
        starts.resize(size_t(MaxReliefWindows));
        out.Cut = true;
    }
    const int32_t l = o.WindowLength, m = o.Order;
    const double nu = m > 0 ? (2.0 * l - m / 2.0) / m : 0.0;
    const double limit = nu > 1.0 ? std::sqrt(1.0 - std::pow(0.05, 1.0 / (nu - 1.0))) : 0.0;
    SpectralWork work;  // one set of work arrays for every window
    AnalysisOptions options;
    options.LagM = m;
    options.Work = &work;
    std::vector<ValuePair> window(static_cast<size_t>(std::max(l, 0)));
    for (int32_t d : starts) {
        if (o.Stop && o.Stop()) {
            out.Interrupted = true;
            return;
        }
        std::copy(pairs.begin() + (d - 1), pairs.begin() + (d - 1 + l), window.begin());
        AnalysisComputation c;
        const AnalysisStatus status = AnalysisCompute(16, window, options, c);
        if (status != AnalysisStatus::Done && status != AnalysisStatus::NoSpread) continue;
        ReliefSpectrum s;
        s.Start = o.Axis.Time(d);
        // A window in which a series does not vary has no coherency: the
        // relief shows none there, at every frequency.
        if (status == AnalysisStatus::NoSpread) s.Values.assign(size_t(std::max(c.LagM, 0)) + 1, 0.0);
        for (const AnalysisPoint& p : c.Result.Points) s.Values.push_back(p.Y);
        if (o.Kind == 44 || o.Kind == 46)
            for (double& y : s.Values) y = std::max(0.0, y - limit);
        out.Spectra.push_back(std::move(s));
    }
}

void MovingMesaCompute(const std::vector<double>& values, const MovingSpectraOptions& o, MovingSpectraResult& out) {
    out = MovingSpectraResult{};
    const int32_t n = int32_t(values.size());
    std::vector<int32_t> starts = MovingWindowStarts(n, o.WindowLength, o.StartStep);
    out.WindowCount = int32_t(starts.size());
    // Windows past what one picture takes are not computed at all.
    if (int32_t(starts.size()) > MaxReliefWindows) {
        starts.resize(size_t(MaxReliefWindows));
        out.Cut = true;
    }
    const int32_t l = o.WindowLength;
    out.Spectra.reserve(starts.size());
    for (int32_t d : starts) {
        if (o.Stop && o.Stop()) {
            out.Interrupted = true;
            return;
        }
        SeriesCursor c;
        const double label = o.Axis.Time(d);
        Vytvor(0, ValuePair{label, 0.1}, c);
        SeriesOwner window(c.Current);
        for (int32_t i = 0; i < l; ++i) Vloz(i + 1, ValuePair{values[size_t(d - 1 + i)], 0.0}, c);
        window.get()->Index = l;
        SeriesOwner spectrum;
        double power = 0.0;
        // At the scale the values are held at: the level and the shares are
        // the same at every scale, so values near the top of the number
        // range give the same per cents as small ones.
        int32_t scale = 0;
        MespekAtScale(window.get(), o.Order, o.Frequencies, spectrum.ref(), power, scale);
        ReliefSpectrum s;
        // The time of the window's first value: monthly and daily windows
        // start in their month or on their day, not at the start of a year.
        s.Start = label;
        if (spectrum.get())
            for (SeriesNode* node = spectrum.get()->Next; node; node = node->Next) s.Values.push_back(node->Y);
        if (o.Kind == 34 || o.Kind == 36) {
            const double q = (1.0 + 1.645 * std::sqrt(2.0 * o.Order / l)) * power;
            for (double& y : s.Values) y = std::max(0.0, y - q);
        }
        if (o.Kind == 33 || o.Kind == 34) {
            // Shares of the largest value first, so that the sum is a real.
            double largest = 0.0;
            for (double y : s.Values) largest = std::max(largest, y);
            double sum = 0.0;
            for (double y : s.Values) sum += largest > 0.0 ? y / largest : 0.0;
            for (double& y : s.Values) y = sum > 0.0 ? 100.0 * (y / largest) / sum : 0.0;
        } else {
            for (double& y : s.Values) y = std::ldexp(y, 2 * scale);
        }
        // A value no real holds is the missing-value code.
        for (double& y : s.Values)
            if (!std::isfinite(y)) y = Missing_Values;
        out.Spectra.push_back(std::move(s));
    }
}
