/*
 * Shared drawing steps for the printed pages: a font check run before any PDF is begun,
 * French-formatted numbers for Qt text, and a page loop that scales each page's painter so its
 * callers draw in points.
 */
#include "drawing.h"

#include "french_number.h"
#include "output_file.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quarnel::document {

QFont pageFont(int size, bool bold) {
    // The size is set in pixels because renderPages scales the painter to points, so 10 here draws
    // 10 points high.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

void requirePageFont() {
    // Without any font, Qt draws each character as an empty box and says nothing; a machine
    // without DejaVu Sans but with another font draws the pages in that one.
    const QFontMetricsF metrics(pageFont(10));
    for (const QChar c : QStringLiteral("Trame é 0,5 µs"))
        if (!metrics.inFont(c))
            throw OutputError("aucune police installée ne peut écrire le texte du document : "
                              "installez DejaVu Sans (sudo apt install fonts-dejavu-core) ; "
                              "rien n'a été écrit");
}

QString frenchDecimal(double value, int decimals) {
    return QString::fromStdString(frame::frenchNumber(value, decimals));
}

void writePdfPages(QIODevice& device, const QString& title, QPageLayout::Orientation orientation,
                   int pageCount, const std::function<void(QPainter&, int)>& render) {
    // Checked before the PDF writer exists, so a refusal leaves the device with no output.
    requirePageFont();
    QPdfWriter pdf(&device);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("quarnel-trame"));
    pdf.setResolution(300);
    // Zero margins put the painter's origin at the paper's corner.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    renderPages(pdf, pageCount, render);
}

void renderPages(QPagedPaintDevice& device, int pageCount,
                 const std::function<void(QPainter&, int)>& render) {
    QPainter painter(&device);
    // At the 300 dpi set by writePdfPages, scale is 300/72 ≈ 4.17, so A4's 595-point width spans
    // about 2480 device pixels.
    const double scale = device.logicalDpiX() / 72.0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            device.newPage();
        // save and restore keep each page's scale from adding to the one before.
        painter.save();
        painter.scale(scale, scale);
        render(painter, page);
        painter.restore();
    }
}

} // namespace quarnel::document
