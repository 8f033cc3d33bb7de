#include "platform/qt_desktop.h"


#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QAudioOutput>
#include <QInputDialog>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPageSetupDialog>
#include <QPointer>
#include <QVideoWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSoundEffect>
#include <QUrl>

#include <malloc.h>

namespace platform {

namespace {

QWidget* (*parentFn)() = nullptr;

std::map<std::string, std::function<bool(QWidget*, FormModel&)>>& forms() {
    static std::map<std::string, std::function<bool(QWidget*, FormModel&)>> f;
    return f;
}

QWidget* parent() { return parentFn ? parentFn() : nullptr; }

// The one media player of the run, made on first use: creating it starts the
// audio back end, which a run without media never needs.
QPointer<QVideoWidget> videoOutput;
QMediaPlayer* player = nullptr;

bool haveAudioDevice() { return !QMediaDevices::defaultAudioOutput().isNull(); }

QMediaPlayer* mediaPlayer() {
    if (!player) {
        player = new QMediaPlayer(qApp);
        // Without a sound device the player would write into no device at
        // all: a video then plays without sound.
        if (haveAudioDevice()) player->setAudioOutput(new QAudioOutput(player));
        if (videoOutput) player->setVideoOutput(videoOutput.data());
        // Loading runs after Open returned: a file found unplayable then is
        // reported here.
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [](QMediaPlayer::Error, const QString& why) {
                             const std::string file = player->source().toLocalFile().toStdString();
                             ShowWarning(file + "\rThe file cannot be played \r" + why.toStdString());
                         });
    }
    return player;
}

// The last printer set-up: a page layout shared by every later print.
bool pageChosen = false;
QPageLayout chosenLayout;

QMessageBox::StandardButtons qtButtons(Buttons b) {
    switch (b) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The Cancel button is hidden (see messageDlg): Escape and closing the
    // box press it.
    case Buttons::YesNoKeep: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer fromQt(int r, Buttons b) {
    switch (r) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: break;
    }
    // Closed by the window manager: the button that changes nothing.
    return b == Buttons::OK ? Answer::OK : (b == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

QString filterOf(const FileDialogRequest& r) {
    return r.filter.empty() ? QStringLiteral("All files (*)") : qs(r.filter);
}

QString startPath(const FileDialogRequest& r) {
    QString dir = qs(r.initialDir);
    if (!r.initialName.empty()) return dir.isEmpty() ? qs(r.initialName) : QDir(dir).filePath(qs(r.initialName));
    return dir;
}

} // namespace

void setDialogParent(QWidget* (*fn)()) { parentFn = fn; }

void setMediaVideoOutput(QVideoWidget* output) {
    videoOutput = output;
    if (player) player->setVideoOutput(output);
}

void applyPageSetup(QPrinter& printer) {
    if (pageChosen) printer.setPageLayout(chosenLayout);
}

void registerQtForm(const std::string& formName,
                    std::function<bool(QWidget* parent, FormModel& model)> run) {
    forms()[formName] = std::move(run);
}

Desktop qtDesktop() {
    // Qt's GStreamer back end fails hard when GStreamer's base elements are
    // missing; the FFmpeg back end that Qt ships needs nothing more. Chosen
    // before any sound or player exists, unless the user chose one.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    Desktop d;
    d.messageDlg = [](DlgKind kind, const std::string& text, Buttons b) {
        QMessageBox::Icon icon = QMessageBox::Warning;
        switch (kind) {
        case DlgKind::Warning: icon = QMessageBox::Warning; break;
        case DlgKind::Error: icon = QMessageBox::Critical; break;
        case DlgKind::Information: icon = QMessageBox::Information; break;
        case DlgKind::Confirmation: icon = QMessageBox::Question; break;
        }
        QMessageBox box(icon, QApplication::applicationName(), qs(DisplayText(text)),
                        qtButtons(b), parent());
        if (b == Buttons::YesNo || b == Buttons::YesNoCancel || b == Buttons::YesNoKeep)
            box.setDefaultButton(QMessageBox::Yes);
        if (b == Buttons::YesNoKeep) {
            // Only Yes and No are offered; Escape and the window's close
            // button take the hidden Cancel, which keeps what No would let go.
            QAbstractButton* keep = box.button(QMessageBox::Cancel);
            keep->hide();
            box.setEscapeButton(keep);
        }
        if (b == Buttons::OKCancel) box.setDefaultButton(QMessageBox::Ok);
        return fromQt(box.exec(), b);
    };
    d.openFileDlg = [](const FileDialogRequest& r, std::vector<std::string>& names) {
        names.clear();
        QFileDialog dlg(parent(), qs(r.title), startPath(r), filterOf(r));
        dlg.setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!r.defaultSuffix.empty()) dlg.setDefaultSuffix(qs(r.defaultSuffix));
        if (dlg.exec() != QDialog::Accepted) return false;
        for (const QString& f : dlg.selectedFiles())
            names.push_back(QDir::toNativeSeparators(f).toStdString());
        return !names.empty();
    };
    d.saveFileDlg = [](const FileDialogRequest& r, std::string& name) {
        QString f = QFileDialog::getSaveFileName(parent(), qs(r.title), startPath(r), filterOf(r),
                                                 nullptr, QFileDialog::DontConfirmOverwrite);
        if (f.isEmpty()) return false;
        name = QDir::toNativeSeparators(f).toStdString();
        return true;
    };
    d.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value) {
        bool ok = false;
        QString v = QInputDialog::getText(parent(), qs(caption), qs(DisplayText(prompt)),
                                          QLineEdit::Normal, qs(value), &ok);
        if (ok) value = v.toStdString();
        return ok;
    };
    d.fontDlg = [](FontChoice& f) {
        QFont start(qs(f.family), f.pointSize);
        start.setBold(f.bold);
        start.setItalic(f.italic);
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, start, parent());
        if (!ok) return false;
        f.family = chosen.family().toStdString();
        f.pointSize = chosen.pointSize();
        f.bold = chosen.bold();
        f.italic = chosen.italic();
        return true;
    };
    d.colourDlg = [](uint32_t& rgb) {
        QColor c = QColorDialog::getColor(QColor::fromRgb(rgb), parent());
        if (!c.isValid()) return false;
        rgb = c.rgb() & 0xFFFFFFu;
        return true;
    };
    d.printDlg = [](std::string& printerName, std::string& pdfFile) {
        QPrinter printer;
        applyPageSetup(printer);
        QPrintDialog dlg(&printer, parent());
        if (dlg.exec() != QDialog::Accepted) return false;
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            printerName.clear();
            pdfFile = printer.outputFileName().toStdString();
        } else {
            printerName = printer.printerName().toStdString();
            pdfFile.clear();
        }
        return true;
    };
    d.printSetupDlg = [](PageSetup& setup) {
        QPrinter printer;
        applyPageSetup(printer);
        QPageSetupDialog dlg(&printer, parent());
        if (dlg.exec() != QDialog::Accepted) return false;
        chosenLayout = printer.pageLayout();
        pageChosen = true;
        const QMarginsF m = chosenLayout.margins(QPageLayout::Millimeter);
        setup.paperName = chosenLayout.pageSize().name().toStdString();
        setup.landscape = chosenLayout.orientation() == QPageLayout::Landscape;
        setup.marginLeft = m.left();
        setup.marginTop = m.top();
        setup.marginRight = m.right();
        setup.marginBottom = m.bottom();
        return true;
    };
    d.runForm = [](const std::string& name, FormModel& model) {
        auto it = forms().find(name);
        return it != forms().end() && it->second(parent(), model);
    };
    d.now = [] { return Clock::now(); };
    // The folder's name as the system has it (a QString would turn the bytes
    // of a name in an 8-bit code page into replacement characters).
    const Desktop plain = headlessDesktop();
    d.currentDir = plain.currentDir;
    d.setCurrentDir = plain.setCurrentDir;
    d.shellOpen = [](const std::string& target) {
        QString t = qs(target);
        QUrl url = (t.contains("://") || t.startsWith("mailto:")) ? QUrl(t)
                                                                 : QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
        return QDesktopServices::openUrl(url);
    };
    d.startProgram = [](const std::string& program, const std::vector<std::string>& args,
                        const std::string& workDir) {
        QStringList a;
        for (const auto& s : args) a << qs(s);
        return QProcess::startDetached(qs(program), a, qs(workDir));
    };
    d.playSound = [](const std::string& file) {
        if (!QFileInfo::exists(qs(file))) return false;
        // One effect object for the whole run; playing never blocks.
        static QSoundEffect* effect = nullptr;
        if (!effect) effect = new QSoundEffect(qApp);
        effect->setSource(QUrl::fromLocalFile(qs(file)));
        effect->play();
        return effect->status() != QSoundEffect::Error;
    };
    d.beep = [] { QApplication::beep(); };
    d.media = [](MediaAction action, const std::string& file) {
        // Nothing loaded yet: only opening needs a player.
        if (!player && action != MediaAction::Open) return action == MediaAction::Close;
        if (action == MediaAction::Open) {
            const QFileInfo info(qs(file));
            if (!info.exists()) return false;
            // A sound needs a sound device; a video plays without one.
            if (!haveAudioDevice() && info.suffix().toUpper() != "AVI") return false;
        }
        QMediaPlayer* p = mediaPlayer();
        switch (action) {
        case MediaAction::Open:
            p->setSource(QUrl::fromLocalFile(QFileInfo(qs(file)).absoluteFilePath()));
            p->play();
            return p->error() == QMediaPlayer::NoError;
        case MediaAction::Play: p->play(); break;
        case MediaAction::Pause: p->pause(); break;
        case MediaAction::Stop: p->stop(); break;
        case MediaAction::Close:
            p->stop();
            p->setSource(QUrl());
            break;
        }
        return p->error() == QMediaPlayer::NoError;
    };
    d.allocatedMemory = [] {
        struct mallinfo2 mi = mallinfo2();
        return static_cast<uint64_t>(mi.uordblks + mi.hblkhd);
    };
    d.availableMemory = [] { return MachineAvailableMemory(); };
    d.processEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };
    return d;
}

} // namespace platform
