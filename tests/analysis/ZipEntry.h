// Reads one entry of a zip file (a workbook is one), so tests can look at the
// sheets' XML. Stored and deflated entries; anything else gives nullopt.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kestrix::testing {

// Loads the whole archive into memory, finds the end-of-central-directory record and walks the
// central directory entry by entry until a name matches exactly. It gives nullopt for an
// unreadable file, a missing end record, data running past the end of the file, a method other
// than stored or deflated, or an inflate that does not finish.
inline std::optional<std::string> ReadZipEntry(const std::string& zipPath,
                                               const std::string& entry) {
    std::ifstream in(zipPath, std::ios::binary);
    const std::string z((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Little-endian readers: a read past the end yields 0 instead of throwing, so a truncated
    // archive drops through to nullopt.
    const auto u16 = [&z](std::size_t at) -> std::uint32_t {
        return at + 2 <= z.size()
                   ? static_cast<unsigned char>(z[at]) | static_cast<unsigned char>(z[at + 1]) << 8
                   : 0;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The central directory lists every entry with its sizes and offset.
    const std::size_t eocd = z.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos)
        return std::nullopt;
    // The end record holds the directory's start at offset 16 and its entry count at offset 10.
    std::size_t at = u32(eocd + 16);
    for (std::uint32_t n = u16(eocd + 10); n > 0 && at + 46 <= z.size(); --n) {
        const std::uint32_t method = u16(at + 10), csize = u32(at + 20), usize = u32(at + 24);
        const std::uint32_t nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const std::uint32_t local = u32(at + 42);
        if (z.compare(at + 46, nameLen, entry) == 0 && nameLen == entry.size()) {
            // The data starts after the local header's 30 fixed bytes and that header's own name
            // and extra lengths, which may differ from the central copy's.
            const std::size_t data = local + 30 + u16(local + 26) + u16(local + 28);
            if (data + csize > z.size())
                return std::nullopt;
            if (method == 0)
                return z.substr(data, csize);
            std::string out(usize, '\0');
            z_stream s{};
            // Negative window bits select raw deflate with no zlib wrapper, which is how zip
            // stores method 8.
            if (method != 8 || inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return std::nullopt;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data() + data));
            s.avail_in = csize;
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = usize;
            // A single Z_FINISH call into a buffer of exactly the recorded uncompressed size; a
            // larger or incomplete stream does not reach Z_STREAM_END.
            const int r = inflate(&s, Z_FINISH);
            inflateEnd(&s);
            if (r != Z_STREAM_END)
                return std::nullopt;
            return out;
        }
        // Steps over the 46-byte fixed header and its three variable-length fields to reach the
        // next entry.
        at += 46 + nameLen + extra + comment;
    }
    return std::nullopt;
}

} // namespace kestrix::testing
