#include "core/graph_scale.h"
#include "test_support.h"

#include <cmath>
#include <climits>

using testing_support::HomeTest;

namespace {

// A curve list: header (first, 0.1), data nodes (x, y).
Series Curve(double first, const std::vector<std::pair<double, double>>& pairs) {
    SeriesCursor c;
    Vytvor(0, ValuePair{first, 0.1}, c);
    int32_t i = 0;
    for (auto [x, y] : pairs) Vloz(++i, ValuePair{x, y}, c);
    c.Current->Index = i;
    return c.Current;
}

// An annual time curve: x = year, y = value.
Series Years(int first, const std::vector<double>& values) {
    std::vector<std::pair<double, double>> p;
    for (size_t i = 0; i < values.size(); ++i) p.push_back({double(first + int(i)), values[i]});
    return Curve(first, p);
}

std::vector<double> Ramp(double from, double to, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
    return v;
}

} // namespace

class GraphScaleTest : public HomeTest {};

TEST_F(GraphScaleTest, ScaleCoordRoundsHalvesToEvenAndSaturates) {
    EXPECT_EQ(ScaleCoord(1.0, 2.5, 0), 2);
    EXPECT_EQ(ScaleCoord(1.0, 3.5, 0), 4);
    EXPECT_EQ(ScaleCoord(1.0, -2.5, 10), 8);
    EXPECT_EQ(ScaleCoord(1.0, 7.0, 0.9), 7); // the sum is truncated
    EXPECT_EQ(ScaleCoord(1.0, 1e30, 0), INT32_MAX);
    EXPECT_EQ(ScaleCoord(1.0, -1e30, 0), INT32_MIN);
    EXPECT_EQ(ScaleCoord(1.0, std::nan(""), 0), 0);
}

TEST_F(GraphScaleTest, AnnualTimeAxisOf1961To1990) {
    SeriesOwner s(Years(1961, Ramp(0, 29, 30)));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    EXPECT_EQ(a.PointCount, 30);
    EXPECT_EQ(a.FirstX, 1961);
    EXPECT_EQ(a.LabelBase, 1961);
    EXPECT_DOUBLE_EQ(a.XMin, 0);
    EXPECT_DOUBLE_EQ(a.XMax, 29);
    EXPECT_DOUBLE_EQ(a.XStep, 1);
    EXPECT_DOUBLE_EQ(a.XLabelStep, 5);

    auto ticks = XTicks(a, 1, 100);
    ASSERT_EQ(ticks.size(), 30u); // a tick every year, none beyond the last
    std::vector<std::string> labels;
    for (const auto& t : ticks)
        if (t.labelled) labels.push_back(t.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1961", "1966", "1971", "1976", "1981", "1986"}));
    EXPECT_EQ(ticks.front().pos, AxisPosX(a, 0));
    EXPECT_EQ(ticks.back().pos, AxisPosX(a, 29));
}

TEST_F(GraphScaleTest, AllNegativeValuesKeepTheZeroLineInside) {
    // Values from -10 to -2 (by hand: YMax 0.1 -> unit 10 -> 10; YMin one
    // unit below -10 -> -20; scale 380/30; steps 2.5 labelled every 5).
    SeriesOwner s(Years(1961, Ramp(-10, -2, 30)));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    EXPECT_DOUBLE_EQ(a.YUnit, 10);
    EXPECT_DOUBLE_EQ(a.YMax, 10);
    EXPECT_DOUBLE_EQ(a.YMin, -20);
    EXPECT_DOUBLE_EQ(a.YScale, 380.0 / 30.0);
    EXPECT_DOUBLE_EQ(a.YStep, 2.5);
    EXPECT_DOUBLE_EQ(a.YLabelStep, 5);
    // w = round(5 log10 10) = 5; XScale = (610 - 74 - 5) / 29.
    EXPECT_DOUBLE_EQ(a.XScale, 531.0 / 29.0);
    EXPECT_EQ(a.OriginX, 75);
    // 440 - trunc(253.33) = 187 puts the bottom at 440, below 420: the
    // origin moves up to trunc(-20 * 12.667 + 420) = 166.
    EXPECT_EQ(a.OriginY, 166);
    EXPECT_EQ(AxisPosY(a, -20), 419);
    EXPECT_EQ(AxisPosY(a, 10), 39);
    EXPECT_GT(AxisPosY(a, 0), AxisPosY(a, 10));
    EXPECT_LT(AxisPosY(a, 0), AxisPosY(a, -20));

    // The tick at 10 would sit at round(126.67) = 127, beyond 126.67: the
    // ticks stop at 7.5.
    auto ticks = YTicks(a);
    ASSERT_EQ(ticks.size(), 12u);
    std::vector<std::string> labels;
    for (const auto& t : ticks)
        if (t.labelled) labels.push_back(t.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"-20.0", "-15.0", "-10.0", "-5.0", " 0.0", " 5.0"}));
}

