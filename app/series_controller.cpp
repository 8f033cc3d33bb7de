#include "app/series_controller.h"

#include "ui/commands.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/data_table.h"
#include "app/file_commands.h"
#include "app/frame_form.h"
#include "app/menus.h"
#include "ui/qt_helpers.h"
#include "app/settings_dialog.h"
#include "platform/platform.h"

#include "core/reader.h"
#include "core/pairs.h"
#include "core/seasons.h"
#include "app/two_files_dialog.h"
#include "core/writers.h"
#include "core/copies.h"
#include "core/time_axis.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

TFCForm1* FCForm1 = nullptr;

namespace {

void warn(const std::string& text) {
    Workspace& ws = ProgramWorkspace();
    if (ws.InteractiveRun) platform::ShowWarning(text);
}

bool isMergedEntry(const std::string& entry) { return !entry.empty() && entry[0] == '>'; }

} // namespace

void FreeWorkspaceData() { ProgramWorkspace().FreeData(); }

TFCForm1::TFCForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("FCForm1");
    setWindowTitle("Series  Controler");
    FCForm1 = this;
    // The lists start empty, as the list they show.
    Workspace& ws = ProgramWorkspace();
    ws.OpenFiles.clear();
    ws.ActiveFile = -1;
    buildControls();
}

TFCForm1::~TFCForm1() {
    if (FCForm1 == this) FCForm1 = nullptr;
}

void TFCForm1::buildControls() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(2);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        return b;
    };
    const QString filesHint =
        "Shortcuts> Ctrl+K (open last 2), Ctrl+PageDown (goto next file), Ctrl+PageUp (previous file)";

    auto* row1 = new QHBoxLayout;
    Label1 = label("Label1", "Active File Selection:");
    Label1->installEventFilter(this);
    Label5 = label("Label5", "Open Files:");
    Label5->setToolTip(filesHint);
    Label3 = label("Label3", "0/0");
    Label3->setToolTip(filesHint);
    row1->addWidget(Label1);
    row1->addStretch();
    row1->addWidget(Label5);
    row1->addWidget(Label3);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    ComboBoxFCa = new QComboBox(this);
    ComboBoxFCa->setObjectName("ComboBoxFCa");
    ComboBoxFCa->setMaxVisibleItems(20);
    ComboBoxFCa->hide();
    ComboBoxFCukaz = new QComboBox(this);
    ComboBoxFCukaz->setObjectName("ComboBoxFCukaz");
    ComboBoxFCukaz->setMaxVisibleItems(25);
    const QString comboHint =
        " Selection of active file from open files (goto Next file (Ctrl+PageDown), Previous file (Ctrl+PageUp))";
    ComboBoxFCukaz->setToolTip(comboHint);
    ComboBoxFCukaz->setStatusTip(comboHint);
    ComboBoxFCukaz->setMinimumContentsLength(30);
    connect(ComboBoxFCukaz, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (RefuseWhileBusy()) {
            selectIndex(shownIndex_ < fileCount() ? shownIndex_ : -1);
            return;
        }
        selectIndex(index);
        ComboBox1OnChange();
    });
    SpeedButton5 = button("SpeedButton5", "Open", "Open file,  Richt click to MultiOpen files");
    SpeedButton9 = button("SpeedButton9", "Close", "Close the file, Right click to close all files");
    SpeedButton5->installEventFilter(this);
    SpeedButton9->installEventFilter(this);
    connect(SpeedButton5, &QToolButton::clicked, this, [] { RunFrameCommand("Open1"); });
    connect(SpeedButton9, &QToolButton::clicked, this, [] { RunFrameCommand("Close1"); });
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setRange(0, 2);
    ScrollBar1->setValue(1);
    ScrollBar1->setToolTip("Goto Next file (Ctrl+PageDown), Previous file (Ctrl+PageUp)");
    ScrollBar1->setFixedHeight(ComboBoxFCukaz->sizeHint().height());
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 1) return;
        ScrollBar1->blockSignals(true);
        ScrollBar1->setValue(1);
        ScrollBar1->blockSignals(false);
        RunFrameCommand(v == 0 ? "PreviousFile1" : "Nextfile1");
    });
    row2->addWidget(ComboBoxFCukaz, 1);
    row2->addWidget(ScrollBar1);
    row2->addWidget(SpeedButton5);
    row2->addWidget(SpeedButton9);
    top->addLayout(row2);

    auto* info = new QGridLayout;
    Label6 = label("Label6", "Number of Series: ");
    Label4 = label("Label4", "");
    Label7 = label("Label7", "Missing Values;");
    LabelMissing = label("LabelMissing", "");
    Label8 = label("Label8", "Period:");
    LabelRoky = label("LabelRoky", "");
    Label2_mes_day = label("Label2_mes_day", "");
    Label_AVGSUMMAXMIN = label("Label_AVGSUMMAXMIN", "");
    Label_AVGSUMMAXMIN->setToolTip("Double click to change");
    Label_AVGSUMMAXMIN->installEventFilter(this);
    info->addWidget(Label6, 0, 0);
    info->addWidget(Label4, 0, 1);
    info->addWidget(Label7, 0, 2);
    info->addWidget(LabelMissing, 0, 3);
    info->addWidget(Label8, 1, 0);
    info->addWidget(LabelRoky, 1, 1, 1, 2);
    info->addWidget(Label2_mes_day, 1, 3);
    top->addLayout(info);

    CheckBox1 = new QCheckBox("O&pen All Series of the File", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setToolTip(" Use all series of the file(s) ");
    CheckBox1->setEnabled(false);
    CheckBox2 = new QCheckBox("Use Seasonal and Annual A&vg/Sum", this);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setToolTip(qs(std::string("Calculate and use averages (sums,max,min) for seasons and year") +
                            "\r" + " (Winter, Spring, Summer, Autumn, YEAR) ")
                              .replace('\r', '\n'));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        if (RefuseWhileBusy()) { CheckBox1->setChecked(!CheckBox1->isChecked()); return; }
        CheckBox1Click();
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] {
        if (RefuseWhileBusy()) { CheckBox2->setChecked(!CheckBox2->isChecked()); return; }
        CheckBox2Click();
    });
    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);
    checks->addWidget(Label_AVGSUMMAXMIN);
    top->addLayout(checks);

    auto* groups = new QHBoxLayout;
    auto* series = new QGroupBox(" Series ", this);
    series->setObjectName("GroupBoxSeries");
    auto* sl = new QGridLayout(series);
    RadioButton1 = new QRadioButton("Single series ", series);
    RadioButton2 = new QRadioButton("Merged Series of one File ", series);
    RadioButton3 = new QRadioButton("&Merged Series of two Files", series);
    RadioButton3->setToolTip(" Merge two selected files ");
    SpeedButton1 = button("SpeedButton1", "Merge", "Merge two Files");
    SpeedButton2 = button("SpeedButton2", "Table", "Show data in Table");
    connect(SpeedButton1, &QToolButton::clicked, this, [] { RunFrameCommand("Merge2Files1"); });
    connect(SpeedButton2, &QToolButton::clicked, this, [] { RunFrameCommand("Grid1"); });
    sl->addWidget(RadioButton1, 0, 0);
    sl->addWidget(RadioButton2, 1, 0);
    sl->addWidget(RadioButton3, 2, 0);
    sl->addWidget(SpeedButton1, 2, 1);
    sl->addWidget(SpeedButton2, 0, 1);
    auto* analyzing = new QGroupBox(" Analyzing ", this);
    analyzing->setObjectName("GroupBoxAnalyzing");
    analyzing->setToolTip("How the series are used for testing (homogeneity)");
    auto* al = new QGridLayout(analyzing);
    RadioButton4 = new QRadioButton("Simple series", analyzing);
    RadioButton5 = new QRadioButton("&Differences (Temperature)", analyzing);
    RadioButton6 = new QRadioButton("&Ratios (Precipitation)", analyzing);
    SpeedButton3 = button("SpeedButton3", "Dif/Rat", "Plot Differences/Ratios");
    SpeedButton4 = button("SpeedButton4", "Plot", "Plot the Series");
    connect(SpeedButton3, &QToolButton::clicked, this, [] { RunFrameCommand("GraphDif1"); });
    connect(SpeedButton4, &QToolButton::clicked, this, [] { RunFrameCommand("Graf1"); });
    al->addWidget(RadioButton4, 0, 0);
    al->addWidget(RadioButton5, 1, 0);
    al->addWidget(RadioButton6, 2, 0);
    al->addWidget(SpeedButton4, 0, 1);
    al->addWidget(SpeedButton3, 1, 1);
    groups->addWidget(series);
    groups->addWidget(analyzing);
    top->addLayout(groups);

    const char* radioNames[] = {"RadioButton1", "RadioButton2", "RadioButton3",
                                "RadioButton4", "RadioButton5", "RadioButton6"};
    QRadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3,
                              RadioButton4, RadioButton5, RadioButton6};
    seriesGroup_ = new QButtonGroup(this);
    analyzingGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        radios[i]->setObjectName(radioNames[i]);
        (i < 3 ? seriesGroup_ : analyzingGroup_)->addButton(radios[i]);
        connect(radios[i], &QRadioButton::clicked, this, [this, i] {
            if (RefuseWhileBusy()) { UpravFCForm(); return; }
            if (i < 3) RadioButtonX1OnClick();
            else RadioButtonX2OnClick();
        });
    }
}

