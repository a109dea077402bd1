#pragma once

#include "stop_signals.h"

#include <QObject>
#include <QString>
#include <optional>

namespace quarnel::atelier {

class AtelierWindow;

// The session of the day kept for the next: saved when the window closes, and also when the
// program is ended by SIGTERM or SIGHUP (a session logging out) or loses its display. A session
// that cannot be saved is said before the window closes, and the teacher may keep the window to
// copy what was typed; ended from outside, the reason goes to standard error, status 1.
class SessionKeeper : public QObject {
    Q_OBJECT
public:
    explicit SessionKeeper(AtelierWindow& window);
    ~SessionKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> save();
    static void saveAtExit();

    AtelierWindow& window_;
    system::StopSignals stop_;
    bool done_ = false; // saved, or closed without saving by choice
};

} // namespace quarnel::atelier
