#pragma once
// The program block: creates the frame and the series controller, hands the
// last command-line argument to the batch entry and runs the event loop.

#include <string>

class QApplication;

// Qt ignores quit() before the event loop runs; a start that must end at
// once (failed installation check, end of a batch run) sets this flag and
// the program block tests it before entering the loop.
extern bool QuitRequested;

// Runs the whole program; returns the process exit code.
int ProgramMain(QApplication& app, const std::string& lastArgument, bool runEventLoop = true);

// Says in one warning (and an errors.log line about the settings file) what
// the settings file held that could not be taken as written, each line
// with what is used instead; nothing when every line read.
void ShowSettingsProblems();

// The splash window shown before the frame is created.
void ShowSplash();
void ReleaseSplash();

// Run-log line written to log_vm.txt at the end of every run.
std::string RunLogLine();
