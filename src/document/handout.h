#pragma once

#include "frame_format.h"
#include "line_timeline.h"
#include "physical_line.h"
#include "receiver.h"
#include "scope_screen.h"
#include "scope_settings.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace quarnel::document {

// What a handout shows: the title, the line's cells and one label per frame.
struct HandoutContent {
    QString title;      // "« Bonjour »"
    QString formatLine; // "19200 bit/s, 8 bits de données, parité paire, 1 bit de stop"
    QString levels;     // "RS-232 : repos et 1 à -5 V, 0 à +5 V"
    frame::FrameFormat format;
    std::vector<frame::PlacedBit> cells;
    std::vector<std::uint16_t> values; // what each frame carries as the text gives it
    QStringList frameLabels; // "« B » 0x42", one per frame
    bool beginAtRight = false;
    std::optional<frame::PhysicalLine> physical; // drawn as its voltage when there is one
    // What a receiver read, drawn under the sent frames: none when no receiver was asked for.
    std::optional<frame::ReceiverRate> receiverRate;
    std::vector<frame::ReceivedFrame> received;
    // For each received frame, the frame sent where the receiver took its start, if any.
    std::vector<std::optional<std::size_t>> sentFrames;
    QStringList verdicts; // one per received frame

    // What was sent where received frame `i` was read, if a frame was.
    std::optional<std::uint16_t> sentValue(std::size_t i) const {
        return sentFrames[i] ? std::optional(values[*sentFrames[i]]) : std::nullopt;
    }
    // Drawn as an oscilloscope shows the line, with these settings; none: the cells.
    std::optional<frame::ScopeSettings> scope;
    // A line captured on the bench, drawn on the scope's screen instead of the cells' line.
    CapturedLine captured;
};

// The voltage of the content's physical line at these instants, in seconds from the line's
// start. Called between two pieces of Qt's drawing, which leaves the processor's vector state as
// the model's arithmetic pays for (system/vector_state.h): that state is cleared first.
std::vector<double> physicalVolts(const HandoutContent& content,
                                  const std::vector<double>& seconds);

// The frames of a text placed in rows of whole frames, the rows on pages. Every unit is a
// point (1/72 inch); a page is A4 landscape wide, and as tall as its rows for one long page.
class HandoutLayout {
public:
    enum class Pages { A4, OnePage };

    HandoutLayout(HandoutContent content, Pages pages);

    QSizeF pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Draws one page into a painter whose units are points: the handouts in SVG, PDF and PNG
    // all come from here.
    void render(QPainter& painter, int page) const;

private:
    struct Row {
        std::uint64_t startHalfBits;
        std::uint64_t endHalfBits;
    };

    double rowHeight() const;

    HandoutContent content_;
    std::vector<Row> rows_;
    std::vector<std::vector<int>> pages_; // the rows of each page
    QSizeF pageSize_;
    double pointsPerHalfBit_ = 0;
};

} // namespace quarnel::document
