// An "accounts.xml" as the saved accounts read it at start-up: whatever the
// file holds, Load keeps what it could read and the secrets open or give
// nothing; never a crash.
#include "screens/account/SavedAccounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_SavedAccountsFile";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("accounts.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    SavedAccounts accounts(path, dir.filePath(QStringLiteral("secrets.key")));
    accounts.Load();
    accounts.GetUsers();
    accounts.GetPassword();
    accounts.GetJwt();
    return 0;
}
