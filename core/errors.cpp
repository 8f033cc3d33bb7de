/*
 * Reports errors to the user and to a log, writes files whole, checks that the home folder can be
 * written and plays signal sounds. ReportError keeps a repeat filter in two pieces of state: the
 * file-level clock reading of the last report, and ws.LastErrorKey, which it rewrites as
 * "hh:mm:ss>tag/class; ". The next call parses that key back with between(). Each report plays a
 * signal and writes one log line, either to the sink set with SetErrorLogSink or to errors.log
 * through AppendErrorLog. WriteFileWhole writes a temporary file and renames it over the target;
 * WriteFileAtomically turns its failures into exceptions.
 */
#include "core/errors.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace {

// Clock reading of the last report; the ten-second rule compares real clock
// values, so it holds across midnight and whatever the time format.
platform::Clock::time_point lastReportTime{};
// Stays false until the first report, so the default time_point is never compared against.
bool haveLastReport = false;

// Tags and class names are cut to 40 characters before they are compared or stored, so a long tag
// matches its own stored copy.
std::string cut40(const std::string& s) { return s.size() > 40 ? s.substr(0, 40) : s; }

// Returns the text after the first open up to the next close, or to the end if there is no close.
// For example, "12:00:01>calc/range_error; " gives "calc" for ('>', '/') and "range_error" for
// ('/', ';').
std::string between(const std::string& s, char open, char close) {
    auto a = s.find(open);
    if (a == std::string::npos) return {};
    auto b = s.find(close, a + 1);
    if (b == std::string::npos) return s.substr(a + 1);
    return s.substr(a + 1, b - a - 1);
}

std::tm localTime(platform::Clock::time_point t) {
    std::time_t tt = platform::Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

// A function-local static, so the sink exists on first use whatever the order of static
// initialisation.
ErrorLogSink& errorLogSink() {
    static ErrorLogSink sink;
    return sink;
}

} // namespace

void SetErrorLogSink(ErrorLogSink sink) { errorLogSink() = std::move(sink); }

