// The relief window: the hand-over of the spectra, the picture of a tiny
// relief against a stored one, the keys, nothing handed over, the band map,
// and saving the picture.

#include "analysis/windows/relief_window.h"
#include "core/workspace.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <cmath>
#include <filesystem>

using testing_support::HomeTest;

#ifndef VEMTAR_TEST_DATA
#define VEMTAR_TEST_DATA "."
#endif

namespace {

// Three spectra starting at 1961, 1971 and 1981, five values each; the first test expects five
// values to give FreqSteps of 4.
std::vector<ReliefSpectrum> TinyRelief() {
    return {{1961, {0.1, 0.5, 0.9, 0.2, 0.0}}, {1971, {0.2, 0.4, 1.0, 0.3, 0.1}}, {1981, {0.0, 0.3, 0.7, 0.6, 0.2}}};
}

class ReliefWindow : public HomeTest {
protected:
    void TearDown() override {
        // The QPointer reads null once the window has deleted itself, as after Space or an empty
        // hand-over, so only a window still alive is deleted here.
        if (w) delete w.data();
        HomeTest::TearDown();
    }
    TGraf_RelForm1* make() {
        w = new TGraf_RelForm1();
        // The default font, whatever graph font an earlier test chose.
        w->PictureFont = QFont();
        w->setWindowTitle("Dynamic MESA: station.txt");
        return w;
    }
    QPointer<TGraf_RelForm1> w;
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(ReliefWindow, ATinyReliefIsDrawnAsStored) {
    make();
    // Each spectrum is handed over by a call with true, and a final call with false and an empty
    // spectrum ends the hand-over; the drawing data are only checked after that last call.
    for (const ReliefSpectrum& s : TinyRelief()) ASSERT_TRUE(w->NastavGrafRel(true, false, s, 10, 1961));
    ASSERT_TRUE(w->NastavGrafRel(false, false, {}, 10, 1961));
    EXPECT_EQ(w->FreqSteps, 4);
    const QImage picture = w->RenderImage(QSize(320, 230)).convertToFormat(QImage::Format_RGB32);
    const QString stored = QString(VEMTAR_TEST_DATA) + "/relief_3x4.png";
    // With VEMTAR_WRITE_PICTURES set, this render overwrites the stored picture before it is read
    // back. Otherwise a single differing pixel fails the test.
    if (qEnvironmentVariableIsSet("VEMTAR_WRITE_PICTURES")) picture.save(stored);
    QImage expected(stored);
    ASSERT_FALSE(expected.isNull()) << stored.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), picture.size());
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) differing += picture.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(ReliefWindow, KeysTurnTheViewAndSpaceCloses) {
    make();
    for (const ReliefSpectrum& s : TinyRelief()) w->NastavGrafRel(true, true, s, 10, 1961);
    w->NastavGrafRel(false, true, {}, 10, 1961);
    const double angle = w->View.Angle;
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    // Q turns the view, so the angle must grow; MoveX is checked to be 70 after the key.
    QApplication::sendEvent(w, &q);
    EXPECT_GT(w->View.Angle, angle);
    EXPECT_EQ(w->View.MoveX, 70);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(w, &space);
    QApplication::processEvents();
    // The window's deletion is posted rather than immediate, so deferred deletes must be delivered
    // before the QPointer can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReliefWindow, NothingHandedOverIsSaidAndTheWindowCloses) {
    make();
    desk.expect(" Data not available !", platform::Answer::OK);
    // Ending a hand-over that received no spectra shows the message, returns false and posts the
    // window's deletion.
    EXPECT_FALSE(w->NastavGrafRel(false, false, {}, 10, 1961));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReliefWindow, BandMapAndItsSavedPicture) {
    make();
    for (int i = 0; i < 5; ++i) {
        // Each spectrum has two runs of nonzero values (positions 3 to 5 and 9 to 10), which the
        // band map is expected to turn into two regions.
        ReliefSpectrum s{1961.0 + i, {0, 0, 0, 1, 2, 1, 0, 0, 0, 3, 3}};
        w->NastavGrafPloch(true, s, 10, 1961);
    }
    ASSERT_TRUE(w->NastavGrafPloch(false, {}, 10, 1961));
    EXPECT_EQ(w->DrawMode, 2);
    EXPECT_EQ(w->Bands.Regions.size(), 2u);
    ws.CurrentFileName = path("tmax.txt");
    // The save dialog is expected to offer the current file's name without ".txt", and the picture
    // is written with ".bmp" added.
    desk.expectSaveFile(path("tmax"));
    QAction* save = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == "Sa&ve Graph ...") save = a;
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(std::filesystem::exists(path("tmax.bmp")));
    EXPECT_FALSE(QImage(QString::fromStdString(path("tmax.bmp"))).isNull());
}

TEST_F(ReliefWindow, OneWindowIsNoBandMap) {
    make();
    w->NastavGrafPloch(true, {1961, {0, 1, 0}}, 2, 1961);
    desk.expect("At least two windows", platform::Answer::OK);
    EXPECT_FALSE(w->NastavGrafPloch(false, {}, 2, 1961));
}

}  // namespace

namespace {

Series WaveSeries(int n) {
    SeriesCursor c;
    // The head node, created at position 0, carries 1901. The n values follow at positions 1 to n,
    // and Index is set to n.
    Vytvor(0, ValuePair{1901, 0.1}, c);
    Series s = c.Current;
    for (int i = 0; i < n; ++i) Vloz(i + 1, ValuePair{std::sin(i * 0.9) + 0.3 * std::sin(i * 2.1), 0.0}, c);
    s->Index = n;
    return s;
}

TEST_F(ReliefWindow, MovingMesaOpensTheReliefAndTheBandMap) {
    SeriesOwner series(WaveSeries(100));
    // For 100 yearly values from 1901, a window of 30 and a step of 20 give starts 1901, 1921,
    // 1941 and 1961. Code 33 draws these as a relief (DrawMode 1).
    w = ShowMovingMesa(33, series.get(), "Dynamic MESA: wave.txt", 30, 20, 9, 50);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->DrawMode, 1);
    ASSERT_EQ(w->Spectra.size(), 4u);
    EXPECT_DOUBLE_EQ(w->Spectra[3].Start, 1961);
    EXPECT_EQ(w->FreqSteps, 50);
    delete w.data();

    // With a step of 5 the starts run from 1901 to 1971, giving (1971 - 1901) / 5 + 1 = 15
    // windows; code 36 draws them as a band map.
    w = ShowMovingMesa(36, series.get(), "Dynamic MESA: wave.txt", 30, 5, 9, 50);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->DrawMode, 2);
    EXPECT_EQ(w->Bands.Windows.size(), 15u);
    EXPECT_FALSE(w->Bands.Regions.empty());
    delete w.data();

    desk.expect(" Incorrect  M - value ", platform::Answer::OK);
    // An order of 1 is refused with the message, and no window is returned.
    EXPECT_EQ(ShowMovingMesa(33, series.get(), "x", 30, 20, 1, 50), nullptr);
}

}  // namespace
