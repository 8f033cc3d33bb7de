/*
 * File menu commands of the main frame: opening, creating, editing, saving and closing data files,
 * the two recent-file entries, the multi-file open dialog, dropped files, and the preview window
 * of the separator question. Most paths end in TFrameForm1::OpenDataFile, which hands an existing
 * file to the file controller FCForm1 or offers to create a missing one. The shared state is the
 * workspace ws, the FrameForm1 and FCForm1 pointers, and the LastOpen1/LastOpen2 names.
 * RegisterFileCommands binds each command name to its handler. Each handler that needs the frame
 * or the controller checks the pointer at the time of the call.
 */
#include "app/file_commands.h"
#include "core/paths.h"
#include "ui/graph_commands.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/data_table.h"
#include "app/frame_form.h"
#include "app/menus.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include "core/reader.h"
#include "core/writers.h"
#include "app/two_files_dialog.h"
#include "ui/edit_form.h"
#include "core/memory_info.h"

#include "platform/qt_desktop.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <optional>

namespace {
// Gives the upper-cased extension, dot included, of the name part that FileNameOnly returns. For
// "Data.txt" it gives ".TXT"; a name without a dot gives "".
std::string extensionUpper(const std::string& name) {
    std::string file = FileNameOnly(name);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? std::string() : UpperCase(file.substr(dot));
}
} // namespace

// --- Frame file methods --------------------------------------------------

bool TFrameForm1::OpenDataFile(std::string& fileName) {
    // Everything open is closed first, whatever follows. An empty name also clears the current
    // file name.
    CloseAll1Click();
    if (fileName.empty()) ws.CurrentFileName.clear();
    // A missing name that contains ".TXT" in any case is cut after the first such occurrence and
    // retried: "run.txt extra" becomes "run.txt" when that file exists.
    if (!fileName.empty() && !FileExists(fileName)) {
        const std::string upper = UpperCase(fileName);
        auto pos = upper.find(".TXT");
        if (pos != std::string::npos) {
            std::string cut = fileName.substr(0, pos + 4);
            if (FileExists(cut)) fileName = cut;
        }
    }
    // For an existing file the result is the controller's answer, and false when there is no
    // controller.
    if (FileExists(fileName)) return FCForm1 ? FCForm1->VlozDoComboBoxu(fileName) : false;
    if (!fileName.empty()) {
        // Unattended runs take Cancel: nobody is there to type a new file.
        auto answer = platform::Answer::Cancel;
        if (ws.InteractiveRun) {
            answer = platform::MessageDlg(platform::DlgKind::Confirmation,
                                          " File \"" + fileName + "\" does not exist " + "\r" + " Create it ? ",
                                          platform::Buttons::OKCancel);
        }
        // Cancel, or an unattended run, empties both the caller's name (it is a reference) and the
        // current name.
        if (answer != platform::Answer::OK) {
            fileName.clear();
            ws.CurrentFileName.clear();
            return false;
        }
    }
    // This point is reached with an empty name, or after OK to create a missing file. Only
    // interactive runs get the editor, and the result is false either way.
    if (ws.InteractiveRun) OpenNewFileEditor();
    return false;
}

void TFrameForm1::New1Click() {
    // Changed data (an edit of the data table too) are offered for saving
    // before they go; a save the user did not finish keeps them, and no new
    // file is begun.
    if (FCForm1 && !FCForm1->AskBeforeReplacingData()) return;
    // No current file and no data any more: the controller and the menus
    // say so before the editor of the new file opens (the open files stay
    // listed in the controller).
    ws.FreeData();
    ws.SeriesCount = 0;
    ws.FileKind = 0;
    ws.SeriesMode = 0;
    ws.CurrentFileName.clear();
    // The controller refreshes itself and the menus. Without a controller, only the menus are
    // updated.
    if (FCForm1) FCForm1->UpravFCForm();
    else UpdateMenus();
    std::string empty;
    // An empty name makes OpenDataFile clear the current name and open the editor of a new file.
    OpenDataFile(empty);
}

