#pragma once
// The one seam between the program and the desktop. Every message box,
// question, common dialog, shell call, sound, clock reading and event-loop
// turn goes through the record returned by desktop(). The Qt build installs
// Qt-backed functions; tests install a scripted record that answers from a
// queue and records what the program asked for.
//
// This header is plain C++: core and computation code may include it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class DlgKind { Warning, Error, Information, Confirmation };
// YesNoKeep shows Yes and No like YesNo, but Escape or closing the box
// answers Cancel: for a question whose No lets something go (" Save
// changes ?"), backing out of the box must not count as No.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, YesNoKeep };
enum class Answer { OK, Cancel, Yes, No };

struct FontChoice {
    std::string family;
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
};

struct FileDialogRequest {
    std::string title;
    std::string filter;      // "Text files (*.txt);;All files (*)"
    std::string initialDir;
    std::string initialName;
    bool multiple = false;   // open: allow several files
    std::string defaultSuffix; // added to a typed name without extension ("txt")
};

using Clock = std::chrono::system_clock;

// What the frame's media player is told to do.
enum class MediaAction { Open, Play, Pause, Stop, Close };

// Paper and margins chosen in the printer set-up (millimetres); the printing
// commands start from them.
struct PageSetup {
    std::string paperName;   // empty: the printer's default
    bool landscape = false;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

// The program's own dialogs (two-value query, two-files selection, options
// pages ...) edit a plain model of named fields. The Qt desktop shows the
// form registered under the form's name; the scripted desktop lets a test
// fill the model instead of clicking.
struct FormModel {
    std::map<std::string, std::string> fields;
    std::string get(const std::string& key, const std::string& fallback = {}) const {
        auto it = fields.find(key);
        return it == fields.end() ? fallback : it->second;
    }
};

struct Desktop {
    // Modal message box with exactly the given buttons. "\r" in the text is
    // a line break.
    std::function<Answer(DlgKind, const std::string& text, Buttons)> messageDlg;
    // Open/save dialogs: false when cancelled; names receive the choice.
    std::function<bool(const FileDialogRequest&, std::vector<std::string>& names)> openFileDlg;
    std::function<bool(const FileDialogRequest&, std::string& name)> saveFileDlg;
    // One-line input: false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
    std::function<bool(FontChoice& font)> fontDlg;
    std::function<bool(uint32_t& rgb)> colourDlg;
    // Print dialog: false when cancelled; printerName empty means a PDF file
    // given in pdfFile.
    std::function<bool(std::string& printerName, std::string& pdfFile)> printDlg;
    // Printer set-up (paper, orientation, margins): false when cancelled.
    std::function<bool(PageSetup& setup)> printSetupDlg;
    // Runs one of the program's own forms on the model; false when cancelled.
    std::function<bool(const std::string& formName, FormModel& model)> runForm;

    std::function<Clock::time_point()> now;
    std::function<std::string()> currentDir;
    std::function<bool(const std::string& dir)> setCurrentDir;

    // Opens a document, web or mail address with its default application.
    std::function<bool(const std::string& target)> shellOpen;
    std::function<bool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workDir)> startProgram;
    // Plays a sound file without blocking the caller; false when it cannot.
    std::function<bool(const std::string& file)> playSound;
    std::function<void()> beep;
    // The frame's media player (sound, MIDI and video files): Open loads the
    // file and starts it without blocking; Play, Pause and Stop are its
    // buttons; Close unloads it. False when the file cannot be played.
    std::function<bool(MediaAction action, const std::string& file)> media;
    // Bytes currently allocated by the process.
    std::function<uint64_t()> allocatedMemory;
    // Bytes of memory the machine can still give the process: its free
    // physical memory with the caches it can drop (0 when not known).
    std::function<uint64_t()> availableMemory;
    // Lets pending events (repaints, Esc) be handled during a long job.
    std::function<void()> processEvents;
};

// The installed desktop. Before anything is installed it holds a headless
// record that answers every dialog with its safest button and never blocks.
Desktop& desktop();
void install(const Desktop& d);
Desktop headlessDesktop();
// What the operating system says the machine can still give (see
// Desktop::availableMemory); the desktops use it.
uint64_t MachineAvailableMemory();

// The answer that changes nothing: Cancel when offered, else No, else OK.
Answer SafestAnswer(Buttons buttons);

// Convenience wrappers used throughout the program.
bool RunForm(const std::string& formName, FormModel& model);
Answer MessageDlg(DlgKind kind, const std::string& text, Buttons buttons);
void ShowWarning(const std::string& text);
void ShowInfo(const std::string& text);
bool Media(MediaAction action, const std::string& file = {});
Clock::time_point Now();

// Turns the program's "\r" line breaks into "\n" for display.
std::string DisplayText(const std::string& text);

} // namespace platform
