#include "Sources/Utils/FileDialogs/FileDialogs.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: records the URLs it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(ShowInExplorerTest, OpensTheFolderOrTheFoldersOfFiles)
{
    velmoratest::TempDir dir;
    const QString root = QString::fromStdString(dir.Path());
    // Characters a shell would act on stay part of the path.
    const QString odd = root + "/a b; rm -rf $HOME 'x'";
    ASSERT_TRUE(QDir(root).mkdir("a b; rm -rf $HOME 'x'"));
    QFile file(odd + "/scan.obj");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    EXPECT_TRUE(FileDialogs::ShowInExplorer(odd));
    EXPECT_TRUE(FileDialogs::ShowInExplorer(odd + "/scan.obj"));
    EXPECT_TRUE(FileDialogs::ShowInExplorer(odd + "/not-there.obj"));
    EXPECT_FALSE(FileDialogs::ShowInExplorer(""));
    QDesktopServices::unsetUrlHandler("file");

    ASSERT_EQ(recorder.opened.size(), 3);
    for (const QUrl& url : recorder.opened) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), odd);
    }
}

} // namespace

#include "ShowInExplorerTest.moc"
