// The frame's media player: the buttons and the display panel are the
// frame's; the playing itself goes through the desktop, so that nothing
// here starts an audio device by itself.

#include "app/frame_form.h"

#include "core/numtext.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QAction>
#include <QDockWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVideoWidget>

// Builds the hidden media tool bar and the hidden display dock; both stay hidden until OpenMedia
// shows them. Each play, pause and stop action sends its own MediaAction to the desktop, so the
// buttons do nothing but forward.
void TFrameForm1::buildMediaPlayer() {
    mediaBar_ = new QToolBar("Media", this);
    mediaBar_->setObjectName("MediaPlayer1");
    mediaBar_->setMovable(false);
    struct B { const char* name; const char* text; platform::MediaAction action; };
    static const B buttons[] = {
        {"MediaPlay", "Play", platform::MediaAction::Play},
        {"MediaPause", "Pause", platform::MediaAction::Pause},
        {"MediaStop", "Stop", platform::MediaAction::Stop},
    };
    for (const B& b : buttons) {
        QAction* a = mediaBar_->addAction(b.text);
        a->setObjectName(b.name);
        const platform::MediaAction action = b.action;
        connect(a, &QAction::triggered, this, [action] { platform::Media(action); });
    }
    closeMedia_ = new QPushButton("&Close Media", mediaBar_);
    closeMedia_->setObjectName("BitBtn1");
    // The button is added through addWidget so that its holder action can show or hide it on the
    // tool bar; OpenMedia and BitBtn1Click toggle the holder, not the button.
    closeMediaHolder_ = mediaBar_->addWidget(closeMedia_);
    closeMediaHolder_->setObjectName("BitBtn1Holder");
    connect(closeMedia_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    addToolBar(Qt::TopToolBarArea, mediaBar_);
    mediaBar_->hide();

    // The display panel of a video; its widget is made when a video first
    // plays.
    display_ = new QDockWidget(this);
    display_->setObjectName("DisplayPanel");
    display_->setTitleBarWidget(new QWidget(display_));
    display_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // A plain placeholder fills the dock until the first video replaces it with a QVideoWidget.
    display_->setWidget(new QWidget(display_));
    addDockWidget(Qt::TopDockWidgetArea, display_);
    display_->hide();
}

// A video is recognised only by an ".AVI" ending in any case: "clip.avi" becomes "CLIP.AVI" and
// counts, while "song.mp3" or a name shorter than four characters does not. The video widget is
// created once, on the first video, and is reused as the desktop's output after that.
void TFrameForm1::OpenMedia(const std::string& fileName) {
    const std::string upper = UpperCase(fileName);
    const bool video = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".AVI") == 0;
    if (video && !video_) {
        video_ = new QVideoWidget(display_);
        video_->setObjectName("MediaDisplay");
        display_->setWidget(video_);
        platform::setMediaVideoOutput(video_);
    }
    mediaBar_->show();
    closeMediaHolder_->setVisible(true);
    display_->setVisible(video);
    // If opening fails, everything is first hidden and closed through BitBtn1Click, so the warning
    // appears with no empty player left on screen.
    if (!platform::Media(platform::MediaAction::Open, fileName)) {
        BitBtn1Click();
        platform::ShowWarning(fileName + "\rThe file cannot be played ");
    }
}

// Hides the close button and the display before the desktop closes the media, and hides the bar
// last; OpenMedia's failure path relies on this too.
void TFrameForm1::BitBtn1Click() {
    closeMediaHolder_->setVisible(false);
    display_->hide();
    platform::Media(platform::MediaAction::Close);
    mediaBar_->hide();
}
