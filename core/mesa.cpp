/*
 * Computes a maximum-entropy power spectrum. TMESA::LoadCentred copies a series into the work
 * array, scaling very large values by a power of two and subtracting their mean. Meando runs
 * Burg's recursion on those data to get the filter c and its prediction-error power. MespekAtScale
 * evaluates power / |c(e^-iω)|² at N + 1 frequencies into a new series that replaces the caller's
 * series only at the end, and Mespek multiplies the power and every spectrum value back by 4 to
 * the scale exponent.
 */
#include "core/mesa.h"

#include "core/errors.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

double CAbs(ComplexValue z) { return std::sqrt(z.re * z.re + z.im * z.im); }
ComplexValue CAdd(ComplexValue a, ComplexValue b) { return {a.re + b.re, a.im + b.im}; }
ComplexValue CScale(ComplexValue z, double k) { return {z.re * k, z.im * k}; }
ComplexValue CExpNeg(double phi) { return {std::cos(phi), -std::sin(phi)}; }

namespace {
ComplexValue cMul(ComplexValue a, ComplexValue b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
} // namespace

void ClearMesaArray(MesaArray& values) { std::fill(values.begin(), values.end(), 0.0); }

void TMESA::LoadCentred(ValueArray& data, Series series) {
    data.assign(2, 0.0);
    if (!series) return;
    if (CountMissingValues(1, series) > 0) WarnMissingValues();
    const std::vector<ValuePair> pairs = SeriesPairs(series);
    const int32_t n = int32_t(pairs.size());
    data.assign(size_t(n) + 2, 0.0);
    data[0] = n;
    // The last slot keeps the header X, and FirstYear keeps its whole part clamped to the 32-bit
    // range, or 0 when it is not finite.
    data[size_t(n) + 1] = series->X;
    FirstYear = std::isfinite(series->X)
                    ? int32_t(std::clamp(std::trunc(series->X), -2147483648.0, 2147483647.0))
                    : 0;
    double largest = 0.0;
    for (const ValuePair& p : pairs) largest = std::max(largest, std::abs(p.X));
    // Scaling starts only when the largest absolute value exceeds 2^500; ilogb then brings that
    // value into [1, 2), so 1.5 × 2^600 gives exponent 600.
    ScaleExponent = std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0;
    double sum = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        data[size_t(i)] = std::ldexp(pairs[size_t(i - 1)].X, -ScaleExponent);
        sum += data[size_t(i)];
    }
    // An empty series stops here with data {0, header X}, so no mean is divided by zero.
    if (n == 0) return;
    const double mean = sum / n;
    for (int32_t i = 1; i <= n; ++i) data[size_t(i)] -= mean;
}

void TMESA::Meando(Series series, int32_t M, MesaArray& c, double& power) {
    try {
        ValueArray& x = *Data;
        LoadCentred(x, series);
        const int32_t n = int32_t(x[0]);
        // At most n - 1 stages: each stage shortens the error series by one.
        M = std::clamp(M, 1, std::max(n, 1));
        // f and b are the forward and backward prediction errors and start as the centred data;
        // prev keeps the previous stage's coefficients because the update reads them in reverse
        // while a is rewritten.
        auto f = NewValueArray(size_t(n) + 2), b = NewValueArray(size_t(n) + 2);
        auto prev = std::make_unique<MesaArray>(size_t(M) + 1),
             a = std::make_unique<MesaArray>(size_t(M) + 1),
             p = std::make_unique<MesaArray>(size_t(M) + 1);
        double sumSq = 0.0;
        for (int32_t t = 1; t <= n; ++t) {
            sumSq += x[size_t(t)] * x[size_t(t)];
            (*f)[size_t(t)] = (*b)[size_t(t)] = x[size_t(t)];
        }
        (*p)[0] = n > 0 ? sumSq / n : 0.0;
        power = (*p)[0];
        // den is the summed squares of both error series for the coming stage: it starts at twice
        // the data energy, and each stage scales it by 1 - d² and drops the two end terms lost as
        // the series shorten.
        double den = 2.0 * sumSq, factor = 1.0;
        for (int32_t k = 1; k <= M - 1; ++k) {
            double num = 0.0;
            for (int32_t l = 1; l <= n - k; ++l) num += (*f)[size_t(l) + 1] * (*b)[size_t(l)];
            den = den * factor - (*f)[1] * (*f)[1] - (*b)[size_t(n - k) + 1] * (*b)[size_t(n - k) + 1];
            // d is the reflection coefficient; a zero denominator gives 0, so that stage carries
            // the power and coefficients over unchanged.
            const double d = den == 0.0 ? 0.0 : 2.0 * num / den;
            factor = 1.0 - d * d;
            (*p)[size_t(k)] = (*p)[size_t(k) - 1] * factor;
            (*a)[size_t(k)] = d;
            // Levinson update a[j] = prev[j] - d·prev[k - j]; for example, at k = 2 it gives a[1]
            // = prev[1] - d·prev[1].
            for (int32_t j = 1; j <= k - 1; ++j) (*a)[size_t(j)] = (*prev)[size_t(j)] - d * (*prev)[size_t(k - j)];
            for (int32_t j = 1; j <= k; ++j) (*prev)[size_t(j)] = (*a)[size_t(j)];
            // Each stage shortens the errors by one and shifts the forward error down, so that f[l
            // + 1] meets b[l] in the next stage's sum.
            for (int32_t l = 1; l <= n - k; ++l) {
                const double fNext = (*f)[size_t(l) + 1];
                (*f)[size_t(l)] = fNext - d * (*b)[size_t(l)];
                (*b)[size_t(l)] = (*b)[size_t(l)] - d * fNext;
            }
        }
        // With M = 1 no stage runs: power stays the mean square of the centred data and c becomes
        // {1, 0}, a flat spectrum.
        power = (*p)[size_t(M) - 1];
        c.assign(size_t(M) + 1, 0.0);
        c[0] = 1.0;
        for (int32_t j = 1; j <= M - 1; ++j) c[size_t(j)] = -(*a)[size_t(j)];
        c[size_t(M)] = 0.0;
    } catch (const std::exception& e) {
        // Errors are reported and not rethrown, so c and power keep whatever they held when the
        // exception came.
        ReportException(true, "uMESA.Meando...", e);
    }
}

