#include "ui/commands.h"

#include <QHash>

namespace {
QHash<QString, CommandHandler>& table() {
    static QHash<QString, CommandHandler> t;
    return t;
}
} // namespace

void RegisterCommand(const QString& actionName, CommandHandler handler) {
    table().insert(actionName, std::move(handler));
}

bool HasCommand(const QString& actionName) { return table().contains(actionName); }

void UnregisterCommand(const QString& actionName) { table().remove(actionName); }

bool RunCommand(const QString& actionName) {
    auto it = table().find(actionName);
    if (it == table().end() || !*it) return false;
    // A copy, so that a handler may re-register commands while it runs.
    CommandHandler h = *it;
    h();
    return true;
}
