// The view part's base driven by the real composed behaviour, on the real
// main-window form and the render record: the display buttons, the light
// lock, the progress plate and the camera reset, with screenshots.
#include "GUI/ui/RevidovuzClass.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"
#include "screens/showmesh/views/VexaSingleView.h"
#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"
#include "tests/screens/showmesh/support/MeshSources.h"
#include "tests/screens/showmesh/support/PlateRecorder.h"
#include "tests/screens/showmesh/support/ShowMeshRecord.h"

#include "screens/share/VexaShareDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

using namespace showmeshtest;

// Radians per degree. The start angles are given in degrees but the camera pose is compared in
// radians, so 30 degrees becomes about 0.5236.
constexpr float kDegree = 0.017453292f;

// The result of a scan: a textured box, or the generated body as a full
// body, with its start camera angles and rotation.
class ResultKind : public TestKind
{
public:
    // Hands out a plain pointer while this object keeps ownership; it is null until a mesh has
    // been set.
    TexturedMesh* GetTexturedMesh() override { return mesh.get(); }
    bool IsFullBody() override { return fullBody; }
    // Derived from the same flag as IsFullBody, so a result is one or the other and a test
    // switches both answers with one assignment.
    bool IsObjectModel() override { return !fullBody; }
    float GetViewStartYaw() override { return 30.0f; }
    float GetViewStartPitch() override { return 10.0f; }
    float GetModelRotation() override { return 0.0f; }

    // Assigning a new mesh destroys the previous one. Tests therefore swap it before opening a
    // result or after closing the session, not while a view is showing it.
    std::unique_ptr<TexturedMesh> mesh;
    bool fullBody = false;
};

// A scanned result's view: one scene, texture display by default.
class ScanView : public BehaviorShowMeshViewImpl
{
protected:
    // The rotation comes in from the caller; the fixed true selects scan coordinates for the view.
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override
    {
        return std::make_unique<VexaSingleView>(true, rotationDegrees);
    }
    void SelectDefaultDisplay() override { ChooseTextureDisplay(); }
};

// Joins the real behaviour, the view part under test and a real main-window form on top of the
// render record. Tests act through the tool bar buttons or the behaviour and read the effect back
// from the shared mesh mode and the widgets.
class ViewBehavior : public ShowMeshRecord
{
protected:
    void SetUp() override
    {
        ShowMeshRecord::SetUp();
        // A skip or a fatal assertion in the base SetUp leaves only that function, so it has to be
        // asked for here before building anything that needs the record.
        if (IsSkipped() || HasFatalFailure())
            return;
        mainForm.setupUi(&mainWindow);
        auto view = std::make_unique<ScanView>();
        // Taken before the view moves into the behaviour, which owns it from then on. The pointer
        // is valid until the behaviour is reset.
        viewPart = view.get();
        kind = std::make_shared<ResultKind>();
        kind->mesh = MeasuredBox();
        behaviour = std::make_unique<BehaviorShowMeshImpl>(std::move(view), std::make_unique<RecordingOptions>(),
                                                           std::make_unique<FixedExport>(), kind);
        // The screen's wiring of the tool bar.
        QObject::connect(mainForm.btnSurfaceSM, &QToolButton::clicked, behaviour.get(),
                         &BehaviorShowMeshImpl::OnClickSurface);
        QObject::connect(mainForm.btnTextureSM, &QToolButton::clicked, behaviour.get(),
                         &BehaviorShowMeshImpl::OnClickTexture);
        QObject::connect(mainForm.btnLightSM, &QToolButton::clicked, behaviour.get(),
                         &BehaviorShowMeshImpl::OnCheckEnableLightBtn);
        // This button is wired by toggled, the three above by clicked. setChecked() emits toggled
        // but not clicked, so tests may set this button directly but must call click() on the
        // others for the behaviour to hear of it.
        QObject::connect(mainForm.btnMeasurementsSM, &QToolButton::toggled, behaviour.get(),
                         &BehaviorShowMeshImpl::OnCheckEnableMeasurements);
    }
    void TearDown() override
    {
        // googletest runs TearDown after a skipped or failed SetUp too, when the behaviour may
        // still be null.
        if (behaviour)
            behaviour->CloseSession();
        // The behaviour and its view were opened on the form and draw through the record, so they
        // go before the base class takes both down.
        behaviour.reset();
        ShowMeshRecord::TearDown();
    }

    void Open() { behaviour->OpenResult(nullptr, nullptr, form.get(), &mainWindow); }
    bool Lit() const { return mesh().IsLighted(0); }
    bool Textured() const { return mesh().IsTextured(0); }
    // The tolerance is in radians; 1e-4 is roughly 0.006 degrees, far below the angle changes the
    // tests make.
    static bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

