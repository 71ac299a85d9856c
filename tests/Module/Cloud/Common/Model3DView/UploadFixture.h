#pragma once
// What the 3D View upload suites share: a session with its engine frames
// and AR masks, a polling delegate that answers for the user, a progress
// delegate that records every call with its thread, and the collected
// results.
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/Model3DView/Generator.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/StoragePeer.h"
#include "tests/support/TempDir.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uploadtest {

using namespace cloud;
using namespace cloud::model3dview;

constexpr const char* kToken = "api-token-7f3a";

// Bytes that differ from part to part and file to file (by seed), so a
// byte out of place is seen.
inline QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7 + i / 251) & 0xff);
    return bytes;
}

inline SharedUserInfo MakeUser(const QString& alias = QStringLiteral("ann-scans"))
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->jwt = QString::fromLatin1(kToken);
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    user->alias = alias;
    return user;
}

// Answers for the user; may edit the result or act first (a cancel).
class ScriptedPolling : public IPollingDelegate
{
public:
    int code = PollingOk;
    SharedUserInfo user = MakeUser();
    std::function<void(PollingResult&)> edit;
    int Poll(PollingResult& result) override
    {
        if (edit)
            edit(result);
        result.user = user;
        return code;
    }
};

class RecordingProgress : public IUploadProgressDelegate
{
public:
    struct Call
    {
        std::string name; // started, progress, stage, finished, file
        double value = 0.0;
        std::thread::id thread;
    };

    void OnStarted(int stage) override { Add("started", stage); }
    void OnProgress(double fraction) override { Add("progress", fraction); }
    void OnStage(int stage) override
    {
        Add("stage", stage);
        if (onStage)
            onStage(stage);
    }
    void OnFinished() override { Add("finished", 0); }
    void OnFileUploaded(std::shared_ptr<UploadFileProviderBase> provider, uint64_t index, uint64_t,
                        const orbqApi::OrbError& error) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        files[index] = provider;
        fileErrors[index] = error;
        m_calls.push_back({"file", double(index), std::this_thread::get_id()});
    }

    std::vector<Call> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // Every call but progress and files, as "name value".
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const Call& call : Calls())
            if (call.name != "progress" && call.name != "file")
                steps.push_back(call.name + (call.name == "finished" ? "" : " " + std::to_string(int(call.value))));
        return steps;
    }
    std::vector<double> Progress() const
    {
        std::vector<double> values;
        for (const Call& call : Calls())
            if (call.name == "progress")
                values.push_back(call.value);
        return values;
    }

    std::function<void(int)> onStage; // on the calling thread
    std::map<uint64_t, std::shared_ptr<UploadFileProviderBase>> files;
    std::map<uint64_t, orbqApi::OrbError> fileErrors;

private:
    void Add(const char* name, double value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({name, value, std::this_thread::get_id()});
    }
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

struct Outcome
{
    std::mutex mutex;
    std::vector<GeneratorResult> results;
    std::vector<std::thread::id> threads;

    std::function<void(const GeneratorResult&)> Callback()
    {
        return [this](const GeneratorResult& result) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
            threads.push_back(std::this_thread::get_id());
        };
    }
    GeneratorResult Only()
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? GeneratorResult() : results.front();
    }
};

// A 3D View session: frames of a gradient in the engine, masks that keep
// one rectangle of every frame as the session's user masks, and AR data.
class SessionRig
{
public:
    SessionRig()
        : m_temp(vstreams::MakeTempFolder(m_dir.File("scratch")))
        , session(std::make_shared<orbsession::Photo3DSessionHandler>(m_temp))
        , engine(std::make_shared<VexaImgProc::ImgProcLib>())
        , polling(std::make_shared<ScriptedPolling>())
        , progress(std::make_shared<RecordingProgress>())
    {
        session->CreateSession();
        engine->Reset();
    }