void TFrameForm1::Edit1Click() {
    try {
        // Exactly one branch is taken, in this order: the current file when the data are
        // unmodified; the adjusted file when they are modified; both files of a pair in two-series
        // mode; otherwise the controller's selected entry. Modified data with no adjusted file on
        // disk open nothing.
        if (FileExists(ws.CurrentFileName) && !ws.DataModified) {
            OpenFileEditor(ws.CurrentFileName);
        } else if (ws.DataModified) {
            if (FileExists(ws.AdjustedFileName)) OpenFileEditor(ws.AdjustedFileName);
        } else if (IsTwoSeriesMode(ws.SeriesMode)) {
            for (const std::string& f : {ws.PairFirstFile, ws.PairSecondFile})
                if (FileExists(f)) OpenFileEditor(f);
        } else if (FCForm1 && FCForm1->selectedIndex() >= 0) {
            const std::string entry = FCForm1->fileNames()[FCForm1->selectedIndex()];
            if (FileExists(entry)) OpenFileEditor(entry);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.Edit1Click", e, ws);
    }
}

void TFrameForm1::Open1Click() {
    platform::FileDialogRequest request;
    request.title = "Open";
    request.filter =
        "Text Files     (*.txt *.prn);;All Files        (*);;AudioVideo  (*.wav *.mid *.avi);;Images        (*.bmp *.wmf *.ico)";
    request.initialDir = platform::desktop().currentDir();
    request.defaultSuffix = "txt"; // lower case: Linux file names are case-sensitive
    std::vector<std::string> names;
    // A cancelled dialog or an empty selection ends the command. Only the first chosen name is
    // used.
    if (!platform::desktop().openFileDlg(request, names) || names.empty()) return;
    std::string name = names.front();
    // The extension is compared upper-cased, so "X.Bmp" opens as a picture. Any other extension,
    // or none, goes to OpenDataFile.
    const std::string ext = extensionUpper(name);
    if (ext == ".BMP" || ext == ".WMF" || ext == ".ICO") {
        OpenPictureWindow(name);
        return;
    }
    if (ext == ".AVI" || ext == ".WAV" || ext == ".MID") {
        OpenMedia(name);
        return;
    }
    OpenDataFile(name);
}

void TFrameForm1::Close1Click() {
    // The current file's entry is removed, and the recent-file entries are then redrawn.
    if (FCForm1) FCForm1->VyndejZComboBoxu(ws.CurrentFileName);
    UpdateRecentFilesMenu();
}

void TFrameForm1::CloseAll2Click() {
    if (FCForm1) FCForm1->ZrusComboBox();
    UpdateRecentFilesMenu();
}

void TFrameForm1::Save1Click() {
    // An edit still pending in a data table is part of what the user saves.
    ApplyTableEdits();
    // A copy, so the comparison at the end can tell whether the save produced another name.
    std::string name = ws.CurrentFileName;
    // A file of daily data or of a date series saved under another name has
    // lost its dates: the data stay open as they were read, and the saved
    // file is not opened in their place.
    const bool timeLost = SavingLosesTime(ws);
    // A false result ends the command and leaves the open entries untouched.
    if (!UlozDoSouboru(0, name, 1, ws)) return;
    if (timeLost) return;
    // The file written takes the place of the data only when it opens
    // again as the data saved; otherwise the data stay open as they are,
    // unsaved (no file that opens holds them), and the user learns why.
    const SavedFileCheck check = CheckSavedData(name, ws);
    if (!check) {
        // The data are marked modified again, so they will still be offered for saving.
        ws.DataModified = true;
        platform::MessageDlg(platform::DlgKind::Warning, NotReopenedText(name, check), platform::Buttons::OK);
        return;
    }
    // The saved file takes the old entry's place; no other file is read in
    // between, and the old entry stays when the saved file does not open.
    if (name != ws.CurrentFileName && FileExists(name) && FCForm1) FCForm1->ZmenComboBox(ws.CurrentFileName, name);
}

void TFrameForm1::Nsoub1Click() {
    // A copy, so OpenDataFile may clear or change it while LastOpen1 stays as it is.
    std::string name = LastOpen1;
    OpenDataFile(name);
}

void TFrameForm1::Nsoub2Click() {
    std::string name = LastOpen2;
    OpenDataFile(name);
}

void TFrameForm1::SetcurrentdirectorytoHomeData1Click() {
    // The folder path ends with a separator.
    platform::desktop().setCurrentDir(ws.HomeDir + PathSeparator + "Data" + PathSeparator);
}

void TFrameForm1::UpdateRecentFilesMenu() {
    QAction* n1 = FrameAction("Nsoub1");
    QAction* n2 = FrameAction("Nsoub2");
    QAction* line = FrameAction("NLine");
    // If any of the three actions is missing, nothing changes.
    if (!n1 || !n2 || !line) return;
    if (!LastOpen1.empty()) {
        n1->setText(QString::fromStdString("&1  " + FileNameOnly(LastOpen1)));
        n1->setVisible(true);
        line->setVisible(true);
        // The second entry is shown only when it is set and differs from the first. Its text is
        // updated even when it is hidden.
        bool second = !LastOpen2.empty() && LastOpen2 != LastOpen1;
        n2->setText(QString::fromStdString("&2  " + FileNameOnly(LastOpen2)));
        n2->setVisible(second);
    } else {
        n1->setVisible(false);
        n2->setVisible(false);
        line->setVisible(false);
    }
    // An entry that names the current file is hidden. The separator goes too when the other entry
    // is empty: with LastOpen1 current and LastOpen2 empty, both entries and the line are hidden.
    if (!ws.CurrentFileName.empty()) {
        if (LastOpen1 == ws.CurrentFileName) {
            n1->setVisible(false);
            if (LastOpen2.empty()) line->setVisible(false);
        }
        if (LastOpen2 == ws.CurrentFileName) {
            n2->setVisible(false);
            if (LastOpen1.empty()) line->setVisible(false);
        }
    }
}

// --- Multi-open and drops ------------------------------------------------

std::vector<std::string> FilesOfFolder(const std::string& folder, const std::string& mask) {
    // The mask is split on ';', each part is trimmed, and empty parts are dropped, so "*.txt;
    // *.prn;" gives "*.txt" and "*.prn". The "<=" condition makes sure the part after the last ';'
    // is examined.
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= mask.size()) {
        size_t end = mask.find(';', start);
        if (end == std::string::npos) end = mask.size();
        std::string p = Trim(mask.substr(start, end - start));
        // "*.*" stands for every file, with or without an extension.
        if (p == "*.*") p = "*";
        if (!p.empty()) patterns.push_back(p);
        start = end + 1;
    }
    std::vector<std::string> found;
    std::error_code ec;
    // An empty folder means ".". A directory error ends the listing quietly with what was found so
    // far.
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        for (const std::string& p : patterns) {
            // FNM_CASEFOLD compares without regard to case. The break adds a name matching several
            // patterns only once.
            if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
                found.push_back(name);
                break;
            }
        }
    }
    // The names are sorted byte-wise, so upper-case names come before lower-case ones.
    std::sort(found.begin(), found.end());
    return found;
}

