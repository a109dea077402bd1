#include "drawing.h"

#include "output_file.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace quarnel::document {

QFont pageFont(int size, bool bold) {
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

double niceStep(double least) {
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= least * (1 - 1e-9))
            return factor * power;
    return 10 * power;
}

QString frenchDecimal(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text.remove(0, 1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

int decimalsFor(double step) {
    return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

void writePdfPages(QIODevice& device, const QString& title, QPageLayout::Orientation orientation,
                   int pageCount, const std::function<void(QPainter&, int)>& render) {
    requirePageFont();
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
