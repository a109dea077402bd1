// Answering a file dialog as a user does, once the code under test has opened it.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

// When a file dialog shows, types `path` over the name in its focused field and presses
// Enter. Call it before the action that opens the dialog.
inline void answerFileDialog(const QString& path) {
    QTimer::singleShot(50, [path] {
        if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            return answerFileDialog(path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}
