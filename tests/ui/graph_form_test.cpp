#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "test_support.h"

#include <QApplication>
#include <QPointer>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include "ui/graph_test_support.h"

using testing_support::HomeTest;

using namespace graph_test_support;

namespace {


// True when a pixel within one pixel of (x, y) has the colour.
bool ColourNear(const QImage& img, double x, double y, QRgb colour, int reach = 1) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() &&
                img.pixel(px, py) == colour)
                return true;
        }
    return false;
}

bool HasText(const TGrafForm1& g, const std::string& text) {
    for (const auto& t : g.drawnTexts())
        if (t.text == text) return true;
    return false;
}

// Horizontal extent of the non-white pixels in a box.
int InkWidth(const QImage& img, QRect box) {
    int left = INT32_MAX, right = INT32_MIN;
    box = box.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

} // namespace

class GraphFormTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A client area of exactly the logical size: one unit, one pixel.
        Width = 640;
        Height = 460;
    }
    // The annual series 1961..1990 running from -10 to -2, plotted blue.
    void PlotNegativeRamp(TGrafForm1& g) {
        SeriesOwner s(Years(1961, Ramp(-10, -2, 30)));
        g.setWindowTitle("Plot of test.txt");
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.LegendNames[0] = "ramp";
        g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
        g.RedrawGraph();
    }
};

TEST_F(GraphFormTest, AxesTicksAndLabelsOfAnAnnualPlot) {
    TGrafForm1 g;
    PlotNegativeRamp(g);
    EXPECT_EQ(g.picture().size(), QSize(640, 460));
    EXPECT_EQ(g.CurveCount(), 1);
    EXPECT_DOUBLE_EQ(g.Axes.XMax, 29);
    EXPECT_DOUBLE_EQ(g.Axes.XStep, 1);
    EXPECT_DOUBLE_EQ(g.Axes.XLabelStep, 5);
    EXPECT_DOUBLE_EQ(g.Axes.YMin, -20);
    EXPECT_DOUBLE_EQ(g.Axes.YMax, 10);
    for (const char* label : {"1961", "1966", "1971", "1976", "1981", "1986", "-20.0", "-15.0",
                              " 0.0", " 5.0"})
        EXPECT_TRUE(HasText(g, label)) << label;
    // The tick of 10 would round to 127 units above the zero line, past 126.67.
    EXPECT_FALSE(HasText(g, "10.0"));
    EXPECT_FALSE(HasText(g, "1962"));
    EXPECT_FALSE(HasText(g, "1991"));
    // The label of 1966 is centred on its tick at x(5).
    for (const auto& t : g.drawnTexts())
        if (t.text == "1966") {
            const double centre = t.at.x() + QFontMetricsF(g.font()).horizontalAdvance("1966") / 2;
            EXPECT_NEAR(centre, AxisPosX(g.Axes, 5), 3);
        }
    // The frame: its top edge at y(10) is drawn in black.
    EXPECT_EQ(g.picture().pixel(300, AxisPosY(g.Axes, 10)), qRgb(0, 0, 0));
}

TEST_F(GraphFormTest, CurvePixelsLandWhereTheScalesPutThem) {
    TGrafForm1 g;
    PlotNegativeRamp(g);
    const GraphAxes& a = g.Axes;
    // Node k is year 1961 + k with value -10 + 8k/29.
    for (int k : {0, 3, 10, 17, 29}) {
        const double x = a.OriginX + std::nearbyint(a.XScale * k);
        const double y = a.OriginY - std::nearbyint(a.YScale * (-10 + 8.0 * k / 29));
        EXPECT_TRUE(ColourNear(g.picture(), x, y, Blue)) << k;
        // Scaled by two in both directions on a bigger picture.
        QImage big = g.RenderImage(QSize(1280, 920));
        EXPECT_TRUE(ColourNear(big, 2 * x, 2 * y, Blue, 2)) << k;
    }
    // Nothing blue far from the curve, e.g. at the top of the frame.
    EXPECT_FALSE(ColourNear(g.picture(), a.OriginX + a.XScale * 15, AxisPosY(a, 8), Blue, 3));
}

