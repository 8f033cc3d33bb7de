// Windows of the document area stand inside it and show their controls
// whole, also on a small frame with a large font: the windows a user meets
// most (a test with its Split&Test parts, the regression for several parts,
// the compact moving-window analysis, the automation report) are opened
// through the menus and checked control by control.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "analysis/windows/analysis_window.h"
#include "analysis/windows/automation_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "platform/qt_desktop.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/snht_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <sstream>

using testing_support::WriteFile;

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The visible labels and buttons of a window that it cuts: narrower or
// lower than their text needs, outside the window's room, or showing the
// "&" of a mnemonic as a letter.
std::vector<std::string> CutControls(QWidget* window) {
    std::vector<std::string> cut;
    const QRect room = window->rect();
    auto check = [&](QWidget* w, const QString& text) {
        if (!w->isVisibleTo(window) || text.trimmed().isEmpty()) return;
        const QSize need = w->minimumSizeHint();
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (w->width() + 1 < need.width() || w->height() + 1 < need.height() || !room.contains(at))
            cut.push_back(text.toStdString());
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        check(l, l->text());
        const QString t = QString(l->text()).replace("&&", "");
        if (t.contains('&') && !l->buddy() && l->textFormat() != Qt::RichText && l->isVisibleTo(window))
            cut.push_back("literal & in " + l->text().toStdString());
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) check(b, b->text());
    return cut;
}

class WindowRoom : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        keepFont_ = QApplication::font();
        QFont big = keepFont_;
        big.setPointSizeF(keepFont_.pointSizeF() * 1.4);
        QApplication::setFont(big);
        frame->resize(900, 600);  // the frame's size at the first start
        frame->show();
        Settle();
    }
    void TearDown() override {
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        QApplication::setFont(keepFont_);
        FrameTest::TearDown();
    }
    std::string annual(const std::string& name, int columns) {
        std::ostringstream text;
        for (int y = 1901; y <= 2000; ++y) {
            text << y;
            for (int c = 1; c <= columns; ++c)
                text << " " << 10 + c + ((y * 7 + c) % 5) * 0.3 + (y > 1950 ? 1.5 : 0) + (y > 1980 ? 1.0 : 0);
            text << "\n";
        }
        WriteFile(path(name), text.str());
        return path(name);
    }
    // Every window of the area but the series controller: inside the area,
    // nothing cut.
    void expectAllWindowsWhole(const std::string& where) {
        Settle();
        const QRect room = frame->mdiArea()->viewport()->rect();
        int seen = 0;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList()) {
            if (sub == ControllerWindow() || sub->widget() == ControllerWindow() || !sub->isVisible() || sub->isMinimized()) continue;
            ++seen;
            SCOPED_TRACE(where + ": " + sub->windowTitle().toStdString());
            EXPECT_TRUE(room.contains(sub->geometry()))
                << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
                << sub->height() << " in " << room.width() << "x" << room.height();
            for (const std::string& c : CutControls(sub)) ADD_FAILURE() << "cut: " << c;
        }
        EXPECT_GT(seen, 0) << where;
    }
    void closeWindows() {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub != ControllerWindow() && sub->widget() != ControllerWindow()) sub->close();
        Settle();
    }
    QFont keepFont_;
};

} // namespace

TEST_F(WindowRoom, TestWindowsAndTheirSplitPartsStandInsideTheArea) {
    WriteFile(path("TabAlex.txt"), "critical values\n");
    frame->resize(700, 520);  // smaller than two test windows side by side
    Settle();
    std::string file = annual("a.txt", 1);
    ASSERT_TRUE(frame->OpenDataFile(file));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&SNHT - Single Series (shift)"}));
    expectAllWindowsWhole("SNHT");
    TTestFormAB* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* t = qobject_cast<TTestFormAB*>(sub)) w = t;
    ASSERT_NE(w, nullptr);
    w->BitBtn5->click();  // Split&Test
    expectAllWindowsWhole("Split&Test");
}

TEST_F(WindowRoom, RegressionForSeveralPartsShowsItsButtonsWhole) {
    std::string file = annual("a.txt", 1);
    ASSERT_TRUE(frame->OpenDataFile(file));
    desk.expectForm(RegressionPartsForm, [](platform::FormModel&) {});
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "&Regression for Several Parts ..."}));
    expectAllWindowsWhole("several parts");
}

TEST_F(WindowRoom, CompactMovingWindowShowsItsFrequenciesAndStep) {
    std::string file = annual("b.txt", 3);
    ASSERT_TRUE(frame->OpenDataFile(file));
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel&) {});
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", "Plot as &3D  "}));
    expectAllWindowsWhole("dynamic MESA");
}

TEST_F(WindowRoom, AutomationReportKeepsItsButtonsInTheArea) {
    std::string file = annual("a.txt", 1);
    ASSERT_TRUE(frame->OpenDataFile(file));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    ASSERT_TRUE(RadyZjistiForm1);
    expectAllWindowsWhole("automation");
    RadyZjistiForm1->BitBtn1OK->click();
    expectAllWindowsWhole("automation report");
}

// The Adjust window's captions show their mnemonics (an underlined letter,
// not "&Value :" and "La&g :") and lead to their fields.
TEST_F(WindowRoom, AdjustWindowShowsItsMnemonics) {
    std::string file = annual("a.txt", 1);
    ASSERT_TRUE(frame->OpenDataFile(file));
    platform::Desktop mixed = platform::desktop();
    mixed.runForm = platform::qtDesktop().runForm;  // the real dialog
    platform::install(mixed);
    std::vector<std::string> cut;
    QStringList captions;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = true;
        cut = CutControls(dlg);
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (l->buddy()) captions << l->text();
        dlg->reject();
    });
    menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "});
    desk.installAsDesktop();
    EXPECT_TRUE(shown);
    for (const std::string& c : cut) ADD_FAILURE() << "cut: " << c;
    EXPECT_TRUE(captions.contains("&Value :"));
    EXPECT_TRUE(captions.contains("La&g : "));
}

// Window > Tile keeps its arrangement: the tiled windows stay side by
// side, even where a tile is smaller than a window would like to be.
TEST_F(WindowRoom, TileKeepsItsArrangement) {
    WriteFile(path("TabAlex.txt"), "critical values\n");
    std::string file = annual("a.txt", 1);
    ASSERT_TRUE(frame->OpenDataFile(file));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&SNHT - Single Series (shift)"}));
    Settle();
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Window", "&Tile"}));
    Settle();
    std::vector<QRect> tiles;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) tiles.push_back(sub->geometry());
    ASSERT_GE(tiles.size(), 4u);
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << " " << j;
}
