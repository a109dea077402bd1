#pragma once

#include "capture.h"
#include "line_analysis.h"

#include <ostream>
#include <string>
#include <vector>

namespace quarnel::capture {

// The French lines that say what a capture holds, shared by the command and the atelier.

// "capture : Rigol DS1000Z, 1200 échantillons de -60,000 ms à 2,340 s, voie CH1 (sur CH1, CH2)"
std::string captureLine(const Capture& capture, const LineAnalysis& analysis);
// "niveaux : -5,02 V au repos (1) et +5,01 V (0) : RS-232 ; seuils -1,51 V et +1,49 V"
std::string levelsLine(const LineAnalysis& analysis);
// "débit : 9615 bit/s ± 5, soit 9600 + 0,16 %", or "débit : 9600 bit/s (donné)"
std::string rateLine(const LineAnalysis& analysis);
// "format : 8N1 (…)", or "format : 8N1 ou 7E1 : les 3 trames se lisent sans erreur dans les
// deux"; then the stop bits when the frames leave room for more than one.
std::vector<std::string> formatLines(const LineAnalysis& analysis);
// "texte : « Bonjour\r\n »", control characters written as \r, \n, \t or \xHH.
std::string textLine(const LineAnalysis& analysis);
// The capture's messages, bytes grouped at idle gaps longer than a frame:
// "message 1 (0,250 ms) : « Bonjour »".
std::vector<std::string> messageLines(const LineAnalysis& analysis);
// The receiver's verdict for each frame with its time:
// "trame 1 (0,250 ms) : lu 0x42 « B », sans parité, bit de stop présent".
std::vector<std::string> verdictLines(const LineAnalysis& analysis);

// Everything above in order, one line each, as the command prints it.
std::vector<std::string> reportLines(const Capture& capture, const LineAnalysis& analysis);

// The decoded frames for a spreadsheet: time in seconds, byte, character, errors. `french`
// writes ";" between fields, a decimal comma and every field quoted, as the frame CSVs do.
void writeFramesCsv(std::ostream& out, const LineAnalysis& analysis, bool french);

// "8N1", "7E1", "8N1.5": a format's usual short name.
std::string shortFormatName(const frame::FrameFormat& format);

// A byte as the texts show it: itself when printable, else \r, \n, \t or \xHH.
std::string characterText(std::uint16_t value);

// A number with a decimal comma and a fixed count of decimals, without the C library's locale
// or floating-point to_chars: "-1,250".
std::string frenchFixed(double value, int decimals);

} // namespace quarnel::capture
