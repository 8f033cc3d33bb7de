#pragma once
// The arithmetic of the graph engine, free of any drawing library: the axis
// limits, scales and origins computed from the curves of a graph, the
// tick and label positions and texts, the conversion of curve values into
// logical positions, and the curve colour and style codes. The graph window
// draws what these routines compute; tests check them headless.
//
// Logical space: 640 x 460 units, x to the right, y downwards. A value pair
// (vx, vy) sits at x = OriginX + round(XScale * vx), y = OriginY -
// round(YScale * vy); a logical point is drawn at ScaleCoord(Zoom, x, ShiftX),
// ScaleCoord(Zoom, y, ShiftY). "round" is always to nearest, halves to even.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int LogicalWidth = 640;
constexpr int LogicalHeight = 460;
constexpr int PlotWidth = 610;
constexpr int PlotHeight = 440;
constexpr int MaxCurveCount = 1200;

// Plot kinds with a meaning of their own (every other kind is a line over a
// numeric axis; every kind from 100 on is a line over a time axis).
enum PlotKindCode : uint8_t {
    PlotHarmonicSpectrum = 4,
    PlotPolynomial = 7,
    PlotFrequencySpectrum = 40,
    PlotCoefficientsOnly = 77,
    PlotTime = 100,
    PlotMonthly = 112,
    PlotPositions121 = 121,
    PlotPositions125 = 125,
    PlotDaily = 131,
};

// How a series of the given mode goes onto a time plot: its graph-ready copy
// kind (FrontaNaRokyUpr) and the plot kind of its axis. Monthly and daily
// values lie at their own months and days; annual values and date series
// take one step a value.
struct TimePlotKinds {
    uint8_t Copy = 1;
    uint8_t Axis = PlotTime;
};
TimePlotKinds TimePlotOf(uint8_t seriesMode);
// The copy kind that puts the second values (Y) of a series of the given
// mode on a time plot.
uint8_t TimePlotSecondCopy(uint8_t seriesMode);

// The axis settings of one graph window.
struct GraphAxes {
    double XMin = 0.0, XMax = 1.0, YMin = 0.0, YMax = 1.0;
    double XScale = 1.0, YScale = 1.0;
    int32_t OriginX = 0, OriginY = 0;
    int32_t ShiftX = 0, ShiftY = 0;
    double Zoom = 1.0;
    double XStep = 1.0, YStep = 1.0;
    double XLabelStep = 2.0, YLabelStep = 2.0;
    double XUnit = 1.0, YUnit = 1.0;
    double XRange = 1.0, YRange = 1.0;
    int32_t FirstX = 0;
    int32_t PointCount = 0;
    int32_t LabelBase = 0;
};

// The axis settings that the options page locks for every later graph of any
// window. The lock flags themselves are the workspace's AxisLockX and
// AxisLockY (cleared with the workspace at program start).
struct AxisLockRecord {
    double XMin = 0.0, XMax = 1.0, XZoom = 1.0, XScale = 1.0, XStep = 1.0, XLabelStep = 2.0;
    int32_t ShiftX = 0, OriginX = 0;
    double YMax = 1.0, YMin = 0.0, YZoom = 1.0, YScale = 1.0, YStep = 1.0, YLabelStep = 2.0;
    int32_t ShiftY = 0, OriginY = 0;
};
extern AxisLockRecord AxisLock;
// Copies the x or y settings of a graph into the lock record.
void StoreAxisLock(const GraphAxes& axes, bool x, bool y);

// A double converted to a 32-bit integer by truncation, saturating at the
// integer limits (NaN gives 0), so that huge values never overflow.
int32_t TruncToInt32(double v);
// Round to nearest, halves to even, saturating like TruncToInt32.
int32_t RoundToInt32(double v);
// round(zoom * value) + shift, truncated to an integer.
int32_t ScaleCoord(double zoom, double value, double shift);

// Logical position of a data value on each axis (before ScaleCoord).
int32_t AxisPosX(const GraphAxes& a, double v);
int32_t AxisPosY(const GraphAxes& a, double v);

// Axis type drawn for a plot kind: 4 and 40 spectra, 1 time, 0 numeric.
uint8_t AxisTypeOfKind(uint8_t kind);

