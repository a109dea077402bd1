#include "handout.h"

#include "drawing.h"
#include "french_number.h"
#include "line_strip.h"
#include "vector_state.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quarnel::document {

std::vector<double> physicalVolts(const HandoutContent& content,
                                  const std::vector<double>& seconds) {
    system::clearUpperVectorState();
    return frame::voltsAt(content.cells, content.format, *content.physical, seconds);
}

namespace {

// Page geometry, in points. A4 landscape keeps two 8-bit frames on a row and four rows on a
// page at a legible size.
constexpr QSizeF kA4Landscape{842, 595};
constexpr double kMargin = 28;
constexpr double kTitleHeight = 56;
constexpr double kAxisWidth = LineStrip::kAxisWidth;
constexpr double kRowGap = 12;
// The longest pause drawn whole at the beginning of a row, in half bits; a bit where a page is
// to be saved.
constexpr std::uint64_t kMaxLeadHalfBits = 8;
constexpr std::uint64_t kShortLeadHalfBits = 2;
// The narrowest cell that still holds "Repos" and "Start" at the cell font.
constexpr double kMinCellWidth = 30;

} // namespace

HandoutLayout::HandoutLayout(HandoutContent content, Pages pages) : content_(std::move(content)) {
    const double plotWidth = kA4Landscape.width() - 2 * kMargin - kAxisWidth;

    // The span of each frame on the line.
    std::vector<Row> frames(static_cast<std::size_t>(content_.frameLabels.size()), Row{~0ull, 0});
    std::uint64_t lineEnd = 0;
    for (const auto& placed : content_.cells) {
        lineEnd = placed.startHalfBits + placed.bit.halfBits;
        if (placed.frame == frame::kNoFrame)
            continue;
        Row& span = frames[placed.frame];
        span.startHalfBits = std::min(span.startHalfBits, placed.startHalfBits);
        span.endHalfBits = lineEnd;
    }
    // Rows of whole frames, none longer than maxHalfBits. A row after the first begins with
    // the pause before its first frame, cut to `longestLead` (its cell then says how long it
    // is); the last row ends with the idle line.
    const auto rowsWithin = [&](std::uint64_t maxHalfBits, std::uint64_t longestLead) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < frames.size();) {
            const std::uint64_t lead =
                rows.empty()
                    ? std::min(frames[i].startHalfBits, longestLead)
                    : std::min(frames[i].startHalfBits - frames[i - 1].endHalfBits, longestLead);
            Row row{frames[i].startHalfBits - lead, frames[i].endHalfBits};
            ++i;
            while (i < frames.size() &&
                   frames[i].endHalfBits - row.startHalfBits +
                           (i + 1 == frames.size() ? lineEnd - frames[i].endHalfBits : 0) <=
                       maxHalfBits)
                row.endHalfBits = frames[i++].endHalfBits;
            if (i == frames.size())
                row.endHalfBits = lineEnd;
            rows.push_back(row);
        }
        return rows;
    };
    const int rowsPerPage =
        pages == Pages::A4
            ? std::max(1, static_cast<int>((kA4Landscape.height() - 2 * kMargin - kTitleHeight) /
                                           rowHeight()))
            : std::numeric_limits<int>::max();
    // Counted wide: a page without end holds INT_MAX rows.
    const auto pagesOf = [&](const std::vector<Row>& rows) {
        const auto perPage = static_cast<std::size_t>(rowsPerPage);
        return (rows.size() + perPage - 1) / perPage;
    };
    // Cells as wide as the page allows; narrower, down to the width that still holds "Start",
    // and the idle line before each row cut to a bit, when that saves a page: a last frame
    // alone on a page of its own helps nobody.
    const double narrowest = LineStrip::narrowestNamedCell();
    std::uint64_t maxHalfBits = static_cast<std::uint64_t>(plotWidth / (kMinCellWidth / 2));
    rows_ = rowsWithin(maxHalfBits, kMaxLeadHalfBits);
    for (double cell = kMinCellWidth - 1; cell >= narrowest && pagesOf(rows_) > 1; --cell) {
        const auto wider = static_cast<std::uint64_t>(plotWidth / (cell / 2));
        if (std::vector<Row> rows = rowsWithin(wider, kShortLeadHalfBits);
            pagesOf(rows) < pagesOf(rows_)) {
            rows_ = std::move(rows);
            maxHalfBits = wider;
        }
    }
    std::uint64_t longest = 1;
    for (const Row& row : rows_)
        longest = std::max(longest, row.endHalfBits - row.startHalfBits);
    pointsPerHalfBit_ = plotWidth / static_cast<double>(std::max(longest, maxHalfBits / 2));

    const int perPage = std::min(rowsPerPage, std::max(1, static_cast<int>(rows_.size())));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        if (r % perPage == 0)
            pages_.emplace_back();
        pages_.back().push_back(r);
    }
    pageSize_ = pages == Pages::A4 ? kA4Landscape
                                   : QSizeF(kA4Landscape.width(),
                                            2 * kMargin + kTitleHeight + perPage * rowHeight());
}

double HandoutLayout::rowHeight() const {
    return LineStrip(content_).height() + kRowGap;
}

void HandoutLayout::render(QPainter& painter, int page) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = pageSize_.width() - 2 * kMargin;

    painter.setPen(Qt::black);
    // A physical line is named at the title's right, which a long title leaves to it.
    painter.setFont(pageFont(10));
    const QString physical =
        content_.physical ? QString::fromStdString(frame::describePhysical(*content_.physical)) +
                                QStringLiteral(" ; seuils en tirets")
                          : QString();
    const double physicalWidth =
        physical.isEmpty() ? 0 : QFontMetricsF(painter.font()).horizontalAdvance(physical) + 12;
    const QRectF titleBox(kMargin, kMargin, width, 20);
    painter.drawText(titleBox, Qt::AlignRight | Qt::AlignVCenter, physical);
    painter.setFont(pageFont(14, true));
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font())
                         .elidedText(content_.title, Qt::ElideRight, width - physicalWidth));
    painter.setFont(pageFont(12, true));
    painter.drawText(QRectF(kMargin, kMargin + 20, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     content_.formatLine);
    painter.setFont(pageFont(10));
    QString subtitle = content_.levels + QStringLiteral(" ; temps en µs");
    if (content_.beginAtRight)
        subtitle += QStringLiteral(", début de la trame à droite");
    if (content_.receiverRate)
        subtitle += QStringLiteral(" ; récepteur à %1 bit/s : ses lectures en vert")
                        .arg(QString::fromStdString(
                            frame::frenchNumberUpTo(content_.receiverRate->bitsPerSecond(), 2)));
    const QRectF subtitleBox(kMargin, kMargin + 38, width, 16);
    painter.drawText(subtitleBox, Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    if (pageCount() > 1)
        painter.drawText(subtitleBox, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("page %1/%2").arg(page + 1).arg(pageCount()));

    const LineStrip strip(content_);
    StripPlace place;
    place.plotLeft = kMargin + kAxisWidth;
    place.plotRight = pageSize_.width() - kMargin;
    place.pointsPerHalfBit = pointsPerHalfBit_;
    place.top = kMargin + kTitleHeight;
    place.beginAtRight = content_.beginAtRight;
    place.rightRoom = kMargin - 4;
    for (int r : pages_[static_cast<std::size_t>(page)]) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        place.startHalfBits = static_cast<double>(row.startHalfBits);
        place.endHalfBits = static_cast<double>(row.endHalfBits);
        strip.render(painter, place);
        place.top += strip.height() + kRowGap;
    }
    painter.restore();
}

} // namespace quarnel::document