TEST_F(GraphFormTest, UnevenMappingKeepsGlyphsAndPensInDeviceUnits) {
    TGrafForm1 g;
    PlotNegativeRamp(g);
    const QImage normal = g.RenderImage(QSize(640, 460));
    const QImage wide = g.RenderImage(QSize(1920, 460));
    const QImage tall = g.RenderImage(QSize(640, 1380));
    // The label 1971 below its tick at x(10): same ink width everywhere.
    const double lx = AxisPosX(g.Axes, 10);
    const double ly = XTickLine(g.Axes, 1, true) + 22;
    const int w1 = InkWidth(normal, QRect(int(lx) - 30, int(ly) - 6, 60, 13));
    const int w3 = InkWidth(wide, QRect(int(3 * lx) - 30, int(ly) - 6, 60, 13));
    const int wt = InkWidth(tall, QRect(int(lx) - 30, int(3 * ly) - 6, 60, 13));
    EXPECT_GT(w1, 8);
    EXPECT_NEAR(w3, w1, 1);
    EXPECT_NEAR(wt, w1, 1);
    // The top edge of the frame stays one pixel thick when y is tripled.
    const int top = 3 * AxisPosY(g.Axes, g.Axes.YMax);
    int dark = 0;
    for (int y = top - 4; y <= top + 4; ++y) dark += tall.pixel(900 / 3, y) == qRgb(0, 0, 0);
    EXPECT_EQ(dark, 1);
}

TEST_F(GraphFormTest, ResizingRedrawsTheStoredCurves) {
    TGrafForm1 g;
    PlotNegativeRamp(g);
    g.show();
    QApplication::processEvents();
    // The first enlargement shows the note that a new window shows the
    // whole graph; later ones do not.
    desk.expectForm(GraphResizeWarningForm, [](platform::FormModel&) {}, true);
    g.resize(700, 500);
    QApplication::processEvents();
    g.resize(960, 690);
    QApplication::processEvents();
    ASSERT_EQ(desk.forms().size(), 1u);
    EXPECT_EQ(desk.forms()[0].first, GraphResizeWarningForm);
    ASSERT_EQ(g.picture().size(), QSize(960, 690));
    EXPECT_EQ(Width, 960);
    EXPECT_EQ(Height, 690);
    const GraphAxes& a = g.Axes;
    const double x = a.OriginX + std::nearbyint(a.XScale * 10);
    const double y = a.OriginY - std::nearbyint(a.YScale * (-10 + 80.0 / 29));
    EXPECT_TRUE(ColourNear(g.picture(), 1.5 * x, 1.5 * y, Blue, 2));
    // The window's picture is exactly what the engine paints at that size.
    EXPECT_TRUE(g.picture() == g.RenderImage(QSize(960, 690)));
    EXPECT_TRUE(HasText(g, "1986"));
}

TEST_F(GraphFormTest, ConstantSeriesDraws) {
    TGrafForm1 g;
    SeriesOwner s(Years(1961, std::vector<double>(20, 5.0)));
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
    g.RedrawGraph();
    const int y = AxisPosY(g.Axes, 5);
    int blue = 0;
    for (int x = 0; x < 640; ++x) blue += g.picture().pixel(x, y) == Blue;
    EXPECT_GT(blue, 400);
    EXPECT_LT(AxisPosY(g.Axes, g.Axes.YMax), y);
    EXPECT_GT(AxisPosY(g.Axes, g.Axes.YMin), y);
}

TEST_F(GraphFormTest, NoDataIsRefused) {
    TGrafForm1 g;
    EXPECT_FALSE(g.NastavPlochu(100, nullptr));
    EXPECT_TRUE(desk.dialogs().empty());
    SeriesOwner empty(Years(1961, {}));
    desk.expect(" No values available ", platform::Answer::OK);
    EXPECT_FALSE(g.NastavPlochu(100, empty.get()));
    // A graph without stored curves does not repaint.
    g.RedrawGraph();
    EXPECT_EQ(g.CurveCount(), 0);
}

TEST_F(GraphFormTest, TableHoldsTwelveHundredCurves) {
    TGrafForm1 g;
    SeriesOwner s(Years(1961, {1, 2}));
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    for (int i = 0; i < 1200; ++i) g.GrafNorm(1, 100, s.get(), 1000 + i, i % 5, CurveSpareFlag);
    EXPECT_EQ(g.CurveCount(), 1200);
    desk.expect(" Too many series for this version of SW ", platform::Answer::OK);
    g.GrafNorm(1, 100, s.get(), 5, 0, CurveSpareFlag);
    EXPECT_EQ(g.CurveCount(), 1200);
    // The stored curves are copies: the caller's list can go.
    EXPECT_NE(g.Curve(1).List.get(), s.get());
    EXPECT_EQ(Velikost(g.Curve(1200).List.get()), 2);
    EXPECT_EQ(g.Curve(1200).Colour, 2199);
}