// Ticks run while round(scale * G) does not pass scale * limit: an end that
// lands on a whole position keeps its tick, one that rounds up loses it.
TEST_F(GraphScaleTest, TicksStopWhereTheRoundedPositionPassesTheEnd) {
    // x 25..100: unit 10, limits 10..100, XScale 536/90 (y unit 1, w 0),
    // XStep 5 labelled every 10. The tick of 100 would sit at round(595.56)
    // = 596: the last tick is 95, the last label 90.
    SeriesOwner s(Curve(0, {{25, 0}, {50, 2}, {100, 5}}));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(1, s.get(), a));
    EXPECT_DOUBLE_EQ(a.XMin, 10);
    EXPECT_DOUBLE_EQ(a.XMax, 100);
    EXPECT_DOUBLE_EQ(a.XScale, 536.0 / 90.0);
    EXPECT_DOUBLE_EQ(a.XStep, 5);
    EXPECT_DOUBLE_EQ(a.XLabelStep, 10);
    auto x = XTicks(a, 0, 1);
    ASSERT_EQ(x.size(), 18u);
    EXPECT_DOUBLE_EQ(x.back().value, 95);
    EXPECT_FALSE(x.back().labelled);
    EXPECT_EQ(x[16].label, "90.0");
    // y 0..5: scale 76, the end 380 is whole: the tick of 5 stays.
    EXPECT_DOUBLE_EQ(a.YScale, 76);
    EXPECT_DOUBLE_EQ(a.YStep, 0.25);
    auto y = YTicks(a);
    ASSERT_EQ(y.size(), 21u);
    EXPECT_EQ(y.back().label, " 5.0");
}

TEST_F(GraphScaleTest, LowerLimitsZeroInclusionAndRounding) {
    struct Case {
        double from, to, yMin, yMax;
    } cases[] = {
        {5, 100, 0, 100},   // 5 is below a tenth of 100: zero is included
        {20, 100, 10, 100}, // 20 keeps its own limit, one unit (10) below
        {-3, 47, -10, 50},  // unit 10: trunc(-0.3) - 1 = -1 unit
    };
    for (const auto& c : cases) {
        SeriesOwner s(Years(1961, Ramp(c.from, c.to, 5)));
        GraphAxes a;
        ASSERT_TRUE(ComputeAxes(100, s.get(), a));
        EXPECT_DOUBLE_EQ(a.YMin, c.yMin) << c.from;
        EXPECT_DOUBLE_EQ(a.YMax, c.yMax) << c.from;
    }
    // A range of 0.5 has the unit 1: 0.7 rounds up to 1, and 0.2 one unit
    // below would change sign, so the lower limit is 0.
    SeriesOwner s(Years(1961, {0.2, 0.7}));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    EXPECT_DOUBLE_EQ(a.YUnit, 1);
    EXPECT_DOUBLE_EQ(a.YMax, 1);
    EXPECT_DOUBLE_EQ(a.YMin, 0);
}

TEST_F(GraphScaleTest, SpectrumEndingAtHalfKeepsHalf) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i <= 50; ++i) p.push_back({i / 100.0, 1.0 + i});
    SeriesOwner s(Curve(0, p));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(40, s.get(), a));
    EXPECT_DOUBLE_EQ(a.XMax, 0.5);
    EXPECT_DOUBLE_EQ(a.XMin, 0);
    EXPECT_EQ(AxisTypeOfKind(40), 40);
    // The period 2 lies at the frequency 0.5, i.e. at the right end.
    EXPECT_NEAR(PeriodOffset(a, 40, 2), a.XScale * 0.5, 1e-9);
    auto marks = PeriodMarks(a, 40);
    int labelled = 0;
    for (const auto& m : marks) labelled += !m.label.empty();
    EXPECT_EQ(labelled, 9); // "2.5" and 2, 3, 4, 5, 6, 12, 24, 96
}

