/*
 * Tests the text window TEditForm by driving its menu handlers directly and checking the memo
 * text, the files on disk and the workspace. Every dialog answer is queued on desk before the call
 * that raises it, and queueEmpty confirms that all queued answers were used. The fixture swaps the
 * ReloadSavedDataFile hook for a recorder, so a test can tell a save that counts as data (a reload
 * is recorded) from a report save (nothing recorded). Windows are held by QPointer, so a window
 * already closed or deleted by a test is skipped at teardown.
 */
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/edit_form.h"
#include "app/frame_form.h"
#include "test_support.h"

#include <filesystem>

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using platform::Answer;
using platform::FormModel;
using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class EditFormTest : public HomeTest {
protected:
    // The previous hook is kept before the swap and put back in TearDown, so the recorder does not
    // outlive the test that installed it.
    void SetUp() override {
        HomeTest::SetUp();
        reloaded.clear();
        savedReload_ = ReloadSavedDataFile;
        // As the series controller does: the saved file is read and current.
        ReloadSavedDataFile = [this](const std::string& name) {
            // Recording the name and making it current mirrors a real reload, so later saves and
            // closes see the saved file as the active data file.
            reloaded.push_back(name);
            ProgramWorkspace().CurrentFileName = name;
        };
    }
    void TearDown() override {
        // A QPointer turns null once its window is deleted, whether by close with a deferred
        // delete or by a test's own delete, so only windows still alive are deleted here.
        for (QPointer<TEditForm>& f : forms)
            if (f) delete f.data();
        ReloadSavedDataFile = savedReload_;
        HomeTest::TearDown();
    }
    // Windows made here differ only by caption. Captions such as " Edit  st01.txt" give
    // data-window behaviour, while report captions close and save without data questions. A fresh
    // window is not Modified.
    TEditForm* make(const std::string& caption, const std::vector<std::string>& lines) {
        auto* f = new TEditForm();
        f->SetLines(lines);
        f->setWindowTitle(QString::fromStdString(caption));
        f->FinishReport();
        forms.emplace_back(f);
        return f;
    }
    static std::string selected(TEditForm* f) {
        return f->Memo()->textCursor().selectedText().toStdString();
    }
    // What a user typing at the end of the memo does.
    static void type(TEditForm* f, const std::string& text) {
        // A separate cursor leaves the memo's own cursor and selection where they were, yet the
        // insert still edits the document and sets Modified. No line break is added, so " 2"
        // extends the last line.
        QTextCursor c(f->Memo()->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QString::fromStdString(text));
    }
    // Positions count across the whole document, with one position for each line break between
    // blocks.
    static int selectionStart(TEditForm* f) { return f->Memo()->textCursor().selectionStart(); }
    // close() on these windows defers the delete, and sending the posted DeferredDelete events
    // makes it happen now, so QPointer checks can follow at once.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void expectFind(const std::string& text, bool matchCase) {
        // The lambda copies its arguments because it runs later, when the find form is shown.
        // Flags are passed as the strings "1" and "0".
        desk.expectForm(TEditForm::FindFormName, [=](FormModel& m) {
            m.fields["findText"] = text;
            m.fields["matchCase"] = matchCase ? "1" : "0";
        });
    }
    void expectReplace(const std::string& find, const std::string& repl, bool all,
                       const std::string& action = "replace") {
        // The action field carries which dialog button was pressed and defaults to "replace".
        desk.expectForm(TEditForm::ReplaceFormName, [=](FormModel& m) {
            m.fields["findText"] = find;
            m.fields["replaceText"] = repl;
            m.fields["replaceAll"] = all ? "1" : "0";
            m.fields["action"] = action;
        });
    }

    std::vector<QPointer<TEditForm>> forms;
    std::vector<std::string> reloaded;
    std::function<void(const std::string&)> savedReload_;
};

} // namespace

