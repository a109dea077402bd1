/*
 * Edits a frame format through combo boxes and a voltage field, and keeps the rate in force in
 * goodRate_, apart from the editable rate text. Each list's index maps to a value through the
 * kParities, kStopHalfBits and kOrders tables and the LevelsItem order. format() reads the
 * controls into a FrameFormat, and showFormat() does the reverse under signal blockers. Rate text
 * is checked on every edit: a good rate becomes goodRate_ and emits changed(), while a refused one
 * marks the field and shows frame::rateRefusal's text. Leaving the field restores goodRate_'s
 * text, and the other controls emit changed() directly.
 */
#include "format_panel.h"

#include "exact_spin_box.h"
#include "invalid_mark.h"
#include "typed_rate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <optional>

namespace quarnel::atelier {

namespace {

// These are only the list's items; any other rate can still be typed, since the box is made
// editable.
constexpr std::array kUsualRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The list's order for each choice.
constexpr std::array kParities = {frame::Parity::Even, frame::Parity::Odd, frame::Parity::None,
                                  frame::Parity::Mark, frame::Parity::Space};
// Stop lengths in half bits, in the "Stop" list's order: 1, 1,5 and 2 stop bits.
constexpr std::array kStopHalfBits = {2, 3, 4};
constexpr std::array kOrders = {frame::BitOrder::LsbFirst, frame::BitOrder::MsbFirst};
// Item indices of the "Niveaux" list, in the order its items are added.
enum LevelsItem { Rs232, Ttl5, Ttl33, TtlInverted };

// A value missing from the table falls back to index 0, the list's first item.
template <typename Table, typename Value> int indexIn(const Table& table, Value value) {
    const auto found = std::find(table.begin(), table.end(), value);
    return found == table.end() ? 0 : int(found - table.begin());
}

std::optional<std::uint32_t> typedRate(const QString& text) {
    return frame::typedRate(text.toStdString());
}

QComboBox* choiceList(QWidget* parent, const QString& name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setAccessibleName(name);
    return list;
}

} // namespace

FormatPanel::FormatPanel(QWidget* parent)
    : QWidget(parent), rate_(new QComboBox(this)), rateMessage_(new QLabel(this)),
      dataBits_(choiceList(this, QStringLiteral("Données"),
                           {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                            QStringLiteral("8"), QStringLiteral("9")})),
      parity_(
          choiceList(this, QStringLiteral("Parité"),
                     {QStringLiteral("paire"), QStringLiteral("impaire"), QStringLiteral("aucune"),
                      QStringLiteral("marque"), QStringLiteral("espace")})),
      stop_(choiceList(this, QStringLiteral("Stop"),
                       {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")})),
      order_(choiceList(
          this, QStringLiteral("Ordre"),
          {QStringLiteral("poids faible d'abord"), QStringLiteral("poids fort d'abord")})),
      levels_(choiceList(this, QStringLiteral("Niveaux"),
                         {QStringLiteral("RS-232"), QStringLiteral("TTL 5 V"),
                          QStringLiteral("TTL 3,3 V"), QStringLiteral("TTL inversé")})),
      volts_(new ExactSpinBox(this)) {
    rate_->setEditable(true);
    // NoInsert keeps typed rates out of the list, so the list holds only kUsualRates.
    rate_->setInsertPolicy(QComboBox::NoInsert);
    // "1" completed to "1200" would put a rate in force that nobody typed.
    rate_->setCompleter(nullptr);
    for (int rate : kUsualRates)
        rate_->addItem(QString::number(rate));
    rate_->setAccessibleName(QStringLiteral("Débit"));
    rate_->setAccessibleDescription(QStringLiteral("En bit/s, de 1 à 10 000 000"));
    // This runs before currentTextChanged is connected below, so setting the starting text emits
    // nothing.
    rate_->setCurrentText(QString::number(goodRate_));

    rateMessage_->setWordWrap(true);
    rateMessage_->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    rateMessage_->setAccessibleDescription(QStringLiteral("Message sur le débit"));

    // 3 to 25 V in steps of 1; ExactSpinBox keeps a typed value such as 12,5 exactly.
    volts_->setRange(3, 25);
    volts_->setSingleStep(1);
    volts_->setSuffix(QStringLiteral(" V"));
    volts_->setValue(5);
    volts_->setAccessibleName(QStringLiteral("Tension"));
    volts_->setAccessibleDescription(QStringLiteral("Tension RS-232, de 3 à 25 V"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto addPair = [&](const QString& text, QWidget* control, QWidget* shown, int row,
                             int column) {
        auto* label = new QLabel(text, this);
        label->setBuddy(control);
        layout->addWidget(label, row, column);
        layout->addWidget(shown, row, column + 1);
    };
    auto* rateRow = new QWidget(this);
    auto* rateLayout = new QHBoxLayout(rateRow);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    rateLayout->addWidget(rate_, 1);
    rateLayout->addWidget(new QLabel(QStringLiteral("bit/s"), rateRow));
    addPair(QStringLiteral("&Débit"), rate_, rateRow, 0, 0);
    addPair(QStringLiteral("D&onnées"), dataBits_, dataBits_, 0, 2);
    addPair(QStringLiteral("&Parité"), parity_, parity_, 1, 0);
    addPair(QStringLiteral("&Stop"), stop_, stop_, 1, 2);
    addPair(QStringLiteral("O&rdre"), order_, order_, 2, 0);
    addPair(QStringLiteral("&Niveaux"), levels_, levels_, 2, 2);
    addPair(QStringLiteral("Tens&ion"), volts_, volts_, 3, 2);
    layout->addWidget(rateMessage_, 3, 0, 1, 2);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);

    // The list's index is the bit count minus kMinDataBits, so this selects 8 data bits, before
    // any connect, so it emits nothing.
    dataBits_->setCurrentIndex(8 - frame::kMinDataBits);
    connect(rate_, &QComboBox::currentTextChanged, this, &FormatPanel::rateEdited);
    // currentTextChanged checks every keystroke; editingFinished restores the field when it is
    // left holding a refused rate.
    connect(rate_->lineEdit(), &QLineEdit::editingFinished, this, &FormatPanel::rateFinished);
    for (QComboBox* list : {dataBits_, parity_, stop_, order_})
        connect(list, &QComboBox::currentIndexChanged, this, &FormatPanel::changed);
    connect(levels_, &QComboBox::currentIndexChanged, this, &FormatPanel::levelsChosen);
    connect(volts_, &QDoubleSpinBox::valueChanged, this, &FormatPanel::changed);
}

frame::FrameFormat FormatPanel::format() const {
    frame::FrameFormat format;
    format.bitRate = goodRate_;
    // std::max(0, …) turns the -1 of an empty selection into the first item instead of an index
    // out of the tables.
    format.dataBits = frame::kMinDataBits + std::max(0, dataBits_->currentIndex());
    format.parity = kParities[std::size_t(std::max(0, parity_->currentIndex()))];
    format.stopHalfBits = kStopHalfBits[std::size_t(std::max(0, stop_->currentIndex()))];
    format.order = kOrders[std::size_t(std::max(0, order_->currentIndex()))];
    switch (levels_->currentIndex()) {
    case Ttl5:
        format.levels = {frame::LevelKind::Ttl, 5.0};
        break;
    case Ttl33:
        format.levels = {frame::LevelKind::Ttl, 3.3};
        break;
    case TtlInverted:
        // Inverted TTL takes its volts from invertedTtlVolts_, which only showFormat sets, since
        // the list has a single inverted entry.
        format.levels = {frame::LevelKind::TtlInverted, invertedTtlVolts_};
        break;
    default:
        // The default branch also covers index -1, giving RS-232 at the field's volts.
        format.levels = {frame::LevelKind::Rs232, volts_->value()};
        break;
    }
    return format;
}

void FormatPanel::showFormat(const frame::FrameFormat& format) {
    // Every control is blocked, so loading a format emits no changed() and does not run
    // rateEdited.
    const QSignalBlocker blocks[] = {QSignalBlocker(rate_),   QSignalBlocker(dataBits_),
                                     QSignalBlocker(parity_), QSignalBlocker(stop_),
                                     QSignalBlocker(order_),  QSignalBlocker(levels_),
                                     QSignalBlocker(volts_)};
    // Clamped to 1..kMaxBitRate so that the field never shows a rate it would refuse; a rate of 0
    // shows as 1.
    goodRate_ = std::clamp<std::uint32_t>(format.bitRate, 1, frame::kMaxBitRate);
    rate_->setCurrentText(QString::number(goodRate_));
    rateMessage_->clear();
    setInvalidMark(rate_, false);
    // Counts out of range show as the nearest end: a count above kMaxDataBits shows as
    // kMaxDataBits.
    dataBits_->setCurrentIndex(
        std::clamp(format.dataBits, frame::kMinDataBits, frame::kMaxDataBits) -
        frame::kMinDataBits);
    parity_->setCurrentIndex(indexIn(kParities, format.parity));
    stop_->setCurrentIndex(indexIn(kStopHalfBits, format.stopHalfBits));
    order_->setCurrentIndex(indexIn(kOrders, format.order));
    const frame::LineLevels& levels = format.levels;
    switch (levels.kind) {
    case frame::LevelKind::Rs232:
        levels_->setCurrentIndex(Rs232);
        volts_->setValue(levels.volts);
        break;
    case frame::LevelKind::Ttl:
        // Volts below 4 pick TTL 3,3 V and any other value TTL 5 V, so 3.3 gives Ttl33 and 5 gives
        // Ttl5; the RS-232 volts field keeps its own value.
        levels_->setCurrentIndex(levels.volts < 4 ? Ttl33 : Ttl5);
        break;
    case frame::LevelKind::TtlInverted:
        levels_->setCurrentIndex(TtlInverted);
        invertedTtlVolts_ = levels.volts < 4 ? 3.3 : 5.0;
        break;
    }
    // Set here as well, because the blocked levels list does not run levelsChosen.
    volts_->setEnabled(levels_->currentIndex() == Rs232);
}

QString FormatPanel::rateMessage() const {
    return rateMessage_->text();
}

void FormatPanel::rateEdited(const QString& text) {
    const auto rate = typedRate(text);
    setInvalidMark(rate_, !rate);
    if (!rate) {
        // The refusal is built from the typed text and the rate in force; goodRate_ is left alone,
        // so format() still gives the last good rate.
        rateMessage_->setText(QString::fromStdString(frame::rateRefusal(text.toStdString(), goodRate_)));
        return;
    }
    rateMessage_->clear();
    // A typed rate equal to the rate in force, such as the one restored on leaving the field,
    // emits nothing.
    if (*rate == goodRate_)
        return;
    goodRate_ = *rate;
    emit changed();
}

void FormatPanel::rateFinished() {
    // Leaving a refused rate puts the rate in force back in the field; the message stays
    // until the next rate, so that it is read.
    if (typedRate(rate_->currentText()))
        return;
    const QString message = rateMessage_->text();
    // Blocked so that setting the text does not rerun rateEdited, which would clear the message
    // saved just above.
    const QSignalBlocker block(rate_);
    rate_->setCurrentText(QString::number(goodRate_));
    setInvalidMark(rate_, false);
    rateMessage_->setText(message);
}

void FormatPanel::levelsChosen() {
    volts_->setEnabled(levels_->currentIndex() == Rs232);
    emit changed();
}

} // namespace quarnel::atelier
