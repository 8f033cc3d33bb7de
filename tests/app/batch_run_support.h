#pragma once
// The batch mode through the real program: the fixture that runs `vemtar
// LIST` in a home made from examples/home, headless, with a time limit, and
// reads what the run left (reports, errors.log, settings).

#include "test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace batch_run {

using testing_support::ReadFile;
using testing_support::WriteFile;
namespace fs = std::filesystem;


// Where a line holds the system's reason for a failure. The program words it
// in the language of its own locale, which need not be this test's (a machine
// with translated system messages, the decimal-comma run): a line is matched
// with any reason in that place and every word of ours around it as it stands.
inline const std::string kReason = "\x1f";

inline std::regex withAnyReason(const std::string& piece) {
    std::string pattern;
    for (char c : piece) {
        if (c == kReason[0]) pattern += "[^()\n]+";
        else if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += std::string("\\") + c;
        else pattern += c;
    }
    return std::regex(pattern);
}

// Whether text holds piece, a reason of the system where piece has kReason.
inline bool says(const std::string& text, const std::string& piece) {
    if (piece.find(kReason) == std::string::npos) return text.find(piece) != std::string::npos;
    return std::regex_search(text, withAnyReason(piece));
}

// How the program is started.
struct Child {
    rlim_t fileSizeLimit = RLIM_INFINITY;  // a full disk, as the process sees it
    bool ordinaryUser = false;             // file permissions count (also under root)
    int seconds = 60;
    std::vector<std::pair<QString, QString>> environment;
};

// A run of either path: without windows, or through the automation window
// (the same reports, pictures, errors.log and exit code are expected).
inline Child Through(bool windows) {
    Child child;
    if (windows) child.environment.push_back({"VEMTAR_BATCH_WINDOWS", "1"});
    return child;
}
inline const char* PathName(bool windows) { return windows ? "through the automation window" : "without windows"; }

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testing_support::MakeTempDir("vemtar-batch");
        for (const auto& e : fs::directory_iterator(fs::path(VEMTAR_EXAMPLES) / "home"))
            fs::copy_file(e.path(), home_ / e.path().filename());
        fs::create_directory(home_ / "data");
        fs::copy_file(fs::path(VEMTAR_EXAMPLES) / "series" / "annual_temperature.txt",
                      home_ / "data" / "annual_temperature.txt");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    // Replaces (or adds) key=value lines of [COMMON] in Tesk.ini.
    void settings(const std::vector<std::pair<std::string, std::string>>& values) {
        std::string text = ReadFile(home_ / "Tesk.ini");
        for (const auto& [key, value] : values) {
            std::regex line("(^|\n)" + key + "=[^\n]*");
            if (std::regex_search(text, line)) {
                text = std::regex_replace(text, line, "$1" + key + "=" + value);
            } else {
                text.insert(text.find("[COMMON]\n") + 9, key + "=" + value + "\n");
            }
        }
        WriteFile(home_ / "Tesk.ini", text);
    }

    // Runs the program in the home folder; the exit code, or -1 when it
    // did not end within the time limit.
    int run(const std::string& argument, Child child = Child()) {
        QProcess p;
        // The child changes into the home itself: a QString would not keep
        // the bytes of a folder named in an 8-bit code page.
        const std::string home = home_.string();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The test opens the home to everyone (openToEveryone) before it
        // takes rights away.
        if (child.ordinaryUser) env.insert("HOME", QString::fromStdString(home_.string()));
        for (const auto& [key, value] : child.environment) env.insert(key, value);
        p.setProcessEnvironment(env);
        const bool dropRoot = child.ordinaryUser && ::geteuid() == 0;
        p.setChildProcessModifier([child, dropRoot, home] {
            if (::chdir(home.c_str()) != 0) ::_exit(98);
            if (child.fileSizeLimit != RLIM_INFINITY) {
                rlimit limit{child.fileSizeLimit, child.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (dropRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        });
        p.start(VEMTAR_PROGRAM, QStringList{QString::fromStdString(argument)});
        if (!p.waitForStarted(10000)) return -2;
        if (!p.waitForFinished(child.seconds * 1000)) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        stderr_ = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }

    // Everyone may read and write the home, as a user's own folder.
    static void openToEveryone(const fs::path& root) {
        fs::permissions(root, fs::perms::all, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.is_symlink() || e.is_fifo()) continue;
            fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms::owner_read | fs::perms::owner_write |
                                                                             fs::perms::group_read | fs::perms::group_write |
                                                                             fs::perms::others_read | fs::perms::others_write,
                            fs::perm_options::add);
        }
    }

    // Runs the program as an ordinary user with folder closed to writing for
    // everyone; the folder is writable again afterwards, for TearDown.
    int runWithFolderClosed(const fs::path& folder, const std::string& argument, Child child) {
        child.ordinaryUser = true;
        openToEveryone(home_);
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const int code = run(argument, child);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        return code;
    }

    // The annual sample as `count` stations data/s1.txt ... and a list of them.
    void stations(int count, const std::string& list = "list.txt") {
        std::string names;
        for (int i = 1; i <= count; ++i) {
            fs::copy_file(home_ / "data" / "annual_temperature.txt", home_ / "data" / ("s" + std::to_string(i) + ".txt"));
            names += "data/s" + std::to_string(i) + ".txt\n";
        }
        WriteFile(home_ / list, names);
    }

    // Lines of a text file.
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> all;
        std::istringstream in(file(name));
        for (std::string l; std::getline(in, l);) all.push_back(l);
        return all;
    }
    // Lines of errors.log holding piece (with any reason where it says kReason).
    size_t logLines(const std::string& piece) const {
        const auto all = lines("errors.log");
        return size_t(std::count_if(all.begin(), all.end(), [&](const std::string& l) { return says(l, piece); }));
    }

    // The errors.log lines that say an item gave no result, as
    // "item station: reason" (a station counted once per line, so that a
    // cause logged twice shows).
    std::multiset<std::string> noResults() const {
        std::multiset<std::string> found;
        std::smatch m;
        for (const std::string& line : lines("errors.log"))
            if (std::regex_search(line, m, std::regex("Automation item ([0-9s-]+) \\(.*\\) gave no result for ([^:]+):"
                                                      " +([^(]*[^ (]) +\\(")))
                found.insert(m[1].str() + " " + m[2].str() + ": " + m[3].str());
        return found;
    }
    // The lines of the overview of station name in a report (its first line
    // " > name:" up to the next station or the closing lines).
    std::vector<std::string> overviewOf(const std::string& report, const std::string& name) const {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& line : lines(report)) {
            if (line.rfind(" > ", 0) == 0) in = line.rfind(" > " + name + ":", 0) == 0;
            else if (in && line.rfind(" (", 0) == 0) in = false;
            else if (in && line.find(':') != std::string::npos && line.rfind(" Series:", 0) != 0) out.push_back(line);
        }
        return out;
    }

    std::string file(const std::string& name) const { return ReadFile(home_ / name); }
    bool exists(const std::string& name) const { return fs::exists(home_ / name); }
    std::vector<std::string> reports() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(home_))
            if (e.path().filename().string().rfind("SaveResults", 0) == 0) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The report line of a file (it starts with the file's name).
    std::string lineOf(const std::string& report, const std::string& start) const {
        std::istringstream in(file(report));
        for (std::string l; std::getline(in, l);)
            if (l.rfind(start, 0) == 0) return l;
        return {};
    }

    fs::path home_;
    std::string stderr_;
};

} // namespace batch_run
