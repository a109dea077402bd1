#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarnel::system {

// A shell may start a program with a standard stream closed (`>&-`). The first file the program
// opened would then take that number, and lines meant for standard output would land in it: each
// closed stream is held open on /dev/null instead, and remembered as closed. Called first thing.
void holdClosedStandardStreams();

// Whether the stream (0, 1 or 2) was closed when the program started.
bool standardStreamClosed(int descriptor);

// Writes every byte to the descriptor, again after a signal; 0, or the errno of the failure.
int writeAll(int descriptor, std::string_view bytes);

// Writes to standard output; on failure, the French sentence that says why ("la sortie
// standard n'a pas pu être écrite : le disque est plein").
std::optional<std::string> writeStandardOutput(std::string_view bytes);

// The sentence for a failure to write standard output with this errno.
std::string standardOutputFailure(int errorNumber);

} // namespace quarnel::system
