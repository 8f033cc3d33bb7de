#include "core/paths.h"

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
