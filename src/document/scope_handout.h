#pragma once

#include "handout.h"
#include "scope_screen.h"

#include <QSizeF>

class QPainter;

namespace quarnel::document {

// The handout drawn as an oscilloscope shows the line: one screen with its settings on an A4
// landscape page, and nothing a student is meant to find (no text, no bits, no rate).
class ScopeHandout {
public:
    explicit ScopeHandout(const HandoutContent& content);

    static QSizeF pageSize();
    // Draws the page into a painter whose units are points: the SVG, PDF and PNG alike.
    void render(QPainter& painter) const;

private:
    ScopeScreen screen_;
};

// The screen that a content's frames give with the content's scope settings (the default ones
// when it has none): the same for a handout and for the atelier's view.
ScopeScreen contentScope(const HandoutContent& content);

} // namespace quarnel::document
