#pragma once

#include <QString>

// Product texts whose keys depend on the edition, translated in the context
// TranslatorMessage. Safe from any thread.

// "#AppNameRu" (regional) or "#AppNameWorld": the main window's title and
// the name in error reports.
QString GetApplicationName();
// "#CopyrightRu" or "#CopyrightWorld"; the text holds "%1" for the year.
QString GetCopyrightText();
// "#Version"; the text holds "%1" for the version number.
QString GetVersionText();
// Between the name and the version text: ". " (regional) or " ".
QString GetNameVersionSeparator();
