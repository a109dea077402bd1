// Focus, the tab sequence, buttons pressed from the keyboard and the menu accelerators.
#include "event_order.h"
#include "letter_list.h"
#include "program_fixture.h"
#include "test_main.h"
#include "user_input.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// Each test builds its own ProgramWindows and stops at once when the windows cannot be shown
// active. Widgets are then reached through programme's members, or found by object name from a
// data row.
class KeyboardTest : public QObject {
    Q_OBJECT

    static QString focusName() {
        // Null when no widget of this application has the focus, and the name is then empty. A
        // focus lost to another program therefore fails the comparison with a wrong name rather
        // than a crash.
        QWidget* focus = QApplication::focusWidget();
        // The list's inner field stands for the list.
        if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString();
    }

private slots:
    // The sequence is walked once round and back. After eight Tabs the focus must be on Chart1
    // again (step 8 % 8 = 0), which checks that the order wraps. The first Backtab from Chart1
    // then expects sequence[7], zoomplus, and the walk goes down to Chart1.
    void chart_has_the_focus_first_and_tab_follows_the_tab_numbers() {
        ProgramWindows windows;
        QVERIFY(windows.showActive());
        // Chart1 comes first because it must hold the focus when the windows open. liste stands
        // for its inner line edit, through focusName.
        const QStringList sequence = {"Chart1", "binaire",  "Button1",   "liste",
                                      "pair",   "resultat", "zoommoins", "zoomplus"};
        QCOMPARE(focusName(), sequence.front());
        for (int step = 1; step <= sequence.size(); ++step) {
            user::press(Qt::Key_Tab);
            QCOMPARE(focusName(), sequence[step % sequence.size()]);
        }
        for (int step = sequence.size() - 1; step >= 0; --step) {
            user::press(Qt::Key_Backtab);
            QCOMPARE(focusName(), sequence[step]);
        }
    }

    // The selection is the one Tab gives on entering a field, so the focus starts on binaire and
    // reaches liste and pair by key alone.
    void tab_into_a_field_selects_its_text() {
        ProgramWindows windows;
        QVERIFY(windows.showActive());
        // This is set before tabbing in, so the whole of this text is what pair must have
        // selected.
        programme->pair->setText(QStringLiteral("1"));
        programme->binaire->setFocus();
        user::press(Qt::Key_Tab); // Button1
        user::press(Qt::Key_Tab); // liste
        QCOMPARE(programme->liste->lineEdit()->selectedText(),
                 QStringLiteral("Choisir une lettre"));
        user::press(Qt::Key_Tab); // pair
        QCOMPARE(programme->pair->selectedText(), QStringLiteral("1"));
    }

    // presses is how many clicked signals the key must cause across the three buttons. It is 1
    // where the focus is on a button, and 0 where it is in a field or the list, where the key must
    // press none of them.
    void keys_on_buttons_and_fields_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::newRow("enter_on_envoyer") << "Button1" << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad_enter_on_envoyer") << "Button1" << int(Qt::Key_Enter) << 1;
        QTest::newRow("space_on_envoyer") << "Button1" << int(Qt::Key_Space) << 1;
        QTest::newRow("enter_on_zoom_plus") << "zoomplus" << int(Qt::Key_Return) << 1;
        QTest::newRow("enter_in_resultat") << "resultat" << int(Qt::Key_Return) << 0;
        QTest::newRow("enter_in_binaire") << "binaire" << int(Qt::Key_Return) << 0;
        QTest::newRow("enter_in_the_list") << "liste" << int(Qt::Key_Return) << 0;
        QTest::newRow("escape_in_pair") << "pair" << int(Qt::Key_Escape) << 0;
    }

    void keys_on_buttons_and_fields() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, presses);
        ProgramWindows windows;
        QVERIFY(windows.showActive());
        // Only whether a button is pressed matters here, not what its handler does.
        for (QPushButton* button : {programme->Button1, programme->zoomplus, programme->zoommoins})
            button->disconnect(programme);
        QSignalSpy envoyer(programme->Button1, &QPushButton::clicked);
        QSignalSpy plus(programme->zoomplus, &QPushButton::clicked);
        QSignalSpy moins(programme->zoommoins, &QPushButton::clicked);
        // The row's focus is an object name, and it must name a widget under programme.
        auto* target = programme->findChild<QWidget*>(focus);
        target->setFocus();
        user::press(Qt::Key(key));
        // Without this wait, a row expecting 0 could pass before a late click had arrived.
        QVERIFY(quarnel::test::deliveredSoFar());
        // The sum is compared rather than each spy, so a key that pressed two buttons counts 2 and
        // fails a row expecting 1.
        QCOMPARE(envoyer.count() + plus.count() + moins.count(), presses);
    }

    void menu_accelerators_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("action");
        // action is an object name, compared with each command's objectName below.
        QTest::newRow("alt_a") << int(Qt::Key_A) << "Aide1";
        QTest::newRow("alt_i") << int(Qt::Key_I) << "Imprimer";
        QTest::newRow("alt_c") << int(Qt::Key_C) << "copier";
    }

    void menu_accelerators() {
        QFETCH(int, key);
        QFETCH(QString, action);
        ProgramWindows windows;
        QVERIFY(windows.showActive());
        // Only the chosen command runs.
        QList<std::pair<QAction*, QSignalSpy*>> spies;
        for (auto* command : {programme->Aide1, programme->Imprimer, programme->copier})
            spies.append({command, new QSignalSpy(command, &QAction::triggered)});
        // Printing and copying are not the point here: stop their handlers from reaching the
        // printer or the clipboard by disconnecting them.
        programme->Imprimer->disconnect(programme);
        programme->copier->disconnect(programme);
        user::press(Qt::Key(key), Qt::AltModifier);
        QVERIFY(quarnel::test::deliveredSoFar());
        // Exactly the command named by the row must have triggered once, and each of the other two
        // not at all. Each spy is freed once its count is read.
        for (auto [command, spy] : spies) {
            QCOMPARE(spy->count(), command->objectName() == action ? 1 : 0);
            delete spy;
        }
    }
};

// The moc include after it must follow the class, because a Q_OBJECT class in a .cpp needs moc's
// output compiled in this file.
QUARNEL_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