namespace {
// A value at the data's scale brought to its true size; the missing-value
// code when no real holds it.
double TrueSize(double v, int32_t scaleExponent) {
    // The power and spectrum are in squared units, so a data scale of 2^-e becomes 4^-e; the value
    // is multiplied by 2^(2e).
    const double out = std::ldexp(v, 2 * scaleExponent);
    return std::isfinite(out) ? out : Missing_Values;
}
} // namespace

void Mespek(Series series, int32_t M, int32_t N, Series& spectrum, double& power) {
    int32_t scale = 0;
    MespekAtScale(series, M, N, spectrum, power, scale);
    power = TrueSize(power, scale);
    // Starting at Next skips the header, whose X and Y hold the first year and not spectrum
    // values.
    if (spectrum)
        for (SeriesNode* n = spectrum->Next; n; n = n->Next) n->Y = TrueSize(n->Y, scale);
}

void MespekAtScale(Series series, int32_t M, int32_t N, Series& spectrum, double& power,
                   int32_t& scaleExponent) {
    scaleExponent = 0;
    // The new spectrum replaces the target only at the end, so the target
    // may also be the source; what the target held is freed then.
    SeriesOwner built;
    auto handOver = [&] {
        // The old target is freed only when it is not the series just built; then the new series
        // goes to the caller.
        if (spectrum != built.get()) ZrusFrontu(spectrum);
        spectrum = built.release();
    };
    try {
        auto mesa = std::make_unique<TMESA>();
        power = 0.0;
        auto c = std::make_unique<MesaArray>(1, 0.0);
        mesa->Meando(series, M, *c, power);
        scaleExponent = mesa->ScaleExponent;
        // Meando keeps the order within the data; so does the sum below.
        const int32_t order = std::clamp(M, 0, int32_t(c->size()) - 1);
        // Only the low 16 bits are kept as an unsigned number, so years 0 to 65535 pass unchanged.
        const double firstYear = double(uint16_t(uint32_t(mesa->FirstYear)));
        SeriesCursor cursor;
        Vytvor(0, ValuePair{firstYear, firstYear}, cursor);
        // From here built owns the header, so the catch below can still hand it over.
        built.reset(cursor.Current);
        if (N < 1) {
            ReportError(true, "uMESA.Mespek...", "",
                        " The number of frequencies must be at least 1 ");
            handOver();
            return;
        }
        const double pi = 4.0 * std::atan(1.0);
        for (int32_t i = 0; i <= N; ++i) {
            // ω = πi/N, so the frequencies i/(2N) run from 0 to half a cycle per step: N = 4 gives
            // 0, 0.125, 0.25, 0.375 and 0.5.
            const double omega = 2.0 * pi * i / (2.0 * N);
            // Horner's scheme in w = e^(-i omega): sum c[j] w^j.
            const ComplexValue w = CExpNeg(omega);
            ComplexValue z{0.0, 0.0};
            for (int32_t j = order; j >= 0; --j) z = CAdd(cMul(z, w), ComplexValue{(*c)[size_t(j)], 0.0});
            const double absZ = CAbs(z);
            // A filter value of zero magnitude gives 0 instead of an infinity.
            const double s = absZ == 0.0 ? 0.0 : power / (absZ * absZ);
            Vloz(i, ValuePair{double(i) / (2.0 * N), s}, cursor);
        }
        // The header's Index carries the node count N + 1 and is set only after every node is in.
        built.get()->Index = N + 1;
        handOver();
    } catch (const std::exception& e) {
        ReportException(true, "uMESA.Mespek...", e);
        handOver();  // the nodes appended so far, header count 0
    }
}