bool TFCForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        if (!RefuseWhileBusy()) ReopenFile();
        return true;
    }
    if (watched == Label_AVGSUMMAXMIN && event->type() == QEvent::MouseButtonDblClick) {
        if (!RefuseWhileBusy()) ShowSeasonSettings();
        return true;
    }
    if ((watched == SpeedButton5 || watched == SpeedButton9) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        RunFrameCommand(watched == SpeedButton5 ? "MultiOpen1" : "CloseAll2");
        return true;
    }
    // The right click belongs to the button's second command: the frame's
    // popup would take the mouse on the press and the command never run.
    if ((watched == SpeedButton5 || watched == SpeedButton9) &&
        event->type() == QEvent::ContextMenu) {
        event->accept();
        return true;
    }
    // A click on the controller's own area, or a resize of its window,
    // puts it back at the bottom right of the frame (a minimised controller
    // stays minimised).
    if (FrameForm1 && FrameForm1->ControllerReady &&
        ((watched == this && event->type() == QEvent::MouseButtonRelease) ||
         (watched == parentWidget() && event->type() == QEvent::Resize))) {
        FrameForm1->DockController(false);
    }
    return QWidget::eventFilter(watched, event);
}

void TFCForm1::closeEvent(QCloseEvent* event) { event->ignore(); }

// --- Lists ---------------------------------------------------------------

std::string TFCForm1::DisplayName(const std::string& fullName) {
    if (isMergedEntry(fullName) || fullName.size() <= 35) return fullName;
    // First three characters, then the last folder and the file name.
    auto last = fullName.find_last_of(PathSeparator);
    std::string tail = fullName;
    if (last != std::string::npos && last > 0) {
        auto before = fullName.find_last_of(PathSeparator, last - 1);
        tail = before == std::string::npos ? fullName : fullName.substr(before + 1);
    }
    return fullName.substr(0, 3) + "..." + PathSeparator + tail;
}

// The open files are the workspace's list and its active entry; the two
// combo boxes only show them (full names, and shortened names for display).
// Every change goes to the workspace first, so that a tool working on the
// open files never has to read the controller's widgets.
std::vector<std::string>& TFCForm1::files() const { return ProgramWorkspace().OpenFiles; }

int TFCForm1::fileCount() const { return int(files().size()); }
int TFCForm1::selectedIndex() const { return ProgramWorkspace().ActiveFile; }

std::string TFCForm1::fileAt(int index) const {
    return index >= 0 && index < fileCount() ? files()[size_t(index)] : std::string();
}

std::vector<std::string> TFCForm1::fileNames() const { return files(); }

std::vector<std::string> TFCForm1::displayNames() const {
    std::vector<std::string> names;
    for (const std::string& name : files()) names.push_back(DisplayName(name));
    return names;
}

int TFCForm1::indexOf(const std::string& fullName) const {
    if (fullName.empty()) return -1;
    const auto& list = files();
    const auto it = std::find(list.begin(), list.end(), fullName);
    return it == list.end() ? -1 : int(it - list.begin());
}

bool TFCForm1::firstIsMerged() const { return fileCount() > 0 && isMergedEntry(files()[0]); }

void TFCForm1::selectIndex(int index) {
    ProgramWorkspace().ActiveFile = index >= 0 && index < fileCount() ? index : -1;
    showSelection();
}

void TFCForm1::showSelection() {
    const int index = selectedIndex();
    ComboBoxFCa->setCurrentIndex(index);
    ComboBoxFCukaz->setCurrentIndex(index);
}

