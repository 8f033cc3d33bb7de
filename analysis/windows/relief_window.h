#pragma once
// The window of the moving-window spectra: the turnable 3-D relief or the
// band map. It receives the spectra one window at a time, keeps them, and
// paints the primitive list of the geometry onto a picture at its client
// size; the same picture is copied, saved as a bitmap and printed. Its
// "&Graph" menu and its "&Print Graph ..." stand in the frame's menus while
// it is the active document window.

#include "analysis/relief_geometry.h"
#include "core/series.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QImage>
#include <QMdiSubWindow>

#include <string>
#include <vector>

class QLabel;
class QScrollArea;

namespace platform {
struct FormModel;
}

class TGraf_RelForm1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TGraf_RelForm1(QWidget* parent = nullptr);
    ~TGraf_RelForm1() override;

    // The relief hand-over: add = true stores one window's spectrum; add =
    // false ends the hand-over and draws (false when nothing was stored: the
    // window then closes).
    bool NastavGrafRel(bool add, bool normalise, const ReliefSpectrum& spectrum, double windowLength,
                       int32_t firstYear);
    // The band-map hand-over: the spectrum is already lowered by its 95 %
    // level; f is its number of frequency steps.
    bool NastavGrafPloch(bool add, const ReliefSpectrum& spectrum, int32_t f, int32_t firstYear);

    // The drawing at a size (the logical 640 x 460 stretched over it), with
    // the user's lines and texts of the last drawing.
    QImage RenderImage(QSize size) const;
    // What the window shows: a pasted picture at its own size, else the
    // drawing at the client size.
    QImage Picture() const;
    // The texts the drawing at a size writes, each in its rectangle (pixels).
    struct Label {
        std::string Text;
        QRectF Rect;
    };
    std::vector<Label> Labels(QSize size) const;
    // Draws again; with "Inp&ut into graph" on, the user's lines and texts
    // are asked for anew first.
    void Redraw();
    bool Key(int qtKey);
    // The size of the picture area (the settings Height and Width follow it).
    QSize ClientSize() const;
    void SetClientSize(QSize size);

    void Copy1Click();
    void Paste1Click();
    void Save1Click();
    void Print1Click();
    void Options2Click();
    void Font1Click();
    void FontColor1Click();
    void BackColor1Click();

    int DrawMode = 1;  // 1 relief, 2 band map
    ReliefView View;
    std::vector<ReliefSpectrum> Spectra;
    BandMap Bands;
    int32_t FreqSteps = 0;
    int32_t FirstYear = 0;
    bool OutOfRangeWarned = false;
    QSize InitialClientSize;
    QColor TextColour = Qt::black;
    QColor BackColour = Qt::white;
    QFont PictureFont;
    // Off once a picture was pasted.
    bool OptionsEnabled = true;
    // The warning on the first enlargement is still due.
    bool WarnOnGrow = true;
    // The user's lines (numbers) and texts of the last drawing.
    std::vector<std::string> UserInputs;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The picture at a size with the title and the user's lines, and where
    // its texts go in the font of the metrics.
    ReliefPicture compose(QSize size, const QFontMetricsF& metrics, std::vector<PlacedLabel>& labels) const;
    bool storeWindow();
    void showImage(const QImage& image);
    void repaintPicture();
    void askUserInputs();
    void clientResized();
    void considerResizeWarning();
    void Cancel1Click();
    void OK1Click(const platform::FormModel& page);
    QScrollArea* scroll_ = nullptr;
    QLabel* picture_ = nullptr;
    QImage pasted_;
    int32_t received_ = 0;
    // The hand-over has ended: there is something to draw.
    bool handedOver_ = false;
    // Redraw on resize: off while a mouse button is down and while the
    // options page is open.
    bool resizeEnabled_ = true;
    bool resizePending_ = false;
    // A client size asked for before the window showed.
    QSize pendingClientSize_;
};

// The options page of the relief window ("ReliefOptions"). Fields: Mode
// ("1" relief, "2" band map: which group shows), Edit1 angle, Edit2 vertical
// height, Edit3 frequency axis, Edit4 years axis (per cent), CheckBox1 net,
// CheckBox2 colours, CheckBox8 order, CheckBox3 whole box, Edit10 step,
// CheckBox4 fill shapes, CheckBox5 add lines, CheckBox6 use contour, Edit5
// and Edit6 moves, Edit7 and Edit8 label counts, Edit9 size (per cent),
// MaskEdit2 height, MaskEdit3 width, CheckBox7 input into graph, CheckBox9
// legend2. The Font, F&Color and &BColor buttons end the page with action
// "Font", "FColor" or "BColor": the window runs the chooser and shows the
// page again as it was.
void RegisterReliefOptionsForm();
inline const char* const ReliefOptionsFormName = "ReliefOptions";

// Computes the spectra of the moving windows of a series (kinds 33, 34:
// relief; 36: band map) and shows them in a new window; null when nothing
// could be shown. With more windows than a picture takes the user is told
// once and the first ones are drawn.
// The same for the coherency kinds (43, 44: relief; 46: band map) of a pair.
TGraf_RelForm1* ShowMovingCoherency(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                                    int32_t startStep, int32_t order);
TGraf_RelForm1* ShowMovingMesa(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                               int32_t startStep, int32_t order, int32_t frequencies);