TEST_F(GraphScaleTest, NumericTicksLabelEverySecondStep) {
    // x 0..10 (unit 10, range 10 > 1): the step halves to 0.3125 (32 steps)
    // and doubles back to 0.625 (16 steps).
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i <= 10; ++i) p.push_back({double(i), double(i * i)});
    SeriesOwner s(Curve(0, p));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(1, s.get(), a));
    EXPECT_DOUBLE_EQ(a.XMax, 10);
    EXPECT_DOUBLE_EQ(a.XStep, 0.625);
    EXPECT_DOUBLE_EQ(a.XLabelStep, 1.25);
    auto ticks = XTicks(a, 0, 1);
    ASSERT_EQ(ticks.size(), 17u);
    // Labels 1.25 apart carry two decimals, all of them alike.
    EXPECT_EQ(ticks[2].label, "1.25");
    EXPECT_EQ(ticks[4].label, "2.50");
    EXPECT_FALSE(ticks[3].labelled);
    EXPECT_EQ(ticks[16].label, "10.00");
    EXPECT_EQ(ticks[16].pos, AxisPosX(a, 10));
}

TEST_F(GraphScaleTest, MonthlyAndDailyKindsCountYears) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 120; ++i) p.push_back({1961 + i / 12.0, double(i % 12)});
    SeriesOwner s(Curve(1961, p));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(112, s.get(), a));
    EXPECT_EQ(a.PointCount, 10);
    EXPECT_EQ(a.FirstX, 1961);
    // The axis ends with the last year, so December 1970 lies inside it.
    EXPECT_DOUBLE_EQ(a.XMax, 10);
    EXPECT_DOUBLE_EQ(a.XStep, 1);
    EXPECT_DOUBLE_EQ(a.XLabelStep, 2);
    // Test values lack the first month: the years stay where they are.
    p.erase(p.begin());
    SeriesOwner t(Curve(1961, p));
    ASSERT_TRUE(ComputeAxes(112, t.get(), a));
    EXPECT_EQ(a.FirstX, 1961);
    EXPECT_DOUBLE_EQ(a.XMax, 10);
    // Daily values of 1991..1994 (31 a year).
    std::vector<std::pair<double, double>> d;
    for (int i = 0; i < 4 * 31 - 1; ++i) d.push_back({1991 + i / 31.0, 1.0 + i % 5});
    SeriesOwner days(Curve(1991, d));
    ASSERT_TRUE(ComputeAxes(131, days.get(), a));
    EXPECT_EQ(a.FirstX, 1991);
    EXPECT_EQ(a.PointCount, 4);
    EXPECT_DOUBLE_EQ(a.XMax, 4);
    EXPECT_LE(d.back().first - a.LabelBase, a.XMax);
}

TEST_F(GraphScaleTest, NoDataAndAllMissing) {
    GraphAxes a;
    EXPECT_FALSE(ComputeAxes(100, nullptr, a));
    SeriesOwner empty(Curve(1961, {}));
    EXPECT_FALSE(ComputeAxes(100, empty.get(), a));
    EXPECT_EQ(a.PointCount, 0);
    // Every value missing: nothing found, all limits 0, then YMax 0.1 and
    // (numeric kind) XMax 1.
    SeriesOwner missing(Curve(0, {{-999, -999}, {-999, -999}}));
    ASSERT_TRUE(ComputeAxes(1, missing.get(), a));
    EXPECT_DOUBLE_EQ(a.XMin, 0);
    EXPECT_DOUBLE_EQ(a.XMax, 1);
    EXPECT_DOUBLE_EQ(a.YMin, 0);
    EXPECT_GT(a.YMax, 0);
    EXPECT_TRUE(std::isfinite(a.XScale));
    EXPECT_TRUE(std::isfinite(a.YScale));
}

