#pragma once
// Shared fixtures: a temporary home directory that is the current directory
// for the length of a test, a scripted desktop, and fresh workspace and
// settings.

#include "core/series.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "platform/scripted_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::filesystem::path MakeTempDir(const std::string& stem = "vemtar-test") {
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
        auto p = base / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every test of this fixture runs in its own home directory with the default
// settings, an empty workspace and a scripted desktop that fails the test on
// any dialog it was not told to expect.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Workspace& ws = ProgramWorkspace();
        oldDir_ = std::filesystem::current_path();
        home_ = MakeTempDir();
        std::filesystem::current_path(home_);
        ws.Reset();
        ws.HomeDir = home_.string();
        ReadSettings(ws); // no file: every default
        desk.dialogsForbidden = [] { return !ProgramWorkspace().InteractiveRun; };
        desk.installAsDesktop();
    }
    void TearDown() override {
        Workspace& ws = ProgramWorkspace();
        for (const auto& f : desk.failures()) ADD_FAILURE() << f;
        std::filesystem::current_path(oldDir_);
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
        // Tests outside this fixture format numbers by the mode and the
        // settings: a monthly mode or changed decimals set here must not
        // reach them.
        ws.SeriesMode = 0;
        ws.FileKind = 0;
        // The home directory is gone, so this gives every setting its
        // default again (and may move to a data path: come back).
        ReadSettings(ws);
        std::filesystem::current_path(oldDir_);
    }
    std::filesystem::path home() const { return home_; }
    std::string path(const std::string& name) const { return (home_ / name).string(); }

    platform::ScriptedDesktop desk;

private:
    std::filesystem::path oldDir_;
    std::filesystem::path home_;
};

// A home test that owns the series handed to keep(): they are freed when the
// test ends, whatever it asserted.
class SeriesHomeTest : public HomeTest {
protected:
    void TearDown() override {
        for (Series& s : owned_) ZrusFrontu(s);
        HomeTest::TearDown();
    }
    Series keep(Series s) {
        owned_.push_back(s);
        return s;
    }
    Workspace ws;

private:
    std::vector<Series> owned_;
};

} // namespace testing_support
