#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel::frame {

// A rate as a teacher types it into a field: "9600", "115 200" (spaces, no-break and narrow
// no-break spaces between the digits). None for anything but a whole number of 1 to
// kMaxBitRate.
std::optional<std::uint32_t> typedRate(const std::string& utf8);

// Why a typed rate was refused, `kept` being the rate still in force: "débit « 96OO » refusé :
// un débit est un nombre entier de 1 à 10 000 000 bit/s ; 9600 bit/s gardé".
std::string rateRefusal(const std::string& typed, std::uint32_t kept);

} // namespace quarnel::frame