TEST_F(EditFormTest, FindIgnoresCaseUnlessAskedAndContinuesWithF3) {
    TEditForm* f = make("Report", {"alpha beta", "ALPHA gamma alpha"});
    expectFind("alpha", false);
    f->FindDialog1Click();
    EXPECT_EQ(selectionStart(f), 0);
    EXPECT_EQ(selected(f), "alpha");
    f->FindNext1Click();
    // "alpha beta" takes 10 positions plus 1 for the line break, so the second line's "ALPHA"
    // starts at 11. F3 continues past the last match, and without match case the capitals also
    // match.
    EXPECT_EQ(selectionStart(f), 11);
    EXPECT_EQ(selected(f), "ALPHA");
    f->FindNext1Click();
    // 11 plus the 12 positions of "ALPHA gamma " gives 23.
    EXPECT_EQ(selectionStart(f), 23);
    desk.expect("\"alpha\" not found", Answer::OK);
    f->FindNext1Click();

    // With match case only the exact spelling matches; a fresh search
    // starts from the top.
    expectFind("ALPHA", true);
    // A new search from the dialog starts at the top again. With match case the only "ALPHA" is at
    // 11, and the next F3 finds nothing.
    f->FindDialog1Click();
    EXPECT_EQ(selectionStart(f), 11);
    desk.expect("\"ALPHA\" not found", Answer::OK);
    f->FindNext1Click();

    expectFind("delta", false);
    desk.expect("\"delta\" not found", Answer::OK);
    // An unknown text raises the message straight from the dialog, with no F3 needed.
    f->FindDialog1Click();
    EXPECT_TRUE(desk.queueEmpty());
}

TEST_F(EditFormTest, ReplaceAllEndsAfterOnePass) {
    TEditForm* f = make("Report", {"a b A", "aa"});
    expectReplace("a", "aa", true);
    // Inserted text is not searched again. "a b A" becomes "aa b aa", not an endless growth.
    // matchCase is not set, so "A" is replaced too, and "aa" becomes "aaaa".
    f->Replace1Click();
    EXPECT_EQ(f->Lines(), (std::vector<std::string>{"aa b aa", "aaaa"}));

    // A single replace takes the first match from the top; the replace
    // dialog gets the last find text.
    TEditForm* g = make("Report", {"x1 x2 x3"});
    desk.expectForm(TEditForm::ReplaceFormName, [](FormModel& m) {
        m.fields["replaceText"] = "y";
        m.fields["replaceAll"] = "0";
        m.fields["action"] = "replace";
        // The find text is filled in only when the dialog arrives with it empty.
        if (m.get("findText").empty()) m.fields["findText"] = "x";
    });
    g->Replace1Click();
    EXPECT_EQ(g->Lines(), (std::vector<std::string>{"y1 x2 x3"}));
    // The next replace dialog shows the previous find text.
    expectReplace("x", "z", true);
    g->Replace1Click();
    EXPECT_EQ(desk.forms().back().second.get("findText"), "x");
    EXPECT_EQ(g->Lines(), (std::vector<std::string>{"y1 z2 z3"}));

    // Replacing by nothing, and a replace that finds nothing.
    expectReplace("z", "", true);
    // An empty replacement removes every match: "y1 z2 z3" becomes "y1 2 3".
    g->Replace1Click();
    EXPECT_EQ(g->Lines(), (std::vector<std::string>{"y1 2 3"}));
    expectReplace("q", "r", false);
    desk.expect("\"q\" not found", Answer::OK);
    g->Replace1Click();
    // The failed search leaves the window Modified from the earlier replacements.
    EXPECT_TRUE(g->Modified());
}

