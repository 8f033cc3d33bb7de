/*
 * Turns moving-window spectra and their band maps into lists of lines, polygons and texts in the
 * 640 x 460 logical picture, and fits the texts onto a device of a given pixel size. Painter maps
 * each logical point through the view's SizeFactor and MoveX/MoveY shift and appends the primitive
 * to the picture, so later primitives paint over earlier ones. GoGrafRelief draws the box's back
 * walls, the two axes, the profiles from the oldest window to the newest, then the front edges.
 * For the band map, DoFrontySign gives each window's bands and LinkBands must fill Regions and
 * BandLines before GoGrafPloch draws them; BandMapDefaultView and BandMapViewWithRoom set its
 * layout, and PlaceLabels later thins the texts of either picture.
 */
#include "analysis/relief_geometry.h"

#include "core/modes.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Used as pen and brush colour so that a filled shape hides what was drawn behind it without
// showing its own edges.
constexpr int32_t Background = 100;

double Radians(double degrees) { return degrees * Pi / 180.0; }

class Painter {
public:
    Painter(ReliefPicture& out, const ReliefView& view) : out_(out), view_(view) {}

    // Applies the same zoom and shift as ScaleCoord to both axes, e.g. SizeFactor 2 and MoveX 50
    // put logical x 10 at 70.
    ReliefPoint Map(double x, double y) const {
        return {ScaleCoord(view_.SizeFactor, x, view_.MoveX), ScaleCoord(view_.SizeFactor, y, view_.MoveY)};
    }
    void Line(double x1, double y1, double x2, double y2, int32_t colour, int32_t style = 0) {
        ReliefPrimitive p;
        p.Kind = ReliefPrimitiveKind::Line;
        p.Points = {Map(x1, y1), Map(x2, y2)};
        p.PenColour = colour;
        p.PenStyle = style;
        out_.push_back(std::move(p));
    }
    // Unlike Line and Text, the corners are stored as given, so callers pass points they have
    // already put through Map.
    void Polygon(std::vector<ReliefPoint> points, int32_t pen, int32_t brush, bool hatch = false) {
        ReliefPrimitive p;
        p.Kind = ReliefPrimitiveKind::Polygon;
        p.Points = std::move(points);
        p.PenColour = pen;
        p.BrushColour = brush;
        p.Hatch = hatch;
        out_.push_back(std::move(p));
    }
    void Text(double x, double y, int32_t align, std::string text, bool nextLine = false) {
        ReliefPrimitive p;
        p.Kind = ReliefPrimitiveKind::Text;
        p.Points = {Map(x, y)};
        p.PenColour = 101;
        p.Align = align;
        p.Text = std::move(text);
        p.NextLine = nextLine;
        out_.push_back(std::move(p));
    }

private:
    // Both are references, so a Painter must not outlive the picture it fills or the view it
    // reads; Map reads the view anew on each call.
    ReliefPicture& out_;
    const ReliefView& view_;
};

// The label of a window's time: a date for a date series, else the number
// with the given decimals (automatic for monthly and daily data).
std::string TimeLabel(double x, uint8_t decimals, const ReliefView& v) {
    // Date series get their dates; decimals are then ignored.
    if (v.Axis.Dates) return v.Axis.TimeText(x);
    return FormatNumber(0, decimals, x, v.SeriesMode);
}

}  // namespace

int32_t ScaleCoord(double zoom, double value, int32_t shift) {
    // The product is rounded before the shift, e.g. zoom 1.5 and value 10.3 give lround(15.45) =
    // 15, plus shift.
    return int32_t(std::lround(zoom * value)) + shift;
}