TEST_F(GraphFormTest, Legends) {
    TGrafForm1 g;
    Legend = true;
    Legend2 = true;
    g.setWindowTitle("Plots of Test Values:  data.txt");
    SeriesOwner s(Years(1961, Ramp(0, 10, 11)));
    g.LegendNames[1] = "first";
    g.LegendNames[2] = "second";
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    for (int i = 0; i < 3; ++i) g.GrafNorm(1, 100, s.get(), 1 + i, 0, CurveSpareFlag);
    g.RedrawGraph();
    EXPECT_TRUE(HasText(g, "first"));
    EXPECT_TRUE(HasText(g, "second"));
    EXPECT_TRUE(HasText(g, "Test Values:  data"));

    g.LegendNames[1] = "xx";
    g.RedrawGraph();
    EXPECT_FALSE(HasText(g, "first"));
    EXPECT_TRUE(HasText(g, "(3)"));
    g.LegendNames[1] = "x";
    g.RedrawGraph();
    EXPECT_TRUE(HasText(g, "Series 1"));
    EXPECT_TRUE(HasText(g, "Series 3"));
    g.LegendNames[1].clear();
    g.RedrawGraph();
    EXPECT_FALSE(HasText(g, "Series 1"));
}

TEST_F(GraphFormTest, UserLinesAreAskedAtEveryRepaint) {
    TGrafForm1 g;
    SeriesOwner s(Years(1961, Ramp(0, 10, 11)));
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
    Input_V = true;
    desk.expectInput("5");
    desk.expectInput("a note");
    desk.expectInput("", false);
    g.RedrawGraph();
    EXPECT_TRUE(HasText(g, "a note"));
    const int y = AxisPosY(g.Axes, 5);
    int dark = 0;
    for (int x = AxisPosX(g.Axes, 0) + 2; x < AxisPosX(g.Axes, 10); ++x)
        dark += g.picture().pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(dark, 50); // a dotted line across the frame
    // A picture for a file or the printer draws them again without asking.
    QImage copy = g.RenderImage(g.picture().size());
    EXPECT_TRUE(copy == g.picture());
    desk.expectInput("", false);
    g.RedrawGraph();
    EXPECT_FALSE(HasText(g, "a note"));
    Input_V = false;
}

TEST_F(GraphFormTest, ClosingFollowsCloseAllowedAndTheOwner) {
    QPointer<TGrafForm1> g = CreateGraphWindow();
    g->CloseAllowed = 0;
    g->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(g.isNull());
    EXPECT_TRUE(g->isMinimized());

    auto* owner = new QObject();
    QPointer<TGrafForm1> owned = CreateGraphWindow(owner);
    owned->CloseAllowed = 0;
    delete owner;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owned.isNull());
    g->CloseGraph();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
}

TEST_F(GraphFormTest, PrintsThroughTheSamePainting) {
    TGrafForm1 g;
    PlotNegativeRamp(g);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path("graph.pdf")));
    g.PaintPicture(printer);
    EXPECT_GT(std::filesystem::file_size(path("graph.pdf")), 1000u);
    // Painting elsewhere leaves the window's own picture and texts alone.
    EXPECT_TRUE(HasText(g, "1961"));
    EXPECT_TRUE(g.picture() == g.RenderImage(g.picture().size()));
}

TEST_F(GraphFormTest, YLabelsStayLeftOfTheirTicksInASmallWindow) {
    // The default graph size: half the logical space in each direction.
    Width = 320;
    Height = 230;
    const std::vector<double> cases[] = {Ramp(420, 780, 30), Ramp(-18, -12, 30), Ramp(9200, 13800, 30)};
    for (const std::vector<double>& values : cases) {
        TGrafForm1 g;
        SeriesOwner s(Years(1961, values));
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
        g.RedrawGraph();
        const QFontMetricsF fm(g.font(), &g.picture());
        const double scale = g.picture().width() / 640.0;
        const double tickLeft = (AxisPosX(g.Axes, g.Axes.XMin) - 7) * scale;
        int labels = 0;
        for (const auto& t : g.drawnTexts()) {
            if (t.at.y() > AxisPosY(g.Axes, g.Axes.YMin) * (g.picture().height() / 460.0) + 2) continue;
            if (t.text.find('.') == std::string::npos) continue;  // x labels are years
            ++labels;
            const double right = t.at.x() + fm.horizontalAdvance(QString::fromStdString(t.text));
            EXPECT_GE(t.at.x(), -0.01) << t.text;  // never clipped
            if (fm.horizontalAdvance(QString::fromStdString(t.text)) < tickLeft - 2) {
                EXPECT_LE(right, tickLeft - 1.99) << t.text;
            }
        }
        EXPECT_GE(labels, 4) << values.front();
    }
}

