/*
 * Builds a zip archive in a string: a header and data for each part, then the directory that
 * repeats the headers, then the closing record. Plain parts are deflated on the way by
 * raw_deflate, while those from zero_bomb arrive deflated and bring their own size and checksum.
 */
#pragma once
// Zip archives written byte by byte, so each workbook case is exactly the parts it
// names, and a part's declared size can say what its data does not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace cw::testing {

// A predeflated part must fill in `inflated_size` and `crc`, since zip_bytes does not inflate the
// content to find them.
struct ZipPart {
  std::string name;
  std::string content;
  // Data already deflated (raw deflate) standing for `inflated_size` bytes.
  bool predeflated = false;
  std::uint32_t inflated_size = 0;
  std::uint32_t crc = 0;
  // A size to declare instead of the true one.
  std::optional<std::uint32_t> declared_size = std::nullopt;
};

// Z_FINISH ends the stream. Z_FULL_FLUSH leaves it open on a byte boundary, so further blocks can
// be appended.
inline std::string raw_deflate(std::string_view data, int flush = Z_FINISH) {
  z_stream stream{};
  // The negative window size asks for raw deflate without zlib's header and trailer, the form a
  // zip entry holds.
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The bound is meant for a finishing call; the spare 64 bytes leave room for the marker a flush
  // adds.
  std::string out(deflateBound(&stream, data.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, flush);
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

// Low byte first, as zip demands: 0x0102 is written as 02 01.
inline void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

inline std::string zip_bytes(const std::vector<ZipPart>& parts) {
  std::string out;
  std::string directory;
  for (const ZipPart& part : parts) {
    const std::string data = part.predeflated ? part.content : raw_deflate(part.content);
    const std::uint32_t size =
        part.predeflated ? part.inflated_size : static_cast<std::uint32_t>(part.content.size());
    const std::uint32_t crc =
        part.predeflated ? part.crc
                         : static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.content.data()),
                                                            static_cast<uInt>(part.content.size())));
    // Only the uncompressed size can be overridden. The compressed size and checksum stay true, so
    // the data can still be located.
    const std::uint32_t declared = part.declared_size.value_or(size);
    // Taken before the header is appended, so the directory entry points at the start of this
    // part's header.
    const auto offset = static_cast<std::uint32_t>(out.size());
    // One lambda writes both kinds of header, so the shared fields agree; the directory's has
    // extra fields, among them the offset.
    const auto header = [&](std::string& target, bool central) {
      put32(target, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(target, 20);
      put16(target, 20);
      put16(target, 0);
      put16(target, 8);
      put16(target, 0);
      put16(target, 0x21);
      put32(target, crc);
      put32(target, static_cast<std::uint32_t>(data.size()));
      put32(target, declared);
      put16(target, static_cast<std::uint32_t>(part.name.size()));
      put16(target, 0);
      if (central) {
        put16(target, 0);
        put16(target, 0);
        put16(target, 0);
        put32(target, 0);
        put32(target, offset);
      }
      target += part.name;
    };
    header(out, false);
    out += data;
    header(directory, true);
  }
  // Must be read before the directory is appended, or it would point past it.
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

// A part of `megabytes` MiB of zeros that deflates to a few kilobytes.
inline ZipPart zero_bomb(std::string name, std::uint32_t megabytes) {
  const std::string mebibyte(1 << 20, '\0');
  // A fully flushed block does not refer back across its boundary, so it can repeat.
  const std::string block = raw_deflate(mebibyte, Z_FULL_FLUSH);
  const uLong block_crc = crc32(0, reinterpret_cast<const Bytef*>(mebibyte.data()), static_cast<uInt>(mebibyte.size()));
  std::string data;
  uLong crc = 0;
  for (std::uint32_t index = 0; index < megabytes; ++index) {
    data += block;
    // Combining needs only the two checksums and the block's length, so the zeros are run through
    // crc32 once, whatever the size asked for.
    crc = crc32_combine(crc, block_crc, static_cast<z_off_t>(mebibyte.size()));
  }
  // The repeated blocks leave the stream open; this empty finished one closes it.
  data += raw_deflate("", Z_FINISH);
  // The size is held in 32 bits, so `megabytes` must stay below 4096; 1024 gives 1073741824.
  return ZipPart{.name = std::move(name),
                 .content = std::move(data),
                 .predeflated = true,
                 .inflated_size = megabytes << 20,
                 .crc = static_cast<std::uint32_t>(crc)};
}

}  // namespace cw::testing
