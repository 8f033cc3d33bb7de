/*
 * Gathers one result per open data file into a single report: a chosen year's values, one series,
 * a statistic from the first list, or a merged-series item from the second list. RadyZjisti
 * creates the window and calls FormCreate, which sets the controls from the stored choices in
 * Set_Automatize. UtvRadyGo then scans every open file for series counts and periods, and
 * BitBtn1OKClick, called at once in batch, opens each file through OpenForAutomation, optionally
 * merges it with a reference file, gathers its line with gather and writes it through report_. The
 * run changes shared Workspace state (ForceAllSeries, InteractiveRun, AutomationRunning,
 * SeriesMode, the data in hand) and puts it back on each way out. MayFree and running_ keep the
 * window open until a scan or run is over.
 */
#include "analysis/windows/automation_window.h"

#include "analysis/automation.h"
#include "analysis/automation_run.h"
#include "core/errors.h"
#include "core/memory_info.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/pairs.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/working_file.h"
#include "core/workspace.h"
#include "ui/app_link.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "ui/reference_files.h"
#include "ui/qt_helpers.h"
#include "homogeneity/windows/vincent_window.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

// Tracks the one window of the feature; it turns null once the window is deleted, which
// WA_DeleteOnClose makes happen when it closes.
QPointer<TRadyZjistiForm1> RadyZjistiForm1;

namespace {

// The trailing space is kept because "- Report" is appended to this text once a run has written
// its report.
const char* const Caption = "Extract Certain Characteristics From Open Files ";


// The offset of the file kind is added to a base mode: relation() plus this gives the merged mode,
// and 1 plus this gives the single-series mode.
int periodOffset(const Workspace& ws) { return PeriodOffset(ws.FileKind); }

// The relation the window merges with: 2 differences or 3 ratios.
int relation() { return Use_Series == 3 ? 3 : 2; }

// A message of the automation: a warning for the user, a line of errors.log
// when nobody is there.
void tell(const std::string& tag, const std::string& text) { ReportError(true, tag, "", text); }

// The open data files of the program (a merged entry is no file).
std::vector<std::string> openFiles() {
    // Positions in this list are what ActiveFileNo and FileCount count, from 1. Entries starting
    // with '>' are skipped because a merged pair is named that way ("> Merged  series: ...").
    // Empty entries are skipped too.
    std::vector<std::string> files;
    for (const std::string& f : ProgramWorkspace().OpenFiles)
        if (!f.empty() && f[0] != '>') files.push_back(f);
    return files;
}

// The seasonal aggregates of the automation in progress (see
// OpenForAutomation).
bool automationSeasonal = false;

// Every file of one window is opened with the seasonal choice that RadyZjisti read once at the
// start, so all the lines of a report come from the same aggregates.
bool openThroughFrame(const std::string& name) { return OpenForAutomation(name, automationSeasonal); }


// Cuts the last four characters off the bare file name, so "ST01.txt" gives "ST01". A name of four
// characters or fewer is returned whole.
std::string withoutExtension(const std::string& name) {
    std::string base = FileNameOnly(name);
    return base.size() > 4 ? base.substr(0, base.size() - 4) : base;
}

} // namespace

// The aggregate choice is set both through ChooseSeasonalAggregates and on the workspace before
// the file is read, so the read already uses it. The result is whether the frame opened the file.
bool OpenForAutomation(std::string name, bool seasonal) {
    Workspace& ws = ProgramWorkspace();
    ChooseSeasonalAggregates(seasonal);
    ws.UseSeasonalAggregates = seasonal;
    return OpenDataFileOfFrame(name);
}

// Items are numbered from 1. A number outside the list is unavailable. An item with an empty
// command needs no registered command and counts as available; any other item is available only
// while its command is registered.
bool AutomationItemAvailable(int list, int item) {
    const auto& items = AutomationItems(list);
    if (item < 1 || item > int(items.size())) return false;
    const AutomationItem& it = items[size_t(item - 1)];
    if (*it.Command == '\0') return true;
    return HasCommand(it.Command);
}

// Only the controls are built here. FormCreate must still be called to fill the lists and settle
// the controls, which RadyZjisti and Button1Click do.
TRadyZjistiForm1::TRadyZjistiForm1(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName("RadyZjistiForm1");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    buildControls();
}

// When closeEvent has already run formDestroy, destroyed_ is set and nothing is stored twice.
// Otherwise the window stores its choices and clears ForceAllSeries but reopens no file. report_
// is closed in every case, including after a run that threw.
TRadyZjistiForm1::~TRadyZjistiForm1() {
    Workspace& ws = ProgramWorkspace();
    if (!destroyed_) {
        // The frame is going: only what needs no other window.
        destroyed_ = true;
        ws.ForceAllSeries = false;
        StoreAutomationChoices();
    }
    report_.Close();
}

