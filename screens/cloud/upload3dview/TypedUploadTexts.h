#pragma once

#include <QString>

// What the operator typed in the player's upload dialog for a session: the
// next try after an upload that did not succeed opens the dialog with it,
// not with the session's name and SKU again. Empty until the dialog was
// confirmed; the player clears it after a successful upload and when it
// opens another session. GUI thread.
struct TypedUploadTexts
{
    bool kept = false;
    QString title;
    QString sku;
    QString description;
};
