// The geometry of the relief and the band map on the numbers their layout
// is defined by: the default view of 10 windows of 51 nodes, the window
// starts, the bands of a spectrum and their linking into regions, the keys.

#include "analysis/relief_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

TEST(ReliefGeometry, DefaultViewOfTenWindowsOfFiftySteps) {
    const ReliefView v = ReliefDefaultView(10, 50, 30);
    EXPECT_EQ(v.OriginX, 270);
    EXPECT_EQ(v.OriginY, 401);
    const double s = std::sin(Pi / 4), c = std::cos(Pi / 4);
    EXPECT_NEAR(v.YearsScaleX * s * 10, 270, 1e-9);  // WX
    EXPECT_NEAR(v.YearsScaleY * c * 10, 39, 1e-9);   // WY
    EXPECT_NEAR(v.FreqScaleX * c * 50, 295, 1e-9);   // WZ
    EXPECT_NEAR(v.FreqScaleY * s * 50, 197, 1e-9);   // WW
    EXPECT_EQ(v.MoveX, 50);
    EXPECT_EQ(v.MoveY, -20);
}

TEST(ReliefGeometry, WindowStarts) {
    EXPECT_EQ(MovingWindowStarts(100, 30, 20), (std::vector<int32_t>{1, 21, 41, 61}));
    EXPECT_EQ(MovingWindowStarts(100, 30, 0).size(), 71u);
    EXPECT_TRUE(MovingWindowStarts(20, 30, 5).empty());
}

TEST(ReliefGeometry, KeysTurnShiftAndStretch) {
    ReliefView v = ReliefDefaultView(10, 50, 30);
    const double angle = v.Angle;
    ASSERT_TRUE(ReliefKey(v, 'Q'));
    EXPECT_NEAR(v.Angle - angle, 4.0 * Pi / 180.0, 1e-12);
    EXPECT_EQ(v.MoveX, 70);
    v.ChangeStep = 200;
    ASSERT_TRUE(ReliefKey(v, 'U'));
    EXPECT_EQ(v.MoveY, -20 - 144);
    const double vertical = v.VerticalScale;
    ASSERT_TRUE(ReliefKey(v, 'Z'));
    EXPECT_NEAR(v.VerticalScale, vertical * -1.0, 1e-9);  // 1 - 200/100
    EXPECT_FALSE(ReliefKey(v, 'X'));
}

TEST(ReliefGeometry, ReliefPicturePrimitives) {
    std::vector<ReliefSpectrum> spectra(3);
    for (int i = 0; i < 3; ++i) spectra[size_t(i)] = {1961.0 + 10 * i, {0.1, 0.5, 0.9, 0.2, 0.0}};
    ReliefView v = ReliefDefaultView(3, 4, 30);
    ReliefPicture picture = GoGrafRelief(spectra, 4, v);
    size_t polygons = 0, texts = 0;
    for (const ReliefPrimitive& p : picture) {
        polygons += p.Kind == ReliefPrimitiveKind::Polygon;
        texts += p.Kind == ReliefPrimitiveKind::Text;
    }
    EXPECT_EQ(polygons, 3u * 4u);  // one quadrilateral per window and step
    bool startLabel = false;
    for (const ReliefPrimitive& p : picture) startLabel |= p.Text == "1981";
    EXPECT_TRUE(startLabel);
    // The net adds a cell per step between neighbouring windows.
    v.Net = true;
    picture = GoGrafRelief(spectra, 4, v);
    polygons = 0;
    for (const ReliefPrimitive& p : picture) polygons += p.Kind == ReliefPrimitiveKind::Polygon;
    EXPECT_EQ(polygons, 3u * 4u + 2u * 4u);
    // A size of 0 % draws nothing; label counts of 0 divide by nothing.
    v.SizeFactor = 0.0;
    EXPECT_TRUE(GoGrafRelief(spectra, 4, v).empty());
    v.SizeFactor = 1.0;
    v.LabelCountX = v.LabelCountY = 0;
    EXPECT_FALSE(GoGrafRelief(spectra, 4, v).empty());
}

TEST(ReliefGeometry, NormalisedValuesRunFromZeroToOne) {
    std::vector<ReliefSpectrum> spectra = {{0, {2, 4}}, {1, {6, 10}}};
    NormaliseSpectra(spectra);
    EXPECT_DOUBLE_EQ(spectra[0].Values[0], 0.0);
    EXPECT_DOUBLE_EQ(spectra[1].Values[1], 1.0);
    EXPECT_DOUBLE_EQ(spectra[0].Values[1], 0.25);
}

