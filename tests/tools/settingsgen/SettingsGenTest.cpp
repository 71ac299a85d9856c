/*
 * Runs the settings generator as a separate process on small XML files and checks its exit code,
 * error text and output file. Good input must give the same bytes as SettingsStore encodes from
 * that XML; faulty input must end with code 1, and the fault cases also look for a fitting message
 * and no output file. The fixture supplies the paths and RunGenerator the process handling.
 */
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using velmoratest::TempDir;

struct GeneratorRun
{
    // Stays -1 when the generator did not start, ran out of time or crashed, a value that no test
    // accepts.
    int exitCode = -1;
    QByteArray errors;
};

GeneratorRun RunGenerator(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Leak reports at exit would change the exit code of a build with AddressSanitizer, so they
    // are turned off for the child. This replaces any ASAN_OPTIONS inherited from the caller.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMORA_SETTINGSGEN), arguments);
    GeneratorRun run;
    // Waits up to 60 seconds; on this early return the error text stays empty too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = process.readAllStandardError();
    return run;
}

class SettingsGen : public ::testing::Test
{
protected:
    QString Write(const char* name, const QByteArray& content)
    {
        const QString path = File(name);
        QFile file(path);
        // ASSERT_TRUE would need a function returning void, so a failed open is recorded and the
        // test goes on. The file closes on return, before the generator reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString File(const char* name) const { return QString::fromStdString(m_dir.File(name)); }

    TempDir m_dir;
};

TEST_F(SettingsGen, WritesTheSourceInTheBinaryForm)
{
    const QByteArray source = "<!-- defaults -->\n"
                              "<VexaIntelSettings><BaseParams><ColorWidth int=\"1280\"/></BaseParams>"
                              "<F200 base=\"VexaIntelSettings/BaseParams\"><Gain float=\"0.1\"/></F200>"
                              "</VexaIntelSettings>\n<VexaNetwork><IP string=\"10.0.0.2\"/></VexaNetwork>\n";
    const GeneratorRun run = RunGenerator({Write("source.xml", source), File("out.bin")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.constData();

    // The expected bytes come from the store itself, so the test checks that both agree rather
    // than pinning the binary layout.
    SettingsStore expected;
    ASSERT_TRUE(expected.DecodeXml(source));
    QFile output(File("out.bin"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), expected.EncodeBinary());
}

// Faults the store's own reader would forgive fail the build instead, and
// leave no output behind.
struct FaultCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* source;
    // A piece of the error text that must appear, not the whole of it.
    const char* message;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside FaultCase; it
// makes reports show the case name.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.name;
}

class SettingsGenFault : public SettingsGen, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(SettingsGenFault, FailsWithoutOutput)
{
    const GeneratorRun run = RunGenerator({Write("source.xml", GetParam().source), File("out.bin")});
    // Code 1 rules out a crash, the message ties the refusal to the intended fault, and the last
    // check catches output written before the fault was noticed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(GetParam().message)) << run.errors.constData();
    EXPECT_FALSE(QFile::exists(File("out.bin")));
}

// In BaseDefinedLater the base does exist but comes after its user, so order matters as well as
// presence. The closing lambda names the tests, as in
// Sources/SettingsGenFault.FailsWithoutOutput/TwoValues.
INSTANTIATE_TEST_SUITE_P(
    Sources, SettingsGenFault,
    ::testing::Values(
        FaultCase{"BaseDefinedLater",
                  "<S><B base=\"S/A\"><K int=\"1\"/></B><A><K int=\"2\"/></A></S>", "base \"S/A\" is not defined"},
        FaultCase{"UnknownBase", "<S><B base=\"S/Missing\"/></S>", "base \"S/Missing\""},
        FaultCase{"MisspelledType", "<S><K in=\"1\"/></S>", "unknown attribute \"in\""},
        FaultCase{"NotAnInt", "<S><K int=\"twelve\"/></S>", "not a valid int"},
        FaultCase{"TrailingText", "<S><K int=\"12px\"/></S>", "not a valid int"},
        FaultCase{"NotAFloat", "<S><K float=\"0,5\"/></S>", "not a valid float"},
        FaultCase{"NotABool", "<S><K bool=\"yes\"/></S>", "not a valid bool"},
        FaultCase{"TwoValues", "<S><K int=\"1\" string=\"1\"/></S>", "more than one value"},
        FaultCase{"NotWellFormed", "<S><K int=\"1\"></S>", "is not a settings file"},
        FaultCase{"NoElement", "<!-- nothing -->", "is not a settings file"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsGen, MissingSourceOrArgumentsFail)
{
    // The first run names a source that was never written; the second leaves out the output path.
    EXPECT_EQ(RunGenerator({File("missing.xml"), File("out.bin")}).exitCode, 1);
    EXPECT_EQ(RunGenerator({File("only-one.xml")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(File("out.bin")));
}

} // namespace
