#pragma once
// A running frame with its series controller in a temporary home directory,
// and helpers that put the workspace into the states the menus follow.

#include "core/series.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/frame_form.h"
#include "app/menus.h"
#include "app/series_controller.h"
#include "menu_bar_path.h"
#include "series_builders.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Tests written while the reader was being built test this.
#define VEMTAR_TEST_HAVE_READER 1

class FrameTest : public testing_support::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        testing_support::WriteFile(path("Tesk.ini"), "[COMMON]\n");
        testing_support::WriteFile(path("Help_Vemtar.doc"), "help");
        frame = std::make_unique<TFrameForm1>();
        controller = CreateSeriesController();
    }
    void TearDown() override {
        frame.reset();
        ProgramWorkspace().FreeData();
        for (const auto& name : fakes_) UnregisterCommand(name);
        HomeTest::TearDown();
    }

    // Writes a data file and opens it as a user does, through File > Open;
    // whether it became the open file.
    bool openThroughMenu(const std::string& name, const std::string& text) {
        testing_support::WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) &&
               ProgramWorkspace().CurrentFileName == path(name);
    }

    QAction* act(const char* name) {
        QAction* a = FrameAction(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    bool enabled(const char* name) {
        QAction* a = act(name);
        return a && a->isEnabled();
    }

    // Stands in for every tool that is not registered yet, so that a test
    // sees the enabling rules alone; removed again at the end of the test.
    void registerFakesForMissingTools() {
        for (QAction* a : frame->findChildren<QAction*>()) {
            QString command = a->property("command").toString();
            if (command.isEmpty() || HasCommand(command)) continue;
            RegisterCommand(command, [] {});
            fakes_.push_back(command);
        }
        frame->UpdateMenus();
    }

    // A series of values v1, v2, ... from the first year (pairs when ys is
    // given).
    static Series makeSeries(double firstYear, const std::vector<double>& xs,
                             const std::vector<double>& ys = {}) {
        return series_builders::Make(firstYear, xs, ys, ys.empty() ? 0.1 : firstYear);
    }

    // The workspace as the reader leaves it, with the file listed and
    // selected in the controller, then the controller's refresh.
    void loadState(const std::string& file, uint8_t kind, Series series, int count = 0,
                   std::vector<Series> list = {}) {
        Workspace& ws = ProgramWorkspace();
        testing_support::WriteFile(path(file), "1961 1\n");
        const std::string full = path(file);
        controller->AddFileToList(full);
        ws.ActiveFile = int(std::find(ws.OpenFiles.begin(), ws.OpenFiles.end(), full) - ws.OpenFiles.begin());
        ws.CurrentFileName = full;
        ws.FreeData();
        ws.CurrentSeries = series;
        ws.SeriesCount = count;
        for (int k = 0; k < count; ++k) ws.SeriesList[k + 1] = list[k];
        ws.OpenAllSeries = count > 0;
        ws.FileKind = kind;
        controller->UpravFCForm();
    }

    std::unique_ptr<TFrameForm1> frame;
    TFCForm1* controller = nullptr;

private:
    std::vector<QString> fakes_;
};