TEST_F(GraphScaleTest, ConstantSeriesGetsARoomyAxis) {
    // Constant 5: the flat range becomes 4.5..5.5, unit 1, limits 3..6.
    SeriesOwner s(Years(1961, std::vector<double>(20, 5.0)));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    EXPECT_DOUBLE_EQ(a.YMin, 3);
    EXPECT_DOUBLE_EQ(a.YMax, 6);
    EXPECT_DOUBLE_EQ(a.YStep, 0.25);
    const int y5 = AxisPosY(a, 5);
    EXPECT_GT(y5, AxisPosY(a, 6));
    EXPECT_LT(y5, AxisPosY(a, 3));

    // Huge constants and a single point must still give finite scales and
    // limits that differ.
    for (double v : {1e20, -1e20, 3e300, 0.0}) {
        SeriesOwner c(Years(1961, std::vector<double>(3, v)));
        ASSERT_TRUE(ComputeAxes(100, c.get(), a)) << v;
        EXPECT_LT(a.YMin, a.YMax) << v;
        EXPECT_TRUE(std::isfinite(a.YScale) && a.YScale > 0) << v;
        EXPECT_FALSE(YTicks(a).empty()) << v;
    }
    SeriesOwner one(Curve(0, {{1e15, 1e15}}));
    ASSERT_TRUE(ComputeAxes(50, one.get(), a));
    EXPECT_LT(a.XMin, a.XMax);
    EXPECT_TRUE(std::isfinite(a.XScale) && a.XScale > 0);
    PlotPoint p = CurvePoint(a, 50, 1e15, 1e15, true);
    EXPECT_GE(p.x, AxisPosX(a, a.XMin));
    EXPECT_LE(p.x, AxisPosX(a, a.XMax));
}

TEST_F(GraphScaleTest, HugeTimeLabelsDoNotOverflow) {
    // Years far beyond the 32-bit range saturate instead of wrapping.
    SeriesOwner s(Curve(1e20, {{1e20, 1}, {1e20 + 1e6, 2}}));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    EXPECT_EQ(a.FirstX, INT32_MAX - 1);
    EXPECT_EQ(a.LabelBase, a.FirstX);
}

TEST_F(GraphScaleTest, CurvePointsLandWhereTheScalesPutThem) {
    SeriesOwner s(Years(1961, Ramp(-10, -2, 30)));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a));
    // Year 1971 is position 10: x = 75 + round(183.1) = 258; -6 -> 166 + 76.
    PlotPoint p = CurvePoint(a, 100, 1971, -6, true);
    EXPECT_EQ(p.x, 75 + int(std::nearbyint(10 * 531.0 / 29.0)));
    EXPECT_EQ(p.y, 166 + int(std::nearbyint(6 * 380.0 / 30.0)));
    // A value of -4 000 000, far below the axis, is clipped to the bottom
    // of the frame (or to the free clip without a frame).
    p = CurvePoint(a, 100, 1971, -4000000, true);
    EXPECT_EQ(p.y, AxisPosY(a, a.YMin));
    p = CurvePoint(a, 100, 1971, -4000000, false);
    EXPECT_EQ(p.y, 1000);
    p = CurvePoint(a, 100, 1971, 4000000, false);
    EXPECT_EQ(p.y, -1000);
}

// Values of any size lie at their height on the axis fitted to them: each
// point where the axis puts its value, inside the frame, higher values
// higher up.
TEST_F(GraphScaleTest, LargeValuesLieAtTheirHeightOnTheAxis) {
    struct Case { double from, to; };
    const Case cases[] = {{1e6, 5e6}, {4e9, 6e9}, {-5e9, 5e9}, {0.0, 5e9}, {-6e9, -4e9}};
    for (const Case& c : cases) {
        const std::vector<double> values = Ramp(c.from, c.to, 30);
        SeriesOwner s(Years(1961, values));
        GraphAxes a;
        ASSERT_TRUE(ComputeAxes(100, s.get(), a));
        ASSERT_LE(a.YMin, c.from);
        ASSERT_GE(a.YMax, c.to);
        const int top = AxisPosY(a, a.YMax), bottom = AxisPosY(a, a.YMin);
        int previous = INT32_MAX;
        for (size_t k = 0; k < values.size(); ++k) {
            const PlotPoint p = CurvePoint(a, 100, 1961.0 + double(k), values[k], true);
            // The height the axis gives the value, from its limits alone.
            const double expected = bottom - (values[k] - a.YMin) / (a.YMax - a.YMin) * (bottom - top);
            EXPECT_NEAR(p.y, expected, 1.5) << c.from << ".." << c.to << " value " << values[k];
            EXPECT_LT(p.y, previous) << c.from << ".." << c.to << " value " << values[k];
            previous = p.y;
        }
    }
}

