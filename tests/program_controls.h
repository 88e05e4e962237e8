#pragma once

#include "screens/twips.h"

// The controls that the tests of the real program click, as the windows' designs place them.
namespace tivorel::testing::places {

// The arrow keys, by xdotool's names, in the order of the ways a figure opens: up, right, down, left.
inline constexpr const char* kArrowKeys[] = {"Up", "Right", "Down", "Left"};

namespace form1 {
inline constexpr TwipsRect kManualMode{6480, 5280, 2295, 615};       // "Ⅰ マニュアルモードへ "
inline constexpr TwipsRect kMeasurementMode{6480, 6240, 2295, 615};  // "Ⅱ 視力測定モードへ "
}  // namespace form1

namespace form2 {
inline constexpr TwipsRect kSameSize{12840, 3960, 615, 495};      // "・"
inline constexpr TwipsRect kSmaller{12840, 4560, 615, 735};       // "V"
inline constexpr TwipsRect kSeries{12360, 6240, 1575, 615};       // "連続ランダム提示"
inline constexpr TwipsRect kCount{13440, 7080, 855, 495};         // Text2
inline constexpr TwipsRect kInterval{13440, 7560, 855, 495};      // Text3
inline constexpr TwipsRect kStart{12360, 8280, 1095, 615};        // "START"
inline constexpr TwipsRect kToMeasurement{4320, 120, 1935, 375};  // "Ⅱ 視力測定モードへ"
inline constexpr TwipsRect kEnd{10680, 120, 855, 375};            // "END"
}  // namespace form2

namespace form4 {
inline constexpr TwipsRect kUnsure{13200, 4800, 495, 495};      // "？"
inline constexpr TwipsRect kManualMode{4560, 120, 2055, 375};   // "Ⅰ マニュアルモードへ"
inline constexpr TwipsRect kEnd{10680, 120, 855, 375};          // "ＥＮＤ"
inline constexpr TwipsRect kPrint{13200, 8640, 735, 375};       // "ｐｒｉｎｔ"
inline constexpr TwipsRect kRemeasure{12720, 4560, 1455, 975};  // "再測定", shown with the result
inline constexpr TwipsRect kResultBox{12120, 2640, 2535, 375};  // Label4, the logMAR result
}  // namespace form4

}  // namespace tivorel::testing::places
