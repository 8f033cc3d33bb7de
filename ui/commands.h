#pragma once
// Command dispatch: every menu item, tool button and popup item is a QAction
// whose object name is the component name of the menu tree ("Open1",
// "Graf1", ...). Tool families register the handler of each of their items
// here; an item without a registered handler stays disabled, so nothing
// pretends to work before its tool exists.

#include <QString>

#include <functional>

using CommandHandler = std::function<void()>;

void RegisterCommand(const QString& actionName, CommandHandler handler);
bool HasCommand(const QString& actionName);
// Removes a registration (tests that stand in for tools not yet built).
void UnregisterCommand(const QString& actionName);
// Runs the handler; false when none is registered.
bool RunCommand(const QString& actionName);
