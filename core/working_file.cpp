/*
 * Finds where a working copy may be written without replacing a file the user has open. IsOpenFile
 * checks every name the workspace holds, and WorkingFilePath uses it to try numbered names until
 * it finds one that is not open. The two texts tell the user what happened.
 */
#include "core/working_file.h"

#include "core/numtext.h"
#include "core/paths.h"

#include <filesystem>

namespace {

// An empty name matches nothing, so an unused pair slot or a cleared name never makes a file count
// as open.
bool SameName(const std::string& open, const std::string& name) {
    if (open.empty() || name.empty()) return false;
    return SameTextNoCase(open, name) || SameFile(open, name);
}

} // namespace

bool IsOpenFile(const Workspace& ws, const std::string& name) {
    for (const std::string* open : {&ws.CurrentFileName, &ws.PairFirstFile, &ws.PairSecondFile})
        if (SameName(*open, name)) return true;
    for (const std::string& open : ws.OpenFiles)
        if (SameName(open, name)) return true;
    return false;
}

std::string WorkingFilePath(const Workspace& ws, const std::string& fileName) {
    std::string dir;
    CurrentDirPath(dir);
    const std::string wanted = dir + fileName;
    if (!IsOpenFile(ws, wanted)) return wanted;
    const std::filesystem::path p(fileName);
    const std::string stem = p.stem().string(), ext = p.extension().string();
    // Every open file can take at most one of the names tried, so one of
    // them is free.
    const size_t tries = ws.OpenFiles.size() + 4;
    // With two open files the loop tries stem_2 to stem_7 (six names), and the empty result comes
    // only when all of them are open.
    for (size_t i = 2; i < tries + 2; ++i) {
        const std::string other = dir + stem + "_" + std::to_string(i) + ext;
        if (!IsOpenFile(ws, other)) return other;
    }
    return {};
}

std::string WorkingFileMovedText(const std::string& wanted, const std::string& written) {
    return " \"" + wanted + "\" is an open data file and was not written over; \r the working copy is \"" +
           written + "\" ";
}

std::string ResultFileRefusalText(const std::string& name) {
    return " \"" + name + "\" is an open data file; \r the results are not written over it. \r Choose another name. ";
}
