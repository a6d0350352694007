#include "image/readers/png_reader.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "image/readers/big_endian.h"
#include "image/readers/png_plain_grey.h"

namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

// Everything with a destructor lives here, outside the frame that libpng's errors jump
// back to.
struct PngState {
  Source source;
  ReadPurpose purpose;
  ReadLimits limits;
  DecodedImage* image;
  const GreyRowTarget* target;
  std::string error;
  std::vector<png_byte> buffer;
  std::vector<png_bytep> rows;
  std::vector<RgbColour> palette;
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  if (state->error.empty()) state->error = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "the file is truncated");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// A sample of the decoded row: 8 bits, or 16 bits stored big-endian.
std::uint32_t Sample(const png_byte* row, std::size_t index, int bits) {
  if (bits == 8) return row[index];
  return static_cast<std::uint32_t>(row[2 * index] << 8 | row[2 * index + 1]);
}

// Converts one decoded row (`channels` samples per pixel after the transforms: 1 grey or
// index, 3 RGB) into the image's samples.
void ConvertRow(const PngState& state, const png_byte* row, int channels, int bits, bool indexed,
                std::uint16_t* out) {
  const std::uint32_t width = state.image->width;
  const bool grey = state.purpose == ReadPurpose::Grey;
  for (std::uint32_t x = 0; x < width; ++x) {
    if (indexed) {
      const std::uint32_t index = row[x];
      if (!grey) {
        out[x] = static_cast<std::uint16_t>(index);
      } else if (index < state.palette.size()) {
        const RgbColour c = state.palette[index];
        out[x] = Luminance(c.red, c.green, c.blue);
      } else {
        out[x] = 0;  // an index past the palette: black, as the palette's own extension
      }
    } else if (channels == 1) {
      out[x] = static_cast<std::uint16_t>(Sample(row, x, bits));
    } else {
      const std::uint32_t r = Sample(row, 3 * x, bits);
      const std::uint32_t g = Sample(row, 3 * x + 1, bits);
      const std::uint32_t b = Sample(row, 3 * x + 2, bits);
      if (grey) {
        out[x] = Luminance(r, g, b);
      } else {
        const int shift = bits - 8;  // a pattern's colours are 8 bits
        out[3 * x] = static_cast<std::uint16_t>(r >> shift);
        out[3 * x + 1] = static_cast<std::uint16_t>(g >> shift);
        out[3 * x + 2] = static_cast<std::uint16_t>(b >> shift);
      }
    }
  }
}

// Walks the chunks from the signature to IEND and checks that each one's length lies
// inside the bytes that follow it, before libpng sees any: libpng allocates (and zeroes)
// the length a text or palette chunk claims before it reads a byte of it, so a 75-byte
// file could make it take gigabytes. Empty when every chunk fits. The walk stops at a
// type that is not four letters, which libpng refuses before it reads the chunk.
std::string CheckChunkLengths(const std::uint8_t* data, std::size_t size) {
  std::size_t offset = 8;
  while (size - offset >= 8 && IsPngChunkType(data + offset + 4)) {
    const std::uint32_t length = BigEndian32(data + offset);
    const std::string type(reinterpret_cast<const char*>(data + offset + 4), 4);
    const std::size_t left = size - offset - 8;
    if (std::size_t{length} + 4 > left) {
      return "the file is truncated: " + type + " chunk of " + std::to_string(length) + " bytes, " +
             std::to_string(left < 4 ? 0 : left - 4) + " left";
    }
    offset += 12 + std::size_t{length};
    if (type == "IEND") break;
  }
  return "";
}

