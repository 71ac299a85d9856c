#include "screens/account/SavedAccounts.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

SavedAccounts& SavedAccounts::Instance()
{
    static SavedAccounts accounts(FixedDataPaths::AccountsFile());
    return accounts;
}

SavedAccounts::SavedAccounts(const QString& filePath)
    : m_filePath(filePath)
{
}

void SavedAccounts::Load()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("User"))
            m_users.append(reader.readElementText());
        else if (name == QLatin1String("CurrentUser"))
            m_currentUser = reader.readElementText();
    }
    if (reader.hasError())
        qDebug() << reader.errorString();
}

QStringList SavedAccounts::GetUsers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_users;
}

QString SavedAccounts::GetCurrentUser() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentUser;
}
