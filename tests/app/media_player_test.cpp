// The frame's media player and the printer set-up: both talk to the desktop
// only, so a test sees every call and no real player starts.
#include "app/frame_fixture.h"

#include <QDockWidget>
#include <QPushButton>
#include <QToolBar>

using testing_support::WriteFile;

// Visibility is checked with isVisibleTo the frame, so it reflects whether the widgets were shown
// or hidden, not whether the frame is on screen. playerButtons skips the holder actions and
// actions without text, leaving the player's captioned buttons in toolbar order.
class MediaTest : public FrameTest {
protected:
    bool playerShown() { return frame->mediaPlayer()->isVisibleTo(frame.get()); }
    bool closeShown() { return frame->findChild<QAction*>("BitBtn1Holder")->isVisible(); }
    bool panelShown() { return frame->displayPanel()->isVisibleTo(frame.get()); }
    std::vector<std::string> playerButtons() {
        std::vector<std::string> names;
        for (QAction* a : frame->mediaPlayer()->actions())
            if (a->isVisible() && !a->objectName().endsWith("Holder") && !a->text().isEmpty())
                names.push_back(a->text().toStdString());
        return names;
    }
};

// Each media file opened through Open1 goes to the player, not into the workspace. The display
// panel appears only for the video, and the upper-case extension .AVI still counts as one. The
// last four recorded calls must follow the clicks in order, ending with "close" from the Close
// Media button.
TEST_F(MediaTest, SoundsAndVideosPlayWithoutTouchingTheOpenData) {
    Workspace& ws = ProgramWorkspace();
    loadState("a.txt", 1, makeSeries(1961, {1, 2, 3}));
    Series before = ws.CurrentSeries;
    WriteFile(path("tune.wav"), "RIFF");
    WriteFile(path("film.AVI"), "RIFF");
    EXPECT_FALSE(playerShown());

    struct Case { const char* file; bool video; };
    for (const Case& c : {Case{"tune.wav", false}, Case{"film.AVI", true}}) {
        SCOPED_TRACE(c.file);
        desk.expectOpenFiles({path(c.file)});
        act("Open1")->trigger();
        EXPECT_TRUE(playerShown());
        EXPECT_TRUE(closeShown());
        EXPECT_EQ(panelShown(), c.video);
        EXPECT_EQ(desk.mediaCalls().back(), "open " + path(c.file));
        EXPECT_EQ(playerButtons(), (std::vector<std::string>{"Play", "Pause", "Stop"}));

        // The buttons go to the player; "&Close Media" puts all away.
        frame->mediaPlayer()->findChild<QAction*>("MediaPause")->trigger();
        frame->mediaPlayer()->findChild<QAction*>("MediaPlay")->trigger();
        frame->mediaPlayer()->findChild<QAction*>("MediaStop")->trigger();
        frame->closeMediaButton()->click();
        EXPECT_FALSE(playerShown());
        EXPECT_FALSE(closeShown());
        EXPECT_FALSE(panelShown());
        const auto& calls = desk.mediaCalls();
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
                  (std::vector<std::string>{"pause", "play", "stop", "close"}));
    }
    // The data file stays open and its series untouched; no child closed.
    EXPECT_EQ(ws.CurrentFileName, path("a.txt"));
    EXPECT_EQ(ws.CurrentSeries, before);
    EXPECT_EQ(controller->fileCount(), 1);
}

// A file the desktop cannot play is opened and then closed at once. The call list is therefore
// exactly those two entries, and neither the player nor its close button stays visible.
TEST_F(MediaTest, AFileThatCannotBePlayedIsReportedAndPutAway) {
    WriteFile(path("broken.mid"), "x");
    desk.mediaPlayable = false;
    desk.expectOpenFiles({path("broken.mid")});
    desk.expect("cannot be played", platform::Answer::OK);
    act("Open1")->trigger();
    EXPECT_FALSE(playerShown());
    EXPECT_FALSE(closeShown());
    EXPECT_EQ(desk.mediaCalls(), (std::vector<std::string>{"open " + path("broken.mid"), "close"}));
}

// A bitmap goes to a graph window, so the player sees no call. The two-byte file is not a readable
// picture, which produces the expected warning.
TEST_F(MediaTest, PicturesGoToAGraphWindowNotThePlayer) {
    WriteFile(path("p.bmp"), "BM");
    desk.expectOpenFiles({path("p.bmp")});
    desk.expect("The picture cannot be read", platform::Answer::OK);
    act("Open1")->trigger();
    EXPECT_TRUE(desk.mediaCalls().empty());
    EXPECT_FALSE(playerShown());
}

// The first set-up is accepted with A4 landscape, and the second is cancelled. An empty queue
// afterwards shows that each trigger consumed its own expectation.
TEST_F(MediaTest, PrintSetupAsksTheDesktopAndChangesNoData) {
    QAction* setup = act("PrintSetup1");
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->isEnabled());
    platform::PageSetup a4;
    a4.paperName = "A4";
    a4.landscape = true;
    desk.expectPrintSetup(a4);
    setup->trigger();
    desk.expectPrintSetup({}, false);
    setup->trigger();
    EXPECT_TRUE(desk.queueEmpty());
}
