#pragma once
// The window of the moving-window spectra: the turnable 3-D relief or the
// band map. It receives the spectra one window at a time, keeps them, and
// paints the primitive list of the geometry onto a picture at its client
// size; the same picture is copied, saved as a bitmap and printed.

#include "analysis/relief_geometry.h"
#include "core/series.h"

#include <QImage>
#include <QMdiSubWindow>

class QLabel;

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

    // The picture at a size (the logical 640 x 460 stretched over it).
    QImage RenderImage(QSize size) const;
    void Redraw();
    bool Key(int qtKey);

    void Copy1Click();
    void Save1Click();
    void Print1Click();
    void Options2Click();

    int DrawMode = 1;  // 1 relief, 2 band map
    ReliefView View;
    std::vector<ReliefSpectrum> Spectra;
    BandMap Bands;
    int32_t FreqSteps = 0;
    int32_t FirstYear = 0;
    bool OutOfRangeWarned = false;
    QSize InitialClientSize;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool storeWindow();
    QLabel* picture_ = nullptr;
    int32_t received_ = 0;
};

// The options form of the relief window ("ReliefOptions"): fields Angle,
// Height, Freq, Years (per cent), Net, Colours, Order, WholeBox, Step,
// MoveX, MoveY, LabelsX, LabelsY, Size, Fill, Lines, Contour.
void RegisterReliefOptionsForm();

// Computes the spectra of the moving windows of a series (kinds 33, 34:
// relief; 36: band map) and shows them in a new window; null when nothing
// could be shown. With more windows than a picture takes the user is told
// once and the first ones are drawn.
// The same for the coherency kinds (43, 44: relief; 46: band map) of a pair.
TGraf_RelForm1* ShowMovingCoherency(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                                    int32_t startStep, int32_t order);
TGraf_RelForm1* ShowMovingMesa(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                               int32_t startStep, int32_t order, int32_t frequencies);
