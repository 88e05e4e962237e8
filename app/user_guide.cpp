#include "app/user_guide.h"

#include <QCoreApplication>
#include <QDir>

namespace tivorel {

// The installed guide keeps the repository's layout, so the links between its pages stay valid.
QString user_guide_path(const QString& language) {
    const QDir documentation(QCoreApplication::applicationDirPath() + u'/' +
                             QStringLiteral(TIVOREL_DOCUMENTATION_FROM_PROGRAM));
    const QString page = language.isEmpty() ? QStringLiteral("docs/user-guide.html")
                                            : QStringLiteral("docs/%1/user-guide.html").arg(language);
    return QDir::toNativeSeparators(QDir::cleanPath(documentation.absoluteFilePath(page)));
}

}  // namespace tivorel