// Fixes the axes from the first curve of a graph. False when the list is
// null or has no data node (then the axes are untouched except PointCount,
// which is 0). The lock record is applied to the axes that ws locks (its
// AxisLockX and AxisLockY); a time axis of dates (ws.DateSeries) gets steps
// of days.
bool ComputeAxes(uint8_t kind, Series list, GraphAxes& a, const Workspace& ws = ProgramWorkspace());
// A further curve of a graph: its plot kind and its list.
struct AxisCurve {
    uint8_t Kind = 0;
    Series List = nullptr;
};
// The same, with the limits widened so that the further curves lie inside
// the axes too (polynomial coefficients are no values and take no part).
// A time curve widens the years of a time axis, a numeric curve the x range
// of a numeric axis; a curve of the other sort widens only the y range.
bool ComputeAxes(uint8_t kind, Series list, const std::vector<AxisCurve>& more, GraphAxes& a,
                 const Workspace& ws = ProgramWorkspace());
// True when every value of a curve of the given kind lies inside axes that
// were fixed for axesKind.
bool CurveInsideAxes(const GraphAxes& a, uint8_t axesKind, uint8_t kind, Series list);

// The x limits and sizes a user sets on a graph's options page: First and
// Last are XMin and XMax, or the first and last year of a time plot;
// XPercent and YPercent scale the axes (none: as they are).
struct AxisPageLimits {
    double First = 0.0, Last = 1.0;
    std::optional<double> XPercent, YPercent;
    // Monthly and daily time plots: the last year runs to its end, as the
    // axis of such data does.
    bool ThroughLastYear = false;
};
// Applies them to axes whose y limits, steps and shifts are already set: a
// time plot counts x from its first year, empty and equal ranges widen by
// one, and the scales and origins are placed as ComputeAxes places them.
void ApplyAxisPage(GraphAxes& a, bool timePlot, const AxisPageLimits& page);

// One tick of an axis: its logical position along the axis, whether it is a
// labelled tick, and the label text.
struct AxisTick {
    double value = 0.0;   // G: the data value (position for a time axis)
    int32_t pos = 0;      // x(G) or y(G)
    bool labelled = false;
    std::string label;
};

// The x ticks: positions from XMin by XStep while their rounded position does
// not pass XScale * XMax; minor ticks whose integer part is not a multiple of
// the minor-tick divisor are left out. axisType 1 labels positions with
// years (LabelBase + G); the dates of ws label a time axis of dates.
std::vector<AxisTick> XTicks(const GraphAxes& a, uint8_t axisType, uint8_t kind,
                             const Workspace& ws = ProgramWorkspace());
std::vector<AxisTick> YTicks(const GraphAxes& a);
// The text of an x label.
std::string XLabelText(const GraphAxes& a, uint8_t axisType, uint8_t kind, double g,
                       const Workspace& ws = ProgramWorkspace());
// The lines the ticks sit on: y of the x ticks and x of the y ticks.
double XTickLine(const GraphAxes& a, uint8_t axisType, bool frameOn);
double YTickLine(const GraphAxes& a, bool frameOn);

// Marks of the period scale on top of a spectrum: position from x(0), the
// half length of the tick and the label ("" for none).
struct PeriodMark {
    double period = 0.0;
    double offset = 0.0; // logical units right of x(0)
    int halfLength = 0;
    std::string label;
};
std::vector<PeriodMark> PeriodMarks(const GraphAxes& a, uint8_t axisType);
double PeriodOffset(const GraphAxes& a, uint8_t axisType, double period);

// A curve value pair converted to a logical point (before ScaleCoord) at
// its place on the axes whatever its size, then clipped as the engine draws
// it: to the frame when it is on, else to +-1000 logical units.
struct PlotPoint {
    int32_t x = 0;
    int32_t y = 0;
};
PlotPoint CurvePoint(const GraphAxes& a, uint8_t kind, double vx, double vy, bool frameOn);

// Points of a polynomial curve (coefficients c1..cn as the X values of the
// list): each run begins with a move; a point clipped onto the same frame
// edge as its predecessor is a move too.
struct PolyPoint {
    PlotPoint p;
    bool moveTo = false;
};
std::vector<PolyPoint> PolynomialPoints(const GraphAxes& a, const std::vector<double>& coefs,
                                        bool frameOn);

// Curve codes.
uint32_t ColourCodeRgb(uint16_t code, uint32_t backColour, uint32_t textColour);
enum class PenPattern { Solid, Dash, Dot, DashDot, DashDotDot };
struct PenStyle {
    PenPattern pattern = PenPattern::Solid;
    int width = 1;
};
// Pattern and width of a style code; the width starts from NormLineWidth
// (1 when it is outside 1..10) and SpecLineWidth for code 10.
PenStyle StyleCodePen(uint16_t code);

// The title of a graph: the caption without the plot words and extensions.
std::string GraphTitle(const std::string& caption);

// The date of a serial day number (days since 1899-12-30) as "yy/mm/dd".
std::string SerialDateText(double serial);
