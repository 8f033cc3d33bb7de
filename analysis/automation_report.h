#pragma once
// The report file of an automation run. Lines are written as the run makes
// them to a temporary file in the report's folder ("SaveResults.txt." +
// process id + ".part"), each write checked; at the end the file is flushed
// to the disk, closed (checked too) and renamed over its final name
// "SaveResults" + suffix + ".txt" in one step. A report is therefore never
// seen half written under a final name, whatever happens to the run (a full
// disk, a kill); a write that fails removes the temporary file and leaves
// the previous report of that name as it was.
//
// In a batch several items would write the same final name (items without a
// suffix, the same suffix in both lists, the seasonal pass of items without
// a suffix). A report written earlier in the same batch is never lost: before
// it would be replaced it is kept under a name that adds the list and item
// that wrote it ("SaveResults_1-3.txt", "SaveResults_A_2-1s.txt" for the
// seasonal pass), and a log line says so.

#include "core/workspace.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The final names of the reports written so far in one batch (a few an
// item), with the item that wrote each ("1-3", "2-1s").
class AutomationReportNames {
public:
    std::string WriterOf(const std::string& name) const;
    void Record(const std::string& name, const std::string& writer);
    // True the first time a note is given in this batch: what is said once.
    bool FirstTime(const std::string& note) { return notes_.insert(note).second; }
    void Clear() {
        names_.clear();
        notes_.clear();
    }

private:
    std::map<std::string, std::string> names_;
    std::set<std::string> notes_;
};

// The names of the running batch; empty outside a batch.
AutomationReportNames& BatchReportNames();

// The graph items of one batch in the order they run ("1-14", "2-11",
// "1-14s", "2-11s"). They draw the same picture names beside a station
// ("<station>_1.bmp"): a picture of an item that a later graph item of the
// run draws again is written under a name that carries its item from the
// start, as a report replaced later in the run is kept, so that no item of
// the run replaces another's pictures and nothing is remembered a station.
struct BatchPicturePlan {
    std::vector<std::string> Items;
    // The series the seasonal pass draws of a station that takes part in it
    // (the five fixed seasonal and annual aggregates).
    int32_t SeasonalSeries = 5;
    // The name item writes the picture of series (1-based) under: name when
    // no later graph item of the run draws that picture again (and outside
    // a batch), else name with the item in it; later receives the graph
    // item that draws it again ("" when none). A later item of the same pass
    // draws every series again; one of the seasonal pass only the seasonal
    // series, and only of a station that takes part in that pass
    // (seasonsPossible).
    std::string NameFor(const std::string& name, const std::string& item, int32_t series, bool seasonsPossible,
                        std::string& later) const;
};
BatchPicturePlan& BatchPictures();

// Reports of this process that could not be written (a batch ends with a
// failure code when this is not 0).
int& AutomationReportFailures();
// Pictures of the graph items that could not be written (counted as the
// reports are).
int& AutomationPictureFailures();
// Files (or pairs) of this process's runs that gave no report line because
// they did not open or their reference was not found.
int& AutomationSkippedFiles();

// The name of a report (or any file) in the report's folder.
std::string AutomationReportPath(const std::string& folder, const std::string& name);

// "SaveResults_A.txt" kept for writer "1-11" becomes "SaveResults_A_1-11.txt";
// a picture "data/s1_1.bmp" kept for "1-14" becomes "data/s1_1_1-14.bmp".
std::string KeptReportName(const std::string& name, const std::string& writer);

class AutomationReportFile {
public:
    static constexpr const char* WorkingName = "SaveResults.txt";

    AutomationReportFile() = default;
    AutomationReportFile(const AutomationReportFile&) = delete;
    AutomationReportFile& operator=(const AutomationReportFile&) = delete;
    // An unfinished report is removed.
    ~AutomationReportFile();

    // Creates the temporary file in folder. False, with the file and the
    // system's reason in error, when it cannot be created.
    bool Create(const std::string& folder, AutomationReportNames* batch, std::vector<std::string>& log,
                std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes one line at once; false when this or an earlier write failed.
    bool Write(const std::string& line);
    // Whether a write failed, and the system's reason.
    bool Failed() const { return !reason_.empty(); }
    const std::string& FailureReason() const { return reason_; }
    // Flushes and closes the file and names it "SaveResults" + suffix +
    // ".txt". writer names the item for the batch's records. A file of that
    // name that is open in ws is never replaced: the report takes the next
    // free name of the working files ("SaveResults_2.txt"), and a log line
    // says which. Returns the full name the report has at the end; empty
    // when it could not be written (the temporary file is removed, an older
    // report of that name stays, the failure is logged and counted).
    std::string Finish(const std::string& suffix, const std::string& writer, AutomationReportNames* batch,
                       std::vector<std::string>& log, const Workspace& ws = ProgramWorkspace());
    // Abandons an unfinished report: the temporary file is removed.
    void Close();
    // The temporary file while the report is written; the final name after
    // Finish.
    const std::string& Path() const { return path_; }

private:
    void fail(const std::string& reason);

    std::string folder_;
    std::string path_;
    int fd_ = -1;
    std::string reason_;
};
