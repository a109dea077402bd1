#pragma once

#include "frame_request.h"
#include "option_values.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <span>

namespace quarnel::trame {

// The options that say how a text is sent, which quarnel-trame and quarnel-atelier both take:
// the same names, the same limits, the same messages.

// The largest mismatch between the receiver's rate and the sender's that the programs take.
inline constexpr int kMaxMismatchPercent = 50;

// --debit, --donnees, --parite, --stop, --ordre, --niveaux, --tension, --encodage, --hex and
// --pause, in the order the help lists them.
std::span<const OptionSpec> frameOptions();
// --ecart
const OptionSpec& mismatchOption();
// --recepteur
inline constexpr OptionSpec kReceiverRateOption{
    "recepteur", "N", "débit du récepteur en bit/s (celui de l'émetteur)"};

// --graine: an exercise sheet's seed, or the physical line's noise seed.
inline constexpr OptionSpec kSeedOption{
    "graine", "S", "graine des exercices ou du bruit : la même graine, le même tirage"};

// --montee, --pente, --cable, --bruit: the line as a wire carries it, in the order the help
// lists them. With any of them the line is physical; --graine then seeds its noise.
std::span<const OptionSpec> physicalOptions();

// The physical line those options and --graine give; none without any of them. Throws
// BadValue for a value out of its range and for --montee given with --pente.
std::optional<frame::PhysicalLine> readPhysicalLine(const QCommandLineParser& parser);

// --graine's value: a whole number of 64 bits. Throws BadValue.
std::uint64_t seedNumber(const QString& given);

// The format, encoding, hexadecimal switch and pause given by those options, on top of the
// request's defaults. Throws BadValue.
void readFrameOptions(const QCommandLineParser& parser, frame::FrameRequest& request);

// "impaire", "ttl-inverse", "latin1": the words --parite, --niveaux and --encodage take for
// these values, for a program that writes its state back as options.
QString parityWord(frame::Parity parity);
QString levelsWord(frame::LevelKind kind);
QString encodingWord(frame::TextEncoding encoding);

// "+3", "-2,5", "4 %": --ecart's value in hundredths of a percent. Throws BadValue.
int mismatchHundredths(const QString& given);

// The receiver's rate that --ecart or --recepteur gives against the sender's, none without
// either. Throws BadValue, naming both when both are given.
std::optional<frame::ReceiverRate> readReceiverRate(const QCommandLineParser& parser,
                                                    std::uint32_t senderRate);

} // namespace quarnel::trame
