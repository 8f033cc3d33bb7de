#include "core/graph_scale.h"

#include "core/copies.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

AxisLockRecord AxisLock;

namespace {

// Step loops never need more turns than this; the cap keeps edited or
// degenerate axes from looping for ever.
constexpr int MaxStepLoops = 2000;
constexpr int MaxTicks = 5000;
// Limits of the logical range a curve point is clipped to without a frame.
constexpr double FreeClip = 1000.0;

double roundEven(double v) { return std::nearbyint(v); }

bool isWhole(double q) { return std::isfinite(q) && q == std::trunc(q); }

double decimalUnit(double range) {
    double r = std::fabs(range);
    if (!(r > 0.0) || !std::isfinite(r)) return 1.0;
    double unit = std::pow(10.0, std::trunc(std::log10(r)));
    if (unit < 1.0) unit *= 0.1;
    return unit;
}

// Halves (or divides by ten) the step while range/step is below low, then
// doubles (or multiplies by ten) it while the quotient is above high.
double adjustStep(double step, double range, double factor, double low, double high) {
    for (int i = 0; i < MaxStepLoops && step != 0.0 && range / step < low; ++i) step /= factor;
    for (int i = 0; i < MaxStepLoops && step != 0.0 && range / step > high; ++i) step *= factor;
    return step;
}

double tickStep(double unit, double max, double min, double lowDec, double highDec) {
    double step = unit == 0.0 ? 1.0 : unit;
    double range = max - min;
    if (range > 1.0 && (std::fabs(max) > 1.0 || std::fabs(min) > 1.0))
        return adjustStep(step, range, 2.0, 20.0, 20.0);
    return adjustStep(step, range, 10.0, lowDec, highDec);
}

// A flat range (every value the same) gets a span of a tenth of the value
// on each side, so that the axis has room and the scale never divides by
// zero. A flat zero is left to the limit rules, which make it 0..1.
void widenFlat(double& min, double& max) {
    if (min != max || min == 0.0) return;
    double half = std::fabs(min) * 0.1;
    if (!std::isfinite(half)) half = 1.0;
    min -= half;
    max += half;
}

// Last line of defence after the rounding of the limits: huge values can
// make the limits collapse or overflow; the span then becomes a tenth of the
// magnitude (at least one unit).
void ensureSpan(double& min, double& max) {
    if (!std::isfinite(min)) min = 0.0;
    if (!std::isfinite(max)) max = min + 1.0;
    double span = max - min;
    if (span > 0.0 && std::isfinite(span)) return;
    double add = std::max(std::fabs(min) * 0.1, 1.0);
    if (max <= min) max = min + add;
    if (!(max - min > 0.0) || !std::isfinite(max - min)) {
        min = 0.0;
        max = 1.0;
    }
}

bool fractional(double r) { return std::fabs(r - std::nearbyint(r)) > 1e-6; }

// A tick at G is drawn while round(scale * G) does not pass scale * limit.
// The slack absorbs the rounding noise of scale * limit, so that an end that
// falls on a whole position keeps its tick; one that rounds up loses it.
bool tickPassesEnd(double scale, double g, double limit) {
    const double end = scale * limit;
    return roundEven(scale * g) > end + 1e-9 * std::max(1.0, std::fabs(end));
}

// Axis labels are fixed-point texts padded to a width, never switched to
// the scientific form: "-20.0" must stay readable beside its tick.
std::string labelText(double v, int width, int decimals) {
    std::string t = FixedText(v, decimals);
    if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), ' ');
    return t;
}

// Decimals that show every label of a scale: at least the data's own,
// more where the step between labels (or the first label) needs them, so
// that a label at 0.25 reads "0.25".
int labelDecimals(double labelStep, double first, int atLeast) {
    auto whole = [](double v) { return std::fabs(v - std::nearbyint(v)) <= 1e-6 * std::max(1.0, std::fabs(v)); };
    int d = std::max(atLeast, 0);
    double scale = std::pow(10.0, d);
    while (d < 6 && !(whole(labelStep * scale) && whole(first * scale))) {
        ++d;
        scale *= 10.0;
    }
    return d;
}

} // namespace

int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(v));
}

