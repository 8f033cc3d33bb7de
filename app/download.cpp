/*
 * Lets the user download data through an external loader program kept in the home directory.
 * download() shows a form whose choices are kept in the LD_ settings, writes the chosen
 * destination to a file in the home directory, deletes any old file list, starts the loader and
 * then calls WaitForFile, which polls for the new list behind a wait dialog until the list appears
 * or the user stops. The names in the list are checked by DownloadedFiles, which keeps only paths
 * under the destination, and after a confirmation those files are opened in the frame. The
 * stopRequested flag is shared between StopWaiting and the WaitForFile loop.
 */
#include "app/download.h"
#include "core/paths.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/frame_form.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace {

// Context label that both exception handlers of this file pass to ReportException.
const char* const Tag = "mdizaklad.Intro...";

// Joins a name onto the workspace home directory with the platform separator.
std::string homeFile(const std::string& name) { return ProgramWorkspace().HomeDir + PathSeparator + name; }

// Cleared at the start of each WaitForFile call and set by StopWaiting; the wait loop checks it to
// end the wait early.
bool stopRequested = false;

// Qt implementation of DownloadForm. It reads its initial state from the model's fields and writes
// the choices back into them, returning true only when Continue closed the dialog.
bool runDownloadDialog(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("Form_LD1");
    dlg.setWindowTitle("Download data");
    auto* layout = new QVBoxLayout(&dlg);
    auto* data = new QGroupBox(" Data ", &dlg);
    auto* dataLayout = new QVBoxLayout(data);
    auto* mes = new QRadioButton("&monthly", data);
    auto* day = new QRadioButton("&daily", data);
    auto* dayM = new QRadioButton("daily (monhts)", data);
    mes->setObjectName("RadioButton_mes");
    day->setObjectName("RadioButton_day");
    dayM->setObjectName("RadioButton_day_M");
    day->setToolTip("Daily data in one column");
    dayM->setToolTip("Sends to Vemtar daily data of individual months");
    for (auto* b : {mes, day, dayM}) dataLayout->addWidget(b);
    // The daily option is enabled only when a loader program was found.
    day->setEnabled(model.get("DailyEnabled", "1") == "1");
    // Kind "1" checks daily only when that option is enabled and otherwise falls back to monthly.
    // Kind "2" checks daily (months), and any other value checks monthly.
    const std::string kind = model.get("Kind", "0");
    (kind == "1" && day->isEnabled() ? day : kind == "2" ? dayM : mes)->setChecked(true);
    auto* dest = new QGroupBox(" Destination ", &dlg);
    auto* destLayout = new QVBoxLayout(dest);
    auto* current = new QRadioButton(qs(model.get("CurrentDirCaption")), dest);
    auto* home = new QRadioButton(qs(model.get("HomeDataCaption")), dest);
    current->setObjectName("RadioButton2");
    home->setObjectName("RadioButton1");
    destLayout->addWidget(current);
    // Dir "0" selects the home Data directory; any other value, including a missing one, selects
    // the current directory.
    destLayout->addWidget(home);
    (model.get("Dir", "1") == "0" ? home : current)->setChecked(true);
    auto* close = new QCheckBox("Close all currently open files after the download", &dlg);
    close->setObjectName("CheckBox1");
    close->setChecked(model.get("CloseOpen") == "1");
    auto* buttons = new QDialogButtonBox(&dlg);
    auto* ok = buttons->addButton("&Continue", QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton("&Stop", QDialogButtonBox::RejectRole);
    ok->setObjectName("BitBtn1OK");
    cancel->setObjectName("BitBtn2Cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    for (QWidget* w : std::initializer_list<QWidget*>{data, dest, close, buttons}) layout->addWidget(w);
    // Pressing Stop or closing the dialog rejects it, so only Continue makes this true.
    const bool accepted = dlg.exec() == QDialog::Accepted;
    // The choices are kept whichever button closed the dialog.
    model.fields["Kind"] = day->isChecked() ? "1" : dayM->isChecked() ? "2" : "0";
    model.fields["Dir"] = current->isChecked() ? "1" : "0";
    model.fields["CloseOpen"] = close->isChecked() ? "1" : "0";
    return accepted;
}

// Opens the file in binary mode and strips a trailing CR from each line, so CRLF lists give clean
// names. A file that cannot be opened gives an empty vector.
std::vector<std::string> readLines(const std::string& fileName) {
    std::vector<std::string> lines;
    std::ifstream in(fileName, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Errors from creating the parent directories are ignored. If the write fails, the file is
// removed, so the caller's FileExists check reports the failure.
void writeDestination(const std::string& fileName, const std::string& destination) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << destination << "\r\n";
    out.close();
    if (!out) std::filesystem::remove(fileName, ec);
}

void download() {
    Workspace& ws = ProgramWorkspace();
    auto& desk = platform::desktop();
    const std::string program = LoaderProgram;
    // Without the loader, daily data cannot be chosen, and the launch below is refused with a
    // warning.
    const bool loaderExists = FileExists(homeFile(program));
    const std::string currentDir = desk.currentDir() + PathSeparator;
    const std::string homeData = ws.HomeDir + PathSeparator + "Data" + PathSeparator;

    platform::FormModel model;
    // The LD_ globals seed the form, and the choices are stored back before the cancel check, so
    // they are remembered even when the user stops.
    model.fields["Kind"] = std::to_string(LD_mes_day);
    model.fields["DailyEnabled"] = loaderExists ? "1" : "0";
    model.fields["Dir"] = LD_dir == 0 ? "0" : "1";
    model.fields["CurrentDirCaption"] = currentDir;
    model.fields["HomeDataCaption"] = homeData;
    model.fields["CloseOpen"] = LD_closeopenfiles ? "1" : "0";
    const bool confirmed = platform::RunForm(DownloadForm, model);
    const std::string kind = model.get("Kind", "0");
    LD_mes_day = kind == "1" ? 1 : kind == "2" ? 2 : 0;
    LD_dir = model.get("Dir", "1") == "1" ? 1 : 0;
    LD_closeopenfiles = model.get("CloseOpen") == "1";
    if (!confirmed) return;

    // For example, LD_mes_day 2 passes "Vemtar_dayM" to the loader, and 0 or any other value
    // passes "Vemtar".
    const std::string argument = LD_mes_day == 1 ? "Vemtar_day" : LD_mes_day == 2 ? "Vemtar_dayM" : "Vemtar";
    const std::string destination = LD_dir == 1 ? currentDir : homeData;

    const std::string destinationFile = homeFile(LoaderDestinationFile);
    writeDestination(destinationFile, destination);
    if (!FileExists(destinationFile)) {
        platform::ShowWarning("Could not create " + destinationFile + "\r" + " ...");
        return;
    }

    // Restored after the try block, so the current directory is put back even when an exception is
    // caught.
    const std::string remembered = desk.currentDir();
    try {
        // The loader is started with the home directory as both the current directory and its
        // working directory.
        desk.setCurrentDir(ws.HomeDir);
        const std::string listFile = homeFile(LoaderFileList);
        std::error_code ec;
        std::filesystem::remove(listFile, ec);
        // A list that could not be deleted would end the wait at once and
        // open the files of an earlier download.
        if (FileExists(listFile)) {
            platform::ShowWarning("Could not delete " + listFile);
        } else if (!loaderExists) {
            platform::ShowWarning("File " + homeFile(program) + "\r" + "not found");
        } else if (!desk.startProgram(homeFile(program), {argument}, ws.HomeDir)) {
            platform::ShowWarning(" Could not launch " + program + " ... ");
        } else if (WaitForFile(listFile) == 0) {
            const std::vector<std::string> lines = readLines(listFile);
            // The list dialog is shown without blocking and stays up through the confirmation and
            // the opening. It is destroyed when this block ends.
            std::unique_ptr<QDialog> list(new QDialog(FrameForm1));
            list->setObjectName("fshowfile");
            list->setWindowTitle("Open downloaded files");
            auto* layout = new QVBoxLayout(list.get());
            auto* label = new QLabel("Files to open:", list.get());
            label->setObjectName("Label1");
            auto* memo = new QPlainTextEdit(list.get());
            memo->setObjectName("Memo1");
            memo->setLineWrapMode(QPlainTextEdit::NoWrap);
            memo->setReadOnly(true);
            for (const auto& l : lines) memo->appendPlainText(qs(l));
            layout->addWidget(label);
            layout->addWidget(memo);
            list->show();
            std::vector<std::string> refused;
            const std::vector<std::string> files = DownloadedFiles(lines, destination, refused);
            // If any name falls outside the destination, no file is opened at all.
            if (!refused.empty()) {
                std::string text = "The list of downloaded files names files outside " + destination + ":";
                for (const auto& r : refused) text += "\r" + r;
                platform::ShowWarning(text);
            } else if (!files.empty() &&
                       platform::MessageDlg(platform::DlgKind::Confirmation,
                                            "Open all the " + std::to_string(files.size()) +
                                                " downloaded files?",
                                            platform::Buttons::YesNo) == platform::Answer::Yes &&
                       FrameForm1) {
                // Open files are closed before the new ones open, and only when the form's
                // checkbox was ticked.
                if (LD_closeopenfiles) FrameForm1->CloseAll2Click();
                // Opening stops at the first file the frame fails to open.
                for (auto name : files)
                    if (!FrameForm1->OpenDataFile(name)) break;
            }
        }
    } catch (const std::exception& e) {
        ReportException(true, Tag, e, ws);
    }
    desk.setCurrentDir(remembered);
}

} // namespace

// Trims each line and skips empty ones. A relative name is joined onto the destination, normalized
// and made relative to the destination. The name is refused when that relative path is empty,
// starts with "..", is "." or the path has no file name. For example, with destination /d/Data,
// "../x.txt" becomes /d/x.txt and is refused, while "a.txt" becomes /d/Data/a.txt and is kept.
std::vector<std::string> DownloadedFiles(const std::vector<std::string>& lines, const std::string& destination,
                                         std::vector<std::string>& refused) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(destination).lexically_normal();
    std::vector<std::string> files;
    for (const auto& line : lines) {
        const std::string name = Trim(line);
        if (name.empty()) continue;
        fs::path p(name);
        if (p.is_relative()) p = fs::path(destination) / p;
        p = p.lexically_normal();
        const fs::path rel = p.lexically_relative(base);
        if (rel.empty() || *rel.begin() == ".." || rel == "." || p.filename().empty())
            refused.push_back(name);
        else
            files.push_back(p.string());
    }
    return files;
}

void StopWaiting() { stopRequested = true; }

// Polls about every 50 ms with no time limit. It returns 0 once the file exists, and 1 when Stop
// is pressed, the dialog is rejected (for example with Escape) or an exception occurs. The flag is
// reset first so that a stop from an earlier wait does not end this one.
uint8_t WaitForFile(const std::string& fileName) {
    try {
        stopRequested = false;
        auto& desk = platform::desktop();
        const auto start = platform::Now();
        std::unique_ptr<QDialog> wait(new QDialog(nullptr));
        wait->setObjectName("WaitForm1");
        auto* layout = new QVBoxLayout(wait.get());
        auto* label = new QLabel("Waiting for finishing a job ...", wait.get());
        auto* elapsedLabel = new QLabel(wait.get());
        auto* stop = new QPushButton("Stop waiting", wait.get());
        QObject::connect(stop, &QPushButton::clicked, [] { StopWaiting(); });
        QObject::connect(wait.get(), &QDialog::rejected, [] { StopWaiting(); });
        layout->addWidget(label);
        layout->addWidget(elapsedLabel);
        layout->addWidget(stop);
        // Starting at -1 forces the first pass to fill in the elapsed time.
        long long shown = -1;
        wait->show();
        for (;;) {
            const long long seconds =
                std::chrono::duration_cast<std::chrono::seconds>(platform::Now() - start).count();
            if (seconds != shown) {
                shown = seconds;
                // Wraps after a day; for example, 3725 seconds shows as 01:02:05.
                const QString elapsed = QTime(0, 0).addSecs(static_cast<int>(seconds % 86400)).toString("HH:mm:ss");
                elapsedLabel->setText(elapsed);
                wait->setWindowTitle("Loading data (" + elapsed + ")");
            }
            // The file is checked before the stop flag, so when both hold, the wait counts as
            // finished.
            if (FileExists(fileName)) return 0;
            if (stopRequested) return 1;
            // Processing events lets a Stop click run. The flag is checked again right after, so
            // the loop does not sleep once more.
            desk.processEvents();
            if (stopRequested) return 1;
            QThread::msleep(50);
        }
    } catch (const std::exception& e) {
        platform::ShowWarning(std::string("An ") + typeid(e).name() + " occurred");
        return 1;
    }
}

// Menu handler: exceptions that escape download(), such as those raised before its own try block,
// are reported here.
void DownloadfromKemvora1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        download();
    } catch (const std::exception& e) {
        ReportException(true, Tag, e, ws);
    }
}

// The Qt form is registered only on the first call; the command is registered on every call.
void RegisterDownloadCommands() {
    static bool forms = false;
    if (!forms) {
        forms = true;
        platform::registerQtForm(DownloadForm, runDownloadDialog);
    }
    RegisterCommand("DownloadfromKemvora1", DownloadfromKemvora1Click);
}
