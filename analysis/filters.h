#pragma once
// Filters of one series: the moving average, the Gaussian and binomial
// low-pass filters, the Gaussian high-pass filter and two band-pass filters
// (the difference of two Gaussian low-passes, and a direct filter whose
// weights come from a raised-cosine band response).
//
// Qt-free: the filter window passes the values, the filter and its periods,
// and gets the filtered values, the weights and the report lines back. A
// stop request is asked now and then during the long loops.

#include "core/series.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Filter types (the codes the menu items pass).
constexpr uint8_t FilterHighPassGauss = 0;
constexpr uint8_t FilterLowPassGauss = 1;
constexpr uint8_t FilterBinomial = 2;
constexpr uint8_t FilterGaussInternal = 3;  // the low-pass inside the differenced band-pass
constexpr uint8_t FilterMovingAverage = 10;
constexpr uint8_t FilterBandDifferenced = 21;
constexpr uint8_t FilterBandDirect = 22;

// Limits of the periods. Every filter keeps its half-width within
// FilterMaxHalfWidth, so that the weights always fit the work arrays.
constexpr int32_t FilterMaxHalfWidth = 10000;
constexpr double FilterMaxPeriod = 20000;       // Gaussian, moving average, differenced band
constexpr double FilterMaxBinomialPeriod = 32;
constexpr double FilterMaxDirectPeriod = 5000;  // half-width 2 x period

bool IsFilterType(uint8_t type);

struct FilterOptions {
    uint8_t Type = FilterLowPassGauss;
    // T; the shorter period of the differenced band-pass; the central
    // period of the direct band-pass.
    double Period = 10.0;
    // The longer period of the differenced band-pass; the multiplier C of
    // the direct band-pass (the band reaches from T / C to T x C).
    double Period2 = 20.0;
    bool EndsMissing = true;        // a value whose weights leave the series is missing
    double MissingValue = -999.0;   // what such a value becomes
    uint8_t Decimals = 1;           // decimals of the data values in the report
    uint8_t SeriesMode = 1;         // of the data: monthly and daily data print automatic decimals
    std::function<bool()> Stop;     // asked during long loops; true means "stop now"
};

struct FilterComputation {
    std::vector<double> Filtered;      // one value per input value
    std::vector<double> Coefficients;  // w0..wh (Gaussian ordinates, binomial coefficients)
    std::vector<double> Weights;       // the final weights f0..fh
    int32_t HalfWidth = 0;             // h
    double Sigma = 0.0;                // Gaussian: T / 6
    int32_t BinomialN = 0;             // binomial: n
    double Mean = 0.0;                 // of the input values
    std::vector<std::string> Lines;    // the report
    bool Interrupted = false;
};

// Empty when the periods suit the filter type; else the message that says
// why not. Periods must be numbers above 0 (0 stands for 1 with the Gaussian
// filters), the direct band-pass needs a central period of at least 1, and
// no filter may need more than FilterMaxHalfWidth weights on each side.
std::string FilterPeriodProblem(uint8_t type, double period, double period2);

// The response of the direct band-pass filter at frequency f (cycles per
// time step) for the central period m: a raised-cosine band that rises from
// 0 at 1/(m C) to 1 at 1/m and falls back to 0 at C/m; 0 for m = 0.
double BandResponse(int32_t m, double f, double c);

// The weights w0..wh of the direct band-pass for the central period T and
// the multiplier C (h = 2 trunc(T)), from the band response through a
// cosine table.
std::vector<double> DirectBandWeights(double period, double c);

// Filters the values x (no missing values among them). False, with the
// message as the only report line, when the periods do not suit the filter.
bool FilterCompute(const std::vector<double>& x, const FilterOptions& options,
                   FilterComputation& out);

// The filter window's computations on a series: missing values are left out
// while filtering and come back at their positions in the result, the
// two-component series (value, filtered value) with the header (first year,
// first year). The report replaces lines. False (result null) when the
// periods do not suit the filter, no value could be filtered (no values, or
// a filter longer than the series while values whose weights leave it are
// missing: the reason is the first line), or the stop request ended the work. FiltrLow takes the moving average, the low-pass and the
// high-pass filters; FiltrBand the two band-pass filters.
bool FiltrLow(const FilterOptions& options, Series source, Series& result,
              std::vector<std::string>& lines);
bool FiltrBand(const FilterOptions& options, Series source, Series& result,
               std::vector<std::string>& lines);
