#pragma once

#include <QString>

namespace tivorel {

// The installed user guide's page in a language of the command line's translations ("ja"), or in
// English for an empty language, in the platform's notation. The guide is found from the running
// program by the install layout, so the rule holds for any prefix and any desktop's layout.
QString user_guide_path(const QString& language);

}  // namespace tivorel
