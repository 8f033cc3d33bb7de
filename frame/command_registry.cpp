#include "frame/commands.h"

// Each tool family adds the registration of its commands here, one line each.
void RegisterAllCommands() {
    static bool done = false;
    if (done) return;
    done = true;
}
