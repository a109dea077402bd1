/*
 * Draws the legend as entries, each a small swatch of its mark followed by its words, wrapped onto
 * new rows when the width runs out. layOut places every entry for a given width from the scaled
 * legend font and the cached word widths. heightForWidth, both size hints and paintEvent all call
 * it, so painting and size always agree. The word widths are measured lazily and cleared when the
 * text scale or the font changes. The Thresholds entry is left out while thresholdsShown_ is
 * false.
 */
#include "legend_bar.h"

#include "drawing.h"
#include "legend.h"
#include "receiver_marks.h"
#include "screen_marks.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quarnel::atelier {

using frame::LegendMark;

// One entry as laid out: its mark, its words, and where the swatch and the words go in widget
// coordinates.
struct LegendBar::Item {
    LegendMark mark;
    QString words;
    QRectF swatch;
    QRectF text;
};

namespace {

// kGap is multiplied by the text scale in layOut; kPadding is used as it stands.
constexpr double kGap = 14;    // between two entries, in the font's pixels at scale 1
constexpr double kPadding = 6; // between a swatch and its words

// The mark as the line shows it, small, in a box of the text's height; its digits in the
// line's own fonts at the text's scale, which the line has already loaded.
void drawSwatch(QPainter& painter, LegendMark mark, const QRectF& box, double scale) {
    const QPointF centre = box.center();
    const double h = box.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is inset by half a pixel so the 1-pixel pen falls inside the box.
    const auto cell = [&](const QColor& fill) {
        painter.setPen(QPen(document::kBoundary, 1));
        painter.setBrush(fill);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    };
    const auto digit = [&](const QColor& colour, const QString& text, int size) {
        QFont font = document::pageFont(size, true);
        // The pixel size is the given size times the scale, rounded and at least 1: a size of 10
        // at scale 1.5 gives 15 pixels.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * scale))));
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    // Each mark draws only inside its box, and the painter's state is restored afterwards so the
    // words keep their own pen and font.
    switch (mark) {
    case LegendMark::ReceiverInstant:
        painter.setPen(QPen(document::kCurve, 1.5));
        painter.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(document::kReceiverMark);
        // The receiver's instant is a dot of radius one sixth of the box height on a short stretch
        // of curve.
        painter.drawEllipse(centre, h / 6, h / 6);
        break;
    case LegendMark::ReadRight:
        digit(document::kReceiverMark, QStringLiteral("1"), document::kReadingFontSize);
        break;
    case LegendMark::ReadWrong:
        digit(document::kWrong, QStringLiteral("0"), document::kReadingFontSize);
        break;
    case LegendMark::FlippedBit:
        cell(document::kAlteredFill);
        digit(document::kWrong, QStringLiteral("1"), document::kValueFontSize);
        break;
    case LegendMark::StartStopCell:
        cell(document::kStartStopFill);
        break;
    case LegendMark::ParityCell:
        cell(document::kParityFill);
        break;
    case LegendMark::PlayCursor:
        painter.setPen(QPen(kPlayCursor, 2));
        painter.drawLine(QPointF(centre.x(), box.top()), QPointF(centre.x(), box.bottom()));
        break;
    case LegendMark::ToleranceBand:
        // A band 4 pixels high, centred on the box.
        painter.fillRect(QRectF(box.left(), centre.y() - 2, box.width(), 4), kToleranceBand);
        break;
    case LegendMark::Thresholds:
        painter.setPen(QPen(document::kThreshold, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
        break;
    }
    painter.restore();
}

} // namespace

LegendBar::LegendBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Légende"));
    QStringList words;
    for (const frame::LegendEntry& entry : frame::legendEntries())
        words << QString::fromUtf8(entry.words);
    // The description lists every entry, Thresholds included even when it is hidden.
    setAccessibleDescription(words.join(QStringLiteral(" ; ")));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A fixed height that depends on the width, so the layout asks heightForWidth as the bar
    // narrows or widens.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LegendBar::setTextScale(double scale) {
    scale_ = scale;
    // The cached widths were measured in the old scaled font, so they are dropped.
    wordWidths_.clear();
    updateGeometry();
    update();
}

void LegendBar::setThresholdsShown(bool shown) {
    if (shown == thresholdsShown_)
        return;
    thresholdsShown_ = shown;
    updateGeometry();
    update();
}

QFont LegendBar::legendFont() const {
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * scale_);
    return f;
}

const std::vector<double>& LegendBar::wordWidths() const {
    // An empty vector means nothing is measured yet; every entry is measured, hidden ones too, so
    // index i matches the entry list.
    if (wordWidths_.empty()) {
        const QFontMetricsF metrics(legendFont());
        for (const frame::LegendEntry& entry : frame::legendEntries())
            wordWidths_.push_back(
                std::ceil(metrics.horizontalAdvance(QString::fromUtf8(entry.words))));
    }
    return wordWidths_;
}

std::vector<LegendBar::Item> LegendBar::layOut(int width) const {
    const QFontMetricsF metrics(legendFont());
    // Each row is the font height rounded up, and a swatch is twice as wide as it is high.
    const double line = std::ceil(metrics.height());
    const double swatchWidth = 2 * line;
    const double gap = kGap * scale_;
    std::vector<Item> items;
    double x = 0;
    double y = 0;
    const std::span<const frame::LegendEntry> entries = frame::legendEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const frame::LegendEntry& entry = entries[i];
        if (entry.mark == LegendMark::Thresholds && !thresholdsShown_)
            continue;
        const QString words = QString::fromUtf8(entry.words);
        // Indexed by the entry, not by the item, which is why hidden entries are still measured.
        const double wordsWidth = wordWidths()[i];
        const double itemWidth = swatchWidth + kPadding + wordsWidth;
        // A row breaks only after its first entry, so an entry wider than the bar sits alone on
        // its row. With a width of 300, x at 250 and an item 80 wide, 330 exceeds 300 and the
        // entry starts a new row 4 pixels below the last one.
        if (x > 0 && x + itemWidth > width) {
            x = 0;
            y += line + 4;
        }
        items.push_back({entry.mark, words, QRectF(x, y, swatchWidth, line),
                         QRectF(x + swatchWidth + kPadding, y, wordsWidth, line)});
        x += itemWidth + gap;
    }
    return items;
}

int LegendBar::heightForWidth(int width) const {
    const std::vector<Item> items = layOut(width);
    // The bottom of the last swatch, rounded up, plus 2; no entries give a height of 0.
    return items.empty() ? 0 : static_cast<int>(std::ceil(items.back().swatch.bottom())) + 2;
}

QSize LegendBar::sizeHint() const {
    // Before the bar has a width, the height is computed as for 1280 pixels.
    return {400, heightForWidth(width() > 0 ? width() : 1280)};
}

QSize LegendBar::minimumSizeHint() const {
    return {100, heightForWidth(width() > 0 ? width() : 1280)};
}

void LegendBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(legendFont());
    for (const Item& item : layOut(width())) {
        drawSwatch(painter, item.mark, item.swatch, scale_);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(legendFont());
        painter.drawText(item.text, Qt::AlignLeft | Qt::AlignVCenter, item.words);
    }
}

void LegendBar::changeEvent(QEvent* event) {
    // A new font changes every word's width, so the cache is dropped and the size asked for again.
    if (event->type() == QEvent::FontChange) {
        wordWidths_.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace quarnel::atelier
