#pragma once
// Pages filled with the values of virtual UPSs, rendered into PNG files for render_dialogs.

#include <QDir>
#include <QStringList>

#include "resources/strings/strings.h"

namespace varnel {

// Writes OUTPUT/<template id>_<profile>_<suffix>.png for each filled page in the language;
// returns the files it could not write.
QStringList RenderFilledPages(const QDir& output, Language language, const char* suffix);

}  // namespace varnel
