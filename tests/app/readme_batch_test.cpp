// The batch example of README.md runs as it stands: its lines are taken
// from the README and run by the shell in a folder laid out as the
// repository is (examples/ and build/vemtar), with no display and no
// QT_QPA_PLATFORM of the test's own.

#include "test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::ReadFile;

namespace {

// The indented lines after the README line that ends with marker.
std::string exampleAfter(const std::string& readme, const std::string& marker) {
    const size_t at = readme.find(marker);
    if (at == std::string::npos) return {};
    std::istringstream in(readme.substr(readme.find('\n', at) + 1));
    std::string script;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() && script.empty()) continue;
        if (line.rfind("    ", 0) != 0) break;
        script += line.substr(4) + "\n";
    }
    return script;
}

} // namespace

TEST(ReadmeBatchExample, RunsAsWrittenOnAMachineWithoutADisplay) {
    const fs::path examples = VEMTAR_EXAMPLES;
    const std::string script =
        exampleAfter(ReadFile(examples.parent_path() / "README.md"), "a test runs these lines as they stand):");
    ASSERT_NE(script.find("../build/vemtar stations.txt"), std::string::npos) << script;

    const fs::path root = testing_support::MakeTempDir("vemtar-readme");
    fs::create_directory_symlink(examples, root / "examples");
    fs::create_directory_symlink(fs::path(VEMTAR_PROGRAM).parent_path(), root / "build");

    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "VEMTAR_BATCH_WINDOWS"})
        env.remove(name);
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(QString::fromStdString(root.string()));
    shell.start("bash", QStringList{"-e", "-c", QString::fromStdString(script)});
    ASSERT_TRUE(shell.waitForStarted(10000));
    ASSERT_TRUE(shell.waitForFinished(120000));
    const std::string errors = shell.readAllStandardError().toStdString();
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(shell.exitCode(), 0) << errors << ReadFile(root / "run-batch" / "errors.log");

    // The reports the README names, each with a line of both stations.
    const fs::path run = root / "run-batch";
    for (const char* report : {"SaveResults_1-1.txt", "SaveResults_1-2.txt", "SaveResults.txt", "SaveResults_A.txt"}) {
        SCOPED_TRACE(report);
        const std::string text = ReadFile(run / report);
        EXPECT_NE(text.find("annual_temperature.txt"), std::string::npos) << text;
        EXPECT_NE(text.find("monthly_temperature.txt"), std::string::npos) << text;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