ReliefView ReliefDefaultView(int32_t k, int32_t nf, double windowLength) {
    // Both counts are clamped to at least 1 so that diag and the scale divisions below never
    // divide by zero.
    k = std::max(k, 1);
    nf = std::max(nf, 1);
    ReliefView v;
    v.Angle = Radians(45.0);
    v.Tilt = Radians(23.0);
    const double d = 600.0;
    v.OriginY = 401;
    // With d = 600 and a 45 degree angle this gives round(1200 x 0.7071 / pi) = 270, so the
    // frequency width wz below is 600 - 270 - 35 = 295.
    v.OriginX = int32_t(std::lround(2.0 * d * std::sin(v.Angle) / Pi));
    const double diag = std::sqrt(double(k) * k + double(nf) * nf);
    const double wx = v.OriginX;
    // Depths wy and ww share OriginY in proportion to k and nf over their diagonal; k = 100 and nf
    // = 50 give diag 111.8, wy = round(179.3) = 179 and ww = round(89.7) = 90.
    const double wy = std::lround(v.OriginY * double(k) / diag / 2.0);
    const double wz = d - v.OriginX - 35.0;
    const double ww = std::lround(v.OriginY * double(nf) / diag / 2.0);
    // Each scale is chosen so that all k windows (or nf steps) together span exactly wx, wy, wz or
    // ww along the projected axis, e.g. 270 / (0.7071 x 100) = 3.82 units per window.
    v.YearsScaleX = wx / (std::sin(v.Angle) * k);
    v.YearsScaleY = wy / (std::cos(v.Angle) * k);
    v.FreqScaleX = wz / (std::cos(v.Angle) * nf);
    v.FreqScaleY = ww / (std::sin(v.Angle) * nf);
    v.VerticalScale = 100.0;
    v.LabelCountX = 5;
    v.LabelCountY = 4;
    v.MoveX = 50;
    v.MoveY = -20;
    v.SizeFactor = 1.0;
    v.ChangeStep = 10;
    v.WindowLength = windowLength;
    return v;
}

void NormaliseSpectra(std::vector<ReliefSpectrum>& spectra) {
    // hi starts at 0, so the maximum used is never below 0: values {-4, -2} give lo = -4, hi = 0
    // and become 0 and 0.5, while {2, 4, 6} become 0, 0.5 and 1.
    double hi = 0.0, lo = 1e30;
    for (const ReliefSpectrum& s : spectra)
        for (double y : s.Values) {
            hi = std::max(hi, y);
            lo = std::min(lo, y);
        }
    for (ReliefSpectrum& s : spectra)
        for (double& y : s.Values) y = hi != lo ? (y - lo) / (hi - lo) : 0.0;
}