// A size of 200 % on the options page makes the plot twice as large from
// where its axes start: an annual series of 6.5 to 9.5 keeps the x axis at
// the bottom of the picture, the y axis at the left, and its curve between
// them.
TEST_F(GraphScaleTest, SizePercentagesKeepThePlotAnchoredAtItsAxes) {
    const std::vector<double> values = Ramp(6.5, 9.5, 30);
    SeriesOwner s(Years(1961, values));
    GraphAxes fitted;
    ASSERT_TRUE(ComputeAxes(100, s.get(), fitted));
    ASSERT_GT(fitted.YMin, 0.0);
    struct Case { double x, y; };
    for (const Case c : {Case{200, 200}, Case{100, 200}, Case{200, 100}, Case{50, 50}}) {
        GraphAxes a = fitted;
        ApplyAxisPage(a, true, AxisPageLimits{1961.0, 1990.0, c.x, c.y});
        const std::string name = std::to_string(int(c.x)) + " x " + std::to_string(int(c.y));
        EXPECT_DOUBLE_EQ(a.YScale, fitted.YScale * c.y / 100) << name;
        EXPECT_DOUBLE_EQ(a.XScale, fitted.XScale * c.x / 100) << name;
        // The x axis where it was, at the bottom; the y axis at the left.
        const double xAxis = XTickLine(a, 1, false);
        EXPECT_NEAR(xAxis, XTickLine(fitted, 1, false), 1) << name;
        EXPECT_GE(xAxis, 400) << name;
        EXPECT_LT(xAxis, LogicalHeight) << name;
        EXPECT_NEAR(YTickLine(a, false), YTickLine(fitted, false), 1) << name;
        // Every point between the axes, unclipped, the lowest value just
        // above the x axis as before.
        for (size_t k = 0; k < values.size(); ++k) {
            const PlotPoint p = CurvePoint(a, 100, 1961.0 + double(k), values[k], false);
            EXPECT_LT(p.y, xAxis) << name << " value " << values[k];
            EXPECT_GE(p.y, AxisPosY(a, a.YMax)) << name << " value " << values[k];
            EXPECT_GE(p.x, YTickLine(a, false)) << name;
            EXPECT_EQ(p.y, AxisPosY(a, values[k])) << name;
        }
        const PlotPoint lowest = CurvePoint(a, 100, 1961.0, 6.5, false);
        EXPECT_NEAR(xAxis - lowest.y, (6.5 - a.YMin) * a.YScale, 1) << name;
    }
}

TEST_F(GraphScaleTest, AxisLockTakesTheLockedAxisOnly) {
    SeriesOwner s(Years(1961, Ramp(-10, -2, 30)));
    GraphAxes locked;
    ASSERT_TRUE(ComputeAxes(100, s.get(), locked));
    StoreAxisLock(locked, false, true);
    // The lock flags are those of the workspace the graph belongs to.
    Workspace ws;
    ws.AxisLockY = true;
    SeriesOwner t(Years(1900, Ramp(100, 500, 50)));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, t.get(), a, ws));
    EXPECT_DOUBLE_EQ(a.YMin, -20);
    EXPECT_DOUBLE_EQ(a.YMax, 10);
    EXPECT_EQ(a.OriginY, locked.OriginY);
    EXPECT_DOUBLE_EQ(a.XMax, 49);
    GraphAxes free;
    ASSERT_TRUE(ComputeAxes(100, t.get(), free));
    EXPECT_DOUBLE_EQ(free.YMax, 500);
}

