/*
 * Draws graphs into an off-screen picture the size of the window, and the paint event copies that
 * picture to the screen. GrafNorm draws a curve and, when asked to, stores a copy in Curves;
 * paintAll redraws the whole graph from those copies in a fixed order: clear, axes, axis labels,
 * legend and title, curves, then the user's lines. Every drawing call works in logical units: the
 * painter's window and viewport map them onto the device, while text and markers are placed in
 * device pixels so they keep their size. PaintScope opens a painter on the picture only for the
 * outermost drawing call. PaintPicture puts another device's painter in its place, so the same
 * calls produce copies and prints.
 */
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/app_link.h"
#include "ui/graph_commands.h"
#include "ui/query_dialogs.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <limits>
#include <cmath>

// Passed as the last, reference argument of GrafNorm each time paintAll redraws a stored curve.
uint8_t CurveSpareFlag = 0;

namespace {

// Unpacks a 0xRRGGBB value and ignores the top byte; for example 0xC0C0C0 gives (192, 192, 192).
QColor rgbColour(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Solid and any pattern without a case of its own fall through to Qt::SolidLine.
Qt::PenStyle qtPattern(PenPattern p) {
    switch (p) {
    case PenPattern::Dash: return Qt::DashLine;
    case PenPattern::Dot: return Qt::DotLine;
    case PenPattern::DashDot: return Qt::DashDotLine;
    case PenPattern::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}


// Colour of the dotted grid lines in DrawAxes and PopisOs.
constexpr uint32_t Silver = 0xC0C0C0;

} // namespace

// Opens a painter on the window's picture unless a painting is already
// under way (RedrawGraph calls GrafNorm), and shows the result at the end.
class TGrafForm1::PaintScope {
public:
    // When a painter is already active (an outer scope, or PaintPicture on another device), this
    // scope does nothing, so nested drawing calls share one painter and one mapping. Only the
    // outermost scope begins painting on the window's picture, at scale 1.
    explicit PaintScope(TGrafForm1& form) : form_(form) {
        if (form.painter_) return;
        painter_.begin(&form.image_);
        form.painter_ = &painter_;
        form.deviceSize_ = form.image_.size();
        form.pixelScale_ = 1.0;
        painter_.setFont(form.font_);
        form.setMapping();
        owns_ = true;
    }
    // Only the scope that opened the painter ends it. update() then schedules a paint event that
    // copies the finished picture to the screen.
    ~PaintScope() {
        if (!owns_) return;
        painter_.end();
        form_.painter_ = nullptr;
        form_.update();
    }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    TGrafForm1& form_;
    QPainter painter_;
    bool owns_ = false;
};

// A stored size below 1 falls back to 500 by 350. The initial size is kept for sizeHint and for
// the resize warning. ResizeReady is set last, so resize events raised during construction only
// resize the picture and never redraw.
TGrafForm1::TGrafForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("GrafForm1");
    setWindowTitle("GrafForm");
    CloseAllowed = 1;
    if (Height < 1) Height = 350;
    if (Width < 1) Width = 500;
    resize(Width, Height);
    InitialClientHeight = Height;
    InitialClientWidth = Width;
    FirstResize = 1;
    font_ = DocumentArea() ? GraphFont() : font();
    Input_V = false;
    TextColour = 0x000000;
    BackColour = 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, rgbColour(BackColour));
    setPalette(pal);
    setAutoFillBackground(true);
    penColour_ = rgbColour(TextColour);
    brushColour_ = rgbColour(BackColour);
    fontColour_ = rgbColour(TextColour);
    // The picture starts at the window's size, filled with the background colour; resizeEvent
    // replaces it whenever the window's size changes.
    image_ = QImage(QSize(Width, Height), QImage::Format_RGB32);
    // The picture has the screen's resolution, so its fonts match the
    // window's.
    image_.setDotsPerMeterX(TruncToInt32(logicalDpiX() / 0.0254));
    // Dots per inch are converted to dots per metre: 96 / 0.0254 is 3779.5, which truncates to
    // 3779.
    image_.setDotsPerMeterY(TruncToInt32(logicalDpiY() / 0.0254));
    image_.fill(rgbColour(BackColour));
    Curves.reserve(64);
    InstallGraphCommands(this);
    ResizeReady = 1;
}

// ResizeReady is cleared before the curves are freed, so a resize event during teardown does not
// redraw from half-freed lists. Exceptions are reported and do not leave the destructor.
TGrafForm1::~TGrafForm1() {
    Workspace& ws = ProgramWorkspace();
    ResizeReady = 0;
    try {
        Curves.clear(); // frees every stored list
        TempSeries.reset();
    } catch (const std::exception& e) {
        ReportException(true, "mdigraph.GrafOnDestroy", e, ws);
    }
}

// Uses the size from construction, not the current size.
QSize TGrafForm1::sizeHint() const { return QSize(InitialClientWidth, InitialClientHeight); }

// ---------------------------------------------------------------- mapping

int TGrafForm1::sx(double x) const { return ScaleCoord(Axes.Zoom, x, Axes.ShiftX); }
// Both axes share Axes.Zoom; only the shift differs.
int TGrafForm1::sy(double y) const { return ScaleCoord(Axes.Zoom, y, Axes.ShiftY); }

// Device pixels per logical unit: a device twice as wide as LogicalWidth gives 2.0. Labels and
// markers use these factors when they bypass the painter's mapping.
double TGrafForm1::deviceScaleX() const { return deviceSize_.width() / double(LogicalWidth); }
double TGrafForm1::deviceScaleY() const { return deviceSize_.height() / double(LogicalHeight); }