void TFCForm1::showFiles() {
    const std::vector<std::string>& list = files();
    // The controller's own changes (insertAt, removeAt, renameAt, closing
    // all) keep the lists in step entry by entry, so the lists are built
    // again only for a list changed behind their back: one of another length
    // or with other ends. Reading every entry back each time would make each
    // opening cost as much as the files already open. The entries are
    // compared as shown: a name in an 8-bit code page is no UTF-8 and does
    // not come back from its entry as it went in.
    const int n = int(list.size());
    const bool same = ComboBoxFCa->count() == n && ComboBoxFCukaz->count() == n &&
                      (n == 0 || (ComboBoxFCa->itemText(0) == qs(list.front()) &&
                                  ComboBoxFCa->itemText(n - 1) == qs(list.back())));
    if (!same) {
        ComboBoxFCa->clear();
        ComboBoxFCukaz->clear();
        for (const std::string& name : list) {
            ComboBoxFCa->addItem(qs(name));
            ComboBoxFCukaz->addItem(qs(DisplayName(name)));
        }
    }
    if (ws.ActiveFile >= fileCount()) ws.ActiveFile = -1;
    showSelection();
}

// Removing the active entry makes the one that took its place (or the new
// last) active; entries after it move up by one.
void TFCForm1::removeAt(int index) {
    if (index < 0 || index >= fileCount()) return;
    ws.OpenFiles.erase(ws.OpenFiles.begin() + index);
    if (shownIndex_ > index) --shownIndex_;
    else if (shownIndex_ == index) shownIndex_ = -1;
    if (ws.ActiveFile > index) --ws.ActiveFile;
    else if (ws.ActiveFile == index) ws.ActiveFile = std::min(index, fileCount() - 1);
    ComboBoxFCa->removeItem(index);
    ComboBoxFCukaz->removeItem(index);
    showSelection();
}

// The first entry of an empty list becomes active; an active entry at or
// after the new one moves down by one.
void TFCForm1::insertAt(int index, const std::string& fileName) {
    ws.OpenFiles.insert(ws.OpenFiles.begin() + index, fileName);
    if (shownIndex_ >= index) ++shownIndex_;
    if (fileCount() == 1) ws.ActiveFile = 0;
    else if (ws.ActiveFile >= index) ++ws.ActiveFile;
    ComboBoxFCa->insertItem(index, qs(fileName));
    ComboBoxFCukaz->insertItem(index, qs(DisplayName(fileName)));
    showSelection();
}

void TFCForm1::renameAt(int index, const std::string& fileName) {
    if (index < 0 || index >= fileCount()) return;
    files()[size_t(index)] = fileName;
    ComboBoxFCa->setItemText(index, qs(fileName));
    ComboBoxFCukaz->setItemText(index, qs(DisplayName(fileName)));
}

void TFCForm1::AddFileToList(const std::string& fileName) {
    if (fileName.empty() || indexOf(fileName) >= 0) return;
    insertAt(fileCount(), fileName);
}

bool TFCForm1::readActive() {
    const std::string before = ws.CurrentFileName;
    // A file opens by what it holds and what the user chose, not by what the
    // file read before held.
    ws.OpenAllSeries = allSeriesChosen_;
    bool ok = VstupSoub(ws, ws.CurrentFileName, ws.CurrentSeries, ws.SeriesList);
    // The user may have saved a separator-corrected copy under a new name:
    // the list then names the file that was read.
    if (ws.CurrentFileName != before) {
        int i = indexOf(before);
        if (i >= 0 && indexOf(ws.CurrentFileName) < 0) {
            renameAt(i, ws.CurrentFileName);
        }
    }
    return ok;
}

void TFCForm1::rememberRecent(const std::string& fileName) {
    if (LastOpen1 != fileName) LastOpen2 = LastOpen1;
    LastOpen1 = fileName;
    if (FrameForm1) FrameForm1->UpdateRecentFilesMenu();
}

// --- The data in memory while another file is read ------------------------

struct TFCForm1::HeldData {
    std::string CurrentFileName, PairFirstFile, PairSecondFile, AdjustedFileName;
    Series CurrentSeries = nullptr;
    int32_t SeriesCount = 0;
    SeriesListArray SeriesList{};
    uint8_t FileKind = 0, SeriesMode = 0, RelationKind = 2, SelectedSeriesNo = 0;
    bool OpenAllSeries = false, ForceAllSeries = false, UseSeasonalAggregates = false, UseDifferences = false;
    bool DateSeries = false, DataModified = false, allSeriesChosen = false;
    double FirstDateValue = 0.0;
    int32_t FirstDateDay = 0;
    std::vector<std::string> OpenFiles;
    int ActiveFile = -1, shownIndex = -1;

    HeldData() = default;
    HeldData(const HeldData&) = delete;
    HeldData& operator=(const HeldData&) = delete;
    // Data not put back were replaced: they go.
    ~HeldData() {
        ZrusFrontu(CurrentSeries);
        for (auto& series : SeriesList) ZrusFrontu(series);
    }
};

namespace {
// The open data and the controller's choices, moved from one holder to the
// other (the workspace and the data held while another file is read): the
// series change hands, nothing is copied or freed.
template <class From, class To>
void CarryOpenData(From& from, To& to) {
    to.CurrentFileName = from.CurrentFileName;
    to.PairFirstFile = from.PairFirstFile;
    to.PairSecondFile = from.PairSecondFile;
    to.AdjustedFileName = from.AdjustedFileName;
    to.CurrentSeries = std::exchange(from.CurrentSeries, nullptr);
    to.SeriesCount = from.SeriesCount;
    for (size_t k = 0; k < to.SeriesList.size(); ++k) to.SeriesList[k] = std::exchange(from.SeriesList[k], nullptr);
    to.FileKind = from.FileKind;
    to.SeriesMode = from.SeriesMode;
    to.RelationKind = from.RelationKind;
    to.SelectedSeriesNo = from.SelectedSeriesNo;
    to.OpenAllSeries = from.OpenAllSeries;
    to.ForceAllSeries = from.ForceAllSeries;
    to.UseSeasonalAggregates = from.UseSeasonalAggregates;
    to.UseDifferences = from.UseDifferences;
    to.DateSeries = from.DateSeries;
    to.DataModified = from.DataModified;
    to.FirstDateValue = from.FirstDateValue;
    to.FirstDateDay = from.FirstDateDay;
    to.OpenFiles = from.OpenFiles;
    to.ActiveFile = from.ActiveFile;
}
} // namespace

void TFCForm1::holdData(HeldData& held) {
    CarryOpenData(ws, held);
    held.allSeriesChosen = allSeriesChosen_;
    held.shownIndex = shownIndex_;
}

