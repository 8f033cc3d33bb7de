/*
 * Writes an automation report to a temporary file and then moves it onto its final name. A
 * batch-wide record of names and writers lets an earlier report of the same name be renamed aside
 * instead of replaced. Create opens the temporary file, and Write appends checked lines and keeps
 * the first failure. Finish syncs and closes the file, keeps any earlier report through
 * keepEarlier, and renames. A failure at any of these steps removes the temporary file and is
 * counted in AutomationReportFailures. The batch records, the picture plan and the counters are
 * function-local statics shared by every caller in the process.
 */
#include "analysis/automation_report.h"

#include "core/numtext.h"
#include "core/paths.h"
#include "core/working_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// A folder that already ends in the separator does not get a second one, and an empty folder
// returns name unchanged.
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == PathSeparator ? folder + name : folder + PathSeparator + name;
}

// Keeps the report `name` in folder that the batch wrote earlier under its
// writer's name, so that the next report of that name does not replace it.
void keepEarlier(const std::string& folder, const std::string& name, AutomationReportNames* batch,
                 std::vector<std::string>& log) {
    // Nothing is kept outside a batch or when no writer of name is recorded. A recorded name whose
    // file no longer exists is also left alone, and its record stays.
    if (!batch) return;
    const std::string writer = batch->WriterOf(name);
    if (writer.empty()) return;
    const std::string from = join(folder, name);
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return;
    const std::string kept = KeptReportName(name, writer);
    // The error goes into ec instead of being thrown. On failure only a log line is added, and the
    // records stay as they were.
    std::filesystem::rename(from, join(folder, kept), ec);
    if (ec) {
        log.push_back(" Report " + name + " of item " + writer + " could not be kept as " + kept + ": " +
                      ec.message());
        return;
    }
    // The record moves with the file. Record with an empty writer erases name, and kept takes the
    // writer.
    batch->Record(name, "");
    batch->Record(kept, writer);
    log.push_back(" Report " + name + " of item " + writer + " kept as " + kept);
}

} // namespace

// Returns empty when name was never recorded or has been erased, which keepEarlier reads as
// nothing to keep.
std::string AutomationReportNames::WriterOf(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? std::string() : it->second;
}

// An empty writer removes the entry instead of storing it, so a stored writer is never empty.
void AutomationReportNames::Record(const std::string& name, const std::string& writer) {
    if (writer.empty()) names_.erase(name);
    else names_[name] = writer;
}

// The static is created on the first call and then shared by every caller; nothing here clears it.
AutomationReportNames& BatchReportNames() {
    static AutomationReportNames names;
    return names;
}

// The first later item that draws again decides. With Items {"1-14","2-11","1-14s","2-11s"}, item
// "1-14" matches "2-11" (neither ends in 's'), so it gets the kept name and later is "2-11". Item
// "2-11" for series 7 skips both seasonal items, because 7 > SeasonalSeries 5, and keeps name. For
// series 3 with seasonsPossible, later becomes "1-14s". An item that is not in Items keeps name.
std::string BatchPicturePlan::NameFor(const std::string& name, const std::string& item, int32_t series,
                                      bool seasonsPossible, std::string& later) const {
    later.clear();
    // An item is seasonal when its name ends in 's'; an empty name is not seasonal.
    auto seasonal = [](const std::string& i) { return !i.empty() && i.back() == 's'; };
    auto it = std::find(Items.begin(), Items.end(), item);
    if (it == Items.end()) return name;
    for (auto next = std::next(it); next != Items.end(); ++next) {
        const bool drawsAgain = seasonal(*next) == seasonal(item) || (seasonsPossible && series <= SeasonalSeries);
        if (!drawsAgain) continue;
        later = *next;
        return KeptReportName(name, item);
    }
    return name;
}

BatchPicturePlan& BatchPictures() {
    static BatchPicturePlan plan;
    return plan;
}

// Each counter is a static returned by reference, so callers increment it in place. It starts at 0
// and nothing here resets it.
int& AutomationReportFailures() {
    static int failures = 0;
    return failures;
}

int& AutomationPictureFailures() {
    static int n = 0;
    return n;
}

int& AutomationSkippedFiles() {
    static int skipped = 0;
    return skipped;
}

std::string AutomationReportPath(const std::string& folder, const std::string& name) { return join(folder, name); }

