// The user's guide explains how to read every test and analysis window,
// and its worked example shows what the program really gives for the
// shipped sample.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "homogeneity/windows/snht_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The source tree: the table test data lie in tests/analysis/windows/data.
fs::path SourceDir() { return fs::path(VEMTAR_TEST_DATA) / ".." / ".." / ".." / ".."; }

std::string Guide() { return testing_support::ReadFile((SourceDir() / "examples/home/Help_Vemtar.doc").string()); }

} // namespace

TEST(UsersGuide, ExplainsEveryTestAndAnalysisWindow) {
    const std::string guide = Guide();
    const size_t reading = guide.find("Reading the results of the tests and analyses");
    ASSERT_NE(reading, std::string::npos);
    const std::string part = guide.substr(reading);
    for (const char* window :
         {"Cumulative Deviations", "T - test", "Worsley", "Bayesian", "Mann-Whitney-Pettitt", "Penalized maximal",
          "Normal Distribution", "SNHT", "Easterling & Peterson", "Bivariate", "Vincent", "Craddock",
          "Polynomial Regression", "Multivariate", "Regression for Several Parts", "Autocorrelation",
          "Periodogram", "Power Spectrum", "coherency", "Filters", "Reference Series", "Automation"})
        EXPECT_NE(part.find(window), std::string::npos) << window;
    // How a result is judged and what comes next.
    for (const char* topic : {"critical value", "95 %", "\"<\"", "What to do next", "Adjust", "reference"})
        EXPECT_NE(part.find(topic), std::string::npos) << topic;
}

class UsersGuideExample : public FrameTest {};

// The numbers of the worked example are those the SNHT window shows for the
// shipped sample.
TEST_F(UsersGuideExample, SnhtNumbersAreThoseOfTheSample) {
    const fs::path samples = SourceDir() / "examples";
    fs::copy_file(samples / "series/annual_temperature.txt", path("annual_temperature.txt"));
    fs::copy_file(samples / "home/TabAlex.txt", path("TabAlex.txt"));
    std::string file = path("annual_temperature.txt");
    ASSERT_TRUE(frame->OpenDataFile(file));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&SNHT - Single Series (shift)"}));
    TTestFormAB* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* t = qobject_cast<TTestFormAB*>(sub)) w = t;
    ASSERT_NE(w, nullptr);
    QStringList shown;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w)) shown << l->text().trimmed();
    const std::string guide = Guide();
    for (const char* value : {"1972", "33.722", "(n = 80)", "0.780"}) {
        EXPECT_TRUE(shown.contains(value)) << value << " not in the window: " << shown.join(" | ").toStdString();
        EXPECT_NE(guide.find(value), std::string::npos) << value;
    }
    const size_t example = guide.find("A worked example on the sample annual_temperature.txt");
    ASSERT_NE(example, std::string::npos);
    EXPECT_NE(guide.find("Test Statistic To:        33.722   (n = 80)", example), std::string::npos);
    w->close();
}
