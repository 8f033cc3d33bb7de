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
    explicit RoomKeeper(QMdiArea* area) : QObject(area), area_(area) {
        setObjectName(Name);
        area->viewport()->installEventFilter(this);
        for (QMdiSubWindow* sub : area->subWindowList()) sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_->viewport()) {
            if (event->type() == QEvent::ChildAdded)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                    sub->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
            event->type() == QEvent::LayoutRequest) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
                // After the window's own code has placed and sized it.
                QPointer<QMdiSubWindow> guarded(sub);
                QMetaObject::invokeMethod(this, [guarded] {
                    if (guarded) FitWindowInRoom(guarded);
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QMdiArea* area_;
};

} // namespace

void KeepWindowsInRoom(QMdiArea* area) {
    if (!area || area->findChild<QObject*>(RoomKeeper::Name, Qt::FindDirectChildrenOnly)) return;
    new RoomKeeper(area);
}

void FitWindowInRoom(QMdiSubWindow* window) {
    if (!window || !window->isVisible() || window->isMinimized() || window->isMaximized()) return;
    QMdiArea* area = window->mdiArea();
    if (!area || !area->viewport()->isVisible()) return;
    const QRect room = area->viewport()->rect();
    if (room.width() < 100 || room.height() < 100) return;
    const QRect now = window->geometry();
    // What the controls need, as far as the area has room for it.
    QSize need = window->minimumSizeHint();
    if (QWidget* content = window->widget()) {
        if (QLayout* l = content->layout()) l->activate();
        need = need.expandedTo(window->size() - content->size() + content->minimumSizeHint());
    }
    const QSize size = now.size().expandedTo(need).boundedTo(room.size());
    const int x = std::clamp(now.x(), 0, room.width() - size.width());
    const int y = std::clamp(now.y(), 0, room.height() - size.height());
    const QRect fitted(QPoint(x, y), size);
    if (fitted != now) window->setGeometry(fitted);
}
