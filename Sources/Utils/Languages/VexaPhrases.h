#pragma once

#include <QString>

// Words that many screens share, translated in the context "VexaPhrases".
// Safe from any thread.
namespace VexaPhrases {

QString Calculating();
QString Calibration();
QString Checking();
QString Completed();
QString Connecting();
QString Done();
QString Downloading();
QString Error();
QString Exporting();
QString Importing();
QString Loading();
QString Opening();
QString Packing();
QString PleaseWait();
QString Preparation();
QString Processing();
QString Reconstruction();
QString Recording();
QString Remaining();
QString Remeshing();
QString RemovingBG();
QString Saving();
QString Texturing();
QString Uploading();
QString Waiting();
QString Warning();

} // namespace VexaPhrases
