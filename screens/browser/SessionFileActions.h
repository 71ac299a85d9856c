#pragma once

#include <QString>

#include <functional>
#include <memory>

class IVexaLockFile;
class TemporaryStorage;

// What the session browser does to saved session files: delete them and
// rewrite the SKU they store. GUI thread; the operator is asked and told
// through the usual dialogs and message boxes.
namespace browseractions {

// Called with a progress label ("Loading session", "Updating session") and
// a fraction; the event loop runs after each step.
using ProgressStep = std::function<void(const QString& label, float fraction)>;

// Takes the file's lock (the operator is told when it is missing or locked
// elsewhere), removes the file and gives the lock back. True when removed.
bool DeleteSessionFile(const QString& path);

struct SkuEditResult
{
    bool changed = false; // the file now stores newSku
    QString newSku;
};

// Asks for a new SKU and writes it into the session file under the lock:
// containers in place, legacy 3D Views after converting them into a
// container, legacy scan and imported-model files through a new session
// file that replaces the old one only once it is complete. An unchanged SKU
// touches nothing.
SkuEditResult EditSku(const QString& itemPath, const std::shared_ptr<IVexaLockFile>& lock,
                      const std::shared_ptr<TemporaryStorage>& storage, const ProgressStep& progress);

} // namespace browseractions
