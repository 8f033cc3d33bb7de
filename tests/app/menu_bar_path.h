#pragma once
// Reaching a menu item the way a user does: the menu by its caption in the
// frame's menu bar, then the item (through its submenus) by its caption.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <initializer_list>

namespace menu_bar_path {

// The item at the end of the captions, or null when a caption is not there
// (or not visible: a user cannot reach a hidden item).
inline QAction* Item(QMainWindow& frame, std::initializer_list<QString> captions) {
    QList<QAction*> level = frame.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : captions) {
        found = nullptr;
        for (QAction* a : level) {
            if (a->isVisible() && a->text() == caption) {
                found = a;
                break;
            }
        }
        if (!found) return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

// Chooses the item as a user does: only an enabled item does anything.
inline bool Choose(QMainWindow& frame, std::initializer_list<QString> captions) {
    QAction* a = Item(frame, captions);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

}  // namespace menu_bar_path
