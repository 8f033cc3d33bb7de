#pragma once
// The pictures of the moving-window spectra, without any drawing library:
// the turnable 3-D relief (one spectrum profile behind the other in an
// oblique projection) and the band map (the significant frequency bands of
// every window, linked into regions from one window to the next). Both are
// built as a list of primitives in the logical picture of 640 x 460 units;
// the window only paints the list, so that screen, clipboard, bitmap file
// and printer show the same picture and the geometry is testable headless.

#include "core/time_axis.h"
#include "homogeneity/snht.h"  // StopRequest

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t ReliefPictureWidth = 640;
constexpr int32_t ReliefPictureHeight = 460;
// The most windows one picture takes; a computation stops there.
constexpr int32_t MaxReliefWindows = 995;

struct ReliefPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const ReliefPoint& o) const { return X == o.X && Y == o.Y; }
};

enum class ReliefPrimitiveKind : uint8_t { Line, Polygon, Text };

// Colour codes are those of the graph window (0 black, 1 blue, ... 100 the
// background colour, 101 the text colour); style codes likewise (0 solid,
// 1 dash, 2 dotted, ...).
struct ReliefPrimitive {
    ReliefPrimitiveKind Kind = ReliefPrimitiveKind::Line;
    std::vector<ReliefPoint> Points;  // line: two points; polygon: its corners; text: its anchor
    int32_t PenColour = 1;
    int32_t PenStyle = 0;
    int32_t BrushColour = -1;  // polygons: -1 no fill, else a colour code
    bool Hatch = false;        // polygons: a diagonal cross hatch in the brush colour
    int32_t Align = 0;         // text: 0 centred on the anchor, 1 left end at it, 2 right end
    std::string Text;
    // Text: the next line of the text before it (a window's end below its
    // start): never closer than one line below it, kept or left out with it.
    bool NextLine = false;
    // Text: texts of a higher priority take their room first (the title and
    // the user's texts before the axis labels).
    int32_t Priority = 0;
};

using ReliefPicture = std::vector<ReliefPrimitive>;

// One window's spectrum as handed over: its start label (the time of the
// window's first value) and its values at the frequency steps 0..n-1.
struct ReliefSpectrum {
    double Start = 0.0;
    std::vector<double> Values;
};

// What the user can turn and stretch; shared by both modes (the band map
// reads OriginX/Y, YearsScaleX/Y as its origin and its column and row
// scales).
struct ReliefView {
    double Angle = 0.0;            // alpha, radians
    double Tilt = 0.0;             // beta, radians
    int32_t OriginX = 0, OriginY = 0;
    double YearsScaleX = 0.0, YearsScaleY = 0.0;
    double FreqScaleX = 0.0, FreqScaleY = 0.0;
    double VerticalScale = 100.0;
    int32_t MoveX = 0, MoveY = 0;
    double SizeFactor = 1.0;
    int32_t LabelCountX = 5, LabelCountY = 4;
    int32_t ChangeStep = 10;
    bool WholeBox = false;
    bool Net = false, Colours = false, OrderedColours = false;  // relief options
    bool FillShapes = true, AddLines = true, UseContour = true; // band-map options
    bool Legend = false;           // the "Dynamic MESA" / "Period" / "Frequency" words
    uint8_t DecPlaces = 1;
    uint8_t SeriesMode = 1;        // of the data drawn: monthly and daily labels print automatic decimals
    double WindowLength = 0.0;     // in years (days for a date series); the end label is the time of its last value
    // The date base of a date series: its windows are labelled with the
    // dates of their day numbers (Axis.Dates), else with their times.
    GapFreeAxis Axis;
    int32_t SettingsWidth = 500, SettingsHeight = 350;  // the window size of the settings (label offsets)
};

// round(zoom x) + shift.
int32_t ScaleCoord(double zoom, double value, int32_t shift);

// The default view of a relief of k windows and nf frequency steps.
ReliefView ReliefDefaultView(int32_t k, int32_t nf, double windowLength);
ReliefPicture GoGrafRelief(const std::vector<ReliefSpectrum>& spectra, int32_t nf, const ReliefView& view);
// Rescales every value to (v - min) / (max - min) over all spectra, max at
// least 0 (all zeros when max equals min).
void NormaliseSpectra(std::vector<ReliefSpectrum>& spectra);