// The options page places scales and origins as the fitted axes do: the
// same limits give the same axes, and the percentages scale the plot from
// where its axes start.
TEST_F(GraphScaleTest, OptionsPageLimitsPlaceTheAxesLikeTheFit) {
    SeriesOwner s(Curve(1, {{2.0, 5.0}, {4.0, 7.0}, {9.0, -3.0}}));
    GraphAxes fitted;
    ASSERT_TRUE(ComputeAxes(1, s.get(), fitted));
    GraphAxes a = fitted;
    a.XScale = a.YScale = 0.0;
    a.OriginX = a.OriginY = 0;
    ApplyAxisPage(a, false, AxisPageLimits{fitted.XMin, fitted.XMax, {}, {}});
    EXPECT_DOUBLE_EQ(a.XScale, fitted.XScale);
    EXPECT_DOUBLE_EQ(a.YScale, fitted.YScale);
    EXPECT_EQ(a.OriginX, fitted.OriginX);
    EXPECT_EQ(a.OriginY, fitted.OriginY);

    GraphAxes half = fitted;
    ApplyAxisPage(half, false, AxisPageLimits{fitted.XMin, fitted.XMax, 50.0, 200.0});
    EXPECT_DOUBLE_EQ(half.XScale, fitted.XScale / 2);
    EXPECT_DOUBLE_EQ(half.YScale, fitted.YScale * 2);
    EXPECT_NEAR(AxisPosX(half, half.XMin), AxisPosX(fitted, fitted.XMin), 1);
    EXPECT_EQ(AxisPosY(half, half.YMin), AxisPosY(fitted, fitted.YMin));

    // A time plot counts from its first year; equal limits widen by one.
    GraphAxes t = fitted;
    t.YMin = t.YMax = 3.0;
    ApplyAxisPage(t, true, AxisPageLimits{1961.0, 1961.0, {}, {}});
    EXPECT_EQ(t.LabelBase, 1961);
    EXPECT_DOUBLE_EQ(t.XMin, 0.0);
    EXPECT_DOUBLE_EQ(t.XMax, 1.0);
    EXPECT_DOUBLE_EQ(t.YMax, 4.0);
    EXPECT_TRUE(std::isfinite(t.XScale) && std::isfinite(t.YScale));

    // Months and days: the last year runs to its end.
    GraphAxes m = fitted;
    ApplyAxisPage(m, true, AxisPageLimits{1961.0, 1965.0, {}, {}, true});
    EXPECT_EQ(m.LabelBase, 1961);
    EXPECT_DOUBLE_EQ(m.XMax, 5.0);
}

TEST_F(GraphScaleTest, ColourAndStyleCodes) {
    const uint32_t back = 0xFFFFFF, text = 0x000000;
    struct {
        uint16_t code;
        uint32_t rgb;
    } colours[] = {{0, 0x000000}, {1, 0x0000FF},  {2, 0x00FF00},  {3, 0x00FFFF},  {11, 0x00FFFF},
                   {4, 0xFFFF00}, {5, 0xFF0000},  {6, 0xFF00FF},  {7, 0xFFFFFF},  {8, 0x808080},
                   {80, 0x808080}, {81, 0xC0C0C0}, {100, back},    {101, text},    {9, 0x0000FF},
                   {999, 0x0000FF}, {1000, 0x000000}, {1002, 0x008000}, {1014, 0xFFFF00},
                   {1015, 0x000000}, {1020, 0x008080}};
    for (auto c : colours) EXPECT_EQ(ColourCodeRgb(c.code, back, text), c.rgb) << c.code;

    NormLineWidth = 1;
    SpecLineWidth = 3;
    struct {
        uint16_t code;
        PenPattern pattern;
        int width;
    } styles[] = {{0, PenPattern::Solid, 1},  {5, PenPattern::Solid, 1},  {1, PenPattern::Dash, 1},
                  {2, PenPattern::Dot, 1},    {3, PenPattern::DashDot, 1}, {4, PenPattern::DashDotDot, 1},
                  {10, PenPattern::Solid, 3}, {12, PenPattern::Solid, 2}, {7, PenPattern::Dot, 1},
                  {100, PenPattern::Solid, 1}, {102, PenPattern::Dot, 1}, {105, PenPattern::Solid, 1},
                  {210, PenPattern::Solid, 2}, {303, PenPattern::DashDot, 3}};
    for (auto s : styles) {
        PenStyle p = StyleCodePen(s.code);
        EXPECT_EQ(p.pattern, s.pattern) << s.code;
        EXPECT_EQ(p.width, s.width) << s.code;
    }
    NormLineWidth = 20;
    EXPECT_EQ(StyleCodePen(0).width, 1);
    NormLineWidth = 4;
    EXPECT_EQ(StyleCodePen(1).width, 4);
}

