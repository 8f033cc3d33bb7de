#pragma once
// A desktop for tests: dialogs are answered from a queue of expected prompts,
// the clock is set by the test, and every shell, program and sound call is
// recorded. Nothing ever blocks. An unexpected dialog, a prompt that does not
// match, or a dialog while dialogs are forbidden is recorded in failures()
// and answered with the safest button (Cancel, else No, else OK).

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ExpectedDialog {
    std::string textContains;   // empty matches any text
    Answer answer = Answer::OK;
};

struct RecordedDialog {
    DlgKind kind;
    std::string text;
    Buttons buttons;
};

class ScriptedDesktop {
public:
    ScriptedDesktop();
    // Installs this script as the program's desktop; the destructor puts the
    // headless desktop back.
    void installAsDesktop();
    ~ScriptedDesktop();

    // Queue the answer for the next message dialog whose text contains the
    // given piece.
    void expect(const std::string& textContains, Answer answer);
    // Queue results of the common dialogs.
    void expectOpenFiles(std::vector<std::string> names);   // empty: cancelled
    void expectSaveFile(std::string name);                  // empty: cancelled
    void expectInput(std::string value, bool ok = true);
    void expectFont(FontChoice font, bool ok = true);
    void expectColour(uint32_t rgb, bool ok = true);
    void expectPrint(std::string printerName, std::string pdfFile, bool ok = true);
    void expectPrintSetup(PageSetup setup, bool ok = true);
    // The next run of the named form: fill edits the model, ok is the result.
    void expectForm(std::string formName, std::function<void(FormModel&)> fill, bool ok = true);
    // Models of the forms run so far, as the program handed them in.
    const std::vector<std::pair<std::string, FormModel>>& forms() const { return forms_; }

    // Clock control.
    void setNow(Clock::time_point t) { now_ = t; }
    void advance(std::chrono::milliseconds d) { now_ += d; }
    Clock::time_point clock() const { return now_; }

    // When this returns true, any dialog is a failure (unattended runs).
    std::function<bool()> dialogsForbidden;
    // Called from processEvents: lets a test act in the middle of a long job.
    std::function<void()> onProcessEvents;
    bool soundsPlayable = true;
    bool mediaPlayable = true;
    bool shellSucceeds = true;
    uint64_t memory = 1024 * 1024;
    // What the machine can still give, as availableMemory reports it; 0
    // says it is not known, so that no test depends on this machine.
    uint64_t availableMemory = 0;

    const std::vector<RecordedDialog>& dialogs() const { return dialogs_; }
    // The open and save requests, as the program made them.
    const std::vector<FileDialogRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<std::string>& shellCalls() const { return shell_; }
    const std::vector<std::string>& programCalls() const { return programs_; }
    const std::vector<std::string>& sounds() const { return sounds_; }
    // The media player's calls: "open <file>", "play", "pause", "stop", "close".
    const std::vector<std::string>& mediaCalls() const { return media_; }
    int beeps() const { return beeps_; }
    // Unexpected or mismatched prompts, and answers never asked for.
    std::vector<std::string> failures() const;
    bool queueEmpty() const;

private:
    struct Pending {
        enum Kind { Message, Open, Save, Input, Font, Colour, Print, Form, PrintSetup } kind = Message;
        ExpectedDialog message;
        std::vector<std::string> names;
        std::string text;
        std::string text2;
        FontChoice font;
        uint32_t rgb = 0;
        bool ok = true;
        std::function<void(FormModel&)> fill;
        PageSetup page;
    };
    bool take(Pending::Kind kind, const std::string& what, Pending& out);
    Desktop build();

    std::deque<Pending> queue_;
    std::vector<RecordedDialog> dialogs_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<std::string> shell_, programs_, sounds_, media_;
    std::vector<std::string> failures_;
    std::vector<std::pair<std::string, FormModel>> forms_;
    int beeps_ = 0;
    Clock::time_point now_;
};

} // namespace platform
