#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kCatalogueFolder = ":/translate/translate/";

} // namespace

// The studio's catalogue with Qt's own catalogue of the same language
// behind it, installed as one translator so that a switch of language
// sends the application one change, not one per catalogue.
class StudioTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isNull() && m_qt)
            text = m_qt->translate(context, sourceText, disambiguation, n);
        return text;
    }
    bool isEmpty() const override { return QTranslator::isEmpty() && (!m_qt || m_qt->isEmpty()); }

    // Qt's own dialogs (the file dialog, the standard buttons) speak the
    // studio's language only with Qt's catalogue; where the system has none
    // for the language they stay in English.
    void LoadQtCatalogue(const QString& code)
    {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            m_qt = std::move(qt);
    }
    bool HasQtCatalogue() const { return m_qt != nullptr; }

private:
    std::unique_ptr<QTranslator> m_qt;
};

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
    : m_translator(new StudioTranslator)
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
    std::unique_ptr<StudioTranslator> fresh(new StudioTranslator);
    if (!fresh->load(file))
        return false;
    fresh->LoadQtCatalogue(code);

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

bool Translator::HasQtCatalogue() const
{
    return m_translator && m_translator->HasQtCatalogue();
}
