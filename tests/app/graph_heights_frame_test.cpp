// The graph of the open data as a user sees it: values of millions and
// billions drawn at their height on the axis the graph shows, and a graph
// made twice as large on the options page still showing its curve above
// its x axis.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/graph_scale.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/graph_commands.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

using menu_bar_path::Choose;
using testing_support::WriteFile;

namespace {

class GraphHeights : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TGrafForm1>();
        FrameTest::TearDown();
    }
    // An annual file of the values from 1961 on, opened through File > Open.
    bool openAnnual(const std::string& name, const std::vector<double>& values) {
        std::string text;
        for (size_t i = 0; i < values.size(); ++i)
            text += std::to_string(1961 + int(i)) + " " + FixedText(values[i], 1) + "\n";
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        return Choose(*frame, {"&File", "&Open ..."}) && ProgramWorkspace().CurrentFileName == path(name);
    }
    // View > Graph - Plot Series, redrawn.
    TGrafForm1* plotSeries() {
        const auto before = window_test::All<TGrafForm1>();
        if (!Choose(*frame, {"&View", "&Graph - Plot Series"})) return nullptr;
        TGrafForm1* g = window_test::NewSince(before);
        if (g) g->RedrawGraph();
        return g;
    }
};

std::vector<double> Ramp(double from, double to, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
    return v;
}

// The colour of curve 1 as the window paints it.
QRgb CurveColour(const TGrafForm1& g) {
    const uint32_t rgb = ColourCodeRgb(g.Curve(1).Colour, g.BackColour, g.TextColour);
    return qRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Whether a pixel within reach of the logical point (x, y) has the colour,
// the picture mapping the 640 x 460 logical units onto its size.
bool ColourNearLogical(const QImage& img, double x, double y, QRgb colour, int reach = 2) {
    const double fx = img.width() / double(LogicalWidth), fy = img.height() / double(LogicalHeight);
    const int cx = int(std::lround(x * fx)), cy = int(std::lround(y * fy));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && img.pixel(px, py) == colour)
                return true;
        }
    return false;
}

} // namespace

// A series rising evenly through millions or billions is drawn at the
// heights its y axis gives those values: the graph's points lie on the
// straight line between the axis limits, not flat at some cut-off.
TEST_F(GraphHeights, LargeValuesAreDrawnAtTheirHeightOnTheAxis) {
    struct Case { const char* file; double from, to; };
    for (const Case& c : {Case{"discharge.txt", 1e6, 5e6}, Case{"sums.txt", 4e9, 6e9}, Case{"counts.txt", 0.0, 5e9}}) {
        SCOPED_TRACE(c.file);
        const std::vector<double> values = Ramp(c.from, c.to, 40);
        ASSERT_TRUE(openAnnual(c.file, values));
        TGrafForm1* g = plotSeries();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->CurveCount(), 1);
        const GraphAxes& a = g->Axes;
        ASSERT_LE(a.YMin, c.from);
        ASSERT_GE(a.YMax, c.to);
        const QRgb colour = CurveColour(*g);
        const double top = AxisPosY(a, a.YMax), bottom = AxisPosY(a, a.YMin);
        for (int k : {0, 10, 22, 30, 39}) {
            // The height from the axis limits alone: the share of the way
            // from the bottom of the axis to its top.
            const double share = (values[size_t(k)] - a.YMin) / (a.YMax - a.YMin);
            const double y = bottom - share * (bottom - top);
            const double x = AxisPosX(a, k);
            EXPECT_TRUE(ColourNearLogical(g->picture(), x, y, colour)) << "value " << values[size_t(k)];
        }
        window_test::DeleteTopLevel<TGrafForm1>();
    }
}

// Graph > Options with X % and Y % of 200 on an annual series of 6.5 to
// 9.5: the picture shows the curve, every painted point of it above the x
// axis, which stays at the bottom of the picture.
TEST_F(GraphHeights, DoubleSizeKeepsTheCurveAboveTheXAxisAtTheBottom) {
    const std::vector<double> values = Ramp(6.5, 9.5, 30);
    ASSERT_TRUE(openAnnual("zoom.txt", values));
    TGrafForm1* g = plotSeries();
    ASSERT_NE(g, nullptr);
    const double axisBefore = XTickLine(g->Axes, 1, Frame);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        m.fields["Edit9"] = "200";
        m.fields["Edit11"] = "200";
    });
    ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
    const GraphAxes& a = g->Axes;
    const double xAxis = XTickLine(a, 1, Frame);
    EXPECT_NEAR(xAxis, axisBefore, 1);
    EXPECT_GT(xAxis, 0.8 * LogicalHeight);
    EXPECT_LT(xAxis, LogicalHeight);

    const QImage& pic = g->picture();
    const QRgb colour = CurveColour(*g);
    const double fy = pic.height() / double(LogicalHeight);
    int painted = 0, lowest = -1;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (pic.pixel(x, y) == colour) {
                ++painted;
                lowest = std::max(lowest, y);
            }
    EXPECT_GT(painted, 50);
    EXPECT_LT(lowest, xAxis * fy);
    // The first values, the lowest, are in the picture where the doubled
    // axis puts them.
    for (int k : {0, 3, 6}) {
        EXPECT_TRUE(ColourNearLogical(pic, AxisPosX(a, k), AxisPosY(a, values[size_t(k)]), colour))
            << "value " << values[size_t(k)];
    }
}