TEST_F(EditFormTest, SavedReportStaysAReport) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName = path("data.txt");
    // The "Statistical Characteristics" caption makes this a report, so saving must not touch the
    // current data file.
    TEditForm* f = make(" Statistical Characteristics:  data.txt", {"line 1", "line 2"});
    f->Memo()->append("line 3");
    desk.expectSaveFile(path("report"));
    ASSERT_TRUE(f->SaveAs1Click());
    // "report" gains the .txt extension. Every line, the last included, ends with a newline.
    EXPECT_EQ(ReadFile(path("report.txt")), "line 1\nline 2\nline 3\n");
    EXPECT_EQ(ws.CurrentFileName, path("data.txt"));
    EXPECT_TRUE(reloaded.empty());
    EXPECT_EQ(f->windowTitle().toStdString(), " Statistical Characteristics:  data.txt");
    EXPECT_FALSE(f->Modified());
    EXPECT_EQ(f->EditedFile, path("report.txt"));

    // Saving again proposes that file; it exists, and Cancel keeps it.
    desk.expectSaveFile(path("report.txt"));
    // The overwrite question answered Cancel makes SaveAs1Click return false and leaves the file
    // as it was.
    desk.expect(" File \"report.txt\" already exists; \r  Overwrite ? ", Answer::Cancel);
    f->SetLines({"changed"});
    EXPECT_FALSE(f->SaveAs1Click());
    EXPECT_EQ(ReadFile(path("report.txt")), "line 1\nline 2\nline 3\n");

    // A cancelled save dialog changes nothing; an empty name is NewFile.txt.
    desk.expectSaveFile("");
    EXPECT_FALSE(f->SaveAs1Click());
    desk.expectSaveFile("   ");
    // A name of blanks alone is saved as NewFile.txt.
    ASSERT_TRUE(f->SaveAs1Click());
    EXPECT_EQ(ReadFile(path("NewFile.txt")), "changed\n");
}

// A report saved under the name of a file open as data (the data on show,
// or another entry of the list) is refused with the reason and the dialog
// asked again: the data file keeps its values on disk.
TEST_F(EditFormTest, ReportIsNotSavedOverAnOpenDataFile) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("data.txt"), "1961 1.0\n");
    WriteFile(path("other.txt"), "1961 2.0\n");
    ws.CurrentFileName = path("data.txt");
    ws.OpenFiles = {path("other.txt"), path("data.txt")};
    TEditForm* f = make(" Statistical Characteristics:  data.txt", {"report"});
    // "data.txt" is the file on show, and "other" matches other.txt in the open list once .txt is
    // added. Each is refused with a message, then the dialog asks again.
    for (const char* open : {"data.txt", "other"}) {
        SCOPED_TRACE(open);
        desk.expectSaveFile(path(open));
        desk.expect("is an open data file", Answer::OK);
        desk.expectSaveFile(path("report.txt"));
        // Without this removal the second round would find report.txt in place and raise an
        // overwrite question that is not queued.
        std::filesystem::remove(path("report.txt"));
        ASSERT_TRUE(f->SaveAs1Click());
        EXPECT_TRUE(desk.queueEmpty());
        EXPECT_EQ(ReadFile(path("report.txt")), "report\n");
    }
    EXPECT_EQ(ReadFile(path("data.txt")), "1961 1.0\n");
    EXPECT_EQ(ReadFile(path("other.txt")), "1961 2.0\n");
    EXPECT_EQ(ws.CurrentFileName, path("data.txt"));
    EXPECT_TRUE(reloaded.empty());
    // The open list is emptied so it does not carry into what runs after.
    ws.OpenFiles.clear();
}

TEST_F(EditFormTest, SavedDataFileBecomesTheActiveFile) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("st01.txt"), "1961 1.0\n1962 2.0\n");
    ws.CurrentFileName = path("st01.txt");
    TEditForm* f = OpenFileEditor(path("st01.txt"));
    ASSERT_NE(f, nullptr);
    forms.emplace_back(f);
    EXPECT_EQ(f->windowTitle().toStdString(), " Edit  st01.txt");
    EXPECT_EQ(f->Lines(), (std::vector<std::string>{"1961 1.0", "1962 2.0"}));
    // A window opened from a file edits data, so its save reloads the series and its close can ask
    // about unsaved edits.
    EXPECT_TRUE(f->EditsDataFile());
    f->SetLines({"1961 1.5", "1962 2.0"});

    desk.expectSaveFile(path("st01.txt"));
    // Saving over the file on show still asks about overwriting, and OK goes ahead with the
    // reload.
    desk.expect("already exists", Answer::OK);
    ASSERT_TRUE(f->SaveAs1Click());
    EXPECT_EQ(ReadFile(path("st01.txt")), "1961 1.5\n1962 2.0\n");
    EXPECT_EQ(ws.CurrentFileName, path("st01.txt"));
    // The exact vector shows that one save led to one reload.
    EXPECT_EQ(reloaded, std::vector<std::string>{path("st01.txt")});

    // Under a new name the new file becomes current.
    desk.expectSaveFile(path("st02.txt"));
    ASSERT_TRUE(f->SaveAs1Click());
    EXPECT_EQ(ws.CurrentFileName, path("st02.txt"));
    EXPECT_EQ(reloaded.back(), path("st02.txt"));
    // After a save under a new name the window still counts as editing data, so later edits are
    // still guarded on close.
    EXPECT_TRUE(f->EditsDataFile()); // still asks before losing edits
}

