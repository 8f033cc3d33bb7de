#pragma once
// The error list: the error log shown at exit on request, with an offer to
// send it to the author by e-mail. The window is one of the program's own
// forms run through the platform seam, so tests answer it by its model.

#include <string>

class QDialog;
class QWidget;
namespace platform {
struct FormModel;
}

// Form name and model fields: "Memo1" the log text shown (the form hands the
// possibly edited text back); the form's result is true for "&Send by
// e-mail", false for "&Cancel", Esc or Space.
inline constexpr const char* ErrorListForm = "TFormSendError";

// The recipient of the error report.
inline constexpr const char* ErrorReportRecipient = "vemtar.errors@vemtar.example";

// Shows logFile in the modal "List of errors" window; a send opens a new
// e-mail with the text. Always false (the caller's exit stays cancelled).
bool ShowErrorList(const std::string& logFile);

// The log file of the last ShowErrorList.
const std::string& ErrorListLogFile();

// "&Send by e-mail": opens a new message to the recipient with the subject
// "Vemtar errors" and the text as body through the shell. False, after a
// warning, when the shell refused.
bool ErrorReportMail(const std::string& text);

// A mailto address with subject and body percent-encoded, so that no
// character of the text (&, ?, #, %, line breaks ...) can end a field or
// add one. Lines of the body are joined with CR LF, as mail requires.
std::string MailtoAddress(const std::string& recipient, const std::string& subject,
                          const std::string& body);

// The existing file of that name in its directory, compared without regard
// to case (the exact name when it exists); empty when there is none.
std::string FindFileNoCase(const std::string& fileName);

// A text file as shown in a memo: "\r\n" and lone "\r" become "\n".
// Empty when it cannot be read.
std::string ReadTextForDisplay(const std::string& fileName);

// The Qt window of the form, built but not shown (tests inspect it).
QDialog* CreateErrorListDialog(QWidget* parent, platform::FormModel& model);
// Registers the Qt window with the desktop (once).
void RegisterErrorListForm();
