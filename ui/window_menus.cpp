/*
 * Keeps one registry, shared by the whole program, of what each child window hands in: its merge
 * menus and the frame commands it forwards, keyed by action name. The setters create an entry for
 * the exact widget they are given. The lookups never create one, and fall back to matching a
 * sub-window with its content. Entries whose widget has been destroyed are dropped on every
 * search. MakeWindowBody and AddWindowAction build a window's own menu bar and its items.
 */
#include "ui/window_menus.h"
#include "ui/app_link.h"

#include <QAction>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <vector>

namespace {
struct ChildMenus {
    // The QPointer turns null once the widget is destroyed, which lets childEntry drop the entry.
    QPointer<QWidget> child;
    QList<QPair<int, QMenu*>> menus;
    std::map<QString, std::function<void()>> forwarded;
};

std::vector<ChildMenus>& childMenus() {
    static std::vector<ChildMenus> v;
    return v;
}

// A document window in the frame is a sub-window around its content; a
// window may hand in its menus under either, and the frame asks under
// either.
bool sameWindow(const QWidget* a, const QWidget* b) {
    if (a == b) return true;
    auto contentOf = [](const QWidget* w) -> const QWidget* {
        auto* sub = qobject_cast<const QMdiSubWindow*>(w);
        return sub ? sub->widget() : nullptr;
    };
    return (contentOf(a) && contentOf(a) == b) || (contentOf(b) && contentOf(b) == a);
}

ChildMenus* childEntry(QWidget* child, bool create) {
    auto& v = childMenus();
    for (auto it = v.begin(); it != v.end();) {
        if (!it->child) it = v.erase(it);
        else ++it;
    }
    // An exact match comes first. A sub-window and its content that each hand in things get two
    // entries, and a lookup by the other one takes the first entry that sameWindow matches.
    for (auto& e : v)
        if (e.child == child) return &e;
    if (!create) {
        for (auto& e : v)
            if (sameWindow(e.child, child)) return &e;
        return nullptr;
    }
    v.push_back(ChildMenus{child, {}, {}});
    // The pointer points into the vector, so the next push_back or erase can invalidate it.
    // Callers must use it at once.
    return &v.back();
}
} // namespace

void SetMergedMenus(QWidget* child, const QList<QPair<int, QMenu*>>& menus) {
    ChildMenus* e = childEntry(child, true);
    e->menus = menus;
    ChildMenusChanged(child);
}

void SetForwardedCommand(QWidget* child, const QString& frameAction, std::function<void()> handler) {
    // A second handler under the same action name replaces the first.
    childEntry(child, true)->forwarded[frameAction] = std::move(handler);
}

const QList<QPair<int, QMenu*>>* MergedMenusOf(QWidget* child) {
    ChildMenus* e = child ? childEntry(child, false) : nullptr;
    return e ? &e->menus : nullptr;
}

std::function<void()> ForwardedCommandOf(QWidget* child, const QString& frameAction) {
    ChildMenus* e = child ? childEntry(child, false) : nullptr;
    if (!e) return {};
    auto it = e->forwarded.find(frameAction);
    // An empty function means nothing is forwarded, so callers must test it before calling.
    return it == e->forwarded.end() ? std::function<void()>{} : it->second;
}

QMenuBar* MakeWindowBody(QWidget* window, QWidget*& body, QVBoxLayout*& layout) {
    body = new QWidget(window);
    layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(body);
    // A non-native bar stays inside the window instead of going to a platform-wide menu bar.
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    return bar;
}

QAction* AddWindowAction(QWidget* window, QMenu* menu, const QString& text, const QString& name,
                         const QKeySequence& key, std::function<void()> handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The action must also be added to the window itself, or its shortcut would never fire
        // within that window's focus context.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);
    }
    // The window is the connection's context, so the handler is disconnected when the window is
    // destroyed.
    QObject::connect(a, &QAction::triggered, window, [handler = std::move(handler)] { handler(); });
    return a;
}
