#pragma once

#include "Sources/Utils/Languages/Edition.h"

#include <QString>

// Product texts whose keys depend on the edition, translated in the context
// TranslatorMessage. Safe from any thread.

// "#AppNameRu" (regional) or "#AppNameWorld": the main window's title and
// the name in error reports.
QString GetApplicationName();
// The translated name, or "Revidovuz Studio" while no catalogue is loaded;
// never a raw key.
QString GetPlainApplicationName();
// "#CopyrightRu" or "#CopyrightWorld"; the text holds "%1" for the year.
QString GetCopyrightText();
// "#Version"; the text holds "%1" for the version number.
QString GetVersionLabel();
// Between the name and the version label: ". " (regional) or " ". The
// edition is a parameter so one build can show either.
QString GetVersionSeparator(bool regional = IsRegionalEdition());