TEST_F(GraphFormTest, LegendTextsStayInsideASmallPicture) {
    Width = 320;
    Height = 230;
    std::vector<double> low = Ramp(1, 2, 30);
    low[0] = 10;  // the curve stays below the legend on the right
    struct Case {
        std::string legend1, legend2;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"x", "", {"Series 1", "Series 2", "Series 3"}},
        {"annual_temperature.txt", "annual_two_columns.txt",
         {"annual_temperature.txt", "annual_two_columns.txt"}},
    };
    for (const Case& c : cases) {
        TGrafForm1 g;
        g.LegendNames[1] = c.legend1;
        g.LegendNames[2] = c.legend2;
        SeriesOwner s(Years(1961, low));
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        for (int i = 0; i < 3; ++i) g.GrafNorm(1, 100, s.get(), 5, 0, CurveSpareFlag);
        g.RedrawGraph();
        const QImage& img = g.picture();
        const QFontMetricsF fm(g.font(), &img);
        for (const std::string& text : c.texts) {
            const DrawnText* found = nullptr;
            for (const auto& t : g.drawnTexts())
                if (t.text == text) found = &t;
            ASSERT_NE(found, nullptr) << text;
            const double right = found->at.x() + fm.horizontalAdvance(QString::fromStdString(text));
            EXPECT_LE(right, img.width()) << text;
            // The red legend line ends left of its text.
            const int y = int(std::lround(found->at.y()));
            int lineEnd = -1;
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == qRgb(255, 0, 0)) lineEnd = x;
            ASSERT_GE(lineEnd, 0) << text;
            EXPECT_LT(lineEnd, found->at.x()) << text;
        }
    }
}

TEST_F(GraphFormTest, PeriodWordClearsTheLegendOfASpectrum) {
    // A frequency spectrum 0 .. 0.5 with the two legend lines of the
    // analysis window.
    SeriesCursor c;
    Vytvor(0, ValuePair{0.0, 0.1}, c);
    for (int i = 0; i <= 50; ++i) Vloz(i + 1, ValuePair{i * 0.01, 1.0 / (1 + i)}, c);
    c.Current->Index = 51;
    SeriesOwner s(c.Current);
    for (QSize size : {QSize(640, 460), QSize(500, 350)}) {
        Width = size.width();
        Height = size.height();
        TGrafForm1 g;
        g.LegendNames[1] = "PS_1";
        g.LegendNames[2] = "PS_2";
        ASSERT_TRUE(g.NastavPlochu(40, s.get()));
        g.GrafNorm(1, 40, s.get(), 1, 0, CurveSpareFlag);
        g.GrafNorm(1, 40, s.get(), 5, 0, CurveSpareFlag);
        g.RedrawGraph();
        const double height = QFontMetricsF(g.font(), &g.picture()).height();
        double period = -1, legend = -1;
        for (const auto& t : g.drawnTexts()) {
            if (t.text == "Period") period = t.at.y();
            if (t.text == "PS_1") legend = t.at.y();
        }
        ASSERT_GE(period, 0);
        ASSERT_GE(legend, 0);
        EXPECT_GE(legend - period, height) << size.width();
        // Clear of the top line of the plot, below or above it.
        const double topLine = AxisPosY(g.Axes, g.Axes.YMax) * size.height() / 460.0;
        EXPECT_GT(std::fabs(period - topLine), height / 2) << size.width();
    }
}

TEST_F(GraphFormTest, TitleEndsBeforeTheLegend) {
    Legend2 = true;
    std::vector<double> low = Ramp(1, 2, 30);
    low[0] = 10;  // the curve stays below the title row
    for (QSize size : {QSize(640, 460), QSize(320, 230)}) {
        Width = size.width();
        Height = size.height();
        TGrafForm1 g;
        g.setWindowTitle("Plots of Test Values:  annual_temperature.txt");
        g.LegendNames[1] = "Ti Values";
        SeriesOwner s(Years(1961, low));
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.GrafNorm(1, 100, s.get(), 5, 0, CurveSpareFlag);
        g.RedrawGraph();
        const QImage& img = g.picture();
        const QFontMetricsF fm(g.font(), &img);
        const DrawnText* title = nullptr;
        for (const auto& t : g.drawnTexts())
            if (t.text.rfind("Test Values", 0) == 0) title = &t;
        ASSERT_NE(title, nullptr) << size.width();
        if (size.width() == 640) {
            EXPECT_EQ(title->text, "Test Values:  annual_temperature");
        }
        // The red legend line starts right of the title's end.
        const int y = int(std::lround(title->at.y()));
        int lineStart = img.width();
        for (int x = img.width() - 1; x > int(title->at.x()); --x)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixel(x, y + dy) == qRgb(255, 0, 0)) lineStart = x;
        ASSERT_LT(lineStart, img.width()) << size.width();
        EXPECT_LT(title->at.x() + fm.horizontalAdvance(QString::fromStdString(title->text)), lineStart)
            << size.width();
    }
    Legend2 = false;
}