bool TFCForm1::readHolding(HeldData& held) {
    WaitCursor wait;
    try {
        return readActive();
    } catch (...) {
        // A reader that throws leaves the data shown before shown again.
        putBack(held);
        showDataInMemory();
        throw;
    }
}

void TFCForm1::putBack(HeldData& held) {
    ws.FreeData();
    CarryOpenData(held, ws);
    allSeriesChosen_ = held.allSeriesChosen;
    shownIndex_ = held.shownIndex;
    // The reader may have renamed an entry in place: the lists are shown
    // again from the workspace's.
    ComboBoxFCa->clear();
    ComboBoxFCukaz->clear();
    showFiles();
}

void TFCForm1::showDataInMemory() {
    showFiles();
    selectIndex(shownIndex_ >= 0 && shownIndex_ < fileCount() ? shownIndex_ : -1);
    EventsEnabled = false;
    setGroupUnchecked(seriesGroup_);
    setGroupUnchecked(analyzingGroup_);
    switch (ws.FileKind) {
    case 1: case 11: case 31: RadioButton1->setChecked(true); break;
    case 2: case 12: case 32: RadioButton2->setChecked(true); break;
    case 3: case 13: case 33: RadioButton3->setChecked(true); break;
    default: break;
    }
    if (IsSingleMode(ws.SeriesMode)) RadioButton4->setChecked(true);
    else if (IsDifferencesMode(ws.SeriesMode)) RadioButton5->setChecked(true);
    else if (IsRatiosMode(ws.SeriesMode)) RadioButton6->setChecked(true);
    CheckBox1->setChecked(ws.OpenAllSeries);
    CheckBox1Click();
    CheckBox2->setChecked(ws.UseSeasonalAggregates);
    EventsEnabled = true;
    updateLabels();
    if (FrameForm1) FrameForm1->UpdateMenus();
}

// --- Saving modified data -----------------------------------------------

std::string TFCForm1::NothingSavedText() const {
    std::string text = " Nothing was saved: \"" + FileNameOnly(ws.CurrentFileName) +
                       "\" stays open with its changed values, and the command that asked was not done.";
    if (FileExists(ws.AdjustedFileName))
        text += "\r The changed values are also in the working copy \"" + ws.AdjustedFileName + "\".";
    text += "\r To go on without saving, answer No to \" Save changes ?\".";
    return text;
}

bool TFCForm1::AskSaveModified() {
    saved_ = false;
    // Unattended runs have nobody to choose a file name: the data stay
    // unsaved (the tools that changed them keep their working copy).
    if (!ws.InteractiveRun) {
        ws.DataModified = false;
        ws.AdjustedFileName.clear();
        return true;
    }
    auto answer = platform::MessageDlg(platform::DlgKind::Confirmation,
                                       " File \"" + FileNameOnly(ws.CurrentFileName) +
                                           "\" has been modified; " + "\r" + " Save changes ?",
                                       platform::Buttons::YesNoKeep);
    // Escape or closing the box is no answer: the data stay, still marked,
    // and the command that asked is not done.
    if (answer != platform::Answer::Yes && answer != platform::Answer::No) {
        ws.DataModified = true;
        kept_ = true;
        return false;
    }
    unsavedAfterNo_ = answer == platform::Answer::No;
    adjustedAfterNo_ = ws.AdjustedFileName;
    if (answer == platform::Answer::Yes) {
        std::string SaveFileName = ws.CurrentFileName;
        const bool saved = UlozDoSouboru(0, SaveFileName, 1, ws);
        // A save that did not happen (cancelled, or a name the writer
        // refused) leaves the data marked as modified, and the command that
        // asked does not replace them; the user is told so, and how to go
        // on without saving.
        if (!saved) {
            ws.DataModified = true;
            kept_ = true;
            platform::MessageDlg(platform::DlgKind::Information, NothingSavedText(), platform::Buttons::OK);
            return false;
        }
        saved_ = true;
    }
    ws.DataModified = false;
    ws.AdjustedFileName.clear();
    return true;
}

bool TFCForm1::AskBeforeReplacingData() {
    ApplyTableEdits();
    if (ws.DataModified) unsavedAfterNo_ = false;
    if (!ws.DataModified || AskSaveModified()) return true;
    showDataInMemory();
    return false;
}

// --- Opening and closing --------------------------------------------------

bool TFCForm1::VlozDoComboBoxu(std::string fileName) {
    try {
        kept_ = false;
        if (selectedIndex() < 0) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isMinimized())
                sub->showNormal();
        }
        // The mark the data have when the question comes; a file the reader
        // refuses gives it back unless the data were saved meanwhile.
        ApplyTableEdits();
        const bool modified = ws.DataModified;
        const std::string adjusted = ws.AdjustedFileName;
        if (!ws.CurrentFileName.empty() && !AskBeforeReplacingData()) return false;
        HeldData held;
        holdData(held);
        held.DataModified = modified && !saved_;
        held.AdjustedFileName = held.DataModified ? adjusted : std::string();
        const bool mergedListed = firstIsMerged();
        AddFileToList(fileName);
        selectIndex(indexOf(fileName));
        ws.CurrentFileName = fileName;
        ws.OpenAllSeries = false;
        allSeriesChosen_ = false;
        ws.UseSeasonalAggregates = CheckBox2->isChecked();
        if (!readHolding(held)) {
            // The reader has said what was wrong: no further message
            // follows, the file leaves the list, and the data shown before
            // stay shown as they were, not read again.
            const std::string readName = ws.CurrentFileName;
            putBack(held);
            for (const std::string& refused : {fileName, readName})
                if (indexOf(refused) >= 0 && indexOf(refused) != shownIndex_) removeAt(indexOf(refused));
            showDataInMemory();
            kept_ = true;
            return false;
        }
        // A single file takes the place of a merged pair.
        if (mergedListed && firstIsMerged()) removeAt(0);
        selectIndex(indexOf(ws.CurrentFileName));
        UpravFCForm();
        ws.DataModified = false;
        ws.AdjustedFileName.clear();
        rememberRecent(fileName);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.VlozDoComboBoxu", e, ws);
        return false;
    }
}

bool TFCForm1::VyndejZComboBoxu(const std::string& fileName) {
    try {
        kept_ = false;
        if (!AskBeforeReplacingData()) return false;
        int index = indexOf(fileName);
        // An empty name, or a name decorated for display, stands for the
        // selected entry.
        if (index < 0 && fileCount() > 0) index = selectedIndex();
        ws.FreeData();
        ws.FileKind = 0;
        removeAt(index);
        ws.SeriesCount = 0;
        const int last = fileCount() - 1;
        selectIndex(last);
        ws.CurrentFileName = last >= 0 ? fileAt(last) : std::string();
        {
            WaitCursor wait;
            ws.FreeData();
            if (isMergedEntry(ws.CurrentFileName)) {
                MergeTwoFiles();
            } else if (!ws.CurrentFileName.empty()) {
                readActive();
            }
        }
        UpravFCForm();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.VyndejZComboBoxu", e, ws);
        return false;
    }
}

