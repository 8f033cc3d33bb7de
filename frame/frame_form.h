#pragma once
// The main frame: a multiple-document window that owns the shared run-time
// objects, reads the settings at start-up, checks the installation, asks the
// exit question and writes the settings and the run log at the end.

#include <QFont>
#include <QMainWindow>

class QMdiArea;
class QMenu;
class QAction;
class QCloseEvent;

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
    QFont& graphFont() { return graphFont_; }

    // The frame's fields shared with the controller and status bar.
    bool ControllerReady = false;
    bool HintUpdateSuppressed = false;

    // Menu roots that later windows and commands attach to.
    QMenu* fileMenu() const { return fileMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMinimalMenus();
    void placeWindow();
    bool checkInstallation();

    QMdiArea* mdi_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QFont graphFont_;
    bool destroyed_ = false;
};

// The frame instance for the whole run (null before and after).
extern TFrameForm1* FrameForm1;
