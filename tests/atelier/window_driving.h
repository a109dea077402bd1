// Driving the atelier's window as a teacher does, for the tests of the window: keys to the
// focused control, clicks on the line through the window, and quarnel-trame run for real as
// the oracle of what the verdict list must say.
#pragma once

#include "atelier_window.h"
#include "frame_view.h"
#include "named_widget.h"
#include "verdict_list.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace quarnel::test {

using atelier::AtelierWindow;
using atelier::VerdictList;

struct TrameOutput {
    int exitCode = -1;
    QStringList lines;
    QString error; // standard error without the command's name
};

// The oracle: the real command, run with the options a user would type.
inline TrameOutput runTrame(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUARNEL_TRAME), arguments);
    TrameOutput output;
    if (!process.waitForFinished(60000))
        return output;
    output.exitCode = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    output.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    output.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    output.error.remove(QStringLiteral("quarnel-trame : "));
    return output;
}

inline QWidget* focused() {
    QWidget* focus = QApplication::focusWidget();
    // An editable list's inner field stands for the list.
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus;
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Each character as a keyboard sends it, to the widget that has the focus; Entrée for a line
// break.
inline void type(const QString& text) {
    for (const QChar character : text) {
        if (character == QLatin1Char('\n')) {
            press(Qt::Key_Return);
            continue;
        }
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                            Qt::Key(character.toUpper().unicode()), QString(character),
                            character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// The text typed over the field that has the focus when the window opens.
inline void typeText(const QString& text) {
    QCOMPARE(focused()->accessibleName(), QStringLiteral("Texte"));
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

// Alt and the label's underlined letter, as a keyboard user reaches a control.
inline QWidget* reach(char mnemonic) {
    press(Qt::Key(QChar::fromLatin1(mnemonic).toUpper().unicode()), Qt::AltModifier);
    return focused();
}

inline void typeOver(char mnemonic, const QString& text) {
    reach(mnemonic);
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

// Picks an item of a list with the arrow keys.
inline bool choose(char mnemonic, const QString& item) {
    auto* list = qobject_cast<QComboBox*>(reach(mnemonic));
    if (!list || list->findText(item) < 0)
        return false;
    press(Qt::Key_Home);
    for (int i = 0; i < list->findText(item); ++i)
        press(Qt::Key_Down);
    return list->currentText() == item;
}

// The shown list beside the command's: the same lines, each signed and coloured by what the
// line itself says.
inline void compareWithCommand(const AtelierWindow& window, const QStringList& options) {
    // A long text's frames are worked out beside the window.
    QTRY_VERIFY_WITH_TIMEOUT(!window.framesPending(), 60000);
    const TrameOutput expected = runTrame(options + QStringList{QStringLiteral("--verdict")});
    QCOMPARE(expected.exitCode, 0);
    auto* list = named<VerdictList>(&window, QStringLiteral("Ce que lit le récepteur"));
    QVERIFY(list);
    QAbstractItemModel* model = list->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    QStringList signedLines;
    for (const QString& line : expected.lines) {
        // Right: read as sent, nothing the receiver could catch, nothing it could not.
        const bool right = !line.contains(QStringLiteral("parité fausse")) &&
                           line.contains(QStringLiteral("bit de stop présent")) &&
                           !line.contains(QStringLiteral("au lieu de"));
        signedLines << (right ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + line;
    }
    QCOMPARE(shown, signedLines);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QColor colour = model->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
        const bool right = signedLines[row].startsWith(QStringLiteral("✓"));
        QVERIFY2(right ? colour.green() > colour.red() : colour.red() > colour.green(),
                 qPrintable(signedLines[row]));
    }
}

inline std::size_t cellOf(const AtelierWindow& window, std::size_t frame,
                          quarnel::frame::BitRole role, int dataIndex = -1) {
    const auto& cells = window.content()->cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].frame == frame && cells[i].bit.role == role &&
            cells[i].bit.dataIndex == dataIndex)
            return i;
    return cells.size();
}

// A click on the line's view, through the window as the mouse sends it.
inline void clickOnTheLine(AtelierWindow& window, QPointF at) {
    QWidget* viewport = window.frameView()->viewport();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      viewport->mapTo(&window, at.toPoint()));
}

// A click in the middle of a cell, after "Tout voir" (Ctrl+0) has put every cell on the screen.
inline void clickCell(AtelierWindow& window, std::size_t cell) {
    press(Qt::Key_0, Qt::ControlModifier);
    clickOnTheLine(window, window.frameView()->cellRect(cell).center());
}

} // namespace quarnel::test
