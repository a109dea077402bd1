/*
 * Builds the break and error controls and turns them into two signals. breakChanged carries the
 * break's length in bit times, or 0 once the button is released. clearRequested passes on the
 * clear button's click. showBreak writes a state back under signal blockers, so loading a state
 * never echoes a change.
 */
#include "error_panel.h"

#include "line_timeline.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace quarnel::atelier {

ErrorPanel::ErrorPanel(QWidget* parent)
    : QWidget(parent), break_(new QPushButton(QStringLiteral("&Break"), this)),
      breakLength_(new QSpinBox(this)) {
    // Pressed, the line is held at space after the last frame; pressed again, it is not.
    break_->setCheckable(true);
    break_->setAccessibleName(QStringLiteral("Break"));
    break_->setToolTip(QStringLiteral("Ligne tenue à l'espace après la dernière trame"));

    auto* lengthLabel = new QLabel(QStringLiteral("D&urée"), this);
    lengthLabel->setBuddy(breakLength_);
    // The field's upper bound is frame::kMaxBreak, the same bound showBreak clamps a stored length
    // to before setting it.
    breakLength_->setRange(1, int(frame::kMaxBreak));
    // 12 bit times is the length shown until a break is set; with the button up it has no effect,
    // because breakBits then returns 0.
    breakLength_->setValue(12);
    breakLength_->setSuffix(QStringLiteral(" bits"));
    breakLength_->setAccessibleName(QStringLiteral("Durée du break"));
    breakLength_->setAccessibleDescription(QStringLiteral("En temps de bit, de 1 à 1000"));

    auto* clear = new QPushButton(QStringLiteral("Effacer &les erreurs"), this);
    clear->setAccessibleName(QStringLiteral("Effacer les erreurs"));

    auto* hint = new QLabel(QStringLiteral("Un clic sur un bit de données, de parité ou de stop "
                                           "l'envoie inversé."),
                            this);
    hint->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(break_, 0, 0);
    layout->addWidget(lengthLabel, 0, 1, Qt::AlignRight);
    layout->addWidget(breakLength_, 0, 2);
    layout->addWidget(clear, 1, 0, 1, 3);
    layout->addWidget(hint, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);

    connect(break_, &QPushButton::toggled, this, [this] { emit breakChanged(breakBits()); });
    // A length change alone means nothing while the button is up, since breakBits would still give
    // 0, so no signal is sent then.
    connect(breakLength_, &QSpinBox::valueChanged, this, [this] {
        if (break_->isChecked())
            emit breakChanged(breakBits());
    });
    connect(clear, &QPushButton::clicked, this, &ErrorPanel::clearRequested);
}

std::uint32_t ErrorPanel::breakBits() const {
    return break_->isChecked() ? std::uint32_t(breakLength_->value()) : 0;
}

void ErrorPanel::showBreak(std::uint32_t bits) {
    const QSignalBlocker blockButton(break_);
    const QSignalBlocker blockLength(breakLength_);
    // A length of 0 only lifts the button; the field keeps its last length for the next time the
    // button is pressed.
    break_->setChecked(bits > 0);
    if (bits > 0)
        breakLength_->setValue(int(std::min(bits, frame::kMaxBreak)));
}

} // namespace quarnel::atelier
