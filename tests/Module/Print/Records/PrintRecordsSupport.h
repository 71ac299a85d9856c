#pragma once

#include "Module/Print/Records/MatUploadedModel.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ShellCommand.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <ostream>
#include <string>

namespace printtest {

// Collects the debug lines written while it lives, and whether any of them
// carried a source location (none may: they are the service's diagnostics).
class DiagnosticCapture
{
public:
    DiagnosticCapture()
    {
        Lines().clear();
        Located() = false;
        m_previous = qInstallMessageHandler(&Collect);
    }
    ~DiagnosticCapture() { qInstallMessageHandler(m_previous); }
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    QStringList Take()
    {
        const QStringList lines = Lines();
        Lines().clear();
        return lines;
    }
    bool AnyLocated() const { return Located(); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static bool& Located()
    {
        static bool located = false;
        return located;
    }
    static void Collect(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.file || context.line || context.function)
            Located() = true;
        Lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

// A table row's label as a test name: letters and digits, the rest "_".
inline std::string Identifier(const char* label)
{
    std::string name = label;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return Identifier(info.param.label);
}

inline QString FixturePath(const QString& name)
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/Module/Print/Records/") + name;
}

// A reply fixture; these are the seed corpora of the print fuzz targets.
inline QByteArray CorpusFile(const QString& target, const QString& name)
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/../fuzz/") + target + QStringLiteral("/corpus/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

// The body must equal its golden file byte for byte, and the file must be
// what jq writes for it compact with sorted keys.
inline void ExpectGoldenBody(const QByteArray& body, const QString& name)
{
    QFile file(FixturePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray golden = file.readAll();
    EXPECT_EQ(body.toStdString(), golden.toStdString()) << name.toStdString();
    const std::string canonical =
        velmora_test::RunCommand("jq -cS . '" + FixturePath(name).toStdString() + "'");
    EXPECT_EQ(canonical, golden.toStdString() + "\n") << name.toStdString();
}

// Uploaded-model entries with the materials and finishes they point to,
// kept in place for as long as the entries live.
class ModelShelf
{
public:
    // An entry with a material and finish of the given IDs; empty IDs leave
    // that choice unmade.
    MatUploadedModel& Add(const char* modelID, const char* materialID, const char* finishID, double scale = 1.0,
                          int quantity = 1, FileUnits units = FileUnits::Mm)
    {
        auto entry = std::make_unique<MatUploadedModel>();
        entry->modelInfo->modelID = QString::fromUtf8(modelID);
        entry->modelInfo->fileUnits = units;
        if (*materialID) {
            m_materials.emplace_back();
            m_materials.back().materialID = QString::fromUtf8(materialID);
            entry->material = &m_materials.back();
        }
        if (*finishID) {
            m_finishes.emplace_back();
            m_finishes.back().finishID = QString::fromUtf8(finishID);
            entry->finish = &m_finishes.back();
        }
        entry->scale = scale;
        entry->quantity = quantity;
        models.push_back(std::move(entry));
        return *models.back();
    }

    MatUploadedModels models;

private:
    std::deque<MatMaterial> m_materials;
    std::deque<MatFinish> m_finishes;
};

} // namespace printtest
