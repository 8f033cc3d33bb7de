#include "app/batch_mode.h"

#include "analysis/automation.h"
#include "analysis/automation_report.h"
#include "analysis/windows/automation_window.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "app/frame_form.h"
#include "app/program.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

bool BatchRunning = false;
bool BatchSeasonalPass = false;

namespace {

const char* const BatchTag = "mdizaklad.Go_batch";

std::optional<platform::Desktop> savedDesktop;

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
        AppendErrorLog(ShortDate(now) + ": " + LongTime(now) + ">unattended dialog; " + line, ws);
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

// Runs the items of one list; stops when Esc interrupted a run.
void runItems(int list) {
    Workspace& ws = ProgramWorkspace();
    const std::string& text = list == 1 ? Set_automate_test1 : Set_automate_test2;
    if (Trim(text).empty()) return;
    const int count = int(AutomationItems(list).size());
    for (int number : AutomationItemNumbers(text)) {
        if (ws.Interrupted) break;
        if (number <= 0) continue;
        const std::string name = std::to_string(list) + "-" + std::to_string(number);
        if (number > count) {
            ReportError(false, BatchTag, "", " Automation item " + name + " does not exist - skipped ", ws);
            continue;
        }
        const std::string caption = AutomationItems(list)[size_t(number - 1)].Caption;
        if (!AutomationItemAvailable(list, number)) {
            ReportError(false, BatchTag, "",
                        " Automation item " + name + " (" + caption + ") is not available - skipped ", ws);
            continue;
        }
        if (list == 2 && Set_Automatize[1] <= 0) {
            ReportError(false, BatchTag, "",
                        " Automation item " + name + " (" + caption + ") needs merged files (Set_Automatize) - skipped ", ws);
            continue;
        }
        Set_Automatize[4] = int8_t(list == 1 ? 0 : 1);
        Set_Automatize[list == 1 ? 5 : 6] = int8_t(number - 1);
        RadyZjisti(true);
    }
}

void runBothLists() {
    runItems(1);
    runItems(2);
}

} // namespace

bool InstallBatchDesktop(const std::string& argument) {
    const std::string name = argumentWithoutQuotes(argument);
    if (Trim(name).empty() || !FileExists(name) || savedDesktop) return false;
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
    return true;
}

void RemoveBatchDesktop() {
    if (!savedDesktop) return;
    platform::install(*savedDesktop);
    savedDesktop.reset();
}

bool OpenFilesFromList(const std::string& listFile) {
    Workspace& ws = ProgramWorkspace();
    std::string text;
    {
        std::ifstream in(listFile, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    FileListWindow window(text);
    const std::vector<std::string> names = BatchListNames(listFile, text);
    if (names.empty()) return false;
    if (!ws.AutomationMode) {
        const auto answer = platform::MessageDlg(platform::DlgKind::Confirmation,
                                                 "Open all the " + std::to_string(names.size()) + " files?",
                                                 platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes) return false;
    }
    if (LD_closeopenfiles && FrameForm1) FrameForm1->CloseAll2Click();
    const bool seasonal = ws.UseSeasonalAggregates;
    int opened = 0;
    for (const std::string& listed : names) {
        if (!FileExists(listed)) {
            if (!ws.InteractiveRun) ReportError(false, BatchTag, "", " File not found - skipped: " + listed, ws);
            continue;
        }
        const bool ok = OpenForAutomation(listed, seasonal);
        if (ok) {
            ++opened;
        } else {
            // A file that does not read is left out; the others still open.
            ReportError(false, BatchTag, "", " File not opened - skipped: " + listed, ws);
            if (FCForm1) {
                auto open = FCForm1->fileNames();
                if (std::find(open.begin(), open.end(), listed) != open.end()) FCForm1->VyndejZComboBoxu(listed);
            }
        }
    }
    return opened > 0;
}

void Go_batch(std::string listFile) {
    Workspace& ws = ProgramWorkspace();
    ws.Interrupted = false;
    listFile = argumentWithoutQuotes(listFile);
    const bool items = !Trim(Set_automate_test1).empty() || !Trim(Set_automate_test2).empty();
    if (items) ws.AutomationMode = true;
    if (!Trim(listFile).empty() && !FileExists(listFile)) listFile = HomePath(listFile, ws);
    if (Trim(listFile).empty() || !FileExists(listFile)) {
        RemoveBatchDesktop();
        return;
    }
    if (!items) {
        // The user chooses what to gather from the listed files.
        RemoveBatchDesktop();
        ws.InteractiveRun = true;
        if (OpenFilesFromList(listFile)) SelFromFiles1Click();
        return;
    }
    // From here on nobody is at the screen until the program ends.
    BatchRunning = true;
    ws.InteractiveRun = false;
    BatchReportNames().Clear();
    if (!OpenFilesFromList(listFile)) {
        ReportError(false, BatchTag, "", " The list " + listFile + " opened no file ", ws);
        BatchRunning = false;
        ws.InteractiveRun = true;
        RemoveBatchDesktop();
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
            FCForm1->EventsEnabled = true;
            FCForm1->CheckBox2Click();
        }
        BatchSeasonalPass = true;
        if (OpenFilesFromList(listFile)) runBothLists();
        BatchSeasonalPass = false;
        ws.UseSeasonalAggregates = seasonal;
        AveragesSums = sums;
        OwnSeasons = own;
        if (FCForm1) FCForm1->CheckBox2->setChecked(seasonal);
    }
    BatchRunning = false;
    BatchReportNames().Clear();
    if (FrameForm1) FrameForm1->EXit1Click();
    // Qt ignores a quit before its event loop: the program block tests this.
    QuitRequested = true;
}