    QMainWindow mainWindow;
    RevidovuzClass mainForm;
    ScanView* viewPart = nullptr;
    // Shared with the behaviour, so a test can change the mesh or the body flag after construction
    // and the next opening uses it.
    std::shared_ptr<ResultKind> kind;
    std::unique_ptr<BehaviorShowMeshImpl> behaviour;
};

TEST_F(ViewBehavior, OpeningShowsTheResultInTheFormWithTheShareRowAndPanels)
{
    // Shown explicitly first, so that the hidden state checked after opening is the work of the
    // opening and not just the button's initial state.
    mainForm.btnRestoreSM->show();
    Open();
    ASSERT_NE(viewPart->GetView(), nullptr);
    // Index 0 means the render widget is the first item in the form's grid; indexOf would give -1
    // if it had not been placed.
    EXPECT_EQ(form->mainLayout->indexOf(widget()), 0);
    EXPECT_NE(mesh().Scene(0)->MeshObject()->Resources(), nullptr);
    EXPECT_TRUE(mainForm.btnRestoreSM->isHidden());
    ASSERT_NE(viewPart->GetShare(), nullptr);
    EXPECT_TRUE(viewPart->GetShare()->HasTwoPages());
    EXPECT_FALSE(form->frameShare->isHidden());
    EXPECT_TRUE(form->frameBanner->isHidden()) << "this kind shows no banner";
    EXPECT_TRUE(form->frameTextureTune->isHidden());
    EXPECT_EQ(viewPart->GetForm(), form.get());
    EXPECT_EQ(viewPart->GetScreen(), nullptr);
    EXPECT_EQ(viewPart->GetParentWidget(), nullptr);

    // Enabling is checked on the containers: Qt passes a disabled state on to the children, so the
    // single buttons need no check.
    behaviour->EnableButtons(false);
    EXPECT_FALSE(mainForm.barFiles->isEnabled());
    EXPECT_FALSE(mainForm.barShowMesh->isEnabled());
    EXPECT_FALSE(form->frameShareInner->isEnabled());
    EXPECT_FALSE(form->frameBanner->isEnabled());
    behaviour->EnableButtons(true);
    EXPECT_TRUE(mainForm.barShowMesh->isEnabled());
    EXPECT_TRUE(form->frameShareInner->isEnabled());
}

// The result's share row is the share manager's: More turns to the second
// page, and Sketchfab opens the manager's share dialog from the event loop.
TEST_F(ViewBehavior, TheShareRowOpensTheShareManagersDialog)
{
    Open();
    ASSERT_NE(viewPart->GetShare(), nullptr);
    EXPECT_TRUE(form->Button("btnFacebook")->isVisible());
    EXPECT_TRUE(form->Button("btnTwitter")->isVisible());
    EXPECT_FALSE(form->Button("btnSketchfab")->isVisible());
    form->Button("btnMore")->click();
    EXPECT_TRUE(form->Button("btnSketchfab")->isVisible());
    EXPECT_TRUE(form->Button("btnEmail")->isVisible());
    EXPECT_FALSE(form->Button("btnFacebook")->isVisible());

    // The GL view does not grab with its form: its frame is painted in.
    mainForm.btnTextureSM->click();
    const QImage view = Picture();
    // The widget's place in form coordinates, needed to paint the rendered frame over the spot
    // that the grab leaves without it.
    const QPoint viewAt = widget()->mapTo(form.get(), QPoint(0, 0));
    QString header;
    QImage screen;
    QTimer poll;
    int shownTicks = 0;
    // The dialog is modal, so the test inspects it from a timer that its event loop keeps serving.
    // Everything that needs the open dialog happens in this callback, and the results leave
    // through the captured header and screen.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null while no modal widget is active or when it is of another type; the callback then
        // just waits for the next tick.
        auto* dialog = qobject_cast<VexaShareDialog*>(QApplication::activeModalWidget());
        // Shown for a few ticks, so it has painted.
        if (!dialog || !dialog->isVisible() || ++shownTicks < 10)
            return;
        // Stopped before the work starts, so no later tick can enter this block again while the
        // dialog is closing.
        poll.stop();
        header = dialog->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
        QImage row = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        {
            // The inner scope ends the painter before the row image is drawn into the combined
            // picture.
            QPainter onRow(&row);
            onRow.drawImage(QRect(viewAt, widget()->size()), view);
        }
        const QImage asked = dialog->grab().toImage();
        // The form and the dialog go side by side with a 20 pixel gap, and the taller of the two
        // sets the height.
        screen = QImage(row.width() + asked.width() + 20, std::max(row.height(), asked.height()), QImage::Format_RGB32);
        screen.fill(Qt::darkGray);
        QPainter painter(&screen);
        painter.drawImage(0, 0, row);
        painter.drawImage(row.width() + 20, 0, asked);
        painter.end();
        // Cancelling ends the dialog; without it the share would stay busy and the wait below
        // would run into its timeout.
        dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    poll.start(20);
    form->Button("btnSketchfab")->click();
    // Both conditions are needed: the header shows that the callback saw the dialog, and the share
    // manager being idle shows that it has finished with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !header.isEmpty() && !viewPart->GetShare()->IsBusy(); }, 60000));
    EXPECT_EQ(header, QStringLiteral("Share to SketchFab"));
    EXPECT_TRUE(Save(screen, "share_row_sketchfab_dialog"));
    form->Button("btnBack")->click();
    EXPECT_TRUE(form->Button("btnFacebook")->isVisible());
}

