// Saving the open data as a user meets it through the frame's menu bar:
// File > "&Save Series as ..." on daily and dated data (written with rows
// counted instead of dates, never over the data file), the question
// "Save changes ?" that File > Open asks about modified data on the four
// kinds of data, and the count of Tools > "Ge&nerate Random Series " that
// the free memory cannot hold.

#include "app/four_kinds_data.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include "analysis/windows/period_adjustment_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/query_dialogs.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using four_kinds::Kind;
using menu_bar_path::Choose;
using testing_support::ReadFile;
using testing_support::WriteFile;

const char* const DatesLost =
    "Daily values saving not supported so far!\r The file was not created correctly - \r - time (date) "
    "information was lost.";
const char* const NothingSaved = " Nothing was saved: \"";

// The blank-separated fields of every line of a file.
std::vector<std::vector<std::string>> Fields(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

double Number(const std::string& text) {
    const auto v = ParseReal(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(-1e300);
}

// The first value of a file of the kind as four_kinds writes it (the
// position where its step begins differs by kind).
double FirstValue(Kind kind) {
    const int stepAt = kind == Kind::Annual ? 21 : kind == Kind::Daily ? 32 : 31;
    return Number(four_kinds::Fixed(four_kinds::StepValue(1, stepAt)));
}

class SaveSeriesFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        WriteFile(path("other.txt"), "1961 1.5\n1962 2.5\n1963 3.5\n");
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TEditForm>();
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    std::string dataFile(Kind kind) const { return path(std::string(four_kinds::KindName(kind)) + ".txt"); }

    // File > Open of the data file of the kind (written afresh); modified
    // data open before are given up.
    void openData(Kind kind) {
        WriteFile(dataFile(kind), four_kinds::MakeFile(kind, false).text);
        desk.expectOpenFiles({dataFile(kind)});
        if (ProgramWorkspace().DataModified) desk.expect("has been modified", platform::Answer::No);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_EQ(ProgramWorkspace().CurrentFileName, dataFile(kind));
    }
    // Tools > "&Adjust Series ": 2.5 added to the (first) series. The data
    // are then modified and the working copy Adjusted.txt holds them.
    void adjust(Kind kind) {
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton1";
            m.fields["Edit1"] = "2.5";
            m.fields["Action"] = "Adjust";
        });
        desk.expect("The series has/have been changed", platform::Answer::OK);
        if (kind == Kind::Daily || kind == Kind::Dates) desk.expect(DatesLost, platform::Answer::OK);
        // The window of a file of several series stays for the next one.
        if (kind == Kind::Daily) desk.expectForm(AdjustFormName, [](platform::FormModel&) {}, false);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
        ASSERT_TRUE(ProgramWorkspace().DataModified);
        ASSERT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    }
    // File > Open of other.txt: the open dialog's answer, then answers to
    // what the open asks (queued by answers), then the menu item.
    void openOther(const std::function<void()>& answers) {
        desk.expectOpenFiles({path("other.txt")});
        answers();
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
    }
    void expectScriptDone() {
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
    }
    const platform::RecordedDialog& lastDialog() const { return desk.dialogs().back(); }
};

}  // namespace

