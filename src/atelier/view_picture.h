#pragma once

class QWidget;

namespace quarnel::atelier {

class FrameView;

// "Copier l'image": the view as the class sees it, on the clipboard as a picture. A clipboard
// that cannot be taken is said in a French message; its former content then stays.
void copyViewPicture(QWidget* parent, FrameView& view);

} // namespace quarnel::atelier