    // Grain (0: none) gives the frames photo-like detail, so their JPEGs
    // are photo-sized.
    void AddFrames(int count, int width, int height, int grain = 0)
    {
        cv::RNG random(7);
        for (int i = 0; i < count; ++i) {
            cv::Mat frame(height, width, CV_8UC3);
            for (int y = 0; y < height; ++y)
                frame.row(y).setTo(cv::Scalar((y * 255) / height, (i * 40) % 256, 255 - (y * 255) / height));
            cv::circle(frame, {width / 2 + i, height / 2}, height / 5, cv::Scalar(20, 220, 90), -1);
            if (grain > 0) {
                cv::Mat noise(height, width, CV_8UC3);
                random.fill(noise, cv::RNG::UNIFORM, 0, grain);
                frame += noise;
            }
            ASSERT_TRUE(engine->Caches().AddFrame(frame));
        }
        m_size = cv::Size(width, height);
        m_count = count;
    }

    // AR masks keeping the rectangle in every frame; the session's AR data
    // with the dimensions.
    void AddARMasks(const cv::Rect& keep, std::vector<double> dimensions)
    {
        auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}),
                                                           vstreams::OpenStdMemoryStream());
        for (int i = 0; i < m_count; ++i) {
            cv::Mat mask(m_size, CV_8UC1, cv::Scalar(0));
            mask(keep).setTo(255);
            builder->Add(vimage::opencv::MakeImage(mask));
        }
        session->SetUserMasks(builder->Finish());
        ARSessionData ar;
        ar.useMasksInAR = true;
        ar.dimensions = std::move(dimensions);
        ar.placeable = true;
        session->SetARSessionData(ar);
        session->SetARMasked(true);
    }

    // One run on the path without the checking stage; its one result.
    GeneratorResult RunUnchecked(UploadPath path)
    {
        Outcome outcome;
        GeneratorInput input = Input(outcome);
        input.skipChecking = true;
        {
            Generator generator(path);
            generator.Start(input);
        } // waits for the pipeline thread
        return outcome.Only();
    }

    GeneratorInput Input(Outcome& outcome)
    {
        GeneratorInput input;
        input.sessionHandler = session;
        input.engine = engine;
        input.tempFolder = m_temp;
        input.previewSize = 400;
        input.previewJpeg = {70, true, false};
        input.uploadJpeg = {70, true, false};
        input.startFrame = 0;
        input.pollingDelegate = polling;
        input.progressDelegate = progress;
        input.resultCallback = outcome.Callback();
        return input;
    }

private:
    velmoratest::TempDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    cv::Size m_size;
    int m_count = 0;

public:
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<ScriptedPolling> polling;
    std::shared_ptr<RecordingProgress> progress;
};

// The storage faults (ModelUploadPeer::SetStorageFaults) with which the
// second file of the first upload request breaks off for good, so the
// preview is stored and the try fails with the cloud holding a model of
// which only the preview arrived.
inline std::vector<velmoratest::StoragePeer::Step> FirstTryBreaksOffAtItsSecondFile(int request, int file)
{
    using velmoratest::StoragePeer;
    if (request == 1 && file == 1)
        return {StoragePeer::Sticky(StoragePeer::Drop(0))};
    return {};
}

// The waiting-for-connection dialog as a recorder: its show and hide
// requests, and the cancel observers the stages register. Restores the
// empty dialog when it ends.
class RecordingWaitingDialog
{
public:
    RecordingWaitingDialog()
    {
        CloudWaitingDialog::Install([this] { Record("show"); }, [this] { Record("hide"); });
        CloudWaitingDialog::InstallCancelRegistration(
            [this](const CloudWaitingDialog::CancelObserver& observer) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_observers.push_back(observer);
            },
            [](const CloudWaitingDialog::CancelObserver&) {});
    }
    ~RecordingWaitingDialog()
    {
        CloudWaitingDialog::Install(nullptr, nullptr);
        CloudWaitingDialog::InstallCancelRegistration(nullptr, nullptr);
    }

    // The user's cancel: every live observer is told (on the caller's thread).
    void Cancel()
    {
        std::vector<CloudWaitingDialog::CancelObserver> observers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            observers = m_observers;
        }
        for (const auto& weak : observers)
            if (const auto observer = weak.lock())
                observer->OnCanceled();
    }
    // Called on every show request (from the uploader's thread).
    std::function<void()> onShow;

    void Record(const std::string& event)
    {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(event);
            if (event == "show")
                hook = onShow;
        }
        if (hook)
            hook();
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<CloudWaitingDialog::CancelObserver> m_observers;
};

} // namespace uploadtest
