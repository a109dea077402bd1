#pragma once

#include "handout.h"

class QIODevice;
class QPagedPaintDevice;

namespace quarnel::document {

// The handout as each kind of file, all drawn by HandoutLayout::render.
void writeSvg(const HandoutContent& content, QIODevice& device);
void writePdf(const HandoutContent& content, QIODevice& device); // A4 pages
void writePng(const HandoutContent& content, QIODevice& device);
// The PDF's A4 pages on any paged device, a printer among them.
void renderHandoutPages(const HandoutContent& content, QPagedPaintDevice& device);

} // namespace quarnel::document
