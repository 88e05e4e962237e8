#pragma once

#include <cstdint>

namespace tivorel {

// Chart line 1..11: 1 is the largest optotype (logMAR 1.0), 11 the smallest (logMAR 0.0). Other
// charts count their own lines from 1 up to their last_level.
using Level = std::int16_t;
inline constexpr Level kFirstLevel = 1;
inline constexpr Level kLastLevel = 11;

// Direction in which the opening of the E points; it also selects Image1(index).
using Orientation = std::int16_t;
inline constexpr Orientation kUp = 0;
inline constexpr Orientation kRight = 1;
inline constexpr Orientation kDown = 2;
inline constexpr Orientation kLeft = 3;
inline constexpr int kOrientationCount = 4;

}  // namespace tivorel