bool TFCForm1::ZrusComboBox() {
    try {
        // Closing every file frees modified data as surely as closing one.
        kept_ = false;
        if (!AskBeforeReplacingData()) return false;
        ws.OpenFiles.clear();
        ws.ActiveFile = -1;
        ComboBoxFCa->clear();
        ComboBoxFCukaz->clear();
        ws.CurrentFileName.clear();
        ws.FreeData();
        ws.SeriesCount = 0;
        ws.FileKind = 0;
        ws.SeriesMode = 0;
        UpravFCForm();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.ZrusComboBox", e, ws);
        return false;
    }
}

bool TFCForm1::ZmenComboBox(const std::string& oldName, const std::string& newName) {
    try {
        // The old entry goes only once the new file is what memory holds: a
        // cancelled save or a refused file leaves the lists naming the data
        // still shown.
        const bool newListed = indexOf(newName) >= 0;
        // A name decorated for display (a transformation in force) stands
        // for the selected entry.
        const std::string oldEntry =
            oldName == newName || indexOf(oldName) >= 0 ? oldName : fileAt(selectedIndex());
        if (!VlozDoComboBoxu(newName)) return false;
        const int oldIndex = indexOf(oldEntry);
        const int newIndex = indexOf(newName);
        if (oldEntry == newName || oldIndex < 0 || newIndex < 0) return true;
        if (newListed) {
            removeAt(oldIndex);
        } else {
            // A name new to the list takes the old one's place.
            removeAt(newIndex);
            renameAt(indexOf(oldEntry), newName);
        }
        selectIndex(indexOf(newName));
        shownIndex_ = selectedIndex();
        updateLabels();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.ZmenComboBox", e, ws);
        return false;
    }
}

void TFCForm1::ComboBox1OnChange() {
    try {
        kept_ = false;
        const int index = selectedIndex();
        if (index < 0) return;
        const std::string entry = fileAt(index);
        // Nothing is freed or read before the user has answered. The mark
        // the data had when asked (here, or by the command that came here:
        // Next, the check boxes) comes back with them when the file chosen
        // is refused: after No they are still the changed data.
        if (!AskBeforeReplacingData()) return;
        if (FileExists(entry)) {
            HeldData held;
            holdData(held);
            if (unsavedAfterNo_) {
                held.DataModified = true;
                held.AdjustedFileName = adjustedAfterNo_;
            }
            ws.CurrentFileName = entry;
            if (!readHolding(held)) {
                // The reader has said why: the data shown stay shown, and
                // the file refused leaves the list, as File > Open leaves
                // it out.
                const std::string readName = ws.CurrentFileName;
                putBack(held);
                unsavedAfterNo_ = false;
                for (const std::string& refused : {entry, readName})
                    if (indexOf(refused) >= 0 && indexOf(refused) != shownIndex_) removeAt(indexOf(refused));
                showDataInMemory();
                kept_ = true;
                return;
            }
            // A single file takes the place of a merged pair.
            if (firstIsMerged()) removeAt(0);
            selectIndex(indexOf(ws.CurrentFileName));
            UpravFCForm();
            ws.DataModified = false;
            ws.AdjustedFileName.clear();
            rememberRecent(entry);
        } else if (isMergedEntry(entry)) {
            if (ws.PairFirstFile.empty() && ws.PairSecondFile.empty()) {
                VyndejZComboBoxu(entry);
                return;
            }
            MergeTwoFiles();
            UpravFCForm();
        } else {
            warn(" File does not exist - it will be removed ");
            VyndejZComboBoxu(entry);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.ComboBoxOnChange", e, ws);
    }
}

bool TFCForm1::MergeTwoFiles() {
    if (ws.PairFirstFile.empty() && ws.PairSecondFile.empty()) return false;
    if (!AskBeforeReplacingData()) return false;
    if (ws.PairFirstFile.find_first_of("?*") != std::string::npos) {
        std::string match = FirstMatchingFile(ws.PairFirstFile);
        if (!match.empty()) ws.PairFirstFile = match;
    }
    ws.CurrentFileName = "> Merged  series: " + FileNameOnly(ws.PairFirstFile) + ", " + FileNameOnly(ws.PairSecondFile);
    {
        WaitCursor wait;
        ws.FreeData();
        SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws);
    }
    if (!ws.CurrentFileName.empty()) {
        if (firstIsMerged()) removeAt(0);
        insertAt(0, ws.CurrentFileName);
        selectIndex(0);
        return true;
    }
    ws.CurrentFileName = ws.PairSecondFile;
    WaitCursor wait;
    ws.FreeData();
    readActive();
    return false;
}

void TFCForm1::GotoFile(int step) {
    kept_ = false;
    if (fileCount() == 0) return;
    // Every step reads data again: the user answers first.
    if (!AskBeforeReplacingData()) return;
    if (ws.WorkWithRelation) ws.SeriesMode = Use_Series;
    if (IsMonthlyCode(ws.FileKind) && ws.SeriesMode < 11) ws.SeriesMode += 10;
    if (IsDailyCode(ws.FileKind) && ws.SeriesMode < 31) ws.SeriesMode += 30;
    const bool pairMode = IsTwoSeriesMode(ws.SeriesMode);
    const std::string reference = ws.PairFirstFile;
    const int n = fileCount();
    if (n == 0) return;
    int start = selectedIndex();
    if (pairMode && FileExists(ws.PairSecondFile) && indexOf(ws.PairSecondFile) >= 0) start = indexOf(ws.PairSecondFile);
    int target = start + step;
    if (target > n - 1) target = 0;
    if (target < 0) target = n - 1;
    if (pairMode && target == 0 && firstIsMerged()) target = step == -1 ? n - 1 : 1;
    if (target == indexOf(reference)) {
        target = target + 1;
        if (target > n - 1) target = n > 1 ? 1 : 0;
    }
    if (target < 0 || target >= n) return;
    selectIndex(target);
    ComboBox1OnChange();
    if (kept_) return;
    if (pairMode) {
        ws.PairSecondFile = ws.CurrentFileName;
        std::string ref = Mask_refer ? ReferenceFileByMask(ws.PairSecondFile) : reference;
        if (FileExists(ref) && !ws.CurrentFileName.empty()) {
            ws.PairFirstFile = ref;
            MergeTwoFiles();
        } else if (!ws.PairSecondFile.empty()) {
            VlozDoComboBoxu(ws.PairSecondFile);
        }
        EventsEnabled = false;
        UpravFCForm();
    }
}