void MarkAllFiles(std::vector<bool>& selected) {
    if (selected.empty()) return;
    // The last item decides: if it is unmarked, all are marked; if it is marked, all are cleared.
    // {true,false} gives all true, and {false,true} gives all false.
    const bool mark = !selected.back();
    std::fill(selected.begin(), selected.end(), mark);
}

namespace {
// Pairs of caption and mask. The mask is stored as item data and copied into the mask edit when
// its caption is chosen.
const char* const multiOpenFilters[][2] = {
    {"Text Files     (*.txt, *.prn)", "*.txt;*.prn"},
    {"All Files        (*.*)", "*.*"},
};

// Empty lines are dropped and a "\r" is kept, so "a\n\nb" gives "a", "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Runner for MultiOpenForm. It reads "Directory" and "Mask" from the model, and writes back
// Directory, Mask and the selected names, one per line, only when Select accepts.
bool runMultiOpenForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setWindowTitle("Open Files");
    auto* grid = new QGridLayout(&dlg);
    auto* files = new QListWidget(&dlg);
    files->setObjectName("FileListBox1");
    files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* label1 = new QLabel("Select files to open:", &dlg);
    label1->setBuddy(files);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(files, 1, 0, 5, 1);

    auto* dirs = new QFileSystemModel(&dlg);
    // The tree lists only directories and drives. Every column but the name column is hidden
    // below.
    dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirs->setRootPath(QString());
    auto* tree = new QTreeView(&dlg);
    tree->setObjectName("DirectoryOutline1");
    tree->setModel(dirs);
    for (int c = 1; c < dirs->columnCount(); ++c) tree->hideColumn(c);
    tree->setHeaderHidden(true);
    auto* drives = new QComboBox(&dlg);
    drives->setObjectName("DriveComboBox1");
    for (const QFileInfo& d : QDir::drives()) drives->addItem(d.absoluteFilePath());
    grid->addWidget(new QLabel("Directory:", &dlg), 0, 1);
    grid->addWidget(tree, 1, 1);
    grid->addWidget(drives, 2, 1);