// Walks through texture, surface and texture display twice, first with the light off and then with
// the user's light on. The surface display forces the light on, and the return must bring back
// whichever choice was made before.
TEST_F(ViewBehavior, SurfaceDisplayLocksTheLightOnAndTextureDisplayGivesTheChoiceBack)
{
    Open();
    mainForm.btnTextureSM->click();
    EXPECT_FALSE(mainForm.btnLightSM->isChecked());
    EXPECT_FALSE(Lit());
    EXPECT_TRUE(Textured());
    const QImage texture = Picture();
    EXPECT_TRUE(Save(texture, "texture-display"));

    mainForm.btnSurfaceSM->click();
    EXPECT_TRUE(mainForm.btnLightSM->isChecked());
    // Checked and disabled together are the lock: the button shows the forced light and the user
    // cannot switch it off.
    EXPECT_FALSE(mainForm.btnLightSM->isEnabled());
    EXPECT_TRUE(Lit());
    EXPECT_FALSE(Textured());
    const QImage surface = Picture();
    EXPECT_TRUE(Save(surface, "surface-display"));
    // The sizes must match because the loop reads both pictures at the same coordinates.
    ASSERT_EQ(texture.size(), surface.size());
    int differing = 0;
    // Every second pixel in both directions is sampled, a quarter of the picture, so 1000
    // differing samples stand for about 4000 pixels.
    for (int y = 0; y < texture.height(); y += 2)
        for (int x = 0; x < texture.width(); x += 2)
            differing += texture.pixel(x, y) != surface.pixel(x, y);
    EXPECT_GT(differing, 1000) << "the textured and the lit surface pictures differ";

    mainForm.btnTextureSM->click();
    EXPECT_FALSE(mainForm.btnLightSM->isChecked());
    EXPECT_TRUE(mainForm.btnLightSM->isEnabled());
    EXPECT_FALSE(Lit());

    // The user's own light survives a surface display.
    mainForm.btnLightSM->click();
    EXPECT_TRUE(Lit());
    mainForm.btnSurfaceSM->click();
    mainForm.btnTextureSM->click();
    EXPECT_TRUE(mainForm.btnLightSM->isChecked());
    EXPECT_TRUE(Lit());
}

// Leaves the session in the hardest state to forget: the user's light is chosen and the surface
// display holds the lock. Neither may leak into the next opening.
TEST_F(ViewBehavior, AfterCloseSessionTheNextTextureDisplayStartsUnlit)
{
    Open();
    mainForm.btnTextureSM->click();
    mainForm.btnLightSM->click();
    mainForm.btnWireframeSM->setChecked(true);
    mainForm.btnMeasurementsSM->setChecked(true);
    mainForm.btnSurfaceSM->click();
    behaviour->CloseSession();
    EXPECT_FALSE(mainForm.btnWireframeSM->isChecked());
    EXPECT_FALSE(mainForm.btnMeasurementsSM->isChecked());
    // The widget must have left the grid on closing, so that the second opening can place it
    // again.
    EXPECT_EQ(form->mainLayout->indexOf(widget()), -1);

    Open();
    mainForm.btnTextureSM->click();
    EXPECT_FALSE(mainForm.btnLightSM->isChecked());
    EXPECT_TRUE(mainForm.btnLightSM->isEnabled());
    EXPECT_FALSE(Lit());
}

