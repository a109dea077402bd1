#pragma once

namespace quarnel::system {

// Qt's drawing code uses the upper halves of the AVX registers and leaves them marked in use,
// and a thread started from the window's inherits that mark. Until it is cleared, every SSE
// instruction of the frame model (compiled for any x86-64) waits on those halves: the noise of a
// physical line was drawn seven times slower in the windows than in the command. Called before
// long work of the model; does nothing on a processor without AVX.
void clearUpperVectorState();

} // namespace quarnel::system