    auto* filter = new QComboBox(&dlg);
    filter->setObjectName("FilterComboBox1");
    for (const auto& f : multiOpenFilters) filter->addItem(f[0], QString(f[1]));
    auto* maskEdit = new QLineEdit(QString::fromStdString(model.get("Mask", "*.txt; *.prn")), &dlg);
    maskEdit->setObjectName("Edit1");
    grid->addWidget(new QLabel("Filter", &dlg), 3, 1);
    grid->addWidget(filter, 4, 1);
    grid->addWidget(maskEdit, 5, 1);

    auto* markAll = new QPushButton("Mark &All", &dlg);
    markAll->setObjectName("BitBtn3");
    markAll->setShortcut(QKeySequence("Ctrl+A"));
    auto* select = new QPushButton("&Select", &dlg);
    select->setObjectName("BitBtn2");
    select->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dlg);
    cancel->setObjectName("BitBtn1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(markAll);
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 2);

    QString folder = QString::fromStdString(model.get("Directory", platform::desktop().currentDir()));
    // Both lambdas capture folder by reference. That is valid because they are only called during
    // exec, while the local still exists.
    auto refill = [=, &folder] {
        files->clear();
        for (const std::string& f : FilesOfFolder(folder.toStdString(), maskEdit->text().toStdString()))
            files->addItem(QString::fromStdString(f));
    };
    // Showing a folder also makes it the process's current directory, even when the dialog is
    // later cancelled.
    auto showFolder = [=, &folder](const QString& dir) {
        folder = dir;
        platform::desktop().setCurrentDir(dir.toStdString());
        const QModelIndex index = dirs->index(dir);
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
        refill();
    };
    QObject::connect(tree, &QTreeView::clicked, &dlg,
                     [=](const QModelIndex& index) { showFolder(dirs->filePath(index)); });
    QObject::connect(drives, &QComboBox::textActivated, &dlg, [=](const QString& d) { showFolder(d); });
    // Choosing a filter writes its mask into the edit, and the edit's textChanged then refills the
    // list.
    QObject::connect(filter, &QComboBox::activated, &dlg, [=](int i) {
        maskEdit->setText(filter->itemData(i).toString());
    });
    QObject::connect(maskEdit, &QLineEdit::textChanged, &dlg, [=] { refill(); });
    QObject::connect(markAll, &QPushButton::clicked, &dlg, [=] {
        std::vector<bool> marks;
        for (int i = 0; i < files->count(); ++i) marks.push_back(files->item(i)->isSelected());
        MarkAllFiles(marks);
        for (int i = 0; i < files->count(); ++i) files->item(i)->setSelected(marks[i]);
    });
    QObject::connect(select, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // Fills the list before the dialog opens.
    showFolder(folder);
    dlg.resize(560, 380);
    if (dlg.exec() != QDialog::Accepted) return false;
    std::vector<std::string> chosen;
    for (int i = 0; i < files->count(); ++i)
        if (files->item(i)->isSelected()) chosen.push_back(files->item(i)->text().toStdString());
    // folder holds the last folder shown, which is where the selected names come from.
    model.fields["Directory"] = folder.toStdString();
    model.fields["Mask"] = maskEdit->text().toStdString();
    model.fields["Selected"] = JoinLines(chosen, "\n");
    return true;
}
} // namespace