// Keys that turn, shift and stretch the picture: Left, Right, Up, Down as
// 'L', 'R', 'U', 'D', and the letters A, Z, H, J, N, M, Q, W. False for
// any other key.
bool ReliefKey(ReliefView& view, char key);

// --- the band map ---------------------------------------------------------

// A band of frequency steps (start..end) of one window.
struct ReliefBand {
    int32_t Start = 0;
    int32_t End = 0;
};
struct BandWindow {
    double Start = 0.0;  // the window's start label
    std::vector<ReliefBand> Bands;
};
// A linked region: its outline (frequency step, row) and the bands it took.
struct BandRegion {
    std::vector<ReliefPoint> Outline;
};
struct BandMap {
    std::vector<BandWindow> Windows;
    std::vector<BandRegion> Regions;
    std::vector<std::pair<ReliefPoint, ReliefPoint>> BandLines;  // (start, row) - (end, row)
    int32_t Steps = 0;  // F
};

// The bands of one spectrum whose nodes are at the frequencies i/(2F): a
// band opens at the first positive value and closes before the next value
// that is not positive.
std::vector<ReliefBand> DoFrontySign(const std::vector<double>& values);
// Links the bands of consecutive windows that overlap into regions; every
// band belongs to one region at least.
void LinkBands(BandMap& map);
// The layout of the band map: false (and nothing set) for fewer than two
// windows, which leave no row scale.
bool BandMapDefaultView(const BandMap& map, ReliefView& view);
ReliefPicture GoGrafPloch(const BandMap& map, const ReliefView& view);

// The title line of either picture (the caption without its "Plot of" and
// file-type words); rows is the band map's row range (0 for the relief).
ReliefPrimitive ReliefTitle(const std::string& caption, const ReliefView& view, int32_t rows);

// --- labels on the device --------------------------------------------------

// The smallest and the largest side of the picture the options page takes.
constexpr int32_t MinReliefPictureSide = 100;
constexpr int32_t MaxReliefPictureSide = 4000;

// The room a text takes on the device, in pixels, as the window measured it
// with the font in use (advance width, line height).
struct TextSize {
    double Width = 0.0;
    double Height = 0.0;
};

// A text as it is drawn: its rectangle on the device, in pixels.
struct PlacedLabel {
    size_t Primitive = 0;  // index of the text primitive in the picture
    double Left = 0.0, Top = 0.0, Width = 0.0, Height = 0.0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

// Places the texts of a picture drawn on a device of width x height pixels
// (the logical picture stretched over it); sizes[i] is the measured size of
// primitive i (only texts are read). A text is centred vertically on its
// anchor and aligned on it as its Align says. A text that would stick out of
// the picture slides inside while its anchor stays on it (a centred text by
// up to half its width, every text by up to half its height); one that still
// does not fit, or that would overlap a text already placed (or stand closer
// than a quarter of its line height beside it), is left out, so
// that crowded labels are thinned instead of drawn over each other. Texts are
// placed by priority, then in the order of the picture.
std::vector<PlacedLabel> PlaceLabels(const ReliefPicture& picture, const std::vector<TextSize>& sizes,
                                     double width, double height);

// The time label the band map writes beside a window that starts at start.
std::string BandMapTimeText(double start, const ReliefView& view);
// The band map's view on a device widthPx wide, with room at the left of the
// map for time labels widestLabelPx wide: when the labels need more than the
// left margin, the map starts further right and keeps its right end (but
// keeps at least half its width; labels that still do not fit are left out).
ReliefView BandMapViewWithRoom(const BandMap& map, const ReliefView& view, double widthPx, double widestLabelPx);

// --- moving windows -------------------------------------------------------

// The first positions (1-based) of windows of length l, s apart (s below 1
// taken as 1), over n values: 1, 1 + s, ... while the window fits.
std::vector<int32_t> MovingWindowStarts(int32_t n, int32_t l, int32_t s);
