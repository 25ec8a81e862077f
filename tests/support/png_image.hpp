// The pixels of a PNG image (8-bit grey, RGB or RGBA, not interlaced), as RGBA, for
// tests that look at a screenshot. Uses zlib for the compressed data.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvntest {

struct PngImage {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row by row
};

// Works in three passes: gather the header and compressed data from the chunks, inflate them in
// one go, then unfilter and convert row by row. Input it cannot handle ends in a runtime_error.
inline PngImage read_png(const std::string& bytes) {
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG");
  PngImage image;
  int channels = 0;
  std::string data;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence the step of
  // 12 + length. The checksum is not compared.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = be32(at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IHDR") {
      image.width = be32(at + 8), image.height = be32(at + 12);
      const int depth = uint8_t(bytes[at + 16]), colour = uint8_t(bytes[at + 17]), interlace = uint8_t(bytes[at + 20]);
      channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) throw std::runtime_error("unsupported PNG layout");
    } else if (type == "IDAT") {
      // The IDAT chunks together form one zlib stream, so they are joined before inflating.
      data += bytes.substr(at + 8, length);
    }
    at += 12 + length;
  }
  const size_t stride = size_t(image.width) * channels;
  // Each row has a filter byte in front: 2 RGB pixels give a stride of 6 and 7 bytes per row.
  std::vector<uint8_t> raw(image.height * (stride + 1));
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK ||
      size != raw.size())
    throw std::runtime_error("PNG data does not inflate");

  // Undo each row's filter (none, sub, up, average, Paeth) in place.
  std::vector<uint8_t> previous(stride, 0);
  image.pixels.resize(size_t(image.width) * image.height);
  for (uint32_t row = 0; row < image.height; ++row) {
    uint8_t* line = raw.data() + row * (stride + 1);
    const int filter = line[0];
    uint8_t* p = line + 1;
    for (size_t i = 0; i < stride; ++i) {
      // Left, above and upper-left bytes of the same channel, already unfiltered; outside the
      // image they count as 0.
      const int a = i >= size_t(channels) ? p[i - channels] : 0, b = previous[i],
                c = i >= size_t(channels) ? previous[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: {
          const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
          // Ties prefer a, then b. With a = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b
          // is chosen.
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
      }
      // The sum wraps modulo 256, as the filters require.
      p[i] = static_cast<uint8_t>(p[i] + predicted);
    }
    previous.assign(p, p + stride);
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* q = p + size_t(x) * channels;
      const uint32_t r = q[0], g = channels >= 3 ? q[1] : q[0], bl = channels >= 3 ? q[2] : q[0];
      const uint32_t alpha = channels == 4 ? q[3] : 255;
      // Opaque red becomes 0xFF0000FF.
      image.pixels[size_t(row) * image.width + x] = (r << 24) | (g << 16) | (bl << 8) | alpha;
    }
  }
  return image;
}

}  // namespace qvntest
