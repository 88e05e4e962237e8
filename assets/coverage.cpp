#include "assets/coverage.h"

#include <algorithm>
#include <cmath>

namespace tivorel {

double span_in_pixel(double begin, double end, int pixel) {
    return std::max(0.0, std::min(end, pixel + 1.0) - std::max(begin, double(pixel)));
}

std::uint8_t srgb_grey(double luminance) {
    const double l = std::clamp(luminance, 0.0, 1.0);
    const double encoded = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(encoded * 255));
}

double grey_luminance(int grey) {
    const double encoded = std::clamp(grey, 0, 255) / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

CoverageLine::CoverageLine(int first_pixel, int pixel_count)
    : first_(first_pixel),
      ends_(static_cast<std::size_t>(std::max(0, pixel_count))),
      steps_(ends_.size() + 1) {}

void CoverageLine::add_span(double begin, double end, double weight) {
    const double line_end = first_ + double(ends_.size());
    begin = std::max(begin, double(first_));
    end = std::min(end, line_end);
    if (!(begin < end)) {
        return;
    }
    const int first = static_cast<int>(std::floor(begin)) - first_;
    const int last = std::min(static_cast<int>(std::ceil(end)) - first_, int(ends_.size())) - 1;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    if (first == last) {
        ends_[at(first)] += (end - begin) * weight;
        return;
    }
    ends_[at(first)] += span_in_pixel(begin, end, first + first_) * weight;
    ends_[at(last)] += span_in_pixel(begin, end, last + first_) * weight;
    steps_[at(first + 1)] += weight;
    steps_[at(last)] -= weight;
}

std::vector<double> CoverageLine::take_shares() {
    std::vector<double> shares(ends_.size());
    double running = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        running += steps_[i];
        shares[i] = std::clamp(ends_[i] + running, 0.0, 1.0);
    }
    std::fill(ends_.begin(), ends_.end(), 0.0);
    std::fill(steps_.begin(), steps_.end(), 0.0);
    return shares;
}

}  // namespace tivorel