ReliefPicture GoGrafRelief(const std::vector<ReliefSpectrum>& spectra, int32_t nf, const ReliefView& v) {
    ReliefPicture out;
    const int32_t k = int32_t(spectra.size());
    // A zero size, no windows or no frequency steps leave the picture empty.
    if (v.SizeFactor == 0.0 || k == 0 || nf < 1) return out;
    Painter paint(out, v);
    const double sa = std::sin(v.Angle), ca = std::cos(v.Angle), cb = std::cos(v.Tilt);
    const double x0 = v.OriginX, y0 = v.OriginY;
    // The lid is as high as a profile whose value is 1, so normalised spectra reach it at their
    // peak.
    const double boxTop = std::lround(v.VerticalScale * cb);
    // Window i = k is the front row with no offset; older windows shift left and up by one years
    // step each, frequency step j runs right and up, and the value raises the point by
    // VerticalScale x cos(Tilt).
    auto top = [&](int32_t i, int32_t j, double value) {
        const double xo = std::lround(sa * (i - k) * v.YearsScaleX);
        const double yo = std::lround(ca * (k - i) * v.YearsScaleY);
        return std::pair<double, double>{x0 + xo + j * v.FreqScaleX * ca,
                                         y0 - yo - j * v.FreqScaleY * sa - std::lround(v.VerticalScale * cb * value)};
    };
    // The box: front O, frequency end F, years end Y, back corner FY.
    const double a = (k - 1) * sa * v.YearsScaleX, b = (k - 1) * ca * v.YearsScaleY;
    const double c = nf * ca * v.FreqScaleX, e = nf * sa * v.FreqScaleY;
    // The years edge uses k - 1 because the back row i = 1 lies k - 1 steps behind the front,
    // while the frequency edge spans all nf steps from step 0.
    const double fx = x0 + c, fy = y0 - e, yx = x0 - a, yy = y0 - b, bx = x0 - a + c, by = y0 - b - e;

    // Back walls.
    paint.Line(fx, fy, bx, by, 1);
    paint.Line(yx, yy, bx, by, 1);
    paint.Line(fx, fy - boxTop, bx, by - boxTop, 1);
    paint.Line(yx, yy - boxTop, bx, by - boxTop, 1);
    paint.Line(bx, by, bx, by - boxTop, 1);
    if (v.Legend) paint.Text(70, 50, 0, "Dynamic MESA");

    // Year axis along O-Y.
    int32_t step = k / std::max(v.LabelCountY, 1);
    // A step above 10 that is not a multiple of 10 is rounded down to a multiple of 5: k = 130 and
    // four labels give 32, then 30; k = 100 gives 25, which stays.
    if (step < 1) step = 1;
    if (step > 10 && step % 10 != 0) step = (step / 5) * 5;
    for (int32_t i = 1; i <= k; ++i) {
        const double xw = std::lround(sa * (k - i) * v.YearsScaleX);
        const double yw = std::lround(ca * (k - i) * v.YearsScaleY);
        // Counting starts at the front window as 1, so with step 25 and k = 100 the windows i =
        // 76, 51, 26 and 1 get labels and ticks.
        if ((k - i + 1) % step == 0) {
            const double s = spectra[size_t(i - 1)].Start;
            // The offset from the settings width is a rounded fraction, e.g. width 500 gives
            // round(0.5625) = 1 unit.
            const double x = x0 - xw - 30 + std::lround((v.SettingsWidth - 320) / 320.0);
            paint.Text(x, y0 - yw + 13, 0, TimeLabel(s, 0, v));
            // The end goes below the start, on a line of its own.
            paint.Text(x, y0 - yw + 37 - std::lround((v.SettingsHeight / 2.0 - 230) / 230.0), 0,
                       "-" + TimeLabel(s + v.WindowLength - 1.0 / StepsPerYear(v.SeriesMode), 0, v) + " ", true);
            paint.Line(x0 - xw, y0 - yw - 3, x0 - xw, y0 - yw + 8, 1);
        } else {
            paint.Line(x0 - xw, y0 - yw - 3, x0 - xw, y0 - yw + 2, 1);
        }
    }
    // Frequency axis along O-F.
    int32_t fstep = nf / std::max(v.LabelCountX, 1);
    // With fewer steps than labels, fstep becomes nf, so only frequencies 0 and 0.5 are labelled.
    if (fstep < 1) fstep = nf;
    for (int32_t j = 0; j <= nf; ++j) {
        const double x = x0 + std::lround(ca * j * v.FreqScaleX), y = y0 - std::lround(sa * j * v.FreqScaleY);
        // Labels read j / (2 nf), from 0 to 0.5; with nf = 50 and five labels, fstep 10 labels 0,
        // 0.1, ... 0.5 and the minor ticks fall on j = 5, 15, 25, ...
        if (j % fstep == 0) {
            paint.Text(x, y + 25, 0, FormatNumber(0, v.DecPlaces, j / (2.0 * nf), v.SeriesMode));
            paint.Line(x, y + 8, x, y - 2, 1);
        } else if ((2 * j) % fstep == 0) {
            paint.Line(x, y + 3, x, y - 2, 1);
        }
    }

    // Profiles from the back to the front, each hiding what lies behind.
    auto value = [&](int32_t i, int32_t node) {
        // Nodes are 1-based; one outside a window's values reads as 0, so a spectrum shorter than
        // nf + 1 ends flat on the floor.
        const std::vector<double>& values = spectra[size_t(i - 1)].Values;
        return node >= 1 && size_t(node) <= values.size() ? values[size_t(node - 1)] : 0.0;
    };
    int32_t colour = 0;
    // Colours cycle 1 to 6; OrderedColours restarts each profile at 1, while the net loop also
    // advances the cycle.
    auto nextColour = [&colour] { colour = colour >= 6 ? 1 : colour + 1; };
    for (int32_t i = 1; i <= k; ++i) {
        if (v.OrderedColours) colour = 0;
        nextColour();
        const int32_t profilePen = v.Colours ? colour : 0;
        std::pair<double, double> prevTop, prevFloor;
        for (int32_t j = 1; j <= nf + 1; ++j) {
            // Node j sits at frequency step j - 1; g is the same point on the floor.
            const auto t = top(i, j - 1, value(i, j));
            const auto g = top(i, j - 1, 0.0);
            if (j == 1) {
                paint.Line(t.first, t.second, g.first, g.second, profilePen);
            } else {
                const bool coloured = v.Colours && !v.Net;
                // Without colours, the quad is filled with the background to hide older profiles;
                // only the first segment's outline is black, and later outlines take the
                // background pen.
                const int32_t pen = coloured ? colour : (j == 2 ? 0 : Background);
                const int32_t brush = coloured ? colour : Background;
                paint.Polygon({paint.Map(g.first, g.second), paint.Map(prevFloor.first, prevFloor.second),
                               paint.Map(prevTop.first, prevTop.second + 1), paint.Map(t.first, t.second)},
                              pen, brush);
                // The top edge and the vertical below are drawn black after the fill, so the fill
                // cannot cover them.
                paint.Line(prevTop.first, prevTop.second, t.first, t.second, 0);
            }
            paint.Line(t.first, t.second, g.first, g.second, 0);
            prevTop = t;
            prevFloor = g;
        }
        // After the backmost profile, the two back floor edges first drawn blue are drawn again in
        // black.
        if (i == 1) {
            paint.Line(fx, fy, bx, by, 0);
            paint.Line(yx, yy, bx, by, 0);
        }
        // The net joins each node to the same node of the next window with a filled quad; each
        // cell advances the colour cycle, so neighbouring cells differ.
        if (v.Net && i < k) {
            for (int32_t j = nf + 1; j >= 1; --j) {
                nextColour();
                const auto here = top(i, j - 1, value(i, j));
                const auto next = top(i + 1, j - 1, value(i + 1, j));
                if (j >= 2) {
                    const auto hereBefore = top(i, j - 2, value(i, j - 1));
                    const auto nextBefore = top(i + 1, j - 2, value(i + 1, j - 1));
                    paint.Polygon({paint.Map(here.first, here.second), paint.Map(hereBefore.first, hereBefore.second),
                                   paint.Map(nextBefore.first, nextBefore.second), paint.Map(next.first, next.second)},
                                  0, v.Colours ? colour : Background);
                }
                paint.Line(here.first, here.second, next.first, next.second, 0);
            }
        }
    }
    // Front edges.
    paint.Line(fx, fy, x0, y0, 1);
    // Front edges come last so that no profile hides them.
    paint.Line(yx, yy, x0, y0, 1);
    paint.Line(fx, fy, fx, fy - boxTop, 1);
    paint.Line(yx, yy, yx, yy - boxTop, 1);
    if (v.WholeBox) {
        paint.Line(fx, fy - boxTop, x0, y0 - boxTop, 1);
        paint.Line(yx, yy - boxTop, x0, y0 - boxTop, 1);
        paint.Line(x0, y0, x0, y0 - boxTop, 1);
    }
    return out;
}

