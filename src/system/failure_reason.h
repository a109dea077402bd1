#pragma once

#include <string>

namespace quarnel::system {

// Why a call failed, from its errno, as a French clause that follows a colon: "le disque est
// plein". The C library's own text is English, and some of it ("Inappropriate ioctl for device")
// says nothing to a student.
std::string failureReason(int errorNumber);

} // namespace quarnel::system
