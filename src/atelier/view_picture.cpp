#include "view_picture.h"

#include "clipboard_copy.h"
#include "error.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace quarnel::atelier {

void copyViewPicture(QWidget* parent, QWidget& shown) {
    const QImage picture = shown.grab().toImage();
    try {
        copyImageToClipboard(QGuiApplication::clipboard(), picture);
    } catch (const Error& error) {
        QMessageBox::warning(parent, QStringLiteral("Copier l'image"),
                             QString::fromStdU16String(error.message()));
    }
}

} // namespace quarnel::atelier
