#include "frame/series_controller.h"

#include "frame/frame_form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TFCForm1* FCForm1 = nullptr;

TFCForm1::TFCForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("FCForm1");
    setWindowTitle("Series  Controler");
    FCForm1 = this;
}

TFCForm1::~TFCForm1() {
    if (FCForm1 == this) FCForm1 = nullptr;
}

void TFCForm1::VyndejZComboBoxu(const std::string&) {}

TFCForm1* CreateSeriesController() {
    auto* controller = new TFCForm1();
    if (FrameForm1) {
        QMdiSubWindow* sub = FrameForm1->mdiArea()->addSubWindow(controller);
        sub->setObjectName("FCForm1Window");
        sub->show();
        FrameForm1->ControllerReady = true;
    }
    return controller;
}
