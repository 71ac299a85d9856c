#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kCatalogueFolder = ":/translate/translate/";

} // namespace

// Outside any namespace, as the resource's registration function is.
static void RegisterCatalogueResource()
{
    // The catalogues sit in a static library, whose resource object file the
    // linker drops unless something refers to it.
    Q_INIT_RESOURCE(velmora_translations);
}

Translator* Translator::Instance()
{
    static Translator instance;
    return &instance;
}

Translator::Translator()
    : m_translator(new QTranslator)
{
    RegisterCatalogueResource();
    ReloadCatalogueList();
}

// The installed translator removes itself from the application on deletion.
Translator::~Translator() = default;

void Translator::ReloadCatalogueList()
{
    m_catalogues.clear();
    QDirIterator it(QString::fromLatin1(kCatalogueFolder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        m_catalogues.push_back(it.next());
}

QString Translator::LanguageOfFile(const QString& path)
{
    QString code = QFileInfo(path).baseName();
    const int underscore = code.lastIndexOf(QLatin1Char('_'));
    if (underscore > 0)
        code.truncate(underscore);
    return code;
}

QStringList Translator::AvailableLanguages() const
{
    QStringList codes;
    for (const QString& path : m_catalogues)
        codes.append(LanguageOfFile(path));
    return codes;
}

QString Translator::CatalogueOfLanguage(const QString& code) const
{
    for (const QString& path : m_catalogues) {
        if (LanguageOfFile(path).compare(code, Qt::CaseInsensitive) == 0)
            return path;
    }
    return QString();
}

QString Translator::CurrentLanguage() const
{
    return m_currentLanguage;
}

bool Translator::SetLanguage(const QString& code)
{
    if (!m_currentLanguage.isEmpty() && m_currentLanguage.compare(code, Qt::CaseInsensitive) == 0)
        return true;

    const QString file = CatalogueOfLanguage(code);
    if (file.isEmpty())
        return false;
    std::unique_ptr<QTranslator> fresh(new QTranslator);
    if (!fresh->load(file))
        return false;

    // Without an application object there is nowhere to install the
    // catalogue; reporting success would leave every text untranslated.
    if (!QCoreApplication::installTranslator(fresh.get()))
        return false;
    QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(fresh);
    m_currentLanguage = code;
    QLocale::setDefault(QLocale(code));
    return true;
}