bool VyberSout() {
    Workspace& ws = ProgramWorkspace();
    try {
        // The folder starts at the current directory.
        platform::FormModel model;
        model.fields["Directory"] = platform::desktop().currentDir();
        model.fields["Mask"] = "*.txt; *.prn";
        model.fields["Files"] = JoinLines(FilesOfFolder(model.fields["Directory"], model.fields["Mask"]), "\n");
        // Cancel returns false without opening anything.
        if (!platform::RunForm(MultiOpenForm, model)) return false;
        const std::string dir = model.get("Directory");
        const std::string mask = model.get("Mask");
        // Only names the folder lists count, in its order.
        const std::vector<std::string> listed = FilesOfFolder(dir, mask);
        const std::vector<std::string> picked = splitLines(model.get("Selected"));
        std::vector<std::string> names;
        for (const std::string& f : listed)
            if (std::find(picked.begin(), picked.end(), f) != picked.end()) names.push_back(f);
        if (names.empty()) return false;
        // The chosen folder becomes current, so fullName joins names onto it.
        if (!dir.empty()) platform::desktop().setCurrentDir(dir);
        std::optional<BusyJob> job;
        // Only interactive runs get a progress window. Its step() returning false stops the loop
        // early.
        if (ws.InteractiveRun) job.emplace(nullptr, QString("Open Files"));
        // The joined path is used when it exists, otherwise the bare name.
        auto fullName = [](const std::string& file) {
            const std::string joined = platform::desktop().currentDir() + PathSeparator + file;
            return FileExists(joined) ? joined : file;
        };
        auto dropEntry = [](const std::string& name) {
            if (!FCForm1) return;
            auto open = FCForm1->fileNames();
            if (std::find(open.begin(), open.end(), name) != open.end()) FCForm1->VyndejZComboBoxu(name);
        };
        for (const std::string& file : names) {
            const std::string full = fullName(file);
            std::string name = full;
            // With CheckAll_MultiOpen each file is opened, and the entry of one that fails is
            // removed. Otherwise names are only added to the controller's list, and the last one
            // is opened after the loop.
            if (CheckAll_MultiOpen) {
                if (!FrameForm1 || !FrameForm1->OpenDataFile(name)) dropEntry(full);
            } else if (FCForm1) {
                FCForm1->AddFileToList(name);
            }
            if (job && !job->step()) break;
        }
        // The last selected name is opened even when the progress window stopped the loop early.
        if (!CheckAll_MultiOpen) {
            const std::string full = fullName(names.back());
            std::string last = full;
            if (!FrameForm1 || !FrameForm1->OpenDataFile(last)) dropEntry(full);
        }
        job.reset();
        // The beep depends on how many files the folder listed, not on how many were chosen.
        if (listed.size() > 1) platform::desktop().beep();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "fvyberSoub.VyberSout...", e, ws);
        return false;
    }
}

void OpenDroppedFiles(const std::vector<std::string>& names) {
    // Nothing happens without a frame, or while another job makes RefuseWhileBusy true.
    if (!FrameForm1 || RefuseWhileBusy()) return;
    if (Close_files_Drag && names.size() > 1) FrameForm1->CloseAll2Click();
    for (const std::string& dropped : names) {
        // The first empty name ends the list.
        if (dropped.empty()) break;
        // The shell hands over at most 255 characters of a name: a longer
        // one cut there would name another file (or none), so it is left.
        if (dropped.size() > MaxDroppedNameLength) continue;
        const std::string ext = extensionUpper(dropped);
        // Only existing files ending in .TXT or .PRN, in any case, are opened. Others are skipped
        // silently.
        if ((ext != ".TXT" && ext != ".PRN") || !FileExists(dropped)) continue;
        std::string name = dropped;
        // The first file that OpenDataFile does not report as open stops the rest.
        if (!FrameForm1->OpenDataFile(name)) break;
    }
}

