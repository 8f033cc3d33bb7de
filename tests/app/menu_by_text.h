#pragma once
// The way a user reaches a command: the menu bar's menus and items found by
// the texts they show, from the top menu down.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <initializer_list>

namespace menu_by_text {

// The item at the end of the path of texts (exactly as shown, with their
// "&"), searched among the visible menus of the bar; null when a step is
// missing or hidden.
inline QAction* Find(QMenuBar* bar, std::initializer_list<QString> path) {
    if (!bar || path.size() == 0) return nullptr;
    QList<QAction*> level = bar->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        for (QAction* a : level)
            if (a->isVisible() && a->text() == text) {
                found = a;
                break;
            }
        if (!found) return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// Chooses the item as a click would: only a visible, enabled item acts.
inline bool Choose(QMenuBar* bar, std::initializer_list<QString> path) {
    QAction* a = Find(bar, path);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

} // namespace menu_by_text