int32_t RoundToInt32(double v) { return TruncToInt32(roundEven(v)); }

int32_t ScaleCoord(double zoom, double value, double shift) {
    return TruncToInt32(roundEven(zoom * value) + shift);
}

int32_t AxisPosX(const GraphAxes& a, double v) {
    return TruncToInt32(double(a.OriginX) + roundEven(a.XScale * v));
}

int32_t AxisPosY(const GraphAxes& a, double v) {
    return TruncToInt32(double(a.OriginY) - roundEven(a.YScale * v));
}

uint8_t AxisTypeOfKind(uint8_t kind) {
    if (kind == PlotHarmonicSpectrum) return 4;
    if (kind == PlotFrequencySpectrum) return 40;
    if (kind >= PlotTime) return 1;
    return 0;
}

void StoreAxisLock(const GraphAxes& a, bool x, bool y) {
    if (x) {
        AxisLock.XMin = a.XMin;
        AxisLock.XMax = a.XMax;
        AxisLock.XZoom = a.Zoom;
        AxisLock.ShiftX = a.ShiftX;
        AxisLock.OriginX = a.OriginX;
        AxisLock.XStep = a.XStep;
        AxisLock.XLabelStep = a.XLabelStep;
        AxisLock.XScale = a.XScale;
    }
    if (y) {
        AxisLock.YMax = a.YMax;
        AxisLock.YMin = a.YMin;
        AxisLock.YZoom = a.Zoom;
        AxisLock.ShiftY = a.ShiftY;
        AxisLock.OriginY = a.OriginY;
        AxisLock.YStep = a.YStep;
        AxisLock.YLabelStep = a.YLabelStep;
        AxisLock.YScale = a.YScale;
    }
}

namespace {

// Scales and origins from the limits, the y unit and the shifts; w widens
// the room of the y labels for large units. A graph fitted to its data gives
// a y range below 0.1 the height of the plot; the percentages of the
// options page scale the axes.
void placeAxes(GraphAxes& a, bool fitted, std::optional<double> xPercent, std::optional<double> yPercent) {
    const int32_t w = RoundToInt32(5.0 * std::log10(a.YUnit > 0.0 ? a.YUnit : 1.0));
    a.XScale = (PlotWidth - 74.0 - w - a.ShiftX) / (a.XMax - a.XMin);
    a.YScale = (PlotHeight - 60.0 - a.ShiftY) / (a.YMax - a.YMin);
    if (fitted && std::fabs(a.YMin) + a.YMax < 0.1) a.YScale = PlotHeight - 60.0 - a.ShiftY;
    // A size in percent scales the plot before its origins are placed, so
    // that it stays anchored at its axes: the x axis at the bottom, the y
    // axis at the left, whatever values the axes start from.
    if (xPercent) a.XScale *= *xPercent / 100.0;
    if (yPercent) a.YScale *= *yPercent / 100.0;

    a.OriginX = TruncToInt32(double(TruncToInt32(-a.XMin * a.XScale)) + 70.0 + w);
    a.OriginY = TruncToInt32(440.0 - TruncToInt32(-a.YMin * a.YScale));
    if (a.YMin > 0.0) {
        a.OriginY -= 20;
    } else {
        a.OriginY = std::min(a.OriginY, 420);
        if (AxisPosY(a, a.YMin) > 420) a.OriginY = TruncToInt32(a.YMin * a.YScale + 420.0);
    }
    if (a.XMin <= 0.0 && a.OriginX < 50) a.OriginX = 50;
}

} // namespace

TimePlotKinds TimePlotOf(uint8_t seriesMode) {
    if (IsDailyCode(seriesMode)) return {31, PlotDaily};
    if (IsMonthlyCode(seriesMode)) return {12, PlotMonthly};
    return {1, PlotTime};
}

uint8_t TimePlotSecondCopy(uint8_t seriesMode) {
    if (IsDailyCode(seriesMode)) return 32;
    if (IsMonthlyCode(seriesMode)) return 13;
    return 2;
}