bool Decode(png_structp png, png_infop info, PngState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state.source, OnRead);
  // The size is checked below, with this reader's own message.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  // No ancillary chunk is needed (gamma, text, profiles, palettes of suggestions): every
  // one is skipped unread, so none is inflated or held in memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
  if (std::string size = CheckImageSize(width, height, state.limits); !size.empty()) {
    state.error = size;
    return false;
  }
  DecodedImage& image = *state.image;
  image.width = width;
  image.height = height;

  const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  const bool grey = state.purpose == ReadPurpose::Grey;
  if (indexed) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) == 0) {
      state.error = "the palette image has no palette";
      return false;
    }
    for (int i = 0; i < count; ++i) {
      state.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    }
    png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
  }
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  // Grey rows of a depth map that has somewhere to go are decoded straight into it, 16-bit
  // levels in this machine's order.
  const bool direct =
      state.target != nullptr && grey && interlace == PNG_INTERLACE_NONE &&
      (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA);
  if (direct && bitDepth == 16 && std::endian::native == std::endian::little) png_set_swap(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  const int bits = png_get_bit_depth(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  if ((channels != 1 && channels != 3) || (bits != 8 && bits != 16) ||
      rowBytes < static_cast<std::size_t>(width) * channels * (bits / 8)) {
    state.error = "the PNG file has a pixel format that is not read";
    return false;
  }

  // Grey keeps its depth; true colour for a pattern is 8 bits, palettes are indices.
  if (indexed) {
    image.layout = grey ? ImageLayout::Grey : ImageLayout::Indexed;
    image.bits = 8;
  } else if (channels == 1) {
    image.layout = ImageLayout::Grey;
    image.bits = bits;
  } else {
    image.layout = grey ? ImageLayout::Grey : ImageLayout::Rgb;
    image.bits = grey ? bits : 8;
  }
  const std::size_t perPixel = image.layout == ImageLayout::Rgb ? 3 : 1;
  if (state.target != nullptr) {
    if (!state.target->start(width, height, image.bits)) {
      state.error = "the depth map does not fit in memory";
      return false;
    }
    if (direct) {
      for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, static_cast<png_bytep>(state.target->row(y)), nullptr);
      }
      png_read_end(png, nullptr);
      return true;
    }
    // A row at a time, converted into the target's levels.
    image.samples.assign(static_cast<std::size_t>(width), 0);
  } else {
    image.samples.assign(static_cast<std::size_t>(width) * height * perPixel, 0);
  }

  // An interlaced image is assembled over several passes and needs every row at once.
  const std::size_t bufferRows = passes > 1 ? height : 1;
  state.buffer.assign(rowBytes * bufferRows, 0);
  if (passes > 1) {
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = state.buffer.data() + y * rowBytes;
    png_read_image(png, state.rows.data());
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    png_bytep row = state.buffer.data();
    if (passes > 1) {
      row = state.rows[y];
    } else {
      png_read_row(png, row, nullptr);
    }
    if (state.target == nullptr) {
      ConvertRow(state, row, channels, bits, indexed,
                 image.samples.data() + static_cast<std::size_t>(y) * width * perPixel);
      continue;
    }
    ConvertRow(state, row, channels, bits, indexed, image.samples.data());
    void* out = state.target->row(y);
    if (image.bits == 16) {
      std::memcpy(out, image.samples.data(), std::size_t{width} * sizeof(std::uint16_t));
    } else {
      std::transform(image.samples.begin(), image.samples.end(), static_cast<std::uint8_t*>(out),
                     [](std::uint16_t v) { return static_cast<std::uint8_t>(v); });
    }
  }
  png_read_end(png, nullptr);
  if (state.target != nullptr) image.samples = {};

  if (indexed && !grey) {
    // Indices past the palette are shown black, as viewers do.
    const std::uint16_t highest = *std::max_element(image.samples.begin(), image.samples.end());
    if (highest >= state.palette.size()) state.palette.resize(highest + 1, RgbColour{0, 0, 0});
    image.palette = state.palette;
  }
  return true;
}

}  // namespace

bool IsPngData(const std::uint8_t* data, std::size_t size) {
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool ReadPngData(const std::uint8_t* data, std::size_t size, ReadPurpose purpose,
                 const ReadLimits& limits, DecodedImage& image, std::string& error,
                 const GreyRowTarget* target) {
  image = DecodedImage{};
  if (!IsPngData(data, size)) {
    error = "the file is not a PNG file";
    return false;
  }
  if (std::string chunks = CheckChunkLengths(data, size); !chunks.empty()) {
    error = chunks;
    return false;
  }
  // The common depth map in one pass; anything else, or a fault, through libpng.
  if (target != nullptr && purpose == ReadPurpose::Grey &&
      DecodePlainGreyPng(data, size, limits, image, *target))
    return true;
  image = DecodedImage{};
  PngState state{{data, size, 0},
                 purpose,
                 limits,
                 &image,
                 purpose == ReadPurpose::Grey ? target : nullptr,
                 "",
                 {},
                 {},
                 {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "not enough memory to read the PNG file";
    return false;
  }
  bool decoded = false;
  bool memory = true;
  try {  // the buffers' sizes come from the file
    decoded = Decode(png, info, state);
  } catch (const std::bad_alloc&) {
    memory = false;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!memory) {
    image = DecodedImage{};
    error = "not enough memory to read the PNG file";
    return false;
  }
  if (!decoded) {
    image = DecodedImage{};
    // This reader's own reasons begin with "the"; libpng's are quoted as the cause.
    if (state.error.rfind("the ", 0) == 0) {
      error = state.error;
    } else if (!state.error.empty()) {
      error = "the PNG file is broken (" + state.error + ")";
    } else {
      error = "the PNG file is broken";
    }
    return false;
  }
  return true;
}