bool ReliefKey(ReliefView& v, char key) {
    const double s = v.ChangeStep;
    // The default ChangeStep of 10 moves by 20 units and scales by 1.1 or 0.9; growing after
    // shrinking gives 0.99, not the old scale.
    const int32_t d = (2 * v.ChangeStep) % 256;
    const double grow = 1.0 + s / 100.0, shrink = 1.0 - s / 100.0;
    switch (key) {
    case 'L': v.MoveX -= d; break;
    case 'R': v.MoveX += d; break;
    case 'U': v.MoveY -= d; break;
    case 'D': v.MoveY += d; break;
    case 'A': v.VerticalScale *= grow; break;
    case 'Z': v.VerticalScale *= shrink; break;
    case 'H': v.YearsScaleX *= grow; v.YearsScaleY *= grow; break;
    case 'J': v.YearsScaleX *= shrink; v.YearsScaleY *= shrink; break;
    case 'N': v.FreqScaleX *= grow; v.FreqScaleY *= grow; break;
    case 'M': v.FreqScaleX *= shrink; v.FreqScaleY *= shrink; break;
    // Turning by d x 0.2 degrees (4 degrees for d = 20) also shifts the picture sideways by d.
    case 'Q': v.Angle += Radians(d * 0.2); v.MoveX += d; break;
    case 'W': v.Angle -= Radians(d * 0.2); v.MoveX -= d; break;
    default: return false;
    }
    return true;
}

