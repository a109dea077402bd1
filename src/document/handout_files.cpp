#include "handout_files.h"

#include "drawing.h"
#include "output_file.h"
#include "scope_handout.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgGenerator>
#include <functional>
#include <memory>

namespace quarnel::document {

namespace {

// 150 dpi: the PNG's text is as sharp as a printed page's for a projector or a slide.
constexpr double kPngPixelsPerPoint = 150.0 / 72.0;

// The pages of a handout, drawn as cells or as a scope's screen, as every writer takes them.
struct HandoutPages {
    QSizeF size;
    int count = 1;
    QString title;
    QString description;
    std::function<void(QPainter&, int)> render;
};

HandoutPages handoutPages(const HandoutContent& content, HandoutLayout::Pages pages) {
    if (content.scope) {
        auto scope = std::make_shared<const ScopeHandout>(content);
        return {ScopeHandout::pageSize(), 1, QStringLiteral("La ligne série à l'oscilloscope"),
                QString(), [scope](QPainter& painter, int) { scope->render(painter); }};
    }
    auto layout = std::make_shared<const HandoutLayout>(content, pages);
    return {layout->pageSize(), layout->pageCount(),
            content.title + QStringLiteral(" : ") + content.formatLine, content.levels,
            [layout](QPainter& painter, int page) { layout->render(painter, page); }};
}

} // namespace

void writeSvg(const HandoutContent& content, QIODevice& device) {
    const HandoutPages pages = handoutPages(content, HandoutLayout::Pages::OnePage);
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&drawn);
        svg.setResolution(72); // one SVG unit is one point
        svg.setSize(pages.size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), pages.size));
        svg.setTitle(pages.title);
        svg.setDescription(pages.description);
        QPainter painter(&svg);
        painter.fillRect(QRectF(QPointF(0, 0), pages.size), Qt::white);
        pages.render(painter, 0);
    }
    // The generator names the font's family alone; a browser that lacks it then falls back on
    // a font of its own choosing, often a monospace one too wide for the cells.
    QByteArray text = drawn.buffer();
    const QByteArray family = pageFont(10).family().toUtf8();
    text.replace("font-family=\"" + family + "\"", "font-family=\"'" + family + "', sans-serif\"");
    if (device.write(text) != text.size())
        throw OutputError(writeFailure(device));
}

void writePdf(const HandoutContent& content, QIODevice& device) {
    const HandoutPages pages = handoutPages(content, HandoutLayout::Pages::A4);
    writePdfPages(device, pages.title, QPageLayout::Landscape, pages.count, pages.render);
}

void renderHandoutPages(const HandoutContent& content, QPagedPaintDevice& device) {
    const HandoutPages pages = handoutPages(content, HandoutLayout::Pages::A4);
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    renderPages(device, pages.count, pages.render);
}

void writePng(const HandoutContent& content, QIODevice& device) {
    requirePageFont();
    const HandoutPages pages = handoutPages(content, HandoutLayout::Pages::OnePage);
    const QSizeF size = pages.size * kPngPixelsPerPoint;
    QImage image(size.toSize(), QImage::Format_RGB32);
    if (image.isNull())
        throw OutputError("l'image est trop grande pour la mémoire disponible");
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(kPngPixelsPerPoint * 72 / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(kPngPixelsPerPoint * 72 / 0.0254));
    {
        QPainter painter(&image);
        painter.scale(kPngPixelsPerPoint, kPngPixelsPerPoint);
        pages.render(painter, 0);
    }
    // Encoded in memory first: libpng says a failed write in English on standard error, before
    // the file's own message could.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    if (!image.save(&encoded, "PNG"))
        throw OutputError("l'image PNG n'a pas pu être faite");
    if (device.write(encoded.buffer()) != encoded.buffer().size())
        throw OutputError(writeFailure(device));
}

} // namespace quarnel::document
