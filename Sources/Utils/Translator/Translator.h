#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class StudioTranslator;

// Owns the one installed translation catalogue and switches between the
// catalogues embedded under ":/translate/translate/", one file per language
// named by its code ("ru.qm", "pt_BR.qm").
//
// Switching is for the GUI thread only; translating (the context classes in
// TranslationContexts.h) is safe from any thread.
class Translator : public QObject
{
public:
    // The process-wide translator, created on the first call.
    static Translator* Instance();

    // True when the code is already current (compared without case) or its
    // catalogue was loaded and installed; false leaves the catalogue in force.
    bool SetLanguage(const QString& code);
    // Empty until the first successful switch.
    QString CurrentLanguage() const;
    // The code of every listed catalogue, in list order, once per file.
    QStringList AvailableLanguages() const;
    // The catalogue paths found under ":/translate/translate/", in list order.
    const std::vector<QString>& CataloguePaths() const { return m_catalogues; }
    // Path of the first listed catalogue of the code (without case), or empty.
    QString CatalogueOfLanguage(const QString& code) const;
    // True when Qt's own catalogue of the current language is installed.
    bool HasQtCatalogue() const;
    // Walks the resource folder again, as construction does.
    void ReloadCatalogueList();

    // The code of a catalogue file: its name up to the first ".", cut before
    // its last "_" unless that "_" starts the name ("pt_BR.qm" gives "pt").
    static QString LanguageOfFile(const QString& path);

private:
    Translator();
    ~Translator() override;
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    QString m_currentLanguage;
    std::vector<QString> m_catalogues;
    std::unique_ptr<StudioTranslator> m_translator;
};
