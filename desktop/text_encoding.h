#pragma once

#include "core/class_sheet.h"

namespace tivorel {

// Code page 932, the encoding Excel on a Japanese Windows writes CSV in (Shift_JIS with
// Microsoft's extensions), from the platform's own converter.
const TextCodec& cp932_codec();

}  // namespace tivorel
