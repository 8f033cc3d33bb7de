#pragma once
// The batch mode: with automation items named in Tesk.ini (Set_automate_test1,
// Set_automate_test2) and a list file named on the command line, the program
// opens the listed files, runs the automation once per item (and once more
// on seasonal and annual averages with Include_seasons), writes the report
// files into the current directory and ends, with nobody at the screen.
// Without items, or without a list that opens files, it starts interactively;
// where nobody can answer (no screen), a list without items ends the run at
// once instead of asking.

#include <optional>
#include <string>

// The exit codes of a batch run.
constexpr int BatchAllDone = 0;      // every file of the list and every item done
constexpr int BatchNothingDone = 1;  // nothing done or a report not written: a broken
                                     // installation, no items or item lists that cannot
                                     // be read, a missing list or one that opens no
                                     // file, a home that cannot be written, another run
                                     // in the same home, a full disk
constexpr int BatchSomeSkipped = 2;  // the reports are written, but files (or items) of
                                     // the list were left out, or a value of Tesk.ini
                                     // was not taken as written; errors.log says which

// True while a batch runs: from the moment it decides to run until the exit.
extern bool BatchRunning;
// True during the seasonal pass of a batch: every file is read with
// seasonal and annual averages.
extern bool BatchSeasonalPass;

// Before the frame exists: when the argument names an existing file (as
// given or in the current directory), installs a desktop whose dialogs take
// their default answer at once and write their text to errors.log and
// standard error, so that nothing waits for a person (also the installation
// check). True when it was installed.
bool InstallBatchDesktop(const std::string& argument);
// Puts back the desktop that was installed before (an interactive start).
void RemoveBatchDesktop();

// The batch entry: called once by the program block with the last command-
// line argument (empty when there is none) before the event loop. At the end
// of a batch it sets QuitRequested and the exit code.
void Go_batch(std::string listFile);
// The exit code of the batch that ran (none when the program started
// interactively).
std::optional<int> BatchExitCode();

// Opens the files of a list file (see BatchListNames); 1 when at least one
// file opened. Without AutomationMode the user is asked first.
bool OpenFilesFromList(const std::string& listFile);
