#include "Sources/Utils/TranslationContexts/TranslationContexts.h"

#include <QCoreApplication>

namespace {

QString TranslateInContext(const QMetaObject& context, const QString& key)
{
    return QCoreApplication::translate(context.className(), key.toUtf8().constData());
}

} // namespace

QString TranslatorButton::Tr(const QString& key)
{
    return TranslateInContext(staticMetaObject, key);
}

QString TranslatorError::Tr(const QString& key)
{
    return TranslateInContext(staticMetaObject, key);
}

QString TranslatorMessage::Tr(const QString& key)
{
    return TranslateInContext(staticMetaObject, key);
}

QString TranslatorStatus::Tr(const QString& key)
{
    return TranslateInContext(staticMetaObject, key);
}
