#pragma once
// The frame's menu tree, tool bar and right-click menu. Every item is a
// QAction whose object name is the item's component name; triggering it runs
// the command registered under its handler's name (ui/commands.h). Items
// are enabled by the state of the open data and only when their command is
// registered, so the items of tools not yet present stay visible and
// disabled.

#include "ui/app_link.h"
#include "ui/window_menus.h"

#include <QKeySequence>
#include <QString>
#include <QToolButton>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TFrameForm1;

// Builds the menus, the tool bar and the right-click menu of the frame.
void BuildFrameMenus(TFrameForm1* frame);
// Recomputes all enabling from the workspace (TFrameForm1::UpdateMenus).
void UpdateMenuState(TFrameForm1* frame);
// The frame's action of that component name (menu, popup or hidden item).
QAction* FrameAction(const QString& name);
// Triggers the frame's item when it is enabled; false otherwise. Buttons of
// other windows that stand for a frame item use this: it is the user's
// command, refused while a long job runs. Code that runs a command on its
// own (the automation) calls RunCommand of ui/commands.h instead.
bool TriggerFrameItem(const QString& name);
// Frame commands: every series of the file in one graph; a random series.
void PlotAllSeries1Click();
void RadomSeries1Click();
// Registers the commands the frame carries out itself (options, window
// arrangement, next and previous file).
void RegisterFrameCommands();

// Shows the menus of the active child (null: none).
void MergeChildMenus(TFrameForm1* frame, QWidget* activeChild);
// A tool bar button with a second command on the right mouse button.
class TRightClickButton : public QToolButton {
    Q_OBJECT
public:
    TRightClickButton(const QString& name, const QString& command, const QString& rightCommand,
                      const QString& hint, QWidget* parent);
    QString command;
    QString rightCommand;
    // Set by the frame: whether the right click may run now.
    bool rightEnabled = false;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The right click of a button with a second command belongs to the
    // button: the frame's right-click menu would take the mouse first.
    void contextMenuEvent(QContextMenuEvent* event) override;
};
