#pragma once
// The report file of an automation run. Lines are written as the run makes
// them, so that an interrupted or failed run leaves them on disk, under the
// working name "SaveResults.txt" in the current directory; at the end the
// report takes its final name "SaveResults" + suffix + ".txt" by a rename
// that replaces an older file in one step.
//
// In a batch several items would write the same final name (items without a
// suffix, the same suffix in both lists, the seasonal pass of items without
// a suffix). A report written earlier in the same batch is never lost: before
// it would be replaced it is kept under a name that adds the list and item
// that wrote it ("SaveResults_1-3.txt", "SaveResults_A_2-1s.txt" for the
// seasonal pass), and a log line says so.

#include <fstream>
#include <map>
#include <string>
#include <vector>

// The final names written so far in one batch, with the item that wrote
// each ("1-3", "2-1s").
class AutomationReportNames {
public:
    std::string WriterOf(const std::string& name) const;
    void Record(const std::string& name, const std::string& writer);
    void Clear() { names_.clear(); }

private:
    std::map<std::string, std::string> names_;
};

// The names of the running batch; empty outside a batch.
AutomationReportNames& BatchReportNames();

// "SaveResults_A.txt" kept for writer "1-11" becomes "SaveResults_A_1-11.txt".
std::string KeptReportName(const std::string& name, const std::string& writer);

class AutomationReportFile {
public:
    static constexpr const char* WorkingName = "SaveResults.txt";

    // Creates the working file in folder (an older one is overwritten, unless
    // the batch wrote it: that one is kept first). False, with the reason in
    // error, when the file cannot be created. Log lines are appended to log.
    bool Create(const std::string& folder, AutomationReportNames* batch, std::vector<std::string>& log,
                std::string& error);
    bool IsOpen() const { return out_.is_open(); }
    // Writes one line at once; false on a write error.
    bool Write(const std::string& line);
    // Closes the file and names it "SaveResults" + suffix + ".txt" (nothing to
    // rename for an empty suffix). writer names the item for the batch's
    // records. Returns the full name the report has at the end; when the
    // rename fails, the working name.
    std::string Finish(const std::string& suffix, const std::string& writer, AutomationReportNames* batch,
                       std::vector<std::string>& log);
    // Closes the file and leaves it under the working name.
    void Close();
    // After a run that ended early (under the working name): the log lines
    // of a report it moved aside for good.
    std::vector<std::string> TakeLog();
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
    std::ofstream out_;
    // A report of the batch moved aside from the working name, and its writer.
    std::string displaced_;
    std::string displacedWriter_;
    std::vector<std::string> displacedLog_;
};