TEST_F(ViewBehavior, ProcessingShowsThePlatesOwnWordsNotTheCallersTexts)
{
    // Made before the result opens, so the shows are counted from zero.
    PlateRecorder plate;
    Open();
    emit kind->StartedMeshProcessingWithCancelSignal();
    ASSERT_EQ(plate.Shows(), 1);
    EXPECT_EQ(plate.Caption(0), "#Processing");
    EXPECT_EQ(plate.Suffix(0), "#completed");
    EXPECT_TRUE(plate.IsShown());
    EXPECT_EQ(viewPart->GetProcessingState(), 2);
    emit kind->FinishedMeshProcessingSignal();
    EXPECT_FALSE(plate.IsShown());
    EXPECT_EQ(viewPart->GetProcessingState(), 0);

    // Two further ways to ask for the plate, each with a text of its own. Together with the signal
    // above they make three shows, and the loop checks the two new ones at indices 1 and 2.
    viewPart->ShowProgress("Remeshing", "");
    viewPart->ShowProgressMessage("Canceling operation...");
    ASSERT_EQ(plate.Shows(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(plate.Caption(i), "#Processing");
        EXPECT_EQ(plate.Suffix(i), "#completed");
    }
    behaviour->Hide();
    EXPECT_FALSE(plate.IsShown());
}

// Runs the same steps for both kinds of result; the expected outcomes depend only on the flag.
TEST_F(ViewBehavior, MeasurementsOffResetTheCameraForAFullBodyOnly)
{
    for (bool fullBody : {true, false}) {
        SCOPED_TRACE(fullBody ? "full body" : "object");
        kind->fullBody = fullBody;
        // The two makers return different pointer types, so one arm is converted to the base
        // pointer to give the conditional a common type.
        kind->mesh = fullBody ? std::unique_ptr<TexturedMesh>(GeneratedBody()) : MeasuredBox();
        Open();
        MeshCameraPose pose = mesh().GetCameraPose();
        // The yaw changes its sign on the way to the pose: a start yaw of 30 degrees arrives as
        // about -0.5236 radians. The pitch keeps its sign.
        EXPECT_TRUE(Near(pose.yaw, -30.0f * kDegree)) << "the result's start angles";
        EXPECT_TRUE(Near(pose.pitch, 10.0f * kDegree));

        mainForm.btnMeasurementsSM->setChecked(true);
        // A body has 14 lines: the counts, an empty line, the height and eleven measurements. An
        // object has the counts and three dimensions.
        EXPECT_EQ(LabelTexts().size(), fullBody ? 14 : 4);
        // The operator turns the model away, then switches measurements off.
        mesh().SetCameraAngles(-90.0f, 45.0f);
        mainForm.btnMeasurementsSM->setChecked(false);
        pose = mesh().GetCameraPose();
        // Comparing against the flag tests both directions: a body must be back at its start
        // angles, an object must still be turned away.
        EXPECT_EQ(Near(pose.yaw, -30.0f * kDegree), fullBody);
        EXPECT_EQ(Near(pose.pitch, 10.0f * kDegree), fullBody);
        EXPECT_EQ(LabelTexts().size(), 1) << "the counts stay";
        // Closed here so that the next pass can replace the mesh. After the last pass TearDown
        // closes once more, so closing has to bear being repeated.
        behaviour->CloseSession();
    }
}

TEST_F(ViewBehavior, AFullBodyShowsItsMeasurementsAndRingsWithTheMeasurementButton)
{
    kind->fullBody = true;
    kind->mesh = GeneratedBody();
    Open();
    mainForm.btnSurfaceSM->click();
    mainForm.btnMeasurementsSM->setChecked(true);
    const QStringList texts = LabelTexts();
    ASSERT_EQ(texts.size(), 14);
    EXPECT_TRUE(mesh().IsMarkerAVisible(0));
    EXPECT_TRUE(Save(Picture(), "body-measurements-view-part"));
    // Retranslating writes the lines again; the same language must give the same list, without
    // doubled or lost entries.
    behaviour->Retranslate();
    EXPECT_EQ(LabelTexts(), texts);
    // This clears the counts line as well, whereas switching the button off leaves that one line
    // standing.
    behaviour->HideMeasurements();
    EXPECT_FALSE(mainForm.btnMeasurementsSM->isChecked());
    EXPECT_TRUE(LabelTexts().isEmpty());
}

// Starts from texture display with the wireframe on, so that both the switch to the surface and
// the cleared wireframe are visible changes.
TEST_F(ViewBehavior, MeshCreationTurnsTheModelAndChoosesTheSurfaceDisplay)
{
    kind->mesh = MeasuredBox();
    Open();
    mainForm.btnTextureSM->click();
    mainForm.btnWireframeSM->setChecked(true);
    behaviour->OnMeshCreated();
    EXPECT_TRUE(mainForm.btnSurfaceSM->isChecked());
    EXPECT_FALSE(mainForm.btnWireframeSM->isChecked());
    EXPECT_FALSE(mesh().IsWireframe(0));
    EXPECT_TRUE(Lit()) << "the click reached the surface display";
    // The finished texture selects the texture display again, with no click from the test.
    behaviour->OnTexturingFinished();
    EXPECT_TRUE(mainForm.btnTextureSM->isChecked());
    EXPECT_TRUE(Textured());
}

} // namespace