TEST_F(EditFormTest, CloseQuestionOnlyForModifiedDataFiles) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName = path("st01.txt");
    // A modified report closes without a question.
    TEditForm* report = make("Overview: st01.txt", {"x"});
    type(report, "y");
    ASSERT_TRUE(report->Modified());
    QPointer<TEditForm> r(report);
    // A report closes even when Modified, and the deferred delete then clears the pointer.
    EXPECT_TRUE(report->close());
    flushDeletes();
    EXPECT_TRUE(r.isNull());

    // An unmodified data window closes without a question.
    TEditForm* clean = make(" Edit  st01.txt", {"1961 1"});
    EXPECT_TRUE(clean->close());

    TEditForm* f = make(" Edit  st01.txt", {"1961 1"});
    type(f, " 2");
    QPointer<TEditForm> p(f);
    // Cancel on the question keeps the window open and close() returns false.
    desk.expect("File st01.txt has been modified; \r Save it?", Answer::Cancel);
    EXPECT_FALSE(f->close());
    // Yes with a cancelled save dialog keeps the edits on screen.
    desk.expect("has been modified", Answer::Yes);
    desk.expectSaveFile("");
    EXPECT_FALSE(f->close());
    // No discards the edits and closes.
    desk.expect("has been modified", Answer::No);
    EXPECT_TRUE(f->close());
    flushDeletes();
    EXPECT_TRUE(p.isNull());

    // A new file without a name asks to create one; Yes saves and closes.
    ws.CurrentFileName.clear();
    TEditForm* n = make(" Edit New File", {});
    type(n, "1990 5");
    // With no current file the question is about creating a file, and Yes leads to a save dialog.
    // "fresh" gains .txt and becomes the current file.
    desk.expect(" Do you want to create a new TXT file?", Answer::Yes);
    desk.expectSaveFile(path("fresh"));
    EXPECT_TRUE(n->close());
    EXPECT_EQ(ReadFile(path("fresh.txt")), "1990 5\n");
    EXPECT_EQ(ws.CurrentFileName, path("fresh.txt"));
    flushDeletes();
}

TEST_F(EditFormTest, PrintsToAPdfFile) {
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i) lines.push_back("line " + std::to_string(i) + "\tvalue");
    TEditForm* f = make("Report", lines);
    // 150 lines do not fit on one page of the written PDF.
    desk.expectPrint("", path("memo.pdf"));
    f->Print1Click();
    const std::string pdf = ReadFile(path("memo.pdf"));
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Two pages at least for 150 lines.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos) ;

    // With the print request answered false, no file is written.
    desk.expectPrint("", path("none.pdf"), false);
    f->Print1Click();
    EXPECT_FALSE(std::filesystem::exists(path("none.pdf")));
}

