// The mesh views over the real render record: the render widget in the
// result form, the model's turn, the double view's scenes, the guide box in
// scan and model coordinates and the measurement overlay with its plate.
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/meshscene/SceneMarkers.h"
#include "render/objects/RenderObjects.h"
#include "screens/showmesh/measurementdisplay/MeasurementDisplay.h"
#include "screens/showmesh/views/VexaDoubleView.h"
#include "tests/screens/showmesh/support/MeshSources.h"
#include "tests/screens/showmesh/support/PlateRecorder.h"
#include "tests/screens/showmesh/support/ShowMeshRecord.h"

#include <cmath>

namespace {

using namespace showmeshtest;

// Drives the views directly, without the behaviour or a tool bar. All views write to the one
// shared mesh mode and overlay, so each test reads results there, and a view's leftovers would be
// visible to the next one.
class MeshViews : public ShowMeshRecord
{
protected:
    // Resources are present once a mesh has been given to the scene and are null after it was
    // cleared.
    bool SceneHasMesh(int scene) const { return mesh().Scene(scene)->MeshObject()->Resources() != nullptr; }
    static QVector3D BoxCentre()
    {
        // The fourth column of the world matrix is its translation, which is where the guide box
        // has its centre.
        const QMatrix4x4 world = mesh().Scene(0)->GuideBox()->GetWorld();
        return world.column(3).toVector3D();
    }
    static QVector3D BoxSize()
    {
        const QMatrix4x4 world = mesh().Scene(0)->GuideBox()->GetWorld();
        // The diagonal gives the edge lengths only while the box is scaled and moved but not
        // rotated, which holds for the placements tested here.
        return QVector3D(world(0, 0), world(1, 1), world(2, 2));
    }
};

// Pixels of the picture that are neither background white nor near it.
int Drawn(const QImage& image, const QRect& area)
{
    // bottom() and right() are the last row and column inside the rectangle, hence the inclusive
    // loops. The area must lie within the picture.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                ++count;
    return count;
}

TEST_F(MeshViews, AttachPutsTheWidgetIntoTheGridAndSelectsTheMeshModeWithOneScene)
{
    // Set beforehand so that the check after attaching proves the view cleared it; the flag stands
    // for the two-scene display.
    mesh().SetInfoFlag(true);
    VexaSingleView view(true, 0.0f);
    view.Attach(nullptr, form->mainLayout);
    EXPECT_EQ(widget()->parentWidget(), form->outputFrame);
    EXPECT_EQ(form->mainLayout->indexOf(widget()), 0);
    EXPECT_EQ(modes().GetCurrentModeIndex(), int(MeshKind));
    EXPECT_FALSE(mesh().GetInfoFlag());
    // Again (a reshow) keeps the one place in the grid.
    view.Attach(nullptr, form->mainLayout);
    EXPECT_EQ(form->mainLayout->count(), 1);

    const auto box = MeasuredBox();
    view.ShowMesh(box.get(), 0, 0, 0, false);
    EXPECT_TRUE(SceneHasMesh(0));
    view.Detach();
    EXPECT_FALSE(SceneHasMesh(0));
    EXPECT_FALSE(SceneHasMesh(1));
    EXPECT_EQ(form->mainLayout->indexOf(widget()), -1);
    // A parentless widget survives the form, which would otherwise delete it as its child.
    EXPECT_EQ(widget()->parentWidget(), nullptr) << "the form does not own the record's widget";
}

TEST_F(MeshViews, TheModelTurnsByTheResultsRotationOnlyWhenAsked)
{
    VexaSingleView view(true, 90.0f);
    view.Attach(nullptr, form->mainLayout);
    const auto box = MeasuredBox();
    view.ShowMesh(box.get(), 0, 0, 0, true);
    // 90 degrees are pi/2 radians. The comparison is exact, so a conversion that rounds
    // differently fails here.
    EXPECT_EQ(mesh().GetModelRotation(0), 1.5707964f);
    view.ShowMesh(box.get(), 0, 0, 0, false);
    EXPECT_EQ(mesh().GetModelRotation(0), 0.0f);
    // Changes the rotation alone, without handing the mesh over again.
    view.ApplyModelRotation(true);
    EXPECT_EQ(mesh().GetModelRotation(0), 1.5707964f);
    // This view is never attached, yet its rotation replaces the other view's, because both write
    // to the same mesh mode. Minus 45 degrees become about -0.7854 radians.
    VexaSingleView turned(false, -45.0f);
    turned.ApplyModelRotation(true);
    EXPECT_EQ(mesh().GetModelRotation(0), -45.0f * 3.1415927f / 180.0f);
    view.Detach();
}

// The info flag tells whether both scenes are shown. The second one keeps a fixed look, while
// turning or measuring drops the display to a single scene until it ends.
TEST_F(MeshViews, ADoubleViewShowsTwoScenesUnlessTurningOrMeasuring)
{
    VexaDoubleView view(true, 30.0f);
    view.Attach(nullptr, form->mainLayout);
    const auto box = MeasuredBox();
    view.ShowMesh(box.get(), 0, 0, 0, false);
    EXPECT_TRUE(mesh().GetInfoFlag());
    // The right scene's fixed look: solid, textured, unlit and without wireframe.
    EXPECT_TRUE(mesh().IsVisible(1));
    EXPECT_TRUE(mesh().IsSolid(1));
    EXPECT_TRUE(mesh().IsTextured(1));
    EXPECT_FALSE(mesh().IsLighted(1));
    EXPECT_FALSE(mesh().IsWireframe(1));
    // The tool bar's choices reach the left scene only.
    view.SetLighted(true);
    view.SetTextured(false);
    view.SetWireframe(true);
    EXPECT_TRUE(mesh().IsLighted(0));
    EXPECT_FALSE(mesh().IsTextured(0));
    EXPECT_TRUE(mesh().IsWireframe(0));
    EXPECT_FALSE(mesh().IsLighted(1));
    EXPECT_TRUE(mesh().IsTextured(1));
    EXPECT_FALSE(mesh().IsWireframe(1));
    // Taken off again before the picture, so the left half shows the lit surface without lines
    // over it.
    view.SetWireframe(false);

    const QImage two = Picture();
    ASSERT_FALSE(two.isNull());
    EXPECT_TRUE(Save(two, "double-view-two-scenes"));
    // The right rectangle gets the width left over, so an odd width loses no column: 721 pixels
    // split into 0 to 359 and 360 to 720.
    const int half = two.width() / 2;
    EXPECT_GT(Drawn(two, QRect(0, 0, half, two.height())), 1000) << "the lit box on the left";
    EXPECT_GT(Drawn(two, QRect(half, 0, two.width() - half, two.height())), 1000) << "the textured box on the right";

    view.ShowMesh(box.get(), 0, 0, 0, true);
    EXPECT_FALSE(mesh().GetInfoFlag()) << "one scene while the model turns";
    view.ShowMesh(box.get(), 0, 0, 0, false);
    EXPECT_TRUE(mesh().GetInfoFlag());
    view.ShowObjectMeasurements(true, &box->GetMesh());
    EXPECT_FALSE(mesh().GetInfoFlag()) << "one scene while measuring";
    view.ShowObjectMeasurements(false, &box->GetMesh());
    EXPECT_TRUE(mesh().GetInfoFlag());
    // Both reasons for one scene overlap here: ending the measurement must not bring back the
    // second scene while the model is still turning.
    view.ShowMesh(box.get(), 0, 0, 0, true);
    view.ShowObjectMeasurements(false, &box->GetMesh());
    EXPECT_FALSE(mesh().GetInfoFlag()) << "measurements off keep one scene for a turning model";
    view.Detach();
}

TEST_F(MeshViews, TheGuideBoxFramesTheModelInScanAndModelCoordinates)
{
    // A box off the origin: centre (0.1, 0.2, 0.3).
    meshtest::BoxMesh box(QVector3D(0.05f, 0.1f, 0.2f), QVector3D(0.15f, 0.3f, 0.4f));
    // Scan coordinates turn the box half way round the x axis, so y and z change sign: (0.1, 0.2,
    // 0.3) becomes (0.1, -0.2, -0.3). Model coordinates leave it alone.
    const struct
    {
        bool scan;
        QVector3D centre;
    } cases[] = {{true, {0.1f, -0.2f, -0.3f}}, {false, {0.1f, 0.2f, 0.3f}}};
    for (const auto& c : cases) {
        VexaSingleView view(c.scan, 0.0f);
        view.Attach(nullptr, form->mainLayout);
        view.ShowMesh(&box, 0, 0, 0, false);
        view.PlaceModel(&box.GetMesh(), true);
        EXPECT_TRUE(mesh().IsHelperVisible(0));
        EXPECT_NEAR(BoxCentre().x(), c.centre.x(), 1e-6) << c.scan;
        EXPECT_NEAR(BoxCentre().y(), c.centre.y(), 1e-6) << c.scan;
        EXPECT_NEAR(BoxCentre().z(), c.centre.z(), 1e-6) << c.scan;
        // The edges are the differences of the corners, 0.15 - 0.05, 0.3 - 0.1 and 0.4 - 0.2, and
        // are the same in both coordinate systems.
        EXPECT_NEAR(BoxSize().x(), 0.1f, 1e-6);
        EXPECT_NEAR(BoxSize().y(), 0.2f, 1e-6);
        EXPECT_NEAR(BoxSize().z(), 0.2f, 1e-6);
        // The model itself keeps its size.
        EXPECT_TRUE(mesh().Scene(0)->GetModelPlacement().isIdentity());
        view.PlaceModel(&box.GetMesh(), false);
        EXPECT_FALSE(mesh().IsHelperVisible(0));
        view.Detach();
    }
}

TEST_F(MeshViews, DetachingAViewNeverAttachedOnlyClears)
{
    VexaSingleView shown(true, 0.0f);
    shown.Attach(nullptr, form->mainLayout);
    const auto box = MeasuredBox();
    shown.ShowMesh(box.get(), 0, 0, 0, false);
    // Puts lines on the overlay, so that there is something for the other view to clear.
    shown.ShowObjectMeasurements(true, &box->GetMesh());
    ASSERT_FALSE(overlay().Labels().empty());

    VexaSingleView never(true, 0.0f);
    // Clearing reaches the shared scene and overlay even though another view filled them. The
    // widget is left in place because this view did not put it there.
    never.Detach();
    EXPECT_TRUE(overlay().Labels().empty());
    EXPECT_FALSE(SceneHasMesh(0));
    EXPECT_EQ(widget()->parentWidget(), form->outputFrame) << "the other view's widget stays";
    EXPECT_EQ(form->mainLayout->indexOf(widget()), 0);
    shown.Detach();
}

TEST_F(MeshViews, AnObjectShowsItsCountsAndBoxInTheAxisColours)
{
    VexaSingleView view(false, 0.0f);
    view.Attach(nullptr, form->mainLayout);
    const auto box = MeasuredBox();
    // The other tests pass 0 for these two values; with 20 the labels below are expected in 20
    // point.
    view.ShowMesh(box.get(), 0, 20, 20, false);
    view.SetLighted(true);
    view.SetTextured(false);
    view.PlaceModel(&box->GetMesh(), true);
    view.ShowObjectMeasurements(true, &box->GetMesh());
    const auto& labels = overlay().Labels();
    ASSERT_EQ(labels.size(), 4u);
    // Six faces of two triangles make 12, and four corners for each face make 24 vertices, since
    // the faces do not share them.
    EXPECT_EQ(labels[0].text, "Triangles: 12 Vertices: 24\t\t");
    EXPECT_EQ(labels[0].colour, QColor(0, 0, 0));
    // The x extent is 0.1234 m. The millimetres are rounded to 123, but the inches come from the
    // unrounded length: 123.4 / 25.4 is 4.858, while 123 / 25.4 would give 4.843.
    EXPECT_EQ(labels[1].text, "Length = 123 mm/4.858 inch\t\t");
    EXPECT_EQ(labels[1].colour, QColor(255, 0, 0));
    // The width runs along z, hence blue: 200 / 25.4 is 7.874. The height is the y extent in
    // green, 300 / 25.4 or 11.811.
    EXPECT_EQ(labels[2].text, "Width = 200 mm/7.874 inch\t\t");
    EXPECT_EQ(labels[2].colour, QColor(0, 0, 255));
    EXPECT_EQ(labels[3].text, "Height = 300 mm/11.811 inch\t\t");
    EXPECT_EQ(labels[3].colour, QColor(0, 255, 0));
    for (const auto& label : labels) {
        EXPECT_EQ(label.font.family(), "Arial");
        EXPECT_EQ(label.font.pointSize(), 20);
    }
    EXPECT_TRUE(mesh().IsHelperVisible(0));
    const QImage shot = Picture();
    EXPECT_TRUE(Save(shot, "box-dimensions"));

    // Written again (a language change) they stay the same lines.
    view.RedrawMeasurements();
    EXPECT_EQ(LabelTexts().size(), 4);
    EXPECT_EQ(LabelTexts()[1], "Length = 123 mm/4.858 inch\t\t");
    // Switching off removes the dimensions and the guide box but keeps the counts line.
    view.ShowObjectMeasurements(false, &box->GetMesh());
    EXPECT_EQ(LabelTexts(), QStringList{"Triangles: 12 Vertices: 24\t\t"});
    EXPECT_FALSE(mesh().IsHelperVisible(0));
    view.ShowObjectMeasurements(true, nullptr);
    EXPECT_TRUE(LabelTexts().isEmpty()) << "no mesh, no lines";
    view.Detach();
}

// The plate is the witness for the computation: it appears once for each time the body is
// measured, so its count tells a fresh result from a kept one.
TEST_F(MeshViews, ABodyShowsItsElevenMeasurementsAndRingsComputedOnce)
{
    PlateRecorder plate;
    VexaSingleView view(true, 0.0f);
    view.Attach(nullptr, form->mainLayout);
    const auto body = GeneratedBody();
    view.ShowMesh(body.get(), 0, 0, 0, false);
    view.SetLighted(true);
    view.SetTextured(false);
    view.ShowBodyMeasurements(true, &body->GetMesh());

    EXPECT_EQ(plate.Shows(), 1);
    EXPECT_EQ(plate.Caption(0), "#Calculating");
    EXPECT_EQ(plate.Suffix(0), "#completed");
    EXPECT_FALSE(plate.IsShown()) << "hidden once computed";
    const QStringList texts = LabelTexts();
    ASSERT_EQ(texts.size(), 14);
    EXPECT_TRUE(texts[0].startsWith("Triangles: "));
    // An empty line separates the counts from the measurements, which therefore start at index 2
    // with the height.
    EXPECT_EQ(texts[1], QString());
    EXPECT_EQ(overlay().Labels()[1].colour, QColor(0, 0, 0));
    // 180 cm / 2.54 is 70.866 inches.
    EXPECT_EQ(texts[2], "Height: 180.00 cm/70.866 inch\t\t");
    const char* names[] = {"Neck",  "Shoulders", "Chest",    "Left arm",  "Right arm",  "Waist",
                           "Hips", "Left leg",  "Right leg", "Left wrist", "Right wrist"};
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(texts[i + 3].startsWith(QString::fromLatin1(names[i]) + ": ")) << texts[i + 3].toStdString();
        EXPECT_TRUE(texts[i + 3].endsWith(" inch\t\t")) << "measured: " << texts[i + 3].toStdString();
    }
    // Kept as a value, so it still holds the first result when the display is switched off and on
    // below.
    const QVector<SliceRecord> contours = view.Display().Contours();
    ASSERT_EQ(contours.size(), 11);
    EXPECT_TRUE(mesh().IsMarkerAVisible(0));
    EXPECT_TRUE(mesh().Scene(0)->Markers().IsVisible());
    const QImage shot = Picture();
    EXPECT_TRUE(Save(shot, "body-measurements"));

    // Off and on again for the same mesh: no second computation.
    view.ShowBodyMeasurements(false, &body->GetMesh());
    EXPECT_FALSE(mesh().IsMarkerAVisible(0));
    EXPECT_EQ(LabelTexts().size(), 1) << "the counts stay";
    view.ShowBodyMeasurements(true, &body->GetMesh());
    EXPECT_EQ(plate.Shows(), 1);
    EXPECT_TRUE(view.Display().Contours() == contours);
    EXPECT_EQ(LabelTexts(), texts);
    // A new mesh forgets the result.
    view.ShowMesh(body.get(), 0, 0, 0, false);
    EXPECT_TRUE(view.Display().Contours().isEmpty());
    EXPECT_TRUE(LabelTexts().isEmpty());
    view.ShowBodyMeasurements(true, &body->GetMesh());
    // The second show proves that the rings and lengths were computed anew.
    EXPECT_EQ(plate.Shows(), 2);
    view.Detach();
}

} // namespace
