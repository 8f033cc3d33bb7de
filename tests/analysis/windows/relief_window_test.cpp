// The relief window: the hand-over of the spectra, the picture of a tiny
// relief against a stored one, the keys, nothing handed over, the band map,
// and saving the picture.

#include "analysis/windows/relief_window.h"
#include "core/workspace.h"
#include "test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <filesystem>

using testing_support::HomeTest;

#ifndef VEMTAR_TEST_DATA
#define VEMTAR_TEST_DATA "."
#endif

namespace {

std::vector<ReliefSpectrum> TinyRelief() {
    return {{1961, {0.1, 0.5, 0.9, 0.2, 0.0}}, {1971, {0.2, 0.4, 1.0, 0.3, 0.1}}, {1981, {0.0, 0.3, 0.7, 0.6, 0.2}}};
}

class ReliefWindow : public HomeTest {
protected:
    void TearDown() override {
        if (w) delete w.data();
        HomeTest::TearDown();
    }
    TGraf_RelForm1* make() {
        w = new TGraf_RelForm1();
        w->setWindowTitle("Dynamic MESA: station.txt");
        return w;
    }
    QPointer<TGraf_RelForm1> w;
};

TEST_F(ReliefWindow, ATinyReliefIsDrawnAsStored) {
    make();
    for (const ReliefSpectrum& s : TinyRelief()) ASSERT_TRUE(w->NastavGrafRel(true, false, s, 10, 1961));
    ASSERT_TRUE(w->NastavGrafRel(false, false, {}, 10, 1961));
    EXPECT_EQ(w->FreqSteps, 4);
    const QImage picture = w->RenderImage(QSize(320, 230)).convertToFormat(QImage::Format_RGB32);
    const QString stored = QString(VEMTAR_TEST_DATA) + "/relief_3x4.png";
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
    QApplication::sendEvent(w, &q);
    EXPECT_GT(w->View.Angle, angle);
    EXPECT_EQ(w->View.MoveX, 70);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(w, &space);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReliefWindow, NothingHandedOverIsSaidAndTheWindowCloses) {
    make();
    desk.expect(" Data not available !", platform::Answer::OK);
    EXPECT_FALSE(w->NastavGrafRel(false, false, {}, 10, 1961));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReliefWindow, BandMapAndItsSavedPicture) {
    make();
    for (int i = 0; i < 5; ++i) {
        ReliefSpectrum s{1961.0 + i, {0, 0, 0, 1, 2, 1, 0, 0, 0, 3, 3}};
        w->NastavGrafPloch(true, s, 10, 1961);
    }
    ASSERT_TRUE(w->NastavGrafPloch(false, {}, 10, 1961));
    EXPECT_EQ(w->DrawMode, 2);
    EXPECT_EQ(w->Bands.Regions.size(), 2u);
    CurrentFileName = path("tmax.txt");
    desk.expectSaveFile(path("tmax"));
    w->Save1Click();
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
