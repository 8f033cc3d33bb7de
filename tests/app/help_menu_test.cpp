/*
 * Checks the Help menu and the error-list dialog through the frame fixture. The fixture's desk
 * records every shell call, dialog and form, and its expect and expectForm calls set the answer
 * each one gets. Documentation, the update page, the web page and mail all reach the desk as shell
 * calls. The error log and the read-me file open as text windows in the document area.
 * MailtoAddress is checked on its own for how it encodes a subject and a body. The error list is
 * checked both through ShowErrorList and as a dialog built straight from a form model.
 */
#include "app/frame_fixture.h"

#include "ui/edit_form.h"
#include "app/error_list.h"
#include "app/help_menu.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QSysInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

using testing_support::WriteFile;

namespace {

// Collects every subwindow of the document area whose title matches exactly. An empty result means
// the command opened no such window, and a size of 1 means it did not open a duplicate.
std::vector<QMdiSubWindow*> windowsTitled(TFrameForm1& frame, const QString& title) {
    std::vector<QMdiSubWindow*> found;
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList())
        if (w->windowTitle() == title) found.push_back(w);
    return found;
}

// Returns an empty string when the subwindow is not a TEditForm, so a window of the wrong kind
// fails the text comparison instead of dereferencing null.
QString memoText(QMdiSubWindow* w) {
    auto* form = qobject_cast<TEditForm*>(w);
    return form ? form->Memo()->toPlainText() : QString();
}

} // namespace

class HelpMenuTest : public FrameTest {};

