// Answering a file dialog as a user does, once the code under test has opened it.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

// When a file dialog shows and has the keyboard, types `path` over the name in its focused
// field and presses Enter. Call it before the action that opens the dialog. Until the focus
// has moved into the dialog, keys would still go to the window behind it (a slow start, under
// the sanitizers, pressed Enter there and opened a second dialog).
inline void answerFileDialog(const QString& path) {
    QTimer::singleShot(50, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QWidget* focus = QApplication::focusWidget();
        if (!dialog || !focus || !dialog->isAncestorOf(focus))
            return answerFileDialog(path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}
