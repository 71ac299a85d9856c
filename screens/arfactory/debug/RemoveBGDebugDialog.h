#pragma once

#include "screens/arfactory/debug/RemoveBGDebugForm.h"
#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include <QDialog>
#include <QString>

#include <cstdint>

// A developer tool that talks to the background-removal service with a key
// typed into it, apart from the stored account: it shows the key's
// account, and removes the background of one chosen image with freely
// chosen parameters, saving the service's answer beside the image. Both
// calls block the GUI thread with the dialog disabled; nothing is stored
// in the settings.
class RemoveBGDebugDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveBGDebugDialog(QWidget* parent = nullptr);

    RemoveBGDebugForm& Form() { return m_form; }
    // The request the form asks for.
    RemoveBGParams RequestParams() const;

private:
    void OnAccountInfo();
    void OnBrowse();
    void OnRemoveBackground();

    RemoveBGDebugForm m_form;
};

// Where the answer for the image goes: in the image's own folder,
// "<base>_<ms>.<format>", base the name without its last extension.
QString RemoveBGResultPath(const QString& imagePath, int64_t epochMs, const QString& format);