bool TFCForm1::ReopenFile() {
    bool ok = false;
    if (FileExists(ws.CurrentFileName)) {
        std::string name = ws.CurrentFileName;
        ok = FrameForm1 ? FrameForm1->OpenDataFile(name) : VlozDoComboBoxu(name);
    } else if (FileExists(ws.PairFirstFile)) {
        ok = MergeTwoFiles();
        UpravFCForm();
    } else {
        return false;
    }
    const std::string text = ok ? "File ReOpen" : "File NOT ReOpen";
    if (FrameForm1) FrameForm1->ShowStatusText(text);
    if (ws.InteractiveRun) platform::ShowInfo(text);
    return ok;
}

// --- The refresh -----------------------------------------------------------

void TFCForm1::setGroupUnchecked(QButtonGroup* group) {
    group->setExclusive(false);
    for (auto* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

void TFCForm1::UpravFCForm() {
    try {
        // 1. Child windows show the old data: they go.
        if (CloseFormsOnFileOpen && FrameForm1) FrameForm1->CloseAll1Click();
        showFiles();
        ComboBoxFCukaz->setFocus();
        // 2. A current file without data.
        if (!ws.CurrentFileName.empty()) {
            bool noData = ws.SeriesCount > 0 ? ws.SeriesList[1] == nullptr : ws.CurrentSeries == nullptr;
            if (noData) {
                warn(ws.CurrentFileName + "\r" +
                     (ws.CurrentFileName.find(',') != std::string::npos ? " No data in common available "
                                                                      : " No data available "));
                ws.FreeData();
                ws.CurrentFileName.clear();
                ws.SeriesCount = 0;
                ws.FileKind = 0;
            }
        }
        // 3. The mode follows the kind of the data.
        if (ws.FileKind == 0) ws.SeriesMode = 0;
        if (ws.FileKind == 1 || ws.FileKind == 11 || ws.FileKind == 31) ws.SeriesMode = ws.FileKind;
        if (ws.FileKind < 2 && ws.SeriesMode > 1) ws.SeriesMode = 1;
        if (IsTwoSeriesMode(ws.FileKind) && !IsTwoSeriesMode(ws.SeriesMode)) {
            ws.RelationKind = static_cast<uint8_t>(AnnualCode(ws.RelationKind));
            ws.SeriesMode = static_cast<uint8_t>(std::max<int>(Use_Series, 2) + PeriodOffset(ws.FileKind));
        }
        if (ws.SeriesMode >= 4 && ws.SeriesMode <= 10) ws.SeriesMode = 1;
        if (ws.SeriesMode <= 10 && ws.SeriesMode > 0) ws.SeriesMode = static_cast<uint8_t>(ws.SeriesMode + PeriodOffset(ws.FileKind));
        // 4. Controls from scratch.
        const bool events = EventsEnabled;
        // Without data no group button has anything to work on, however
        // the refresh was reached.
        if (!events || ws.FileKind == 0) {
            SpeedButton1->setEnabled(false);
            SpeedButton2->setEnabled(false);
            SpeedButton3->setEnabled(false);
            SpeedButton4->setEnabled(false);
        }
        if (!events) {
            setGroupUnchecked(seriesGroup_);
            setGroupUnchecked(analyzingGroup_);
            CheckBox1->setChecked(false);
            CheckBox2->setChecked(false);
        }
        EventsEnabled = false;
        // 5. What the data are.
        switch (ws.FileKind) {
        case 1: case 11: case 31: RadioButton1->setChecked(true); SpeedButton2->setEnabled(true); break;
        case 2: case 12: case 32: RadioButton2->setChecked(true); SpeedButton2->setEnabled(true); break;
        case 3: case 13: case 33:
            RadioButton3->setChecked(true);
            SpeedButton1->setEnabled(true);
            SpeedButton2->setEnabled(true);
            break;
        default: break;
        }
        SpeedButton4->setEnabled(true);
        // 6. How they are analysed.
        if (IsSingleMode(ws.SeriesMode)) {
            RadioButton4->setChecked(true);
        } else if (IsDifferencesMode(ws.SeriesMode)) {
            RadioButton5->setChecked(true);
            SpeedButton3->setEnabled(true);
        } else if (IsRatiosMode(ws.SeriesMode)) {
            RadioButton6->setChecked(true);
            SpeedButton3->setEnabled(true);
        } else {
            SpeedButton4->setEnabled(false);
        }
        // A button whose tool is not built yet stays off, like its menu item.
        SpeedButton2->setEnabled(SpeedButton2->isEnabled() && HasCommand("Grid1"));
        SpeedButton3->setEnabled(SpeedButton3->isEnabled() && HasCommand("GraphDif1"));
        SpeedButton4->setEnabled(SpeedButton4->isEnabled() && HasCommand("Graf1"));
        // 7. Check boxes.
        CheckBox1->setChecked(ws.OpenAllSeries);
        CheckBox2->setChecked(ws.UseSeasonalAggregates);
        CheckBox1Click();
        CheckBox2->setVisible(ws.OpenAllSeries &&
                              (ws.SeriesCount > 11 ||
                               ((ws.SeriesCount == 5 || OwnSeasons) && CheckBox2->isChecked())));
        CheckBox1->setEnabled(ws.SeriesCount > 0);
        // 8. The aggregate function.
        static const char* functions[] = {"", "(function AVERAGEs)", "(function SUMs)",
                                          "(function MAXIMUM)", "(function MINIMUM)"};
        bool showFunction = ws.UseSeasonalAggregates && AveragesSums >= 1 && AveragesSums <= 4;
        Label_AVGSUMMAXMIN->setText(showFunction ? functions[AveragesSums] : "");
        Label_AVGSUMMAXMIN->setVisible(showFunction);
        EventsEnabled = true;
        // 9. Labels.
        if (!(ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33)) {
            ws.PairFirstFile.clear();
            ws.PairSecondFile.clear();
        }
        updateLabels();
        // 10.
        if (Use_Series == 2) ws.UseDifferences = true;
        if (Use_Series == 3) ws.UseDifferences = false;
        // 11. A merged pair analysed as one series of its relation.
        if (ws.WorkWithRelation && ws.RelationKind > 1 && !ws.PairFirstFile.empty() && !ws.PairSecondFile.empty()) {
            ws.RelationKind = static_cast<uint8_t>(AnnualCode(ws.SeriesMode));
            std::string suffix;
            if (ws.RelationKind == 3) suffix = ws.LogRatios ? " (ln ratios)" : " (ratios)";
            else if (ws.RelationKind == 2) suffix = " (differences)";
            if (!suffix.empty()) {
                ws.CurrentFileName = FileNameOnly(ws.PairFirstFile) + ", " + FileNameOnly(ws.PairSecondFile) + suffix;
                ws.SeriesMode = static_cast<uint8_t>(1 + PeriodOffset(ws.FileKind));
            }
        }
        // 12. A transformation in force is named once.
        if (!ws.CurrentFileName.empty()) NameTransform(ws.CurrentFileName, Transform_values);
        shownIndex_ = selectedIndex();
        // The data in memory are settled: an earlier No is answered for.
        unsavedAfterNo_ = false;
        // A data table still open shows the data now in memory (or closes
        // when there are none); its pending edits go in first, where they
        // still fit.
        RefreshDataTables();
        // 13.
        if (FrameForm1) FrameForm1->UpdateMenus();
    } catch (const std::exception& e) {
        ReportException(true, "mdifc.UpravFCForm", e, ws);
    }
}

void TFCForm1::updateLabels() {
    int count = fileCount();
    if ((ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33) && firstIsMerged()) --count;
    int position = 0;
    if (IsSingleMode(ws.SeriesMode)) position = selectedIndex() + 1;
    Label3->setText(QString("%1/%2").arg(position).arg(count));
    Label4->setText(QString::number(ws.SeriesCount));
    Label4->setVisible(ws.SeriesCount > 0);
    Label6->setVisible(ws.SeriesCount > 0);
    std::string missing, period;
    int32_t years = 0;
    if (ws.FileKind != 0) {
        missing = std::to_string(ChybiPozorovaniSouboru(0, ws));
        RokySouboru(years, period, ws);
        // Data of a single year still have a period: its year and count,
        // not the "/" of no data. The year is the calendar year its values
        // lie in: that of a date file's one date (the label beside names
        // the date), not its day number.
        Series shown = ws.SeriesCount == 0 ? ws.CurrentSeries
                                           : ws.SeriesList[size_t(std::clamp(ws.SeriesCount, 1, MaxSeriesCount))];
        if (years == 1 && shown) {
            const bool annual = !ws.DateSeries && StepsPerYear(ws.SeriesMode) == 1;
            const int32_t year = annual ? SeriesFirstYear(shown) : SeriesAxis(shown, ws).FirstDataYear();
            period = std::to_string(year) + "  (n=1)";
        }
        period += " ;";
    }
    LabelMissing->setText(qs(missing));
    LabelRoky->setText(qs(period));
    std::string kind;
    if (IsMonthlyCode(ws.SeriesMode)) kind = "(Monthly Serial values)";
    else if (IsDailyCode(ws.SeriesMode)) kind = "(Daily Values - monthly)";
    else if (ws.DateSeries && ws.FileKind != 0)
        kind = " (" + DateValueText(ws.FirstDateValue) + "-" +
               DateValueText(ws.FirstDateValue + std::max(years, 1) - 1) + ")";
    Label2_mes_day->setText(qs(kind));
    Label2_mes_day->setVisible(!kind.empty());
}

// --- Radio buttons and check boxes ----------------------------------------

namespace {
// How the open data are analysed: what a mode button changes before the
// data are read again, and what it gives back when the user keeps them.
struct AnalysisChoice {
    Workspace& ws;
    uint8_t seriesMode = ws.SeriesMode, relationKind = ws.RelationKind, useSeries = Use_Series;
    bool useDifferences = ws.UseDifferences;
    std::string pairFirst = ws.PairFirstFile, pairSecond = ws.PairSecondFile;
    void putBack() const {
        ws.SeriesMode = seriesMode;
        ws.RelationKind = relationKind;
        Use_Series = useSeries;
        ws.UseDifferences = useDifferences;
        ws.PairFirstFile = pairFirst;
        ws.PairSecondFile = pairSecond;
    }
};
} // namespace

void TFCForm1::RadioButtonX1OnClick() {
    if (!EventsEnabled) return;
    kept_ = false;
    // A pending edit of the data table goes into the data it was typed
    // over, before the mode or the data change under it.
    ApplyTableEdits();
    const AnalysisChoice before{ws};
    // The data stay as they are when the user keeps them or the reader
    // refuses the file that was to replace them.
    auto keep = [&] {
        before.putBack();
        showDataInMemory();
    };
    // The button the user chose decides; the refresh run by "Simple series"
    // below checks the buttons of the data again.
    const bool single = RadioButton1->isChecked();
    const bool mergedOfOneFile = RadioButton2->isChecked();
    const bool mergedOfTwoFiles = RadioButton3->isChecked();
    if (single && !IsSingleMode(ws.SeriesMode)) {
        RadioButton4->setChecked(true);
        RadioButtonX2OnClick();
        if (kept_) return keep();
        EventsEnabled = true;
    }
    int mode = RadioButton5->isChecked() ? 2 : RadioButton6->isChecked() ? 3 : 1;
    ws.SeriesMode = static_cast<uint8_t>(mode);
    ws.RelationKind = static_cast<uint8_t>(mode);
    if (mode == 2 || mode == 3) Use_Series = static_cast<uint8_t>(mode);
    if (single) {
        if (IsTwoSeriesMode(ws.SeriesMode) || (ws.WorkWithRelation && ws.RelationKind != 1)) {
            if (!ws.PairSecondFile.empty()) {
                const std::string second = ws.PairSecondFile;
                VlozDoComboBoxu(second);
                if (kept_) return keep();
            }
        }
    } else if (mergedOfOneFile) {
        if (ws.SeriesCount == 2) {
            CheckBox1->setChecked(false);
            CheckBox1Click();
            if (kept_) return keep();
        }
    } else if (mergedOfTwoFiles) {
        EventsEnabled = false;
        if (!FileExists(ws.PairSecondFile) && FileExists(ws.CurrentFileName)) ws.PairSecondFile = ws.CurrentFileName;
        // The pair shown stays until the new one is chosen and the user has
        // answered about its changes; it is no file to merge.
        std::vector<std::string> names, shown;
        for (const std::string& name : fileNames()) {
            if (isMergedEntry(name)) continue;
            names.push_back(name);
            shown.push_back(DisplayName(name));
        }
        // The dialog's "Cha&nge" edits the reference mask while it is open.
        auto maskBefore = ChangeReferenceMask;
        ChangeReferenceMask = [] { return EditReferenceMask(); };
        const bool chosen = Dotaz2Files(names, shown);
        ChangeReferenceMask = maskBefore;
        if (!chosen) return keep();
        // The question and its save are about the data in memory: the save
        // dialog proposes a name from the pair shown, not from the one just
        // chosen.
        const std::string first = ws.PairFirstFile, second = ws.PairSecondFile;
        ws.PairFirstFile = before.pairFirst;
        ws.PairSecondFile = before.pairSecond;
        if (!AskBeforeReplacingData()) return keep();
        ws.PairFirstFile = first;
        ws.PairSecondFile = second;
        MergeTwoFiles();
    } else {
        if (ws.InteractiveRun) platform::ShowInfo(" Select proper file in the ComboBox ");
    }
    EventsEnabled = false;
    UpravFCForm();
}

void TFCForm1::RadioButtonX2OnClick() {
    if (!EventsEnabled) return;
    kept_ = false;
    ApplyTableEdits();
    const AnalysisChoice before{ws};
    auto keep = [&] {
        before.putBack();
        showDataInMemory();
    };
    if (ws.FileKind != 0) {
        if (RadioButton4->isChecked()) {
            if (IsTwoSeriesMode(ws.SeriesMode)) {
                // The pair is read again as the series of its two files.
                CheckBox1->setChecked(true);
                CheckBox1Click();
                if (kept_) return keep();
                EventsEnabled = true;
            }
            ws.SeriesMode = ws.FileKind == 11 ? 11 : ws.FileKind == 31 ? 31 : 1;
        } else if (RadioButton5->isChecked() && !IsSingleMode(ws.FileKind)) {
            // A monthly pair (12, 13) takes its monthly code in the refresh.
            Use_Series = 2;
            ws.SeriesMode = ws.FileKind == 12 ? 12 : ws.FileKind == 32 ? 32 : 2;
        } else if (RadioButton6->isChecked() && !IsSingleMode(ws.FileKind)) {
            Use_Series = 3;
            ws.SeriesMode = ws.FileKind == 13 ? 13 : ws.FileKind == 33 ? 33 : 3;
        } else if (!ws.WorkWithRelation) {
            warn(" This option has no effect for actual series!");
        }
    }
    ws.RelationKind = ws.SeriesMode;
    if (ws.SeriesMode > 10) ws.RelationKind = static_cast<uint8_t>(AnnualCode(ws.SeriesMode));
    if (ws.RelationKind == 2) ws.UseDifferences = true;
    if (ws.RelationKind == 3) ws.UseDifferences = false;
    EventsEnabled = false;
    if (ws.WorkWithRelation) {
        GotoFile(0);
        if (kept_) return keep();
    }
    UpravFCForm();
}

void TFCForm1::CheckBox1Click() {
    CheckBox1->setText(CheckBox1->isChecked() ? " O&pen all series of the file "
                                              : "O&pen All Series of the File");
    if (!EventsEnabled) return;
    kept_ = false;
    // Nothing is freed before the user has answered about changed data.
    if (!AskBeforeReplacingData()) return;
    const bool chosenBefore = allSeriesChosen_;
    const bool openAllBefore = ws.OpenAllSeries;
    ws.OpenAllSeries = CheckBox1->isChecked();
    allSeriesChosen_ = ws.OpenAllSeries;
    CheckBox2->setVisible(CheckBox1->isChecked());
    if (ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33) {
        ws.FreeData();
        SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws);
        UpravFCForm();
    } else {
        ComboBox1OnChange();
        if (kept_) {
            allSeriesChosen_ = chosenBefore;
            ws.OpenAllSeries = openAllBefore;
            showDataInMemory();
        }
    }
}

void TFCForm1::CheckBox2Click() {
    if (!EventsEnabled) return;
    kept_ = false;
    if (!AskBeforeReplacingData()) return;
    const bool before = ws.UseSeasonalAggregates;
    ws.UseSeasonalAggregates = CheckBox2->isChecked();
    if (ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33) {
        ws.FreeData();
        SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws);
        UpravFCForm();
    } else {
        ComboBox1OnChange();
        if (kept_) {
            ws.UseSeasonalAggregates = before;
            showDataInMemory();
        }
    }
}