std::string KeptReportName(const std::string& name, const std::string& writer) {
    // The item goes before the extension of the file's own name.
    const size_t folder = name.find_last_of(PathSeparator);
    const size_t dot = name.find_last_of('.');
    // A dot counts only when it comes after the first character of the file's own name.
    // "data/s1_1.bmp" gives "data/s1_1_1-14.bmp", while "dir/.x" has no extension and gives
    // "dir/.x_1-14".
    const bool hasExtension = dot != std::string::npos && dot > (folder == std::string::npos ? 0 : folder + 1);
    if (!hasExtension) return name + "_" + writer;
    return name.substr(0, dot) + "_" + writer + name.substr(dot);
}

// Close removes the file only while fd_ is open. Finish has already set fd_ to -1, so a finished
// report survives the destructor.
AutomationReportFile::~AutomationReportFile() { Close(); }

bool AutomationReportFile::Create(const std::string& folder, AutomationReportNames*, std::vector<std::string>&,
                                  std::string& error) {
    // Calling Create again abandons and removes the file of any earlier Create.
    Close();
    folder_ = folder;
    reason_.clear();
    // The process id keeps the runs of different processes in one folder apart. Within one process
    // every report reuses this name, and O_TRUNC empties it.
    path_ = join(folder, std::string(WorkingName) + "." + std::to_string(getpid()) + ".part");
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error = " Cannot create the report file " + path_ + ": " + std::strerror(errno) + " ";
        return false;
    }
    return true;
}

void AutomationReportFile::fail(const std::string& reason) {
    // Only the first failure is kept. An empty reason is stored as "unknown error", because Failed
    // tests reason_ for emptiness.
    if (reason_.empty()) reason_ = reason.empty() ? std::string("unknown error") : reason;
}

bool AutomationReportFile::Write(const std::string& line) {
    // After the first failure every later line is refused, so a failed report never continues past
    // a missing line.
    if (fd_ < 0 || Failed()) return false;
    const std::string text = line + '\n';
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done; EINTR retries without
    // counting a failure.
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(std::strerror(errno));
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void AutomationReportFile::Close() {
    // Closes and then removes the temporary file; does nothing when no file is open.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

std::string AutomationReportFile::Finish(const std::string& suffix, const std::string& writer,
                                         AutomationReportNames* batch, std::vector<std::string>& log,
                                         const Workspace& ws) {
    // The steps run in order: choose a name not open as data, flush and close, keep an earlier
    // batch report of that name, then rename. A failure skips to the clean-up at the end.
    std::string finalName = "SaveResults" + suffix + ".txt";
    // The user may have opened a file of the report's name (a station file
    // gathered into the report, an old report opened as data): it stays as
    // it is, and the report goes beside it under the working files' next
    // free name.
    if (const std::string wanted = join(folder_, finalName); IsOpenFile(ws, wanted)) {
        // other stays empty when WorkingFilePath offers no name or that name is itself open. The
        // report then fails instead of replacing open data.
        const std::string free = WorkingFilePath(ws, finalName);
        const std::string other = free.empty() ? std::string() : FileNameOnly(free);
        if (other.empty() || IsOpenFile(ws, join(folder_, other))) {
            fail("a file of that name is open as data, and no other name is free");
        } else {
            finalName = other;
            log.push_back(WorkingFileMovedText(wanted, join(folder_, finalName)));
        }
    }
    if (fd_ < 0) {
        fail("the report file is not open");
    } else {
        // A full disk may show only when the data reach it.
        if (!Failed() && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(std::strerror(errno));
        if (::close(fd_) != 0 && !Failed()) fail(std::strerror(errno));
        fd_ = -1;
    }
    if (!Failed()) {
        // This must come before the rename, because afterwards the earlier report would already
        // have been replaced.
        keepEarlier(folder_, finalName, batch, log);
        std::error_code ec;
        // rename() replaces an existing file in one step: there is never a
        // moment without a report of that name.
        std::filesystem::rename(path_, join(folder_, finalName), ec);
        if (!ec) {
            path_ = join(folder_, finalName);
            // The name is recorded only on success, so the next report of this name in the batch
            // keeps this one.
            if (batch) batch->Record(finalName, writer);
            return path_;
        }
        fail(ec.message());
    }
    std::error_code ec;
    // Every failure path ends here: the temporary file is removed, and path_ is cleared so Path
    // names nothing.
    std::filesystem::remove(path_, ec);
    // The item names the report: items without a suffix share a name.
    log.push_back(" Report " + join(folder_, finalName) + " could not be written: " + reason_ +
                  "; an older report of that name is kept" + (writer.empty() ? "" : " (item " + writer + ")") + " ");
    ++AutomationReportFailures();
    path_.clear();
    return {};
}
