// The words a bit is named and explained with, as a class hears them.
#include "bit_words.h"

#include <gtest/gtest.h>

namespace quarnel::frame {
namespace {

// Builds a FrameBit in field order, with the fourth field fixed at 2 for every case. A bit is
// unaltered unless asked.
FrameBit bit(BitRole role, int dataIndex, bool mark, bool altered = false) {
    return FrameBit{role, dataIndex, mark, 2, altered};
}

// When read is nullopt, no receiver reading is given. The cases show that a reading adds words
// only when it differs from the sent mark.
struct CaptionCase {
    const char* name;
    FrameBit bit;
    Parity parity;
    std::optional<bool> read;
    const char* caption;
};

class Captions : public testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, RoleAndValue) {
    const CaptionCase& c = GetParam();
    FrameFormat f;
    f.parity = c.parity;
    // Nine data bits make b8 a real data bit, so the ninth_data_bit case can name its weight, 256.
    f.dataBits = 9;
    EXPECT_EQ(bitCaption(c.bit, f, c.read), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    BitWords, Captions,
    testing::Values(
        CaptionCase{"start", bit(BitRole::Start, -1, false), Parity::Even, std::nullopt,
                    "Start : 0"},
        CaptionCase{"data", bit(BitRole::Data, 3, true), Parity::Even, std::nullopt,
                    "b3 : donnée, poids 8 → 1"},
        CaptionCase{"ninth_data_bit", bit(BitRole::Data, 8, false), Parity::None, std::nullopt,
                    "b8 : donnée, poids 256 → 0"},
        CaptionCase{"even_parity", bit(BitRole::Parity, -1, true), Parity::Even, std::nullopt,
                    "P : parité paire → 1"},
        CaptionCase{"mark_parity", bit(BitRole::Parity, -1, true), Parity::Mark, std::nullopt,
                    "P : parité marque → 1"},
        CaptionCase{"stop", bit(BitRole::Stop, -1, true), Parity::Even, std::nullopt, "Stop → 1"},
        CaptionCase{"idle", bit(BitRole::Idle, -1, true), Parity::Even, std::nullopt, "Repos → 1"},
        // A break is the line held at space on purpose, not a bit sent flipped.
        CaptionCase{"break", bit(BitRole::Idle, -1, false, true), Parity::Even, std::nullopt,
                    "Break → 0"},
        CaptionCase{"flipped", bit(BitRole::Data, 4, true, true), Parity::Even, std::nullopt,
                    "b4 : donnée, poids 16 → 1, inversé à l'envoi"},
        CaptionCase{"read_as_sent_says_nothing_more", bit(BitRole::Stop, -1, true), Parity::Even,
                    true, "Stop → 1"},
        CaptionCase{"stop_read_as_space", bit(BitRole::Stop, -1, true), Parity::Even, false,
                    "Stop → 1 ; le récepteur a lu 0"},
        CaptionCase{"start_read_as_mark", bit(BitRole::Start, -1, false), Parity::Even, true,
                    "Start : 0 ; le récepteur a lu 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitWords, SpokenNames) {
    // The third field prints one above itself: frame index 1 is spoken as "trame 2", and 0 as
    // "trame 1".
    EXPECT_EQ(cellSpokenName({bit(BitRole::Data, 3, true), 40, 1}), "trame 2, b3 : 1");
    EXPECT_EQ(cellSpokenName({bit(BitRole::Parity, -1, false, true), 40, 0}),
              "trame 1, parité : 0, inversé");
    // With kNoFrame, the frame words are left out, and the bit is named by its role alone.
    EXPECT_EQ(cellSpokenName({bit(BitRole::Idle, -1, true), 0, kNoFrame}), "repos : 1");
    // An altered idle bit at space is spoken as a break and marked "inversé", unlike its caption,
    // which says only "Break".
    EXPECT_EQ(cellSpokenName({bit(BitRole::Idle, -1, false, true), 0, kNoFrame}),
              "break : 0, inversé");
}

} // namespace
} // namespace quarnel::frame
