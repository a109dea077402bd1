#pragma once

#include <QString>

class QImage;
class QWidget;

namespace quarnel::atelier {

// The view shown as the class sees it, with a caption over it when one is given (the frames'
// text and format, which the picture alone does not say).
QImage viewPicture(QWidget& shown, const QString& caption);

// "Copier l'image": that picture on the clipboard. A clipboard that cannot be taken is said in a
// French message; its former content then stays.
void copyViewPicture(QWidget* parent, QWidget& shown, const QString& caption = {});

} // namespace quarnel::atelier