TEST_F(EditFormTest, FontColourJustifyAndWrap) {
    TEditForm* f = make("Report", {"a", "b"});
    desk.expectFont(platform::FontChoice{"Courier", 13, true, false});
    f->Font1Click();
    EXPECT_EQ(f->Memo()->font().pointSize(), 13);
    EXPECT_TRUE(f->Memo()->font().bold());
    desk.expectColour(0x112233);
    f->FontColor1Click();
    // The colour integer splits into its red, green and blue bytes: 0x112233 gives 0x11, 0x22,
    // 0x33.
    EXPECT_EQ(f->Memo()->palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
    desk.expectColour(0xFFFFE0);
    f->BackColor1Click();
    EXPECT_EQ(f->Memo()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));

    f->SetJustify(Qt::AlignRight);
    EXPECT_EQ(f->Memo()->document()->lastBlock().blockFormat().alignment(), Qt::AlignRight);
    // Alignment is applied to the text blocks, yet it does not set Modified.
    EXPECT_FALSE(f->Modified()); // alignment is no edit
    f->SetWordWrap(true);
    // Wrapping at the widget width goes with the horizontal scroll bar switched off.
    EXPECT_EQ(f->Memo()->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(f->Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    f->SetWordWrap(false);
    EXPECT_EQ(f->Memo()->lineWrapMode(), QTextEdit::NoWrap);
}

TEST_F(EditFormTest, ReportsOpenAtTheStoredSizeAndActivatedWindowsStoreIt) {
    WriteFile(path("Tesk.ini"), "[COMMON]\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    TFrameForm1 frame;
    frame.show(); // resize events reach shown windows only
    // EditStatW and EditStatH hold the size for new text windows and are reset at the end, because
    // later tests read the same values.
    ASSERT_EQ(EditStatW, 440);
    ASSERT_EQ(EditStatH, 280);
    TEditForm* f = ShowResultText("Report", {"", "first", "second"});
    forms.emplace_back(f);
    EXPECT_EQ(f->mdiArea(), frame.mdiArea());
    EXPECT_EQ(f->size(), QSize(440, 280));
    EXPECT_EQ(f->Lines(), (std::vector<std::string>{"", "first", "second"}));
    EXPECT_FALSE(f->Modified());
    EXPECT_FALSE(f->EditsDataFile());
    // Reports align their columns with blanks: the text is fixed pitch.
    const QFontMetrics metrics(f->Memo()->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));

    // Activation makes this window the one whose resize is stored, so the next window opens at 500
    // by 320.
    f->NaActivate();
    f->resize(500, 320);
    EXPECT_EQ(EditStatW, 500);
    EXPECT_EQ(EditStatH, 320);
    TEditForm* g = ShowResultText("Next", {});
    forms.emplace_back(g);
    EXPECT_EQ(g->size(), QSize(500, 320));
    // Saving the series waits while text windows are open; the last one
    // closed (or any one, as it stands) enables it again.
    QAction* save = frame.findChild<QAction*>("Save1");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->statusTip(), "not available while editing the file ...");
    // Deleting both directly nulls their QPointers, so TearDown skips them.
    delete f;
    delete g;
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(save->statusTip().isEmpty());
    EditStatW = 440;
    EditStatH = 280;
}

TEST_F(EditFormTest, EditMenuStandsInTheFrameMenuBarWhileActive) {
    WriteFile(path("Tesk.ini"), "[COMMON]\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    TFrameForm1 frame;
    frame.show();
    // Only visible top-level menus are read, and the first four are joined for comparison.
    auto visibleMenus = [&frame] {
        QStringList out;
        for (QAction* a : frame.menuBar()->actions())
            if (a->isVisible()) out << a->text();
        return out.mid(0, 4).join("|").toStdString();
    };
    EXPECT_EQ(visibleMenus(), "&File|&View|E-L-G|&Tools");
    QPointer<TEditForm> f = ShowResultText("Report", {"a"});
    forms.emplace_back(f);
    frame.mdiArea()->setActiveSubWindow(f);
    // Events are processed so that the activation reaches the frame's menu bar before it is read.
    QApplication::processEvents();
    EXPECT_EQ(visibleMenus(), "&File|&View|&Edit|&Tools");
    // The window's own bar is not shown as well; its items are the frame's.
    auto* own = f->findChild<QMenuBar*>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isHidden());
    // The window's Edit menu itself is placed in the frame's bar, not a copy of it.
    EXPECT_TRUE(frame.menuBar()->actions().contains(f->EditMenu()->menuAction()));
    f->close();
    flushDeletes();
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());
    // After the window is closed and deleted, the frame's own third menu shows again.
    EXPECT_EQ(visibleMenus(), "&File|&View|E-L-G|&Tools");
    // Without the frame's document area the window keeps its own bar.
    TEditForm* free = make("Free", {"b"});
    EXPECT_FALSE(free->findChild<QMenuBar*>()->isHidden());
}

