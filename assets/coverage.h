#pragma once

#include <cstdint>
#include <vector>

// The arithmetic of sub-pixel edges, apart from any painting: how much of a pixel a span covers, and
// the grey of a luminance on an sRGB display.
namespace tivorel {

// The length of [begin, end) that falls within pixel [pixel, pixel + 1).
double span_in_pixel(double begin, double end, int pixel);

// The sRGB value (0 to 255, nearest) of a linear luminance from 0 (black) to 1 (white): half a
// pixel covered is luminance 0.5, value 188.
std::uint8_t srgb_grey(double luminance);

// The linear luminance of an sRGB value, the inverse of srgb_grey.
double grey_luminance(int grey);

// The covered share of each pixel of a line of pixels, first_pixel onward, built up span by span in
// time independent of the spans' lengths.
class CoverageLine {
public:
    CoverageLine(int first_pixel, int pixel_count);

    // Covers [begin, end) by weight (a share of the line's height); what lies outside the line's
    // pixels is left out.
    void add_span(double begin, double end, double weight);

    // The covered share of each pixel, from 0 to 1, in order; the line is then empty again.
    std::vector<double> take_shares();

private:
    int first_;
    // Shares of the pixels an end falls in, and the running changes for the pixels in between.
    std::vector<double> ends_;
    std::vector<double> steps_;
};

}  // namespace tivorel