// The label helper gives every label an object name. The rows of the counts grid are files, the
// range of series counts, the common period and the whole period, each period with its start, end
// and length.
void TRadyZjistiForm1::buildControls() {
    auto* body = new QWidget(this);
    auto* outer = new QVBoxLayout(body);
    auto label = [body](const char* name, const QString& text) {
        auto* l = new QLabel(text, body);
        l->setObjectName(name);
        return l;
    };

    // showScan hides this panel and shows Label_nespocteno instead when CheckAll_MultiOpen is off,
    // because no counts were read then.
    CountsPanel = new QWidget(body);
    auto* counts = new QGridLayout(CountsPanel);
    counts->setContentsMargins(0, 0, 0, 0);
    NumberFileLabel5 = label("NumberFileLabel5", "0");
    Label6 = label("Label6", "");
    LabelCSY = label("LabelCSY", "");
    LabelCEY = label("LabelCEY", "");
    LabelCN = label("LabelCN", "");
    LabelWSY = label("LabelWSY", "");
    LabelWEY = label("LabelWEY", "");
    LabelWN = label("LabelWN", "");
    counts->addWidget(label("Label1", "Number of Files:"), 0, 0);
    counts->addWidget(NumberFileLabel5, 0, 1);
    counts->addWidget(label("Label2", "Number of Series:"), 1, 0);
    counts->addWidget(Label6, 1, 1);
    counts->addWidget(label("Label11", "Common Period:"), 2, 0);
    counts->addWidget(label("Label3", "Start Year:"), 2, 1);
    counts->addWidget(LabelCSY, 2, 2);
    counts->addWidget(label("Label4", "End  Year:"), 2, 3);
    counts->addWidget(LabelCEY, 2, 4);
    counts->addWidget(LabelCN, 2, 5);
    counts->addWidget(label("Label12", "Whole Period:"), 3, 0);
    counts->addWidget(label("Label13", "Start Year:"), 3, 1);
    counts->addWidget(LabelWSY, 3, 2);
    counts->addWidget(label("Label15", "End  Year:"), 3, 3);
    counts->addWidget(LabelWEY, 3, 4);
    counts->addWidget(LabelWN, 3, 5);
    outer->addWidget(CountsPanel);
    Label_nespocteno = label("Label_nespocteno", "Check proper option in Settings - General tab to see all the information ");
    Label_nespocteno->setToolTip("Check all Files during \"MultiOpen Files\" option");
    Label_nespocteno->setWordWrap(true);
    Label_nespocteno->hide();
    outer->addWidget(Label_nespocteno);

    auto* merge = new QGridLayout;
    CBMergeF1 = new QCheckBox("&Merge Files", body);
    CBMergeF1->setObjectName("CBMergeF1");
    Panel1 = new QFrame(body);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setToolTip("Click to change");
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    LabDifRatio = new QLabel("Differences", Panel1);
    LabDifRatio->setObjectName("LabDifRatio");
    LabDifRatio->setToolTip("Click to change");
    // The label and its frame are not buttons: eventFilter turns a mouse release on either of them
    // into LabDifRatioClick.
    LabDifRatio->installEventFilter(this);
    Panel1->installEventFilter(this);
    panelLayout->addWidget(LabDifRatio);
    CheckBox2 = new QCheckBox("ln", body);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setToolTip("In case of statistics for Merged series it means that differences of logarithmized original series are used");
    CB1to1_3 = new QCheckBox("&One-to-one", body);
    CB1to1_3->setObjectName("CB1to1_3");
    BitBtn1 = new QPushButton("&Define", body);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setToolTip("Define mask for selecting files, use '?' for more parts of the same series");
    LabCompFile = label("LabCompFile", "Comparative Files:");
    LabNameCompFile = label("LabNameCompFile", " - ");
    LabelReferFiles = label("LabelReferFiles", "*.*");
    LabelReferFiles->hide();
    merge->addWidget(CBMergeF1, 0, 0);
    merge->addWidget(Panel1, 0, 1);
    merge->addWidget(CheckBox2, 0, 2);
    merge->addWidget(CB1to1_3, 1, 0);
    merge->addWidget(BitBtn1, 1, 1);
    merge->addWidget(LabCompFile, 2, 0);
    merge->addWidget(LabNameCompFile, 2, 1, 1, 2);
    outer->addLayout(merge);

    GroupBox1 = new QGroupBox("Select From Open Files ", body);
    GroupBox1->setObjectName("GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    RBYear1 = new QRadioButton("Certain &Year", GroupBox1);
    RBYear1->setObjectName("RBYear1");
    Edit1 = new QLineEdit("0000", GroupBox1);
    Edit1->setObjectName("Edit1");
    Edit1->setToolTip("Year you want to be extracted from all the open files");
    RBSer2 = new QRadioButton("Certain S&eries", GroupBox1);
    RBSer2->setObjectName("RBSer2");
    UpDown1 = new QSpinBox(GroupBox1);
    UpDown1->setObjectName("UpDown1");
    // The range stays 0 to 0 until showScan sets it to 1 up to the largest series count found.
    UpDown1->setRange(0, 0);
    CheckBoxTranspose = new QCheckBox("t&ranspose output", GroupBox1);
    CheckBoxTranspose->setObjectName("CheckBoxTranspose");
    CheckBoxTranspose->setToolTip("Ouput - columns will be transposed to rows");
    RBOther3 = new QRadioButton("for 1 series S&tatistics", GroupBox1);
    RBOther3->setObjectName("RBOther3");
    RBOther3->setToolTip("1 series statistics: Select a characteristic to be extracted from all the open files (differences/ratios if files are merged)");
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setToolTip("Select a characteristic to be extracted from all the open files (differences/ratios if files are merged)");
    RBHom4 = new QRadioButton("for &Merged Series (homog)", GroupBox1);
    RBHom4->setObjectName("RBHom4");
    RBHom4->setToolTip("Merged Series: Select a characteristic to be extracted from all the open files (for merged files)");
    ComboBox2 = new QComboBox(GroupBox1);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setToolTip("Select a characteristic to be extracted from all the open files (relatively for merged files)");
    // The statistics of the first list are the default mode. applyChoices may move the choice to
    // RBHom4 afterwards.
    RBOther3->setChecked(true);
    g->addWidget(RBYear1, 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(RBSer2, 1, 0);
    g->addWidget(UpDown1, 1, 1);
    g->addWidget(CheckBoxTranspose, 2, 1);
    g->addWidget(label("Label7", "Calculate statistics"), 3, 0);
    g->addWidget(RBOther3, 4, 0);
    g->addWidget(ComboBox1, 5, 0, 1, 2);
    g->addWidget(RBHom4, 6, 0);
    g->addWidget(ComboBox2, 7, 0, 1, 2);
    outer->addWidget(GroupBox1);

    Label19 = label("Label19", "Results:");
    Memo1 = new QPlainTextEdit(body);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setToolTip("Press Ctrl+A or double click to mark the output, Ctrl+C for copy");
    Memo1->setFont(DocumentFont());
    // Double clicks arrive at the viewport and not at the editor, so the filter is installed there
    // to select the whole report.
    Memo1->viewport()->installEventFilter(this);
    ShowREsults = new QPushButton("Show in &EditF", body);
    ShowREsults->setObjectName("ShowREsults");
    ShowREsults->setToolTip("Show Results in Edit Form");
    outer->addWidget(Label19);
    outer->addWidget(Memo1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1OK = new QPushButton("OK", body);
    BitBtn1OK->setObjectName("BitBtn1OK");
    Button1 = new QPushButton("Re&fresh", body);
    Button1->setObjectName("Button1");
    Button1->setToolTip("Restart Selecting Features");
    BitBtnSave = new QPushButton("&Save", body);
    BitBtnSave->setObjectName("BitBtnSave");
    BitBtnSave->setToolTip("Save the Output");
    BitBtn2 = new QPushButton("&Close", body);
    BitBtn2->setObjectName("BitBtn2");
    buttons->addWidget(BitBtn1OK);
    buttons->addWidget(Button1);
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(ShowREsults);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);
    setWidget(body);

    // All four mode buttons share one handler, which enables only the input that belongs to the
    // checked mode.
    for (QRadioButton* r : {RBYear1, RBSer2, RBOther3, RBHom4})
        connect(r, &QRadioButton::clicked, this, [this] { RBYear1Click(); });
    connect(CBMergeF1, &QCheckBox::clicked, this, [this] { CBMergeF1Click(); });
    connect(CB1to1_3, &QCheckBox::clicked, this, [this] { CB1to1_3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn1OK, &QPushButton::clicked, this, [this] { BitBtn1OKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
    connect(ShowREsults, &QPushButton::clicked, this, [this] { ShowREsultsClick(); });
}

bool TRadyZjistiForm1::itemAvailable(int list, int item) const { return AutomationItemAvailable(list, item); }

// Item captions come from AutomationItems. Entry i of a box is item i+1, so an index read later is
// turned into an item number by adding 1. Entries are disabled through the box's
// QStandardItemModel, which is the default model of a QComboBox. BitBtn1OKClick still checks
// availability, because a stored index can point at a disabled entry.
void TRadyZjistiForm1::fillLists() {
    for (int list : {1, 2}) {
        QComboBox* box = list == 1 ? ComboBox1 : ComboBox2;
        box->clear();
        const auto& items = AutomationItems(list);
        for (const AutomationItem& it : items) box->addItem(QString::fromUtf8(it.Caption));
        // A test that is not built yet cannot be chosen.
        if (auto* model = qobject_cast<QStandardItemModel*>(box->model())) {
            for (int i = 0; i < int(items.size()); ++i)
                if (QStandardItem* entry = model->item(i)) entry->setEnabled(itemAvailable(list, i + 1));
        }
        box->setCurrentIndex(0);
    }
}

// Runs when the window is created and again before each rescan by Button1Click. The result area is
// hidden and ScanDone is cleared, so OK does nothing until UtvRadyGo has finished. MayFree is
// cleared too, so the window only minimises until then.
void TRadyZjistiForm1::FormCreate() {
    Workspace& ws = ProgramWorkspace();
    resize(300, 430);
    Memo1->hide();
    Label19->hide();
    ShowREsults->hide();
    Memo1->clear();
    MayFree = false;
    ScanDone = false;
    // 2.
    FileName = ws.CurrentFileName;
    const std::vector<std::string> files = openFiles();
    auto at = std::find(files.begin(), files.end(), FileName);
    // ActiveFileNo is the 1-based position of the current file among the open files. For example,
    // files {a, b, c} with b current give 2. A current file that is not in the list gives 1, and
    // no open files give 0.
    ActiveFileNo = at == files.end() ? (files.empty() ? 0 : 1) : int32_t(at - files.begin()) + 1;
    // 3. The data in hand again: a merged pair gives its candidate alone.
    const bool mergedPair = ws.FileKind == 3 || ws.FileKind == 13 || ws.FileKind == 33;
    if (mergedPair && FileExists(ws.PairSecondFile)) {
        openThroughFrame(ws.PairSecondFile);
    } else if (FileExists(ws.CurrentFileName)) {
        openThroughFrame(ws.CurrentFileName);
    }
    // 4.
    fillLists();
    // 5.
    LabelReferFiles->setText(qs(MaskCaption(Affix_reference_series)));
    // The controls are first synchronised with their defaults, and applyChoices then moves them to
    // the stored choices.
    RBYear1Click();
    CBMergeF1Click();
    // 6.
    applyChoices();
}

// Slots 1 to 6 of Set_Automatize hold the same choices that StoreAutomationChoices writes. The
// merge box is applied first because CBMergeF1Click is what enables RBHom4.
void TRadyZjistiForm1::applyChoices() {
    CBMergeF1->setChecked(Set_Automatize[1] > 0);
    CBMergeF1Click();
    CheckBox2->setChecked(Set_Automatize[2] > 0);
    CB1to1_3->setChecked(Set_Automatize[3] > 0);
    CB1to1_3Click();
    // A stored second-list choice is honoured only while merging has enabled RBHom4. Otherwise the
    // mode button checked before stays checked.
    if (Set_Automatize[4] == 1 && RBHom4->isEnabled()) RBHom4->setChecked(true);
    RBYear1Click();
    auto setIndex = [](QComboBox* box, int index) {
        // A stored index outside the box leaves the selection that fillLists made, which is the
        // first entry.
        if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
    };
    setIndex(ComboBox1, Set_Automatize[5]);
    setIndex(ComboBox2, Set_Automatize[6]);
}

// An index of -1 (an empty box) is stored as 0.
void TRadyZjistiForm1::StoreAutomationChoices() {
    Set_Automatize[1] = CBMergeF1->isChecked() ? 1 : 0;
    Set_Automatize[2] = CheckBox2->isChecked() ? 1 : 0;
    Set_Automatize[3] = CB1to1_3->isChecked() ? 1 : 0;
    Set_Automatize[4] = RBHom4->isChecked() ? 1 : 0;
    Set_Automatize[5] = int8_t(std::max(0, ComboBox1->currentIndex()));
    Set_Automatize[6] = int8_t(std::max(0, ComboBox2->currentIndex()));
}

// Switches between choosing (OK, the mode group and the merge controls active) and the report
// state, in which Refresh and Save are offered instead.
void TRadyZjistiForm1::ShowChoosingControls(bool choosing) {
    BitBtn1OK->setVisible(choosing);
    GroupBox1->setVisible(choosing);
    for (QWidget* w : {static_cast<QWidget*>(CBMergeF1), static_cast<QWidget*>(Panel1),
                       static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CB1to1_3),
                       static_cast<QWidget*>(BitBtn1)})
        w->setEnabled(choosing);
    Button1->setVisible(!choosing);
    BitBtnSave->setVisible(!choosing);
}

// Modes are 1 year, 2 series, 3 first list and 4 second list. Mode 1 is also returned when none of
// the other three buttons is checked.
int TRadyZjistiForm1::GatherMode() const {
    if (RBSer2->isChecked()) return 2;
    if (RBOther3->isChecked()) return 3;
    if (RBHom4->isChecked()) return 4;
    return 1;
}

void TRadyZjistiForm1::RBYear1Click() {
    Edit1->setEnabled(RBYear1->isChecked());
    UpDown1->setEnabled(RBSer2->isChecked());
    CheckBoxTranspose->setEnabled(RBSer2->isChecked());
    ComboBox1->setEnabled(RBOther3->isChecked());
    ComboBox2->setEnabled(RBHom4->isChecked());
}

// Merging shows the comparative file, which is the open file at position ActiveFileNo. Turning
// merging off moves a checked RBHom4 to RBOther3, because the second list needs merged series. The
// ln box is hidden first and shown again only for ratios.
void TRadyZjistiForm1::CBMergeF1Click() {
    const bool m = CBMergeF1->isChecked();
    LabCompFile->setVisible(m);
    LabNameCompFile->setVisible(m);
    Panel1->setVisible(m);
    CheckBox2->setVisible(false);
    const std::vector<std::string> files = openFiles();
    if (ActiveFileNo >= 1 && ActiveFileNo <= int32_t(files.size()))
        LabNameCompFile->setText(qs(FileNameOnly(files[size_t(ActiveFileNo - 1)])));
    CB1to1_3->setVisible(m);
    RBHom4->setEnabled(m);
    if (RBHom4->isChecked() && !m) RBOther3->setChecked(true);
    CB1to1_3Click();
    RBYear1Click();
    // The relation is the run's: the data in hand stay in the mode the
    // controller gave them, which every other command reads. A run sets the
    // mode of each pair it merges.
    if (m) {
        // The panel text follows relation(): 2 shows "Differences" and 3 shows "Ratios".
        LabDifRatio->setText(relation() == 2 ? "Differences" : "Ratios");
        CheckBox2->setVisible(relation() == 3);
        CB1to1_3Click();
        // The one-to-one box takes Mask_refer, and CB1to1_3Click runs around the change so that
        // the comparative label follows it.
        CB1to1_3->setChecked(Mask_refer);
        CB1to1_3Click();
    }
}

// One-to-one counts only while its box is checked, visible and merging is on. The comparative
// label then shows the reference mask instead of a file, and a mask still at "*.*" opens the mask
// editor at once. Otherwise the label goes back to the file at position ActiveFileNo.
void TRadyZjistiForm1::CB1to1_3Click() {
    const bool o = CB1to1_3->isChecked() && CB1to1_3->isVisible() && CBMergeF1->isChecked();
    LabelReferFiles->hide();
    BitBtn1->setVisible(o);
    if (o) {
        LabNameCompFile->setText(LabelReferFiles->text());
        if (LabelReferFiles->text() == "*.*") BitBtn1Click();
    } else {
        const std::vector<std::string> files = openFiles();
        if (ActiveFileNo >= 1 && ActiveFileNo <= int32_t(files.size()))
            LabNameCompFile->setText(qs(FileNameOnly(files[size_t(ActiveFileNo - 1)])));
    }
}

// When the mask editor is cancelled, both labels keep their text. Otherwise both show the caption
// of the new Affix_reference_series.
void TRadyZjistiForm1::BitBtn1Click() {
    if (!EditReferenceMask()) return;
    LabelReferFiles->setText(qs(MaskCaption(Affix_reference_series)));
    LabNameCompFile->setText(LabelReferFiles->text());
}

// Toggles the relation: 3 becomes 2 and 2 becomes 3. RelationKind, Use_Series and UseDifferences
// are set together, so relation() and the restore in formDestroy agree. CBMergeF1Click then
// updates the panel text and the ln box.
void TRadyZjistiForm1::LabDifRatioClick() {
    Workspace& ws = ProgramWorkspace();
    // The relation is 2 or 3 whatever the data: monthly and daily data take
    // their period offset in SeriesMode alone.
    const int next = relation() == 3 ? 2 : 3;
    ws.RelationKind = uint8_t(next);
    Use_Series = uint8_t(next);
    ws.UseDifferences = next == 2;
    CBMergeF1Click();
}

// Scan.Finish runs before any count is read. The series counts are shown as "min - max". The year
// field starts at the common start year, and the series spinner allows 1 up to the largest count,
// with at least 1 even when no file was counted.
void TRadyZjistiForm1::showScan() {
    const bool counted = CheckAll_MultiOpen;
    CountsPanel->setVisible(counted);
    Label_nespocteno->setVisible(!counted);
    Scan.Finish();
    NumberFileLabel5->setText(QString::number(FileCount));
    Label6->setText(QString("%1 - %2").arg(Scan.MinSeriesCount).arg(Scan.MaxSeriesCount));
    LabelCSY->setText(QString::number(Scan.CommonStartYear));
    LabelCEY->setText(QString::number(Scan.CommonEndYear));
    LabelCN->setText(qs(PeriodYearsText(Scan.CommonStartYear, Scan.CommonEndYear)));
    LabelWSY->setText(QString::number(Scan.WholeStartYear));
    LabelWEY->setText(QString::number(Scan.WholeEndYear));
    LabelWN->setText(qs(PeriodYearsText(Scan.WholeStartYear, Scan.WholeEndYear)));
    Edit1->setText(QString::number(Scan.CommonStartYear));
    UpDown1->setRange(1, std::max(1, Scan.MaxSeriesCount));
    UpDown1->setValue(1);
}

// The scan reads each open file only when CheckAll_MultiOpen is set; otherwise Scan stays freshly
// reset and the counts show zeros. MayFree and ScanDone are set after the try block, so the window
// can close even after an exception, while OK stays refused then. In batch the run starts at once
// and the window closes after it.
void TRadyZjistiForm1::UtvRadyGo(bool batch) {
    Workspace& ws = ProgramWorkspace();
    bool scanned = false;
    try {
        ActiveFileNo = 0;
        ResultSuffix.clear();
        std::vector<std::string> files = openFiles();
        // Every open file takes part: the lists grow with the files.
        FileCount = int32_t(files.size());
        FileName = StartFileName = ws.CurrentFileName;
        auto at = std::find(files.begin(), files.end(), FileName);
        ActiveFileNo = at == files.end() ? (files.empty() ? 0 : 1) : int32_t(at - files.begin()) + 1;
        ReportLines.assign(1, std::string());
        Memo1->clear();
        Scan = AutomationScan{};
        if (CheckAll_MultiOpen) {
            BusyJob job(this, windowTitle());
            // Every value column of a file is a series while the scan reads
            // it; the file in hand is read again afterwards as every other
            // command sees it.
            ws.ForceAllSeries = true;
            for (int32_t k = 1; k <= FileCount; ++k) {
                // Esc before file k leaves k-1 files counted. MayFree is set first so that
                // BitBtn2Click really closes the window instead of minimising it, and
                // ForceAllSeries is cleared before that.
                if (!job.step()) {
                    FileCount = k - 1;
                    ws.Interrupted = true;
                    showScan();
                    MayFree = true;
                    ScanDone = false;
                    ws.ForceAllSeries = false;
                    BitBtn2Click();
                    return;
                }
                const std::string name = files[size_t(k - 1)];
                const bool opened = openThroughFrame(name);
                // A file of one series read alone (a header-line or date
                // file) holds it as the current series: the run gathers it.
                Series first = opened ? FirstWorkspaceSeries(ws) : nullptr;
                // The file adds nothing to Scan. The two message texts differ only in spacing,
                // depending on whether Scan has counted a file yet.
                if (!opened || !first) {
                    // One empty or unreadable file does not stop the others.
                    tell("RadyZjistiForm.UtvRadyGo",
                         std::string(Scan.Files == 0 ? " Cannot proceed! \r - Empty or Single Series Encountered: "
                                                     : " Cannot proceed! \r  - Empty or Single Series Encountered: ") +
                             name);
                    continue;
                }
                if (ws.DateSeries) {
                    // The calendar years of the dates, as the year typed
                    // for the gathering means them.
                    int32_t y0 = 0, y1 = 0;
                    SeriesYearsOf(first, ws, y0, y1);
                    // Scan.Add takes the series count, the first year and the number of years: for
                    // example 1961 to 1990 gives 30.
                    Scan.Add(int32_t(WorkspaceSeries(ws).size()), y0, y1 - y0 + 1);
                } else {
                    // The calendar years of the values: a monthly file
                    // may start after January.
                    const GapFreeAxis axis = SeriesAxis(first, ws);
                    // The last data year is derived from the first series' length by way of
                    // Velikost.
                    const int32_t y0 = axis.FirstDataYear(), y1 = axis.LastDataYear(Velikost(first));
                    Scan.Add(int32_t(WorkspaceSeries(ws).size()), y0, y1 - y0 + 1);
                }
            }
            ws.ForceAllSeries = false;
        }
        showScan();
        PlaySignal(0);
        // Reopening the file at ActiveFileNo puts back the data in hand that were there before the
        // scan.
        if (ActiveFileNo >= 1 && ActiveFileNo <= int32_t(files.size())) openThroughFrame(files[size_t(ActiveFileNo - 1)]);
        scanned = true;
    } catch (const std::exception& e) {
        ws.ForceAllSeries = false;
        ReportException(true, "RadyZjistiForm.UtvRadyGo", e);
    }
    MayFree = true;
    ScanDone = scanned;
    if (batch) {
        BitBtn1OKClick();
        BitBtn2Click();
    }
}

// In batch keepReport_ is off, so the memo gets no lines and they go only to the report file.
// write=false puts a line in the memo only.
void TRadyZjistiForm1::addLine(const std::string& line, bool write) {
    if (keepReport_) ReportLines.push_back(line);
    if (write) report_.Write(line);
}

// Deletes every document window that appeared since `before`, except this window and the
// controller's, so that the windows opened by an item's command do not pile up file after file.
// The windows are collected as QPointers before any is deleted, so a window that went with an
// earlier one is null by then and skipped.
void TRadyZjistiForm1::freeWindowsSince(const std::vector<QPointer<QMdiSubWindow>>& before) {
    QMdiArea* area = DocumentArea();
    if (!area) return;
    std::vector<QPointer<QMdiSubWindow>> created;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub == this || (ControllerWindow() && sub->widget() == ControllerWindow())) continue;
        if (std::find(before.begin(), before.end(), sub) != before.end()) continue;
        created.emplace_back(sub);
    }
    for (QPointer<QMdiSubWindow>& sub : created) {
        if (!sub) continue;
        sub->hide();
        delete sub.data();
    }
}

// Returns the text of one report line for the data in hand. Year and series modes read their
// values directly, and characteristic items are computed here. Other items run their registered
// command and return the text it leaves in ws.OverviewText, while the two graph items save
// pictures instead. locked is set when CharacteristicsPart reports Locked, and the caller then
// stops the run.
std::string TRadyZjistiForm1::gather(int mode, bool& locked) {
    Workspace& ws = ProgramWorkspace();
    locked = false;
    std::string part;
    if (mode == 1) return YearValuesPart(WorkspaceSeries(ws), ChosenYear, ws);
    if (mode == 2) {
        return SeriesValuesPart(WorkspaceSeriesNo(ws, ChosenSeriesNo), ChosenSeriesNo, ws);
    }
    const int list = mode == 3 ? 1 : 2;
    const int index = (mode == 3 ? ComboBox1 : ComboBox2)->currentIndex();
    const int item = index + 1;
    const AutomationSeriesView view(ws);
    if (IsCharacteristicItem(list, item)) {
        // ChosenItem1 and ChosenItem2 are kept so that Button1Click can select the same entries
        // again after the lists are refilled.
        ChosenItem1 = uint8_t(index);
        if (CharacteristicsPart(ws, item, WorkspaceSeries(ws), ws.SeriesMode, part) == GatherOutcome::Locked)
            locked = true;
        return part;
    }
    if (mode == 3) ChosenItem1 = uint8_t(index);
    else ChosenItem2 = uint8_t(index);
    const AutomationItem& it = AutomationItems(list)[size_t(index)];
    // Both texts are cleared first, so a command that writes nothing leaves an empty line and not
    // the previous file's text.
    ws.OverviewText.clear();
    ws.OverviewNoResult.clear();
    if ((list == 1 && item == FirstListGraphItem) || (list == 2 && item == SecondListGraphItem))
        SaveOpenDataPictures(list == 1 ? 100 : 101, "", "");
    else
        RunCommand(it.Command);
    // The item's suffix later names the report file ("SaveResults" + suffix + ".txt").
    ResultSuffix = it.Suffix;
    // The leading space separates the result from the prefix that the caller puts in front.
    return " " + ws.OverviewText;
}

// Writes one column per file of the chosen series across the rows of the scan's whole period. The
// first line lists the file names. The rows are built once, from the first file's kind and mode,
// and each column is then indexed by every row, so each column must hold one value per row. The
// result is false on Esc, and the lines already written stay.
bool TRadyZjistiForm1::transposedOutput(BusyJob& job) {
    Workspace& ws = ProgramWorkspace();
    const std::vector<std::string> files = openFiles();
    std::string line;
    for (int32_t k = 1; k <= FileCount && k <= int32_t(files.size()); ++k) {
        line += withoutExtension(files[size_t(k - 1)]) + " ; ";
        if (!job.step()) return false;
    }
    addLine(line);
    addLine("");
    // Each file is read once; its column holds every row of the whole period.
    std::vector<TransposedRow> rows;
    std::vector<std::vector<double>> columns;
    for (int32_t k = 1; k <= FileCount && k <= int32_t(files.size()); ++k) {
        const bool opened = openThroughFrame(files[size_t(k - 1)]);
        if (k == 1)
            rows = ws.DateSeries ? TransposedDateRows(Scan.WholeStartYear, Scan.WholeEndYear)
                                 : TransposedRows(Scan.WholeStartYear, Scan.WholeEndYear, ws.SeriesMode, ChosenSeriesNo);
        // A file that could not be opened still gives a column, from a null series.
        Series s = opened ? WorkspaceSeriesNo(ws, ChosenSeriesNo) : nullptr;
        columns.push_back(ws.DateSeries ? TransposedDateColumn(s, rows, ws) : TransposedColumn(s, rows, ws.SeriesMode));
        if (!job.step()) return false;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string values;
        for (const auto& column : columns) values += FormatNumber(0, Dec_Places, column[r]) + " ; ";
        addLine(rows[r].Label + "  " + values);
    }
    return true;
}

// Finishes the report with an empty suffix, so its log lines are reported against SaveResults.txt.
// The run flags and InteractiveRun are put back, but the file in hand is not reopened.
void TRadyZjistiForm1::endEarly(bool wasInteractive, const std::string& writer) {
    Workspace& ws = ProgramWorkspace();
    // The lines written so far are the report.
    std::vector<std::string> log;
    const bool inBatch = ws.AutomationMode && !wasInteractive;
    reportPath_ = report_.Finish("", writer, inBatch ? &BatchReportNames() : nullptr, log);
    const std::string reportFile = AutomationReportPath(platform::desktop().currentDir(), "SaveResults.txt");
    for (const std::string& l : log) ReportErrorAbout(reportFile, false, "RadyZjistiForm.BtnOKClick", l);
    ws.InteractiveRun = wasInteractive;
    ws.AutomationRunning = false;
    ws.ForceAllSeries = false;
}

// Needs a finished scan and no run in progress. ScanDone is cleared once the run starts, so
// another run needs Refresh first. The workspace flags set here and in the loop are restored on
// each way out below.
void TRadyZjistiForm1::BitBtn1OKClick() {
    Workspace& ws = ProgramWorkspace();
    // Both flags are reset even when the click is then refused.
    ws.WorkWithRelation = false;
    ws.LogRatios = false;
    if (!ScanDone || running_) return;
    const int mode = GatherMode();
    // An item whose test is not built (or a merged-series item without
    // merging) has nothing to gather: no report is written.
    if (mode >= 3) {
        const int list = mode == 3 ? 1 : 2;
        const int item = (mode == 3 ? ComboBox1 : ComboBox2)->currentIndex() + 1;
        // A second-list item needs merging even when its command exists. The refusal names the
        // item by its caption.
        if (!itemAvailable(list, item) || (list == 2 && !CBMergeF1->isChecked())) {
            tell("RadyZjistiForm.BtnOKClick", " The item \"" + std::string(AutomationItems(list)[size_t(item - 1)].Caption) +
                                                  "\" is not available ");
            return;
        }
    }
    // The year to select is the one typed; a text that is no year is said,
    // and nothing is gathered.
    if (mode == 1) {
        std::string refusal;
        // The typed year must be a whole number. The refusal goes to a warning when someone is
        // there, and to the log otherwise.
        if (!ReadTypedField(Edit1->text().toStdString(), FieldRule::Whole("the year to select"), refusal)) {
            if (ws.InteractiveRun) platform::ShowWarning(refusal);
            else ReportError(false, "RadyZjistiForm.BtnOKClick", "", refusal);
            return;
        }
    }
    // The run reads every file in place of the open data, asking nothing:
    // modified data are asked about first, and kept data stop it.
    if (ws.InteractiveRun && !AskBeforeReplacingOpenData()) return;
    // From here running_ blocks a second click and the closing of the window, and each return
    // below clears it again.
    ScanDone = false;
    running_ = true;
    // The item that writes the report, which names it in the batch's records
    // and in a failure.
    const std::string writer =
        (mode == 3 ? "1-" + std::to_string(ComboBox1->currentIndex() + 1)
                   : mode == 4 ? "2-" + std::to_string(ComboBox2->currentIndex() + 1)
                               : mode == 1 ? std::string("year") : std::string("series")) +
        (automationSeasonal ? "s" : "");
    // InteractiveRun is set false while the files are read, so that the commands ask nothing; the
    // saved value is restored on each way out.
    const bool wasInteractive = ws.InteractiveRun;
    const bool inBatch = ws.AutomationMode && !wasInteractive;
    AutomationReportNames* names = inBatch ? &BatchReportNames() : nullptr;
    // A batch run keeps no memo lines: its report exists only as the file.
    keepReport_ = !inBatch;
    std::vector<std::string> log;
    // The lines about the report name the report file.
    std::string reportFile = AutomationReportPath(platform::desktop().currentDir(), AutomationReportFile::WorkingName);
    auto flushLog = [&log, &reportFile] {
        for (const std::string& l : log) ReportErrorAbout(reportFile, false, "RadyZjistiForm.BtnOKClick", l);
        log.clear();
    };
    try {
        std::string error;
        const std::string folder = platform::desktop().currentDir();
        // A report that cannot be created is counted in AutomationReportFailures and reported with
        // the writer. MayFree is set so the window can close again.
        if (!report_.Create(folder, names, log, error)) {
            flushLog();
            ++AutomationReportFailures();
            ReportErrorAbout(reportFile, true, "RadyZjistiForm.BtnOKClick", error + "(item " + writer + ") ");
            running_ = false;
            MayFree = true;
            return;
        }
        flushLog();
        // 3.
        MayFree = false;
        WaitCursor cursor;
        // The window is widened to show the memo.
        resize(700, 430);
        Memo1->show();
        Label19->show();
        ShowREsults->show();
        // 4.
        bool ok = false;
        const int year = Edit1->text().trimmed().toInt(&ok);
        // A year text that is not a number falls back to the common start year. Only mode 1 has
        // checked the field.
        ChosenYear = ok ? year : Scan.CommonStartYear;
        ChosenSeriesNo = UpDown1->value();
        // 5.-7.
        const std::string caption = mode == 3 ? ComboBox1->currentText().toStdString()
                                              : ComboBox2->currentText().toStdString();
        // The first entry of ReportLines is a blank that the memo leaves out later.
        ReportLines.assign(1, std::string());
        addLine(AutomationHeaderLine(mode, ChosenYear, ChosenSeriesNo, caption));
        const bool merging = CBMergeF1->isChecked();
        // One-to-one and ln count only with merging, and ln only for ratios.
        const bool oneToOne = merging && CB1to1_3->isChecked();
        const bool ln = merging && CheckBox2->isChecked() && relation() == 3;
        const std::vector<std::string> files = openFiles();
        // The comparative file is the one at position ActiveFileNo. In the usual merging it is
        // merged with every other file and is not a station itself.
        const std::string comparative =
            ActiveFileNo >= 1 && ActiveFileNo <= int32_t(files.size()) ? files[size_t(ActiveFileNo - 1)] : std::string();
        if (merging) {
            // The report names the relation it computes.
            ws.RelationKind = uint8_t(relation());
            addLine(AutomationMergeLine(relation(), ln, mode == 4,
                                        oneToOne ? MaskCaption(Affix_reference_series) : comparative));
        }
        addLine("");
        // 8.
        std::optional<BusyJob> job(std::in_place, this, windowTitle());
        ws.InteractiveRun = false;
        // Every value column of a file is a series while the run reads it.
        ws.ForceAllSeries = true;
        bool early = false;
        // The transposed output is written only in series mode with its box checked. It reads
        // every file itself and gathers nothing per station.
        if (mode == 2 && CheckBoxTranspose->isChecked()) {
            // 9.
            if (!transposedOutput(*job)) {
                ws.Interrupted = true;
                early = true;
            }
        } else {
            // 10.
            std::vector<QPointer<QMdiSubWindow>> before;
            if (QMdiArea* area = DocumentArea())
                for (QMdiSubWindow* sub : area->subWindowList()) before.emplace_back(sub);
            MarkDynMemoryBegin();
            ws.AutomationRunning = true;
            // 11.
            for (int32_t k = 1; k <= FileCount && k <= int32_t(files.size()); ++k) {
                FileName = files[size_t(k - 1)];
                bool opened = openThroughFrame(FileName);
                std::string memory;
                MemoryInfoText(memory);
                ShowStatusText("Press ESC to interrupt ...   " + memory);
                // Unlike a locked result, an interrupt does not set early: the report gets an
                // "interrupted" note and is still finished under its item's name below.
                if (!job->step()) {
                    addLine("");
                    addLine(" ... interrupted! ");
                    addLine("");
                    ws.Interrupted = true;
                    break;
                }
                std::vector<std::string> references;
                bool single = true;
                if (merging) {
                    single = false;
                    std::string pattern;
                    // The one-to-one reference is derived from the station's own name through the
                    // reference affix. In the usual merging the comparative file is itself only
                    // noted in the report, and the windows of its pass are freed.
                    if (oneToOne) {
                        pattern = OneToOneReference(FileName, Affix_reference_series, platform::desktop().currentDir());
                    } else {
                        pattern = comparative;
                        if (k == ActiveFileNo) {
                            addLine(FileNameOnly(FileName) + ":  Comparative File ");
                            freeWindowsSince(before);
                            continue;
                        }
                    }
                    // A pattern with '?' or '*' gives one pass for each matching file. No match
                    // gives one empty reference, so the missing-pair branch reports the station
                    // instead of passing over it silently.
                    if (pattern.find_first_of("?*") != std::string::npos) references = MatchingFiles(pattern);
                    else references.push_back(pattern);
                    if (references.empty()) references.push_back(std::string());
                }
                // A file that is not merged has one pass; a merged one has one pass per reference.
                const size_t passes = single ? 1 : references.size();
                for (size_t r = 0; r < passes; ++r) {
                    if (!single) {
                        // The station is the second file of the pair and the reference the first.
                        // A pair with a missing file is written to the report, counted as skipped
                        // and logged with the writer.
                        ws.PairSecondFile = FileName;
                        ws.PairFirstFile = references[r];
                        if (!FileExists(ws.PairFirstFile) || !FileExists(ws.PairSecondFile)) {
                            addLine(MissingPairReportLine(ws.PairFirstFile, ws.PairSecondFile));
                            ++AutomationSkippedFiles();
                            ReportErrorAbout(FileName, false, "RadyZjistiForm.BtnOKClick",
                                             MissingPairLogLine(ws.PairFirstFile, ws.PairSecondFile, writer));
                            addLine("");
                            continue;
                        }
                        // The data in hand are freed before the merge, so the merged series do not
                        // mix with those of the file opened above.
                        ws.FreeData();
                        ws.SeriesCount = 0;
                        if (ws.CurrentFileName.empty()) ws.CurrentFileName = FileName;
                        opened = SlucSoubory(ws.CurrentSeries, ws.SeriesList, ws);
                        // The merged data get the "> Merged  series:" name, which openFiles leaves
                        // out of the file list.
                        ws.CurrentFileName = "> Merged  series: " + FileNameOnly(ws.PairFirstFile) + ", " +
                                             FileNameOnly(ws.PairSecondFile);
                        // For example, ratios give a mode of 3 plus the kind's offset.
                        ws.SeriesMode = uint8_t(relation() + periodOffset(ws));
                        // The statistics of all series report the pair
                        // itself, as the batch does.
                        const bool keepsPairs =
                            mode == 4 || (mode == 3 && AutomationItemKeepsPairs(1, ComboBox1->currentIndex() + 1));
                        if (opened && !keepsPairs) {
                            DifPomery(ln, ws);
                        } else if (opened && ln) {
                            for (Series& s : ws.SeriesList) {
                                if (s) AdjustFrontu(false, 50, 0, 0.0, 0.0, s, ws);
                            }
                            if (ws.SeriesCount == 0 && ws.CurrentSeries)
                                AdjustFrontu(false, 50, 0, 0.0, 0.0, ws.CurrentSeries, ws);
                            ws.SeriesMode = uint8_t(2 + periodOffset(ws));
                        }
                    }
                    // The log line says whether the file could not be opened or the pair could not
                    // be merged, and the file is counted as skipped.
                    if (!opened) {
                        // Nothing of the previous file may be gathered as this one's.
                        addLine("Files not open: " + ws.CurrentFileName + " " + ws.PairFirstFile + " " +
                                ws.PairSecondFile);
                        ++AutomationSkippedFiles();
                        ReportErrorAbout(FileName, false, "RadyZjistiForm.BtnOKClick",
                                         std::string(single ? " File not opened" : " Files not merged") +
                                             " - left out of item " + writer + " ");
                        ws.FreeData();
                        ws.SeriesCount = 0;
                        continue;
                    }
                    ShowStatusText("Press ESC to interrupt ...   ");
                    // The station as it was opened: the item's command may
                    // change the names in ws.
                    const std::string station = single ? FileName : ws.PairSecondFile;
                    bool locked = false;
                    // A locked result leaves the passes at once, and early then stops the loop
                    // over the files.
                    std::string lineText = gather(mode, locked);
                    if (locked) {
                        early = true;
                        break;
                    }
                    const int item = (mode == 3 ? ComboBox1->currentIndex() + 1 : 0);
                    const int list = mode == 3 ? 1 : 2;
                    const int number = (mode == 3 ? ComboBox1 : ComboBox2)->currentIndex() + 1;
                    // Only list items can give a no-result line. The station is logged and counted
                    // as skipped, but its line is still written to the report.
                    const std::string noResult = mode >= 3 ? AutomationNoResultLine(ws, list, number, station, automationSeasonal) : "";
                    if (!noResult.empty()) {
                        // The station is not dropped, nor given numbers that
                        // are not about its data, without a word.
                        ReportErrorAbout(station, false, "RadyZjistiForm.BtnOKClick", noResult);
                        ++AutomationSkippedFiles();
                    }
                    // The year and the series of modes 1 and 2 and the
                    // characteristics name the period in calendar years (of
                    // the dates, for date files), as the batch mode does, so
                    // that both write the same report.
                    const std::string& prefixFile = station;
                    // Modes 1 and 2 and the characteristic items get the station and period
                    // prefix, taken from the first series of the data in hand.
                    if (mode <= 2 || IsCharacteristicItem(1, item))
                        lineText = AutomationLinePrefix(prefixFile, FirstWorkspaceSeries(ws), ws) + lineText;
                    addLine(lineText);
                }
                // The windows are freed after every file, and also after a locked result, before
                // the loop stops.
                freeWindowsSince(before);
                if (early) break;
            }
            job.reset();
            // A locked result finishes the report under the base name, says why, and leaves the
            // window open in the report state. The file in hand is not reopened.
            if (early) {
                endEarly(wasInteractive, writer);
                tell("RadyZjistiForm.BtnOKClick", " Cannot work with more than one series with missing values ");
                running_ = false;
                MayFree = true;
                ShowChoosingControls(false);
                return;
            }
            // 12.
            if (mode == 3 && ComboBox1->currentIndex() == 5) addLine(SpearmanLegend, false);
            // After the loop the workspace is back in single-series mode, 1 plus the kind's
            // offset.
            ws.SeriesMode = uint8_t(1 + periodOffset(ws));
        }
        job.reset();
        if (early) {
            // Esc in the transposed output: the lines so far stay on disk.
            endEarly(wasInteractive, writer);
            running_ = false;
            MayFree = true;
            // The window closes here, as it does after Esc in the scan.
            BitBtn2Click();
            return;
        }
        // 13. The file in hand is read again as every other command sees it.
        ws.InteractiveRun = wasInteractive;
        ws.ForceAllSeries = false;
        // The mode is set to the relation before the start file is reopened; when that file is
        // gone, RefreshController brings the mode into line with the data in hand.
        ws.SeriesMode = uint8_t(relation() + periodOffset(ws));
        if (FileExists(StartFileName)) openThroughFrame(StartFileName);
        else RefreshController();
        // The memo is the report without its leading blank, followed by three blank lines. The
        // saved-to line is inserted before the last two of them: L1, L2 becomes L1, L2, "", Saved,
        // "", "".
        std::vector<std::string> memo(ReportLines.begin() + 1, ReportLines.end());
        memo.insert(memo.end(), 3, std::string());
        // 14.
        std::string suffix = ResultSuffix;
        // The seasonal "s" is added only to an item that has a suffix.
        if (!suffix.empty() && automationSeasonal) suffix += "s";
        reportFile = AutomationReportPath(platform::desktop().currentDir(), "SaveResults" + suffix + ".txt");
        // Finish returns an empty path when the report could not be written, and FailureReason
        // then says why.
        reportPath_ = report_.Finish(suffix, writer, names, log);
        flushLog();
        if (reportPath_.empty() && wasInteractive)
            platform::ShowWarning(" The report could not be written: " + report_.FailureReason() + " ");
        // 15.
        memo.insert(memo.end() - 2, reportPath_.empty() ? " Not saved: " + report_.FailureReason() + " "
                                                        : " Saved to " + reportPath_);
        // A file of the report's name that is open as data was kept, and the
        // report took another name: the user is told which was kept.
        const std::string wanted = "SaveResults" + suffix + ".txt";
        // A saved name different from the wanted one means an open data file of that name was
        // kept.
        if (!reportPath_.empty() && FileNameOnly(reportPath_) != wanted)
            memo.insert(memo.end() - 2, " (\"" + wanted + "\" is an open data file and was not written over)");
        PlaySignal(2);
        // A blank first line is put at the top, and MemoLines skips it.
        memo.insert(memo.begin(), std::string());
        QStringList text;
        for (const std::string& l : memo) text << qs(l);
        Memo1->setPlainText(text.join('\n'));
        setWindowTitle(QString(Caption) + "- Report");
        Memo1->document()->setModified(false);
        // The lines now live in the memo, so ReportLines is emptied.
        ReportLines.clear();
        ws.AutomationRunning = false;
        ws.ForceAllSeries = false;
    } catch (const std::exception& e) {
        ws.InteractiveRun = wasInteractive;
        ws.AutomationRunning = false;
        ws.ForceAllSeries = false;
        ReportException(true, "RadyZjistiForm.BtnOKClick", e);
    }
    // 17.
    ws.InteractiveRun = wasInteractive;
    showNormal();
    SavedActiveFileNo = ActiveFileNo;
    ActiveFileNo = 0;
    MayFree = true;
    StoreAutomationChoices();
    ShowChoosingControls(false);
    Button1->setFocus();
    report_.Close();
    running_ = false;
    // The memo shows every line of the report, however long: there is no
    // cut output to warn about.
}

// The first memo line is the blank put at the top after the run, so reading starts at the second
// line.
std::vector<std::string> TRadyZjistiForm1::MemoLines() const {
    std::vector<std::string> lines;
    const QStringList all = Memo1->toPlainText().split('\n');
    for (int i = 1; i < all.size(); ++i) lines.push_back(all[i].toStdString());
    return lines;
}

// Asks about the open data first, then puts back the stored choices and the choosing controls,
// rebuilds through FormCreate and scans again without a batch run. FormCreate selects the first
// entry of each list, so the entries of the last run are selected again afterwards.
void TRadyZjistiForm1::Button1Click() {
    // The scan reads every open file in place of the open data.
    if (!AskBeforeReplacingOpenData()) return;
    applyChoices();
    ActiveFileNo = SavedActiveFileNo;
    ShowChoosingControls(true);
    GroupBox1->setEnabled(true);
    FormCreate();
    UtvRadyGo(false);
    showNormal();
    if (ChosenItem1 < ComboBox1->count()) ComboBox1->setCurrentIndex(ChosenItem1);
    if (ChosenItem2 < ComboBox2->count()) ComboBox2->setCurrentIndex(ChosenItem2);
}

// The dialog is shown again until the name is not an open data file, or until it is cancelled. A
// name without a dot gets ".txt". An existing file needs confirmation, and the memo is written
// with "\n" after every line.
void TRadyZjistiForm1::BitBtnSaveClick() {
    platform::FileDialogRequest request;
    request.title = "Save As";
    request.filter = "Text files (*.txt);;All files (*)";
    request.initialDir = platform::desktop().currentDir();
    request.initialName = "Results.txt";
    request.defaultSuffix = "txt";
    std::string name;
    for (;;) {
        if (!platform::desktop().saveFileDlg(request, name) || name.empty()) return;
        if (FileNameOnly(name).find('.') == std::string::npos) name += ".txt";
        // The results never replace a file the user has open.
        if (!IsOpenFile(ProgramWorkspace(), name)) break;
        platform::MessageDlg(platform::DlgKind::Warning, ResultFileRefusalText(name), platform::Buttons::OK);
    }
    if (FileExists(name)) {
        const auto answer = platform::MessageDlg(platform::DlgKind::Confirmation,
                                                 " File \"" + FileNameOnly(name) + "\" already exists; \r  Overwrite ? ",
                                                 platform::Buttons::OKCancel);
        if (answer != platform::Answer::OK) return;
    }
    try {
        std::string text;
        for (const QString& l : Memo1->toPlainText().split('\n')) text += l.toStdString() + "\n";
        WriteFileAtomically(name, text);
    } catch (const std::exception& e) {
        ReportException(true, "RadyZjistiForm.BitBtnSaveClick", e);
    }
}

// The edit form gets a leading empty line and then every memo line. It is closed when this window
// is destroyed, and the QPointer leaves a form that was closed earlier alone.
void TRadyZjistiForm1::ShowREsultsClick() {
    try {
        std::vector<std::string> lines{std::string()};
        for (const QString& l : Memo1->toPlainText().split('\n')) lines.push_back(l.toStdString());
        TEditForm* form = ShowResultText(" Results for all open files: ", lines);
        if (!form) return;
        form->resize(400, 450);
        QPointer<TEditForm> guarded(form);
        connect(this, &QObject::destroyed, form, [guarded] {
            if (guarded) guarded->close();
        });
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

// MayFree is set so that closeEvent lets the window go. A run in progress still keeps it open.
void TRadyZjistiForm1::BitBtn2Click() {
    MayFree = true;
    close();
}

// Runs once, because destroyed_ is shared with the destructor. SeriesMode is rebuilt from
// RelationKind plus the offset, and UseDifferences follows Use_Series: for example, RelationKind 3
// gives UseDifferences false and a mode of 3 plus the offset. The file at position ActiveFileNo is
// then reopened quietly.
void TRadyZjistiForm1::formDestroy() {
    Workspace& ws = ProgramWorkspace();
    if (destroyed_) return;
    destroyed_ = true;
    ws.ForceAllSeries = false;
    StoreAutomationChoices();
    ws.SeriesMode = ws.RelationKind;
    if (Use_Series == 3) ws.UseDifferences = false;
    if (Use_Series == 2) ws.UseDifferences = true;
    ws.SeriesMode = uint8_t(ws.SeriesMode + periodOffset(ws));
    const std::vector<std::string> files = openFiles();
    if (ActiveFileNo >= 1 && ActiveFileNo <= int32_t(files.size()) && FileExists(files[size_t(ActiveFileNo - 1)])) {
        ws.QuietLoad = true;
        openThroughFrame(files[size_t(ActiveFileNo - 1)]);
        ws.QuietLoad = false;
    } else {
        // The mode set above must match the data in hand: the controller
        // normalises it (a single file back to its single mode).
        RefreshController();
    }
}

// The relation toggles only while Panel1 is enabled, which ShowChoosingControls allows in the
// choosing state alone. A click on the label or the panel is used up either way.
bool TRadyZjistiForm1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == LabDifRatio || watched == Panel1) && event->type() == QEvent::MouseButtonRelease) {
        if (Panel1->isEnabled()) LabDifRatioClick();
        return true;
    }
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo1->selectAll();
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

// Once the scan or run is over, formDestroy restores the workspace and the default close follows;
// with WA_DeleteOnClose that deletes the window.
void TRadyZjistiForm1::closeEvent(QCloseEvent* event) {
    if (!MayFree || running_) {
        // Until its scan or run has ended the window only gets out of the way.
        event->ignore();
        showMinimized();
        return;
    }
    formDestroy();
    QMdiSubWindow::closeEvent(event);
}

// Entry of the feature. The seasonal choice is read once here for the whole window. The window is
// created and filled, and it scans; in batch it runs and closes, and it is then deleted at once. w
// is a QPointer, so the checks see a window that is already gone as null.
void RadyZjisti(bool batch) {
    QPointer<TRadyZjistiForm1> w;
    // The scan reads every open file in place of the open data: modified
    // data are asked about once, before; kept data keep the window shut.
    if (!batch && !AskBeforeReplacingOpenData()) return;
    automationSeasonal = SeasonalAggregatesChosen();
    try {
        w = new TRadyZjistiForm1();
        RadyZjistiForm1 = w;
        AddDocumentWindow(w);
        w->FormCreate();
        w->show();
        w->UtvRadyGo(batch);
        if (w && !batch) w->showNormal();
    } catch (const std::exception& e) {
        ReportException(true, "RadyZjistiForm.RadyZjisti", e);
    }
    // A batch window has closed itself; it is freed now, not when an event
    // loop runs some day.
    if (batch && w) delete w.data();
}

// The menu item runs the feature interactively, so the window stays open for a choice.
void SelFromFiles1Click() { RadyZjisti(false); }

// gather runs list items by command name through RunCommand. "SelFromFiles1" is the menu's name
// for this window.
void RegisterAutomationCommands() {
    RegisterCommand("SelFromFiles1", [] { SelFromFiles1Click(); });
    // The Vincent test of all models over all series has no menu item: the
    // automation's second list reaches it by this name.
    RegisterCommand("VincentTestAutomation", [] { Vincent(100); });
}
