// The imported-model part outside remeshing: restoring, mirroring, the
// texture quality, the buffer and its geometry hash, the options.
#include "tests/screens/showmesh/importprocessing/ImportModelFixture.h"

#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"
#include "Sources/Mesh/TexturedMeshExport/MeshGeometryHash.h"
#include "formats/session/file/MeshSessionFile.h"
#include "widgets/numeric/VexaNumericDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace importtest {
namespace {

using ImportPartTest = ImportFixture;

// Returns a copy, so the positions taken before a change can be compared with those after it.
std::vector<vmesh::Float3> LivePositions(const OrbMesh& mesh)
{
    return mesh.Positions();
}

TEST_F(ImportPartTest, ANewResultWorksOnACleanedCopyAndGetsItsBudget)
{
    Open(ImportObj(dir, StretchedSphere(3), true));
    EXPECT_EQ(processing->GetResultKind(), 3);
    EXPECT_TRUE(processing->HasTexture());
    // A separate object, so edits to the working mesh leave the import as it was; the checks below
    // show that the cleaning lost none of the 642 positions.
    ASSERT_NE(Working(), session->ImportedMesh());
    EXPECT_EQ(Working()->Positions().size(), 642u);
    EXPECT_EQ(Working()->TextureCount(), session->ImportedMesh()->TextureCount());
    EXPECT_EQ(Working()->Normals().size(), 642u);
    // 642 positions are fewer than the smallest budget, so the result is 1000.
    EXPECT_EQ(session->vertexBudget, 1000u);
    ASSERT_NE(processing->GetTexturedMesh(), nullptr);
    // Compared by address: the textured mesh refers to the working mesh itself and not to a copy,
    // so both show the same edits.
    EXPECT_EQ(&processing->GetTexturedMesh()->GetMesh(), Working().get());
    // The least a session of another type can be, to show that the part refuses what is not an
    // imported-model session.
    struct OtherSession : orbsession::ICurrentSession
    {
        int LoadSession(IVexaSessionFile*) override { return orbsession::kSessionLoadFailed; }
        bool SaveSession(IVexaSessionFile*) override { return false; }
    };
    // A refusal also drops the session set before, so the part is left with none and not with the
    // old one.
    EXPECT_FALSE(processing->SetSession(std::make_shared<OtherSession>()));
    EXPECT_EQ(processing->GetSession(), nullptr);
}

TEST_F(ImportPartTest, FlippingTwiceGivesTheGeometryBackAndMarksTheSessionUnsaved)
{
    Open(MeshOf(StretchedSphere(2)));
    const std::vector<vmesh::Float3> before = LivePositions(*Working());
    processing->Flip(0);
    EXPECT_FALSE(session->saved);
    EXPECT_NE(LivePositions(*Working())[0].x, before[0].x);
    // Set back so that the second flip has to clear the flag itself.
    session->saved = true;
    processing->Flip(0);
    EXPECT_FALSE(session->saved);
    const std::vector<vmesh::Float3> after = LivePositions(*Working());
    ASSERT_EQ(after.size(), before.size());
    // Compared index by index and without a tolerance: two flips have to return the same numbers
    // in the same order, with no rounding left over.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
        EXPECT_EQ(after[i].z, before[i].z);
    }
}

TEST_F(ImportPartTest, RestoreAskedNoKeepsTheMeshAndYesBringsTheImportBack)
{
    Open(MeshOf(StretchedSphere(2)));
    processing->Flip(0);
    session->saved = true;
    // The mirrored shape runs from -2 to 1, so its largest x is 1 instead of 2.
    EXPECT_FLOAT_EQ(MaxX(*Working()), 1.0f);

    answerer->answers = {false};
    processing->Restore();
    EXPECT_FLOAT_EQ(MaxX(*Working()), 1.0f);
    EXPECT_TRUE(session->saved);

    answerer->answers = {true};
    processing->Restore();
    // The largest x is 2 again because the import was brought back, and that counts as a change,
    // so the session is unsaved; the "no" above left both the mesh and the flag alone.
    EXPECT_FLOAT_EQ(MaxX(*Working()), 2.0f);
    EXPECT_FALSE(session->saved);
    // One question for each Restore, whichever answer it got.
    EXPECT_EQ(answerer->texts.size(), 2);
    EXPECT_TRUE(showmeshtest::g_calls.contains(QStringLiteral("view RefreshView")));
}

TEST_F(ImportPartTest, AnUntexturedModelHasQuality70WithoutAsking)
{
    // Written without a material, so the importer finds no texture and the quality needs no
    // question. No dialog answer is armed here either.
    Open(ImportObj(dir, StretchedSphere(2), false));
    EXPECT_FALSE(processing->HasTexture());
    EXPECT_EQ(processing->GetTextureQuality(), 70);
    EXPECT_TRUE(answerer->texts.isEmpty());
}