// --- The separator question's preview ----------------------------------------

namespace {
// QPointer turns null once the window object is destroyed.
QPointer<TEditForm> separatorPreview;
} // namespace

void InstallSeparatorPreview() {
    // Lines are split on "\n" and one trailing "\r" is removed from each. Empty lines are kept,
    // and a final "\n" adds no empty line: "a\r\n\r\nb\n" gives "a", "", "b".
    SeparatorPreview.show = [](const std::string& caption, const std::string& text, const std::string& fileName) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
        // An earlier preview is closed first, so one preview window at most is open.
        if (separatorPreview) separatorPreview->close();
        separatorPreview = ShowResultText(caption, lines);
        separatorPreview->EditedFile = fileName;
    };
    SeparatorPreview.close = [] {
        if (!separatorPreview) return;
        // The reader saves the mended text itself: the window asks nothing.
        separatorPreview->SetModified(false);
        separatorPreview->close();
        separatorPreview = nullptr;
    };
}

void RemoveSeparatorPreview() {
    // Both callbacks are cleared first, and an open preview is then closed without asking about
    // changes.
    SeparatorPreview = {};
    if (separatorPreview) {
        separatorPreview->SetModified(false);
        separatorPreview->close();
    }
}

// --- Registration -----------------------------------------------------------

void RegisterFileCommands() {
    // Each frame command checks FrameForm1 when it runs, so these may be registered before the
    // frame exists and do nothing while there is none.
    platform::registerQtForm(MultiOpenForm, runMultiOpenForm);
    RegisterCommand("Open1", [] { if (FrameForm1) FrameForm1->Open1Click(); });
    RegisterCommand("Close1", [] { if (FrameForm1) FrameForm1->Close1Click(); });
    RegisterCommand("CloseAll2", [] { if (FrameForm1) FrameForm1->CloseAll2Click(); });
    RegisterCommand("Nsoub1", [] { if (FrameForm1) FrameForm1->Nsoub1Click(); });
    RegisterCommand("Nsoub2", [] { if (FrameForm1) FrameForm1->Nsoub2Click(); });
    RegisterCommand("SetcurrentdirectorytoHomeData1",
                    [] { if (FrameForm1) FrameForm1->SetcurrentdirectorytoHomeData1Click(); });
    RegisterCommand("MultiOpen1", [] { VyberSout(); });
    // Opens both recent files in turn, through copies so the recent names stay unchanged. The
    // second open follows the first whatever its result.
    RegisterCommand("Button1", [] {
        if (!FrameForm1) return;
        std::string first = LastOpen1, second = LastOpen2;
        FrameForm1->OpenDataFile(first);
        FrameForm1->OpenDataFile(second);
    });
    RegisterCommand("PrintSetup1", [] {
        platform::PageSetup setup;
        platform::desktop().printSetupDlg(setup);
    });
    RegisterCommand("EXit1", [] { if (FrameForm1) FrameForm1->EXit1Click(); });
    RegisterCommand("Save1", [] { if (FrameForm1) FrameForm1->Save1Click(); });
    RegisterCommand("New1", [] { if (FrameForm1) FrameForm1->New1Click(); });
    RegisterCommand("Edit1", [] { if (FrameForm1) FrameForm1->Edit1Click(); });
    // Enables the controller's events, checks RadioButton3 when it is not checked, and then calls
    // the handler directly, so the handler runs even if the button was already checked.
    RegisterCommand("Merge2Files1", [] {
        if (!FCForm1) return;
        FCForm1->EventsEnabled = true;
        if (!FCForm1->RadioButton3->isChecked()) FCForm1->RadioButton3->setChecked(true);
        FCForm1->RadioButtonX1OnClick();
    });
    RegisterCommand("DynMemorySetBegin1", [] { MarkDynMemoryBegin(); });
    RegisterCommand("RemoveDynMemory1", [] { RemoveDynMemory(false, 1); });
    RegisterCommand("MemoryInfo1", [] {
        std::string text;
        MemoryInfoText(text);
        platform::ShowInfo(text);
    });
}