void ApplyAxisPage(GraphAxes& a, bool timePlot, const AxisPageLimits& page) {
    if (timePlot) {
        a.LabelBase = TruncToInt32(page.First);
        a.XMax = page.Last - page.First + (page.ThroughLastYear ? 1.0 : 0.0);
        a.XMin = 0.0;
    } else {
        a.XMin = page.First;
        a.XMax = page.Last;
    }
    if (a.XMax == 0.0 && a.XMin == 0.0) a.XMax = 1.0;
    if (a.YMax == 0.0 && a.YMin == 0.0) a.YMax = 1.0;
    // Equal limits would divide by zero.
    if (a.XMax == a.XMin) a.XMax = a.XMin + 1.0;
    if (a.YMax == a.YMin) a.YMax = a.YMin + 1.0;
    placeAxes(a, false, page.XPercent, page.YPercent);
}

bool ComputeAxes(uint8_t kind, Series list, GraphAxes& a, const Workspace& ws) {
    return ComputeAxes(kind, list, {}, a, ws);
}

namespace {
// Curves that carry no values to plot: polynomial coefficients.
bool carriesCoefficients(uint8_t kind) { return kind == PlotPolynomial || kind == PlotCoefficientsOnly; }
// Whether a curve's abscissa is measured on the axis of the graph (a time
// curve on a time axis, a numeric curve on a numeric axis).
bool sameAbscissa(uint8_t axesKind, uint8_t curveKind) { return (axesKind >= PlotTime) == (curveKind >= PlotTime); }
} // namespace

bool CurveInsideAxes(const GraphAxes& a, uint8_t axesKind, uint8_t kind, Series list) {
    if (!list || carriesCoefficients(kind)) return true;
    const bool checkX = sameAbscissa(axesKind, kind);
    const double xSlack = 1e-9 * std::max(1.0, std::fabs(a.XMax - a.XMin));
    const double ySlack = 1e-9 * std::max(1.0, std::fabs(a.YMax - a.YMin));
    for (SeriesNode* n = list->Next; n; n = n->Next) {
        if (n->X == Missing_Values || n->Y == Missing_Values) continue;
        if (n->Y < a.YMin - ySlack || n->Y > a.YMax + ySlack) return false;
        if (!checkX) continue;
        const double x = kind >= PlotTime ? n->X - a.LabelBase : n->X;
        if (x < a.XMin - xSlack || x > a.XMax + xSlack) return false;
    }
    return true;
}

