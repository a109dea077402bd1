#include "view_picture.h"

#include "clipboard_copy.h"
#include "error.h"
#include "frame_view.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace quarnel::atelier {

void copyViewPicture(QWidget* parent, FrameView& view) {
    const QImage picture = view.viewport()->grab().toImage();
    try {
        copyImageToClipboard(QGuiApplication::clipboard(), picture);
    } catch (const Error& error) {
        QMessageBox::warning(parent, QStringLiteral("Copier l'image"),
                             QString::fromStdU16String(error.message()));
    }
}

} // namespace quarnel::atelier
