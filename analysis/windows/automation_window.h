#pragma once
// The automation window: gathers one characteristic or one test result from
// every file the series controller holds open, one report line per file,
// written at once to "SaveResults.txt" in the current directory, which takes
// the item's name at the end of the run. Opened from the Tools menu (the
// user chooses and presses OK) or by the batch mode (it scans, runs the
// preselected item and frees itself).
//
// Items whose test is not built yet (their frame command has no handler)
// are disabled in the lists and refused; they turn on by themselves once
// their tool registers its command.

#include "analysis/automation.h"
#include "analysis/automation_report.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QFrame;

class TRadyZjistiForm1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TRadyZjistiForm1(QWidget* parent = nullptr);
    ~TRadyZjistiForm1() override;

    // Creation steps (also run again by Refresh).
    void FormCreate();
    // The scan of all open files; with batch it runs the chosen item and
    // closes the window.
    void UtvRadyGo(bool batch);
    // The run over all scanned files.
    void BitBtn1OKClick();
    void StoreAutomationChoices();
    void ShowChoosingControls(bool choosing);

    void RBYear1Click();
    void CBMergeF1Click();
    void CB1to1_3Click();
    void LabDifRatioClick();
    void BitBtn1Click();   // "&Define"
    void Button1Click();   // "Re&fresh"
    void BitBtnSaveClick();
    void ShowREsultsClick();
    void BitBtn2Click();   // "&Close"

    // 1 "Certain &Year", 2 "Certain S&eries", 3 first list, 4 second list.
    int GatherMode() const;
    // The report lines as shown (without the empty line 0).
    std::vector<std::string> MemoLines() const;
    // Where the last run's report ended up.
    const std::string& ReportPath() const { return reportPath_; }

    bool MayFree = false;
    bool ScanDone = false;
    uint8_t ChosenItem1 = 0, ChosenItem2 = 0;
    AutomationScan Scan;
    int32_t ChosenYear = 0;
    int32_t ChosenSeriesNo = 1;
    int32_t FileCount = 0;
    int32_t ActiveFileNo = 0;
    int32_t SavedActiveFileNo = 0;
    std::string FileName;
    std::string StartFileName;
    std::string ResultSuffix;
    std::vector<std::string> ReportLines;

    QLabel* NumberFileLabel5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* LabelCSY = nullptr;
    QLabel* LabelCEY = nullptr;
    QLabel* LabelCN = nullptr;
    QLabel* LabelWSY = nullptr;
    QLabel* LabelWEY = nullptr;
    QLabel* LabelWN = nullptr;
    QLabel* Label_nespocteno = nullptr;
    QWidget* CountsPanel = nullptr;
    QCheckBox* CBMergeF1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* LabDifRatio = nullptr;
    QCheckBox* CheckBox2 = nullptr;  // "ln"
    QCheckBox* CB1to1_3 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "&Define"
    QLabel* LabCompFile = nullptr;
    QLabel* LabNameCompFile = nullptr;
    QLabel* LabelReferFiles = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RBYear1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RBSer2 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QCheckBox* CheckBoxTranspose = nullptr;
    QRadioButton* RBOther3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QRadioButton* RBHom4 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn1OK = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QLabel* Label19 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ShowREsults = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillLists();
    void applyChoices();
    void showScan();
    bool itemAvailable(int list, int item) const;
    // Adds a line to the shown report and writes it to the report file.
    void addLine(const std::string& line, bool write = true);
    // Whether the report is also kept for the memo: not in a batch, which
    // nobody reads on the screen and whose report may be of any length.
    bool keepReport_ = true;
    // One file (or pair) of the run: the value part of its line.
    std::string gather(int mode, bool& locked);
    void freeWindowsSince(const std::vector<QPointer<QMdiSubWindow>>& before);
    bool transposedOutput(class BusyJob& job);
    // The closing steps of a run that ended early (the lock of missing values,
    // Esc in the transposed output).
    void endEarly(bool wasInteractive, const std::string& writer);
    void formDestroy();

    AutomationReportFile report_;
    std::string reportPath_;
    bool destroyed_ = false;
    bool running_ = false;
};

// The last automation window created (null when none is open).
extern QPointer<TRadyZjistiForm1> RadyZjistiForm1;

// Creates the window over all open files: with batch it scans, runs the
// chosen item (Set_Automatize) and frees itself at once.
void RadyZjisti(bool batch);
// Tools, "Automation - &Gather from All Files ...".
void SelFromFiles1Click();
// Opens a data file through the frame with the seasonal aggregates switched
// as given: every file of an automation is read alike, also after a file
// without seasons (an annual file) turned the controller's box off.
bool OpenForAutomation(std::string name, bool seasonal);
// Whether an item can run now: its test's command is registered (and, for
// the second list, files are merged).
bool AutomationItemAvailable(int list, int item);

void RegisterAutomationCommands();
