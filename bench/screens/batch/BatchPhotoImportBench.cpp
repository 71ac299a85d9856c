// A whole photo import run of the batch presenter: 8 folders of 24
// generated 12-megapixel JPEGs (4000 x 3000) are imported into the engine
// and saved as containers, one folder after the other, as the start button
// does it. Reports the items imported per minute. The folders, the 3D View
// folder and the settings live in a scratch home removed at the end.
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

constexpr int kFolders = 8;
constexpr int kPhotos = 24;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_screens_batch_import";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // Everything the program keeps goes to the scratch home.
        const QByteArray home = Scratch().path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_DOCUMENTS_DIR", home + "/Documents");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A turning product's photos: a smooth texture moving right by a few
// percent of the width per photo.
QStringList WriteFolders()
{
    QStringList folders;
    cv::Mat texture(kHeight / 8, kWidth / 8 + kPhotos * 16, CV_8UC3);
    cv::RNG rng(99);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(texture, texture, cv::Size(0, 0), 2.0);
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = Scratch().path() + QStringLiteral("/photos/Item%1").arg(f + 1);
        QDir().mkpath(folder);
        for (int k = 0; k < kPhotos; ++k) {
            cv::Mat photo;
            cv::resize(texture(cv::Rect(16 * (kPhotos - k), 0, kWidth / 8, kHeight / 8)), photo,
                       cv::Size(kWidth, kHeight), 0, 0, cv::INTER_CUBIC);
            cv::imwrite(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(k + 1).toStdString(), photo,
                        {cv::IMWRITE_JPEG_QUALITY, 92});
        }
        folders << folder;
    }
    return folders;
}

void BM_BatchPhotoImportRun(benchmark::State& state)
{
    App();
    const QStringList folders = WriteFolders();
    int imported = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        QDir(DataPaths::View3D()).removeRecursively();
        QDir().mkpath(DataPaths::View3D());
        auto presenter = std::make_shared<BatchPresenter>(ModeDialogInfo{});
        presenter->GetView()->BuildViews();
        presenter->AddPhotoFolders(folders);
        const BatchItems items = presenter->GetView()->GetBatchModel()->GetItems();
        // The run ends in its log window; it is closed as soon as it shows.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(50);
        const auto start = std::chrono::steady_clock::now();
        presenter->StartPhotoImport();
        while (presenter->IsJobRunning()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const SpItemData& item : items)
            if (const auto* record = dynamic_cast<const StatusedItemData*>(item.get()))
                imported += record->status == int(BatchItemStatus::Imported) ? 1 : 0;
    }
    state.counters["items_per_minute"] = seconds > 0 ? imported * 60.0 / seconds : 0.0;
    state.counters["imported"] = imported;
}

BENCHMARK(BM_BatchPhotoImportRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