// A hundred years in the default small graph: the year labels that would
// run together are left out, the others stand apart.
TEST_F(GraphFormTest, YearLabelsNeverOverlap) {
    for (QSize size : {QSize(320, 230), QSize(200, 150), QSize(640, 460)}) {
        SCOPED_TRACE(size.width());
        Width = size.width();
        Height = size.height();
        TGrafForm1 g;
        SeriesOwner s(Years(1871, Ramp(5, 15, 100)));
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
        g.RedrawGraph();
        const QFontMetricsF fm(g.font(), &g.picture());
        const double axisY = AxisPosY(g.Axes, g.Axes.YMin) * (g.picture().height() / 460.0);
        std::vector<std::pair<double, double>> spans;
        for (const auto& t : g.drawnTexts()) {
            if (t.at.y() <= axisY + 2 || t.text.size() != 4) continue;  // the year labels below the axis
            spans.push_back({t.at.x(), t.at.x() + fm.horizontalAdvance(QString::fromStdString(t.text))});
        }
        std::sort(spans.begin(), spans.end());
        EXPECT_GE(spans.size(), 2u);
        for (size_t i = 1; i < spans.size(); ++i) EXPECT_LT(spans[i - 1].second, spans[i].first) << i;
    }
}

// A single series gets one legend entry, not a second one in black for a
// curve that is not there.
TEST_F(GraphFormTest, LegendHasNoEntryForACurveNotDrawn) {
    TGrafForm1 g;
    g.LegendNames[1] = "first";
    g.LegendNames[2] = "second";
    SeriesOwner s(Years(1961, Ramp(1, 2, 30)));
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
    g.RedrawGraph();
    EXPECT_TRUE(HasText(g, "first"));
    EXPECT_FALSE(HasText(g, "second"));
    g.GrafNorm(1, 100, s.get(), 2, 0, CurveSpareFlag);
    g.RedrawGraph();
    EXPECT_TRUE(HasText(g, "second"));
}

// The legend goes where the curves leave room: a curve rising into the top
// right corner leaves its legend text uncrossed, lower in the plot.
TEST_F(GraphFormTest, LegendStandsWhereNoCurveCrossesIt) {
    const bool keepLegend = Legend, keepOverWrite = Legend_OverWrite;
    Legend = true;
    Legend_OverWrite = false;
    for (bool rising : {true, false}) {
        SCOPED_TRACE(rising ? "rising" : "falling");
        TGrafForm1 g;
        SeriesOwner s(Years(1961, rising ? Ramp(-10, 10, 30) : Ramp(10, -10, 30)));
        g.setWindowTitle("Plot of test.txt");
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.LegendNames[0] = "Station";
        g.LegendNames[1] = "Station";
        g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
        g.RedrawGraph();
        const DrawnText* legend = nullptr;
        for (const DrawnText& t : g.drawnTexts())
            if (t.text == "Station") legend = &t;
        ASSERT_NE(legend, nullptr);
        const QRect around(QPoint(int(legend->at.x()) - 70, int(legend->at.y()) - 9),
                           QPoint(int(legend->at.x()) + 50, int(legend->at.y()) + 9));
        int crossing = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (g.picture().rect().contains(x, y) && g.picture().pixel(x, y) == Blue) ++crossing;
        EXPECT_GT(crossing, 0 + 0);  // the legend's own line, drawn in the curve's colour
        EXPECT_LT(crossing, 60) << "the curve runs through the legend";
        // A falling curve leaves the top right free: the legend stays there.
        if (!rising) EXPECT_LT(legend->at.y(), AxisPosY(g.Axes, 0));
        else EXPECT_GT(legend->at.y(), AxisPosY(g.Axes, 0));
    }
    Legend = keepLegend;
    Legend_OverWrite = keepOverWrite;
}
