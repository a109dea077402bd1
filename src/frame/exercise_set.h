#pragma once

#include "frame_bits.h"
#include "frame_format.h"
#include "receiver.h"

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quarnel::frame {

// The letters the class has seen so far: the characters the exercises send unless told.
inline constexpr char kFirstLetter = 'a';
inline constexpr char kLastLetter = 'w';
// The data bits the letters need: 7, as 'w' is 0x77.
inline constexpr int kExerciseMinDataBits = std::bit_width(static_cast<unsigned>(kLastLetter));

enum class ExerciseKind {
    ReadFrame,   // "Quel caractère ?": a frame without labels, read back
    DrawFrame,   // "Dessinez la trame": a character and a format, drawn by hand
    CheckParity, // "La parité est-elle juste ?": a frame with 0, 1 or 2 data bits flipped
    Duration,    // "Combien de temps ?": bit, frame and message times, throughput
    Rate,        // "Quel débit ?": a frame on an oscilloscope screen, its rate measured
    Format,      // "Quel format ?": frames of known characters, their format found
    Receiver,    // "Que lit le récepteur ?": a receiver at a mismatched rate
};

// What a duration exercise sends.
struct Message {
    enum class Kind { Characters, File, Sentence };
    Kind kind = Kind::Characters;
    std::uint64_t characters = 0; // the frames sent, one a character or a byte
    std::string sentence;         // for Sentence: the text as written, "\r\n" included
    std::string fileName;         // for File
};

// The figures of a duration exercise, worked from the rate and the format alone.
struct DurationAnswer {
    double bitSeconds = 0;
    double frameBits = 0; // start + data + parity + stop, 1.5 stop bits counted as such
    double frameSeconds = 0;
    double messageSeconds = 0;
    double charactersPerSecond = 0;
    double usefulBitsPerSecond = 0;
    double usefulPercent = 0;
};

DurationAnswer durations(const FrameFormat& format, std::uint64_t characters);

// A sender whose clock cannot make the rate it is set to exactly: a UART clocked at
// `clockHz`, dividing it by `divisor` (16 × (UBRR + 1), or 8 × (UBRR + 1) at double speed).
// A divisor of 0 is a sender exactly on its rate.
struct SenderCase {
    std::uint32_t nominalRate;
    std::uint64_t clockHz;
    std::uint64_t divisor;
    const char* description; // "AVR à 16 MHz, double vitesse (U2X), UBRR = 16"
};

// The rates a class meets, in rising order: the one a measured rate is named after.
inline constexpr std::uint32_t kStandardRates[] = {1200,  2400,  4800,  9600,
                                                   19200, 38400, 57600, 115200};

struct RateAnswer {
    SenderCase sender{};
    double actualRate = 0; // bit/s, what the line carries
    double deviationPercent = 0;
};

// The receiver exercise: the rate it runs at and what it read.
struct ReceiverAnswer {
    int mismatchHundredths = 0;
    ReceiverRate rate{1, 1};
    ReceivedFrame frame;
    bool readRight = false; // the value, the parity and the stop bit all right
};

// One exercise and its answer, worked by the frame model.
struct Exercise {
    ExerciseKind kind = ExerciseKind::ReadFrame;
    FrameFormat format;
    std::uint16_t value = 0; // the character sent
    FrameFaults faults;      // flipped data bits, for CheckParity only

    // The answer.
    std::vector<FrameBit> bits;      // the cells as the line sends them, faults included
    std::string lineBits;            // the data bits in the order they are sent: "01000110"
    std::string code;                // "0x62"
    char character = 0;              // 'b'
    std::vector<int> flipped;        // weights of the flipped data bits, smallest first
    std::uint16_t receivedValue = 0; // what a receiver reads: the value with the flips
    bool parityHolds = true;         // the receiver's parity check passes

    // Format: every character sent, back to back (`bits` holds all their cells in turn).
    std::vector<std::uint16_t> values;
    Message message;         // Duration
    DurationAnswer duration; // Duration
    RateAnswer rate;         // Rate
    ReceiverAnswer receiver; // Receiver
};

struct ExerciseSet {
    std::uint64_t seed = 0;
    std::vector<Exercise> exercises;
};

// What a sheet is drawn from. Empty kinds: ReadFrame, DrawFrame and CheckParity in turn, the
// last left out when no format has even or odd parity. Empty characters: the letters a to w.
struct ExerciseChoice {
    std::vector<FrameFormat> formats;
    std::vector<ExerciseKind> kinds;
    std::vector<std::uint16_t> characters;
};

// A number in [0, n), the same on every machine: std:: distributions are not.
std::uint64_t drawBelow(std::mt19937_64& random, std::uint64_t n);

// `count` exercises, kinds in turn, each format drawn from `formats`. CheckParity takes only
// the formats with even or odd parity, where a flipped bit can show. Throws
// std::invalid_argument for no format, a character a format's data bits cannot carry, or
// CheckParity asked for with no format that has even or odd parity (the last two with a French
// message that a page shows as it is).
ExerciseSet makeChosenExercises(int count, std::uint64_t seed, const ExerciseChoice& choice);
ExerciseSet makeExercises(int count, std::uint64_t seed, const std::vector<FrameFormat>& formats);

// The exercise's answer from its kind, format, value and faults.
Exercise answered(ExerciseKind kind, const FrameFormat& format, std::uint16_t value,
                  const FrameFaults& faults = {});

// A receiver exercise: the value sent in `format`, read by a receiver `mismatchHundredths`
// hundredths of a percent off the sender's rate.
Exercise receiverAnswered(const FrameFormat& format, std::uint16_t value, int mismatchHundredths);

// The formats a format exercise hides, and whether the frames of `values` sent back to back
// in `format` could be read as another of them: then the exercise has no single answer.
const std::vector<FrameFormat>& commonFormats();
bool formatIsUnique(const FrameFormat& format, const std::vector<std::uint16_t>& values);

// "8E1", "7O2", "8N1.5": the short name of a format.
std::string shortName(const FrameFormat& format);

// A character set as a teacher types it: UTF-8 text where "\r", "\n", "\t", "\0", "\xHH" and
// "\\" stand for the characters they name. Each character once, as Latin-1 values, in the
// order given. Throws std::invalid_argument with a French message for a wrong escape, a
// character beyond Latin-1 or an empty set.
std::vector<std::uint16_t> parseCharacters(const std::string& text);

// "« b »", "« é »" (UTF-8) for a character with a printed form; "CR, retour chariot, 0x0D",
// "espace, 0x20" for one without.
std::string characterName(std::uint16_t value);
// "CR, retour chariot", "espace": the name of a character without a printed form, else empty.
std::string controlName(std::uint16_t value);
// The character alone when it prints ("b"), else empty.
std::string printedCharacter(std::uint16_t value);

} // namespace quarnel::frame
