#pragma once
// A document window's own menus. While the window is active in the frame's
// document area, its menus stand in the frame's menu bar (menu merging) and
// frame items it forwards run its own handlers; a free window keeps its own
// menu bar. The frame reads what windows hand in here when it merges.

#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QWidget;

// A child window hands the frame its menus with their merge group numbers;
// while the child is active they stand in the menu bar in group order, and a
// child menu whose group equals a frame menu's group takes that menu's place
// (E-L-G, group 2, is the usual one). A menu of WindowFileMenuGroup is the
// window's part of the frame's File menu: its visible items stand in the
// frame's File menu (before "Prin&t Setup ...") while the child is active,
// beside the frame's own items (printing a picture, say); groups above it
// never show. A child is found under its document window or under that
// window's content alike.
constexpr int WindowFileMenuGroup = 100;
void SetMergedMenus(QWidget* child, const QList<QPair<int, QMenu*>>& menus);
// A child window's File items that stand for a frame item: while the child
// is active, the frame item (by component name) runs the child's handler.
void SetForwardedCommand(QWidget* child, const QString& frameAction, std::function<void()> handler);
// What a child handed in: its menus (null when none) and the handler it
// forwards under a frame item's name (empty when none).
const QList<QPair<int, QMenu*>>* MergedMenusOf(QWidget* child);
std::function<void()> ForwardedCommandOf(QWidget* child, const QString& frameAction);

// The body of a document window that has a menu bar of its own (merged into
// the frame's while the window is active): body and layout receive the new
// widgets, the menu bar is returned.
QMenuBar* MakeWindowBody(QWidget* window, QWidget*& body, QVBoxLayout*& layout);
// Adds an item to a document window's own menu. Its shortcut acts only while
// that window has the focus, so that several windows never make one
// ambiguous.
QAction* AddWindowAction(QWidget* window, QMenu* menu, const QString& text, const QString& name,
                         const QKeySequence& key, std::function<void()> handler);
