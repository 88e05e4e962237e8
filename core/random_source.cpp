#include "core/random_source.h"

#include <chrono>
#include <random>

namespace tivorel {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t nanoseconds_of_day() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::uint64_t entropy_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

ClockedRandomSource::ClockedRandomSource() : ClockedRandomSource(entropy_seed(), nanoseconds_of_day) {}

ClockedRandomSource::ClockedRandomSource(std::uint64_t seed, Clock clock)
    : state_(seed), clock_(std::move(clock)) {}

void ClockedRandomSource::stir() {
    // Added to the state, never replacing it: equal clock readings still lead to new values.
    state_ += mix(clock_());
}

double ClockedRandomSource::next_uniform() {
    // The top 53 bits as a fraction: 0 <= r < 1.
    return static_cast<double>(next_bits() >> 11) * 0x1.0p-53;
}

std::uint64_t ClockedRandomSource::next_bits() {
    state_ += kGoldenGamma;
    return mix(state_);
}

}  // namespace tivorel
