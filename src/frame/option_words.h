#pragma once

#include "frame_format.h"
#include "text_values.h"

#include <utility>

namespace quarnel::frame {

// The words the programs take for a format's choices, on a command line and in a page's
// address alike: one table each.
inline constexpr std::pair<const char*, Parity> kParityWords[] = {{"paire", Parity::Even},
                                                                  {"impaire", Parity::Odd},
                                                                  {"aucune", Parity::None},
                                                                  {"marque", Parity::Mark},
                                                                  {"espace", Parity::Space}};
inline constexpr std::pair<const char*, LevelKind> kLevelsWords[] = {
    {"rs232", LevelKind::Rs232}, {"ttl", LevelKind::Ttl}, {"ttl-inverse", LevelKind::TtlInverted}};
inline constexpr std::pair<const char*, TextEncoding> kEncodingWords[] = {
    {"utf-8", TextEncoding::Utf8}, {"latin1", TextEncoding::Latin1}, {"ascii", TextEncoding::Ascii}};
// Stop bits in half bits.
inline constexpr std::pair<const char*, int> kStopWords[] = {{"1", 2}, {"1.5", 3}, {"1,5", 3}, {"2", 4}};
inline constexpr std::pair<const char*, BitOrder> kOrderWords[] = {{"lsb", BitOrder::LsbFirst},
                                                                   {"msb", BitOrder::MsbFirst}};

} // namespace quarnel::frame
