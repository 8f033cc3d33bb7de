#include "app/batch_mode.h"

#include "analysis/automation.h"
#include "analysis/automation_report.h"
#include "analysis/automation_run.h"
#include "analysis/windows/automation_window.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "app/frame_form.h"
#include "app/open_data_graphs.h"
#include "app/program.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool BatchRunning = false;
bool BatchSeasonalPass = false;

namespace {

const char* const BatchTag = "mdizaklad.Go_batch";

std::optional<platform::Desktop> savedDesktop;

// How the batch ends (see BatchExitCode).
std::optional<int> exitCode;
// Files or items of the list that were left out.
bool somethingSkipped = false;

// --- errors.log of a batch -------------------------------------------------
//
// Nobody reads a dialog during a batch, so every report goes to errors.log,
// and there the same report about the same file is written once (a file is
// opened several times in a run), and a report that comes for file after
// file (a warning about the data of each) is written for the first file and
// counted; its count follows at the end of the run. When errors.log cannot be
// written the lines go to standard error.
//
// What the files of one list can put into errors.log is bounded: while a list
// is taken (BeginList to EndList) at most ListLogLines new lines are written;
// the others are counted, and EndList says how many were left out.
class BatchLog {
public:
    static constexpr int ListLogLines = 100;

    void Line(const std::string& key, const std::string& files, const std::string& line) {
        if (listBudget_ && *listBudget_ <= 0) {
            // Nothing more is kept either, so that a list of any length
            // needs no more memory here; a report already counted file by
            // file is still counted.
            if (auto it = repeats_.find(key); it != repeats_.end()) ++it->second;
            else ++leftOut_;
            return;
        }
        const std::string file = files.substr(0, files.find(','));
        if (!seen_.insert(key + '\n' + file).second) return;
        auto [it, first] = repeats_.try_emplace(key, 0);
        if (!first) {
            ++it->second;
            return;
        }
        order_.push_back(key);
        if (listBudget_) --*listBudget_;
        write(line);
    }
    void BeginList() {
        listBudget_ = ListLogLines;
        leftOut_ = 0;
    }
    // The number of lines left out since BeginList.
    int EndList() {
        listBudget_.reset();
        return leftOut_;
    }
    // The counts of the repeated reports.
    void Finish() {
        const auto now = platform::Now();
        for (const std::string& key : order_) {
            const int n = repeats_[key];
            if (n > 0)
                write(ShortDate(now) + ": " + LongTime(now) + ">" + key + " (the same for " + std::to_string(n) +
                      " more file" + (n == 1 ? "" : "s") + ")");
        }
        seen_.clear();
        repeats_.clear();
        order_.clear();
    }
    // The next line is on standard error already.
    bool OnStandardError = false;
    // Whether a line could not be written to errors.log (it went to
    // standard error instead).
    bool Failed() const { return logFailureShown_; }

private:
    void write(const std::string& line) {
        try {
            AppendErrorLog(line);
        } catch (const std::exception& e) {
            if (!OnStandardError) std::cerr << "vemtar: " << line << std::endl;
            if (!logFailureShown_) {
                logFailureShown_ = true;
                std::cerr << "vemtar: " << e.what() << std::endl;
            }
        }
    }
    std::set<std::string> seen_;
    std::map<std::string, int> repeats_;
    std::vector<std::string> order_;
    bool logFailureShown_ = false;
    std::optional<int> listBudget_;
    int leftOut_ = 0;
};

BatchLog& batchLog() {
    static BatchLog log;
    return log;
}

// A report about one file names that file in its brackets, not the file in
// hand.
void reportAboutFile(const std::string& file, const std::string& message) {
    ReportErrorAbout(file, false, BatchTag, message);
}

// A batch that cannot do its work: one line on standard error and in
// errors.log.
void batchFailure(const std::string& file, const std::string& message) {
    std::cerr << "vemtar: " << Trim(message) << std::endl;
    batchLog().OnStandardError = true;
    reportAboutFile(file, message);
    batchLog().OnStandardError = false;
}

// --- One run per home ----------------------------------------------------
//
// The lock file "vemtar.lock" in the home folder holds the process id of the
// run that works there. The lock itself is the system's lock on that file,
// which ends with its process however it ends (also by kill -9): a lock file
// whose process is gone is taken over, a lock file whose process still runs
// makes the second run refuse.
class HomeLock {
public:
    enum class State { Taken, Held, Failed };
    State Take(const std::string& path, std::string& detail) {
        path_ = path;
        for (int attempt = 0; attempt < 5; ++attempt) {
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                detail = std::strerror(errno);
                return State::Failed;
            }
            std::string before(32, '\0');
            const ssize_t n = ::pread(fd_, before.data(), before.size(), 0);
            before.resize(n > 0 ? size_t(n) : 0);
            before = Trim(before.substr(0, before.find('\n')));
            if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                release(false);
                if (error == EWOULDBLOCK) {
                    detail = before.empty() ? std::string("?") : before;
                    return State::Held;
                }
                detail = std::strerror(error);
                return State::Failed;
            }
            // The file may have been removed by the run that ended just now:
            // the lock must be on the file that has the name.
            struct stat mine {}, named {};
            if (::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
                mine.st_dev != named.st_dev) {
                release(false);
                continue;
            }
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
                detail = std::strerror(errno);
                release(true);
                return State::Failed;
            }
            detail = before;  // the process of a stale lock, if any
            return State::Taken;
        }
        detail = "the lock file keeps changing";
        return State::Failed;
    }
    void Release() { release(true); }
    ~HomeLock() { release(true); }

