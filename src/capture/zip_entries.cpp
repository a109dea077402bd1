/*
 * Reads a zip archive's entries in order from their local headers alone, without seeking. Bytes
 * already taken from the stream are served first from head_, then the stream itself. next drains
 * what is left of the current entry and skips its data descriptor when the header says the sizes
 * come after the data. It then parses the following local header and reports the end at the
 * central directory. read hands out an entry's bytes, copied for stored entries or passed through
 * an Inflater, a new one for each deflated entry, which fetches no further than the header's
 * compressed size when the header gives one.
 */
#include "zip_entries.h"

#include "capture.h"

#include <array>
#include <cstring>
#include <vector>

#ifdef QUARNEL_CAPTURE_ZLIB
#include <zlib.h>
#endif

namespace quarnel::capture {

namespace {

// The zip format's record signatures: local file header, central directory header, end of central
// directory record and the optional data descriptor.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentral = 0x06054b50;
constexpr std::uint32_t kDescriptor = 0x08074b50;
// Compression methods 0 (stored) and 8 (deflate), and general purpose flag bit 3, which moves the
// CRC and sizes into a descriptor after the data.
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kSizeAfterData = 1u << 3;

// Little-endian: the last byte is shifted in first, so bytes {0x34, 0x12} with count 2 give
// 0x1234.
std::uint32_t little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

[[noreturn]] void cutShort() {
    throw CaptureError("l'archive de la session sigrok (.sr) s'arrête au milieu d'une entrée");
}

} // namespace

#ifdef QUARNEL_CAPTURE_ZLIB
class ZipEntries::Inflater {
public:
    Inflater() {
        // Negative window bits select raw deflate, without the zlib header and checksum, which is
        // how zip entries hold their data.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
            throw CaptureError("zlib n'a pas pu être préparée pour lire la session sigrok");
    }
    ~Inflater() { inflateEnd(&stream_); }

    // Inflates into `out` from the compressed bytes `fetch` gives; 0 at the stream's end.
    template <typename Fetch> std::size_t inflateInto(char* out, std::size_t size, Fetch fetch) {
        if (ended_)
            return 0;
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(size);
        // Loops until at least one byte comes out or the stream ends, so the caller sees 0 only at
        // the end. Input is refilled 64 KiB at a time, and a fetch that yields nothing before the
        // end means the archive stops mid-entry.
        while (stream_.avail_out == size) {
            if (stream_.avail_in == 0) {
                input_.resize(1 << 16);
                const std::size_t got = fetch(input_.data(), input_.size());
                stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
                stream_.avail_in = static_cast<uInt>(got);
                if (got == 0)
                    cutShort();
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            // Any other status, as on corrupt data, throws.
            if (status != Z_OK)
                throw CaptureError(
                    "une entrée de la session sigrok (.sr) n'est pas un flux deflate valide");
        }
        return size - stream_.avail_out;
    }
    // Compressed bytes fetched but not used: what follows the deflate stream.
    std::size_t unused() const { return stream_.avail_in; }

private:
    z_stream stream_{};
    std::vector<char> input_;
    bool ended_ = false;
};
#else
class ZipEntries::Inflater {};
#endif

ZipEntries::ZipEntries(std::string head, std::istream& rest)
    : head_(std::move(head)), rest_(rest) {}
ZipEntries::~ZipEntries() = default;

std::size_t ZipEntries::readRaw(char* out, std::size_t size) {
    std::size_t got = 0;
    // head_ comes first, then the stream; the result falls short of size only when the stream runs
    // out.
    if (headAt_ < head_.size()) {
        got = std::min(size, head_.size() - headAt_);
        std::memcpy(out, head_.data() + headAt_, got);
        headAt_ += got;
    }
    if (got < size) {
        rest_.read(out + got, static_cast<std::streamsize>(size - got));
        got += static_cast<std::size_t>(rest_.gcount());
    }
    return got;
}

void ZipEntries::readExactly(char* out, std::size_t size) {
    if (readRaw(out, size) != size)
        cutShort();
}

void ZipEntries::skipRaw(std::uint64_t size) {
    // Skips in 16 KiB pieces, so a long extra field needs no buffer of its size.
    std::array<char, 1 << 14> sink;
    while (size > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, sink.size()));
        readExactly(sink.data(), piece);
        size -= piece;
    }
}

