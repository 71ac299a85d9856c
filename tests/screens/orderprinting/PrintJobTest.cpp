/*
 * Tests the two pieces that stand between a finished scan and the order screen: the single shared
 * print job, with its rule for being valid, and the observer that carries the upload's result from
 * a worker thread to the screen. The job's test goes through a table and then checks what a reset
 * lets go. The observer's test reports once with the screen alive and once after it has gone.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "screens/orderprinting/MaterialiseObserver.h"
#include "screens/orderprinting/VexaOrderPrinting.h"
#include "screens/print/PrintJob.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(PrintJob, ValidOnlyWithANameAKindWithItsMeshAndASource)
{
    PrintJob& job = PrintJob::Instance();
    EXPECT_EQ(&job, &PrintJob::Instance());
    const int source = 0;
    const auto fusion = std::make_shared<OrbFusion>();
    const auto model = std::make_shared<OrbTexturedMesh>();
    // Each refused row spoils one condition. The two kind rows do carry a mesh, but the other
    // kind's, so having some mesh is not enough.
    const struct
    {
        const char* label;
        int kind;
        bool withModel;
        bool withFusion;
        bool withSource;
        const char* name;
        bool valid;
    } rows[] = {
        {"fused scan", PrintJob::kFusedScan, false, true, true, "mesh_1.zip", true},
        {"imported model", PrintJob::kImportedModel, true, false, true, "mesh_1.zip", true},
        {"name without source", PrintJob::kFusedScan, false, true, false, "mesh_1.zip", false},
        {"kind 1 without model", PrintJob::kImportedModel, false, true, true, "mesh_1.zip", false},
        {"kind 2 without fusion", PrintJob::kFusedScan, true, false, true, "mesh_1.zip", false},
        {"no name", PrintJob::kFusedScan, false, true, true, "", false},
        {"empty kind", PrintJob::kEmpty, true, true, true, "mesh_1.zip", false},
    };
    for (const auto& row : rows) {
        // The job is one shared object, so without this a row would inherit the mesh or source of
        // the row before.
        job.Reset();
        job.kind = row.kind;
        if (row.withModel)
            job.importedModel = model;
        if (row.withFusion)
            job.fusion = fusion;
        if (row.withSource)
            job.source = &source;
        job.fileName = QString::fromLatin1(row.name);
        EXPECT_EQ(job.IsValid(), row.valid) << row.label;
    }
    // The last row left both meshes and the source set. With these two, every pointer checked
    // below was filled before the reset.
    job.fileData = std::make_shared<QByteArray>("zip");
    job.view = std::make_shared<PrintView>();
    job.Reset();
    EXPECT_EQ(job.kind, PrintJob::kEmpty);
    EXPECT_FALSE(job.importedModel || job.fusion || job.fileData || job.view || job.source);
    EXPECT_TRUE(job.fileName.isEmpty());
    // One owner is left, the local variable. The reset also drops the address of the local source
    // before it goes out of scope.
    EXPECT_EQ(fusion.use_count(), 1) << "a reset job keeps nothing alive";
}

TEST(MaterialiseObserver, AReportReachesALiveScreenQueuedAndIsDroppedOnceItHasGone)
{
    auto screen = std::make_shared<VexaOrderPrinting>(ModeDialogInfo{});
    // The observer must not keep the screen alive, or resetting the pointer below would not
    // destroy it.
    const auto observer = std::make_shared<MaterialiseObserver>(screen);
    QSignalSpy reports(observer.get(), &MaterialiseObserver::ModelUploaded);
    // From the upload's notification thread, as the facade reports.
    std::thread([&] { observer->OnModelUploaded(true); }).join();
    // The spy records in the emitting thread, so the count is already right after the join, with
    // no events handled.
    ASSERT_EQ(reports.count(), 1);
    EXPECT_TRUE(reports.first().first().toBool());

    screen.reset();
    std::thread([&] { observer->OnModelUploaded(false); }).join();
    EXPECT_EQ(reports.count(), 1);
    // The first report was still waiting for the screen when it was destroyed. Qt discards events
    // posted to a dead receiver, so nothing may be delivered here.
    QCoreApplication::processEvents();
}

} // namespace
