#pragma once

#include <cstdint>
#include <functional>

namespace tivorel {

// Where the presentation step draws its orientations from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Mixes the time of day into the state; never replaces the state by the time alone.
    virtual void stir() = 0;
    // The next value r, 0 <= r < 1.
    virtual double next_uniform() = 0;
};

// splitmix64 stirred with a clock. The clock is a seam so tests can fix it.
class ClockedRandomSource final : public RandomSource {
public:
    using Clock = std::function<std::uint64_t()>;

    ClockedRandomSource();  // seeded from the system's entropy, stirred with the time of day
    ClockedRandomSource(std::uint64_t seed, Clock clock);

    void stir() override;
    double next_uniform() override;

private:
    std::uint64_t next_bits();

    std::uint64_t state_;
    Clock clock_;
};

}  // namespace tivorel
