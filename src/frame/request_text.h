#pragma once

#include "frame_request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::frame {

// The values the text's frames carry: its bytes in the chosen encoding, or the hexadecimal
// values it lists. Throws InputError with a French message.
std::vector<std::uint16_t> frameValues(const FrameRequest& request, const std::string& text);

// "« B » 0x42" for each frame; a character sent in several frames names its part in each.
std::vector<std::string> frameLabels(const FrameRequest& request, const std::string& text,
                                     const std::vector<std::uint16_t>& values);

} // namespace quarnel::frame
