#include "screens/core_text.h"

#include <QLocale>

namespace tivorel {

QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_utf8(const QString& text) {
    return text.toStdString();
}

std::string decimal_mark() {
    return to_utf8(QLocale().decimalPoint());
}

}  // namespace tivorel
