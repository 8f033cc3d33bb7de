/*
 * Implements the test desktop declared alongside. Each expect… call appends a Pending entry to one
 * first-in, first-out queue. build() produces a Desktop whose callbacks all capture this: dialog
 * callbacks pop the front entry through take() to get their answer, and the shell, program, sound,
 * media and beep callbacks only append to record vectors. take() accepts the front entry only when
 * its kind matches, and every surprise or mismatch is added to failures_. failures() then adds one
 * line for each entry never consumed, so expectations must be queued in the exact order the
 * program shows its dialogs.
 */
#include "platform/scripted_desktop.h"

#include <filesystem>

namespace platform {

namespace {
// Gives the name of a Pending::Kind for failure texts. The array follows the enum's order (Message
// is 0, PrintSetup is 8), so k must be one of those values.
const char* kindName(int k) {
    static const char* names[] = {"message", "open-file", "save-file", "input",
                                  "font", "colour", "print", "form", "print-setup"};
    return names[k];
}

} // namespace

// Starts the clock at a fixed instant so that output depending on the time does not change with
// the day the test runs; setNow and advance move it from there.
ScriptedDesktop::ScriptedDesktop() {
    // A fixed, readable start: 2024-03-05 10:00:00 UTC.
    now_ = Clock::time_point(std::chrono::seconds(1709632800));
}

// The callbacks made by build() capture this. The headless desktop is therefore installed before
// the object goes away; otherwise the installed desktop would call into a destroyed object.
ScriptedDesktop::~ScriptedDesktop() { install(headlessDesktop()); }

// Each call builds a fresh Desktop bound to this object; the queue and the records are kept as
// they are.
void ScriptedDesktop::installAsDesktop() { install(build()); }

void ScriptedDesktop::expect(const std::string& textContains, Answer answer) {
    Pending p;
    p.kind = Pending::Message;
    p.message = {textContains, answer};
    queue_.push_back(std::move(p));
}
// An empty list is queued as a cancelled dialog (ok false). openFileDlg still copies the names, so
// the caller receives an empty list.
void ScriptedDesktop::expectOpenFiles(std::vector<std::string> names) {
    Pending p;
    p.kind = Pending::Open;
    p.ok = !names.empty();
    p.names = std::move(names);
    queue_.push_back(std::move(p));
}
// An empty name stands for Cancel: ok is false, and saveFileDlg then leaves the caller's name
// unchanged.
void ScriptedDesktop::expectSaveFile(std::string name) {
    Pending p;
    p.kind = Pending::Save;
    p.ok = !name.empty();
    p.text = std::move(name);
    queue_.push_back(std::move(p));
}
void ScriptedDesktop::expectInput(std::string value, bool ok) {
    Pending p;
    p.kind = Pending::Input;
    p.text = std::move(value);
    p.ok = ok;
    queue_.push_back(std::move(p));
}
void ScriptedDesktop::expectFont(FontChoice font, bool ok) {
    Pending p;
    p.kind = Pending::Font;
    p.font = std::move(font);
    p.ok = ok;
    queue_.push_back(std::move(p));
}
void ScriptedDesktop::expectColour(uint32_t rgb, bool ok) {
    Pending p;
    p.kind = Pending::Colour;
    p.rgb = rgb;
    p.ok = ok;
    queue_.push_back(std::move(p));
}
void ScriptedDesktop::expectPrint(std::string printerName, std::string pdfFile, bool ok) {
    Pending p;
    p.kind = Pending::Print;
    p.text = std::move(printerName);
    p.text2 = std::move(pdfFile);
    p.ok = ok;
    queue_.push_back(std::move(p));
}
void ScriptedDesktop::expectPrintSetup(PageSetup setup, bool ok) {
    Pending p;
    p.kind = Pending::PrintSetup;
    p.page = std::move(setup);
    p.ok = ok;
    queue_.push_back(std::move(p));
}
// The form name is stored in message.textContains, but runForm compares it for equality, not for
// containment as message dialogs do.
void ScriptedDesktop::expectForm(std::string formName, std::function<void(FormModel&)> fill,
                                 bool ok) {
    Pending p;
    p.kind = Pending::Form;
    p.message.textContains = std::move(formName);
    p.fill = std::move(fill);
    p.ok = ok;
    queue_.push_back(std::move(p));
}

// Moves the front expectation into out only when its kind matches. A dialog while dialogs are
// forbidden is recorded but is still answered from the queue. On an empty queue or a kind mismatch
// it returns false and the front entry stays queued, so the next dialog of that entry's kind will
// still take it.
bool ScriptedDesktop::take(Pending::Kind kind, const std::string& what, Pending& out) {
    if (dialogsForbidden && dialogsForbidden()) {
        failures_.push_back(std::string("dialog while dialogs are forbidden: ") + what);
    }
    if (queue_.empty()) {
        failures_.push_back(std::string("unexpected ") + kindName(kind) + " dialog: " + what);
        return false;
    }
    if (queue_.front().kind != kind) {
        failures_.push_back(std::string("expected a ") + kindName(queue_.front().kind) +
                            " dialog, got " + kindName(kind) + ": " + what);
        return false;
    }
    out = queue_.front();
    queue_.pop_front();
    return true;
}

Desktop ScriptedDesktop::build() {
    Desktop d;
    // Every message is recorded in dialogs_, even an unexpected one. Without a matching entry the
    // answer is SafestAnswer of the buttons shown. Text that lacks the expected piece is a failure
    // but still consumes the entry and returns its answer: expect("Save", Yes) met by text "Quit?"
    // logs a failure and answers Yes.
    d.messageDlg = [this](DlgKind kind, const std::string& text, Buttons b) {
        dialogs_.push_back({kind, text, b});
        Pending p;
        if (!take(Pending::Message, text, p)) return SafestAnswer(b);
        if (text.find(p.message.textContains) == std::string::npos) {
            failures_.push_back("dialog text \"" + text + "\" does not contain \"" +
                                p.message.textContains + "\"");
        }
        return p.message.answer;
    };
    // names is overwritten even for a cancelled entry, so it comes back empty in that case.
    d.openFileDlg = [this](const FileDialogRequest& r, std::vector<std::string>& names) {
        fileRequests_.push_back(r);
        Pending p;
        if (!take(Pending::Open, r.title, p)) return false;
        names = p.names;
        return p.ok;
    };
    d.saveFileDlg = [this](const FileDialogRequest& r, std::string& name) {
        fileRequests_.push_back(r);
        Pending p;
        if (!take(Pending::Save, r.title, p)) return false;
        if (p.ok) name = p.text;
        return p.ok;
    };
    // The second argument, the prompt, is neither checked nor recorded; only the caption appears
    // in failure texts.
    d.inputQuery = [this](const std::string& caption, const std::string&, std::string& value) {
        Pending p;
        if (!take(Pending::Input, caption, p)) return false;
        if (p.ok) value = p.text;
        return p.ok;
    };
    d.fontDlg = [this](FontChoice& f) {
        Pending p;
        if (!take(Pending::Font, "font", p)) return false;
        if (p.ok) f = p.font;
        return p.ok;
    };
    d.colourDlg = [this](uint32_t& rgb) {
        Pending p;
        if (!take(Pending::Colour, "colour", p)) return false;
        if (p.ok) rgb = p.rgb;
        return p.ok;
    };
    d.printDlg = [this](std::string& printer, std::string& pdf) {
        Pending p;
        if (!take(Pending::Print, "print", p)) return false;
        if (p.ok) {
            printer = p.text;
            pdf = p.text2;
        }
        return p.ok;
    };
    d.printSetupDlg = [this](PageSetup& setup) {
        Pending p;
        if (!take(Pending::PrintSetup, "print setup", p)) return false;
        if (p.ok) setup = p.page;
        return p.ok;
    };
    // forms_ receives a copy of the model made before fill runs, so forms() shows what the program
    // passed in, not the edited result. A name mismatch is logged, yet fill still edits the model
    // and ok is returned.
    d.runForm = [this](const std::string& name, FormModel& model) {
        forms_.push_back({name, model});
        Pending p;
        if (!take(Pending::Form, name, p)) return false;
        if (p.message.textContains != name) {
            failures_.push_back("expected form " + p.message.textContains + ", got " + name);
        }
        if (p.fill) p.fill(model);
        return p.ok;
    };
    d.now = [this] { return now_; };
    d.shellOpen = [this](const std::string& target) {
        shell_.push_back(target);
        return shellSucceeds;
    };
    // The third argument is ignored. The program and its arguments are joined with single spaces,
    // so program "viewer" with {"-a", "x"} is recorded as "viewer -a x".
    d.startProgram = [this](const std::string& program, const std::vector<std::string>& args,
                            const std::string&) {
        std::string line = program;
        for (const auto& a : args) line += " " + a;
        programs_.push_back(line);
        return shellSucceeds;
    };
    d.playSound = [this](const std::string& file) {
        sounds_.push_back(file);
        return soundsPlayable;
    };
    d.beep = [this] { ++beeps_; };
    // names follows the order of MediaAction. Only Open appends its file, giving entries such as
    // "open clip.wav".
    d.media = [this](MediaAction action, const std::string& file) {
        static const char* names[] = {"open", "play", "pause", "stop", "close"};
        std::string call = names[static_cast<int>(action)];
        if (action == MediaAction::Open) call += " " + file;
        media_.push_back(call);
        return mediaPlayable;
    };
    d.allocatedMemory = [this] { return memory; };
    d.availableMemory = [this] { return availableMemory; };
    d.processEvents = [this] {
        if (onProcessEvents) onProcessEvents();
    };
    return d;
}

// Returns a copy: the recorded failures first, then one line for each expectation still queued.
// Only message entries name their expected text, as in "expected message dialog never came: Save".
// Nothing is cleared by the call.
std::vector<std::string> ScriptedDesktop::failures() const {
    std::vector<std::string> all = failures_;
    for (const auto& p : queue_) {
        all.push_back(std::string("expected ") + kindName(p.kind) + " dialog never came" +
                      (p.kind == Pending::Message ? ": " + p.message.textContains : ""));
    }
    return all;
}

bool ScriptedDesktop::queueEmpty() const { return queue_.empty(); }

} // namespace platform
