/*
 * Saves the session once, whichever way the program ends first. The three ways are a close of the
 * window caught by the event filter, a stop signal relayed by StopSignals, and exit() run after Qt
 * loses the display. A file-scope pointer lets the static atexit callback reach the last keeper
 * made. done_ makes every later path return without writing again. The Qt message handler that was
 * in place is kept so other messages still reach it, and the destructor puts it back.
 */
#include "session_keeper.h"

#include "atelier_settings.h"
#include "atelier_window.h"
#include "standard_streams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace quarnel::atelier {

namespace {

// The keeper saveAtExit reaches, since a plain function given to atexit carries no object; null
// once the keeper is destroyed, so a later exit saves nothing.
SessionKeeper* keeper = nullptr;
// The handler replaced in the constructor: every other message is passed on to it, and the
// destructor reinstalls it.
QtMessageHandler qtHandler = nullptr;

// Written to descriptor 2, standard error, with the program's name first.
void sayError(const QString& message) {
    system::writeAll(
        2, (QStringLiteral("quarnel-atelier : ") + message + QLatin1Char('\n')).toStdString());
}

// Qt ends the program with exit(1) when the X server goes away, after an English line: the
// session is saved on the way out and the French line said instead.
void withoutLostDisplayNotice(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        return;
    qtHandler(type, context, message);
}

} // namespace

SessionKeeper::SessionKeeper(AtelierWindow& window) : window_(window) {
    keeper = this;
    // The static makes atexit register once however many keepers are made; its result is otherwise
    // unused.
    static const bool registered = std::atexit(&SessionKeeper::saveAtExit) == 0;
    Q_UNUSED(registered);
    qtHandler = qInstallMessageHandler(withoutLostDisplayNotice);
    window_.installEventFilter(this);
    // A stop signal saves and leaves the event loop, with status 1 when the session was lost.
    connect(&stop_, &system::StopSignals::stopAsked, this, [this] {
        const std::optional<QString> failure = save();
        if (failure)
            sayError(QStringLiteral("la séance n'a pas pu être enregistrée : %1").arg(*failure));
        QCoreApplication::exit(failure ? 1 : 0);
    });
}

SessionKeeper::~SessionKeeper() {
    qInstallMessageHandler(qtHandler);
    keeper = nullptr;
}

std::optional<QString> SessionKeeper::save() {
    if (done_)
        return std::nullopt;
    // done_ is set only on success, so a failed save can be tried again by a later path.
    const std::optional<QString> failure = saveSettings(window_.state(), window_.viewSettings());
    done_ = !failure;
    return failure;
}

void SessionKeeper::saveAtExit() {
    // Reached from exit() only when no other path saved or discarded first, so the message speaks
    // of a lost display.
    if (!keeper || keeper->done_)
        return;
    const std::optional<QString> failure = keeper->save();
    sayError(failure ? QStringLiteral("l'affichage a été perdu et la séance n'a pas pu être "
                                      "enregistrée : %1")
                           .arg(*failure)
                     : QStringLiteral("l'affichage a été perdu ; la séance a été enregistrée"));
}

bool SessionKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Only the watched window's close is handled, and only before a save or a chosen discard;
    // anything else goes to the default filter.
    if (watched != &window_ || event->type() != QEvent::Close || done_)
        return QObject::eventFilter(watched, event);
    const std::optional<QString> failure = save();
    // False lets the close go on to the window.
    if (!failure)
        return false;
    QMessageBox box(
        QMessageBox::Warning, window_.windowTitle(),
        QStringLiteral("La séance n'a pas pu être enregistrée : %1.\n\nLe texte et les "
                       "réglages de cette séance seront perdus si la fenêtre se ferme ; "
                       "copiez ce qui doit être gardé avant de la fermer.")
            .arg(*failure),
        QMessageBox::NoButton, &window_);
    QPushButton* close =
        box.addButton(QStringLiteral("&Fermer sans enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("&Ne pas fermer"), QMessageBox::RejectRole);
    // Staying is the default, so Entrée keeps the typed text.
    box.setDefaultButton(stay);
    box.exec();
    if (box.clickedButton() == close) {
        // Closing without saving sets done_ so that the atexit callback does not save again or
        // report a lost display.
        done_ = true;
        return false;
    }
    // Ignored and filtered: the window stays open, and its next close tries to save again.
    event->ignore();
    return true;
}

} // namespace quarnel::atelier
