// Every word the line's strip writes, recorded where the painter puts it: at any zoom, none runs
// into another, and none reaches past the strip's edges, where a view would cut it.
#include "frame_document.h"
#include "line_strip.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTextItem>
#include <algorithm>
#include <vector>

using namespace quarnel;

namespace {

// Holds one drawn word and its ink box in device units, after the painter's transform.
struct DrawnText {
    QString text;
    QRectF box;
};

// A paint engine that keeps the words drawn and their ink boxes, and draws nothing.
class TextRecorder : public QPaintEngine {
public:
    // Declaring all features makes QPainter hand each operation to this engine, rather than
    // emulating it with other calls.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The engine's own fallbacks call each other: every shape is dropped here.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    // tightBoundingRect gives the ink relative to the baseline origin, so the box is moved to the
    // item's point. It is then mapped through the painter's transform, so scaled or shifted words
    // are checked where they land.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font());
        const QRectF box = metrics.tightBoundingRect(item.text()).translated(at);
        texts.push_back({item.text(), painter()->transform().mapRect(box)});
    }

    std::vector<DrawnText> texts;
};

// The device is 4000 by 400 at 72 dpi with a pixel ratio of 1. A point is then one device unit,
// and the plot's right edge at 1100 plus its room fits well inside.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextRecorder engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 4000;
        case PdmHeight:
            return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 1;
        }
    }
};

} // namespace

// FrameRequest must be registered as a metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(frame::FrameRequest)

class LineStripLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void noWordOverAnotherNorPastTheEdges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<frame::FrameRequest>("request");
        frame::FrameRequest fast;
        // The row names read the mismatch in hundredths of a percent: 600 is 6 % fast and -450 is
        // 4,5 % slow.
        fast.receiver = frame::ReceiverRate::fromMismatch(19200, 600);
        fast.timing.faultsByFrame[1].flippedData = 0x04; // "au lieu de": the longest verdicts
        QTest::newRow("Bonjour, 6 % fast, a flip") << "Bonjour" << fast;
        frame::FrameRequest broken;
        broken.format.dataBits = 7;
        broken.timing.breakBits = 14;
        broken.timing.pause = 3;
        broken.receiver = frame::ReceiverRate{19200, 1};
        QTest::newRow("7E1, pauses and a break") << "Oui!" << broken;
        frame::FrameRequest msb;
        msb.format.order = frame::BitOrder::MsbFirst;
        // Three half bits give the row's 1,5 stop bits.
        msb.format.stopHalfBits = 3;
        msb.receiver = frame::ReceiverRate::fromMismatch(19200, -450);
        QTest::newRow("msb first, 1,5 stop bits, 4,5 % slow") << "«é»" << msb;
    }

    void noWordOverAnotherNorPastTheEdges() {
        QFETCH(QString, text);
        QFETCH(frame::FrameRequest, request);
        const std::string utf8 = text.toStdString();
        const auto values = document::frameValues(request, utf8);
        const document::HandoutContent content = document::handoutContent(request, utf8, values);
        const document::LineStrip strip(content);
        // The line's end in half bits is where the last cell starts plus its length.
        const double lineEnd = static_cast<double>(content.cells.back().startHalfBits +
                                                   content.cells.back().bit.halfBits);
        // From a bit in 3 units (its cells' names left out) to a bit in 60; the view's edge
        // at the line's beginning and in the middle of frames.
        for (double pointsPerHalfBit : {1.5, 4.0, 7.0, 9.0, 12.0, 16.0, 22.0, 30.0})
            for (double first : {0.0, 13.5, 29.0}) {
                document::StripPlace place;
                place.plotLeft = 60;
                place.plotRight = 1100;
                place.pointsPerHalfBit = pointsPerHalfBit;
                place.startHalfBits = first;
                // The plot is 1040 units wide, so the view spans 1040 / pointsPerHalfBit half
                // bits, capped at the line's end. For example, at 4 units from half bit 13.5 it
                // spans 260 half bits, ending at 273.5.
                place.endHalfBits = std::min(lineEnd, first + 1040 / pointsPerHalfBit);
                place.unitOnLabels = true;
                place.rightRoom = 10;
                // Each view gets a new device, so its recorded words start empty.
                RecordingDevice device;
                {
                    // The painter lives in its own block, so its destructor ends painting before
                    // the recorded words are read.
                    QPainter painter(&device);
                    strip.render(painter, place);
                }
                const auto& texts = device.engine.texts;
                // The recorder does see the words: at a readable zoom, the start bits' names.
                if (pointsPerHalfBit >= 16)
                    QVERIFY(std::any_of(texts.begin(), texts.end(), [](const DrawnText& drawn) {
                        return drawn.text == QStringLiteral("Start");
                    }));
                const QString where = QStringLiteral("%1 units a half bit, from half bit %2")
                                          .arg(pointsPerHalfBit)
                                          .arg(first);
                // On the left, words may reach into the axis width before the plot. On the right,
                // they may reach into the strip's right room.
                for (const DrawnText& drawn : texts)
                    QVERIFY2(drawn.box.left() >= place.plotLeft - document::LineStrip::kAxisWidth &&
                                 drawn.box.right() <= place.plotRight + place.rightRoom,
                             qPrintable(where +
                                        QStringLiteral(": « %1 » past the edge").arg(drawn.text)));
                // Each pair is checked once. One box is shrunk by a quarter unit on every side, so
                // boxes that only touch or graze from rounding still pass.
                for (std::size_t i = 0; i < texts.size(); ++i)
                    for (std::size_t j = i + 1; j < texts.size(); ++j)
                        QVERIFY2(!texts[i]
                                      .box.adjusted(0.25, 0.25, -0.25, -0.25)
                                      .intersects(texts[j].box),
                                 qPrintable(where + QStringLiteral(": « %1 » over « %2 »")
                                                        .arg(texts[i].text, texts[j].text)));
            }
    }
};

QTEST_MAIN(LineStripLayoutTest)
#include "line_strip_layout_test.moc"
