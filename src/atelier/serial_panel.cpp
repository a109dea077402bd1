#include "serial_panel.h"

#include "port_error.h"
#include "port_list.h"
#include "port_settings.h"
#include "serial_link.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace quarnel::atelier {

namespace {

// The ports are listed as the list opens: an adapter plugged in since shows at once, and the
// window's start-up does not wait for the system's listing (8 M instructions, some 6 % of it).
class PortBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;

    void showPopup() override {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

bool samePortFormat(const frame::FrameFormat& a, const frame::FrameFormat& b) {
    return a.bitRate == b.bitRate && a.dataBits == b.dataBits && a.parity == b.parity &&
           a.stopHalfBits == b.stopHalfBits && a.order == b.order;
}

QString bytesText(std::size_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// The library's messages go after the command's name; here they open a sentence.
QString sentence(const QString& message) {
    return message.left(1).toUpper() + message.mid(1);
}

} // namespace

SerialPanel::SerialPanel(QWidget* parent)
    : QWidget(parent), link_(new serial::SerialLink(this)),
      send_(new QPushButton(QStringLiteral("Envoyer"), this)),
      loop_(new QPushButton(QStringLiteral("Envoyer en boucle"), this)),
      period_(new QSpinBox(this)), receive_(new QPushButton(QStringLiteral("Recevoir"), this)),
      message_(new QLabel(this)), loopTimer_(new QTimer(this)) {
    auto* ports = new PortBox(this);
    ports->beforePopup = [this] { refreshPorts(); };
    ports_ = ports;
    // A port the system does not list (a pseudo-terminal, a name known by heart) can be typed.
    ports_->setEditable(true);
    ports_->setInsertPolicy(QComboBox::NoInsert);
    ports_->setAccessibleName(QStringLiteral("Port série"));
    ports_->setAccessibleDescription(QStringLiteral(
        "Les ports du système : nom, fabricant, numéro de série ; ou un chemin tapé"));
    ports_->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    // Every letter of these words already opens a control of the window: they are reached
    // with Tab.
    auto* portLabel = new QLabel(QStringLiteral("Port"), this);
    portLabel->setBuddy(ports_);
    auto* refresh = new QPushButton(QStringLiteral("Actualiser"), this);
    refresh->setAccessibleName(QStringLiteral("Actualiser la liste des ports"));

    send_->setAccessibleName(QStringLiteral("Envoyer"));
    loop_->setCheckable(true);
    loop_->setAccessibleName(QStringLiteral("Envoyer en boucle"));
    period_->setRange(1, 3'600'000);
    period_->setValue(500);
    period_->setSuffix(QStringLiteral(" ms"));
    period_->setAccessibleName(QStringLiteral("Période de la boucle"));
    period_->setAccessibleDescription(QStringLiteral("En millisecondes, de 1 à 3600000"));
    receive_->setCheckable(true);
    receive_->setAccessibleName(QStringLiteral("Recevoir"));
    message_->setWordWrap(true);
    message_->setAccessibleDescription(QStringLiteral("Message du port série"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(portLabel, 0, 0);
    layout->addWidget(ports_, 0, 1, 1, 2);
    layout->addWidget(refresh, 0, 3);
    layout->addWidget(send_, 1, 0, 1, 2);
    layout->addWidget(loop_, 1, 2);
    layout->addWidget(period_, 1, 3);
    layout->addWidget(receive_, 2, 0, 1, 2);
    layout->addWidget(message_, 3, 0, 1, 4);
    layout->setColumnStretch(2, 1);

    connect(refresh, &QPushButton::clicked, this, &SerialPanel::refreshPorts);
    connect(send_, &QPushButton::clicked, this, &SerialPanel::sendOnce);
    connect(loop_, &QPushButton::toggled, this, &SerialPanel::loopToggled);
    connect(receive_, &QPushButton::toggled, this, &SerialPanel::receiveToggled);
    connect(period_, &QSpinBox::valueChanged, this, &SerialPanel::loopPeriodChanged);
    connect(loopTimer_, &QTimer::timeout, this, &SerialPanel::sendInLoop);
    connect(link_, &serial::SerialLink::received, this,
            [this](const std::vector<serial::ReceivedByte>& bytes) {
                if (!receive_->isChecked())
                    return;
                receivedCount_ += bytes.size();
                say(QStringLiteral("Réception sur %1 : %2")
                        .arg(portName(), bytesText(receivedCount_, "octet reçu", "octets reçus")));
                emit bytesReceived(bytes);
            });
    connect(link_, &serial::SerialLink::failed, this, &SerialPanel::fault);
    connect(link_, &serial::SerialLink::sent, this, &SerialPanel::sendFinished);
}

SerialPanel::~SerialPanel() = default;

void SerialPanel::refreshPorts() {
    const QString chosen = portName();
    const QSignalBlocker quiet(ports_);
    ports_->clear();
    for (const serial::PortDescription& port : serial::availablePorts())
        ports_->addItem(serial::portLine(port), port.location);
    const int index = ports_->findData(chosen);
    if (index >= 0)
        ports_->setCurrentIndex(index);
    else if (!chosen.isEmpty() || ports_->count() == 0)
        ports_->setEditText(chosen);
    else
        ports_->setCurrentIndex(0); // nothing chosen yet: the first port offered
}

QString SerialPanel::portName() const {
    const QString shown = ports_->currentText().trimmed();
    const int index = ports_->findText(shown);
    return index >= 0 ? ports_->itemData(index).toString() : shown;
}

void SerialPanel::setPortName(const QString& port) {
    const int index = ports_->findData(port);
    if (index >= 0)
        ports_->setCurrentIndex(index);
    else
        ports_->setEditText(port);
}

int SerialPanel::chosenLoopPeriod() const {
    return period_->value();
}

void SerialPanel::setChosenLoopPeriod(int milliseconds) {
    period_->setValue(milliseconds);
}

QString SerialPanel::message() const {
    return message_->text();
}

bool SerialPanel::isOpen() const {
    return link_->isOpen();
}

void SerialPanel::setFrames(const frame::FrameFormat& format, std::vector<std::uint16_t> values) {
    const bool reopen = link_->isOpen() && !samePortFormat(format, format_);
    format_ = format;
    values_ = std::move(values);
    loopPeriodChanged();
    if (reopen) {
        // What still leaves in the old format would be read wrong: it is dropped, and a port
        // open only for that send stays closed.
        if (singleSendBytes_ > 0)
            say(QStringLiteral("Envoi interrompu : le format a changé."));
        dropPort();
        if (loop_->isChecked() || receive_->isChecked())
            openPort();
    }
}

bool SerialPanel::openPort() {
    if (link_->isOpen())
        return true;
    if (portName().isEmpty()) {
        fault(QStringLiteral("choisissez un port série dans la liste, ou tapez son chemin"));
        return false;
    }
    try {
        link_->open(portName(), format_);
        return true;
    } catch (const serial::PortError& error) {
        fault(error.message);
        return false;
    }
}

void SerialPanel::closeIfIdle() {
    if (!loop_->isChecked() && !receive_->isChecked() && !link_->isSending())
        link_->close();
}

// The bytes leave while the window goes on: the panel says so, and says when the driver has
// taken them all.
void SerialPanel::sendOnce() {
    if (values_.empty()) {
        say(QStringLiteral("Rien à envoyer : le texte est refusé."));
        return;
    }
    if (!openPort() || !sendFrames())
        return;
    singleSendBytes_ += values_.size();
    say(QStringLiteral("Envoi de %1 sur %2…")
            .arg(bytesText(singleSendBytes_, "octet", "octets"), portName()));
}

void SerialPanel::sendFinished() {
    if (singleSendBytes_ == 0)
        return;
    say(QStringLiteral("%1 sur %2.")
            .arg(bytesText(singleSendBytes_, "octet envoyé", "octets envoyés"), portName()));
    singleSendBytes_ = 0;
    closeIfIdle();
}

void SerialPanel::loopToggled(bool on) {
    if (!on) {
        loopTimer_->stop();
        say(QStringLiteral("Boucle arrêtée."));
        // Stopped means stopped: what the driver still holds is dropped, not sent for minutes
        // at a low rate.
        if (!receive_->isChecked())
            dropPort();
        return;
    }
    if (!openPort())
        return;
    loopTimer_->start(loopPeriod());
    sayLoopPeriod();
    sendInLoop(); // the first at once
}

void SerialPanel::loopPeriodChanged() {
    if (!loopTimer_->isActive())
        return;
    loopTimer_->setInterval(loopPeriod());
    sayLoopPeriod();
}

// The period the loop keeps, which is the frames' own time when they take longer than asked.
void SerialPanel::sayLoopPeriod() {
    const int period = loopPeriod();
    if (period == period_->value())
        say(QStringLiteral("Envoi toutes les %1 ms sur %2.").arg(period).arg(portName()));
    else
        say(QStringLiteral("Envoi sans pause sur %1 : le texte met %2 ms sur la ligne, plus que "
                           "la période de %3 ms.")
                .arg(portName())
                .arg(period)
                .arg(period_->value()));
}

// A period shorter than the frames' own time would pile them up behind the driver: the loop
// then sends back to back.
int SerialPanel::loopPeriod() const {
    return int(std::max<std::int64_t>(period_->value(),
                                      serial::lineMilliseconds(values_.size(), format_)));
}

void SerialPanel::sendInLoop() {
    // The text is refused for now, or the last one still waits for the driver.
    if (!values_.empty() && !link_->isSending())
        sendFrames();
}

bool SerialPanel::sendFrames() {
    try {
        link_->send(values_);
        return true;
    } catch (const serial::PortError& error) {
        fault(error.message);
        return false;
    }
}

void SerialPanel::dropPort() {
    link_->abandon();
    singleSendBytes_ = 0;
}

void SerialPanel::receiveToggled(bool on) {
    if (!on) {
        say(QStringLiteral("Réception arrêtée."));
        closeIfIdle();
        return;
    }
    if (!openPort())
        return;
    receivedCount_ = 0;
    say(QStringLiteral("Réception sur %1 : en attente d'octets.").arg(portName()));
    emit receivingStarted();
}

void SerialPanel::fault(const QString& message) {
    loopTimer_->stop();
    {
        const QSignalBlocker quietLoop(loop_);
        const QSignalBlocker quietReceive(receive_);
        loop_->setChecked(false);
        receive_->setChecked(false);
    }
    dropPort();
    say(sentence(message));
}

void SerialPanel::say(const QString& message) {
    message_->setText(message);
}

} // namespace quarnel::atelier