std::vector<ReliefBand> DoFrontySign(const std::vector<double>& values) {
    // Node i lies at frequency i/(2F): its step on the grid of F steps is i.
    std::vector<ReliefBand> bands;
    bool open = false;
    ReliefBand band;
    for (size_t i = 0; i < values.size(); ++i) {
        // Example: {0, 1, 2, 0, -1, 3} gives the bands 1..2 and 5..5, the last closed by the end
        // of the values.
        if (!open && values[i] > 0.0) {
            open = true;
            band.Start = int32_t(i);
        } else if (open && values[i] <= 0.0) {
            open = false;
            band.End = int32_t(i) - 1;
            bands.push_back(band);
        }
    }
    if (open) {
        band.End = int32_t(values.size()) - 1;
        bands.push_back(band);
    }
    return bands;
}

void LinkBands(BandMap& map) {
    map.Regions.clear();
    map.BandLines.clear();
    const int32_t k = int32_t(map.Windows.size());
    // Marks the bands not yet taken; each band still free when reached starts a new region.
    std::vector<std::vector<bool>> free(static_cast<size_t>(k));
    for (int32_t p = 0; p < k; ++p) free[size_t(p)].assign(map.Windows[size_t(p)].Bands.size(), true);
    for (int32_t p = 0; p < k; ++p) {
        for (size_t b = 0; b < map.Windows[size_t(p)].Bands.size(); ++b) {
            if (!free[size_t(p)][b]) continue;
            free[size_t(p)][b] = false;
            std::vector<ReliefPoint> left, right;
            ReliefBand current = map.Windows[size_t(p)].Bands[b];
            auto take = [&](const ReliefBand& band, int32_t window) {
                // The first window goes to the top row k - 1, so later windows lie below it on the
                // map.
                const int32_t row = k - 1 - window;
                left.push_back({band.Start, row});
                right.push_back({band.End, row});
                map.BandLines.push_back({{band.Start, row}, {band.End, row}});
            };
            take(current, p);
            for (int32_t q = p + 1; q < k; ++q) {
                const std::vector<ReliefBand>& next = map.Windows[size_t(q)].Bands;
                size_t found = next.size();
                for (size_t c = 0; c < next.size(); ++c)
                    if (current.Start <= next[c].End && current.End >= next[c].Start) {
                        found = c;
                        break;
                    }
                // A chain ends at the first window with no overlapping band.
                if (found == next.size()) break;
                // The first overlapping band is taken whether or not an earlier region already
                // took it, so a band can lie in more than one region and add its line to BandLines
                // again.
                free[size_t(q)][found] = false;
                current = next[found];
                take(current, q);
            }
            BandRegion region;
            region.Outline = left;
            // Left ends top to bottom, then right ends bottom to top, give a closed outline.
            region.Outline.insert(region.Outline.end(), right.rbegin(), right.rend());
            map.Regions.push_back(std::move(region));
        }
    }
}

bool BandMapDefaultView(const BandMap& map, ReliefView& view) {
    const int32_t k = int32_t(map.Windows.size());
    // Fewer than two windows would divide by k - 1 = 0 below.
    if (k < 2) return false;
    view.MoveX = 0;
    view.MoveY = 0;
    // Steps 0..Steps span 541 units (Steps = 50 gives 10.6 each), and the rows span 375 units, so
    // the top row lies at y = 420 - 375 = 45.
    view.YearsScaleX = 541.0 / (map.Steps + 1);
    view.YearsScaleY = 375.0 / (k - 1);
    view.OriginX = 70;
    view.OriginY = 420;
    view.LabelCountX = 5;
    view.LabelCountY = 10;
    view.SizeFactor = 1.0;
    view.FillShapes = view.AddLines = view.UseContour = true;
    return true;
}

