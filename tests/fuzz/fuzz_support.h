#pragma once
// Shared set-up of the fuzz targets: a private home directory (the current
// directory stays, as libFuzzer finds its corpus there), the default settings, and a desktop that answers every
// dialog with its safest button, prints nothing and never changes the
// current directory.

#include "core/settings.h"
#include "core/workspace.h"
#include "platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz_support {

inline std::string PrepareHome(const char* stem) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Workspace& program = ProgramWorkspace();
    program.HomeDir = dir.string();
    platform::Desktop d = platform::headlessDesktop();
    d.messageDlg = [](platform::DlgKind, const std::string&, platform::Buttons b) {
        return platform::SafestAnswer(b);
    };
    d.setCurrentDir = [](const std::string&) { return true; };
    platform::install(d);
    ResetWorkspace();
    ReadSettings();
    program.InteractiveRun = false;
    return program.HomeDir;
}

// The error log grows with every refused input: start it afresh now and then.
inline void TrimErrorLog(const std::string& home) {
    static unsigned runs = 0;
    if (++runs % 4096 == 0) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(home) / "errors.log", ec);
    }
}

} // namespace fuzz_support
