#pragma once
// The test for a normal distribution of one series: the values are sorted
// into classes of equal width, each class's count is compared with the count
// that a normal law of the same mean and deviation expects, and the
// chi-square statistic (classes with small expected counts fused) and the
// Kolmogorov-Smirnov distance are reported. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

// The classes proposed for a series: the width keeps the first significant
// digit of 8 % of the range, the first class starts one width below the
// minimum rounded down to two significant digits, and the classes run up to
// the maximum rounded up to two significant digits.
struct NormalClassChoice {
    double Width = 0.0;
    double Start = 0.0;
    double Low = 0.0;   // the rounded minimum
    double High = 0.0;  // the rounded maximum
};
NormalClassChoice ProposeNormalClasses(const std::vector<double>& x, double missingValue);

struct NormalDistrOptions {
    uint8_t DecPlaces = 1;        // decimals of the data values
    bool SampleDeviation = true;  // standard deviation with divisor n - 1, else n
    double MissingValue = -999.0;
    int32_t MaxClasses = 1000;    // more classes are refused
};

struct NormalClass {
    double Lower = 0.0;
    double Middle = 0.0;
    int32_t Count = 0;
    double Expected = 0.0;
};

struct NormalDistrComputation {
    int32_t N = 0;
    double Mean = 0.0, SD = 0.0;
    double Width = 0.0, Start = 0.0;
    std::vector<NormalClass> Classes;
    int32_t NonEmpty = 0;  // h: classes with at least one value
    int32_t Fused = 0;     // h': classes of the chi-square after fusing
    double Chi = 0.0;
    double D = 0.0;
    // Set when more than MaxClasses were asked for (INT32_MAX: that many or
    // more).
    int32_t ClassesWanted = 0;
    // Why there is no test (see NormalDistrNoResult): no classes, no
    // statistics then. Empty when the test was computed.
    std::string NoResult;
};

// Why the values cannot be tested for a normal distribution: none at all, or
// no spread (no normal law of deviation zero to compare with; a chi-square
// of zero classes is no fit). Empty when they can.
std::string NormalDistrNoResult(const std::vector<double>& x);
// ClassesWanted when the classes cannot be counted: the range of the values
// or the width is beyond the largest real.
constexpr int32_t NormalClassesUncountable = -1;

// Counts the values into the classes of choice (one sweep over the sorted
// values) and computes both statistics. A width of 0 or less becomes 0.5.
void NormalDistrCompute(const std::vector<double>& x, const NormalClassChoice& choice,
                        const NormalDistrOptions& options, NormalDistrComputation& out);

// N w / (sqrt(2 pi) SD) exp(-z^2/2), z = (middle - mean)/SD; 0 when SD is 0
// or z is 50 or more.
double NormalClassFrequency(int32_t n, double sd, double mean, double width, double middle);

// Chi-square over (observed, expected) of the non-empty classes in order;
// classes expecting fewer than 5 values are fused with their followers.
// fused receives the number of classes that entered the sum.
double ChiSquareOfClasses(const std::vector<NormalClass>& classes, int32_t& fused);
// Largest distance of the cumulative observed and expected counts over the
// non-empty classes, divided by n.
double KolmogorovSmirnovD(const std::vector<NormalClass>& classes, int32_t n);