ReliefPicture GoGrafPloch(const BandMap& map, const ReliefView& v) {
    ReliefPicture out;
    const int32_t k = int32_t(map.Windows.size());
    const int32_t f = std::max(map.Steps, 1);
    if (v.SizeFactor == 0.0 || k < 2) return out;
    Painter paint(out, v);
    const double sx = v.YearsScaleX, sy = v.YearsScaleY, x0 = v.OriginX, y0 = v.OriginY;
    const double yTop = y0 - sy * (k - 1);
    paint.Line(x0 + 2, y0, x0 + sx * (f + 1) - 5, y0, 1);
    paint.Line(x0, y0, x0, yTop, 1);
    if (v.Legend) paint.Text(560, yTop + 18, 0, "Period");
    // Periods along the top.
    for (int32_t period = 2; period <= 100; ++period) {
        // Period P has the frequency 1/P, which lies at step 2f/P: with f = 50, period 4 is at
        // step 25 and period 2 at the right end, step f.
        const double x = x0 + sx * 2.0 * f / period;
        if (period == 2) {
            paint.Line(x0, yTop, x, yTop, 1);
            paint.Line(x, y0, x, yTop, 1);
            if (v.Legend) paint.Text(545, y0 - 20, 0, "Frequency");
        }
        switch (period) {
        case 2: case 3: case 4: case 5: case 6: case 12: case 24: case 96:
            paint.Line(x, yTop + 4, x, yTop - 4, 1);
            paint.Text(x, yTop - 16, 0, std::to_string(period));
            break;
        case 7: case 8: case 9: case 10: case 11: case 18: case 48:
            paint.Line(x, yTop + 3, x, yTop - 3, 1);
            break;
        default:
            break;
        }
    }
    // Frequencies along the bottom.
    int32_t step = (f + 1) / std::max(v.LabelCountX, 1);
    // Labels show s x 0.5 / f, so the right end reads 0.5.
    if (step < 1) step = 1;
    for (int32_t s = 0; s <= f; ++s) {
        const double x = x0 + std::lround(sx * s);
        // Ticks past x = 620 would run off the 640-unit picture.
        if (x > 620) break;
        if (s % step == 0) {
            paint.Line(x, y0 + 6, x, y0 - 6, 1);
            paint.Text(x, y0 + 20, 0, FormatNumber(0, v.DecPlaces, s * 0.5 / f, v.SeriesMode));
        } else {
            paint.Line(x, y0 + 3, x, y0 - 3, 1);
        }
    }
    // Times at the left.
    int32_t tstep = k / std::max(v.LabelCountY, 1);
    if (tstep < 1) tstep = 1;
    for (int32_t i = 1; i <= k; ++i) {
        // Labels are spaced as i/k of the rows' height and name window k - i, so i = k names the
        // first window at the top row.
        const double u = std::lround(sy * (k - 1) * double(i) / k);
        // Stops near the top edge or where the spacing rounds to 0.
        if (y0 - u < 15 || u == 0) break;
        if (i % tstep != 0) continue;
        // Right-aligned before the tick, so that a long label never runs
        // into the axis.
        paint.Text(x0 - 10, y0 - u - 1, 2, BandMapTimeText(map.Windows[size_t(k - i)].Start, v));
        paint.Line(x0 - 7, y0 - u, x0 + 3, y0 - u, 1);
    }
    // Regions and band lines.
    auto at = [&](const ReliefPoint& p) { return paint.Map(x0 + std::lround(p.X * sx), y0 - std::lround(p.Y * sy)); };
    if (v.UseContour || v.FillShapes) {
        // Regions are hatched unless fill, lines and contour are all on; the brush is blue when
        // filling, else the background.
        const bool solid = v.FillShapes && v.AddLines && v.UseContour;
        const int32_t brush = v.FillShapes ? 1 : Background;
        for (const BandRegion& region : map.Regions) {
            std::vector<ReliefPoint> points;
            points.reserve(region.Outline.size());
            for (const ReliefPoint& p : region.Outline) points.push_back(at(p));
            paint.Polygon(std::move(points), 1, brush, !solid);
        }
    }
    // Band lines are drawn only over unfilled regions.
    if (v.AddLines && !v.FillShapes) {
        for (const auto& line : map.BandLines) {
            ReliefPrimitive p;
            p.Kind = ReliefPrimitiveKind::Line;
            p.Points = {at(line.first), at(line.second)};
            p.PenColour = 1;
            out.push_back(std::move(p));
        }
    }
    return out;
}

std::string BandMapTimeText(double start, const ReliefView& view) {
    // A whole-number start prints without decimals, e.g. 1901, and any other with one, e.g.
    // 1901.5.
    return TimeLabel(start, start == std::trunc(start) ? 0 : 1, view);
}

