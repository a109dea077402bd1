#pragma once

#include "handout.h"

class QWidget;

namespace quarnel::atelier {

// "Imprimer…": the handout of the frames on show, the receiver's reading and the flipped bits
// included, through the print dialog; the same A4 pages as the command's PDF. False when the
// dialog was cancelled or the printer refused the job (a French message then says why).
bool printHandout(QWidget* parent, const document::HandoutContent& content);

} // namespace quarnel::atelier
