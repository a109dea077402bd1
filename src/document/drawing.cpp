#include "drawing.h"

#include "french_number.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quarnel::document {

QFont pageFont(int size, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

QString frenchDecimal(double value, int decimals) {
    return QString::fromStdString(frame::frenchNumber(value, decimals));
}

void writePdfPages(QIODevice& device, const QString& title, QPageLayout::Orientation orientation, int pageCount,
                   const std::function<void(QPainter&, int)>& render) {
    QPdfWriter pdf(&device);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("quarnel-trame"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    renderPages(pdf, pageCount, render);
}

void renderPages(QPagedPaintDevice& device, int pageCount,
                 const std::function<void(QPainter&, int)>& render) {
    QPainter painter(&device);
    const double scale = device.logicalDpiX() / 72.0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        render(painter, page);
        painter.restore();
    }
}

} // namespace quarnel::document