bool ComputeAxes(uint8_t kind, Series list, const std::vector<AxisCurve>& more, GraphAxes& a,
                 const Workspace& ws) {
    if (!list) return false;
    a.Zoom = 1.0;
    a.ShiftX = 0;
    a.ShiftY = 0;
    a.FirstX = a.LabelBase = TruncToInt32(list->X);
    a.PointCount = Velikost(list, ws);
    if (a.PointCount == 0) return false;

    // Data limits; a node with a missing abscissa is skipped whole.
    double xMax = -1e36, yMax = -1e36, xMin = 1e36, yMin = 1e36;
    for (SeriesNode* n = list->Next; n; n = n->Next) {
        if (n->X == Missing_Values) continue;
        xMin = std::min(xMin, n->X);
        xMax = std::max(xMax, n->X);
        if (n->Y != Missing_Values) {
            yMin = std::min(yMin, n->Y);
            yMax = std::max(yMax, n->Y);
        }
    }
    // The further curves widen the limits so that each of them lies inside
    // the axes too. Time curves widen the years of a time axis apart, as
    // the years of the first curve fix the labels.
    const bool timeKind = kind >= PlotTime;
    double otherFirst = 1e36, otherLast = -1e36;
    for (const AxisCurve& c : more) {
        if (!c.List || carriesCoefficients(c.Kind)) continue;
        const bool withX = sameAbscissa(kind, c.Kind);
        for (SeriesNode* n = c.List->Next; n; n = n->Next) {
            if (n->X == Missing_Values || n->Y == Missing_Values) continue;
            yMin = std::min(yMin, n->Y);
            yMax = std::max(yMax, n->Y);
            if (!withX) continue;
            if (timeKind) {
                otherFirst = std::min(otherFirst, n->X);
                otherLast = std::max(otherLast, n->X);
            } else {
                xMin = std::min(xMin, n->X);
                xMax = std::max(xMax, n->X);
            }
        }
    }
    for (double* v : {&xMin, &xMax, &yMin, &yMax})
        if (!(std::fabs(*v) < 1e36)) *v = 0.0;

    // Zero inclusion.
    if (yMin > 0.0 && yMin < 0.1 * yMax) yMin = 0.0;
    if (xMin > 0.0 && xMin < 0.1 * xMax) xMin = 0.0;
    // Frequencies run to 0.5 (two time steps a cycle); the spectrum of an
    // odd number of values ends just below it, and an axis fitted to that
    // end would be rounded up to 1.0 with its right half empty.
    if (kind == PlotFrequencySpectrum && xMax > 0.0 && xMax < 0.5) xMax = 0.5;

    if (kind == PlotMonthly || kind == PlotDaily) {
        if (otherFirst <= otherLast) {
            xMin = std::min(xMin, otherFirst);
            xMax = std::max(xMax, otherLast);
        }
        // Months and days lie between whole years: the axis runs from the
        // year of the first value to the end of the year of the last one,
        // so no value falls onto the frame's edge and a series that does
        // not fill whole years (test values have one value less) keeps its
        // years.
        a.FirstX = TruncToInt32(std::floor(xMin));
        a.PointCount = std::max(1, TruncToInt32(std::floor(xMax)) - a.FirstX + 1);
        a.LabelBase = a.FirstX;
        xMin = 0.0;
        xMax = a.PointCount;
    } else if (timeKind) {
        a.FirstX = TruncToInt32(double(TruncToInt32(xMax)) - a.PointCount + 1);
        if (otherFirst <= otherLast) {
            const int32_t last = std::max(TruncToInt32(xMax), TruncToInt32(otherLast));
            a.FirstX = std::min(a.FirstX, TruncToInt32(otherFirst));
            a.PointCount = std::max(1, last - a.FirstX + 1);
        }
        a.LabelBase = a.FirstX;
        xMin = 0.0;
        xMax = a.PointCount - 1;
    }

    if (yMax == 0.0) yMax = -yMin / 5.0;
    if (yMax < 0.1) yMax = 0.1;

    // A constant series would otherwise leave a range of nothing.
    if (!timeKind) widenFlat(xMin, xMax);
    widenFlat(yMin, yMax);
    a.XRange = xMax - xMin;
    if (a.XRange == 0.0) a.XRange = 0.001;
    a.YRange = yMax - yMin;
    if (a.YRange == 0.0) a.YRange = 0.001;

    a.XUnit = decimalUnit(a.XRange);
    a.YUnit = decimalUnit(a.YRange);

    // Upper limits: the next multiple of the unit.
    if (xMax == 0.5) a.XUnit = 0.5;
    {
        double q = xMax / a.XUnit;
        double f = (xMax == 0.5 || isWhole(q)) ? 0.0 : 1.0;
        if (!timeKind) xMax = (std::trunc(q) + f) * a.XUnit;
        double qy = yMax / a.YUnit;
        yMax = (std::trunc(qy) + (isWhole(qy) ? 0.0 : 1.0)) * a.YUnit;
    }
    // Lower limits: one unit below.
    if ((std::trunc(xMin / a.XUnit) - 1.0) * a.XUnit * xMin < 0.0) xMin = 0.0;
    if (xMin != 0.0) xMin = (std::trunc(xMin / a.XUnit) - 1.0) * a.XUnit;
    if (xMin > xMax) xMin = 0.0;
    if ((std::trunc(yMin / a.YUnit) - 1.0) * a.YUnit * yMin < 0.0) yMin = 0.0;
    if (yMin != 0.0) yMin = (std::trunc(yMin / a.YUnit) - 1.0) * a.YUnit;

    if (xMax == 0.0) xMax = 1.0;
    if (yMax == 0.0) yMax = 1.0;
    ensureSpan(xMin, xMax);
    ensureSpan(yMin, yMax);
    a.XMin = xMin;
    a.XMax = xMax;
    a.YMin = yMin;
    a.YMax = yMax;

    placeAxes(a, true, {}, {});

    // Tick intervals; every second tick is labelled.
    a.YStep = tickStep(a.YUnit, a.YMax, a.YMin, 40.0, 40.0);
    a.YLabelStep = 2.0 * a.YStep;
    a.XStep = tickStep(a.XUnit, a.XMax, a.XMin, 20.0, 20.0);
    a.XLabelStep = 2.0 * a.XStep;

    if (timeKind) {
        const double range = a.XMax - a.XMin;
        if (ws.DateSeries) {
            a.XStep = 30.0;
            for (int i = 0; i < MaxStepLoops && range / a.XStep < 5.0; ++i) a.XStep /= 2.0;
            a.XLabelStep = a.XStep == 30.0 ? 180.0 : a.XStep;
            a.XLabelStep = adjustStep(a.XLabelStep, range, 2.0, 5.0, 5.0);
        } else {
            a.XStep = adjustStep(1.0, range, 2.0, 50.0, 50.0);
            a.XLabelStep = 5.0 * a.XStep;
            if (a.XStep < 1.0) {
                a.XStep = 1.0;
                a.XLabelStep = 2.0;
            }
        }
        if (a.XStep == 0.0) a.XStep = 1.0;
        if (a.XLabelStep == 0.0) a.XLabelStep = 1.0;
    }

    if (ws.AxisLockX) {
        a.XMin = AxisLock.XMin;
        a.XMax = AxisLock.XMax;
        a.ShiftX = AxisLock.ShiftX;
        a.OriginX = AxisLock.OriginX;
        a.Zoom = AxisLock.XZoom;
        a.XStep = AxisLock.XStep;
        a.XLabelStep = AxisLock.XLabelStep;
        a.XScale = AxisLock.XScale;
    }
    if (ws.AxisLockY) {
        a.YMax = AxisLock.YMax;
        a.YMin = AxisLock.YMin;
        a.ShiftY = AxisLock.ShiftY;
        a.OriginY = AxisLock.OriginY;
        a.Zoom = AxisLock.YZoom;
        a.YStep = AxisLock.YStep;
        a.YLabelStep = AxisLock.YLabelStep;
        a.YScale = AxisLock.YScale;
    }
    return true;
}

