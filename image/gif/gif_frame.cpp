/*
 * Turns 8-bit pictures into the byte blocks of an animated GIF and builds the colour table they
 * share. MakeGifPalette comes first, on the picture whose table the others must match.
 * EncodeGifFrame then checks a picture against that palette, narrows it to what changed since the
 * previous one and has giflib compress it through EncodeImage. Nothing is kept between calls: the
 * caller passes the palette and the previous picture each time, so a frame depends on its
 * arguments alone.
 */
#include "image/gif/gif_frame.h"

#include <gif_lib.h>

#include <algorithm>
#include <bitset>
#include <cstring>

#include "image/gif/gif_memory_encoder.h"

namespace {

// Encodes one image of the rectangle, its pixels given row by row by `row(y, line)`, as a
// graphic control extension and an image descriptor with its compressed data, written
// after a throwaway screen descriptor that is then cut off.
template <typename RowFn>
bool EncodeImage(const GifPalette& palette, const GifRect& rect, int delay, int transparent,
                 RowFn row, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  int code = 0;
  gif_detail::MemoryEncoder gif = gif_detail::OpenMemoryEncoder(out, code);
  if (!gif)
    return error = "cannot start the GIF encoder (" + gif_detail::GiflibReason(code) + ")", false;

  // The screen reaches just to the rectangle's far corner: one at left 10, 5 wide, gets a screen
  // 15 wide.
  if (!gif_detail::PutScreen(gif.get(), rect.left + rect.width, rect.top + rect.height, palette)) {
    return error = "cannot encode the GIF frame (" + gif_detail::GiflibReason(gif->Error) + ")",
           false;
  }
  // AppendBytes has put the screen descriptor and colour table in `out` by now, so the frame's own
  // bytes start here.
  const std::size_t start = out.size();

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // the next frame is drawn over this one
  control.UserInputFlag = false;
  control.DelayTime = delay;
  // -1 is giflib's value for no transparent colour.
  control.TransparentColor = transparent;
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
  std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
  // The control extension applies to the image that follows it, so it must go first. The null
  // colour map gives the image no table of its own: its pixels index the file's global one.
  bool ok = EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
            EGifPutImageDesc(gif.get(), rect.left, rect.top, rect.width, rect.height, false,
                             nullptr) == GIF_OK;
  for (int y = 0; ok && y < rect.height; ++y) {
    row(rect.top + y, line.data());
    ok = EGifPutLine(gif.get(), line.data(), rect.width) == GIF_OK;
  }
  if (!ok)
    return error = "cannot encode the GIF frame (" + gif_detail::GiflibReason(gif->Error) + ")",
           false;
  // The size is taken before KeepWritten closes the encoder, so the trailer written on closing
  // falls past it and is cut.
  gif_detail::KeepWritten(gif, out, start, out.size());
  return true;
}

// The picture's colour table as red, green, blue triples, or false for one that is not
// 8 bits.
bool PictureColours(const BYTE* picture, std::vector<std::array<BYTE, 3>>& colours) {
  if (DibBitCount(picture) != 8) return false;
  const DWORD entry = DibHeaderSize(picture) == 12 ? 3 : 4;  // a core header's are 3 bytes
  const DWORD count = std::min<DWORD>(DibNumColors(picture), 256);
  const BYTE* table = picture + DibHeaderSize(picture);
  colours.resize(count);
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* quad = table + i * entry;
    colours[i] = {quad[2], quad[1], quad[0]};  // stored blue, green, red
  }
  return true;
}

// Checks a picture against the palette and the previous picture.
bool CheckPicture(const GifPalette& palette, const BYTE* previous, const BYTE* picture,
                  std::string& error) {
  std::vector<std::array<BYTE, 3>> colours;
  if (!PictureColours(picture, colours)) {
    return error = "the picture has " + std::to_string(DibBitCount(picture)) +
                   " bits per pixel; a GIF frame needs 8",
           false;
  }
  // Only the picture's own entries are compared; the black padding after the first `palette.table`
  // entries is not part of any picture.
  if (colours.size() != static_cast<std::size_t>(palette.table) ||
      !std::equal(colours.begin(), colours.end(), palette.colours.begin())) {
    return error = "the picture's colour table differs from the first picture's", false;
  }
  // GifChangedRect walks both pictures with the new one's width and height, so a smaller previous
  // picture would be read past its end.
  if (previous != nullptr &&
      (DibWidth(previous) != DibWidth(picture) || DibHeight(previous) != DibHeight(picture))) {
    return error = "the picture is " + std::to_string(DibWidth(picture)) + " by " +
                   std::to_string(DibHeight(picture)) + " pixels, the one before " +
                   std::to_string(DibWidth(previous)) + " by " +
                   std::to_string(DibHeight(previous)),
           false;
  }
  const int width = DibWidth(picture);
  for (int y = 0; y < DibHeight(picture); ++y) {
    const BYTE* row = DibRowFromTop(picture, y);
    const BYTE highest = *std::max_element(row, row + width);
    // The limit is `used`, not the padded size: with 20 entries used and 32 in the table, a pixel
    // of 25 is refused although the table has an entry for it.
    if (highest >= palette.used) {
      return error = "pixel value " + std::to_string(highest) + " in row " + std::to_string(y) +
                     " is outside the " + std::to_string(palette.used) +
                     " colours of the first picture",
             false;
    }
  }
  return true;
}

}  // namespace

