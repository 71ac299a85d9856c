#pragma once

#include <QObject>
#include <QString>

// Empty classes whose meta-object names are the translation contexts of the
// catalogues. Tr looks the key up in the installed catalogue and returns the
// key itself, a leading "#" included, when the catalogue has no entry.
// Safe from any thread.

// Button captions.
class TranslatorButton : public QObject
{
    Q_OBJECT
public:
    static QString Tr(const QString& key);
    TranslatorButton() = delete;
};

// Error texts.
class TranslatorError : public QObject
{
    Q_OBJECT
public:
    static QString Tr(const QString& key);
    TranslatorError() = delete;
};

// Message-box texts, titles and general labels.
class TranslatorMessage : public QObject
{
    Q_OBJECT
public:
    static QString Tr(const QString& key);
    TranslatorMessage() = delete;
};

// Progress and state lines.
class TranslatorStatus : public QObject
{
    Q_OBJECT
public:
    static QString Tr(const QString& key);
    TranslatorStatus() = delete;
};
