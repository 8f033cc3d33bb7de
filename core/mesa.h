#pragma once
// Maximum-entropy power spectrum of one series: the series is centred on
// its mean, an autoregressive model is fitted by Burg's recursion, and the
// model's spectrum is evaluated at the frequencies i/(2N), i = 0..N, in
// cycles per time step.
//
// "Order M" runs M - 1 stages of the recursion: the coefficients a[1..M-1]
// belong to the model of order M - 1 and c[M] stays 0.

#include "core/series.h"
#include "core/stat_arrays.h"

#include <cstdint>
#include <memory>
#include <vector>

// Coefficients c[0..M] of a model of order M; sized by Meando.
using MesaArray = std::vector<double>;

struct ComplexValue {
    double re = 0.0;
    double im = 0.0;
};
double CAbs(ComplexValue z);
ComplexValue CAdd(ComplexValue a, ComplexValue b);
ComplexValue CScale(ComplexValue z, double k);
// e^(-i phi) = (cos phi, -sin phi)
ComplexValue CExpNeg(double phi);

// Every entry := 0.
void ClearMesaArray(MesaArray& values);

// The work object of one spectrum: the centred data laid out like a
// ValueArray (entry 0 the count, 1..n the values, n + 1 the header X).
struct TMESA {
    std::unique_ptr<ValueArray> Data = NewValueArray(2);
    int32_t FirstYear = 0;
    // The data are held as value x 2^-ScaleExponent: 0 for values below
    // 2^500; values near the top of the number range are held at a scale at
    // which their squares and sums are reals. A power of two, so the scaling
    // is exact; the power and the spectrum then come at that scale, 4^-e of
    // their true size.
    int32_t ScaleExponent = 0;

    // Loads every value (data sized n + 2) and centres them on their mean.
    void LoadCentred(ValueArray& data, Series series);
    // Burg's recursion: c[0] = 1, c[j] = -a[j] for j = 1..M-1, c[M] = 0
    // (c sized M + 1); power is the prediction-error power after the last
    // stage. M is kept within 1..n so that every index stays inside the data.
    void Meando(Series series, int32_t M, MesaArray& c, double& power);
};

// The spectrum series: header (first year, first year) with count N + 1,
// nodes (i/(2N), S[i]) with Index i, S[i] = P / |sum c[j] e^(-i omega j)|^2.
// The previous spectrum is freed first. N < 1 is refused with a report and
// leaves a spectrum without nodes. A spectrum value or power that no real
// can hold (the powers of values near the top of the number range) is the
// missing-value code: never an infinity or a NaN.
void Mespek(Series series, int32_t M, int32_t N, Series& spectrum, double& power);

// The spectrum and power at the scale the data are held at (see
// TMESA::ScaleExponent): the true values are these times 4^scaleExponent.
// The shares of a spectrum do not depend on the scale, so per cents and
// comparisons with the power are made here without loss.
void MespekAtScale(Series series, int32_t M, int32_t N, Series& spectrum, double& power,
                   int32_t& scaleExponent);