ReliefView BandMapViewWithRoom(const BandMap& map, const ReliefView& view, double widthPx, double widestLabelPx) {
    ReliefView v = view;
    const int32_t f = std::max(map.Steps, 1);
    // Device pixels per logical unit: 1280 pixels wide at SizeFactor 1 give 2.
    const double pxPerUnit = widthPx / ReliefPictureWidth * view.SizeFactor;
    // A zero, negative, NaN or infinite input leaves the view unchanged.
    if (!(pxPerUnit > 0.0) || !(widestLabelPx > 0.0) || !std::isfinite(widestLabelPx)) return v;
    // The labels end 10 units before the axis, one pixel apart from the edge.
    const double need = 10.0 + (widestLabelPx + 1.0) / pxPerUnit;
    // The map's right end at Steps + 1 columns is kept while its left end moves.
    const double x0 = view.OriginX, right = x0 + view.YearsScaleX * (f + 1);
    if (need <= x0 || !(right > x0)) return v;
    // Example: 2 pixels per unit and labels 150 pixels wide need 10 + 75.5 = 85.5 units; with
    // OriginX 70 and right end 611 the map starts at 86 (at most at the midpoint, 340.5), and the
    // columns narrow to (611 - 86) / (f + 1).
    const double start = std::min(need, x0 + (right - x0) / 2.0);
    v.OriginX = int32_t(std::ceil(start));
    v.YearsScaleX = (right - v.OriginX) / (f + 1);
    return v;
}

namespace {

// A block's rectangle on the device, in pixels.
struct Box {
    double Left, Top, Right, Bottom;
};

// Texts side by side keep a gap, so that "96" and "24" never read as "9624";
// lines above each other may touch.
bool Overlap(const Box& a, const PlacedLabel& b, double gap) {
    // Only the horizontal test adds the gap; vertical edges that touch are not an overlap.
    return a.Left < b.Right() + gap && b.Left < a.Right + gap && a.Top < b.Bottom() && b.Top < a.Bottom;
}

}  // namespace