// The listed items must be registered and enabled with no data open, while Introduction1 stays
// disabled. The web page item's caption carries the page address itself.
TEST_F(HelpMenuTest, HelpItemsAreRegisteredAndUsableWithoutData) {
    for (const char* name : {"Help2", "Documentation1", "ShowErrorlogfile1", "DownloadUpdate1",
                             "Softwarewebpage1", "AboutProgram1"}) {
        EXPECT_TRUE(HasCommand(name)) << name;
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_FALSE(enabled("Introduction1"));
    EXPECT_EQ(act("Softwarewebpage1")->text(), QString("Software webpage (%1)").arg(SoftwareWebPage));
}

// The command runs from a data subdirectory, yet the shell gets the document at path(), the
// fixture's directory. The current directory must be the data directory again afterwards, so the
// command has to restore whatever directory it changes to.
TEST_F(HelpMenuTest, DocumentationOpensThroughTheShellFromTheHomeDirectory) {
    std::filesystem::create_directory(path("data"));
    std::filesystem::current_path(path("data"));
    ASSERT_TRUE(RunCommand("Help2"));
    ASSERT_EQ(desk.shellCalls().size(), 1u);
    EXPECT_EQ(desk.shellCalls()[0], path("Help_Vemtar.doc"));
    EXPECT_TRUE(desk.dialogs().empty());
    // The previous current directory is back.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(path("data")));
}

// First case: the shell refuses, so Help2 ends in a warning carrying the instruction text. Second
// case: the shell works, but no Spanish document was written. That gives a "not found" dialog with
// the full path and no shell call, so the count stays at 1.
TEST_F(HelpMenuTest, DocumentationWithoutApplicationOrMissingWarns) {
    desk.shellSucceeds = false;
    desk.expect(" Read Help_Vemtar.doc (MS-Word) distributed with the software ... ", platform::Answer::OK);
    RunCommand("Help2");
    EXPECT_EQ(desk.dialogs().back().text, " Read Help_Vemtar.doc (MS-Word) distributed with the software ... ");
    EXPECT_EQ(desk.dialogs().back().kind, platform::DlgKind::Warning);

    desk.shellSucceeds = true;
    desk.expect("not found", platform::Answer::OK);
    RunCommand("Documentation1");
    EXPECT_EQ(desk.dialogs().back().text, "File " + path("Help_Vemtar_Spanish.doc") + "\rnot found");
    EXPECT_EQ(desk.shellCalls().size(), 1u); // only the refused first call
}

TEST_F(HelpMenuTest, ErrorLogMissingWarnsWithTheHomeDirectory) {
    desk.expect(" Could not find \r", platform::Answer::OK);
    RunCommand("ShowErrorlogfile1");
    // The warning ends with the home directory plus a trailing "/". Changing the directory text in
    // the command means changing this expectation too.
    EXPECT_EQ(desk.dialogs().back().text, " Could not find \r" + home().string() + "/");
    EXPECT_TRUE(windowsTitled(*frame, "Errors.log file").empty());
}

// The log is written as ERRORS.log and is still found, so the lookup ignores case. In the window,
// the "\r" inside the first entry becomes a line feed, while the text's own line feeds stay as
// they are.
TEST_F(HelpMenuTest, ErrorLogOfAnyCaseShowsInATextWindowWithAnEmptyLine) {
    WriteFile(path("ERRORS.log"), "26/12/12: 10:00:00>m.P/E;   An E occurred:\rbad\n26/12/12: 10:00:05>m.Q/;   w\n");
    RunCommand("ShowErrorlogfile1");
    auto windows = windowsTitled(*frame, "Errors.log file");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(memoText(windows[0]),
              "26/12/12: 10:00:00>m.P/E;   An E occurred:\nbad\n26/12/12: 10:00:05>m.Q/;   w\n");
}

// Without the file, the warning names the home directory. With it, each CR LF becomes a plain line
// feed and the final line break is dropped: "first\r\nsecond\r\n" shows as "first\nsecond".
TEST_F(HelpMenuTest, ReadMeFile) {
    desk.expect(" Could not find read_me.txt file \r", platform::Answer::OK);
    RunCommand("Showreadmetxtfile1");
    EXPECT_EQ(desk.dialogs().back().text, " Could not find read_me.txt file \r" + home().string() + "/");

    WriteFile(path("read_me.txt"), "first\r\nsecond\r\n");
    RunCommand("Showreadmetxtfile1");
    auto windows = windowsTitled(*frame, "ReadMe File");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(memoText(windows[0]), "first\nsecond");
}

// Both commands hand their fixed address to the shell, in the order they run. Only the update
// command adds a dialog: a single information box with the steps to take after downloading.
TEST_F(HelpMenuTest, UpdateAndWebPageOpenTheirAddresses) {
    desk.expect("Please close the software, \rExtract the new files (launch Vemtar_update.exe) \rand then "
                "re-launch the software",
                platform::Answer::OK);
    RunCommand("DownloadUpdate1");
    RunCommand("Softwarewebpage1");
    ASSERT_EQ(desk.shellCalls().size(), 2u);
    EXPECT_EQ(desk.shellCalls()[0], UpdateDownloadAddress);
    EXPECT_EQ(desk.shellCalls()[1], SoftwareWebPage);
    EXPECT_EQ(desk.dialogs().size(), 1u);
    EXPECT_EQ(desk.dialogs()[0].kind, platform::DlgKind::Information);
}

// When the shell refuses, each command gives one warning instead. None of those warnings may
// contain the update steps, since nothing was downloaded.
TEST_F(HelpMenuTest, RefusedAddressesWarnInsteadOfGivingInstructions) {
    desk.shellSucceeds = false;
    desk.expect(UpdateDownloadAddress, platform::Answer::OK);
    desk.expect(SoftwareWebPage, platform::Answer::OK);
    RunCommand("DownloadUpdate1");
    RunCommand("Softwarewebpage1");
    ASSERT_EQ(desk.dialogs().size(), 2u);
    for (const auto& d : desk.dialogs()) {
        EXPECT_EQ(d.kind, platform::DlgKind::Warning);
        EXPECT_EQ(d.text.find("Please close"), std::string::npos);
    }
}

// Three rounds of Introduction1Click. With no intro.exe, it reports "not found". With the file
// present, a Cancel answer to the OK/Cancel question starts nothing. With the shell refusing and
// OK given, the program call is still recorded once, followed by a second "Couldn't execute"
// dialog.
TEST_F(HelpMenuTest, IntroductionAsksThenStartsTheProgram) {
    desk.expect("not found", platform::Answer::OK);
    Introduction1Click();
    EXPECT_EQ(desk.dialogs().back().text, "File " + path("intro.exe") + "\rnot found");

    WriteFile(path("intro.exe"), "");
    desk.expect(" You are going to run a MS-DOS program \r Interrupt the Introduction by pressing ESC ",
                platform::Answer::Cancel);
    Introduction1Click();
    EXPECT_TRUE(desk.programCalls().empty());
    EXPECT_EQ(desk.dialogs().back().buttons, platform::Buttons::OKCancel);

    desk.shellSucceeds = false;
    desk.expect("MS-DOS", platform::Answer::OK);
    desk.expect("Couldn't execute the application", platform::Answer::OK);
    Introduction1Click();
    ASSERT_EQ(desk.programCalls().size(), 1u);
    EXPECT_EQ(desk.programCalls()[0], path("intro.exe"));
}

// The About command fills a form model whose Version field the test reads. The dialog is then
// built from that same model, so its labels come from the model and from fixed text.
TEST_F(HelpMenuTest, AboutBoxShowsVersionAndItsLinksOpenThroughTheShell) {
    desk.expectForm(AboutBoxForm, nullptr);
    RunCommand("AboutProgram1");
    ASSERT_EQ(desk.forms().size(), 1u);
    EXPECT_EQ(desk.forms()[0].second.get("Version"), "5.025");

    std::unique_ptr<QDialog> dlg(CreateAboutDialog(nullptr, desk.forms()[0].second));
    EXPECT_EQ(dlg->windowTitle(), "Vemtar");
    QStringList texts;
    for (QLabel* l : dlg->findChildren<QLabel*>()) texts << l->text();
    for (const char* t : {"Software for Time Series Analysis  ", "Vemtar",
                          "(Determined for Earth Sciences)", "Version: ", "5.025", "Web page:", "Contact:"})
        EXPECT_TRUE(texts.contains(t)) << t;
    // The system it runs on.
    EXPECT_EQ(dlg->findChild<QLabel*>("Platform")->text(), "for " + QSysInfo::prettyProductName());
    // The platform label follows the running system, so a fixed platform caption must not appear
    // among the labels.
    EXPECT_FALSE(texts.contains("for Windows"));
    // The "#" argument plays no part: each label opens its own fixed address. The contact link
    // becomes a mailto with an encoded subject and an empty body.
    emit dlg->findChild<QLabel*>("WebPage")->linkActivated("#");
    emit dlg->findChild<QLabel*>("Contact")->linkActivated("#");
    ASSERT_EQ(desk.shellCalls().size(), 2u);
    EXPECT_EQ(desk.shellCalls()[0], SoftwareWebPage);
    EXPECT_EQ(desk.shellCalls()[1], std::string("mailto:") + ContactAddress + "?subject=Vemtar%20software&body=");
    dlg->findChild<QPushButton*>("OKButton")->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

// Every reserved character in a field is percent-encoded, so text such as "&" (%26) or "?" (%3F)
// cannot start a new field. Spaces become %20, "/" becomes %2F, and bytes outside ASCII are
// encoded one byte at a time. Letters, digits and "." stay as they are. An empty body yields
// "body=" with nothing after it.
TEST(MailtoAddressTest, FieldsAreEncodedSoTheTextCannotEscapeThem) {
    struct Case {
        std::string body;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"a&b=c?d#e%f+g\r\nh \xC3\xBC", "a%26b%3Dc%3Fd%23e%25f%2Bg%0D%0Ah%20%C3%BC"},
        // Lone line feeds (and carriage returns) become CR LF.
        {"x\ny\rz", "x%0D%0Ay%0D%0Az"},
        {"12/12/26: 10:00:00>m.P/E;   x\n\n",
         "12%2F12%2F26%3A%2010%3A00%3A00%3Em.P%2FE%3B%20%20%20x%0D%0A%0D%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MailtoAddress("a@b.example", "Vemtar errors", c.body),
                  "mailto:a@b.example?subject=Vemtar%20errors&body=" + c.encoded)
            << c.body;
    }
}

class ErrorListTest : public FrameTest {};

// First the form is answered "not sent", so no shell call happens, and the memo gets the log text
// with one extra line feed ("a&b\n" becomes "a&b\n\n"). Next it is answered "sent": one mailto
// call follows, and each line feed of that text is encoded as %0D%0A. ShowErrorList returns false
// either way, and ErrorListLogFile keeps the last path shown.
TEST_F(ErrorListTest, SendMailsTheLogTextAndCancelSendsNothing) {
    WriteFile(path("errors.log"), "a&b\n");
    desk.expectForm(ErrorListForm, nullptr, false);
    EXPECT_FALSE(ShowErrorList(path("errors.log")));
    EXPECT_TRUE(desk.shellCalls().empty());
    EXPECT_EQ(desk.forms()[0].second.get("Memo1"), "a&b\n\n");
    EXPECT_EQ(ErrorListLogFile(), path("errors.log"));

    desk.expectForm(ErrorListForm, nullptr, true);
    EXPECT_FALSE(ShowErrorList(path("errors.log")));
    ASSERT_EQ(desk.shellCalls().size(), 1u);
    EXPECT_EQ(desk.shellCalls()[0], std::string("mailto:") + ErrorReportRecipient +
                                        "?subject=Vemtar%20errors&body=a%26b%0D%0A%0D%0A");
}

// A missing log never sets Memo1, so get falls back to its default "none". When the mail program
// is refused, the warning names the log path.
TEST_F(ErrorListTest, MissingLogShowsAnEmptyListAndARefusedMailWarns) {
    desk.shellSucceeds = false;
    desk.expectForm(ErrorListForm, nullptr, true);
    desk.expect("Could not start the e-mail program", platform::Answer::OK);
    EXPECT_FALSE(ShowErrorList(path("errors.log")));
    EXPECT_EQ(desk.forms()[0].second.get("Memo1", "none"), "none");
    EXPECT_NE(desk.dialogs().back().text.find(path("errors.log")), std::string::npos);
}

// Built straight from a model, the dialog only edits and reports the text. Send (BitBtn1) writes
// the edited memo back into the model and accepts. Escape rejects and hides the dialog. Neither
// path makes a shell call, since mailing is left to ShowErrorList.
TEST_F(ErrorListTest, WindowSendsTheEditedTextOrCloses) {
    platform::FormModel model;
    model.fields["Memo1"] = "line 1\nline 2\n";
    std::unique_ptr<QDialog> dlg(CreateErrorListDialog(nullptr, model));
    EXPECT_EQ(dlg->windowTitle(), "List of errors");
    auto* memo = dlg->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "line 1\nline 2\n");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(dlg->findChild<QLabel*>("Label1")->text(),
              "Please, send the errors to the author so that they can be fixed ...");
    auto* cancel = dlg->findChild<QPushButton*>("BitBtn2");
    EXPECT_EQ(cancel->text(), "&Cancel");
    EXPECT_EQ(cancel->toolTip(), "Do not send");
    // Space presses the focused Cancel.
    EXPECT_EQ(dlg->focusWidget(), cancel);

    memo->appendPlainText("my note");
    dlg->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(model.get("Memo1"), memo->toPlainText().toStdString());
    EXPECT_NE(model.get("Memo1").find("my note"), std::string::npos);

    platform::FormModel other;
    std::unique_ptr<QDialog> second(CreateErrorListDialog(nullptr, other));
    second->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(second.get(), &esc);
    EXPECT_EQ(second->result(), QDialog::Rejected);
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(desk.shellCalls().empty());
}
