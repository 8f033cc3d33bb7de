#include "analysis/automation_report.h"

#include "core/numtext.h"

#include <filesystem>

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == PathSeparator ? folder + name : folder + PathSeparator + name;
}

// Keeps the report `name` in folder that the batch wrote earlier under its
// writer's name, so that the next report of that name does not replace it.
// Returns the name it was kept under (empty when nothing was moved).
std::string keepEarlier(const std::string& folder, const std::string& name, AutomationReportNames* batch,
                        std::vector<std::string>& log) {
    if (!batch) return {};
    const std::string writer = batch->WriterOf(name);
    if (writer.empty()) return {};
    const std::string from = join(folder, name);
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return {};
    const std::string kept = KeptReportName(name, writer);
    std::filesystem::rename(from, join(folder, kept), ec);
    if (ec) {
        log.push_back(" Report " + name + " of item " + writer + " could not be kept as " + kept + ": " +
                      ec.message());
        return {};
    }
    batch->Record(name, "");
    batch->Record(kept, writer);
    log.push_back(" Report " + name + " of item " + writer + " kept as " + kept);
    return kept;
}

} // namespace

std::string AutomationReportNames::WriterOf(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? std::string() : it->second;
}

void AutomationReportNames::Record(const std::string& name, const std::string& writer) {
    if (writer.empty()) names_.erase(name);
    else names_[name] = writer;
}

AutomationReportNames& BatchReportNames() {
    static AutomationReportNames names;
    return names;
}

std::string KeptReportName(const std::string& name, const std::string& writer) {
    const std::string ext = ".txt";
    std::string stem = name;
    if (stem.size() > ext.size() && stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0)
        stem.resize(stem.size() - ext.size());
    return stem + "_" + writer + ext;
}

bool AutomationReportFile::Create(const std::string& folder, AutomationReportNames* batch,
                                  std::vector<std::string>& log, std::string& error) {
    Close();
    folder_ = folder;
    path_ = join(folder, WorkingName);
    // Moved aside for the length of this run; it stays kept (and logged)
    // only if this report ends under the working name too.
    (void)log;
    displacedLog_.clear();
    displaced_ = keepEarlier(folder, WorkingName, batch, displacedLog_);
    displacedWriter_ = displaced_.empty() ? std::string() : batch->WriterOf(displaced_);
    out_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        error = " Cannot create the report file " + path_ + " ";
        out_.close();
        return false;
    }
    return true;
}

bool AutomationReportFile::Write(const std::string& line) {
    if (!out_.is_open()) return false;
    out_ << line << '\n';
    out_.flush();
    return bool(out_);
}

void AutomationReportFile::Close() {
    if (out_.is_open()) out_.close();
}

std::vector<std::string> AutomationReportFile::TakeLog() {
    std::vector<std::string> lines;
    lines.swap(displacedLog_);
    displaced_.clear();
    return lines;
}

std::string AutomationReportFile::Finish(const std::string& suffix, const std::string& writer,
                                         AutomationReportNames* batch, std::vector<std::string>& log) {
    Close();
    const std::string finalName = "SaveResults" + suffix + ".txt";
    if (finalName != WorkingName) {
        keepEarlier(folder_, finalName, batch, log);
        std::error_code ec;
        // rename() replaces an existing file in one step: there is never a
        // moment without a report of that name.
        std::filesystem::rename(path_, join(folder_, finalName), ec);
        if (ec) {
            log.push_back(" Report could not be renamed to " + finalName + ": " + ec.message());
            if (batch) batch->Record(WorkingName, writer);
            return path_;
        }
        path_ = join(folder_, finalName);
        // The report this one pushed aside only for its writing goes back to
        // its own name.
        if (!displaced_.empty() && batch) {
            std::filesystem::rename(join(folder_, displaced_), join(folder_, WorkingName), ec);
            if (!ec) {
                displacedLog_.clear();
                batch->Record(displaced_, "");
                batch->Record(WorkingName, displacedWriter_);
            }
        }
    }
    log.insert(log.end(), displacedLog_.begin(), displacedLog_.end());
    displacedLog_.clear();
    displaced_.clear();
    if (batch) batch->Record(finalName, writer);
    return path_;
}
