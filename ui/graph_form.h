#pragma once
// The graph window: every graph of the program is drawn here, in a fixed
// logical space of 640 x 460 units mapped onto the window's client area, so
// that a graph looks the same at every window size. Text and pen widths are
// drawn in device units, so an uneven mapping never stretches glyphs or
// thickens lines. The same drawing code paints the window's picture, any
// QImage and a printer.
//
// Calling protocol of every plotting caller:
//   auto* g = CreateGraphWindow(ownerWindow);
//   g->setWindowTitle(...); g->LegendNames[1] = ...; g->LegendNames[2] = ...;
//   if (!g->NastavPlochu(kind, firstCurve)) return;   // fixes the axes
//                                        (widened by any later curve beyond them)
//   for each curve: g->LegendNames[0] = name;
//                   g->GrafNorm(1, kind, curve, colour, style, CurveSpareFlag);
//   g->RedrawGraph();
// The window keeps its own copy of every curve (the caller keeps its lists),
// so it redraws itself after a resize from the stored curves.

#include "core/workspace.h"
#include "core/graph_scale.h"
#include "core/series.h"
#include "platform/platform.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

// The spare byte that every caller passes to GrafNorm; never read.
extern uint8_t CurveSpareFlag;

// One stored curve: the window's own copy of the list and its codes.
struct CurveRec {
    SeriesOwner List;
    uint16_t Colour = 0;
    uint16_t Style = 0;
    uint8_t Kind = 0;
    std::string Name; // at most 24 characters
};

// A text the last painting drew, in device coordinates (left, vertical
// centre), for whoever needs to know what the picture shows.
struct DrawnText {
    std::string text;
    QPointF at;
};

class TGrafForm1 : public QWidget {
    Q_OBJECT
public:
    // Tag of a window that shows a loaded picture instead of curves.
    static constexpr int PictureTag = 100;

    explicit TGrafForm1(QWidget* parent = nullptr);
    ~TGrafForm1() override;

    // Fixes the axes from the first curve (a later curve beyond them widens
    // them, GrafNorm) and draws the empty plot. False
    // for a null list, and (after " No values available " and closing the
    // window) for a list without data.
    bool NastavPlochu(uint8_t Kind, Series List);
    // Store 1 keeps a copy of the curve in the table (at most 1200) and
    // draws it; Store 0 only draws. A null list does nothing.
    void GrafNorm(uint8_t Store, uint8_t Kind, Series List, uint16_t Colour, uint16_t Style,
                  uint8_t& Spare);
    // Repaints everything from the stored curves; nothing when none is
    // stored. The axes are not recomputed.
    void RedrawGraph();

    void ClearCanvas();
    void DrawAxes(uint8_t AxisType);
    void PopisOs(uint8_t AxisType, uint8_t Kind);
    void Doplnky();
    void KrivkaMNC(uint8_t Kind, Series List);
    void InputUserLines();
    void SetCurvePen(uint16_t Colour, uint16_t Style);
    // Between two logical points (already through ScaleCoord).
    void DrawLine(int x1, int y1, int x2, int y2);
    // Text centred on x (alignment 0), starting at x (1) or ending at x (2);
    // always centred vertically on y.
    void DrawLabel(int x, int y, const std::string& text, int alignment);

    // The picture of the window (its client size).
    const QImage& picture() const { return image_; }
    // Paints the whole graph onto a device (an image, a printer), filling
    // it; user lines entered at the last repaint are drawn again without
    // asking.
    void PaintPicture(QPaintDevice& device);
    QImage RenderImage(const QSize& size);
    // Texts drawn by the last painting of the picture.
    const std::vector<DrawnText>& drawnTexts() const { return texts_; }
    // Closes the window for good (also when closing only minimises it).
    void CloseGraph();

    int32_t CurveCount() const { return static_cast<int32_t>(Curves.size()); }
    // Curve i, 1-based.
    const CurveRec& Curve(int i) const { return Curves.at(size_t(i - 1)); }