std::string SerialDateText(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > 1e7) return "";
    return DateValueText(serial);
}

std::string XLabelText(const GraphAxes& a, uint8_t axisType, uint8_t kind, double g, const Workspace& ws) {
    double value = g;
    std::string text;
    if (axisType == 1) {
        value = g + a.LabelBase;
        text = isWhole(value) ? labelText(value, 0, 0) : labelText(value, 4, Dec_Places);
    } else {
        text = labelText(g, 0, labelDecimals(a.XLabelStep, a.XMin, Dec_Places));
    }
    if (ws.DateSeries && (kind >= PlotTime || kind == 7 || kind == 8))
        text = SerialDateText(value + ws.FirstDateValue - ws.FirstDateDay);
    return text;
}

double XTickLine(const GraphAxes& a, uint8_t axisType, bool frameOn) {
    double b = (a.YMin > 0.0 || frameOn || axisType == 4 || axisType == 40) ? a.YMin * a.YScale : 0.0;
    return a.OriginY - b;
}

double YTickLine(const GraphAxes& a, bool frameOn) {
    double s = (a.XMin > 0.0 || frameOn) ? -a.XMin * a.XScale : 0.0;
    return a.OriginX - s;
}

std::vector<AxisTick> XTicks(const GraphAxes& a, uint8_t axisType, uint8_t kind, const Workspace& ws) {
    std::vector<AxisTick> ticks;
    if (!(a.XStep > 0.0) || !(a.XLabelStep > 0.0) || !std::isfinite(a.XScale)) return ticks;
    // Minor ticks are kept where the integer part is a multiple of a divisor
    // of the label step.
    int64_t d = static_cast<int64_t>(std::clamp(std::trunc(a.XStep), 0.0, 1e9));
    if (d == 0) d = 1;
    const int64_t labelStep = static_cast<int64_t>(std::clamp(std::trunc(a.XLabelStep), 0.0, 1e9));
    while (d > 1 && labelStep % d != 0) --d;
    for (int i = 0; i < MaxTicks; ++i) {
        const double g = a.XMin + i * a.XStep;
        if (tickPassesEnd(a.XScale, g, a.XMax)) break;
        AxisTick t;
        t.value = g;
        t.pos = AxisPosX(a, g);
        t.labelled = !fractional(i * a.XStep / a.XLabelStep);
        if (!t.labelled) {
            const double tg = std::trunc(g);
            if (std::fabs(tg) > 9e15 || static_cast<int64_t>(tg) % d != 0) continue;
        } else {
            t.label = XLabelText(a, axisType, kind, g, ws);
        }
        ticks.push_back(std::move(t));
    }
    return ticks;
}