bool MakeGifPalette(const BYTE* picture, GifPalette& palette, std::string& error) {
  palette = GifPalette{};
  if (!PictureColours(picture, palette.colours)) {
    error = "the picture has " + std::to_string(DibBitCount(picture)) +
            " bits per pixel; a GIF needs 8";
    return false;
  }
  // Recorded before the padding below, as CheckPicture needs the unpadded count.
  palette.table = static_cast<int>(palette.colours.size());
  int highest = 0;
  for (int y = 0; y < DibHeight(picture); ++y) {
    const BYTE* row = DibRowFromTop(picture, y);
    highest = std::max<int>(highest, *std::max_element(row, row + DibWidth(picture)));
  }
  // With a table of 16 colours and a highest pixel of 20, `used` is 21 and the table grows to 32.
  // An empty table still ends with 2 entries.
  palette.used = std::max(palette.table, highest + 1);
  std::size_t size = 2;
  while (size < static_cast<std::size_t>(palette.used)) size *= 2;
  palette.colours.resize(size, {0, 0, 0});
  return true;
}

GifRect GifChangedRect(const BYTE* previous, const BYTE* picture) {
  const int width = DibWidth(picture);
  const int height = DibHeight(picture);
  int top = height;
  int bottom = -1;
  int left = width;
  int right = -1;
  for (int y = 0; y < height; ++y) {
    const BYTE* was = DibRowFromTop(previous, y);
    const BYTE* now = DibRowFromTop(picture, y);
    if (std::memcmp(was, now, static_cast<std::size_t>(width)) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    // The row is known to differ somewhere, so this scan and the one from the right both stop
    // inside it without a bounds check.
    int x = 0;
    while (was[x] == now[x]) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (was[x] == now[x]) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return GifRect{};
  // The edges are inclusive, hence the + 1: changes in columns 3 to 7 of row 2 alone give left 3,
  // top 2, width 5, height 1.
  return GifRect{left, top, right - left + 1, bottom - top + 1};
}

bool EncodeGifFrame(const GifPalette& palette, const BYTE* previous, const BYTE* picture, int delay,
                    GifFrame& frame, std::string& error) {
  frame = GifFrame{};
  if (delay < 0 || delay > kGifMaxDelay) {
    return error = "a frame's delay of " + std::to_string(delay) +
                   " hundredths of a second is outside 0 to 65535",
           false;
  }
  if (!CheckPicture(palette, previous, picture, error)) return false;

  // The inner lambda holds its own copy of `rect`, since it is called after `plain` has returned.
  const auto plain = [picture](const GifRect& rect) {
    return [picture, rect](int y, GifPixelType* line) {
      std::memcpy(line, DibRowFromTop(picture, y) + rect.left,
                  static_cast<std::size_t>(rect.width));
    };
  };
  if (previous == nullptr) {
    frame.rect = GifRect{0, 0, DibWidth(picture), DibHeight(picture)};
    return EncodeImage(palette, frame.rect, delay, -1, plain(frame.rect), frame.bytes, error);
  }

  GifRect rect = GifChangedRect(previous, picture);
  if (rect.width == 0) rect = GifRect{0, 0, 1, 1};  // nothing changed: one pixel, as it was
  frame.rect = rect;
  // The opaque encoding is made first and stays the result unless the transparent one below proves
  // smaller.
  if (!EncodeImage(palette, rect, delay, -1, plain(rect), frame.bytes, error)) return false;

  // Transparency needs an index that no changed pixel of the rectangle takes, and pays
  // only when some pixels in it are unchanged.
  std::bitset<256> taken;
  bool anyUnchanged = false;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const BYTE* was = DibRowFromTop(previous, y);
    const BYTE* now = DibRowFromTop(picture, y);
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      if (was[x] == now[x])
        anyUnchanged = true;
      else
        taken.set(now[x]);
    }
  }
  // The lowest free index wins: changed pixels of 0, 1 and 3 give 2. It may be a colour that
  // unchanged pixels have, because those are all written as `free` anyway, or one of the padding
  // entries.
  int free = -1;
  for (std::size_t i = 0; i < palette.colours.size() && free < 0; ++i) {
    if (!taken.test(i)) free = static_cast<int>(i);
  }
  if (!anyUnchanged || free < 0) return true;

  std::vector<std::uint8_t> bytes;
  const auto see_through = [previous, picture, rect, free](int y, GifPixelType* line) {
    const BYTE* was = DibRowFromTop(previous, y) + rect.left;
    const BYTE* now = DibRowFromTop(picture, y) + rect.left;
    for (int x = 0; x < rect.width; ++x) {
      line[x] = was[x] == now[x] ? static_cast<GifPixelType>(free) : now[x];
    }
  };
  if (!EncodeImage(palette, rect, delay, free, see_through, bytes, error)) return false;
  // Long runs of one index tend to compress well, but scattered unchanged pixels can break up runs
  // of a colour, so the sizes decide. On a tie the opaque frame stays.
  if (bytes.size() < frame.bytes.size()) {
    frame.bytes = std::move(bytes);
    frame.transparent = free;
  }
  return true;
}
