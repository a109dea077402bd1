#pragma once

#include "error_marks.h"
#include "frame_format.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quarnel::serial {
class SerialLink;
}

namespace quarnel::atelier {

// "Port série": the window's frames sent to a real port, once or in a loop, and the bytes that
// arrive handed to the window. The port is open while a loop or the reception runs, and for a
// single send until the driver has taken it; a fault closes it and is said in the panel, and
// the window goes on.
class SerialPanel : public QWidget {
    Q_OBJECT
public:
    explicit SerialPanel(QWidget* parent = nullptr);
    ~SerialPanel() override;

    // What "Envoyer" sends: the window's frames, none while its text is refused. A port open in
    // another format is opened again in this one.
    void setFrames(const frame::FrameFormat& format, std::vector<std::uint16_t> values);
    // The port chosen in the list, or typed: "/dev/ttyUSB0", a pseudo-terminal's path.
    QString portName() const;
    void setPortName(const QString& port);
    // The loop's period as the teacher set it, in ms (the loop never sends faster than its
    // frames take on the line).
    int chosenLoopPeriod() const;
    void setChosenLoopPeriod(int milliseconds);
    QString message() const;
    bool isOpen() const;

    // Lists the ports the system offers now, keeping the one chosen.
    void refreshPorts();

signals:
    // "Recevoir" was pressed: what arrives from now on is new.
    void receivingStarted();
    void bytesReceived(const std::vector<quarnel::serial::ReceivedByte>& bytes);

private:
    bool openPort();
    void closeIfIdle();
    void sendOnce();
    void sendFinished();
    void loopToggled(bool on);
    void sendInLoop();
    // Sends the frames; a refusal is a fault, said in the panel. False then.
    bool sendFrames();
    // Closes the port at once, what still waits for the driver dropped.
    void dropPort();
    int loopPeriod() const;
    void loopPeriodChanged();
    void sayLoopPeriod();
    void receiveToggled(bool on);
    void fault(const QString& message);
    void say(const QString& message);

    serial::SerialLink* link_;
    frame::FrameFormat format_;
    std::vector<std::uint16_t> values_;
    QComboBox* ports_;
    QPushButton* send_;
    QPushButton* loop_;
    QSpinBox* period_;
    QPushButton* receive_;
    QLabel* message_;
    QTimer* loopTimer_;
    std::size_t receivedCount_ = 0;
    std::size_t singleSendBytes_ = 0; // sent with "Envoyer", not yet all taken by the driver
};

} // namespace quarnel::atelier