TEST(BandMapGeometry, BandsOfASpectrum) {
    const std::vector<double> values = {0, 0, 0, 1, 2, 1, 0, -1, 0, 3, 3};
    const auto bands = DoFrontySign(values);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].Start, 3);
    EXPECT_EQ(bands[0].End, 5);
    EXPECT_EQ(bands[1].Start, 9);
    EXPECT_EQ(bands[1].End, 10);
}

TEST(BandMapGeometry, OverlappingBandsLinkIntoRegions) {
    struct Case {
        std::vector<std::vector<ReliefBand>> windows;
        size_t regions;
    };
    const Case cases[] = {
        {{{{3, 5}}, {{5, 8}}}, 1},                // touching bands overlap
        {{{{3, 5}}, {{6, 8}}}, 2},                // a gap between them
        {{{{3, 9}}, {{2, 4}, {7, 8}}}, 2},        // only the first of two overlapping bands continues
        {{{{3, 5}}, {{4, 6}}, {{5, 7}}}, 1},      // a chain over three windows
    };
    for (const Case& c : cases) {
        BandMap map;
        map.Steps = 10;
        for (size_t w = 0; w < c.windows.size(); ++w) map.Windows.push_back({1961.0 + double(w), c.windows[w]});
        LinkBands(map);
        EXPECT_EQ(map.Regions.size(), c.regions);
    }
    // The outline: left points from the top down, then right points up.
    BandMap map;
    map.Steps = 10;
    map.Windows = {{1961, {{3, 5}}}, {1962, {{4, 7}}}};
    LinkBands(map);
    ASSERT_EQ(map.Regions.size(), 1u);
    EXPECT_EQ(map.Regions[0].Outline,
              (std::vector<ReliefPoint>{{3, 1}, {4, 0}, {7, 0}, {5, 1}}));
}

TEST(BandMapGeometry, LayoutNeedsTwoWindowsAndKeepsLongRegions) {
    BandMap map;
    map.Steps = 50;
    map.Windows = {{1961, {{1, 2}}}};
    ReliefView v;
    EXPECT_FALSE(BandMapDefaultView(map, v));
    // A band present in every one of 900 windows is one region, drawn.
    map.Windows.clear();
    for (int w = 0; w < 900; ++w) map.Windows.push_back({1900.0 + w, {{10, 12}}});
    LinkBands(map);
    EXPECT_EQ(map.Regions.size(), 1u);
    EXPECT_EQ(map.Regions[0].Outline.size(), 1800u);
    ASSERT_TRUE(BandMapDefaultView(map, v));
    EXPECT_NEAR(v.YearsScaleX, 541.0 / 51, 1e-12);
    EXPECT_NEAR(v.YearsScaleY, 375.0 / 899, 1e-12);
    const ReliefPicture picture = GoGrafPloch(map, v);
    bool half = false;  // the frequency 0.5 labels the right end
    for (const ReliefPrimitive& p : picture) half |= p.Text.rfind("0.5", 0) == 0;
    EXPECT_TRUE(half);
}

TEST(ReliefGeometry, TitleLosesThePlotWords) {
    ReliefView v = ReliefDefaultView(10, 50, 30);
    const ReliefPrimitive t = ReliefTitle(" Plots of tmax.txt ", v, 0);
    EXPECT_EQ(t.Text, "tmax");
    EXPECT_EQ(t.Points[0], (ReliefPoint{20, 15}));
}

}  // namespace

