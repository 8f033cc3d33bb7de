/*
 * Splits paths at the last platform separator, tests for regular files, lists the files of a
 * folder that match a case-insensitive wildcard mask in name order, and builds keys for telling
 * whether two names refer to one file. FileIdentityKey groups names cheaply, and SameFile then
 * confirms a match within a group.
 */
#include "core/paths.h"
#include <fnmatch.h>
#include <algorithm>

#include "core/numtext.h"

#include <filesystem>
#include <system_error>

std::string FileNameOnly(const std::string& path) {
    const auto pos = path.find_last_of(PathSeparator);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string FolderOf(const std::string& path) {
    const auto pos = path.find_last_of(PathSeparator);
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> MatchingFiles(const std::string& pattern) {
    std::vector<std::string> found;
    const std::string folder = FolderOf(pattern);
    const std::string mask = FileNameOnly(pattern);
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop never runs and the list is empty; an
    // error partway through stops with what was found so far.
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            found.push_back(folder.empty() ? name : folder + PathSeparator + name);
    }
    // Directory order differs between file systems: name order makes a run
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::string FirstMatchingFile(const std::string& pattern) {
    auto all = MatchingFiles(pattern);
    return all.empty() ? std::string() : all.front();
}

namespace {

std::string canonicalName(const std::string& name) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(name, ec).string();
    // If canonicalising fails, the name as given is the key.
    return ec || key.empty() ? name : key;
}

} // namespace

std::string FileIdentityKey(const std::string& name) {
    std::error_code ec;
    const auto links = std::filesystem::hard_link_count(name, ec);
    if (!ec && links > 1 && std::filesystem::is_regular_file(name, ec)) {
        const auto size = std::filesystem::file_size(name, ec);
        // No canonical path starts with a line feed.
        if (!ec) return "\n" + std::to_string(links) + " " + std::to_string(size);
    }
    return canonicalName(name);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    // equivalent sets ec when a name is no existing file; the canonical paths then decide.
    return ec ? canonicalName(a) == canonicalName(b) : same;
}
