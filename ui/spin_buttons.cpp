/*
 * Puts a column of up and down arrow buttons beside a number field. WithSpinButtons lays the field
 * and a SpinButtons widget side by side in one box. A click on either arrow, or the Up or Down key
 * typed in the field, calls Step. Step reads the field's text as a number, rounds it, adds or
 * takes one step, clamps the result to the range and writes it back as text.
 */
#include "ui/spin_buttons.h"

#include "core/numtext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

class SpinButtons : public QWidget {
public:
    SpinButtons(QLineEdit* field, int low, int high, int step, const char* name)
        : field_(field), low_(low), high_(high), step_(step) {
        setObjectName(name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The up arrow comes first, so it sits above the down arrow.
        for (int sign : {1, -1}) {
            auto* b = new QToolButton(this);
            b->setObjectName(sign > 0 ? "Up" : "Down");
            b->setArrowType(sign > 0 ? Qt::UpArrow : Qt::DownArrow);
            // Auto-repeat makes a held arrow keep stepping, and NoFocus leaves the focus in the
            // field so the arrow keys go on working.
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            // Each arrow is half the field's height, at least 8 pixels, so the pair about matches
            // the field.
            const int h = std::max(field->sizeHint().height() / 2, 8);
            b->setFixedSize(h + 6, h);
            column->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, sign] { Step(sign); });
        }
        field->installEventFilter(this);
    }
    void Step(int sign) {
        const auto v = ParseReal(Trim(field_->text().toStdString()));
        // With step 1 and range 0 to 5, the text "2.6" rounds to 3 and becomes "4", while "5"
        // stays "5". Text that is no number counts as 0.
        const long long now = v ? std::llround(*v) : 0;
        field_->setText(QString::number(std::clamp<long long>(now + sign * step_, low_, high_)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                // Returning true consumes the key, so the line edit never sees it.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit* field_;
    int low_, high_, step_;
};

} // namespace

QWidget* WithSpinButtons(QLineEdit* field, int low, int high, const char* spinName, int step) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(field, 1);
    row->addWidget(new SpinButtons(field, low, high, step, spinName));
    return box;
}