bool ZipEntries::next(std::string& name) {
    // Unread bytes of the current entry are read to its end, because the next header follows them
    // in the stream.
    if (inEntry_) {
        std::array<char, 1 << 14> sink;
        while (read(sink.data(), sink.size()) > 0) {
        }
        if (sizeAfterData_) {
            // The descriptor: an optional signature, the CRC, both sizes.
            unsigned char descriptor[12];
            // The descriptor's signature is optional. If the first 4 bytes match it, 12 bytes
            // follow (CRC, compressed and uncompressed size); otherwise those 4 were the CRC and 8
            // remain.
            readExactly(reinterpret_cast<char*>(descriptor), 4);
            if (little(descriptor, 4) == kDescriptor)
                readExactly(reinterpret_cast<char*>(descriptor), 12);
            else
                readExactly(reinterpret_cast<char*>(descriptor), 8);
        }
        inEntry_ = false;
        inflater_.reset();
    }
    unsigned char header[30];
    // Running out here, even right after an entry, counts as cut short: only a central directory
    // or end record ends the entries.
    if (readRaw(reinterpret_cast<char*>(header), 4) != 4)
        cutShort();
    const std::uint32_t signature = little(header, 4);
    if (signature == kCentralHeader || signature == kEndOfCentral)
        return false;
    if (signature != kLocalHeader)
        throw CaptureError("la session sigrok (.sr) n'est pas une archive zip lisible");
    // The rest of the 30-byte local header: flags at offset 6, method at 8, compressed size at 18,
    // name and extra field lengths at 26 and 28.
    readExactly(reinterpret_cast<char*>(header) + 4, 26);
    const auto flags = static_cast<std::uint16_t>(little(header + 6, 2));
    const auto method = static_cast<std::uint16_t>(little(header + 8, 2));
    const std::uint32_t compressed = little(header + 18, 4);
    const std::uint32_t nameLength = little(header + 26, 2);
    const std::uint32_t extraLength = little(header + 28, 2);
    name.assign(nameLength, '\0');
    readExactly(name.data(), nameLength);
    skipRaw(extraLength);
    sizeAfterData_ = (flags & kSizeAfterData) != 0;
    if (method != kStored && method != kDeflated)
        throw CaptureError("l'entrée « " + name +
                           " » de la session sigrok est compressée d'une façon inconnue");
    // A stored entry whose size comes after its data gives no way to find its end in a stream, so
    // it is refused.
    if (method == kStored && sizeAfterData_)
        throw CaptureError("l'entrée « " + name +
                           " » de la session sigrok ne dit pas sa taille : archive illisible");
#ifndef QUARNEL_CAPTURE_ZLIB
    if (method == kDeflated)
        throw CaptureError("l'entrée « " + name +
                           " » de la session sigrok est compressée : cette version ne lit que "
                           "les entrées stockées");
#endif
    deflated_ = method == kDeflated;
    // Without a size in the header, rawLeft_ has no limit, and the deflate stream's own end marks
    // the entry's end.
    rawLeft_ = sizeAfterData_ ? ~std::uint64_t{0} : compressed;
    inEntry_ = true;
    if (deflated_)
        inflater_ = std::make_unique<Inflater>();
    return true;
}

std::size_t ZipEntries::read(char* out, std::size_t size) {
    if (!inEntry_ || size == 0)
        return 0;
    if (!deflated_) {
        // Once the compressed size is used up, the piece is 0 and the entry reads as ended.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, rawLeft_));
        readExactly(out, piece);
        rawLeft_ -= piece;
        return piece;
    }
#ifdef QUARNEL_CAPTURE_ZLIB
    const std::size_t got = inflater_->inflateInto(out, size, [&](char* into, std::size_t most) {
        // The fetch never asks for more than rawLeft_, so with a size in the header the next
        // header stays in the stream.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(most, rawLeft_));
        const std::size_t fetched = readRaw(into, piece);
        rawLeft_ -= fetched;
        return fetched;
    });
    // Compressed bytes still held after the stream's end: with a compressed size of 100 and a
    // deflate stream ending at 90, all 100 were fetched, 10 remain and the entry is refused.
    if (got == 0 && inflater_->unused() > 0) {
        // Bytes fetched past the deflate stream belong to what follows: put them back in front.
        // Only an entry without sizes can have them, and only up to the next header.
        const std::size_t unused = inflater_->unused();
        throw CaptureError(unused > 0 && sizeAfterData_
                               ? "la session sigrok (.sr) range ses tailles après les données : "
                                 "réenregistrez-la avec sigrok"
                               : "une entrée de la session sigrok (.sr) a des octets en trop");
    }
    return got;
#else
    // Without zlib, next refuses deflated entries, so no deflated entry reaches this read.
    return 0;
#endif
}

} // namespace quarnel::capture