// Maps the whole logical area onto the whole device. This needs reapplying after a painter begins
// and after ClearCanvas switches the view transform off and on again.
void TGrafForm1::setMapping() {
    if (!painter_) return;
    painter_->setWindow(0, 0, LogicalWidth, LogicalHeight);
    painter_->setViewport(0, 0, deviceSize_.width(), deviceSize_.height());
}

// Applies the same mapping as setMapping by hand, for drawing done with transforms switched off.
QPointF TGrafForm1::toDevice(double x, double y) const {
    return QPointF(x * deviceScaleX(), y * deviceScaleY());
}

// Pens are cosmetic: their width is in device pixels (scaled for printers
// by their resolution), whatever the mapping.
void TGrafForm1::applyPen() {
    // The width is at least one pixel. On a 600 dpi printer pixelScale_ is 6.25, so a width-1
    // curve becomes 6.25 device pixels wide.
    if (!painter_) return;
    QPen pen(penColour_);
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, penWidth_ * pixelScale_));
    pen.setStyle(penStyle_);
    painter_->setPen(pen);
}

// Only records the position; nothing is drawn, and it works without a painter.
void TGrafForm1::moveTo(int x, int y) { penPos_ = QPointF(x, y); }

// With no painter nothing is drawn, but the position still advances, so the next line starts from
// here.
void TGrafForm1::lineTo(int x, int y) {
    QPointF to(x, y);
    if (painter_) {
        applyPen();
        painter_->drawLine(penPos_, to);
    }
    penPos_ = to;
}

void TGrafForm1::DrawLine(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
}

