#pragma once
// The series controller: the small always-present window that lists the open
// files, makes one of them the active data file, merges two files into a
// pair, and holds the analysis mode (single series, differences, ratios, all
// series of a file, seasonal aggregates). It is the only place that replaces
// the loaded data; every change ends in UpravFCForm, which normalises the
// mode and has the frame re-enable its menus.

#include "core/modes.h"
#include "core/paths.h"
#include "core/workspace.h"
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QToolButton;

class TFCForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TFCForm1(QWidget* parent = nullptr);
    ~TFCForm1() override;

    // Makes fileName the active data file; the reader's result. False also
    // when the user kept modified data (cancelled their save).
    bool VlozDoComboBoxu(std::string fileName);
    // Closes one open file (empty name, or a name not in the list: the
    // selected one). False when the user kept modified data.
    bool VyndejZComboBoxu(const std::string& fileName);
    // Closes all files. False when the user kept modified data.
    bool ZrusComboBox();
    // Replaces oldName by newName in the lists and opens newName. When
    // newName is not opened (the user kept modified data, the reader
    // refused it) the lists stay as they were and the result is false.
    bool ZmenComboBox(const std::string& oldName, const std::string& newName);
    // 1 next, -1 previous, 0 the same file again.
    void GotoFile(int step);
    // The central refresh after any change of the data or the mode.
    void UpravFCForm();
    // The labels of the open data (position, counts, missing values,
    // period, kind) after a change in place; nothing else is refreshed.
    void ShowDataLabels() { updateLabels(); }
    // Merges PairFirstFile and PairSecondFile into the merged entry.
    bool MergeTwoFiles();
    // The save question for modified data. True when the caller may go on
    // (saved, or the user said No); false when the user answered Yes and then
    // did not save (cancelled, or a name the writer refused): the data and
    // DataModified stay, and a message says that nothing was saved, where
    // the working copy is and that No goes on without saving. Escape or
    // closing the question keeps the data as well, without that message.
    bool AskSaveModified();
    // What every change of the open data asks first: an edit of the data
    // table still open is written into the data, then modified data are
    // offered for saving. False when the user kept them; the controller
    // then shows the data in memory again, as they were.
    bool AskBeforeReplacingData();
    // Adds a name to both lists unless present.
    void AddFileToList(const std::string& fileName);
    // Loads the entry selected in the full list.
    void ComboBox1OnChange();
    void RadioButtonX1OnClick();
    void RadioButtonX2OnClick();
    void CheckBox1Click();
    void CheckBox2Click();
    bool ReopenFile();
    // Applies the enabling that the frame's menus compute.
    void EnableSeriesOptions(bool single, bool mergedOfOneFile, bool noEffect, bool simple,
                             bool differences, bool ratios, bool seasonal, bool mergeEnabled);

    // The click handlers of the radio buttons and check boxes act only
    // while this is set; programmatic changes set it first.
    bool EventsEnabled = false;

    // The lists, for the frame and for tests.
    int fileCount() const;
    int selectedIndex() const;
    std::vector<std::string> fileNames() const;
    std::vector<std::string> displayNames() const;
    // The display form of a full name.
    static std::string DisplayName(const std::string& fullName);

    // Controls, by their names, for the frame and tests.
    QComboBox* ComboBoxFCa = nullptr;
    QComboBox* ComboBoxFCukaz = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2_mes_day = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* LabelMissing = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* LabelRoky = nullptr;
    QLabel* Label_AVGSUMMAXMIN = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The controller lives as long as the frame: it never closes.
    void closeEvent(QCloseEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    void buildControls();
    std::vector<std::string>& files() const;
    std::string fileAt(int index) const;
    void selectIndex(int index);
    // The combo boxes show the workspace's selection; showFiles also their
    // entries, after a change made to the list outside the controller.
    void showSelection();
    void showFiles();
    void removeAt(int index);
    void insertAt(int index, const std::string& fileName);
    void renameAt(int index, const std::string& fileName);
    int indexOf(const std::string& fullName) const;
    bool firstIsMerged() const;
    bool readActive();
    // The open data, out of the workspace while another file is read in
    // their place: put back unchanged when it is refused, freed when it
    // is read.
    struct HeldData;
    void holdData(HeldData& held);
    void putBack(HeldData& held);
    // Reads the active file while the data shown before are held.
    bool readHolding(HeldData& held);
    // The choices (mode buttons, check boxes) and the list entry of the
    // data in memory, after a change that the user or the reader refused.
    void showDataInMemory();
    std::string NothingSavedText() const;
    void rememberRecent(const std::string& fileName);
    void setGroupUnchecked(QButtonGroup* group);
    void updateLabels();

    // The entry whose data were loaded last (a refused change returns to it).
    int shownIndex_ = -1;
    // Set when the user kept modified data (a cancelled save): the command
    // that asked stops there.
    bool kept_ = false;
    // Set when the last answer to the save question saved the data.
    bool saved_ = false;
    // Set when the save question was answered No and the data it asked
    // about have not been replaced yet: a file refused in their place gives
    // them back with their mark (and their working copy).
    bool unsavedAfterNo_ = false;
    std::string adjustedAfterNo_;
    // The user's "Open all series" choice. The reader also marks a file of
    // more than two columns as all series; that mark must not decide how the
    // next file opens, so every plain read starts from this choice.
    bool allSeriesChosen_ = false;
    QButtonGroup* seriesGroup_ = nullptr;
    QButtonGroup* analyzingGroup_ = nullptr;
};

extern TFCForm1* FCForm1;

// Creates the controller inside the frame's document area.
TFCForm1* CreateSeriesController();

// The workspace's loaded data are freed: CurrentSeries and all SeriesList
// entries.
void FreeWorkspaceData();