TEST_F(EditFormTest, SeriesTabsRefuseAStaleSource) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName = path("st01.txt");
    TEditForm* f = make(" Statistical Characteristics:  st01.txt", {"x"});
    std::vector<int> filled;
    // FillSeriesTab gets the series number: the tab index plus one.
    f->FillSeriesTab = [&](TEditForm& w, int k) {
        filled.push_back(k);
        w.SetLines({"series " + std::to_string(k)});
    };
    f->ShowSeriesTabs({" 1", " 2", " 3"}, 0);
    f->TabSet()->setCurrentIndex(2);
    // Showing the tabs at index 0 does not fill on its own. Only the switch to index 2 calls the
    // filler, with 3, and sets SelectedSeriesNo.
    EXPECT_EQ(filled, std::vector<int>{3});
    EXPECT_EQ(ws.SelectedSeriesNo, 3);
    EXPECT_EQ(f->Lines(), std::vector<std::string>{"series 3"});
    // Text put in by the filler does not count as an edit.
    EXPECT_FALSE(f->Modified());

    QPointer<TEditForm> p(f);
    // The window was made for st01.txt. Once another file is current, a tab switch shows the
    // message and the window is closed and deleted without filling.
    ws.CurrentFileName = path("other.txt");
    desk.expect(" Source file of the data is not actual! \n The form  will by closed ", Answer::OK);
    f->TabSet()->setCurrentIndex(0);
    flushDeletes();
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(filled.size(), 1u);
}

#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TEST_F(EditFormTest, QtReplaceFormReportsWhichButtonWasPressed) {
    make("Report", {"x"}); // registers the forms
    FormModel model;
    model.fields["findText"] = "a";
    // runForm blocks in the dialog's modal loop. The zero-delay timer fires inside that loop,
    // where the dialog is the active modal widget. A failed ASSERT here returns from the lambda
    // only.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto edits = dlg->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text(), "a");
        edits[1]->setText("aa");
        for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
            if (box->text() == "Replace &all") box->setChecked(true);
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "&Replace") b->click();
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(TEditForm::ReplaceFormName, model));
    EXPECT_EQ(model.get("action"), "replace");
    EXPECT_EQ(model.get("replaceText"), "aa");
    EXPECT_EQ(model.get("replaceAll"), "1");
    // matchCase was never set in the model, so the "0" comes from the dialog's unchecked box.
    EXPECT_EQ(model.get("matchCase"), "0");
}

TEST_F(EditFormTest, NewFileEditorSavesTheTypedFileAsData) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName = path("old.txt");
    TEditForm* f = OpenNewFileEditor();
    forms.emplace_back(f);
    EXPECT_EQ(f->windowTitle().toStdString(), " Edit New File");
    EXPECT_TRUE(f->EditedFile.empty());
    EXPECT_TRUE(f->EditsDataFile());
    type(f, "1961 4.5\n1962 5.5");
    desk.expectSaveFile("");
    // A cancelled save dialog returns false and raises no other form.
    EXPECT_FALSE(f->SaveAs1Click());
    EXPECT_EQ(desk.forms().size(), 0u);
    desk.expectSaveFile(path("st05"));
    ASSERT_TRUE(f->SaveAs1Click());
    EXPECT_EQ(ReadFile(path("st05.txt")), "1961 4.5\n1962 5.5\n");
    // Saved as data, the new file becomes current instead of old.txt and is reloaded once.
    EXPECT_EQ(ws.CurrentFileName, path("st05.txt"));
    EXPECT_EQ(reloaded, std::vector<std::string>{path("st05.txt")});
}
