#pragma once
// The main frame: a multiple-document window that owns the shared run-time
// objects, reads the settings at start-up, checks the installation, asks the
// exit question and writes the settings and the run log at the end.

#include "core/workspace.h"
#include "ui/app_link.h"

#include <QFont>
#include <QMainWindow>

#include <string>

class QMdiArea;
class QMenu;
class QAction;
class QCloseEvent;
class QTimer;
class QMdiSubWindow;
class TStatusPanels;
class QMimeData;
class QResizeEvent;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QDockWidget;
class QPushButton;
class QToolBar;
class QVideoWidget;

class TFrameForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrameForm1(QWidget* parent = nullptr);
    ~TFrameForm1() override;

    // Start-up sequence; called by the constructor.
    void NaVzniku();
    // Shut-down sequence; runs once, from the destructor at the latest.
    void NaDestroy();
    // The exit question; canClose receives the answer.
    void FormCloseQuery(bool& canClose);
    // File, Exit.
    void EXit1Click();
    // Asks the application to end (the start-up check).
    void VyskocVen();

    QMdiArea* mdiArea() const { return mdi_; }
    QFont& graphFont() { return GraphFont(); }
    // The font of text windows: fixed pitch, so that the columns of reports
    // and data files line up.
    const QFont& documentFont() const { return DocumentFont(); }

    // The frame's fields shared with the controller and status bar.
    bool ControllerReady = false;
    bool HintUpdateSuppressed = false;

    // Menu roots that later windows and commands attach to.
    QMenu* fileMenu() const { return fileMenu_; }

    // Enables the menus, tool bar and popup by the state of the open data.
    void UpdateMenus();
    // The one entry of every open of a data file; the name may be changed
    // (a name cut after ".TXT", or emptied when the file does not exist).
    bool OpenDataFile(std::string& fileName);
    void Open1Click();
    void New1Click();
    void Edit1Click();
    void Close1Click();
    void CloseAll2Click();
    void Save1Click();
    void Nsoub1Click();
    void Nsoub2Click();
    void SetcurrentdirectorytoHomeData1Click();
    void UpdateRecentFilesMenu();
    // Closes every child window except the series controller.
    void CloseAll1Click();
    // A non-empty text replaces status panel 0.
    void ShowStatusText(const std::string& text);
    // The hint handler (also run when the frame is idle).
    void UpdateStatusBar();
    TStatusPanels* statusPanels() const { return status_; }
    // Docks the series controller at the bottom right of the document area;
    // a minimised controller is restored first, or left alone when
    // restoreMinimised is false.
    void DockController(bool restoreMinimised = true);
    // Takes the frame's shortcuts off a document window's system menu.
    void StripFrameShortcuts(QMdiSubWindow* sub);
    QMenu* popupMenu() const { return popup_; }
    // Opens the files of a drop from the file manager (the handler of drops
    // on the frame and on its document area).
    void DropFiles(const QMimeData* data);
    void setPopupMenu(QMenu* popup) { popup_ = popup; }

    // The media player: a sound, MIDI or video file from "&Open ...". The
    // player shows only Play, Pause and Stop; "&Close Media" (BitBtn1) and,
    // for a video, the display panel come with it.
    void OpenMedia(const std::string& fileName);
    void BitBtn1Click();
    QToolBar* mediaPlayer() const { return mediaBar_; }
    QPushButton* closeMediaButton() const { return closeMedia_; }
    QDockWidget* displayPanel() const { return display_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    void placeWindow();
    void keepOnScreen();
    bool checkInstallation();
    bool acceptsDrop(const QMimeData* data) const;
    void buildMediaPlayer();

    QMdiArea* mdi_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* popup_ = nullptr;
    TStatusPanels* status_ = nullptr;
    QTimer* idle_ = nullptr;
    QToolBar* mediaBar_ = nullptr;
    QAction* closeMediaHolder_ = nullptr;
    QPushButton* closeMedia_ = nullptr;
    QDockWidget* display_ = nullptr;
    QVideoWidget* video_ = nullptr;
    bool destroyed_ = false;
    bool docking_ = false;
};

// Installs the frame's side of the kit's application link (ui/app_link.h).
void InstallFrameLink();

// The frame instance for the whole run (null before and after).
extern TFrameForm1* FrameForm1;