void TFCForm1::EnableSeriesOptions(bool single, bool mergedOfOneFile, bool, bool simple,
                                   bool differences, bool ratios, bool seasonal, bool mergeEnabled) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(" Series Controller ");
    setWindowTitle(" Series Controller ");
    RadioButton1->setEnabled(single);
    RadioButton2->setEnabled(mergedOfOneFile && (ws.FileKind == 2 || ws.FileKind == 12 || ws.SeriesCount == 2));
    SpeedButton1->setEnabled(mergeEnabled);
    RadioButton3->setEnabled(mergeEnabled);
    RadioButton4->setEnabled(simple);
    RadioButton5->setEnabled(differences);
    RadioButton6->setEnabled(ratios);
    CheckBox2->setEnabled(seasonal);
}

TFCForm1* CreateSeriesController() {
    Workspace& ws = ProgramWorkspace();
    auto* controller = new TFCForm1();
    if (FrameForm1) {
        QMdiSubWindow* sub = FrameForm1->mdiArea()->addSubWindow(
            controller, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
        sub->setObjectName("FCForm1Window");
        FrameForm1->StripFrameShortcuts(sub);
        sub->setWindowTitle(controller->windowTitle());
        sub->show();
        FrameForm1->ControllerReady = true;
        FrameForm1->DockController();
        sub->showMinimized();
        sub->installEventFilter(controller);
        controller->installEventFilter(controller);
    }
    controller->EventsEnabled = false;
    // No data yet: no series count, and none of the group buttons has
    // anything to work on.
    controller->Label6->hide();
    controller->Label4->hide();
    for (QToolButton* b : {controller->SpeedButton1, controller->SpeedButton2, controller->SpeedButton3,
                           controller->SpeedButton4})
        b->setEnabled(false);
    ws.OpenAllSeries = false;
    if (FrameForm1) FrameForm1->UpdateMenus();
    controller->CheckBox2->setChecked(ws.UseSeasonalAggregates);
    // The hint names the seasons in force.
    QString seasons;
    for (uint8_t k = 1; k <= 5; ++k) {
        std::string name;
        SeasonName(k, 0, name);
        seasons += (k > 1 ? ", " : "") + qs(name);
    }
    controller->CheckBox2->setToolTip(controller->CheckBox2->toolTip() + "\n" + seasons);
    return controller;
}