TEST_F(GraphScaleTest, TitleAndDates) {
    EXPECT_EQ(GraphTitle("Plots of Test Values:  data.TXT"), "Test Values:  data");
    EXPECT_EQ(GraphTitle(" Graph: x.prn (3)"), "x (3)");
    EXPECT_EQ(GraphTitle("GRAPH  Plot of  a.txt"), "a");
    // Day 0 is 1899-12-30; 36526 is 2000-01-01; 45292 is 2024-01-01.
    EXPECT_EQ(SerialDateText(0), "99/12/30");
    EXPECT_EQ(SerialDateText(36526), "00/01/01");
    EXPECT_EQ(SerialDateText(45292.75), "24/01/01");
    EXPECT_EQ(SerialDateText(45351), "24/02/29");
}

TEST_F(GraphScaleTest, PolynomialRunsAndClipping) {
    // y = x over x in (0, 10]: 1000 points of one run starting with a move.
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i <= 10; ++i) p.push_back({double(i), double(i)});
    SeriesOwner s(Curve(0, p));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(50, s.get(), a));
    auto pts = PolynomialPoints(a, {0.0, 1.0}, true);
    ASSERT_EQ(pts.size(), 1000u);
    EXPECT_TRUE(pts[0].moveTo);
    EXPECT_FALSE(pts[1].moveTo);
    EXPECT_EQ(pts.back().p.x, AxisPosX(a, 10));
    EXPECT_EQ(pts.back().p.y, AxisPosY(a, 10));
    // y = 100 x leaves the frame at x = 0.1: the clipped points after the
    // first clipped one are moves along the top edge.
    pts = PolynomialPoints(a, {0.0, 100.0}, true);
    int moves = 0;
    for (const auto& q : pts) moves += q.moveTo;
    EXPECT_GT(moves, 900);
    EXPECT_EQ(pts.back().p.y, AxisPosY(a, a.YMax));
}

TEST_F(GraphScaleTest, DateSeriesLabelsAreDates) {
    // 366 days of 2024 numbered 1..366; the first is the serial day 45292.
    Workspace ws;
    ws.DateSeries = true;
    ws.FirstDateValue = 45292;
    ws.FirstDateDay = 1;
    std::vector<std::pair<double, double>> p;
    for (int d = 1; d <= 366; ++d) p.push_back({double(d), std::sin(d / 30.0)});
    SeriesOwner s(Curve(1, p));
    GraphAxes a;
    ASSERT_TRUE(ComputeAxes(100, s.get(), a, ws));
    EXPECT_EQ(a.LabelBase, 1);
    // Steps of 30 days (365 / 30 >= 5); labels from 180 halved to 45 (8.1
    // per range) and doubled back to 90.
    EXPECT_DOUBLE_EQ(a.XStep, 30);
    EXPECT_DOUBLE_EQ(a.XLabelStep, 90);
    std::vector<std::string> labels;
    for (const auto& t : XTicks(a, 1, 100, ws))
        if (t.labelled) labels.push_back(t.label);
    // Day 1 + 90 is 31 March (a leap year), + 180 is 29 June.
    EXPECT_EQ(labels, (std::vector<std::string>{"24/01/01", "24/03/31", "24/06/29", "24/09/27",
                                                "24/12/26"}));
}

