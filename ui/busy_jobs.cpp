#include "ui/busy_jobs.h"

#include "core/workspace.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <vector>

bool EscKeyFilter::EscBusy = false;

// The status line is the frame's; busy_jobs only needs this one call.
void ShowFrameStatusText(const std::string& text);

namespace {
struct Entry {
    int id;
    QPointer<QWidget> window;
    bool hasWindow;
    QString caption;
    int tag;
};

std::vector<Entry>& registry() {
    static std::vector<Entry> r;
    return r;
}

int nextId = 1;

Entry* find(int id) {
    for (auto& e : registry())
        if (e.id == id) return &e;
    return nullptr;
}

// The window itself or the sub-window frame around it.
bool sameWindow(const QWidget* a, const QWidget* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(a); sub && sub->widget() == b) return true;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(b); sub && sub->widget() == a) return true;
    return false;
}
} // namespace

BusyJob::BusyJob(QWidget* window, const QString& caption) : id_(nextId++) {
    QString text = caption;
    if (text.isEmpty() && window) text = window->windowTitle();
    registry().push_back(Entry{id_, window, window != nullptr, text, BusyTag});
    if (window) window->setProperty("Tag", BusyTag);
}

BusyJob::~BusyJob() {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (it->id == id_) {
            if (it->window) it->window->setProperty("Tag", 0);
            r.erase(it);
            break;
        }
    }
}

bool BusyJob::step() {
    platform::desktop().processEvents();
    return !interrupted();
}

bool BusyJob::interrupted() const { return tag() == InterruptTag; }

int BusyJob::tag() const {
    const Entry* e = find(id_);
    return e ? e->tag : 0;
}

bool AnyJobBusy() { return !registry().empty(); }

bool AnyJobRunning() {
    for (const auto& e : registry())
        if (e.tag == BusyTag && (!e.hasWindow || e.window)) return true;
    return false;
}

int WindowTag(const QWidget* window) {
    for (const auto& e : registry())
        if (e.window && sameWindow(e.window, window)) return e.tag;
    return 0;
}

bool WindowIsBusy(const QWidget* window) { return WindowTag(window) != 0; }

bool RefuseWhileBusy() {
    if (!AnyJobBusy()) return false;
    platform::desktop().beep();
    ShowFrameStatusText("Press ESC to interrupt ...");
    return true;
}

void AskToInterruptBusyJob() {
    auto& r = registry();
    // The most recent job that still runs (a job whose window went away is
    // skipped: nothing can be asked about it).
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
        if (it->hasWindow && !it->window) continue;
        if (it->tag != BusyTag) continue;
        const int id = it->id;
        const std::string caption = it->caption.toStdString();
        auto answer = platform::MessageDlg(platform::DlgKind::Confirmation,
                                           "Terminate the process? \r" + caption,
                                           platform::Buttons::YesNo);
        // The question let the event loop run: the entry may have gone.
        if (Entry* e = find(id); e && answer == platform::Answer::Yes) {
            e->tag = InterruptTag;
            if (e->window) e->window->setProperty("Tag", InterruptTag);
        }
        return;
    }
}

bool EscKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) {
            if (WindowIsBusy(w)) {
                // Its job still reads the window's data: it closes after the
                // job ends, or after Esc stops it.
                event->ignore();
                RefuseWhileBusy();
                return true;
            }
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    // In a modal dialog Esc keeps its meaning (Cancel, No).
    if (QApplication::activeModalWidget()) return false;
    // An open menu closes on Esc; a Space would choose its item.
    if (QApplication::activePopupWidget()) return false;
    if (EscBusy) return true;
    // Without a running job Esc keeps its meaning everywhere: turned into a
    // Space it would toggle the focused check box or press the focused
    // button (re-reading or closing files).
    if (!AnyJobRunning()) return false;
    EscBusy = true;
    AskToInterruptBusyJob();
    EscBusy = false;
    return true;
}

void InstallEscKeyFilter() {
    static EscKeyFilter* filter = nullptr;
    if (filter) return;
    filter = new EscKeyFilter(qApp);
    qApp->installEventFilter(filter);
}