// The corners may come in either order. The right and bottom edges are exclusive: (10, 10, 20, 20)
// outlines 10 to 19. The brush is dropped afterwards so later shapes are not filled.
void TGrafForm1::rectangle(int x1, int y1, int x2, int y2) {
    if (!painter_) return;
    applyPen();
    painter_->setBrush(QBrush(brushColour_));
    painter_->drawRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                              QPointF(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
    painter_->setBrush(Qt::NoBrush);
}

// Markers are round in device space, their radius scaled by the smaller of
// the two mapping factors.
void TGrafForm1::circle(int x, int y, double r, bool filled) {
    if (!painter_) return;
    const QPointF c = toDevice(x, y);
    const double rd = std::max(1.0, r * std::min(deviceScaleX(), deviceScaleY()));
    applyPen();
    painter_->save();
    painter_->setViewTransformEnabled(false);
    painter_->setWorldMatrixEnabled(false);
    painter_->setBrush(filled ? QBrush(penColour_) : QBrush(Qt::NoBrush));
    painter_->drawEllipse(c, rd, rd);
    painter_->restore();
}

// Glyphs are drawn in device space at the mapped point, so an uneven
// mapping never stretches them.
void TGrafForm1::DrawLabel(int x, int y, const std::string& text, int alignment) {
    if (!painter_ || text.empty()) return;
    const QString s = QString::fromStdString(text);
    const QFontMetricsF fm(painter_->font(), painter_->device());
    const QPointF c = toDevice(x, y);
    const double w = fm.horizontalAdvance(s);
    double left = c.x() - w / 2.0;
    if (alignment == 1) left = c.x();
    if (alignment == 2) left = c.x() - w;
    const double top = c.y() - fm.height() / 2.0;
    painter_->save();
    painter_->setViewTransformEnabled(false);
    painter_->setWorldMatrixEnabled(false);
    painter_->setPen(fontColour_);
    painter_->drawText(QPointF(left, top + fm.ascent()), s);
    painter_->restore();
    texts_.push_back({text, QPointF(left, c.y())});
}

// A y label is centred at x; in a small window, where the text is wider
// than the room the mapping leaves, it moves left to end before the tick
// starting at tickLeft, but never past the picture's left edge.
void TGrafForm1::drawYLabel(int x, int tickLeft, int y, const std::string& text) {
    if (!painter_ || text.empty()) return;
    const QFontMetricsF fm(painter_->font(), painter_->device());
    const double w = fm.horizontalAdvance(QString::fromStdString(text));
    const double centre = toDevice(x, y).x();
    const double limit = toDevice(tickLeft, y).x() - 2.0;
    if (centre + w / 2.0 <= limit) {
        DrawLabel(x, y, text, 0);
        return;
    }
    // Keeps the divisions finite when the device has zero width.
    const double s = std::max(deviceScaleX(), 1e-9);
    const double end = limit >= w ? std::floor(limit / s) : std::ceil(w / s);
    DrawLabel(TruncToInt32(end), y, text, 2);
}

// The word "Period" stands 18 units below the top of a spectrum, where the
// first legend line also stands (at 25, or closer with many curves): with a
// legend it moves up until the two texts clear, staying below the top line
// when there is room and joining the period numbers above it otherwise.
int TGrafForm1::periodWordY(int top) const {
    if (!painter_ || LegendNames[1].empty()) return top + 18;
    const int count = CurveCount();
    const int h = 25 * (count + 1) > 420 ? 420 / (count + 1) : 25;
    const double s = std::max(deviceScaleY(), 1e-9);
    const double textHeight = QFontMetricsF(painter_->font(), painter_->device()).height();
    const double centre = std::min((top + 18) * s, (top + h) * s - textHeight - 1.0);
    // No room below the top line: it joins the period numbers above it.
    if (centre < top * s + textHeight / 2.0 + 1.0) return top - 16;
    return TruncToInt32(std::floor(centre / s));
}

// ---------------------------------------------------------------- engine

void TGrafForm1::ClearCanvas() {
    try {
        PaintScope scope(*this);
        penColour_ = rgbColour(BackColour);
        penStyle_ = Qt::SolidLine;
        penWidth_ = 1.0;
        brushColour_ = rgbColour(BackColour);
        fontColour_ = rgbColour(TextColour);
        painter_->resetTransform();
        painter_->setViewTransformEnabled(false);
        painter_->fillRect(QRect(QPoint(0, 0), deviceSize_), brushColour_);
        painter_->setViewTransformEnabled(true);
        penColour_ = rgbColour(TextColour);
        setMapping();
        texts_.clear();
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.ClearCanvas", e, ws);
    }
}

// A colour code that comes out as the background colour is drawn in the text colour so the curve
// stays visible. Code 100 uses the background colour on purpose. Black-and-white mode overrides
// both, and solid-only mode overrides the pattern. The brush becomes the text colour, which
// histogram columns fill with.
void TGrafForm1::SetCurvePen(uint16_t Colour, uint16_t Style) {
    QColor c = rgbColour(ColourCodeRgb(Colour, BackColour, TextColour));
    if (c == rgbColour(BackColour)) c = rgbColour(TextColour);
    if (Colour == 100) c = rgbColour(BackColour);
    PenStyle pen = StyleCodePen(Style);
    penStyle_ = qtPattern(pen.pattern);
    penWidth_ = pen.width;
    if (black_white) c = rgbColour(TextColour);
    if (Solid_line_only) penStyle_ = Qt::SolidLine;
    penColour_ = c;
    brushColour_ = rgbColour(TextColour);
}

// A null list is refused. When ComputeAxes finds no values, the window is hidden, the user is
// warned, and the window is closed with CloseAllowed set, so the close is not turned into a
// minimise.
bool TGrafForm1::NastavPlochu(uint8_t Kind, Series List) {
    if (!List) return false;
    try {
        SourceFile = ws.CurrentFileName;
        if (!ComputeAxes(Kind, List, Axes, ws)) {
            // The empty window goes before the message, not behind it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
            else hide();
            platform::MessageDlg(platform::DlgKind::Warning, " No values available ",
                                 platform::Buttons::OK);
            closeWindow();
            return false;
        }
        axesKind_ = Kind;
        axesSet_ = true;
        // The curve the axes were fixed from, and where the curves stored
        // for these axes begin: a later curve outside them widens them.
        axesCurve_.reset();
        // axesFrom_ marks where in Curves the curves added after these axes begin. widenAxesFor
        // fits the axes to this copy plus those curves.
        CopyFrontu(1, List, axesCurve_.ref());
        axesFrom_ = Curves.size();
        paintEmptyPlot();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.NastavPlochu", e, ws);
        return false;
    }
}

// Draws the axes and their labels with no curves. The two position plot kinds get label types of
// their own.
void TGrafForm1::paintEmptyPlot() {
    PaintScope scope(*this);
    ClearCanvas();
    const uint8_t axisType = AxisTypeOfKind(axesKind_);
    penColour_ = rgbColour(TextColour);
    DrawAxes(axisType);
    fontColour_ = rgbColour(TextColour);
    uint8_t labelType = axisType;
    if (axesKind_ == PlotPositions121) labelType = 21;
    if (axesKind_ == PlotPositions125) labelType = 215;
    PopisOs(labelType, axesKind_);
}

// Axis types 4 and 40 draw a spectrum frame with period marks along the top edge. Every other type
// draws either a box (Frame) or two crossing axes.
void TGrafForm1::DrawAxes(uint8_t AxisType) {
    PaintScope scope(*this);
    const GraphAxes& a = Axes;
    const int left = AxisPosX(a, a.XMin), right = AxisPosX(a, a.XMax);
    const int top = AxisPosY(a, a.YMax), bottom = AxisPosY(a, a.YMin);
    penStyle_ = Qt::SolidLine;
    penWidth_ = 1.0;
    if (AxisType == 4 || AxisType == 40) {
        const int x0 = AxisPosX(a, 0);
        DrawLine(sx(x0), sy(AxisPosY(a, 0)), sx(right), sy(AxisPosY(a, 0)));
        if (a.YMin != 0.0) DrawLine(sx(x0), sy(bottom), sx(right), sy(bottom));
        DrawLine(sx(x0), sy(top), sx(x0), sy(bottom));
        // The word "Period" is centred at logical x 560, at the height periodWordY picks so that
        // it clears the legend.
        if (Legend) DrawLabel(sx(560), sy(periodWordY(top)), "Period", 0);
        // The top line runs from the zero position to the mark for period 2, and a vertical line
        // drops from there to the bottom.
        const int p2 = TruncToInt32(x0 + PeriodOffset(a, AxisType, 2.0));
        DrawLine(sx(x0), sy(top), sx(p2), sy(top));
        DrawLine(sx(p2), sy(top), sx(p2), sy(bottom));
        if (Legend) {
            if (AxisType == 4) DrawLabel(sx(550), sy(bottom - 20), "Harmonic", 0);
            else DrawLabel(sx(545), sy(bottom - 20), "Frequency", 0);
        }
        for (const PeriodMark& m : PeriodMarks(a, AxisType)) {
            const int x = TruncToInt32(x0 + m.offset);
            DrawLine(sx(x), sy(top - m.halfLength), sx(x), sy(top + m.halfLength));
            if (!m.label.empty()) DrawLabel(sx(x), sy(top - 16), m.label, 0);
            // Grid lines only at whole periods: 2.0 gets one, 2.5 does not. The pen's colour and
            // style are put back after each one.
            if (GridX && m.period == std::trunc(m.period)) {
                const QColor keep = penColour_;
                penColour_ = rgbColour(Silver);
                penStyle_ = Qt::DotLine;
                DrawLine(sx(x), sy(top), sx(x), sy(bottom));
                penColour_ = keep;
                penStyle_ = Qt::SolidLine;
            }
        }
        return;
    }
    if (Frame) {
        // The box extends 2 units beyond the axes' ends, which allows for rectangle's exclusive
        // right and bottom edges. A zero line is added where the minimum is negative.
        rectangle(sx(left), sy(top), sx(right + 2), sy(bottom + 2));
        if (a.YMin < 0.0) DrawLine(sx(left), sy(AxisPosY(a, 0)), sx(right), sy(AxisPosY(a, 0)));
        if (a.XMin < 0.0) DrawLine(sx(AxisPosX(a, 0)), sy(top), sx(AxisPosX(a, 0)), sy(bottom));
    } else {
        // Without a frame the axes have fixed logical lengths. Each lies at zero, or at the lower
        // or left edge when that axis's range is all positive.
        const int yAxis = a.YMin > 0.0 ? bottom : AxisPosY(a, 0);
        DrawLine(sx(10), sy(yAxis), sx(625), sy(yAxis));
        const int xAxis = a.XMin > 0.0 ? left : AxisPosX(a, 0);
        DrawLine(sx(xAxis), sy(5), sx(xAxis), sy(450));
    }
}

void TGrafForm1::PopisOs(uint8_t AxisType, uint8_t Kind) {
    try {
        PaintScope scope(*this);
        const QColor black = rgbColour(0);
        // After every grid line the pen is set to black and solid, not to the colour it had
        // before.
        auto gridLine = [&](int x1, int y1, int x2, int y2) {
            penColour_ = rgbColour(Silver);
            penStyle_ = Qt::DotLine;
            DrawLine(x1, y1, x2, y2);
            penColour_ = black;
            penStyle_ = Qt::SolidLine;
        };
        const double xLine = XTickLine(Axes, AxisType, Frame);
        const int top = AxisPosY(Axes, Axes.YMax);
        // A label that would run into the one before it (a hundred years
        // in a small window: "18711881...") is left out; its tick stays.
        const QFontMetricsF metrics(painter_->font(), painter_->device());
        // A label is drawn only when its left edge is at least one space width to the right of the
        // last drawn label. Example: last right edge 100, space 4, centre 120, width 40 gives a
        // left edge of 100 < 104, so it is skipped and lastRight stays 100.
        const double gap = metrics.horizontalAdvance(QStringLiteral(" "));
        double lastRight = -std::numeric_limits<double>::infinity();
        for (const AxisTick& t : XTicks(Axes, AxisType, Kind, ws)) {
            // Labelled ticks reach 6 units on each side of the line, the others 3.
            const int half = t.labelled ? 6 : 3;
            DrawLine(sx(t.pos), sy(xLine - half), sx(t.pos), sy(xLine + half));
            if (t.labelled) {
                const double width = metrics.horizontalAdvance(QString::fromStdString(t.label));
                const double centre = toDevice(sx(t.pos), sy(xLine + 22)).x();
                if (centre - width / 2.0 >= lastRight + gap) {
                    DrawLabel(sx(t.pos), sy(xLine + 22), t.label, 0);
                    lastRight = centre + width / 2.0;
                }
            }
            if (GridX) gridLine(sx(t.pos), sy(xLine), sx(t.pos), sy(top));
        }
        // A YMax of zero becomes 0.1 before the y ticks are computed, and the change stays in
        // Axes.
        if (Axes.YMax == 0.0) Axes.YMax = 0.1;
        const double yLine = YTickLine(Axes, Frame);
        const int right = AxisPosX(Axes, Axes.XMax);
        for (const AxisTick& t : YTicks(Axes)) {
            if (t.labelled) {
                // Labelled y ticks run from 7 units left of the axis to 3 right, and the others
                // from 5 left to 1 right. The label is centred 37 units left of the axis, with the
                // tick's start passed as the limit that drawYLabel keeps it clear of.
                DrawLine(sx(yLine - 7), sy(t.pos), sx(yLine + 3), sy(t.pos));
                drawYLabel(sx(yLine - 37), sx(yLine - 7), sy(t.pos - 1), t.label);
            } else {
                DrawLine(sx(yLine - 5), sy(t.pos), sx(yLine + 1), sy(t.pos));
            }
            if (GridY) gridLine(sx(yLine), sy(t.pos), sx(right), sy(t.pos));
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.PopisOs", e, ws);
    }
}

// Draws the graph's title and legend. The legend's vertical place comes from legendShiftY_, which
// paintAll sets beforehand.
void TGrafForm1::Doplnky() {
    try {
        PaintScope scope(*this);
        penWidth_ = 1.0;
        const int plotTop = AxisPosY(Axes, Axes.YMax);
        // The legend stands at the top right, or lower where the curves
        // leave that corner free (chosen when the picture is drawn).
        const int top = plotTop + legendShiftY_;
        const int titleLeft = AxisPosX(Axes, Axes.XMin) + 10;
        // The title shares its row with the legend: where the glyphs are
        // too wide for the room left of the legend, it is shortened.
        auto drawTitle = [&](double rightLimit) {
            // The title is drawn only when Legend2 is set. Its room is measured in device pixels
            // from its left start to rightLimit, and text beyond that room is cut off with an
            // ellipsis.
            if (!Legend2) return;
            std::string title = GraphTitle(windowTitle().toStdString());
            if (painter_) {
                const QFontMetricsF fm(painter_->font(), painter_->device());
                const QString text = QString::fromStdString(title);
                const double room = std::max((rightLimit - titleLeft) * deviceScaleX(), 0.0);
                if (fm.horizontalAdvance(text) > room)
                    title = fm.elidedText(text, Qt::ElideRight, room).toStdString();
            }
            DrawLabel(sx(titleLeft), sy(plotTop + 25), title, 1);
        };
        // Without a legend, the title may run to 4 units from the right edge.
        if (!Legend || LegendNames[1].empty()) {
            drawTitle(LogicalWidth - 4);
            return;
        }
        const int count = CurveCount();
        const int h = 25 * (count + 1) > 420 ? 420 / (count + 1) : 25;
        // Entries numbered above the curve count get a solid pen in the text colour.
        auto usePenOf = [&](int i) {
            if (i <= count) {
                SetCurvePen(Curve(i).Colour, Curve(i).Style);
            } else {
                penColour_ = rgbColour(TextColour);
                penStyle_ = Qt::SolidLine;
            }
        };
        // Text widths in logical units: glyphs keep their device size, so in
        // a small window a legend text is wider than its logical room.
        auto textWidth = [&](const std::string& text) {
            if (!painter_) return 0.0;
            const QFontMetricsF fm(painter_->font(), painter_->device());
            return fm.horizontalAdvance(QString::fromStdString(text)) / std::max(deviceScaleX(), 1e-9);
        };
        // Entries: the legend line from x1 to x2 and the text from left.
        struct Entry {
            int index;
            std::string text;
            double x1, x2, left, width;
        };
        std::vector<Entry> entries;
        const std::string& kind = LegendNames[1];
        // Names other than "x" and "xx" are the legend texts themselves, for at most two curves.
        // The line runs from 430 to 480, and the text is centred at 540 but starts no further left
        // than 485. A width of 30 gives 525; a width of 150 gives 465, raised to 485.
        if (kind != "x" && kind != "xx") {
            for (int i = 1; i <= 2; ++i) {
                const std::string& text = LegendNames[size_t(i)];
                // No entry for a curve that is not drawn (the second name of
                // a single series would show as a black line).
                if (text.empty() || i > count) break;
                const double w = textWidth(text);
                // Centred at 540, but never over the end of its line.
                entries.push_back({i, text, 430, 480, std::max(540 - w / 2, 485.0), w});
            }
        } else {
            // In the list forms, every line and text moves left by the width of the longest stored
            // name, measured as that many 'x' glyphs. The lines run from 505 − wl to 555 − wl,
            // with the text at 565 − wl.
            size_t longest = 0;
            for (const CurveRec& c : Curves) longest = std::max(longest, c.Name.size());
            const int wl = TruncToInt32(textWidth(std::string(longest, 'x')));
            for (int n = 1; n <= count; ++n) {
                std::string text = kind == "x" ? "Series " + std::to_string(n)
                                               : Trim(Curve(n).Name + "  (" + std::to_string(n) + ")");
                const double w = textWidth(text);
                entries.push_back({n, std::move(text), double(505 - wl), double(555 - wl),
                                   double(565 - wl), w});
            }
        }
        // The whole legend moves left as far as its longest text needs to
        // stay inside the picture.
        double right = 0.0;
        for (const Entry& e : entries) right = std::max(right, e.left + e.width);
        // Example: a longest text ending 10.3 units past LogicalWidth − 4 gives a shift of 11 for
        // every entry and for the box.
        const int shift = right > LogicalWidth - 4 ? int(std::ceil(right - (LogicalWidth - 4))) : 0;
        double legendLeft = LogicalWidth - 4;
        for (const Entry& e : entries) legendLeft = std::min(legendLeft, e.x1 - shift);
        if (!Legend_OverWrite) legendLeft = std::min(legendLeft, 410.0 - shift);
        // A legend at the top shares the title's row, so the title must end 6 units before the
        // legend. A legend moved down leaves the title the whole width.
        drawTitle(legendShiftY_ == 0 ? legendLeft - 6 : LogicalWidth - 4);
        // The pen takes the brush colour, which is the background at this point, so the box has no
        // visible outline while it blanks out the curves beneath it.
        penColour_ = brushColour_;
        if (!Legend_OverWrite) rectangle(sx(410 - shift), sy(top + 3), sx(600), sy(top + 25 * (count + 1)));
        for (const Entry& e : entries) {
            usePenOf(e.index);
            // Entry i stands i line spacings below the top of the legend box.
            const int y = top + e.index * h;
            DrawLine(sx(e.x1 - shift), sy(y), sx(e.x2 - shift), sy(y));
            DrawLabel(sx(std::floor(e.left - shift)), sy(y), e.text, 1);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.Doplnky", e, ws);
    }
}

// With Store == 1 a copy of the list is kept first, its name being the first 24 characters of
// LegendNames[0]. At the limit the user is warned and the curve is still drawn but not stored, so
// it is missing after the next redraw. When widenAxesFor has already redrawn everything, this call
// returns.
void TGrafForm1::GrafNorm(uint8_t Store, uint8_t Kind, Series List, uint16_t Colour,
                          uint16_t Style, uint8_t& /*Spare*/) {
    if (!List) return;
    try {
        if (Store == 1) {
            if (CurveCount() >= MaxCurveCount) {
                platform::MessageDlg(platform::DlgKind::Warning,
                                     " Too many series for this version of SW ",
                                     platform::Buttons::OK);
            } else {
                CurveRec rec;
                CopyFrontu(1, List, rec.List.ref());
                rec.Colour = Colour;
                rec.Style = Style;
                rec.Kind = Kind;
                rec.Name = LegendNames[0].substr(0, 24);
                Curves.push_back(std::move(rec));
                LastCurveKind = Kind;
                if (widenAxesFor(Kind, List)) return;
            }
        }
        PaintScope scope(*this);
        SetCurvePen(Colour, Style);
        // Columns are used only when Histo is nonzero and the style code is 0. Histo 255 fills
        // them in black, any other value in the text colour.
        const bool columns = Histo != 0 && Style == 0;
        if (columns) brushColour_ = Histo == 255 ? rgbColour(0) : rgbColour(TextColour);
        // Polynomials are drawn by KrivkaMNC; the coefficients-only kind draws nothing. Both reset
        // the brush before returning.
        if (Kind == PlotPolynomial) {
            KrivkaMNC(Kind, List);
            brushColour_ = rgbColour(BackColour);
            return;
        }
        if (Kind == PlotCoefficientsOnly) {
            brushColour_ = rgbColour(BackColour);
            return;
        }
        const double missing = Missing_Values;
        const int top = AxisPosY(Axes, Axes.YMax);
        const int bottom = AxisPosY(Axes, Axes.YMin);
        bool havePrevious = false;
        bool previousPresent = false;
        bool gap = false;
        PlotPoint previous;
        // Kinds 50 to 59 are point markers. A missing x or y skips the point and breaks any
        // connecting line. Every point gets a radius-1 ring. Kinds 52 and 53 add a filled dot, 50
        // and 51 add a cross reaching 5 units each way, and 51, 53 and 54 join neighbouring
        // points.
        if (Kind >= 50 && Kind <= 59) {
            for (SeriesNode* n = List->Next; n; n = n->Next) {
                if (n->X == missing || n->Y == missing) {
                    previousPresent = false;
                    continue;
                }
                const PlotPoint p = CurvePoint(Axes, Kind, n->X, n->Y, Frame);
                const int x = sx(p.x), y = sy(p.y);
                circle(x, y, 1, false);
                if (Kind == 52 || Kind == 53) circle(x, y, 3, true);
                if (Kind == 50 || Kind == 51) {
                    DrawLine(sx(p.x - 5), y, sx(p.x + 5), y);
                    DrawLine(x, sy(p.y - 5), x, sy(p.y + 5));
                }
                if ((Kind == 51 || Kind == 53 || Kind == 54) && previousPresent)
                    DrawLine(sx(previous.x), sy(previous.y), x, y);
                previous = p;
                previousPresent = true;
            }
        } else if (columns) {
            // Columns rise from the zero line, or from the bottom edge when the whole y range is
            // positive. Each is Histo units wide on either side of x.
            const int base = Axes.YMin > 0.0 ? bottom : AxisPosY(Axes, 0);
            for (SeriesNode* n = List->Next; n; n = n->Next) {
                if (n->Y == missing) continue;
                const PlotPoint p = CurvePoint(Axes, Kind, n->X, n->Y, Frame);
                rectangle(sx(p.x - Histo), sy(base), sx(p.x + Histo), sy(p.y));
            }
        } else {
            // Only a missing y breaks the line. The last point before a gap and the first point
            // after it each get a filled dot, and the line starts again at that first point.
            for (SeriesNode* n = List->Next; n; n = n->Next) {
                if (n->Y == missing) {
                    // A gap: the last point before it is marked.
                    if (havePrevious && !gap) circle(sx(previous.x), sy(previous.y), 3, true);
                    if (havePrevious) gap = true;
                    continue;
                }
                const PlotPoint p = CurvePoint(Axes, Kind, n->X, n->Y, Frame);
                if (!havePrevious) {
                    moveTo(sx(p.x), sy(p.y));
                } else if (gap) {
                    circle(sx(p.x), sy(p.y), 3, true);
                    moveTo(sx(p.x), sy(p.y));
                    gap = false;
                } else if ((p.y == top || p.y == bottom) && previous.y == p.y) {
                    // Along the top or bottom level the curve would hide in
                    // the frame: that stretch is drawn in the text colour.
                    const QColor keepColour = penColour_;
                    const Qt::PenStyle keepStyle = penStyle_;
                    penColour_ = rgbColour(TextColour);
                    penStyle_ = Qt::SolidLine;
                    lineTo(sx(p.x), sy(p.y));
                    penColour_ = keepColour;
                    penStyle_ = keepStyle;
                } else {
                    lineTo(sx(p.x), sy(p.y));
                }
                previous = p;
                havePrevious = true;
            }
        }
        brushColour_ = rgbColour(BackColour);
        // For kinds 1 and 10 the curve's name is centred 10 units per character left of the last
        // point and 15 above it. This happens only when that point is at least 15 units below the
        // top.
        if ((Kind == 1 || Kind == 10) && LinesDescr && havePrevious && previous.y >= top + 15) {
            const int len = static_cast<int>(LegendNames[0].size());
            DrawLabel(sx(previous.x - 10 * len), sy(previous.y - 15), LegendNames[0], 0);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.GrafNorm", e, ws);
    }
}

// Returns true only after the whole graph has been redrawn. With both axes locked, before any axes
// are set, or when the curve fits, nothing changes.
bool TGrafForm1::widenAxesFor(uint8_t kind, Series list) {
    // A curve handed to the graph is always shown whole: axes it does not
    // fit are fixed again from all curves of the graph (a locked axis stays
    // as the user locked it).
    if (!axesSet_ || !axesCurve_.get() || (ws.AxisLockX && ws.AxisLockY)) return false;
    if (CurveInsideAxes(Axes, axesKind_, kind, list)) return false;
    std::vector<AxisCurve> more;
    // Covers every curve stored since the axes were fixed, including the one just added. The min
    // keeps the start inside Curves if it has shrunk since.
    for (size_t i = std::min(axesFrom_, Curves.size()); i < Curves.size(); ++i)
        more.push_back({Curves[i].Kind, Curves[i].List.get()});
    GraphAxes widened = Axes;
    if (!ComputeAxes(axesKind_, axesCurve_.get(), more, widened, ws)) return false;
    Axes = widened;
    // paintAll overwrites LegendNames[0] with each stored curve's name, so the caller's name is
    // put back afterwards.
    const std::string adding = LegendNames[0];
    paintAll(false);
    LegendNames[0] = adding;
    return true;
}

void TGrafForm1::KrivkaMNC(uint8_t Kind, Series List) {
    try {
        if (!List || Kind != PlotPolynomial) return;
        std::vector<double> coefs;
        // The coefficients are the x fields of the first nodes after the list head, at most
        // MaxCurveCount of them.
        for (SeriesNode* n = List->Next; n && coefs.size() < size_t(MaxCurveCount); n = n->Next)
            coefs.push_back(n->X);
        PaintScope scope(*this);
        for (const PolyPoint& q : PolynomialPoints(Axes, coefs, Frame)) {
            if (q.moveTo) moveTo(sx(q.p.x), sy(q.p.y));
            else lineTo(sx(q.p.x), sy(q.p.y));
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.KrivkaMNC", e, ws);
    }
}

void TGrafForm1::drawUserInput(const std::string& text) {
    const int top = AxisPosY(Axes, Axes.YMax);
    // A number draws a dotted horizontal line at that y value across the plot. Any other text is
    // centred at x = 8 per character + 85, so "abc" goes to 109, 22 units below the top.
    if (auto v = ParseReal(Trim(text))) {
        penColour_ = rgbColour(TextColour);
        penStyle_ = Qt::DotLine;
        penWidth_ = 1.0;
        const int y = AxisPosY(Axes, *v);
        DrawLine(sx(AxisPosX(Axes, Axes.XMin)), sy(y), sx(AxisPosX(Axes, Axes.XMax)), sy(y));
        penStyle_ = Qt::SolidLine;
    } else {
        DrawLabel(sx(8 * int(text.size()) + 85), sy(top + 22), text, 0);
    }
}

void TGrafForm1::InputUserLines() {
    try {
        PaintScope scope(*this);
        // On a redraw without asking, the answers from the last session are drawn again.
        if (replaying_) {
            for (const std::string& t : userInputs_) drawUserInput(t);
            return;
        }
        userInputs_.clear();
        bool asking = Input_V;
        // Asks again after each answer until the user cancels; nothing is asked unless Input_V is
        // set. update() before each query lets the window show the picture drawn so far. The
        // mapping is applied again before each answer is drawn.
        while (asking) {
            update();
            std::string value;
            asking = platform::desktop().inputQuery("Adding Line or Description",
                                                    "Input value for line  or  description ", value);
            if (!asking) break;
            setMapping();
            userInputs_.push_back(value);
            drawUserInput(value);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.Doplnky", e, ws);
    }
}

uint8_t TGrafForm1::redrawAxisType() const {
    uint8_t axisType = 0;
    // Uses the first stored curve's kind. Any LastCurveKind of 100 or more overrides it: a first
    // curve of kind 4 with a last kind of 105 gives type 1.
    const uint8_t k = Curves.empty() ? 0 : Curves.front().Kind;
    if (k == 4) axisType = 4;
    else if (k == 40) axisType = 40;
    else if (k >= 100 && k <= 110) axisType = 1;
    if (LastCurveKind >= 100) axisType = 1;
    return axisType;
}

void TGrafForm1::paintAll(bool askUserLines) {
    PaintScope scope(*this);
    const uint8_t axisType = redrawAxisType();
    ClearCanvas();
    penColour_ = rgbColour(TextColour);
    DrawAxes(axisType);
    fontColour_ = rgbColour(TextColour);
    PopisOs(axisType, LastCurveKind);
    // Each stored curve is drawn without storing it again. LegendNames[0] takes that curve's name
    // for its end label.
    auto drawCurves = [this] {
        for (int i = 1; i <= CurveCount(); ++i) {
            LegendNames[0] = Curve(i).Name;
            const CurveRec& c = Curve(i);
            GrafNorm(0, c.Kind, c.List.get(), c.Colour, c.Style, CurveSpareFlag);
        }
    };
    // On screen the curves come first, so that the legend can go where
    // they leave room; copies and prints keep the place chosen there.
    if (painter_ && painter_->device() == &image_ && Legend && !LegendNames[1].empty() && !Legend_OverWrite) {
        drawCurves();
        legendShiftY_ = freeLegendShift();
        Doplnky();
    } else {
        Doplnky();
        drawCurves();
    }
    // Copies and prints replay the stored user lines instead of asking.
    replaying_ = !askUserLines;
    InputUserLines();
    replaying_ = false;
}

// The legend box at the top right, or as far down as the plot goes: the
// place where the drawn curves cover the fewest pixels (the top when it is
// free or no better).
int TGrafForm1::freeLegendShift() const {
    const int count = CurveCount();
    const int plotTop = AxisPosY(Axes, Axes.YMax);
    const int plotBottom = AxisPosY(Axes, Axes.YMin);
    const int boxHeight = 25 * (count + 1);
    // Example: plot from 60 to 430 with 2 curves gives a box 75 high and lowest = 370 − 75 − 6 =
    // 289. The places tried are 0, 144 and 289. When lowest is no more than the box's height, the
    // legend stays at the top.
    const int lowest = plotBottom - plotTop - boxHeight - 6;
    if (lowest <= boxHeight) return 0;
    const QRgb back = qRgb((BackColour >> 16) & 0xFF, (BackColour >> 8) & 0xFF, BackColour & 0xFF);
    // Counts the non-background pixels inside the box's device rectangle, clipped to the picture.
    auto covered = [&](int shift) {
        const QRect box = QRectF(toDevice(sx(410), sy(plotTop + shift + 3)), toDevice(sx(600), sy(plotTop + shift + boxHeight)))
                              .toAlignedRect()
                              .intersected(image_.rect());
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image_.pixel(x, y) != back) ++n;
        return n;
    };
    const int atTop = covered(0);
    if (atTop == 0) return 0;
    int best = 0, fewest = atTop;
    // The comparison is strict, so on a tie the higher place wins.
    for (int shift : {lowest / 2, lowest})
        if (const int n = covered(shift); n < fewest) {
            best = shift;
            fewest = n;
        }
    return best;
}

// Does nothing without stored curves. Because it passes true, the user is asked for new lines when
// Input_V is set.
void TGrafForm1::RedrawGraph() {
    if (CurveCount() == 0) return;
    try {
        WaitCursor wait;
        paintAll(true);
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.GrafNorm", e, ws);
    }
}

void TGrafForm1::PaintPicture(QPaintDevice& device) {
    // Refused while the window's own painter is active. Otherwise the inner drawing calls find
    // painter_ set and draw on this device instead of the picture.
    if (painter_) return; // never while the window paints itself
    QPainter painter(&device);
    if (!painter.isActive()) return;
    // The window's recorded texts and the current curve name are saved and put back afterwards.
    // Copies and prints reuse legendShiftY_ without changing it.
    const std::vector<DrawnText> keepTexts = texts_;
    const std::string keepName = LegendNames[0];
    painter_ = &painter;
    deviceSize_ = QSize(device.width(), device.height());
    // Pen widths scale by the device's resolution against 96 dpi: 600 dpi gives 6.25, and a
    // screen-like device gives 1.
    pixelScale_ = std::max(1.0, device.logicalDpiX() / 96.0);
    painter.setFont(font_);
    setMapping();
    try {
        // With curves, the full graph. With axes set but no curves, the empty plot. Otherwise a
        // blank area.
        if (CurveCount() > 0) {
            paintAll(false);
        } else if (axesSet_) {
            paintEmptyPlot();
        } else {
            ClearCanvas();
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.GrafNorm", e, ws);
    }
    painter.end();
    painter_ = nullptr;
    texts_ = keepTexts;
    LegendNames[0] = keepName;
}

QImage TGrafForm1::RenderImage(const QSize& size) {
    // The copy takes the window picture's resolution, so its fonts measure the same, and starts
    // filled with the background colour.
    QImage img(size, QImage::Format_RGB32);
    img.setDotsPerMeterX(image_.dotsPerMeterX());
    img.setDotsPerMeterY(image_.dotsPerMeterY());
    img.fill(rgbColour(BackColour));
    PaintPicture(img);
    return img;
}

// ---------------------------------------------------------------- window

void TGrafForm1::paintEvent(QPaintEvent*) {
    // The whole picture is copied at the top left; the picture always has the widget's size after
    // each resize.
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void TGrafForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize s = event->size();
    // The old picture is kept at the top left of a new one of the new size, with the background
    // colour in any new area. This image is what stays when no redraw follows.
    if (s.isEmpty() || s == image_.size()) return;
    QImage img(s, QImage::Format_RGB32);
    img.setDotsPerMeterX(image_.dotsPerMeterX());
    img.setDotsPerMeterY(image_.dotsPerMeterY());
    img.fill(rgbColour(BackColour));
    {
        QPainter p(&img);
        p.drawImage(0, 0, image_);
    }
    image_ = img;
    // Before construction ends, during destruction, and in picture windows, the contents are only
    // resized and never redrawn.
    if (ResizeReady != 1 || Tag == PictureTag) return;
    try {
        // The size the user sees: a tab strip below the picture in the
        // same window counts, or every run would lose its height.
        int below = 0;
        // The subwindow layout's extra height below the picture is added to the stored height.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->layout())
            below = std::max(0, sub->layout()->contentsRect().height() - s.height());
        Height = s.height() + below;
        Width = s.width();
        if (CurveCount() > 0) RedrawGraph();
        else if (axesSet_) paintEmptyPlot();
        considerResizeWarning();
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.FormResize...", e, ws);
    }
}

void TGrafForm1::considerResizeWarning() {
    // Warns only when the window has grown beyond its initial size, only once per window, and not
    // when ShowGrResize is set.
    if (!(height() > InitialClientHeight || width() > InitialClientWidth)) return;
    if (FirstResize != 1 || ShowGrResize) return;
    QWidget* w = parentWidget() ? parentWidget() : this;
    int top = 150, left = 150;
    // A maximised window puts the warning at 150, 150; otherwise it appears at the window's
    // bottom-right corner.
    if (!w->isMaximized()) {
        top = w->y() + w->height();
        left = w->x() + w->width();
    }
    ShowGraphResizeWarning(top, left);
    FirstResize = 0;
}

void TGrafForm1::closeEvent(QCloseEvent* event) {
    // When closing is not allowed, the close is refused and the window, or its subwindow frame, is
    // minimised instead.
    if (CloseAllowed == 1) {
        event->accept();
        return;
    }
    event->ignore();
    QWidget* w = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    w->showMinimized();
}

// CloseAllowed is set first so that closeEvent accepts the close.
void TGrafForm1::closeWindow() {
    CloseAllowed = 1;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void TGrafForm1::CloseGraph() { closeWindow(); }

// In the document area the graph goes into a subwindow that is deleted when closed; otherwise the
// graph is a top-level window deleted on close. Destroying owner closes the graph, and the
// QPointer skips this when the graph is already gone.
TGrafForm1* CreateGraphWindow(QObject* owner) {
    auto* graph = new TGrafForm1();
    QMdiArea* area = DocumentArea();
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(graph);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        graph->setAttribute(Qt::WA_DeleteOnClose);
        graph->show();
    }
    if (owner) {
        QPointer<TGrafForm1> guarded(graph);
        QObject::connect(owner, &QObject::destroyed, graph, [guarded] {
            if (guarded) guarded->CloseGraph();
        });
    }
    return graph;
}

// Looks for a direct child named "TabSet1" on the form first, then on its subwindow frame, and
// returns null when neither has one.
QTabBar* GraphTabSet(const TGrafForm1& form) {
    if (auto* bar = form.findChild<QTabBar*>("TabSet1", Qt::FindDirectChildrenOnly)) return bar;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget()))
        return sub->findChild<QTabBar*>("TabSet1", Qt::FindDirectChildrenOnly);
    return nullptr;
}
