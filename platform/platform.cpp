/*
 * Supplies the headless desktop and the calls that reach the installed one. slot() holds one
 * process-wide Desktop record; desktop() returns it, and install() replaces it with a headless
 * record in which only the functions the installer set are swapped in. Every wrapper (RunForm,
 * MessageDlg, Media, Now) dispatches through that record, so it follows whatever was last
 * installed. Headless messages go to stderr and are answered with SafestAnswer; the other headless
 * dialogs report cancel.
 */
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <unistd.h>

namespace platform {

namespace {
// The function-local static is built on the first call, so desktop() used before any install()
// already has every function set.
Desktop& slot() {
    static Desktop d = headlessDesktop();
    return d;
}

} // namespace

uint64_t MachineAvailableMemory() {
    // The kernel's own estimate of what can be had without swapping.
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        bool found = false;
        // Reads line by line until one parses as the MemAvailable field; the kB value becomes
        // bytes below, so 2048 kB gives 2097152.
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
        std::fclose(f);
        if (found) return static_cast<uint64_t>(kb) * 1024u;
    }
    // Used when the file cannot be opened or has no such field: free physical pages times the page
    // size; a failed sysconf (-1) gives 0, the "not known" value.
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

Answer SafestAnswer(Buttons b) {
    switch (b) {
    case Buttons::OK: return Answer::OK;
    case Buttons::OKCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNoKeep: return Answer::Cancel;
    }
    // Reached only for a value outside the listed enumerators.
    return Answer::OK;
}

Desktop headlessDesktop() {
    Desktop d;
    d.messageDlg = [](DlgKind, const std::string& text, Buttons b) {
        std::fprintf(stderr, "%s\n", DisplayText(text).c_str());
        return SafestAnswer(b);
    };
    d.openFileDlg = [](const FileDialogRequest&, std::vector<std::string>&) { return false; };
    d.saveFileDlg = [](const FileDialogRequest&, std::string&) { return false; };
    d.inputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    d.fontDlg = [](FontChoice&) { return false; };
    d.colourDlg = [](uint32_t&) { return false; };
    d.printDlg = [](std::string&, std::string&) { return false; };
    d.printSetupDlg = [](PageSetup&) { return false; };
    d.runForm = [](const std::string&, FormModel&) { return false; };
    d.now = [] { return Clock::now(); };
    // The folder's name as the system has it: the home, its settings and
    // every report beside them are found whatever code page names them.
    d.currentDir = [] {
        std::error_code ec;
        return std::filesystem::current_path(ec).string();
    };
    d.setCurrentDir = [](const std::string& dir) {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        return !ec;
    };
    d.shellOpen = [](const std::string&) { return false; };
    d.startProgram = [](const std::string&, const std::vector<std::string>&, const std::string&) {
        return false;
    };
    d.playSound = [](const std::string&) { return false; };
    d.beep = [] {};
    d.media = [](MediaAction, const std::string&) { return false; };
    d.allocatedMemory = [] {
        // uordblks counts bytes in use in the main heap and hblkhd bytes in separately mapped
        // blocks; their sum is what the process holds.
        struct mallinfo2 mi = mallinfo2();
        return static_cast<uint64_t>(mi.uordblks + mi.hblkhd);
    };
    d.availableMemory = [] { return MachineAvailableMemory(); };
    d.processEvents = [] {};
    return d;
}

Desktop& desktop() { return slot(); }

void install(const Desktop& d) {
    // Keep the headless answer for any function the installer left empty.
    Desktop base = headlessDesktop();
    // A generic lambda, so it serves every std::function type; an empty source tests false and the
    // headless default stays. An installer that sets only messageDlg still gets the headless file
    // dialogs.
    auto fill = [](auto& target, const auto& source) {
        if (source) target = source;
    };
    fill(base.messageDlg, d.messageDlg);
    fill(base.openFileDlg, d.openFileDlg);
    fill(base.saveFileDlg, d.saveFileDlg);
    fill(base.inputQuery, d.inputQuery);
    fill(base.fontDlg, d.fontDlg);
    fill(base.colourDlg, d.colourDlg);
    fill(base.printDlg, d.printDlg);
    fill(base.printSetupDlg, d.printSetupDlg);
    fill(base.runForm, d.runForm);
    fill(base.now, d.now);
    fill(base.currentDir, d.currentDir);
    fill(base.setCurrentDir, d.setCurrentDir);
    fill(base.shellOpen, d.shellOpen);
    fill(base.startProgram, d.startProgram);
    fill(base.playSound, d.playSound);
    fill(base.beep, d.beep);
    fill(base.media, d.media);
    fill(base.allocatedMemory, d.allocatedMemory);
    fill(base.availableMemory, d.availableMemory);
    fill(base.processEvents, d.processEvents);
    // The slot object itself is assigned, so references returned earlier by desktop() see the new
    // functions.
    slot() = base;
}

bool RunForm(const std::string& formName, FormModel& model) {
    return desktop().runForm(formName, model);
}

Answer MessageDlg(DlgKind kind, const std::string& text, Buttons buttons) {
    return desktop().messageDlg(kind, text, buttons);
}

void ShowWarning(const std::string& text) { MessageDlg(DlgKind::Warning, text, Buttons::OK); }
void ShowInfo(const std::string& text) { MessageDlg(DlgKind::Information, text, Buttons::OK); }

bool Media(MediaAction action, const std::string& file) { return desktop().media(action, file); }

Clock::time_point Now() { return desktop().now(); }

std::string DisplayText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // "\r\n" becomes a single "\n" and a lone "\r" becomes "\n"; "a\r\nb\rc" gives "a\nb\nc",
    // while a bare "\n" passes unchanged.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform
