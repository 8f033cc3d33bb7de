// Files the reader refuses, opened as a user opens them (File > Open): one
// message names the file, the line and why, and no part of the file is
// opened as data; the file open before stays open.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <string>
#include <vector>

namespace {

using testing_support::WriteFile;

class RefusedFilesFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
    }
    // Opens through the menu; message: the one message expected then.
    bool open(const std::string& name, const std::string& message = {}) {
        desk.expectOpenFiles({path(name)});
        if (!message.empty()) desk.expect(message, platform::Answer::OK);
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."});
    }
};

} // namespace

TEST_F(RefusedFilesFrameTest, OpenNamesTheLineAndKeepsTheDataOpenBefore) {
    WriteFile(path("good.txt"), "1961 1 2 3\n1962 4 5 6\n1963 7 8 9\n");
    ASSERT_TRUE(open("good.txt"));
    ASSERT_EQ(ProgramWorkspace().CurrentFileName, path("good.txt"));
    ASSERT_EQ(ProgramWorkspace().SeriesCount, 3);

    std::string plain;
    for (int r = 0; r < 24; ++r) plain += (r < 11 ? "1961 " : "1962 ") + std::to_string(r) + "\n";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"short.txt", "1961 0 50 90\n1962 1 51 91\n1963 2 52 92\n1964 3 53 93\n1965 4 94\n1966 5 55 95\n",
         "File is not suitable for this Software \r(line 5 holds 2 values, the rows before hold 3)"},
        {"plain.txt", plain,
         "Incorrect year counting \r(line 12: the year 1961 ends after 11 rows; monthly rows need 12 rows for "
         "every year)"},
        {"date.txt", "1:05/13/01\n1.5\n2.5\n", "File is not suitable for this Software \r(line 1: \"05/13/01\" is no date of the form yy/mm/dd)"},
        {"list.txt", "a.txt\nb.txt\n", "File is not suitable for this Software \r(line 1: \"a.txt\" is not a number)"},
        {"repeat.txt", "1961 1\n1963 2\n1963 3\n1964 4\n",
         "Incorrect year counting \r(line 3: the year 1963 once more, but the file has not 12 or 31 rows for every "
         "year)"},
        {"pairs.txt", "2:1961\n1 2\n3 4\n-2.8\n11.1 12.7\n",
         "File is not suitable for this Software \r(line 4 holds 1 value; the header line \"2:\" gives two values "
         "a line)"},
        {"flag.txt", "1961 5.2 E 6.1\n1962 5.3 E 6.2\n",
         "File is not suitable for this Software \r(line 1: a word between values: \"E\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path(c.name), c.text);
        desk.advance(std::chrono::seconds(11)); // past the repeat guard of the error report
        const size_t before = desk.dialogs().size();
        open(c.name, c.reason);
        ASSERT_EQ(desk.dialogs().size(), before + 1);
        EXPECT_EQ(desk.dialogs().back().text, path(c.name) + "\r" + c.reason);
        // Nothing of the refused file is open as data.
        EXPECT_NE(ProgramWorkspace().CurrentFileName, path(c.name));
        EXPECT_EQ(ProgramWorkspace().CurrentFileName, path("good.txt"));
        EXPECT_EQ(ProgramWorkspace().SeriesCount, 3);
    }
}
