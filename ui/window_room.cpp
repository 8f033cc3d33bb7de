#include "ui/window_room.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace {

class RoomKeeper : public QObject {
public:
    static constexpr const char* Name = "WindowRoomKeeper";
    explicit RoomKeeper(QMdiArea* area) : QObject(area), viewport_(area->viewport()) {
        setObjectName(Name);
        viewport_->installEventFilter(this);
        for (QMdiSubWindow* sub : area->subWindowList()) sub->installEventFilter(this);
    }

protected:
    // Events come while the area is destroyed too (its viewport and windows
    // go after the area has stopped being a scroll area): the filter asks
    // nothing of the area, and tells the viewport by its address alone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport_) {
            if (event->type() == QEvent::ChildAdded)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                    sub->installEventFilter(this);
            return false;
        }
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::LayoutRequest) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
                // After the window's own code has placed and sized it. A
                // window grows to what its controls need when it opens or
                // its controls change, not when it is only resized: Tile
                // and Cascade keep their arrangement.
                QPointer<QMdiSubWindow> guarded(sub);
                const bool grow = type != QEvent::Resize;
                QMetaObject::invokeMethod(this, [guarded, grow] {
                    if (guarded) FitWindowInRoom(guarded, grow);
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QWidget* const viewport_;
};

} // namespace

void KeepWindowsInRoom(QMdiArea* area) {
    if (!area || area->findChild<QObject*>(RoomKeeper::Name, Qt::FindDirectChildrenOnly)) return;
    new RoomKeeper(area);
}

void FitWindowInRoom(QMdiSubWindow* window, bool grow) {
    if (!window || !window->isVisible() || window->isMinimized() || window->isMaximized()) return;
    QMdiArea* area = window->mdiArea();
    if (!area || !area->viewport()->isVisible()) return;
    const QRect room = area->viewport()->rect();
    if (room.width() < 100 || room.height() < 100) return;
    const QRect now = window->geometry();
    // What the controls need, as far as the area has room for it.
    QSize need = now.size();
    if (grow) {
        need = need.expandedTo(window->minimumSizeHint());
        if (QWidget* content = window->widget()) {
            if (QLayout* l = content->layout()) l->activate();
            need = need.expandedTo(window->size() - content->size() + content->minimumSizeHint());
        }
    }
    const QSize size = need.boundedTo(room.size());
    const int x = std::clamp(now.x(), 0, room.width() - size.width());
    const int y = std::clamp(now.y(), 0, room.height() - size.height());
    const QRect fitted(QPoint(x, y), size);
    if (fitted != now) window->setGeometry(fitted);
}
