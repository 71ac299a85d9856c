#pragma once

#include <QString>

#include <functional>

// The production-tracking service as the photo sessions report to it. The
// service (batch processing) installs itself at start-up; until then every
// report is dropped and the tracked SKU is empty.
namespace orbsession::tracking {

struct Hooks
{
    std::function<void(const QString&)> onImportVideo;
    std::function<void(const QString&)> onSaveTo;
    std::function<void()> onFinish;
    std::function<QString()> currentSku;
};

void Install(Hooks hooks);
void OnImportVideo(const QString& path);
void OnSaveTo(const QString& path);
void OnFinish();
QString CurrentSku();

} // namespace orbsession::tracking
