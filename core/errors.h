#pragma once
// The central error report, the error log, one-line files and signal sounds.

#include "core/workspace.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

// Shows a warning (unless dialogs are off or the same tag and class were
// shown less than ten seconds ago), plays the warning signal, and appends a
// line to errors.log. True when the log line was written. The run flags,
// the last report, the home directory and the file names of the log line
// are those of ws.
bool ReportError(bool showDialog, const std::string& tag, const std::string& className,
                 const std::string& message, Workspace& ws = ProgramWorkspace());

// The same for a report about one file that is not the data in hand (a
// report file, a station left out): its brackets name that file alone.
bool ReportErrorAbout(const std::string& file, bool showDialog, const std::string& tag, const std::string& message,
                      Workspace& ws = ProgramWorkspace());

// The usual exception report: "An <class> occurred:" + "\r" + what().
bool ReportException(bool showDialog, const std::string& tag, const std::exception& e,
                     Workspace& ws = ProgramWorkspace());
// The class name the report shows for an exception (a readable type name).
std::string ExceptionClassName(const std::exception& e);

// Where the lines of ReportError go instead of errors.log while it is set
// (an unattended run groups repeated reports): the report's key (tag, class
// and one-line message), the file names of ws and the whole log line. It may
// throw like AppendErrorLog. An empty sink puts errors.log back.
using ErrorLogSink =
    std::function<void(const std::string& key, const std::string& files, const std::string& line)>;
void SetErrorLogSink(ErrorLogSink sink);

// Appends a line to errors.log in the HomeDir of ws; throws
// std::ios_base::failure on an input/output error.
bool AppendErrorLog(const std::string& line, const Workspace& ws = ProgramWorkspace());
// Creates or replaces a file holding this one line; throws on I/O errors.
bool WriteLineFile(const std::string& fileName, const std::string& line);

// Signal sounds: 0 boing, 1 and 4 glass, 2 okay, 3 car horn.
void PlaySignal(uint8_t kind, const Workspace& ws = ProgramWorkspace());
std::string SignalFileName(uint8_t kind);

// Joins the home directory of ws and a file name with the platform separator.
std::string HomePath(const std::string& fileName, const Workspace& ws = ProgramWorkspace());

// The short date "yy/mm/dd" and the time "hh:mm:ss" of a clock reading, in
// local time.
#include "platform/platform.h"
std::string ShortDate(platform::Clock::time_point t);
std::string LongTime(platform::Clock::time_point t);

// Writes a whole file through a temporary file renamed over the target, so
// that a crash or a full disk never leaves a truncated file. Throws
// std::ios_base::failure when it cannot write.
void WriteFileAtomically(const std::string& fileName, const std::string& contents);
// The same without throwing: which step failed ("create" the temporary file,
// "write" it, "replace" the target; null when none did) and the system's
// reason (empty when it gave none). On failure the temporary file is gone
// and an older file of that name is as it was.
struct WholeFileWrite {
    const char* FailedStep = nullptr;
    std::string Reason;
    int Code = 0;  // the system's error number behind Reason
};
WholeFileWrite WriteFileWhole(const std::string& fileName, std::string_view contents);

// Empty when files can be written in the home directory; otherwise the
// warning for the user, naming the folder and the reason.
std::string HomeWriteProblem(const Workspace& ws = ProgramWorkspace());