// Answers the next texture-quality dialog: moves the slider, then accepts
// or cancels.
void AnswerQualityDialog(int value, bool accept, QString* title)
{
    // GetTextureQuality does not return while its modal dialog is open, so the answer has to be
    // scheduled before that call and runs inside the dialog's event loop. The title pointer is
    // captured as it is and must outlive the timer.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<VexaNumericDlg*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is the active one; it then arms itself again until
        // the dialog is there.
        if (!dialog) {
            AnswerQualityDialog(value, accept, title);
            return;
        }
        *title = dialog->windowTitle();
        // Moved before the click, so that the value is in place when the dialog closes.
        dialog->Slider()->setValue(value);
        (accept ? dialog->OkButton() : dialog->CancelButton())->click();
    });
}

TEST_F(ImportPartTest, ATexturedModelAsksForTheQualityAndACancelGivesMinusOne)
{
    Open(ImportObj(dir, StretchedSphere(2), true));
    QString title;
    AnswerQualityDialog(85, true, &title);
    EXPECT_EQ(processing->GetTextureQuality(), 85);
    EXPECT_EQ(title, QStringLiteral("Texture quality"));
    // The slider is moved to 40 before the cancel, and the result is still -1: a cancel discards
    // the moved value.
    AnswerQualityDialog(40, false, &title);
    EXPECT_EQ(processing->GetTextureQuality(), -1);
}

TEST_F(ImportPartTest, ASaveWaitsForARunningRemeshingAndWritesItsResult)
{
    Open(MeshOf(StretchedSphere(3)));
    QImage preview(8, 8, QImage::Format_RGB32);
    preview.fill(Qt::green);
    session->SetPreview(preview);
    // Set by the hook on the engine's reporting thread and read here, hence atomic.
    std::atomic<bool> running{false};
    {
        std::lock_guard<std::mutex> lock(Hub().mutex);
        Hub().onLog = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Relaxation: iteration")))
                running = true;
        };
    }
    auto options = std::make_shared<ExportOptions>();
    options->SetVertexBudget(3000);
    processing->ApplyOptions(options);
    // An iteration line shows that the engine is in the middle of its work, so the save below
    // meets a running task and not one that is about to start.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return running.load(); }));

    const QString path = QString::fromStdString(dir.File("model.vxm"));
    std::unique_ptr<IVexaSessionFile> file = processing->CreateSessionFile();
    ASSERT_TRUE(file->Create(path, processing->GetSessionFileKind()));
    // Has to wait for the run before it writes: a save of the mesh as it stood would store 642
    // positions, not about 3000.
    ASSERT_TRUE(processing->SaveSession(file.get()));
    ASSERT_TRUE(file->Close());
    // The signal may still be queued to this thread when the save returns, so the test stays until
    // it has been delivered.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return emitted.contains(QStringLiteral("finished")); }));

    // Read back through a new file object and a new session, so the counts below come from the
    // file and not from memory. It holds both meshes, the remeshed one and the import with its 642
    // positions.
    ImportedMeshSessionFile reader;
    ASSERT_TRUE(reader.Open(path, true));
    orbsession::OrbImportedModelSession loaded;
    ASSERT_EQ(loaded.LoadSession(&reader), orbsession::kSessionLoaded);
    EXPECT_NEAR(static_cast<double>(loaded.WorkingMesh()->Positions().size()), 3000.0, 250.0);
    EXPECT_EQ(loaded.ImportedMesh()->Positions().size(), 642u);

    // A part without a session has nothing to write and must return false.
    BehaviorImportDataProcessing unset;
    EXPECT_FALSE(unset.SaveSession(file.get()));
}

TEST_F(ImportPartTest, TheBufferCarriesTheImportsHashAndQualityAbove100GivesNone)
{
    Open(ImportObj(dir, StretchedSphere(2), true));
    // The limit is inclusive: 101 gives no buffer, while 100 below is accepted.
    EXPECT_EQ(processing->CreateBinaryBuffer(QStringLiteral("model"), 512, false, 101), nullptr);
    std::unique_ptr<BinaryBuffer> buffer = processing->CreateBinaryBuffer(QStringLiteral("model"), 512, false, 100);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->mainFileName, QStringLiteral("model.json"));
    EXPECT_TRUE(buffer->mainData.contains("materials"));
    // The list starts with the packed "model.gz" and goes on with at least one more entry, so the
    // first entry must not be taken for an image.
    ASSERT_GE(buffer->textureNames.size(), 2);
    EXPECT_EQ(buffer->textureNames[0], QStringLiteral("model.gz"));

    const QByteArray hash = processing->GetGeometryHash();
    EXPECT_EQ(hash, MeshGeometryHash::Of(*session->ImportedMesh()));
    EXPECT_EQ(hash.size(), 64);
    // Both calls change the working mesh; the hash is that of the imported mesh and therefore
    // stays the same.
    processing->Flip(1);
    processing->SetVertical(2);
    EXPECT_EQ(processing->GetGeometryHash(), hash);
}

TEST_F(ImportPartTest, AModelWithoutFacesHasNoHashAndSaysSo)
{
    // The vertices stay, so this is a mesh with positions but nothing to hash as a surface; the
    // hash is then empty and the warning is logged without the error flag.
    TriangleSoup soup = StretchedSphere(1);
    soup.faces.clear();
    Open(MeshOf(soup));
    EXPECT_TRUE(processing->GetGeometryHash().isEmpty());
    EXPECT_TRUE(Logged(QStringLiteral("CheckExport | Warning | Mesh geometry hash can't be calculated"), false));
}

