// The pattern: an 8-bit BMP as the window program reads it, or a PNG, JPEG or BMP of
// another depth made into 256 colours; or random dots.
#pragma once

#include <cstdint>
#include <string>

#include "image/dib_handle.h"
#include "image/readers/decoded_image.h"

// Reads the pattern. A palette image keeps its palette and indices; a grey image becomes
// a palette of greys; a true-colour image is reduced to 256 colours (libimagequant), with
// dithering unless `dither` is false. Null with "path: reason" in `error`.
Dib ReadPatternFile(const std::string& path, bool dither, std::string& error);

// The pattern from an image the readers decoded for ReadPurpose::Colour, as ReadPatternFile
// makes it. Null with a one-line reason in `error`.
Dib PatternFromImage(const DecodedImage& image, bool dither, std::string& error);

// A pattern of random dots in `colours` colours (2: black and white; more: colours drawn
// from the same generator), `width` by `height`. The same seed gives the same pattern on
// every machine: the generator is std::mt19937, whose sequence the standard fixes.
Dib MakeRandomDotPattern(int width, int height, int colours, std::uint32_t seed);

// The same with the colours from `colourSeed` and the dots from `dotSeed`, which go on
// after as many draws as the colours took: with equal seeds, the pattern above. So an
// animation can change its dots from frame to frame and keep its colours.
Dib MakeRandomDotPattern(int width, int height, int colours, std::uint32_t colourSeed,
                         std::uint32_t dotSeed);