// Daily and dated data under a new name: the rows the writer gives them (a
// daily file as rows of its twelve months and the day, labelled by counting
// rows; a date series as the day numbers of its values), then the warning
// naming the file. The data file stays open as it was. Over the data file
// itself nothing is written, and no overwrite is offered.
TEST_F(SaveSeriesFrameTest, DailyAndDatedDataSavedUnderANewNameAndOverTheDataFile) {
    for (Kind kind : {Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(four_kinds::KindName(kind));
        openData(kind);
        const std::string data = dataFile(kind), before = ReadFile(data);
        const std::string copy = path(std::string("copy_") + four_kinds::KindName(kind) + ".txt");
        desk.expectSaveFile(copy);
        desk.expect(DatesLost, platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Save Series as ..."}));
        EXPECT_NE(lastDialog().text.find("File written: \"" + copy + "\""), std::string::npos) << lastDialog().text;
        expectScriptDone();

        const auto saved = Fields(copy);
        const auto read = Fields(data);
        if (kind == Kind::Daily) {
            // Data file rows: year, day, twelve months. Saved rows: a
            // counted label, the twelve months, the day.
            ASSERT_EQ(saved.size(), 62u);
            for (size_t r = 0; r < saved.size(); ++r) {
                SCOPED_TRACE("row " + std::to_string(r + 1));
                ASSERT_EQ(saved[r].size(), 14u);
                EXPECT_EQ(saved[r][0], std::to_string(1991 + r));
                for (size_t m = 1; m <= 12; ++m) EXPECT_EQ(Number(saved[r][m]), Number(read[r][m + 1]));
                EXPECT_EQ(Number(saved[r][13]), double(r % 31 + 1));
            }
            EXPECT_EQ(ProgramWorkspace().FileKind, 31);
        } else {
            // Data file: the date line, then one value a line. Saved rows:
            // the day number (1 March 2005 is day 60) and the value.
            ASSERT_EQ(saved.size(), 60u);
            for (size_t r = 0; r < saved.size(); ++r) {
                SCOPED_TRACE("row " + std::to_string(r + 1));
                ASSERT_EQ(saved[r].size(), 2u);
                EXPECT_EQ(saved[r][0], std::to_string(60 + r));
                EXPECT_EQ(Number(saved[r][1]), Number(read[r + 1][0]));
            }
            EXPECT_TRUE(ProgramWorkspace().DateSeries);
        }
        // The open data are still those of the data file, not of the copy.
        EXPECT_EQ(ProgramWorkspace().CurrentFileName, data);
        EXPECT_EQ(controller->fileNames(), std::vector<std::string>{data});
        EXPECT_EQ(ReadFile(data), before);

        desk.expectSaveFile(data);
        desk.expect(" Nothing was written: \"" + data + "\" is the open data file", platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Save Series as ..."}));
        EXPECT_NE(lastDialog().text.find("time (date) information"), std::string::npos);
        expectScriptDone();
        EXPECT_EQ(ReadFile(data), before);
        EXPECT_EQ(ProgramWorkspace().CurrentFileName, data);

        ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
    }
}

// "Save changes ?" asked by File > Open about adjusted data, on the four
// kinds: Yes and the save cancelled says that nothing was saved, where the
// working copy is and that No goes on, and opens nothing; Yes and the data
// file saves over it for annual and monthly data (after the overwrite
// question) and is refused for daily and dated data; Yes and a new name
// saves there and opens the file asked for; No opens it without saving.
TEST_F(SaveSeriesFrameTest, SaveChangesAnsweredYesNoAndCancelOnTheFourKinds) {
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(four_kinds::KindName(kind));
        Workspace& ws = ProgramWorkspace();
        const std::string data = dataFile(kind), adjusted = path("Adjusted.txt");
        const bool datesLost = kind == Kind::Daily || kind == Kind::Dates;
        const double changed = FirstValue(kind) + 2.5;
        openData(kind);
        const std::string original = ReadFile(data);
        adjust(kind);
        const std::string working = ReadFile(adjusted);
        const size_t files = size_t(controller->fileCount());

        // Yes, then Cancel in the save dialog.
        openOther([&] {
            desk.expect("has been modified", platform::Answer::Yes);
            desk.expectSaveFile("");
            desk.expect(NothingSaved + FileNameOnly(data) + "\"", platform::Answer::OK);
        });
        EXPECT_NE(lastDialog().text.find("working copy \"" + adjusted + "\""), std::string::npos) << lastDialog().text;
        EXPECT_NE(lastDialog().text.find("answer No"), std::string::npos);
        expectScriptDone();
        EXPECT_EQ(ws.CurrentFileName, data);
        EXPECT_TRUE(ws.DataModified);
        EXPECT_EQ(size_t(controller->fileCount()), files);
        EXPECT_EQ(ReadFile(adjusted), working);
        EXPECT_EQ(ReadFile(data), original);

        // Yes, then the data file itself.
        openOther([&] {
            desk.expect("has been modified", platform::Answer::Yes);
            desk.expectSaveFile(data);
            if (datesLost) {
                desk.expect(" Nothing was written: \"" + data + "\" is the open data file", platform::Answer::OK);
                desk.expect(NothingSaved, platform::Answer::OK);
            } else {
                desk.expect("already exists, \r Overwrite ? ", platform::Answer::OK);
            }
        });
        expectScriptDone();
        if (datesLost) {
            EXPECT_EQ(ws.CurrentFileName, data);
            EXPECT_TRUE(ws.DataModified);
            EXPECT_EQ(ReadFile(data), original);
            EXPECT_EQ(ReadFile(adjusted), working);
        } else {
            EXPECT_EQ(ws.CurrentFileName, path("other.txt"));
            EXPECT_FALSE(ws.DataModified);
            const auto rows = four_kinds::ReadRows(data);
            ASSERT_FALSE(rows.empty());
            EXPECT_NEAR(rows[0].value, changed, 1e-9);
            EXPECT_EQ(rows.size(), size_t(four_kinds::MakeFile(kind, false).n()));
            // The annual and monthly data file reads back as before.
            openData(kind);
            adjust(kind);
        }

        // Yes, then a new name: saved there, and the file asked for opens.
        const std::string saved = path(std::string("saved_") + four_kinds::KindName(kind) + ".txt");
        openOther([&] {
            desk.expect("has been modified", platform::Answer::Yes);
            desk.expectSaveFile(saved);
            if (datesLost) desk.expect(DatesLost, platform::Answer::OK);
        });
        expectScriptDone();
        if (datesLost) {
            EXPECT_NE(lastDialog().text.find("File written: \"" + saved + "\""), std::string::npos);
        }
        EXPECT_EQ(ws.CurrentFileName, path("other.txt"));
        EXPECT_FALSE(ws.DataModified);
        const auto rows = four_kinds::ReadRows(saved);
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(rows[0].value, changed, 1e-9);
        EXPECT_EQ(ReadFile(data), original);

        // No: the file asked for opens, nothing is saved.
        openData(kind);
        adjust(kind);
        std::filesystem::remove(saved);
        openOther([&] { desk.expect("has been modified", platform::Answer::No); });
        expectScriptDone();
        EXPECT_EQ(ws.CurrentFileName, path("other.txt"));
        EXPECT_FALSE(ws.DataModified);
        EXPECT_EQ(ReadFile(data), original);
        EXPECT_FALSE(std::filesystem::exists(saved));
        EXPECT_EQ(desk.fileRequests().back().title, "Open");  // no save dialog was shown
        controller->ZrusComboBox();
    }
}

// File > New about modified data: a save the user cancelled keeps the data
// open; nothing is freed and no new file is begun.
TEST_F(SaveSeriesFrameTest, NewKeepsModifiedDataWhoseSaveWasCancelled) {
    openData(Kind::Annual);
    adjust(Kind::Annual);
    desk.expect("has been modified", platform::Answer::Yes);
    desk.expectSaveFile("");
    desk.expect(NothingSaved, platform::Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&File", "&New ..."}));
    expectScriptDone();
    Workspace& ws = ProgramWorkspace();
    EXPECT_EQ(ws.CurrentFileName, dataFile(Kind::Annual));
    EXPECT_TRUE(ws.DataModified);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_NEAR(ws.CurrentSeries->Next->X, FirstValue(Kind::Annual) + 2.5, 1e-9);
}

// The count of a random series is refused above what the free memory holds,
// naming the field and the largest count it takes, and asked for again;
// the largest count is taken. The desktop tells the free memory, so the
// bound does not depend on this machine.
TEST_F(SaveSeriesFrameTest, RandomSeriesCountAboveWhatTheMemoryHoldsIsRefused) {
    struct Case {
        uint64_t freeBytes;
        const char* typed;
        std::string refusal;  // empty: taken
    };
    const std::string field = " is not a valid number for Number of values \r (a number from 1 to ";
    const std::string why = "\r The free memory of this computer holds no more values. ";
    const std::vector<Case> cases = {
        // 16 GiB free cannot hold 2^31 - 1 values.
        {uint64_t(16) << 30, "2147483647", " \"2147483647\"" + field + "33554432; use \".\" as the decimal point). " + why},
        {uint64_t(512) * 1000, "1001", " \"1001\"" + field + "1000; use \".\" as the decimal point). " + why},
        {uint64_t(512) * 1000, "1000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        desk.availableMemory = c.freeBytes;
        const size_t requests = desk.fileRequests().size();
        desk.expectForm(QueryTwoValuesForm, [&c](platform::FormModel& m) {
            m.fields["Edit1"] = c.typed;
            m.fields["Edit2"] = "50";
        });
        if (c.refusal.empty()) {
            desk.expectSaveFile("");  // taken: the save dialog comes; cancelled
        } else {
            desk.expect(c.refusal, platform::Answer::OK);
            desk.expectForm(
                QueryTwoValuesForm,
                [&c](platform::FormModel& m) {
                    EXPECT_EQ(m.get("Edit1"), c.typed);
                    EXPECT_EQ(m.get("Focus"), "Edit1");
                },
                false);
        }
        ASSERT_TRUE(Choose(*frame, {"&Tools", "Ge&nerate Random Series "}));
        expectScriptDone();
        EXPECT_EQ(desk.fileRequests().size(), requests + (c.refusal.empty() ? 1 : 0));
    }
}
