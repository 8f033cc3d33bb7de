#pragma once
// The frame's file commands: open (the one entry of every open is
// TFrameForm1::OpenDataFile), close, save, the recent files, the multi-open
// dialog and dropped files; and the file-name helpers they share with the
// series controller.

#include "ui/reference_files.h"

#include <string>
#include <vector>

// Registers the File menu's commands and the multi-open.
void RegisterFileCommands();

// The multi-open: several files of one folder chosen in the "Open Files"
// form, taken in list (name) order. With CheckAll_MultiOpen each is read;
// otherwise all are listed and only the last is read. False when nothing
// was chosen. The form (MultiOpenForm) edits the fields "Directory" (the
// folder listed; starts at the current directory), "Mask" (the file mask,
// patterns separated by ";") and "Selected" (the chosen file names of that
// folder, one a line, in list order); "Files" holds the listed names when
// the form starts.
inline constexpr const char* MultiOpenForm = "Tvybersoubform";
bool VyberSout();
// The names of a folder's files that match a mask of ";"-separated patterns
// ("*.txt; *.prn"), without regard to case, in name order.
std::vector<std::string> FilesOfFolder(const std::string& folder, const std::string& mask);
// "Mark All": every file gets the opposite of the state the last one had.
void MarkAllFiles(std::vector<bool>& selected);

// Files dropped from the file manager: ".TXT" and ".PRN" files that exist
// open in the order given; other names are ignored.
// Names longer than MaxDroppedNameLength are ignored too.
inline constexpr size_t MaxDroppedNameLength = 255;
void OpenDroppedFiles(const std::vector<std::string>& names);

// While the separator question of the reader is open, the mended text is
// shown in a text window of its own; the frame installs this at start and
// removes it when it goes.
void InstallSeparatorPreview();
void RemoveSeparatorPreview();
