// Where the frame keeps the series controller, and which dropped names it
// takes.
#include "app/file_commands.h"
#include "app/frame_fixture.h"

#include <QApplication>
#include <QMouseEvent>

using testing_support::WriteFile;

class FrameLayoutTest : public FrameTest {
protected:
    QMdiSubWindow* sub() { return qobject_cast<QMdiSubWindow*>(controller->parentWidget()); }
    // The docking place: bottom right of the document area, 25 and 50
    // pixels in.
    QPoint dockedAt() {
        const QSize area = frame->mdiArea()->viewport()->size();
        return {std::max(area.width() - sub()->width() - 25, 0), std::max(area.height() - sub()->height() - 50, 0)};
    }
};

TEST_F(FrameLayoutTest, ControllerDocksAgainWhenClickedResizedOrTheFrameResizes) {
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();
    ASSERT_NE(sub(), nullptr);
    sub()->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(sub()->isMinimized());

    // The frame resizes: a minimised controller is restored and docked.
    frame->resize(950, 720);
    QApplication::processEvents();
    EXPECT_FALSE(sub()->isMinimized());
    EXPECT_EQ(sub()->pos(), dockedAt());

    // Moved away, then resized by the user: docked again.
    sub()->move(0, 0);
    sub()->resize(sub()->width() + 30, sub()->height() + 10);
    QApplication::processEvents();
    EXPECT_EQ(sub()->pos(), dockedAt());

    // Moved away, then clicked on its own area: docked again.
    sub()->move(5, 5);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(controller, &click);
    EXPECT_EQ(sub()->pos(), dockedAt());

    // Minimising it is no resize that brings it back.
    sub()->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(sub()->isMinimized());
}

TEST_F(FrameLayoutTest, DroppedNamesLongerThan255CharactersAreLeft) {
    Workspace& ws = ProgramWorkspace();
    // A long name whose first 255 characters name another existing file.
    const std::string home = path("");
    ASSERT_LT(home.size(), 200u);
    const std::string shortName = std::string(255 - home.size() - 5, 'p') + "a.txt";
    const std::string longName = shortName + "1.txt";
    WriteFile(path(shortName), "1961 1\n1962 2\n");
    WriteFile(path(longName), "1961 1\n1962 2\n");
    ASSERT_EQ(path(shortName).size(), 255u);
    OpenDroppedFiles({path(longName)});
    EXPECT_TRUE(ws.CurrentFileName.empty());
    EXPECT_EQ(controller->fileCount(), 0);
    // A name of exactly 255 characters opens.
    OpenDroppedFiles({path(shortName)});
    EXPECT_EQ(ws.CurrentFileName, path(shortName));
}
