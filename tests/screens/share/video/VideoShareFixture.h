#pragma once

#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/ShellCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

// What the video share suites share: typing a file name into the save
// dialog, waiting for a clip job, reading a clip back with ffprobe and
// saving a dialog's picture.
namespace videosharetest {

inline screentest::DialogScript::Step TypeFileName(QString path)
{
    return [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

inline screentest::DialogScript::Step Reject()
{
    return [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); };
}

// Runs the event loop until the condition holds, far beyond any loaded
// machine's clip job; false when it never does.
inline bool WaitLong(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 300000)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline std::string Probe(const QString& path, const std::string& what)
{
    return velmora_test::RunCommand("ffprobe -v error " + what + " -of default=nw=1:nk=1 '" + path.toStdString() +
                                    "'");
}

inline int FrameCountOf(const QString& path)
{
    return std::atoi(Probe(path, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames").c_str());
}

inline std::string CodecOf(const QString& path)
{
    return Probe(path, "-select_streams v:0 -show_entries stream=codec_name");
}

inline bool SaveShot(QWidget* widget, const char* name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    return QDir().mkpath(folder) && widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

} // namespace videosharetest