TEST_F(ImportPartTest, OptionsProposeTheSuggestedBudgetWithTheLimits)
{
    Open(MeshOf(StretchedSphere(3)));
    std::shared_ptr<ExportOptions> received;
    // The options arrive through a signal and not as a return value, so the test has to wait for
    // `received` to be set.
    QObject::connect(owner.get(), &BehaviorShowMeshImpl::OptionsAreReadySignal, owner.get(),
                     [&](std::shared_ptr<ExportOptions> options) { received = std::move(options); });
    processing->RequestOptions();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return received != nullptr; }));
    // 642 positions propose the lower limit of 1000, the same value a new result is given.
    EXPECT_EQ(received->GetVertexBudget(), 1000);
    EXPECT_EQ(received->GetVertexBudgetMin(), 1000);
    EXPECT_EQ(received->GetVertexBudgetMax(), 150000);
    EXPECT_EQ(received->GetVertexBudgetStep(), 1000);
    // Both processing signals reached the GUI thread before the options.
    EXPECT_EQ(emitted, QStringList({"started", "finished"}));
}

TEST_F(ImportPartTest, ALoadedSessionWithoutBudgetGetsOneAndAStoredBudgetStays)
{
    // 0 stands for no stored budget and is replaced by 1000; 7000 is kept although the mesh has
    // 642 positions.
    for (uint64_t stored : {uint64_t(0), uint64_t(7000)}) {
        session = std::make_shared<orbsession::OrbImportedModelSession>();
        session->SetImportedMesh(MeshOf(StretchedSphere(3)));
        // A mesh of its own, so that the import and the working mesh share nothing, as in a loaded
        // session. The part runs here without an owner.
        session->SetWorkingMesh(MeshOf(StretchedSphere(3)));
        session->vertexBudget = stored;
        processing = std::make_shared<BehaviorImportDataProcessing>();
        ASSERT_TRUE(processing->SetSession(session));
        processing->OnLoadedResult();
        EXPECT_EQ(session->vertexBudget, stored == 0 ? 1000u : stored);
    }
}

TEST(ImportSmallComponents, AResultKeepsNoComponentBelowAHundredthOfItsFaces)
{
    // 248 faces of a strip plus a lone triangle and a pair: 251 faces give a
    // threshold of 2, so only the lone triangle goes; with 199 faces or fewer
    // the threshold is 1 and nothing goes.
    for (const auto& [stripFaces, expectedFaces] : {std::make_pair(248, 250), std::make_pair(196, 199)}) {
        OrbMesh mesh;
        // Two triangles for each step between columns: 248 faces need 124 steps and so 125
        // columns, 196 need 98 steps and 99 columns. The face count must be even.
        const int columns = stripFaces / 2 + 1;
        for (int x = 0; x < columns; ++x) {
            mesh.AddVertex({float(x), 0, 0}, {0, 0, 1}, {0, 0}, -1);
            mesh.AddVertex({float(x), 1, 0}, {0, 0, 1}, {0, 0}, -1);
        }
        // Column x has the vertices 2x below and 2x + 1 above; the first step gives (0, 2, 1) and
        // (2, 3, 1), which share the diagonal 1-2. Neighbouring steps share a column, so the strip
        // is one component.
        for (int x = 0; x + 1 < columns; ++x) {
            mesh.AddFace(2 * x, 2 * x + 2, 2 * x + 1, -1);
            mesh.AddFace(2 * x + 2, 2 * x + 3, 2 * x + 1, -1);
        }
        // The index of the first extra vertex, 250 for the longer strip.
        const int32_t base = static_cast<int32_t>(mesh.Vertices().size());
        // Three points for the lone triangle and four for the pair, at heights the strip does not
        // reach, so no shared position can join the pieces.
        for (const vmesh::Float3& p : {vmesh::Float3{0, 5, 0}, vmesh::Float3{1, 5, 0}, vmesh::Float3{0, 6, 0},
                                       vmesh::Float3{0, 9, 0}, vmesh::Float3{1, 9, 0}, vmesh::Float3{0, 10, 0},
                                       vmesh::Float3{1, 10, 0}})
            mesh.AddVertex(p, {0, 0, 1}, {0, 0}, -1);
        mesh.AddFace(base, base + 1, base + 2, -1);
        mesh.AddFace(base + 3, base + 4, base + 5, -1);
        // Shares the edge from base + 4 to base + 5 with the face before it, so the two form one
        // component of two faces, which is not below the threshold of 2.
        mesh.AddFace(base + 4, base + 6, base + 5, -1);
        // Works on a bare mesh, without a part or a session, so the rule can be checked on its
        // own.
        BehaviorImportDataProcessing::TidyRemeshedMesh(mesh);
        EXPECT_EQ(mesh.LiveFaceCount(), static_cast<size_t>(expectedFaces)) << stripFaces;
    }
}

} // namespace
} // namespace importtest