// A date series labels the windows of both pictures with the dates of
// their day numbers, not with the numbers themselves.
TEST(ReliefGeometry, DateSeriesLabelTheirWindowsWithDates) {
    GapFreeAxis dates;
    dates.Dates = true;
    dates.FirstDateValue = 38412.0;  // 1 March 2005, day 60
    dates.FirstDateDay = 60;
    auto texts = [](const ReliefPicture& picture) {
        std::vector<std::string> out;
        for (const ReliefPrimitive& p : picture)
            if (p.Kind == ReliefPrimitiveKind::Text) out.push_back(p.Text);
        return out;
    };
    auto has = [](const std::vector<std::string>& all, const std::string& t) {
        return std::find(all.begin(), all.end(), t) != all.end();
    };
    // Windows of 30 days starting on days 60, 70, 80.
    std::vector<ReliefSpectrum> spectra(3);
    for (int i = 0; i < 3; ++i) spectra[size_t(i)] = {60.0 + 10 * i, {0.1, 0.5, 0.9, 0.2, 0.0}};
    ReliefView v = ReliefDefaultView(3, 4, 30);
    v.LabelCountY = 3;
    v.Axis = dates;
    const std::vector<std::string> relief = texts(GoGrafRelief(spectra, 4, v));
    EXPECT_TRUE(has(relief, "05/03/01")) << testing::PrintToString(relief);
    EXPECT_TRUE(has(relief, "05/03/21"));
    EXPECT_TRUE(has(relief, "-05/04/19 "));  // day 80 + 30 - 1
    EXPECT_FALSE(has(relief, "60"));

    BandMap map;
    map.Steps = 10;
    for (int w = 0; w < 5; ++w) map.Windows.push_back({60.0 + 10 * w, {{2, 4}}});
    LinkBands(map);
    ReliefView b;
    b.Axis = dates;
    ASSERT_TRUE(BandMapDefaultView(map, b));
    const std::vector<std::string> band = texts(GoGrafPloch(map, b));
    EXPECT_TRUE(has(band, "05/03/11")) << testing::PrintToString(band);
    EXPECT_TRUE(has(band, "05/04/10"));
    EXPECT_FALSE(has(band, "70"));
}

namespace {

// A text primitive at a logical anchor; on a device of 640 x 460 pixels
// logical units are pixels.
ReliefPrimitive Label(const std::string& text, int32_t x, int32_t y, int32_t align = 0, bool nextLine = false,
                      int32_t priority = 0) {
    ReliefPrimitive p;
    p.Kind = ReliefPrimitiveKind::Text;
    p.Points = {{x, y}};
    p.Align = align;
    p.Text = text;
    p.NextLine = nextLine;
    p.Priority = priority;
    return p;
}

// Every text 10 pixels a character wide and 14 high.
std::vector<TextSize> Sizes(const ReliefPicture& picture) {
    std::vector<TextSize> sizes;
    for (const ReliefPrimitive& p : picture) sizes.push_back({10.0 * double(p.Text.size()), 14.0});
    return sizes;
}

std::vector<std::string> Placed(const ReliefPicture& picture, double width = 640, double height = 460) {
    std::vector<std::string> out;
    for (const PlacedLabel& l : PlaceLabels(picture, Sizes(picture), width, height))
        out.push_back(picture[l.Primitive].Text + "@" + std::to_string(int(std::lround(l.Left))) + "," +
                      std::to_string(int(std::lround(l.Top))));
    return out;
}

}  // namespace

// Where one text goes: inside as it stands, slid inside while its anchor
// stays on it, or left out.
TEST(ReliefLabels, ATextSlidesInsideOnlyWhileItsAnchorStaysOnIt) {
    struct Case {
        const char* what;
        ReliefPrimitive label;
        std::vector<std::string> placed;
    };
    const Case cases[] = {
        {"inside", Label("1961", 100, 100), {"1961@80,93"}},
        {"centred, out by a quarter: slides", Label("1961", 10, 100), {"1961@0,93"}},
        {"centred, anchor off the picture", Label("1961", -1, 100), {}},
        {"right-aligned, out at the left: left out", Label("1961", 30, 100, 2), {}},
        {"left-aligned, out at the right: left out", Label("1961", 610, 100, 1), {}},
        {"right-aligned, inside", Label("1961", 40, 100, 2), {"1961@0,93"}},
        {"at the top, out by half a line: slides down", Label("0.5", 300, 0), {"0.5@285,0"}},
        {"below the picture", Label("0.5", 300, 470), {}},
        {"wider than the picture", Label(std::string(70, 'x'), 320, 100), {}},
        {"empty", Label("", 300, 100), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Placed({c.label}), c.placed);
    }
}