    uint8_t CloseAllowed = 1;
    uint32_t TextColour = 0x000000;
    uint32_t BackColour = 0xFFFFFF;
    std::vector<CurveRec> Curves;
    uint8_t LastCurveKind = 0;
    std::string SourceFile;
    uint8_t GraphKind = 0;
    std::string BaseCaption;
    int32_t CopyKind = 0;
    // [0] name of the curve being added; [1], [2] legend texts.
    std::array<std::string, 3> LegendNames;
    // Axis limits, scales, origins, shift, steps and units.
    GraphAxes Axes;
    // A temporary list the window owns (freed with the window).
    SeriesOwner TempSeries;
    int32_t InitialClientWidth = 0;
    int32_t InitialClientHeight = 0;
    uint8_t ResizeReady = 0;
    uint8_t FirstResize = 1;
    int Tag = 0;

    QSize sizeHint() const override;

    // Commands of the window (ui/graph_commands.cpp).
    // The options page; nothing while it is disabled (a picture shown).
    void Options2Click();
    // Applies a confirmed options page.
    void OK1Click(const platform::FormModel& page);
    void Cancel1Click();
    // Takes the colours and the font of an options page (also of a page
    // still open or cancelled) and shows them.
    void ApplyPageLook(const platform::FormModel& page);
    // "Options>Settings..." of the page: the settings dialog on its Graphs page.
    void Button4Click();
    void Copy1Click();
    void Paste1Click();
    void SaveAs1Click();
    void Print1Click();
    void KonecGraf2Click();
    // Shows a picture file instead of curves (tag PictureTag).
    void OpenPicture(const std::string& FileName);
    // Shows a picture at its own pixel size; resizes no longer redraw.
    void ShowPicture(const QImage& picture);
    // False once a picture was loaded or pasted.
    bool OptionsEnabled = true;
    // What copy, save and print take: the loaded or pasted picture at its
    // own size, else the window's picture.
    const QImage& exportPicture() const { return Tag == PictureTag ? shownPicture_ : image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    class PaintScope;
    friend class PaintScope;

    int sx(double x) const;
    int sy(double y) const;
    void setMapping();
    QPointF toDevice(double x, double y) const;
    void applyPen();
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void rectangle(int x1, int y1, int x2, int y2);
    void circle(int x, int y, double r, bool filled);
    double deviceScaleX() const;
    double deviceScaleY() const;
    void drawUserInput(const std::string& text);
    void drawYLabel(int x, int tickLeft, int y, const std::string& text);
    int periodWordY(int top) const;
    void paintAll(bool askUserLines);
    void paintEmptyPlot();
    void considerResizeWarning();
    void closeWindow();
    uint8_t redrawAxisType() const;
    // Fixes the axes again from all curves when the curve just stored does
    // not fit them, and repaints; true when it did.
    bool widenAxesFor(uint8_t kind, Series list);
    platform::FormModel optionsPageModel() const;
    int freeLegendShift() const;
    void lookFromPage(const platform::FormModel& page);

    QImage image_;
    QImage shownPicture_;
    QPainter* painter_ = nullptr;
    QSize deviceSize_;
    double pixelScale_ = 1.0;
    QColor penColour_;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    double penWidth_ = 1.0;
    QColor brushColour_;
    QColor fontColour_;
    QFont font_;
    QPointF penPos_;
    uint8_t axesKind_ = 0;
    bool axesSet_ = false;
    SeriesOwner axesCurve_;   // the curve the axes were fixed from
    size_t axesFrom_ = 0;     // first stored curve drawn on these axes
    std::vector<std::string> userInputs_;
    std::vector<DrawnText> texts_;
    bool replaying_ = false;
    int legendShiftY_ = 0;  // logical units below the top of the plot
};

// Creates a graph window in the frame's document area (a free window when
// there is no frame). When owner is given, the graph window closes when the
// owner goes.
TGrafForm1* CreateGraphWindow(QObject* owner = nullptr);
// The series tab strip of a graph window (one tab per series of the file), or null.
class QTabBar;
QTabBar* GraphTabSet(const TGrafForm1& form);
