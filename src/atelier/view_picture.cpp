/*
 * Takes a picture of a widget for the clipboard. viewPicture grabs the widget as it is painted.
 * When a caption is given, it also puts the caption in bold, wrapped, on a white band above that
 * grab. copyViewPicture hands the result to copyImageToClipboard and turns a thrown Error into a
 * warning box.
 */
#include "view_picture.h"

#include "clipboard_copy.h"
#include "error.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

namespace quarnel::atelier {

QImage viewPicture(QWidget& shown, const QString& caption) {
    const QImage view = shown.grab().toImage();
    if (caption.isEmpty())
        return view;
    QFont font = shown.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Half a line height, used left, right, above and below the caption; a font 16 pixels high
    // gives 8.
    const int margin = metrics.height() / 2;
    // The caption wraps rather than run off a narrow view.
    const QRect words = metrics.boundingRect(QRect(0, 0, view.width() - 2 * margin, 10'000),
                                             Qt::TextWordWrap, caption);
    // The caption's wrapped height plus a margin on each side; the grab is drawn below this band.
    const int band = words.height() + 2 * margin;
    QImage picture(view.width(), view.height() + band, QImage::Format_RGB32);
    picture.setDevicePixelRatio(view.devicePixelRatio());
    // The band has nothing in it but the caption, so it is filled first to give a white
    // background.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, margin, view.width() - 2 * margin, words.height()),
                     Qt::TextWordWrap, caption);
    painter.drawImage(0, band, view);
    return picture;
}

void copyViewPicture(QWidget* parent, QWidget& shown, const QString& caption) {
    try {
        copyImageToClipboard(QGuiApplication::clipboard(), viewPicture(shown, caption));
    } catch (const Error& error) {
        QMessageBox::warning(parent, QStringLiteral("Copier l'image"),
                             QString::fromStdU16String(error.message()));
    }
}

} // namespace quarnel::atelier
