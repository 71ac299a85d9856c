#pragma once
// What the player's whole-program road tests share: a 3D View of twelve
// photos in the engine and a session for it, and the player's upload from
// its file bar through the upload dialog to the box that tells its end.
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/showview/VexaShowView.h"

#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QApplication>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace velmoratest {

inline bool WaitInEventLoop(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct PlayerUploadRig
{
    // The engine's frames and the session, in a folder of `dir`.
    void Prepare(TempDir& dir)
    {
        std::string log;
        factory = VexaImgProc::MakeImgProcFactory(log);
        ASSERT_TRUE(factory) << log;
        engine = VexaImgProc::GetImgProcLib();
        ASSERT_TRUE(engine->Reset());
        for (int k = 0; k < 12; ++k) {
            cv::Mat photo(300, 400, CV_8UC3, cv::Scalar::all(90));
            cv::circle(photo, {200 + 3 * k, 150}, 40, cv::Scalar(40, 160, 220), cv::FILLED);
            ASSERT_TRUE(engine->Caches().AddFrame(photo));
        }
        engine->SetFullfilled(true);
        engine->GetColorSettings().SetColorProcessor(factory->NewColorProcessor().release());
        session = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(dir.File("work")));
        session->CreateSession();
    }

    // The file bar's upload, the dialog's Upload under the title, and every
    // box shown until its end, the last one telling the end. `atEnd` runs as
    // soon as that box is there, for what must be seen at that moment.
    std::vector<QString> Upload(const QString& title, const std::function<void()>& atEnd = {})
    {
        VexaShowView view{ModeDialogInfo{}};
        view.OpenSession(12, MakeTransmittedSessionContainer(session));
        auto boxes = screentest::ScriptedBoxes::Install();
        ShowScript dialog("UploadDialogView", {[title](QWidget* w) {
                                      auto* upload = static_cast<UploadDialogView*>(w);
                                      upload->TitleEdit()->setText(title);
                                      upload->SkuEdit()->clear();
                                      upload->TagsEdit()->clear();
                                      upload->UploadButton()->click();
                                  }});
        view.StartUpload();
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_TRUE(WaitInEventLoop([&] { return !boxes->Texts().empty(); }, 240)) << "no result came back";
        if (atEnd)
            atEnd();
        return boxes->Texts();
    }

    std::unique_ptr<VexaImgProc::IImgProcFactory> factory;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
};

} // namespace velmoratest
