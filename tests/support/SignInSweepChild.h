#pragma once

#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

namespace velmoratest {

constexpr const char kToldBoxesSeparator[] = "\n--- box ---\n";

// The language of the edition this build is: its catalogue installed.
inline bool UseTheEditionsLanguage()
{
    return Translator::Instance()->SetLanguage(QStringLiteral("ru"))
           || Translator::Instance()->SetLanguage(QStringLiteral("en"));
}

// As the studio's start and sign-in do, in a child process standing for
// another run of it: installs the sign-in sweep, signs the user in, waits
// for the sweep and lets the boxes it tells show, in the edition's
// language. Each box's text is added to the file `toldFile` (when not
// empty) instead of being shown. False when the sweep did not end.
inline bool SignInAndSweep(const SharedUserInfo& user, const QString& toldFile)
{
    if (!UseTheEditionsLanguage())
        return false;
    operatorprompt::InstallMessageHook([toldFile](const operatorprompt::MessagePrompt& prompt) {
        QFile file(toldFile);
        if (!toldFile.isEmpty() && file.open(QIODevice::Append))
            file.write(prompt.text.toUtf8() + kToldBoxesSeparator);
        return operatorprompt::ClosedAnswer(prompt.buttons);
    });
    cloud::uploadrecord::SweepRecordAtSignIn([](const SharedUserInfo& signedIn) { return cloud::MakeSweepCloud(signedIn); });
    RegService::Instance().SetCurrentUser(user);
    RegService::Instance().NotifyLogIn();
    const bool swept = cloud::uploadrecord::WaitForSignInSweep(240000);
    // The boxes are posted to this thread.
    QCoreApplication::processEvents();
    RegService::Instance().SetCurrentUser(nullptr);
    operatorprompt::InstallMessageHook({});
    return swept;
}

// The boxes a child told through SignInAndSweep, oldest first.
inline QStringList ToldBoxes(const QString& toldFile)
{
    QFile file(toldFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList boxes = QString::fromUtf8(file.readAll()).split(QString::fromLatin1(kToldBoxesSeparator));
    boxes.removeAll(QString());
    return boxes;
}

} // namespace velmoratest
