// The session of the day kept when the window closes, and, when it cannot be, said before the
// window closes: "Ne pas fermer" keeps the window and what was typed, "Fermer sans enregistrer"
// closes it. Never a folder at the root of the file system for a session without HOME.
#include "atelier_settings.h"
#include "atelier_window.h"
#include "session_keeper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace quarnel;
using atelier::AtelierState;
using atelier::AtelierWindow;

namespace {

// Answers the next message box with a key, as a user does, and keeps what it said.
class BoxReply : public QObject {
public:
    // Installed on the whole application, so the filter sees the Show event of a message box
    // opened from inside close(); only the first key of the sequence is ever sent.
    explicit BoxReply(QKeySequence key) : key_(key) { qApp->installEventFilter(this); }
    ~BoxReply() override { qApp->removeEventFilter(this); }
    QString text;

protected:
    // Only the first box shown is read and answered, since text is filled then, and false is
    // returned so the box still shows as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && text.isEmpty()) {
            text = box->text();
            // The key is queued until the box's own event loop runs, so it reaches a box already
            // on screen; with the box as context, the call is dropped if the box is gone first.
            QTimer::singleShot(0, box, [box, key = key_[0]] {
                QTest::keyClick(box->windowHandle(), key.key(), key.keyboardModifiers());
            });
        }
        return false;
    }

private:
    QKeySequence key_;
};

// The environment of a session: XDG_CONFIG_HOME and HOME as given (unset when null), put back
// afterwards.
class SessionPlaces {
public:
    // The old values are read before any change; qgetenv gives a null array for an unset variable,
    // so the destructor unsets it again rather than leaving it empty.
    SessionPlaces(const QByteArray& config, const QByteArray& home)
        : config_(qgetenv("XDG_CONFIG_HOME")), home_(qgetenv("HOME")) {
        set("XDG_CONFIG_HOME", config);
        set("HOME", home);
    }
    ~SessionPlaces() {
        set("XDG_CONFIG_HOME", config_);
        set("HOME", home_);
    }

private:
    // Null means unset, while an empty but non-null value is set as an empty variable, two cases
    // the session tells apart.
    static void set(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray config_, home_;
};

AtelierState session(const QString& text) {
    AtelierState state;
    state.text = text;
    return state;
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    // With HOME unset, XDG_CONFIG_HOME is the only place given. The keeper is declared after the
    // window, so it is destroyed first, and the window is gone before loadSettings reads the file
    // back.
    void closingKeepsTheSession() {
        QTemporaryDir config;
        const SessionPlaces places(config.path().toUtf8(), QByteArray());
        {
            AtelierWindow window;
            window.setState(session(QStringLiteral("Séance du jour")));
            const atelier::SessionKeeper keeper(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.close());
        }
        QCOMPARE(atelier::loadSettings().text, QStringLiteral("Séance du jour"));
    }

    // A config of "FILE" or "READ-ONLY" builds that case under a temporary folder, and an empty
    // one leaves XDG_CONFIG_HOME unset; PLACE in a reason stands for that folder's path.
    void aSessionThatCannotBeSavedIsSaidBeforeClosing_data() {
        QTest::addColumn<QString>("config"); // "FILE": a file where the folder goes
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the folder goes")
            << "FILE" << true << "« PLACE/quarnel » n'est pas un dossier";
        QTest::newRow("neither XDG_CONFIG_HOME nor HOME")
            << QString() << false << "ni XDG_CONFIG_HOME ni HOME ne disent où garder les réglages";
        // Root writes into any folder: the refusal needs another account.
        if (::geteuid() != 0)
            QTest::newRow("a folder that refuses writing")
                << "READ-ONLY" << true
                << "impossible d'écrire « PLACE/quarnel/quarnel-atelier.ini » : le dossier "
                   "« PLACE/quarnel » n'est pas accessible en écriture";
    }
    void aSessionThatCannotBeSavedIsSaidBeforeClosing() {
        QFETCH(QString, config);
        QFETCH(bool, home);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QString place;
        // A plain file named quarnel takes the place where the settings folder would be made.
        if (config == QLatin1String("FILE")) {
            place = folder.filePath(QStringLiteral("config"));
            QDir().mkpath(place);
            QFile file(place + QStringLiteral("/quarnel"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (config == QLatin1String("READ-ONLY")) {
            // Owner may read and enter the folder but not write in it, so creating the ini file
            // fails.
            place = folder.filePath(QStringLiteral("config"));
            QDir().mkpath(place + QStringLiteral("/quarnel"));
            QFile::setPermissions(place + QStringLiteral("/quarnel"),
                                  QFile::ReadOwner | QFile::ExeOwner);
        }
        // Kept so the end can check that a session without HOME made nothing under /.config.
        const bool rootSettingsBefore = QFileInfo::exists(QStringLiteral("/.config/quarnel"));
        // An empty place unsets XDG_CONFIG_HOME and home false unsets HOME, giving the row with
        // neither.
        const SessionPlaces places(place.isEmpty() ? QByteArray() : place.toUtf8(),
                                   home ? folder.path().toUtf8() : QByteArray());
        AtelierWindow window;
        window.setState(session(QStringLiteral("Texte tapé en classe")));
        const atelier::SessionKeeper keeper(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            // Escape answers the box with "Ne pas fermer": close() returns false, and the window
            // and its text stay.
            const BoxReply stay(QKeySequence(Qt::Key_Escape));
            QVERIFY(!window.close());
            QCOMPARE(
                stay.text,
                QStringLiteral("La séance n'a pas pu être enregistrée : %1.\n\nLe texte et les "
                               "réglages de cette séance seront perdus si la fenêtre se ferme "
                               "; copiez ce qui doit être gardé avant de la fermer.")
                    .arg(QString(reason).replace(QStringLiteral("PLACE"), place)));
            QVERIFY(window.isVisible());
            QCOMPARE(window.state().text, QStringLiteral("Texte tapé en classe"));
        }
        {
            // The second answer lets the window close; its text is only checked as non-empty, the
            // box having been said once already.
            const BoxReply close(QKeySequence(Qt::ALT | Qt::Key_F));
            QVERIFY(window.close());
            QVERIFY(!close.text.isEmpty());
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(QFileInfo::exists(QStringLiteral("/.config/quarnel")), rootSettingsBefore);
        // Write permission is given back so the temporary folder can delete what is inside it.
        if (config == QLatin1String("READ-ONLY"))
            QFile::setPermissions(place + QStringLiteral("/quarnel"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_MAIN(SessionTest)
#include "session_test.moc"
