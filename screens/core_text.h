#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace tivorel {

// The chart logic speaks UTF-8; the windows speak QString.
QString to_qstring(std::string_view utf8);
std::string to_utf8(const QString& text);

// The decimal mark of the regional settings, as the chart logic takes it.
std::string decimal_mark();

}  // namespace tivorel
