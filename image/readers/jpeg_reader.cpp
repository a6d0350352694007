#include "image/readers/jpeg_reader.h"

// jpeglib.h needs the standard types declared first.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <new>
#include <vector>

namespace {

// A hostile progressive file can hold thousands of tiny scans, each costing a pass over
// the whole image; real files have a few dozen at most.
constexpr int kMaxScans = 500;
// The library's working memory (coefficient buffers of progressive files).
constexpr long kMaxWorkingMemory = 1024L << 20;

// `base` must stay the first member: the library knows only a pointer to it, which the hooks cast
// back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// The library requires that error_exit never return, so the text is formatted first and the jump
// follows.
void OnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings (premature end of data, corrupt entropy data) become errors: the library would
// otherwise fill what is missing with grey and the picture would be wrong.
void OnMessage(j_common_ptr cinfo, int level) {
  // Warnings have level -1; levels from 0 up are trace messages and are dropped.
  if (level < 0) OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  // The library calls this as it works through the file, so scan 501 stops the decoding partway
  // instead of after the whole cost is paid.
  if (decompress->input_scan_number > kMaxScans) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(manager->message, sizeof manager->message, "more than %d scans", kMaxScans);
    std::longjmp(manager->jump, 1);
  }
}

// Everything with a destructor lives here, outside the frame the errors jump back to.
struct JpegState {
  ReadPurpose purpose;
  ReadLimits limits;
  DecodedImage* image;
  std::string error;
  std::vector<JSAMPLE> row;
};

bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& errors, const std::uint8_t* data,
            std::size_t size, JpegState& state) {
  // A jump lands here with the value 1. This must precede jpeg_create_decompress, which can itself
  // raise an error.
  if (setjmp(errors.jump)) {
    if (state.error.empty()) state.error = errors.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxWorkingMemory;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  // The library reads straight from `data` without a copy, so the bytes must stay in place until
  // decoding ends.
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);

  if (std::string size_error = CheckImageSize(cinfo.image_width, cinfo.image_height, state.limits);
      !size_error.empty()) {
    state.error = size_error;
    return false;
  }
  const bool greyFile = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  if (!greyFile && cinfo.num_components != 3) {
    state.error = "the JPEG file has " + std::to_string(cinfo.num_components) +
                  " colour components (CMYK?); grey and RGB files are read";
    return false;
  }
  // A colour file is requested as RGB even when grey is wanted, so that Luminance makes the grey
  // with the same weights as for a BMP.
  cinfo.out_color_space = greyFile ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);

  DecodedImage& image = *state.image;
  image.width = cinfo.output_width;
  image.height = cinfo.output_height;
  image.bits = 8;
  const bool toGrey = greyFile || state.purpose == ReadPurpose::Grey;
  image.layout = toGrey ? ImageLayout::Grey : ImageLayout::Rgb;
  const std::size_t perPixel = toGrey ? 1 : 3;
  const int components = cinfo.output_components;
  image.samples.assign(static_cast<std::size_t>(image.width) * image.height * perPixel, 0);
  // The row buffer follows the library's output, not the image's layout: colour turned to grey
  // still needs 3 samples per pixel here but stores 1.
  state.row.assign(static_cast<std::size_t>(image.width) * components, 0);

  while (cinfo.output_scanline < cinfo.output_height) {
    const std::size_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {state.row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
      state.error = "the file is truncated";
      return false;
    }
    std::uint16_t* out = image.samples.data() + y * image.width * perPixel;
    const JSAMPLE* in = state.row.data();
    for (std::size_t x = 0; x < image.width; ++x) {
      if (components == 1) {
        out[x] = in[x];
      } else if (toGrey) {
        out[x] = Luminance(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
      } else {
        for (int c = 0; c < 3; ++c) out[3 * x + c] = in[3 * x + c];
      }
    }
  }
  // This reads on to the end-of-image marker, so a fault after the last row can still refuse the
  // file.
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool IsJpegData(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ReadJpegData(const std::uint8_t* data, std::size_t size, ReadPurpose purpose,
                  const ReadLimits& limits, DecodedImage& image, std::string& error) {
  image = DecodedImage{};
  if (!IsJpegData(data, size)) {
    error = "the file is not a JPEG file";
    return false;
  }
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  JpegState state{purpose, limits, &image, "", {}};
  bool decoded = false;
  bool memory = true;
  try {  // the samples' size comes from the file
    decoded = Decode(cinfo, errors, data, size, state);
  } catch (const std::bad_alloc&) {
    memory = false;
  }
  jpeg_destroy_decompress(&cinfo);
  if (!memory) {
    image = DecodedImage{};
    error = "not enough memory to read the JPEG file";
    return false;
  }
  if (!decoded) {
    image = DecodedImage{};
    if (state.error.rfind("the ", 0) == 0) {
      error = state.error;
    } else {
      error = "the JPEG file is broken (" + state.error + ")";
    }
    return false;
  }
  return true;
}