std::string ShortDate(platform::Clock::time_point t) {
    std::tm tm = localTime(t);
    char buf[48];
    // tm_year counts from 1900, so % 100 leaves two digits; tm_mon counts from 0.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

std::string LongTime(platform::Clock::time_point t) {
    std::tm tm = localTime(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// An empty home gives the bare name. A separator is added only when home lacks one at its end:
// "/h" and "/h/" both give "/h/x".
std::string HomePath(const std::string& fileName, const Workspace& ws) {
    const std::string& home = ws.HomeDir;
    if (home.empty()) return fileName;
    if (home.back() == PathSeparatorChar()) return home + fileName;
    return home + PathSeparatorChar() + fileName;
}

std::string ExceptionClassName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangled buffer is released with free by the unique_ptr. When demangling fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Strips a leading "std::", so std::out_of_range shows as "out_of_range".
    if (name.rfind("std::", 0) == 0) name = name.substr(5);
    return name;
}

bool ReportException(bool showDialog, const std::string& tag, const std::exception& e, Workspace& ws) {
    std::string cls = ExceptionClassName(e);
    return ReportError(showDialog, tag, cls, "An " + cls + " occurred:\r" + e.what(), ws);
}

bool ReportErrorAbout(const std::string& file, bool showDialog, const std::string& tag, const std::string& message,
                      Workspace& ws) {
    // names is built before ReportError and destroyed after it returns, so its lifetime covers the
    // whole report.
    const NamesOfFile names(ws, file);
    return ReportError(showDialog, tag, "", message, ws);
}

bool ReportError(bool showDialog, const std::string& tagIn, const std::string& classIn,
                 const std::string& message, Workspace& ws) {
    const std::string tag = cut40(tagIn);
    const std::string className = cut40(classIn);
    try {
        const auto now = platform::Now();
        // An empty key, as before any report, never counts as the same failure.
        const bool sameFailure = !ws.LastErrorKey.empty() &&
                                 between(ws.LastErrorKey, '>', '/') == tag &&
                                 between(ws.LastErrorKey, '/', ';') == className;
        bool tooSoon = false;
        if (sameFailure && haveLastReport) {
            auto elapsed = now - lastReportTime;
            // A negative elapsed time, from a clock set back, never silences a report; only the
            // range 0 to under 10 seconds does.
            tooSoon = elapsed >= platform::Clock::duration::zero() &&
                      elapsed < std::chrono::seconds(10);
        }
        // The signal plays on both branches; only a report that shows no dialog sets ErrorsLogged.
        if (showDialog && ws.InteractiveRun && !(sameFailure && tooSoon)) {
            platform::MessageDlg(platform::DlgKind::Warning, message, platform::Buttons::OK);
            PlaySignal(3, ws);
        } else {
            PlaySignal(3, ws);
            ws.ErrorsLogged = true;
        }
        // The dialog may have stayed open a while: take the time again.
        const auto after = platform::Now();
        lastReportTime = after;
        haveLastReport = true;
        // This key is what the sameFailure test of the next report parses.
        ws.LastErrorKey = LongTime(after) + ">" + tag + "/" + className + "; ";
        // One line a report: the line breaks of a dialog text become blanks.
        std::string text = message;
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        // Empty names leave empty fields between the commas.
        const std::string files = ws.CurrentFileName + "," + ws.PairFirstFile + "," + ws.PairSecondFile;
        const std::string line = ShortDate(after) + ": " + ws.LastErrorKey + "  " + text + " (" + files + ")";
        // The sink gets the key without the time. A throw from the sink or from AppendErrorLog
        // lands in the catch below and yields false.
        if (errorLogSink()) errorLogSink()(tag + "/" + className + ";   " + text, files, line);
        else AppendErrorLog(line, ws);
        return true;
    } catch (const std::exception& e) {
        // This dialog ignores the repeat filter and shows whenever dialogs are on.
        if (showDialog && ws.InteractiveRun) {
            platform::MessageDlg(platform::DlgKind::Warning,
                                 "> An " + ExceptionClassName(e) + " occurred:\r" + e.what(),
                                 platform::Buttons::OK);
        }
        return false;
    }
}

namespace {
// What the system said about the last failed file operation.
std::string reasonText() {
    // errno is read at once, because later calls may overwrite it; zero gives an empty reason.
    const int code = errno;
    return code ? std::string(": ") + std::strerror(code) : std::string();
}

// A failed file operation, its text ending in the system's reason (and not
// in the stream's own words after that reason).
[[noreturn]] void throwFileFailure(const std::string& what, int code) {
    if (code) throw std::ios_base::failure(what, std::error_code(code, std::generic_category()));
    throw std::ios_base::failure(what);
}
} // namespace

bool AppendErrorLog(const std::string& line, const Workspace& ws) {
    const std::string name = HomePath("errors.log", ws);
    // A line is in the log whole or not at all: a write that stops part way
    // (a full disk, the file-size limit) is taken back to where it began, so
    // that the next line does not continue a cut one.
    std::error_code ec;
    // A missing file sets ec, so existed is false and a failed write removes the file instead of
    // truncating it.
    const std::uintmax_t before = std::filesystem::file_size(name, ec);
    const bool existed = !ec;
    // Cleared so a stale errno is not reported as the reason the open failed.
    errno = 0;
    std::ofstream out(name, std::ios::app | std::ios::binary);
    if (!out) throwFileFailure("cannot open \"" + name + "\" for appending", errno);
    std::string whole = line;
    whole += '\n';
    out.write(whole.data(), std::streamsize(whole.size()));
    out.flush();
    if (out) return true;
    // Taken before close, which may change errno.
    const int code = errno;
    out.close();
    // Errors of the rollback are ignored through ec; the exception reports the write.
    if (existed) std::filesystem::resize_file(name, before, ec);
    else std::filesystem::remove(name, ec);
    throwFileFailure("cannot write \"" + name + "\"", code);
}

WholeFileWrite WriteFileWhole(const std::string& fileName, std::string_view contents) {
    // The temporary file lies next to the target, so the rename replaces the target in place.
    const std::string temp = fileName + ".tmp~";
    auto failure = [](const char* step) {
        const int code = errno;
        return WholeFileWrite{step, code ? std::string(std::strerror(code)) : std::string(), code};
    };
    {
        errno = 0;
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        if (!out) return failure("create");
        out.write(contents.data(), std::streamsize(contents.size()));
        out.flush();
        // close flushes too and may fail, so the stream is tested again afterwards.
        if (out) out.close();
        if (!out) {
            // Captured before the second close can disturb errno.
            WholeFileWrite failed = failure("write");
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return failed;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, fileName, ec);
    if (ec) {
        // The result is built before remove reuses ec.
        WholeFileWrite failed{"replace", ec.message(), ec.value()};
        std::filesystem::remove(temp, ec);
        return failed;
    }
    // A null FailedStep means success.
    return {};
}

void WriteFileAtomically(const std::string& fileName, const std::string& contents) {
    const WholeFileWrite w = WriteFileWhole(fileName, contents);
    if (!w.FailedStep) return;
    const std::string step = w.FailedStep;
    // A failed "create" names the temporary file, since that is the file that could not be made.
    throwFileFailure("cannot " + step + " \"" + (step == "create" ? fileName + ".tmp~" : fileName) + "\"", w.Code);
}

std::string HomeWriteProblem(const Workspace& ws) {
    const std::string probe = HomePath("vemtar-write-check.tmp~", ws);
    errno = 0;
    {
        std::ofstream out(probe, std::ios::trunc | std::ios::binary);
        // Success needs both the open and a flushed write; the probe file is then removed.
        if (out && (out << "x").flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(probe, ec);
            return {};
        }
    }
    // The reason is read before remove can change errno.
    const std::string reason = reasonText();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return " The home folder \"" + ws.HomeDir + "\" can not be written" + reason +
           " \r The settings, the error log and the run log will not be saved. ";
}

bool WriteLineFile(const std::string& fileName, const std::string& line) {
    // Always true: every failure throws from WriteFileAtomically.
    WriteFileAtomically(fileName, line + "\n");
    return true;
}

std::string SignalFileName(uint8_t kind) {
    switch (kind) {
    case 0: return "boing.wav";
    case 2: return "okay.wav";
    case 3: return "CarHorn.wav";
    // Kind 1, kind 4 and any kind not listed get glass.
    default: return "glass.wav";
    }
}

void PlaySignal(uint8_t kind, const Workspace& ws) {
    if (!Sound) return;
    try {
        const std::string file = HomePath(SignalFileName(kind), ws);
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            // A failed play turns Sound off for all later calls; a missing sound file falls back
            // to a beep.
            if (!platform::desktop().playSound(file)) Sound = false;
        } else {
            platform::desktop().beep();
        }
    } catch (...) {
        Sound = false;
    }
}