private:
    void release(bool remove) {
        if (fd_ < 0) return;
        if (remove) ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
    std::string path_;
    int fd_ = -1;
};

HomeLock homeLock;

// Empty when a listed file can be read; otherwise why not.
std::string unreadableReason(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file (a pipe, device or socket)";
    if (::access(name.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

// The files a list names, each taken once: a name that stands twice in the
// list (also as another path to the same file) is run once and said in
// errors.log. What is kept is a hash and a position a name, so that a list
// of any length needs little more than its names.
class TakenOnce {
public:
    explicit TakenOnce(const std::vector<std::string>& names) : names_(names) {}
    // True the first time the file of names[index] is met.
    bool First(const std::string& listFile, size_t index) {
        const std::string& name = names_[index];
        const std::string key = FileIdentityKey(name);
        const size_t hash = std::hash<std::string>{}(key);
        const auto [from, to] = seen_.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            const std::string& first = names_[it->second];
            if (FileIdentityKey(first) != key || !SameFile(first, name)) continue;
            reportAboutFile(name, " File named twice in the list " + listFile + " - taken once: " + name +
                                      (first == name ? std::string() : " (the same file as " + first + ")"));
            return false;
        }
        seen_.emplace(hash, index);
        return true;
    }

private:
    const std::vector<std::string>& names_;
    std::unordered_multimap<size_t, size_t> seen_;
};

// Whether a listed file takes part in the seasonal pass: its seasonal and
// annual aggregates can be formed. It is read apart from the data in hand,
// its warnings already said in the first pass; a file left out says so (the
// first file, then the count at the end).
bool takesPartInSeasonalPass(const std::string& listed) {
    Workspace& ws = ProgramWorkspace();
    // What the reader says of the file names the file, also where it speaks
    // of the data in hand.
    const NamesOfFile names(ws, listed);
    Workspace scratch;
    scratch.HomeDir = ws.HomeDir;
    scratch.InteractiveRun = false;
    scratch.AutomationMode = true;
    scratch.QuietLoad = true;
    scratch.SeriesMode = 1;
    const bool read = ReadAutomationFile(scratch, listed, false);
    const bool possible = read && SeasonalAggregatesPossible(scratch);
    scratch.FreeData();
    ZrusFrontu(scratch.SavedSeriesWithMissing);
    if (!read) {
        // As in the first pass.
        somethingSkipped = true;
        reportAboutFile(listed, " File not opened - skipped: " + listed);
    } else if (!possible) {
        reportAboutFile(listed, " Averages for seasons and year can NOT be calculated - left out of the seasonal pass ");
    }
    return possible;
}

// The lines a list puts into errors.log while its files are taken are
// bounded (see BatchLog); the count of those left out follows.
class ListLogBudget {
public:
    explicit ListLogBudget(const std::string& listFile) : listFile_(listFile) {
        if (BatchRunning) batchLog().BeginList();
    }
    ~ListLogBudget() {
        if (!BatchRunning) return;
        if (const int n = batchLog().EndList(); n > 0)
            reportAboutFile(listFile_, " " + std::to_string(n) + " more report" + (n == 1 ? "" : "s") +
                                           " about the files of the list " + listFile_ +
                                           " left out of errors.log ");
    }

private:
    std::string listFile_;
};

// The lines of a list too long for a name, each an entry left out.
void reportLongLines(const std::string& listFile, const BatchList& list) {
    if (list.LongLineCount == 0) return;
    somethingSkipped = true;
    for (size_t line : list.LongLines)
        reportAboutFile(listFile, " Line " + std::to_string(line) + " of the list " + listFile + " is longer than " +
                                      std::to_string(MaxListLineLength) + " characters: no file name - skipped ");
    if (list.LongLineCount > list.LongLines.size())
        reportAboutFile(listFile, " " + std::to_string(list.LongLineCount - list.LongLines.size()) +
                                      " more lines of the list " + listFile + " are longer than " +
                                      std::to_string(MaxListLineLength) + " characters - skipped ");
}

// Why a list cannot be used as a list ("is a folder, not a file", "is not a
// text file (...)"), for "The list X " + reason; empty when it can.
std::string listProblem(const std::string& listFile, const BatchList* read) {
    if (!read) {
        if (const std::string reason = unreadableReason(listFile); !reason.empty()) {
            if (reason == std::strerror(ENOENT)) return "does not exist";
            struct stat st {};
            if (::stat(listFile.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "is a folder, not a file";
            if (::stat(listFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
                return "is not a regular file (a pipe, device or socket)";
            return "cannot be read (" + reason + ")";
        }
        return {};
    }
    if (read->Problem.empty()) return {};
    if (read->NotText) return "is " + read->Problem.substr(0, read->Problem.find(':')) + " (" +
                              Trim(read->Problem.substr(read->Problem.find(':') + 1)) + ")";
    return "cannot be read (" + read->Problem + ")";
}

// Whether the settings file of the current folder names automation items:
// a list argument then starts a batch, which must not wait for anybody from
// the start, even when its list turns out to be missing. The file is read as
// the settings are read, so that the two never disagree (a byte-order mark,
// a missing [COMMON] line).
bool settingsNameItems() { return SettingsFileNamesItems(SettingsFileName); }

// Whether no person can answer a question: the program runs without a screen
// (QT_QPA_PLATFORM=offscreen or minimal, as on a server or under cron).
bool nobodyAtScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

std::string answerText(platform::Answer a) {
    switch (a) {
    case platform::Answer::OK: return "OK";
    case platform::Answer::Cancel: return "Cancel";
    case platform::Answer::Yes: return "Yes";
    case platform::Answer::No: return "No";
    }
    return "";
}

// A dialog nobody will answer: its text goes to errors.log and standard
// error with the answer taken.
void logUnattended(const std::string& what) {
    Workspace& ws = ProgramWorkspace();
    std::string line = what;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    std::cerr << "vemtar: " << line << std::endl;
    try {
        const auto now = platform::Now();
        // Like every line of errors.log it names the data in hand it was about.
        AppendErrorLog(ShortDate(now) + ": " + LongTime(now) + ">unattended dialog; " + line + " (" +
                           ws.CurrentFileName + "," + ws.PairFirstFile + "," + ws.PairSecondFile + ")",
                       ws);
        ws.ErrorsLogged = true;
    } catch (const std::exception&) {
        // Standard error has it.
    }
}

std::string argumentWithoutQuotes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
    return s;
}

// The file-list window of an opening from a list.
class FileListWindow {
public:
    explicit FileListWindow(const std::string& text) {
        window_ = new QMdiSubWindow();
        window_->setObjectName("fshowfile");
        window_->setWindowTitle("Open files");
        auto* body = new QWidget(window_);
        auto* layout = new QVBoxLayout(body);
        layout->addWidget(new QLabel("Files to open:", body));
        auto* memo = new QPlainTextEdit(body);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setReadOnly(true);
        memo->setPlainText(QString::fromStdString(text));
        layout->addWidget(memo);
        window_->setWidget(body);
        if (FrameForm1 && FrameForm1->mdiArea()) FrameForm1->mdiArea()->addSubWindow(window_);
        window_->show();
    }
    ~FileListWindow() { delete window_.data(); }

private:
    QPointer<QMdiSubWindow> window_;
};

// The question before the files of a list are opened for the user: it
// counts the files that will be opened and names those that will be skipped
// (not there, or not readable); a list of which none can be opened is only
// said. True when the files are to be opened.
bool askToOpen(const std::string& listFile, const std::vector<std::string>& names) {
    constexpr size_t MaxNamed = 10;
    size_t readable = 0, skipped = 0;
    std::string named;
    for (const std::string& name : names) {
        const std::string reason = unreadableReason(name);
        if (reason.empty()) {
            ++readable;
            continue;
        }
        if (++skipped <= MaxNamed) named += "\r   " + name + " (" + reason + ")";
    }
    if (skipped > MaxNamed) named += "\r   and " + std::to_string(skipped - MaxNamed) + " more";
    const std::string files = [](size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }(skipped);
    if (readable == 0) {
        platform::MessageDlg(platform::DlgKind::Warning,
                             " None of the " + files + " of the list " + listFile + " can be opened:" + named,
                             platform::Buttons::OK);
        return false;
    }
    std::string question = "Open all the " + std::to_string(readable) + " files?";
    if (skipped > 0) question += "\r" + files + " of the list will be skipped:" + named;
    return platform::MessageDlg(platform::DlgKind::Confirmation, question, platform::Buttons::YesNo) ==
           platform::Answer::Yes;
}

// --- Items without windows -------------------------------------------------
//
// The items the automation's core runs by itself read each file, compute and
// write their report without a window, a menu or an editor per file; the
// others run through the automation window over the files the controller
// holds open. VEMTAR_BATCH_WINDOWS=1 sends every item through the window
// (the two ways give the same reports; the tests compare them).

bool windowsForced() {
    const char* v = std::getenv("VEMTAR_BATCH_WINDOWS");
    return v && *v && std::string(v) != "0";
}

bool runsWithoutWindows(int list, int number) {
    return !windowsForced() && (AutomationRunsWithoutWindows(list, number) || AutomationItemPaints(list, number));
}

// Whether every item of the settings runs without windows: the files are
// then never opened through the controller.
bool allItemsWithoutWindows() {
    for (int list : {1, 2}) {
        const std::string& text = list == 1 ? Set_automate_test1 : Set_automate_test2;
        if (Trim(text).empty()) continue;
        const int count = int(AutomationItems(list).size());
        for (int number : AutomationItemNumbers(text)) {
            if (number <= 0 || number > count) continue;
            if (!runsWithoutWindows(list, number)) return false;
        }
    }
    return true;
}

// The files of the pass in hand: those of the list that read (when every
// item runs without windows), or the controller's.
std::vector<std::string> passFiles;
bool controllerHoldsFiles = false;
std::string batchListFile;

// The files of the list that can be read, in the list's order; each other
// file has its line in errors.log.
bool takeReadableFiles(const std::string& listFile) {
    Workspace& ws = ProgramWorkspace();
    passFiles.clear();
    const BatchList list = ReadBatchList(listFile);
    if (!list.Problem.empty()) {
        // Go_batch has checked the list: it changed since.
        reportAboutFile(listFile, " The list " + listFile + " " + listProblem(listFile, &list) + " ");
        return false;
    }
    ListLogBudget budget(listFile);
    reportLongLines(listFile, list);
    TakenOnce once(list.Names);
    for (size_t index = 0; index < list.Names.size(); ++index) {
        const std::string& listed = list.Names[index];
        if (!once.First(listFile, index)) continue;
        if (const std::string reason = unreadableReason(listed); !reason.empty()) {
            somethingSkipped = true;
            reportAboutFile(listed, (reason == std::strerror(ENOENT) ? " File not found - skipped: "
                                                                     : " File cannot be read - skipped: ") +
                                        listed + " (" + reason + ")");
            continue;
        }
        if (BatchSeasonalPass) {
            // Read once already, to see whether it takes part.
            if (takesPartInSeasonalPass(listed)) passFiles.push_back(listed);
            continue;
        }
        if (!ReadAutomationFile(ws, listed, BatchSeasonalPass)) {
            somethingSkipped = true;
            reportAboutFile(listed, " File not opened - skipped: " + listed);
            continue;
        }
        passFiles.push_back(listed);
    }
    ws.FreeData();
    ws.SeriesCount = 0;
    return !passFiles.empty();
}

void runWithoutWindows(int list, int number) {
    Workspace& ws = ProgramWorkspace();
    AutomationRunRequest request;
    request.List = list;
    request.Item = number;
    if (controllerHoldsFiles) {
        request.Files.clear();
        for (const std::string& f : ws.OpenFiles)
            if (!f.empty() && f[0] != '>') request.Files.push_back(f);
        // The file in hand is the comparative file of a merging without mask.
        auto at = std::find(request.Files.begin(), request.Files.end(), ws.CurrentFileName);
        if (at != request.Files.end()) request.Comparative = *at;
        else if (!request.Files.empty()) request.Comparative = request.Files.front();
    } else {
        request.Files = passFiles;
        // The file opened last is in hand: the comparative file.
        if (!request.Files.empty()) request.Comparative = request.Files.back();
    }
    request.Seasonal = BatchSeasonalPass;
    request.Folder = platform::desktop().currentDir();
    request.Names = &BatchReportNames();
    // The graph items paint their pictures onto images, not windows.
    request.Pictures = [](Workspace&, uint8_t graphKind) { WriteOpenDataPictures(graphKind); };
    const std::string inHand = request.Comparative;
    const AutomationRunResult result = RunAutomationItem(ws, request);
    // The run leaves the last file or pair it read in the workspace. The
    // window puts the file in hand back when its run ends, and what follows
    // (the lines of the run below, the seasonal pass, the next item) must
    // find the same: no stale pair to merge again, no pair of names in the
    // brackets of errors.log beside a report about another file.
    if (controllerHoldsFiles) {
        if (FileExists(inHand)) OpenForAutomation(inHand, BatchSeasonalPass);
    } else {
        ws.FreeData();
        ws.SeriesCount = 0;
        ws.FileKind = 0;
        ws.CurrentFileName = inHand;
        ws.PairFirstFile.clear();
        ws.PairSecondFile.clear();
    }
    // A line about a station names the station (the run wrote those as it
    // met them), a line about the report the report.
    for (const std::string& line : result.Log)
        ReportErrorAbout(result.ReportFile, false, "RadyZjistiForm.BtnOKClick", line, ws);
    AutomationSkippedFiles() += int(result.NoResult.size());
    for (const std::string& file : result.NotRead) {
        ++AutomationSkippedFiles();
        reportAboutFile(file, " File not opened - skipped: " + file);
    }
    AutomationSkippedFiles() += int(result.NotFound.size());
    ws.OverviewText.clear();
}

// Why item number of a list does not run in this batch ("" when it runs).
std::string itemSkipped(int list, int number) {
    const std::string name = std::to_string(list) + "-" + std::to_string(number);
    if (number < 1 || number > int(AutomationItems(list).size()))
        return " Automation item " + name + " does not exist - skipped ";
    const std::string caption = AutomationItems(list)[size_t(number - 1)].Caption;
    if (!AutomationItemAvailable(list, number))
        return " Automation item " + name + " (" + caption + ") is not available - skipped ";
    if (list == 2 && Set_Automatize[1] <= 0)
        return " Automation item " + name + " (" + caption + ") needs merged files (Set_Automatize) - skipped ";
    return "";
}

// The graph items of the run in the order they will run, both passes.
BatchPicturePlan picturePlan() {
    BatchPicturePlan plan;
    for (const char* pass : {"", "s"}) {
        if (*pass && !Include_seasons) break;
        for (int list : {1, 2}) {
            const std::string& text = list == 1 ? Set_automate_test1 : Set_automate_test2;
            if (Trim(text).empty()) continue;
            for (int number : AutomationItemNumbers(text))
                if (number > 0 && AutomationItemPaints(list, number) && itemSkipped(list, number).empty())
                    plan.Items.push_back(std::to_string(list) + "-" + std::to_string(number) + pass);
        }
    }
    return plan;
}

// Runs the items of one list; stops when Esc interrupted a run.
void runItems(int list) {
    Workspace& ws = ProgramWorkspace();
    const std::string& text = list == 1 ? Set_automate_test1 : Set_automate_test2;
    if (Trim(text).empty()) return;
    for (int number : AutomationItemNumbers(text)) {
        if (ws.Interrupted) break;
        if (const std::string skipped = itemSkipped(list, number); !skipped.empty()) {
            // The items are named in the settings file.
            reportAboutFile(HomePath("Tesk.ini", ws), skipped);
            somethingSkipped = true;
            continue;
        }
        Set_Automatize[4] = int8_t(list == 1 ? 0 : 1);
        Set_Automatize[list == 1 ? 5 : 6] = int8_t(number - 1);
        if (runsWithoutWindows(list, number)) {
            runWithoutWindows(list, number);
            continue;
        }
        if (!controllerHoldsFiles) {
            // This item needs the files open in the controller.
            controllerHoldsFiles = true;
            OpenFilesFromList(batchListFile);
        }
        RadyZjisti(true);
    }
}

void runBothLists() {
    runItems(1);
    runItems(2);
}

// Dialogs that take their default answer at once and write their text to
// errors.log and standard error.
void installUnattendedDesktop() {
    if (savedDesktop) return;
    savedDesktop = platform::desktop();
    platform::Desktop d = *savedDesktop;
    d.messageDlg = [](platform::DlgKind, const std::string& text, platform::Buttons buttons) {
        const auto answer = buttons == platform::Buttons::OK ? platform::Answer::OK : platform::SafestAnswer(buttons);
        logUnattended(text + " (" + answerText(answer) + ")");
        return answer;
    };
    d.openFileDlg = [](const platform::FileDialogRequest& r, std::vector<std::string>&) {
        logUnattended(r.title + " (Cancel)");
        return false;
    };
    d.saveFileDlg = [](const platform::FileDialogRequest& r, std::string&) {
        logUnattended(r.title + " (Cancel)");
        return false;
    };
    d.inputQuery = [](const std::string& caption, const std::string& prompt, std::string&) {
        logUnattended(caption + " " + prompt + " (Cancel)");
        return false;
    };
    d.fontDlg = [](platform::FontChoice&) { return false; };
    d.colourDlg = [](uint32_t&) { return false; };
    d.printDlg = [](std::string&, std::string&) { return false; };
    d.printSetupDlg = [](platform::PageSetup&) { return false; };
    d.runForm = [](const std::string& form, platform::FormModel&) {
        logUnattended(form + " (Cancel)");
        return false;
    };
    platform::install(d);
}

} // namespace

bool InstallBatchDesktop(const std::string& argument) {
    const std::string name = argumentWithoutQuotes(argument);
    if (Trim(name).empty() || savedDesktop || !(FileExists(name) || settingsNameItems())) return false;
    installUnattendedDesktop();
    return true;
}

void RemoveBatchDesktop() {
    if (!savedDesktop) return;
    platform::install(*savedDesktop);
    savedDesktop.reset();
}

namespace {

// Takes a listed file out of the controller's files when it is open there.
// The controller then reads the file in hand again; what the reader would
// say of that file was said when it was opened (and whether it has seasons
// is said once for each listed file), so the reading is quiet: the log
// does not depend on which file happened to be in hand.
void dropFromController(const std::string& listed) {
    if (!FCForm1) return;
    const auto open = FCForm1->fileNames();
    if (std::find(open.begin(), open.end(), listed) == open.end()) return;
    Workspace& ws = ProgramWorkspace();
    const bool quiet = ws.QuietLoad;
    ws.QuietLoad = true;
    FCForm1->VyndejZComboBoxu(listed);
    ws.QuietLoad = quiet;
}

} // namespace

bool OpenFilesFromList(const std::string& listFile) {
    Workspace& ws = ProgramWorkspace();
    // A pipe would wait for ever, and a list that is not text holds no
    // names: neither is read as a list.
    std::string problem = listProblem(listFile, nullptr);
    BatchList list;
    if (problem.empty()) {
        list = ReadBatchList(listFile);
        problem = listProblem(listFile, &list);
    }
    if (!problem.empty()) {
        if (ws.InteractiveRun) ReportError(true, BatchTag, "", " The list " + listFile + " " + problem + " ", ws);
        else reportAboutFile(listFile, " The list " + listFile + " " + problem + " ");
        return false;
    }
    const std::vector<std::string>& names = list.Names;
    std::string shown;
    for (const std::string& name : names) shown += name + "\n";
    FileListWindow window(shown);
    shown.clear();
    shown.shrink_to_fit();
    ListLogBudget budget(listFile);
    if (!ws.InteractiveRun) reportLongLines(listFile, list);
    if (names.empty()) return false;
    if (!ws.AutomationMode && !askToOpen(listFile, names)) return false;
    if (LD_closeopenfiles && FrameForm1) FrameForm1->CloseAll2Click();
    const bool seasonal = ws.UseSeasonalAggregates;
    int opened = 0;
    TakenOnce once(names);
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& listed = names[index];
        if (!ws.InteractiveRun && !once.First(listFile, index)) continue;
        // A pipe or a device would wait for data, a folder is no series: only
        // files that can be read are opened.
        if (const std::string reason = unreadableReason(listed); !reason.empty()) {
            if (!ws.InteractiveRun) {
                somethingSkipped = true;
                reportAboutFile(listed, (reason == std::strerror(ENOENT) ? " File not found - skipped: "
                                                                          : " File cannot be read - skipped: ") +
                                            listed + " (" + reason + ")");
            }
            continue;
        }
        if (BatchRunning && BatchSeasonalPass && !takesPartInSeasonalPass(listed)) {
            // A file of the first pass that is still open takes no part either.
            dropFromController(listed);
            continue;
        }
        const bool ok = OpenForAutomation(listed, seasonal);
        if (ok) {
            ++opened;
        } else {
            // A file that does not read is left out; the others still open.
            somethingSkipped = true;
            reportAboutFile(listed, " File not opened - skipped: " + listed);
            dropFromController(listed);
        }
    }
    return opened > 0;
}

std::optional<int> BatchExitCode() { return exitCode; }

namespace {

// The automation choices of the user: a batch sets the list and the item of
// each run in them, and the settings saved at its end keep the user's. So
// with the files opened last: the files of a run through the automation
// window are no files the user opened (and a run without windows opens none).
std::array<int8_t, 7> usersAutomatize{};
std::string usersLastOpen1, usersLastOpen2;

// From here on nobody is at the screen until the program ends, and the run
// ends whatever it meets.
void startUnattended() {
    Workspace& ws = ProgramWorkspace();
    BatchRunning = true;
    ws.InteractiveRun = false;
    // No question at the exit either.
    ws.AutomationMode = true;
    usersAutomatize = Set_Automatize;
    usersLastOpen1 = LastOpen1;
    usersLastOpen2 = LastOpen2;
    BatchReportNames().Clear();
    SetErrorLogSink([](const std::string& key, const std::string& files, const std::string& line) {
        batchLog().Line(key, files, line);
    });
}

// What the settings held that could not be taken as written: a line each,
// about the settings file. The run goes on with what is used instead, and
// its exit code says that not everything was as asked.
void logSettingsProblems(const std::string& settingsFile) {
    for (const std::string& problem : SettingsProblems()) {
        reportAboutFile(settingsFile, " " + std::string(SettingsFileName) + " " + problem + " ");
        somethingSkipped = true;
    }
}

// The end of a batch: the counts of repeated reports, the settings and the
// run log (EXit1Click), the lock, and the exit code.
void endBatch(int code) {
    Workspace& ws = ProgramWorkspace();
    if (code == BatchAllDone && (somethingSkipped || ws.Interrupted || AutomationSkippedFiles() > 0))
        code = BatchSomeSkipped;
    // Output that could not be written: its count on standard error and,
    // after the line of each, in errors.log.
    for (const auto& [n, what] : {std::pair{AutomationReportFailures(), "report"},
                                  std::pair{AutomationPictureFailures(), "picture"}}) {
        if (n <= 0) continue;
        code = BatchNothingDone;
        // About the run of the list.
        reportAboutFile(batchListFile.empty() ? ws.HomeDir : batchListFile,
                        " " + std::to_string(n) + " " + what + (n == 1 ? "" : "s") +
                            " could not be written (each is named above with the reason) ");
        // A full errors.log holds only some of the lines that say which and
        // why: the others are on standard error, above this one.
        std::cerr << "vemtar: " << n << " " << what << "(s) could not be written; "
                  << (batchLog().Failed() ? "errors.log cannot take more: the lines it could not take are above"
                                          : "errors.log says which and why")
                  << std::endl;
    }
    exitCode = code;
    batchLog().Finish();
    SetErrorLogSink(nullptr);
    BatchRunning = false;
    BatchReportNames().Clear();
    BatchPictures() = BatchPicturePlan{};
    Set_Automatize = usersAutomatize;
    LastOpen1 = usersLastOpen1;
    LastOpen2 = usersLastOpen2;
    if (FrameForm1) FrameForm1->EXit1Click();
    homeLock.Release();
    // Qt ignores a quit before its event loop: the program block tests this.
    QuitRequested = true;
}

} // namespace

void Go_batch(std::string listFile) {
    Workspace& ws = ProgramWorkspace();
    ws.Interrupted = false;
    exitCode.reset();
    somethingSkipped = false;
    AutomationReportFailures() = 0;
    AutomationPictureFailures() = 0;
    AutomationSkippedFiles() = 0;
    listFile = argumentWithoutQuotes(listFile);
    const bool items = !Trim(Set_automate_test1).empty() || !Trim(Set_automate_test2).empty();
    // Items named in the settings that could not be read still ask for a
    // batch: it ends saying so, instead of waiting for somebody.
    const std::string settingsFile = HomePath(SettingsFileName, ws);
    const bool unreadItems = SettingsItemsNotRead() || (!items && SettingsFileNamesItems(settingsFile));
    if (items || unreadItems) ws.AutomationMode = true;
    // A folder or a pipe given as the list is there, though no file.
    auto present = [](const std::string& name) {
        struct stat st {};
        return !name.empty() && ::stat(name.c_str(), &st) == 0;
    };
    if (!Trim(listFile).empty() && !present(listFile)) listFile = HomePath(listFile, ws);
    if (Trim(listFile).empty()) {
        RemoveBatchDesktop();
        return;
    }
    if (!items && !unreadItems && nobodyAtScreen() && (savedDesktop || !present(listFile))) {
        // A list given where nobody can answer is a batch: without items it
        // has nothing to do, and the question before the files open (or the
        // frame of an interactive start) would wait for ever.
        installUnattendedDesktop();
        startUnattended();
        logSettingsProblems(settingsFile);
        batchFailure(settingsFile, " No automation items are set in " + settingsFile +
                                       " (Set_automate_test1, Set_automate_test2 of [COMMON]): nothing to do. ");
        endBatch(BatchNothingDone);
        return;
    }
    if (!present(listFile) && !items && !unreadItems) {
        RemoveBatchDesktop();
        return;
    }
    if (!items && !unreadItems) {
        // The user chooses what to gather from the listed files.
        RemoveBatchDesktop();
        ws.InteractiveRun = true;
        if (OpenFilesFromList(listFile)) SelFromFiles1Click();
        return;
    }
    startUnattended();
    BatchPictures() = picturePlan();
    logSettingsProblems(settingsFile);
    if (unreadItems) {
        batchFailure(settingsFile, " The automation items named in " + settingsFile +
                                       " can not be read (item numbers separated by commas, in [COMMON]): "
                                       "nothing to do. ");
        endBatch(BatchNothingDone);
        return;
    }
    if (const std::string problem = HomeWriteProblem(ws); !problem.empty()) {
        batchFailure(ws.HomeDir, problem + "The batch ends. ");
        endBatch(BatchNothingDone);
        return;
    }
    {
        std::string detail;
        const std::string lock = HomePath("vemtar.lock", ws);
        switch (homeLock.Take(lock, detail)) {
        case HomeLock::State::Held:
            batchFailure(lock, " Another batch run (process " + detail + ") works in " + ws.HomeDir +
                                   "; one run at a time works in a home folder. This run ends. ");
            endBatch(BatchNothingDone);
            return;
        case HomeLock::State::Failed:
            batchFailure(lock, " The lock file " + lock + " cannot be made: " + detail + ". The batch ends. ");
            endBatch(BatchNothingDone);
            return;
        case HomeLock::State::Taken:
            if (!detail.empty() && detail != std::to_string(::getpid())) {
                reportAboutFile(lock, " The lock of process " + detail + ", which has ended, was taken over ");
                // The report that run was writing when it ended is incomplete.
                const std::string part = std::string(AutomationReportFile::WorkingName) + "." + detail + ".part";
                std::error_code ec;
                if (std::filesystem::remove(std::filesystem::path(platform::desktop().currentDir()) / part, ec))
                    reportAboutFile((std::filesystem::path(platform::desktop().currentDir()) / part).string(),
                                    " The unfinished report " + part + " of that run was removed ");
            }
            break;
        }
    }
    {
        // The list itself first: one line and the end when it is no list.
        std::string problem = listProblem(listFile, nullptr);
        if (problem.empty()) {
            const BatchList list = ReadBatchList(listFile);
            problem = listProblem(listFile, &list);
        }
        if (!problem.empty()) {
            batchFailure(listFile, " The list " + listFile + " " + problem + ": nothing to do. ");
            endBatch(BatchNothingDone);
            return;
        }
    }
    batchListFile = listFile;
    controllerHoldsFiles = !allItemsWithoutWindows();
    if (!(controllerHoldsFiles ? OpenFilesFromList(listFile) : takeReadableFiles(listFile))) {
        batchFailure(listFile, " The list " + listFile + " opened no file: nothing to do. ");
        endBatch(BatchNothingDone);
        return;
    }
    // The automation starts from the annual relation codes.
    if (IsMonthlyCode(ws.FileKind) && (ws.SeriesMode == 12 || ws.SeriesMode == 13)) ws.SeriesMode = uint8_t(ws.SeriesMode - 10);
    if (IsDailyCode(ws.FileKind) && (ws.SeriesMode == 32 || ws.SeriesMode == 33)) ws.SeriesMode = uint8_t(ws.SeriesMode - 30);
    runBothLists();
    if (Include_seasons && !ws.Interrupted) {
        const bool seasonal = ws.UseSeasonalAggregates;
        const uint8_t sums = AveragesSums;
        const bool own = OwnSeasons;
        ws.UseSeasonalAggregates = true;
        AveragesSums = 1;
        OwnSeasons = false;
        if (FCForm1) {
            FCForm1->CheckBox2->setChecked(true);
            // Without windows the controller holds no file to read again.
            if (controllerHoldsFiles) {
                FCForm1->EventsEnabled = true;
                // The box reads the file in hand again. Whether a listed
                // file has seasons is said once for each, as the pass takes
                // it (takesPartInSeasonalPass), in both ways of running: the
                // reader says nothing here of a file that has none.
                const bool quiet = ws.QuietLoad;
                ws.QuietLoad = true;
                FCForm1->CheckBox2Click();
                ws.QuietLoad = quiet;
                ws.UseSeasonalAggregates = true;
            }
        }
        BatchSeasonalPass = true;
        if (controllerHoldsFiles ? OpenFilesFromList(listFile) : takeReadableFiles(listFile)) runBothLists();
        BatchSeasonalPass = false;
        ws.UseSeasonalAggregates = seasonal;
        AveragesSums = sums;
        OwnSeasons = own;
        if (FCForm1) FCForm1->CheckBox2->setChecked(seasonal);
    }
    endBatch(BatchAllDone);
}