std::vector<AxisTick> YTicks(const GraphAxes& a) {
    std::vector<AxisTick> ticks;
    if (!(a.YStep > 0.0) || !(a.YLabelStep > 0.0) || !std::isfinite(a.YScale)) return ticks;
    const int decimals = labelDecimals(a.YLabelStep, a.YMin, Dec_Places);
    for (int i = 0; i < MaxTicks; ++i) {
        const double g = a.YMin + i * a.YStep;
        if (tickPassesEnd(a.YScale, g, a.YMax)) break;
        AxisTick t;
        t.value = g;
        t.pos = AxisPosY(a, g);
        t.labelled = !fractional(i * a.YStep / a.YLabelStep);
        // Repeated addition would leave -0.0000001 where the zero tick is.
        double shown = std::fabs(g) < 1e-9 * a.YStep ? 0.0 : g;
        if (t.labelled) t.label = labelText(shown, 4, decimals);
        ticks.push_back(std::move(t));
    }
    return ticks;
}

double PeriodOffset(const GraphAxes& a, uint8_t axisType, double period) {
    if (axisType == 4) return a.XScale * (2.0 * a.PointCount - 2.0) / period;
    return a.XScale / period;
}

std::vector<PeriodMark> PeriodMarks(const GraphAxes& a, uint8_t axisType) {
    std::vector<PeriodMark> marks;
    if (axisType == 40) {
        for (double p : {2.1, 2.2, 2.3, 2.4, 2.5}) marks.push_back({p, PeriodOffset(a, 40, p), 3, ""});
        // The label of 2.5 sits at the frequency 0.4.
        marks.back().label = "2.5";
        marks.push_back({3.5, PeriodOffset(a, 40, 3.5), 3, ""});
    }
    for (int p = 2; p <= 100; ++p) {
        const bool major = p <= 6 || p == 12 || p == 24 || p == 96;
        const bool minor = (p >= 7 && p <= 11) || p == 18 || p == 48;
        if (!major && !minor) continue;
        marks.push_back({double(p), PeriodOffset(a, axisType, p), major ? 4 : 3,
                         major ? std::to_string(p) : std::string()});
    }
    return marks;
}

PlotPoint CurvePoint(const GraphAxes& a, uint8_t kind, double vx, double vy, bool frameOn) {
    if (kind >= PlotTime) vx -= a.LabelBase;
    // Every value goes to its height on the axes whatever its size; only
    // the logical position is bounded (to the frame, or to the free clip
    // below), so that discharges, sums and counts of billions are drawn
    // where their axis labels say.
    if (std::isnan(vx)) vx = 0.0;
    if (std::isnan(vy)) vy = 0.0;
    double x = a.OriginX + roundEven(a.XScale * vx);
    double y = a.OriginY - roundEven(a.YScale * vy);
    if (std::isnan(x)) x = a.OriginX;
    if (std::isnan(y)) y = a.OriginY;
    if (frameOn) {
        x = std::clamp(x, double(std::min(AxisPosX(a, a.XMin), AxisPosX(a, a.XMax))),
                       double(std::max(AxisPosX(a, a.XMin), AxisPosX(a, a.XMax))));
        y = std::clamp(y, double(std::min(AxisPosY(a, a.YMax), AxisPosY(a, a.YMin))),
                       double(std::max(AxisPosY(a, a.YMax), AxisPosY(a, a.YMin))));
    } else {
        x = std::clamp(x, -FreeClip, FreeClip);
        y = std::clamp(y, -FreeClip, FreeClip);
    }
    return {TruncToInt32(x), TruncToInt32(y)};
}