std::vector<PlacedLabel> PlaceLabels(const ReliefPicture& picture, const std::vector<TextSize>& sizes,
                                     double width, double height) {
    std::vector<PlacedLabel> placed;
    if (!(width > 0.0) || !(height > 0.0)) return placed;
    const double kx = width / ReliefPictureWidth, ky = height / ReliefPictureHeight;
    // Blocks: a text with the lines that follow it.
    std::vector<std::vector<size_t>> blocks;
    // A NextLine text joins the last block only when that block ends with the text just before it,
    // so an orphan next line starts a block of its own.
    size_t lastText = picture.size();
    for (size_t i = 0; i < picture.size(); ++i) {
        const ReliefPrimitive& p = picture[i];
        if (p.Kind != ReliefPrimitiveKind::Text || p.Points.empty()) continue;
        if (p.NextLine && !blocks.empty() && blocks.back().back() == lastText)
            blocks.back().push_back(i);
        else
            blocks.push_back({i});
        lastText = i;
    }
    // The stable sort keeps picture order within each priority.
    std::stable_sort(blocks.begin(), blocks.end(), [&picture](const auto& a, const auto& b) {
        return picture[a.front()].Priority > picture[b.front()].Priority;
    });
    const double eps = 1e-9;
    for (const std::vector<size_t>& block : blocks) {
        std::vector<PlacedLabel> lines;
        bool drawable = true;
        double slideX = 1e300;
        for (size_t i : block) {
            const ReliefPrimitive& p = picture[i];
            // A text without a measured size counts as 0 x 0, which drops its whole block.
            const TextSize size = i < sizes.size() ? sizes[i] : TextSize{};
            if (p.Text.empty() || !(size.Width > 0.0) || !(size.Height > 0.0)) {
                drawable = false;
                break;
            }
            const double ax = p.Points[0].X * kx, ay = p.Points[0].Y * ky;
            PlacedLabel r;
            r.Primitive = i;
            r.Width = size.Width;
            r.Height = size.Height;
            // Align 0 centres the text on its anchor, 2 puts its right end there, and any other
            // value its left end.
            r.Left = p.Align == 0 ? ax - size.Width / 2 : p.Align == 2 ? ax - size.Width : ax;
            r.Top = ay - size.Height / 2;
            // A later line never starts above the previous line's bottom.
            if (!lines.empty()) r.Top = std::max(r.Top, lines.back().Bottom());
            // Any line not centred sets the horizontal slide to 0 for the whole block, since min
            // keeps 0 afterwards.
            slideX = p.Align == 0 ? std::min(slideX, size.Width / 2) : 0.0;
            lines.push_back(r);
        }
        if (!drawable || lines.empty()) continue;
        Box box{1e300, 1e300, -1e300, -1e300};
        for (const PlacedLabel& r : lines) {
            box.Left = std::min(box.Left, r.Left);
            box.Top = std::min(box.Top, r.Top);
            box.Right = std::max(box.Right, r.Right());
            box.Bottom = std::max(box.Bottom, r.Bottom());
        }
        if (!std::isfinite(box.Left) || !std::isfinite(box.Top) || !std::isfinite(box.Right) ||
            !std::isfinite(box.Bottom))
            continue;
        auto slide = [eps](double low, double high, double limit, double room, double& by) {
            by = 0.0;
            // A box larger than the room, or needing a shift beyond its limit, is refused; eps
            // absorbs rounding. Example: on 800 pixels, a centred 100-pixel text anchored at x =
            // 10 starts at -40, slides by 40 (within 50) to 0..100; anchored at -20 it would need
            // 70 and is left out.
            if (high - low > room + eps) return false;
            if (low < 0.0) by = -low;
            else if (high > room) by = room - high;
            return std::abs(by) <= limit + eps;
        };
        double dx = 0.0, dy = 0.0;
        // Vertically any block may slide by up to half its first line's height.
        if (!slide(box.Left, box.Right, slideX, width, dx) ||
            !slide(box.Top, box.Bottom, lines.front().Height / 2, height, dy))
            continue;
        box = {box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy};
        bool free = true;
        const double gap = lines.front().Height / 4;
        // The whole block is tested against every label already placed and is kept or dropped as
        // one.
        for (const PlacedLabel& other : placed) free = free && !Overlap(box, other, gap);
        if (!free) continue;
        for (PlacedLabel& r : lines) {
            r.Left += dx;
            r.Top += dy;
            placed.push_back(r);
        }
    }
    return placed;
}

ReliefPrimitive ReliefTitle(const std::string& caption, const ReliefView& v, int32_t rows) {
    std::string text = caption;
    // Every occurrence is removed, in list order, so " Plot of " goes with its spaces before the
    // bare "Plot of" is looked for.
    for (const char* word : {" Plot of ", " Graph:", "Plot of", "Graph", "Plots of", ".txt", ".prn"}) {
        const std::string w = word;
        for (size_t p; (p = text.find(w)) != std::string::npos;) text.erase(p, w.size());
    }
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    // For the band map (rows = k - 1) this lies 25 units below the top row: 420 - 375 + 25 = 70 in
    // the default layout; for the relief (rows = 0) it is OriginY + 25.
    const double yRef = v.OriginY - v.YearsScaleY * rows + 25;
    ReliefPrimitive p;
    p.Kind = ReliefPrimitiveKind::Text;
    p.PenColour = 101;
    p.Align = 1;
    p.Text = text;
    // Priority 1 places the title before the axis labels.
    p.Priority = 1;
    // The top left corner is used when the origin leaves room there, else the title goes just
    // right of the origin.
    if (v.OriginX > 100 && yRef > 100) p.Points = {{20, 15}};
    else p.Points = {{v.OriginX + 10, int32_t(std::lround(yRef))}};
    return p;
}

std::vector<int32_t> MovingWindowStarts(int32_t n, int32_t l, int32_t s) {
    std::vector<int32_t> starts;
    if (s < 1) s = 1;
    if (l < 1) return starts;
    // 64-bit counting keeps d + s from overflowing; n = 10, l = 4, s = 3 give 1, 4 and 7, and l
    // above n gives none.
    for (int64_t d = 1; d <= int64_t(n) - l + 1; d += s) starts.push_back(int32_t(d));
    return starts;
}
