#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace quarnel::capture {

// The entries of a zip archive read front to back from a stream, each entry's bytes in pieces,
// stored or deflated: what a sigrok session file needs, with memory that does not grow with the
// archive. Deflated entries need zlib; a build without it refuses them by name. Throws
// CaptureError for an archive that is not one or is cut short.
class ZipEntries {
public:
    ZipEntries(std::string head, std::istream& rest);
    ~ZipEntries();

    // Moves to the next entry; false after the last. Bytes of the current entry left unread
    // are skipped.
    bool next(std::string& name);
    // Up to `size` bytes of the current entry; 0 at its end.
    std::size_t read(char* out, std::size_t size);

private:
    class Inflater;

    std::size_t readRaw(char* out, std::size_t size);
    void skipRaw(std::uint64_t size);
    void readExactly(char* out, std::size_t size);

    std::string head_;
    std::size_t headAt_ = 0;
    std::istream& rest_;
    bool inEntry_ = false;
    bool deflated_ = false;
    bool sizeAfterData_ = false;
    std::uint64_t rawLeft_ = 0; // compressed bytes of the entry not yet read
    std::unique_ptr<Inflater> inflater_;
};

} // namespace quarnel::capture