std::vector<PolyPoint> PolynomialPoints(const GraphAxes& a, const std::vector<double>& coefs,
                                        bool frameOn) {
    std::vector<PolyPoint> points;
    if (coefs.empty()) return points;
    const int left = frameOn ? std::min(AxisPosX(a, a.XMin), AxisPosX(a, a.XMax)) : -1000;
    const int right = frameOn ? std::max(AxisPosX(a, a.XMin), AxisPosX(a, a.XMax)) : 1000;
    const int top = frameOn ? std::min(AxisPosY(a, a.YMax), AxisPosY(a, a.YMin)) : -1000;
    const int bottom = frameOn ? std::max(AxisPosY(a, a.YMax), AxisPosY(a, a.YMin)) : 1000;
    auto edgeOf = [&](const PlotPoint& p) {
        if (p.y <= top) return 1;
        if (p.y >= bottom) return 2;
        if (p.x <= left) return 3;
        if (p.x >= right) return 4;
        return 0;
    };
    auto run = [&](double end) {
        int previousEdge = -1;
        for (int s = 1; s <= 1000; ++s) {
            const double x = s * end / 1000.0;
            double y = 0.0;
            for (size_t k = coefs.size(); k-- > 0;) y = y * x + coefs[k];
            PlotPoint p = CurvePoint(a, 0, x, y, frameOn);
            int edge = std::isnan(y) ? -2 : edgeOf(p);
            bool move = s == 1 || edge == -2 || (edge != 0 && edge == previousEdge);
            points.push_back({p, move});
            previousEdge = edge;
        }
    };
    run(a.XMax);
    if (a.XMin < 0.0) run(a.XMin);
    return points;
}

uint32_t ColourCodeRgb(uint16_t code, uint32_t backColour, uint32_t textColour) {
    static const uint32_t palette[15] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0xFF00FF,
                                         0x008080, 0x000080, 0x800000, 0x00FF00, 0x808000,
                                         0x800080, 0xC0C0C0, 0x00FFFF, 0x808080, 0xFFFF00};
    if (code >= 1000) return palette[(code - 1000) % 15];
    switch (code) {
    case 0: return 0x000000;
    case 1: return 0x0000FF;
    case 2: return 0x00FF00;
    case 3:
    case 11: return 0x00FFFF;
    case 4: return 0xFFFF00;
    case 5: return 0xFF0000;
    case 6: return 0xFF00FF;
    case 7: return 0xFFFFFF;
    case 8:
    case 80: return 0x808080;
    case 81: return 0xC0C0C0;
    case 100: return backColour;
    case 101: return textColour;
    default: return 0x0000FF;
    }
}

PenStyle StyleCodePen(uint16_t code) {
    PenStyle pen;
    if (SpecLineWidth == 0) SpecLineWidth = 1;
    pen.width = (NormLineWidth > 10 || NormLineWidth < 1) ? 1 : NormLineWidth;
    switch (code % 100) {
    case 0:
    case 5: pen.pattern = PenPattern::Solid; break;
    case 1: pen.pattern = PenPattern::Dash; break;
    case 2: pen.pattern = PenPattern::Dot; break;
    case 3: pen.pattern = PenPattern::DashDot; break;
    case 4: pen.pattern = PenPattern::DashDotDot; break;
    case 10:
        pen.pattern = PenPattern::Solid;
        pen.width = SpecLineWidth;
        break;
    case 12:
        pen.pattern = PenPattern::Solid;
        pen.width = 2;
        break;
    default: pen.pattern = PenPattern::Dot; break;
    }
    if (code > 100) pen.width = code / 100;
    return pen;
}

std::string GraphTitle(const std::string& caption) {
    std::string text = caption;
    for (const char* word : {" Plot of ", " Graph:", "Plot of", "Graph", "Plots of", ".txt", ".prn"}) {
        const std::string w = UpperCase(word);
        for (;;) {
            const std::string upper = UpperCase(text);
            auto at = upper.find(w);
            if (at == std::string::npos) break;
            text.erase(at, w.size());
        }
    }
    return Trim(text);
}
