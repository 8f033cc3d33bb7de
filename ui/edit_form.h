#pragma once
// The results text window: one child window of the frame per report or
// edited file, with a memo, an optional strip of series tabs and an Edit
// menu (clipboard, font, colours, justify, word wrap, find and replace,
// save as, close). It frees itself when closed.
//
// Producers:
//   - a report: ShowResultText(caption, lines) opens a window in the frame's
//     document area, sized EditStatW x EditStatH, memo unmodified;
//   - a data file to view and edit: OpenFileEditor(fileName) opens a window
//     captioned " Edit  " + file name showing the file's lines;
//   - anything else: create a TEditForm, fill Memo(), setWindowTitle(), and
//     call FinishReport() (size and unmodified) before showing it.
// Only windows that edit a data file (caption beginning with " Edit", such as
// " Edit  " + name and " Edit New File") ask before closing a modified memo,
// and only they make the saved file the active data file. A saved report
// stays a report.

#include "core/workspace.h"

#include <QMdiSubWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;
class QTextEdit;

class TEditForm : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // The file the window shows or edits (CurrentFileName at creation).
    std::string EditedFile;
    // 0 from creation, 1 from the first activation on.
    bool Activated = false;

    QTextEdit* Memo() const { return memo_; }
    QTabBar* TabSet() const { return tabs_; }
    QMenu* EditMenu() const { return editMenu_; }
    QMenu* FileMenu() const { return fileMenu_; }

    // Memo content as lines, and replacing it by lines.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    // Loads a text file into the memo and records it as EditedFile.
    bool LoadFile(const std::string& fileName);
    // Size EditStatW x EditStatH, memo at its top and unmodified.
    void FinishReport();
    bool Modified() const;
    void SetModified(bool modified);

    // True for a window that edits a data file (its caption began with
    // " Edit" at some time): it asks before closing a modified memo, and Save
    // As makes the saved file the active data file.
    bool EditsDataFile() const { return dataEditor_; }

    // Shows the series tabs: labels as given, the tab `selected` (0-based)
    // chosen. The tab strip's change handler is NaEditTabs.
    void ShowSeriesTabs(const std::vector<std::string>& labels, int selected);
    // Fills the memo with the characteristics of series tab + 1. Until the
    // statistics reports are wired in, the handler set here does the filling.
    void NaEditTabs(int tab);
    std::function<void(TEditForm&, int)> FillSeriesTab;

    // Menu commands (public so that the frame can route its shortcuts and
    // tests can drive them).
    void FindDialog1Click();  // "Find ..."
    void FindNext1Click();    // "Find &Next" (F3)
    void Replace1Click();     // "Replace ..."
    bool SaveAs1Click();      // "Sa&ve Edit ..."; true when a file was written
    void Print1Click();       // "&Print ..."
    void Font1Click();
    void FontColor1Click();
    void BackColor1Click();
    void SetJustify(Qt::Alignment alignment);
    void SetWordWrap(bool wrap);
    void NaActivate();        // first activation

    // Search state, readable by tests.
    bool FindNext();
    int SearchCursor() const { return searchCursor_; }

    // Names of the program's own forms run through the platform seam.
    static constexpr const char* FindFormName = "EditFind";
    static constexpr const char* ReplaceFormName = "EditReplace";

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    void buildMenus();
    void placeMenus();
    void prepareSearch(const QString& findText, bool matchCase);
    bool replaceNext(const QString& replacement);
    void notFound() const;
    void closeQuery(bool& canClose);
    void updateCaptionKind();
    void setFrameSaveEnabled(bool enabled);

    QWidget* body_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    // What of the File menu is this window's own (printing the text): it joins
    // the frame's File menu while the window is active.
    QMenu* ownFileItems_ = nullptr;
    QTextEdit* memo_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QAction* left_ = nullptr;
    QAction* right_ = nullptr;
    QAction* center_ = nullptr;
    QAction* wrap_ = nullptr;
    bool dataEditor_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool adjustingSize_ = false;

    // Find and replace: a copy of the memo text (upper case unless the
    // search matches case), the cursor, and the texts.
    QString buffer_;
    int searchCursor_ = 0;
    QString findText_;
    QString replaceText_;
    bool matchCase_ = false;
};

// Opens a report window in the frame's document area (or as a window of its
// own when there is no frame): caption, lines, size EditStatW x EditStatH,
// memo unmodified, shown. The window frees itself when closed.
TEditForm* ShowResultText(const std::string& caption, const std::vector<std::string>& lines);

// Opens a window that edits a data file: caption " Edit  " + file name, the
// file's lines, EditedFile the full name. Null when the file cannot be read.
TEditForm* OpenFileEditor(const std::string& fileName);

// Opens the empty editor of a new data file (caption " Edit New File"): the
// user types the file and saves it with "Sa&ve Edit ...", which makes it the
// active data file.
TEditForm* OpenNewFileEditor();

// Called after a data-file window saved its memo under `name`; the series
// controller makes that file the active data file (ZmenComboBox). Tests
// replace it to observe the call.
extern std::function<void(const std::string& name)> ReloadSavedDataFile;
