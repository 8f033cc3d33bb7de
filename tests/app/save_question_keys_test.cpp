// The real message box of the desktop: Escape and the window's close button
// on " Save changes ?" keep the modified data and cancel what asked, while
// the other Yes/No questions keep Escape as No.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "platform/qt_desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

namespace {

using platform::Answer;
using platform::Buttons;
using testing_support::WriteFile;

enum class Act { Escape, CloseBox, ClickYes, ClickNo };

// Acts on the message box as soon as it is shown (from within its own
// event loop).
void ActOnNextBox(Act act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        switch (act) {
        case Act::Escape: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
            break;
        }
        case Act::CloseBox: box->close(); break;
        case Act::ClickYes: box->button(QMessageBox::Yes)->click(); break;
        case Act::ClickNo: box->button(QMessageBox::No)->click(); break;
        }
    });
}

// The Qt desktop in place of the scripted one for one test.
class RealMessageBoxes {
public:
    RealMessageBoxes() : before_(platform::desktop()) {
        platform::Desktop d = before_;
        d.messageDlg = platform::qtDesktop().messageDlg;
        platform::install(d);
    }
    ~RealMessageBoxes() { platform::install(before_); }

private:
    platform::Desktop before_;
};

}  // namespace

// Only Yes and No show on the save question; backing out of the box is
// Cancel there, and stays No on a plain Yes/No question.
TEST(SaveQuestionKeys, EscapeAndCloseAnswerCancelOnlyWhereNoLosesData) {
    struct Case {
        const char* name;
        Buttons buttons;
        Act act;
        Answer want;
    };
    const Case cases[] = {
        {"keep, Escape", Buttons::YesNoKeep, Act::Escape, Answer::Cancel},
        {"keep, closed", Buttons::YesNoKeep, Act::CloseBox, Answer::Cancel},
        {"keep, Yes", Buttons::YesNoKeep, Act::ClickYes, Answer::Yes},
        {"keep, No", Buttons::YesNoKeep, Act::ClickNo, Answer::No},
        {"yes/no, Escape", Buttons::YesNo, Act::Escape, Answer::No},
        {"yes/no, closed", Buttons::YesNo, Act::CloseBox, Answer::No},
    };
    const platform::Desktop qt = platform::qtDesktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActOnNextBox(c.act);
        EXPECT_EQ(qt.messageDlg(platform::DlgKind::Confirmation, "question", c.buttons), c.want);
    }
    // The hidden Cancel is no button the user sees.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        int shown = 0;
        for (QAbstractButton* b : box->buttons()) shown += b->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 2);
        box->button(QMessageBox::No)->click();
    });
    qt.messageDlg(platform::DlgKind::Confirmation, "question", Buttons::YesNoKeep);
}

namespace {
class SaveQuestionFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        WriteFile(path("A.txt"), "1961 10\n1962 11\n1963 12\n");
        WriteFile(path("B.txt"), "1961 100\n1962 101\n1963 102\n");
    }
    void TearDown() override {
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    void open(const std::string& file) {
        desk.expectOpenFiles({path(file)});
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Open ..."}));
    }
    double firstX() const {
        Series s = ProgramWorkspace().CurrentSeries;
        return s && s->Next ? s->Next->X : -1;
    }
};
}  // namespace

// Modified B, then File > Open A, File > Close and the controller's list,
// each answered by Escape or by closing the box: B stays in memory, still
// modified and listed as shown; nothing else is asked.
TEST_F(SaveQuestionFrameTest, EscapeOnTheSaveQuestionKeepsTheData) {
    Workspace& ws = ProgramWorkspace();
    open("A.txt");
    open("B.txt");
    const std::vector<std::string> files = controller->fileNames();
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"File > Open", [&] {
             desk.expectOpenFiles({path("A.txt")});
             menu_bar_path::Choose(*frame, {"&File", "&Open ..."});
         }},
        {"File > Close", [&] { menu_bar_path::Choose(*frame, {"&File", "&Close"}); }},
        {"list", [&] {
             controller->ComboBoxFCukaz->setCurrentIndex(0);
             emit controller->ComboBoxFCukaz->activated(0);
         }},
    };
    for (const Command& command : commands) {
        for (Act act : {Act::Escape, Act::CloseBox}) {
            SCOPED_TRACE(std::string(command.name) + (act == Act::Escape ? ", Escape" : ", closed"));
            ws.CurrentSeries->Next->X = 555;
            ws.DataModified = true;
            {
                RealMessageBoxes real;
                ActOnNextBox(act);
                command.run();
            }
            EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
            EXPECT_TRUE(desk.queueEmpty());
            EXPECT_EQ(ws.CurrentFileName, path("B.txt"));
            EXPECT_EQ(firstX(), 555.0);
            EXPECT_TRUE(ws.DataModified);
            EXPECT_EQ(controller->fileNames(), files);
            EXPECT_EQ(controller->ComboBoxFCukaz->currentText().toStdString(), path("B.txt"));
        }
    }
    ws.DataModified = false;
}
