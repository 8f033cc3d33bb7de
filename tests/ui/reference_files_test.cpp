// The comparative-files mask typed into its dialog as a user types it: the
// example shows the name that is then looked for beside every candidate.

#include "ui/reference_files.h"

#include "core/settings.h"
#include "platform/qt_desktop.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::HomeTest;
using testing_support::WriteFile;

namespace {

class ReferenceMaskTest : public HomeTest {};

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Replaces the field's text by typing, as the user does: select all, erase,
// type.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    Key(edit, Qt::Key_A, Qt::ControlModifier);
    Key(edit, Qt::Key_Backspace);
    for (QChar c : text) Key(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

struct Typed {
    QString affix1, affix2, suffix;
};

// Runs the real dialog, types the three fields and presses OK; gives the
// example the dialog showed then.
std::string TypeMask(const Typed& t, bool& stored) {
    std::string example;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Comparative Files Selection");
        Type(dlg->findChild<QLineEdit*>("Edit1"), t.affix1);
        Type(dlg->findChild<QLineEdit*>("Edit2"), t.affix2);
        Type(dlg->findChild<QLineEdit*>("Edit3"), t.suffix);
        example = dlg->findChild<QLabel*>("Label8")->text().toStdString();
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    platform::install(platform::qtDesktop());
    stored = EditReferenceMask();
    return example;
}

} // namespace

// "ref_" and ".txt" typed: the example reads ref_<FileName>.txt and every
// station finds ref_<station>.txt in its own folder.
TEST_F(ReferenceMaskTest, TypedAffixFindsTheReferenceBesideEveryStation) {
    std::filesystem::create_directories(home() / "north");
    std::filesystem::create_directories(home() / "south");
    const std::vector<std::string> stations{path("north/st01.txt"), path("south/st02.txt"),
                                            path("south/st03.dat")};
    for (const std::string& s : stations) {
        const std::filesystem::path p(s);
        WriteFile(p, "1961 1\n");
        WriteFile(p.parent_path() / ("ref_" + p.stem().string() + ".txt"), "1961 1\n");
    }
    Affix_reference_series = ",.txt";
    bool stored = false;
    const std::string example = TypeMask({"ref_", "", ".txt"}, stored);
    desk.installAsDesktop();
    EXPECT_TRUE(stored);
    EXPECT_EQ(example, "ref_<FileName>.txt");
    EXPECT_EQ(Affix_reference_series, "ref_,.txt");
    for (const std::string& s : stations) {
        const std::filesystem::path p(s);
        const std::string want = (p.parent_path() / ("ref_" + p.stem().string() + ".txt")).string();
        EXPECT_EQ(ReferenceFileByMask(s), want);
        EXPECT_TRUE(std::filesystem::exists(ReferenceFileByMask(s))) << s;
    }
}

// What the example shows is what is stored, for the ways a user writes the
// three fields.
TEST_F(ReferenceMaskTest, TheExampleIsTheStoredMask) {
    struct Case {
        Typed typed;
        const char* example;
        const char* mask;
    };
    const Case cases[] = {
        {{"ref_", "", "txt"}, "ref_<FileName>.txt", "ref_,.txt"},
        {{"", "_ref", "dat"}, "<FileName>_ref.dat", ",_ref.dat"},
        {{"refs/", "", "txt"}, "refs/<FileName>.txt", "refs/,.txt"},
        {{"..", "", "txt"}, "../<FileName>.txt", "../,.txt"},
        {{"../refs/", "_r", ".prn"}, "../refs/<FileName>_r.prn", "../refs/,_r.prn"},
        {{"ref_", "", ""}, "ref_<FileName>", "ref_,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Affix_reference_series = ",.txt";
        bool stored = false;
        EXPECT_EQ(TypeMask(c.typed, stored), c.example);
        desk.installAsDesktop();
        EXPECT_TRUE(stored);
        EXPECT_EQ(Affix_reference_series, c.mask);
    }
    // The stored mask comes back into the fields it was made of.
    Affix_reference_series = "../refs/,_r.prn";
    desk.expectForm(ReferenceMaskForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "../refs/");
        EXPECT_EQ(m.get("Edit2"), "_r");
        EXPECT_EQ(m.get("Edit3"), "prn");
    }, false);
    EXPECT_FALSE(EditReferenceMask());
    EXPECT_EQ(Affix_reference_series, "../refs/,_r.prn");
}
