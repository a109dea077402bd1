// The verdict list's wrapped lines after the list changes size: as tall as in a list opened at
// the final size, whether the width changed, the height alone, or a scroll bar came or went.
#include "verdict_list.h"

#include <QScrollBar>
#include <QTest>

using namespace quarnel;
using quarnel::atelier::VerdictList;

namespace {

// Lines of the command's kind, long and short, enough of them to need a scroll bar when short.
document::HandoutContent longVerdicts() {
    document::HandoutContent content;
    const QStringList lines = {
        QStringLiteral("« B » 0x42 lu 0x43 : b0 lu 1 au lieu de 0, parité fausse"),
        QStringLiteral("« o » 0x6F lu juste"),
        QStringLiteral("« n » 0x6E lu 0xEE : b7 lu 1 au lieu de 0, bit de stop absent, "
                       "le récepteur attend le repos"),
        QStringLiteral("« j » 0x6A lu juste"),
        QStringLiteral("« o » 0x6F lu 0x2F : b6 lu 0 au lieu de 1"),
        QStringLiteral("« u » 0x75 lu 0x74 : b0 lu 0 au lieu de 1, parité fausse, trame suivante "
                       "lue dès le bit de stop"),
        QStringLiteral("« r » 0x72 lu juste"),
        QStringLiteral("rupture : 12 bits à 0, lue comme la trame 0x00 sans bit de stop, parité "
                       "fausse"),
    };
    for (int copy = 0; copy < 3; ++copy)
        content.verdicts << lines;
    content.received.resize(std::size_t(content.verdicts.size()));
    content.sentFrames.resize(std::size_t(content.verdicts.size()));
    return content;
}

QList<int> rowHeights(const VerdictList& list) {
    QList<int> heights;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        heights << list.visualRect(list.model()->index(row, 0)).height();
    return heights;
}

} // namespace

class VerdictListTest : public QObject {
    Q_OBJECT
private slots:
    void rows_follow_the_size_given_last_data() {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("last");
        QTest::newRow("narrower") << QSize(420, 900) << QSize(230, 900);
        QTest::newRow("wider") << QSize(230, 900) << QSize(420, 900);
        // The height alone: the scroll bar comes, and the lines wrap to a narrower viewport.
        QTest::newRow("shorter, scroll bar comes") << QSize(312, 1200) << QSize(312, 120);
        QTest::newRow("taller, scroll bar goes") << QSize(312, 120) << QSize(312, 1200);
        QTest::newRow("height alone, no scroll bar") << QSize(300, 1200) << QSize(300, 1100);
    }

    void rows_follow_the_size_given_last() {
        QFETCH(QSize, first);
        QFETCH(QSize, last);
        const document::HandoutContent content = longVerdicts();

        VerdictList resized;
        resized.showVerdicts(content);
        resized.resize(first);
        resized.show();
        QVERIFY(QTest::qWaitForWindowExposed(&resized));
        QTRY_VERIFY(!rowHeights(resized).contains(0));
        const QList<int> before = rowHeights(resized);
        const int viewportBefore = resized.viewport()->width();
        resized.resize(last);

        VerdictList opened;
        opened.showVerdicts(content);
        opened.resize(last);
        opened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        QTRY_VERIFY(!rowHeights(opened).contains(0));
        const QList<int> expected = rowHeights(opened);

        QTRY_COMPARE(rowHeights(resized), expected);
        QCOMPARE(resized.viewport()->width(), opened.viewport()->width());
        // Each case moves the width the lines wrap to, and some line with it, but the last.
        if (viewportBefore != resized.viewport()->width())
            QVERIFY2(before != expected, "no line wraps otherwise: the case shows nothing");
        else
            QCOMPARE(before, expected);
    }
};

QTEST_MAIN(VerdictListTest)
#include "verdict_list_test.moc"
