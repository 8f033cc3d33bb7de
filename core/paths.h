#pragma once
// File names and folders of the program's paths (the platform separator).

#include <string>
#include <vector>

// The part after the last separator; the whole path when it has none.
std::string FileNameOnly(const std::string& path);
// The part before the last separator; empty when the path has none.
std::string FolderOf(const std::string& path);
// True for an existing regular file (false for an empty name or a folder).
bool FileExists(const std::string& path);

// The files of a folder whose names match a mask with "*" and "?" (without
// regard to case), in name order; the folder is the mask's own folder.
std::vector<std::string> MatchingFiles(const std::string& pattern);
// The first of them; empty when none.
std::string FirstMatchingFile(const std::string& pattern);

// Names of one file. FileIdentityKey gives a key that every name of a file
// shares: its canonical path (links and "..", "./" resolved), or for a file
// with more than one hard link its size and link count, as its names do not
// share a path. SameFile tells names with the same key apart: true when they
// name one file (the same device and inode), or, for names of no file, when
// their canonical paths are equal.
std::string FileIdentityKey(const std::string& name);
bool SameFile(const std::string& a, const std::string& b);
