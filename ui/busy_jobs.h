#pragma once
// Long jobs and the Esc key. A window that runs a long loop holds a BusyJob
// for the length of the loop: the job is registered with the window's tag at
// BusyTag, step() lets the event loop run and tells the loop whether to go
// on. Esc (outside modal dialogs) asks "Terminate the process?" for the most
// recent busy job; Yes sets its tag to InterruptTag and the next step()
// returns false.
//
// While a job runs, the event loop lets the user reach the menus. Commands
// that would free data the job still reads (closing its window, closing
// files, opening files) ask RefuseWhileBusy() first and do nothing while a
// job is registered.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

constexpr int BusyTag = 999;
constexpr int InterruptTag = 555;

class BusyJob {
public:
    // window may be null (a job without a window of its own, such as the
    // multi-open loop); caption is what the Esc question names.
    explicit BusyJob(QWidget* window, const QString& caption = QString());
    ~BusyJob();
    BusyJob(const BusyJob&) = delete;
    BusyJob& operator=(const BusyJob&) = delete;

    // Lets pending events run; false once the user asked to stop the job.
    bool step();
    bool interrupted() const;
    int tag() const;

private:
    int id_;
};

// True while any job is registered.
bool AnyJobBusy();
// True while a registered job has not been asked to stop yet.
bool AnyJobRunning();
// True when the window (or the window it sits in) runs a job.
bool WindowIsBusy(const QWidget* window);
// The tag a window carries: BusyTag, InterruptTag, or 0.
int WindowTag(const QWidget* window);
// Called by commands that would free data a job reads: true (and a beep and
// a status line) when the command must not run now.
bool RefuseWhileBusy();

// The Esc question for the most recent busy job (what the key filter does).
void AskToInterruptBusyJob();

// The application-wide filter: Esc outside modal dialogs and menus, while a
// job runs, asks about the job and goes no further; otherwise Esc keeps its
// meaning. Closing a busy window is refused. Installed once by the frame.
class EscKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Set while the Esc question is open, so that a second Esc does not ask
    // a second time.
    static bool EscBusy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void InstallEscKeyFilter();
