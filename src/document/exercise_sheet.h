#pragma once

#include "frame_request.h"

class QIODevice;

namespace quarnel::document {

// An exercise sheet as a PDF: the exercises, then their answers on a page of their own.
void writeExerciseSheet(const frame::ExerciseRequest& request, QIODevice& device);

} // namespace quarnel::document
