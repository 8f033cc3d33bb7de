/*
 * Shows the error log in a modal window and offers to send it by e-mail. ShowErrorList records the
 * log name, registers the Qt window once, finds the log whatever the case of its name, and passes
 * its text to the form in the "Memo1" model field. When the form returns true, the text it hands
 * back, with the user's edits, goes to ErrorReportMail. ErrorReportMail builds a percent-encoded
 * mailto address and asks the shell to open it. The log name is kept in a function-local static,
 * which the mail warning and ErrorListLogFile read.
 */
#include "app/error_list.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {


// A function-local static exists before its first use. ShowErrorList sets it, and the mail warning
// and ErrorListLogFile read it.
std::string& logFileName() {
    static std::string name;
    return name;
}

// Runner registered for ErrorListForm. It builds the dialog, runs it modally and deletes it
// through unique_ptr on return. The result is true only when Send accepted the dialog.
bool runErrorListForm(QWidget* parent, platform::FormModel& model) {
    std::unique_ptr<QDialog> dlg(CreateErrorListDialog(parent, model));
    return dlg->exec() == QDialog::Accepted;
}

} // namespace

// An existing exact name is returned unchanged. Otherwise every file of the same directory, hidden
// and system files included, is compared without regard to case, and the first match in listing
// order wins: for "errors.log", "Errors.LOG" is found.
std::string FindFileNoCase(const std::string& fileName) {
    QFileInfo info(qs(fileName));
    if (info.exists()) return fileName;
    QDir dir = info.dir();
    const QString wanted = info.fileName();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry).toStdString();
    }
    return {};
}

// The bytes are decoded with the local 8-bit codec.
std::string ReadTextForDisplay(const std::string& fileName) {
    QFile f(qs(fileName));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Messages keep their "\r" line breaks inside a log line.
    QString text = QString::fromLocal8Bit(f.readAll());
    // The pairs are replaced before lone CRs, so that a pair becomes one "\n" and not two:
    // "a\r\nb\rc" becomes "a\nb\nc".
    text.replace("\r\n", "\n").replace('\r', '\n');
    return text.toStdString();
}

std::string MailtoAddress(const std::string& recipient, const std::string& subject,
                          const std::string& body) {
    QString text = qs(body);
    // All breaks are first turned into "\n" and then into CR LF, so "a\rb\r\nc" ends as
    // "a\r\nb\r\nc" without a doubled CR.
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    // Everything but the unreserved characters is escaped, blanks as %20.
    const QByteArray to = QUrl::toPercentEncoding(qs(recipient), "@");
    return "mailto:" + to.toStdString() + "?subject=" +
           QUrl::toPercentEncoding(qs(subject)).toStdString() +
           "&body=" + QUrl::toPercentEncoding(text).toStdString();
}

bool ErrorReportMail(const std::string& text) {
    // When the shell refuses, the warning names the recorded log, or "errors.log" when no name was
    // recorded.
    if (platform::desktop().shellOpen(MailtoAddress(ErrorReportRecipient, "Vemtar errors", text)))
        return true;
    platform::ShowWarning(" Could not start the e-mail program. \r Please send the file " +
                          (logFileName().empty() ? std::string("errors.log") : logFileName()) +
                          " to " + ErrorReportRecipient);
    return false;
}

const std::string& ErrorListLogFile() { return logFileName(); }

bool ShowErrorList(const std::string& logFile) {
    Workspace& ws = ProgramWorkspace();
    try {
        // The name is recorded before anything can throw, so a warning during the mail names this
        // file.
        logFileName() = logFile;
        RegisterErrorListForm();
        platform::FormModel model;
        std::string existing = FindFileNoCase(logFile);
        // A log that cannot be found leaves "Memo1" unset, so the memo starts empty.
        if (!existing.empty()) model.fields["Memo1"] = ReadTextForDisplay(existing) + "\n";
        // The mail carries the text the form handed back, not the file's text.
        if (platform::RunForm(ErrorListForm, model)) ErrorReportMail(model.get("Memo1"));
    } catch (const std::exception& e) {
        // Exceptions are reported and swallowed, and the result stays false.
        ReportException(true, "fsend_error.ShowErrorList", e, ws);
    }
    return false;
}

QDialog* CreateErrorListDialog(QWidget* parent, platform::FormModel& model) {
    auto* dlg = new QDialog(parent);
    dlg->setObjectName("FormSendError");
    dlg->setWindowTitle("List of errors");
    auto* box = new QVBoxLayout(dlg);
    auto* title = new QLabel("Errors occured during running the software!", dlg);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* label1 = new QLabel("Please, send the errors to the author so that they can be fixed ...", dlg);
    label1->setObjectName("Label1");
    label1->setWordWrap(true);
    auto* memo = new QPlainTextEdit(dlg);
    memo->setObjectName("Memo1");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(qs(model.get("Memo1")));
    auto* send = new QPushButton("&Send by e-mail", dlg);
    send->setObjectName("BitBtn1");
    auto* cancel = new QPushButton("&Cancel", dlg);
    cancel->setObjectName("BitBtn2");
    cancel->setToolTip("Do not send");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    buttons->addStretch();
    box->addWidget(title);
    box->addWidget(label1);
    box->addWidget(memo, 1);
    box->addLayout(buttons);
    // The memo's text is copied into the model only on Send, so Cancel leaves "Memo1" as it was.
    // The model is captured by reference and must outlive the dialog.
    QObject::connect(send, &QPushButton::clicked, dlg, [dlg, memo, &model] {
        model.fields["Memo1"] = memo->toPlainText().toStdString();
        dlg->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    // Esc closes any dialog; Space presses the focused Cancel.
    cancel->setFocus();
    dlg->resize(560, 380);
    return dlg;
}

void RegisterErrorListForm() {
    // The static flag limits registration to the first call.
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(ErrorListForm, runErrorListForm);
}