TEST(ReliefLabels, CrowdedTextsAreThinnedAndLinesStayTogether) {
    // Labels 30 apart, 40 wide: every second one stays. Side by side they
    // keep a quarter of a line apart (3.5 pixels); above each other they may
    // touch.
    ReliefPicture row;
    for (int i = 0; i < 5; ++i) row.push_back(Label("19" + std::to_string(60 + i), 100 + 30 * i, 100));
    EXPECT_EQ(Placed(row), (std::vector<std::string>{"1960@80,93", "1962@140,93", "1964@200,93"}));
    EXPECT_EQ(Placed({Label("1960", 100, 100), Label("1961", 143, 100)}).size(), 1u);
    EXPECT_EQ(Placed({Label("1960", 100, 100), Label("1961", 144, 100)}).size(), 2u);
    EXPECT_EQ(Placed({Label("1960", 100, 100), Label("1961", 100, 114)}).size(), 2u);

    // A window's end goes at least a line below its start, even when its
    // anchor lies closer; the two are kept or left out together.
    ReliefPicture pair{Label("05/03/01", 100, 100), Label("-05/03/30 ", 100, 105, 0, true)};
    EXPECT_EQ(Placed(pair), (std::vector<std::string>{"05/03/01@60,93", "-05/03/30 @50,107"}));
    ReliefPicture blocked{Label("x", 100, 125), Label("05/03/01", 100, 100), Label("-05/03/30 ", 100, 105, 0, true)};
    EXPECT_EQ(Placed(blocked), (std::vector<std::string>{"x@95,118"}));
    // At the bottom the pair slides up by up to half a line, else it goes.
    EXPECT_EQ(Placed({Label("05/03/01", 100, 440), Label("-05/03/30 ", 100, 441, 0, true)}, 640, 460),
              (std::vector<std::string>{"05/03/01@60,432", "-05/03/30 @50,446"}));
    EXPECT_TRUE(Placed({Label("05/03/01", 100, 450), Label("-05/03/30 ", 100, 451, 0, true)}).empty());

    // What the user typed takes its room before the axis labels.
    ReliefPicture typed{Label("1961", 100, 100), Label("peak", 110, 100, 0, false, 1)};
    EXPECT_EQ(Placed(typed), (std::vector<std::string>{"peak@90,93"}));
}

// Labels on a device of another size: anchors scale, text sizes do not.
TEST(ReliefLabels, AnchorsScaleWithThePictureAndTextsKeepTheirSize) {
    const ReliefPicture picture{Label("1961", 320, 230)};
    EXPECT_EQ(Placed(picture, 320, 230), (std::vector<std::string>{"1961@140,108"}));
    EXPECT_EQ(Placed(picture, 1280, 920), (std::vector<std::string>{"1961@620,453"}));
    EXPECT_TRUE(Placed(picture, 0, 230).empty());
}

// The band map leaves room at its left for the widest time label, keeps its
// right end, and never gives up more than half its width.
TEST(BandMapGeometry, RoomForTheTimeLabels) {
    BandMap map;
    map.Steps = 50;
    for (int i = 0; i < 5; ++i) map.Windows.push_back({1961.5 + i, {}});
    ReliefView v;
    ASSERT_TRUE(BandMapDefaultView(map, v));
    const double right = v.OriginX + v.YearsScaleX * 51;
    struct Case {
        double widthPx, labelPx;
        int32_t originX;
    };
    const Case cases[] = {
        {640, 50, 70},            // room enough: 60 units for 51 pixels
        {320, 50, 112},           // 10 + 51 / 0.5
        {320, 0, 70},             // nothing measured
        {100, 50, 337},           // 10 + 51 / (100 / 640)
        {100, 80, int32_t(std::ceil(70 + (right - 70) / 2))},  // half the map at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthPx);
        const ReliefView r = BandMapViewWithRoom(map, v, c.widthPx, c.labelPx);
        EXPECT_EQ(r.OriginX, c.originX);
        EXPECT_NEAR(r.OriginX + r.YearsScaleX * 51, right, 1e-9);
    }
    // Zoomed to 200 %, the labels need half the units.
    v.SizeFactor = 2.0;
    EXPECT_EQ(BandMapViewWithRoom(map, v, 320, 50).OriginX, 70);

    // The time labels end before the axis tick (x0 - 7), whatever their length.
    v = ReliefView();
    ASSERT_TRUE(BandMapDefaultView(map, v));
    v.SeriesMode = 11;
    int times = 0;
    for (const ReliefPrimitive& p : GoGrafPloch(map, v)) {
        if (p.Kind != ReliefPrimitiveKind::Text || p.Text.find("196") == std::string::npos) continue;
        ++times;
        EXPECT_EQ(p.Align, 2) << p.Text;
        EXPECT_LT(p.Points[0].X, v.OriginX - 7) << p.Text;
    }
    EXPECT_GT(times, 0);
}