// Every curve handed to a graph lies inside its axes: the further curves
// widen what the first one set, each on the axis it is measured on.
TEST_F(GraphScaleTest, FurtherCurvesWidenTheAxesTheyDoNotFit) {
    struct Case {
        const char* what;
        uint8_t kind;
        Series first;
        AxisCurve other;
    };
    // Autocorrelations with their lower 95 % limit below every value.
    SeriesOwner acf(Curve(0, {{0, 1.0}, {1, 0.6}, {2, 0.3}, {3, 0.1}}));
    SeriesOwner lower(Curve(0, {{0, -0.35}, {3, -0.35}}));
    // Two spectra, the second ten times the first.
    SeriesOwner ps1(Curve(0, {{0.0, 1.0}, {0.25, 3.0}, {0.5, 2.0}}));
    SeriesOwner ps2(Curve(0, {{0.0, 10.0}, {0.25, 30.0}, {0.5, 20.0}}));
    // A time axis set by a range curve at one height, with lines below it
    // and a curve that runs on past the last year of the first.
    SeriesOwner range(Years(1961, {9, -999, -999, 9}));
    SeriesOwner line(Years(1958, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // A polynomial's coefficients are no values.
    SeriesOwner coefficients(Curve(0, {{1000, 0}, {-5, 0}}));
    const Case cases[] = {
        {"limit below the autocorrelations", 0, acf.get(), {0, lower.get()}},
        {"second spectrum", PlotFrequencySpectrum, ps1.get(), {PlotFrequencySpectrum, ps2.get()}},
        {"years before and after", 100, range.get(), {100, line.get()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphAxes alone, all;
        ASSERT_TRUE(ComputeAxes(c.kind, c.first, alone));
        EXPECT_FALSE(CurveInsideAxes(alone, c.kind, c.other.Kind, c.other.List));
        ASSERT_TRUE(ComputeAxes(c.kind, c.first, {c.other}, all));
        EXPECT_TRUE(CurveInsideAxes(all, c.kind, c.other.Kind, c.other.List));
        EXPECT_TRUE(CurveInsideAxes(all, c.kind, c.kind, c.first));
    }
    // The time axis now starts at the earlier curve's first year.
    GraphAxes years;
    ASSERT_TRUE(ComputeAxes(100, range.get(), {{100, line.get()}}, years));
    EXPECT_EQ(years.LabelBase, 1958);
    EXPECT_DOUBLE_EQ(years.XMin, 0);
    EXPECT_DOUBLE_EQ(years.XMax, 9);
    EXPECT_LE(years.YMin, 1.0);

    // Coefficients take no part; a curve inside changes nothing.
    GraphAxes plain, withCoefficients, withInside;
    ASSERT_TRUE(ComputeAxes(0, acf.get(), plain));
    ASSERT_TRUE(ComputeAxes(0, acf.get(), {{PlotPolynomial, coefficients.get()}}, withCoefficients));
    ASSERT_TRUE(ComputeAxes(0, acf.get(), {{0, acf.get()}}, withInside));
    for (const GraphAxes* a : {&withCoefficients, &withInside}) {
        EXPECT_DOUBLE_EQ(a->YMin, plain.YMin);
        EXPECT_DOUBLE_EQ(a->YMax, plain.YMax);
        EXPECT_DOUBLE_EQ(a->XMax, plain.XMax);
    }
    EXPECT_TRUE(CurveInsideAxes(plain, 0, PlotPolynomial, coefficients.get()));
}

// Labels carry the decimals their step needs, never fewer than the data's.
TEST_F(GraphScaleTest, LabelsShowTheDecimalsOfTheirStep) {
    Dec_Places = 1;
    GraphAxes a;
    a.XMin = 0.0;
    a.XMax = 1.0;
    a.XScale = 400.0;
    a.XStep = 0.125;
    a.XLabelStep = 0.25;
    a.YMin = -0.5;
    a.YMax = 0.5;
    a.YScale = 300.0;
    a.YStep = 0.125;
    a.YLabelStep = 0.25;
    std::vector<std::string> x, y;
    for (const AxisTick& t : XTicks(a, 0, 0))
        if (t.labelled) x.push_back(t.label);
    for (const AxisTick& t : YTicks(a))
        if (t.labelled) y.push_back(t.label);
    EXPECT_EQ(x, (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00"}));
    EXPECT_EQ(y, (std::vector<std::string>{"-0.50", "-0.25", "0.00", "0.25", "0.50"}));
    // A whole step keeps the data's decimals.
    a.XLabelStep = 2.0;
    a.XStep = 1.0;
    a.XMax = 4.0;
    a.XScale = 100.0;
    x.clear();
    for (const AxisTick& t : XTicks(a, 0, 0))
        if (t.labelled) x.push_back(t.label);
    EXPECT_EQ(x, (std::vector<std::string>{"0.0", "2.0", "4.0"}));
}
