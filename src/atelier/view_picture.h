#pragma once

class QWidget;

namespace quarnel::atelier {

// "Copier l'image": the view shown as the class sees it, on the clipboard as a picture. A clipboard
// that cannot be taken is said in a French message; its former content then stays.
void copyViewPicture(QWidget* parent, QWidget& shown);

} // namespace quarnel::atelier
