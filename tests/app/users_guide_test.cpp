// The user's guide explains how to read every test and analysis window,
// and its worked example shows what the program really gives for the
// shipped sample.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"

#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QMenuBar>

#include <filesystem>
#include <sstream>
#include <vector>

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

// The Pettitt numbers of the guide are those the window shows for the
// sample, without and with "Middle order", and the textbook count of pairs
// it quotes is that of the sample's values.
TEST_F(UsersGuideExample, PettittNumbersAreThoseOfTheSample) {
    const fs::path samples = SourceDir() / "examples";
    fs::copy_file(samples / "series/annual_temperature.txt", path("annual_temperature.txt"));
    std::string file = path("annual_temperature.txt");
    ASSERT_TRUE(frame->OpenDataFile(file));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&Mann-Whitney-Pettit Test"}));
    TTestForm1* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* t = qobject_cast<TTestForm1*>(sub)) w = t;
    ASSERT_NE(w, nullptr);
    auto shown = [w] {
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) texts << l->text().trimmed();
        return texts;
    };
    const std::string guide = Guide();
    const size_t example = guide.find("A worked example on the sample annual_temperature.txt");
    ASSERT_NE(example, std::string::npos);
    for (const char* value : {"1972", "1205.975", "0.000"})
        EXPECT_TRUE(shown().contains(value)) << value << " not in " << shown().join(" | ").toStdString();
    EXPECT_NE(guide.find("Mann-Whitney-Pettitt K = 1205.975 with p =\n     0.000 at 1972", example), std::string::npos);

    ASSERT_TRUE(w->CheckBox_Order_Pettit->isVisibleTo(w));
    w->CheckBox_Order_Pettit->click();
    for (const char* value : {"1972", "1183.000", "0.000"})
        EXPECT_TRUE(shown().contains(value)) << value << " not in " << shown().join(" | ").toStdString();
    EXPECT_NE(guide.find("textbook K = 1183.000, also at 1972", example), std::string::npos);

    // The pairs across the split 1971 | 1972, counted one by one.
    std::vector<double> x;
    std::istringstream in(testing_support::ReadFile(file));
    for (double year, v; in >> year >> v;) x.push_back(v);
    ASSERT_EQ(x.size(), 80u);
    int higher = 0, lower = 0;
    for (size_t i = 0; i < 41; ++i)
        for (size_t j = 41; j < x.size(); ++j) {
            higher += x[j] > x[i];
            lower += x[j] < x[i];
        }
    EXPECT_EQ(higher - lower, 1183);
    EXPECT_NE(guide.find("in 1361\n     the later value is higher and in " + std::to_string(lower) + " lower, " +
                         std::to_string(higher) + " - " + std::to_string(lower) + " = 1183.)", example),
              std::string::npos);
    EXPECT_EQ(higher, 1361);
    w->close();
}
