// Text windows the frame opens for the open data: the preview of the
// separator question, and saving the series while a text window is open.
#include "ui/edit_form.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QApplication>
#include <QTextEdit>

using testing_support::WriteFile;

namespace {
struct Seen {
    std::vector<std::string> captions;
    std::string memo;
    std::string edited;
};

// The text windows of the frame's document area that are still shown.
std::vector<TEditForm*> shownEditors(TFrameForm1& frame) {
    std::vector<TEditForm*> out;
    for (TEditForm* e : frame.findChildren<TEditForm*>())
        if (!e->isHidden()) out.push_back(e);
    return out;
}
} // namespace

class TextWindowsFrameTest : public FrameTest {
protected:
    // Records the shown text windows while a question is open, then lets
    // the script answer.
    void watchQuestions(Seen& seen) {
        auto inner = platform::desktop().messageDlg;
        platform::desktop().messageDlg = [this, inner, &seen](platform::DlgKind kind, const std::string& text,
                                                               platform::Buttons buttons) {
            for (TEditForm* e : shownEditors(*frame)) {
                seen.captions.push_back(e->windowTitle().toStdString());
                seen.memo = e->Memo()->toPlainText().toStdString();
                seen.edited = e->EditedFile;
            }
            return inner(kind, text, buttons);
        };
    }
};

TEST_F(TextWindowsFrameTest, SeparatorQuestionShowsTheMendedTextWhileAsked) {
    Workspace& ws = ProgramWorkspace();
    struct Case {
        const char* file;
        const char* text;
        const char* question;
        const char* savedAs;   // empty: the question declined
        const char* memo;
    };
    const Case cases[] = {
        {"comma.txt", "1961 1,5\r\n1962 2,5\r\n", "Commas have been replaced", "", "1961 1.5\n1962 2.5"},
        {"semi.txt", "1961;1.5\n1962;2.5\n", "Semicolons have been replaced", "fixed.txt", "1961 1.5\n1962 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(path(c.file), c.text);
        Seen seen;
        watchQuestions(seen);
        const bool save = *c.savedAs != 0;
        desk.expect(c.question, save ? platform::Answer::OK : platform::Answer::Cancel);
        if (save) {
            desk.expectSaveFile(path(c.savedAs));
        } else {
            // Declined: the file is read as it stands, and "1,5" is no number.
            desk.expect("File is not suitable", platform::Answer::OK);
        }
        std::string name = path(c.file);
        EXPECT_EQ(frame->OpenDataFile(name), save);
        ASSERT_FALSE(seen.captions.empty());
        EXPECT_EQ(seen.captions.front(), std::string(" Edit  ") + c.file);
        EXPECT_EQ(seen.memo, c.memo);
        EXPECT_EQ(seen.edited, path(c.file));
        // Closed after the question without a question of its own.
        EXPECT_TRUE(shownEditors(*frame).empty());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame->findChildren<TEditForm*>().empty());
        if (save) {
            EXPECT_EQ(ws.CurrentFileName, path(c.savedAs));
            ASSERT_NE(ws.CurrentSeries, nullptr);
            EXPECT_EQ(Velikost(ws.CurrentSeries), 2);
        }
    }
}

TEST_F(TextWindowsFrameTest, SavingTheSeriesWaitsForTheTextWindows) {
    loadState("a.txt", 1, makeSeries(1961, {1, 2, 3}));
    ASSERT_TRUE(enabled("Save1"));
    TEditForm* report = ShowResultText(" Report", {"line"});
    EXPECT_FALSE(enabled("Save1"));
    EXPECT_FALSE(enabled("PMSave"));
    EXPECT_EQ(act("Save1")->statusTip().toStdString(), "not available while editing the file ...");
    // A refresh of the menus (a file switched, a mode changed) keeps it off.
    frame->UpdateMenus();
    EXPECT_FALSE(enabled("Save1"));
    EXPECT_FALSE(enabled("PMSave"));
    report->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(enabled("Save1"));
    EXPECT_TRUE(enabled("PMSave"));
    EXPECT_TRUE(act("Save1")->statusTip().isEmpty());
    frame->UpdateMenus();
    EXPECT_TRUE(enabled("Save1"));
}

// While a text window is active, its "&Print ..." stands in the frame's File
// menu and prints the text; it leaves with the window.
TEST_F(TextWindowsFrameTest, PrintOfTheActiveTextWindowIsInTheFrameFileMenu) {
    TEditForm* report = ShowResultText(" Report", {"first line", "second line"});
    frame->mdiArea()->setActiveSubWindow(report);
    QApplication::processEvents();
    ASSERT_NE(menu_bar_path::Item(*frame, {"&File", "&Print ..."}), nullptr);
    desk.expectPrint("", path("report.pdf"));
    EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Print ..."}));
    EXPECT_EQ(testing_support::ReadFile(path("report.pdf")).substr(0, 4), "%PDF");
    report->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(menu_bar_path::Item(*frame, {"&File", "&Print ..."}), nullptr);
}
