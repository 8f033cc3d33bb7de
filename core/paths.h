#pragma once
// File names and folders of the program's paths (the platform separator).

#include <string>

// The part after the last separator; the whole path when it has none.
std::string FileNameOnly(const std::string& path);
// The part before the last separator; empty when the path has none.
std::string FolderOf(const std::string& path);
// True for an existing regular file (false for an empty name or a folder).
bool FileExists(const std::string& path);
