#pragma once

#include <QString>

// Messages to the operator that carry a link.

// The settings path of the address of Intel's download page of the
// RealSense Depth Camera Manager, and the address used when the setting is
// missing or empty.
extern const char* const kDcmDownloadPageSetting; // "VexaSettings/General/RealSenseDCMDownloadPage"
extern const char* const kDefaultDcmDownloadPage;

// The rich text of the model link message: the link with the text as its
// label, or, for an empty text, "#YourModelLink" translated in the message
// context with %1 filled by the link; for an empty link and text,
// "#YourModelNoLink" (uploaded, page not known) without a link. Link and
// text are escaped; only an http(s) link becomes clickable. Any thread.
QString ModelLinkMessageText(const QString& link, const QString& text);

// Shows ModelLinkMessageText in a one-button box with the application's
// title and no parent, and returns when the operator has closed it. GUI
// thread.
void ShowModelLinkMessage(const QString& link, const QString& text);

// The download page address from the process-wide settings store, or the
// default. Any thread.
QString DcmDownloadPage();

// "#CantFindCamera" translated in the message context with %1 filled by the
// download page's link markup. Any thread.
QString CameraNotFoundMessage(const QString& downloadPage);

// Logs CameraNotFoundMessage for the configured page as an error the
// operator must see ("ERROR: " prefix translated once), so the GUI log
// mirror shows it in a box. Any thread.
void ReportCameraNotFound();
