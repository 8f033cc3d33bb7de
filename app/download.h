#pragma once
// Fetching series from the outside climate database through the separate
// loader program of the home directory. The exchange with the loader is
// files only: the destination folder is written for it before it starts, and
// its list of downloaded files, written last, tells that it has finished.

#include <cstdint>
#include <string>
#include <vector>

// Form name of the "Download data" dialog. Model fields: "Kind" ("0"
// monthly, "1" daily, "2" daily by months), "DailyEnabled" ("1"/"0"),
// "Dir" ("1" the current directory, "0" the home data folder),
// "CurrentDirCaption", "HomeDataCaption", "CloseOpen" ("1"/"0").
// The form's result is true for "&Continue", false for "&Stop".
inline constexpr const char* DownloadForm = "TForm_LD1";

// Waits, with a small window and without freezing the program, until
// fileName exists: 0 when it appeared, 1 when the user stopped waiting.
uint8_t WaitForFile(const std::string& fileName);
// The "Stop waiting" button of the wait window that is open.
void StopWaiting();

// The destination folder's file names of a list written by the loader, in
// order and trimmed; blank lines are left out. A name that would lie outside
// destination (an absolute path elsewhere, "..") is put in refused.
std::vector<std::string> DownloadedFiles(const std::vector<std::string>& lines, const std::string& destination,
                                         std::vector<std::string>& refused);

void DownloadfromKemvora1Click();  // "&Download from Zevide ..."

// Registers the download command and the Qt window of its dialog.
void RegisterDownloadCommands();
