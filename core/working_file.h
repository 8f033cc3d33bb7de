#pragma once
// Working files: the copies a tool writes in the current directory without
// asking ("Adjusted.txt" after an adjustment or a completion,
// "Series_Count_Values.txt" after a reference series). The user may have
// opened a file of that name; a working file never replaces a file that is
// open, whatever tool writes it.

#include "core/workspace.h"

#include <string>

// True when name stands for a file the user has open in ws: the data on
// show, either file of a merged pair, or any entry of the open files. Names
// are compared as the program compares file names (without regard to case)
// and as files (links and relative names of one file are that file).
bool IsOpenFile(const Workspace& ws, const std::string& name);

// The path in the current directory that the working file fileName is to be
// written to: that file when it is not open, else the first of "stem_2.ext",
// "stem_3.ext", ... that is not.
std::string WorkingFilePath(const Workspace& ws, const std::string& fileName);

// Why a file of results chosen by the user is not written over a file the
// user has open.
std::string ResultFileRefusalText(const std::string& name);

// What the user is told when a working file had to take another name.
std::string WorkingFileMovedText(const std::string& wanted, const std::string& written);
