// The order-printing screen from the mesh result screen's print entry,
// against the loopback print service: the preview, the upload, both
// materials with their bounds, prices and size labels, going back, and the
// jobs it refuses.
#include "tests/screens/orderprinting/OrderScreenFixture.h"

#include <QDebug>
#include <QTimer>

namespace {

using namespace orderscreentest;

// Gives the suite its name; the state and the helpers are the fixture's.
class OrderScreen : public OrderScreenFixture
{
};

// Follows one order from start to finish, so the steps depend on each other: the request counts
// add up, and each scale starts from the material chosen before it.
TEST_F(OrderScreen, AScanSentToPrintIsPreviewedUploadedAndPricedInOneColourThenMultiColour)
{
    SendScanToPrint();
    const OrderPrintingForm& ui = order->Form();
    // The render widget is shared between screens and sits in this form's frame only while the
    // screen is open. After going back the same check must be false.
    EXPECT_TRUE(order->IsRenderWidgetPlaced());
    EXPECT_TRUE(ui.outputFrame->isAncestorOf(widget()));
    EXPECT_TRUE(form.barOrderPrinting->isVisible());
    // The model sits at (cx, -cy, -cz) with its box size.
    EXPECT_TRUE(Near(mesh().Scene(0)->GetModelPlacement(),
                     Placement(QVector3D(kCentre[0], -kCentre[1], -kCentre[2]), QVector3D(kSize[0], kSize[1], kSize[2]))));
    EXPECT_TRUE(mesh().IsHelperVisible(0));
    EXPECT_TRUE(mesh().IsSolid(0));
    EXPECT_FALSE(mesh().IsWireframe(0));
    EXPECT_FALSE(mesh().IsMarkerAVisible(0));
    EXPECT_EQ(modes().GetCurrentModeIndex(), 10);

    // One upload of the job's file, then the one-colour price.
    ASSERT_EQ(peer.RequestsTo(Route::Upload).size(), 1u);
    EXPECT_EQ(order->MaterialChoice(), 1);
    EXPECT_TRUE(form.btnOneColor->isChecked());
    EXPECT_FALSE(mesh().IsTextured(0));
    EXPECT_TRUE(mesh().IsLighted(0));
    // Natural white fits 12..650 x 8..350 x 20..550 mm; the peer's model is
    // 120.5 x 80 x 200.25 mm.
    EXPECT_DOUBLE_EQ(order->MinimumScale(), 0.1);
    // The limits per axis are 650/120.5 = 5.39, 350/80 = 4.38 and 550/200.25 = 2.75, and the
    // smallest one counts.
    EXPECT_DOUBLE_EQ(order->MaximumScale(), 550.0 / 200.25);
    // The slider holds hundredths, cut and not rounded: 2.7466 becomes 274, and the middle of the
    // range, 1.4233, becomes 142.
    EXPECT_EQ(ui.scaleSlider->minimum(), 10);
    EXPECT_EQ(ui.scaleSlider->maximum(), 274);
    EXPECT_EQ(ui.scaleSlider->value(), 142);
    // The request carries the slider's 1.42 and not the exact middle. It passes through a float on
    // the way, so the exact comparison needs double(1.42f), which differs from 1.42.
    EXPECT_EQ(PricedScales(), std::vector<double>{double(1.42f)});
    EXPECT_EQ(PricedFinishes(), std::vector<QString>{QStringLiteral("fin-natural")});
    // 40 cm3 x 1.42^3 x 0.75 = 85.90, and 20 % on top.
    EXPECT_EQ(ui.price->text(), QStringLiteral("$103.08"));
    EXPECT_TRUE(ui.btnMakeOrder->isEnabled());
    EXPECT_TRUE(form.btnBackFromOrder->isEnabled());
    EXPECT_TRUE(ui.frameInfo->isVisible());
    ASSERT_EQ(overlay().Labels().size(), 3u);
    // Width takes the model's third size and Height its second: 200.25 x 1.42 = 284.35 and 80 x
    // 1.42 = 113.60, while Length is 120.5 x 1.42 = 171.11.
    EXPECT_EQ(LabelTexts(), (QStringList{QStringLiteral("Length = 171.11 mm/6.74 inch\t\t"),
                                         QStringLiteral("Width = 284.35 mm/11.20 inch\t\t"),
                                         QStringLiteral("Height = 113.60 mm/4.47 inch\t\t")}));
    EXPECT_EQ(overlay().Labels()[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(overlay().Labels()[1].colour, QColor(0, 255, 0));
    EXPECT_EQ(overlay().Labels()[2].colour, QColor(0, 0, 255));
    EXPECT_EQ(overlay().Labels()[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(overlay().Labels()[0].font.pointSize(), 20);
    EXPECT_TRUE(ModelInTheMiddle(Picture()));
    EXPECT_TRUE(Save(WindowPicture(), "orderprinting_one_colour"));

    // The chosen button again asks nothing.
    form.btnOneColor->click();
    EXPECT_EQ(peer.RequestsTo(Route::Price).size(), 1u);

    // Multi colour: 20..380 x 20..250 x 20..200 mm.
    form.btnMultiColor->click();
    EXPECT_EQ(order->MaterialChoice(), 2);
    EXPECT_TRUE(mesh().IsTextured(0));
    EXPECT_FALSE(mesh().IsLighted(0));
    // The second axis sets the minimum, 20/80 = 0.25, and the third sets the maximum. The middle,
    // 0.6244, puts the slider at 62.
    EXPECT_DOUBLE_EQ(order->MinimumScale(), 0.25);
    EXPECT_DOUBLE_EQ(order->MaximumScale(), 200.0 / 200.25);
    EXPECT_EQ(ui.scaleSlider->value(), 62);
    EXPECT_EQ(PricedFinishes().back(), QStringLiteral("fin-gloss"));
    EXPECT_EQ(PricedScales().back(), double(0.62f));
    // 120.5 x 0.62 = 74.71, so the labels were rebuilt for the new material.
    EXPECT_TRUE(LabelTexts().first().startsWith(QStringLiteral("Length = 74.71 mm/")));
    form.btnMultiColor->click();
    EXPECT_EQ(peer.RequestsTo(Route::Price).size(), 2u);

    // Dragging does not reprice; the release does, at the slider's scale.
    ui.scaleSlider->setValue(90);
    EXPECT_EQ(peer.RequestsTo(Route::Price).size(), 2u);
    // Setting the value from code does not make a slider emit its release, so the test emits it by
    // hand.
    emit ui.scaleSlider->sliderReleased();
    EXPECT_EQ(PricedScales().back(), double(0.9f));
    EXPECT_TRUE(LabelTexts().first().startsWith(QStringLiteral("Length = 108.45 mm/")));
    EXPECT_TRUE(Save(WindowPicture(), "orderprinting_multi_colour"));

    // Back returns to the result screen and the job is gone with the close.
    form.btnBackFromOrder->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 8; }, 20000));
    EXPECT_FALSE(order->IsRenderWidgetPlaced());
    EXPECT_FALSE(PrintJob::Instance().IsValid());
    // The result screen may have labels of its own on the same overlay, so only the size labels
    // are looked for.
    for (const QString& text : LabelTexts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Length = "))) << "the size labels went with the screen";
}

// Needs no print job: the form is complete as soon as the mode has been built.
TEST_F(OrderScreen, TheFormHasItsSizeNamesAndTexts)
{
    const OrderPrintingForm& ui = order->Form();
    EXPECT_EQ(order->objectName(), QStringLiteral("VexaOrderPrinting"));
    EXPECT_EQ(order->windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(ui.mainWidget->parentWidget() == order, false) << "the mode's page holds the main widget";
    // findChild searches below a widget but never returns the widget itself, so the view widget's
    // own name is compared first.
    for (const char* name : {"mainWidget", "outputFrame", "frameInfo", "labelScale", "scaleSlider", "framePrice",
                             "labelPrice", "price", "frame_3", "btnMakeOrder"})
        EXPECT_NE(order->ViewWidget()->objectName() == QLatin1String(name)
                      ? order->ViewWidget()
                      : order->ViewWidget()->findChild<QWidget*>(QLatin1String(name)),
                  nullptr)
            << name;
    EXPECT_EQ(ui.labelScale->text(), QStringLiteral("Scale"));
    EXPECT_EQ(ui.labelPrice->text(), QStringLiteral("Price:"));
    EXPECT_EQ(ui.btnMakeOrder->text(), QStringLiteral("Make Order"));
    EXPECT_TRUE(ui.labelPrice->font().bold());
    EXPECT_EQ(ui.scaleSlider->minimumSize(), QSize(500, 30));
    // With a page step of 0 the Page Up and Page Down keys leave the slider where it is.
    EXPECT_EQ(ui.scaleSlider->pageStep(), 0);

    // A second form shows the values setupUi gives, before an opened job replaces the slider's
    // range.
    OrderPrintingForm fresh;
    QDialog dialog;
    fresh.setupUi(&dialog);
    EXPECT_EQ(dialog.size(), QSize(873, 614));
    EXPECT_EQ(fresh.scaleSlider->maximum(), 3);
}

// The job is empty after SetUp, so the first switch is refused; the same screen must still work
// once a valid job arrives.
TEST_F(OrderScreen, AnEmptyJobIsRefusedAndALaterValidJobOpensOnceWithOneObserver)
{
    SwitchViewMode(7);
    // The mode changes even though the job is refused: the screen comes up with its controls off.
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 20000));
    EXPECT_TRUE(LoggedForUser(QStringLiteral("ERROR: Incorrect preview data")));
    EXPECT_FALSE(order->Form().btnMakeOrder->isEnabled());
    EXPECT_FALSE(form.btnOneColor->isEnabled());
    EXPECT_FALSE(order->Form().frameInfo->isVisible());
    EXPECT_EQ(order->Observer(), nullptr);
    EXPECT_TRUE(peer.RequestsTo(Route::Upload).empty());

    // Holding the fusion by itself keeps it alive after the temporary session handler is gone, so
    // several jobs can share it.
    const std::shared_ptr<OrbFusion> fusion = CuboidScan()->GetSession()->GetScanData().fusion;
    FillJob(fusion);
    // Close empties the job, which is why it is filled again before Open.
    order->Close();
    FillJob(fusion);
    order->Open(nullptr);
    WaitForPrice();
    const std::shared_ptr<MaterialiseObserver> observer = order->Observer();
    ASSERT_NE(observer, nullptr);
    // One observer, counted at the client: a second one would have each upload reported twice.
    EXPECT_EQ(order->Facade()->Client().ObserverCount(), 1u);
    EXPECT_TRUE(order->Form().btnMakeOrder->isEnabled());

    // A second open places the widget once and keeps the observer.
    FillJob(fusion);
    order->Open(nullptr);
    WaitForPrice();
    EXPECT_EQ(order->Observer(), observer);
    EXPECT_EQ(order->Facade()->Client().ObserverCount(), 1u);
    EXPECT_EQ(order->Form().outputFrame->layout()->count(), 1);
    // Two uploads, one for each accepted open; the refused one sent nothing.
    EXPECT_EQ(peer.RequestsTo(Route::Upload).size(), 2u);

    // Closed, the job is reset: reopening without a new scan is refused.
    SwitchViewMode(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 0; }, 20000));
    {
        // The first refusal logged the same text, so the old lines must go before the second one
        // can be proved.
        std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
        importtest::Hub().lines.clear();
    }
    SwitchViewMode(7);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 20000));
    EXPECT_TRUE(LoggedForUser(QStringLiteral("ERROR: Incorrect preview data")));
    EXPECT_EQ(peer.RequestsTo(Route::Upload).size(), 2u);
}

// The peer answers the upload with a server error, and the screen must neither ask for a price nor
// leave the user stuck.
TEST_F(OrderScreen, AFailedUploadLeavesOnlyTheWayBack)
{
    peer.SetFault(Route::Upload, Peer::Fault::ServerError);
    // Has to exist before the upload starts, so that the failure message is caught.
    printtest::DebugLines debug;
    FillJob(CuboidScan()->GetSession()->GetScanData().fusion);
    SwitchViewMode(7);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.btnBackFromOrder->isEnabled(); }, 60000));
    // The price text is waited for as well, because the back button alone does not show that the
    // failure was fully handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !order->Form().price->text().isEmpty(); }, 60000));
    EXPECT_FALSE(order->Form().btnMakeOrder->isEnabled());
    EXPECT_FALSE(form.btnOneColor->isEnabled());
    EXPECT_FALSE(form.btnMultiColor->isEnabled());
    EXPECT_EQ(order->Form().price->text(), QStringLiteral("$0"));
    EXPECT_TRUE(peer.RequestsTo(Route::Price).empty());
    EXPECT_TRUE(debug.Take().contains(QStringLiteral("Could not upload model")));
}

// A request waits for its reply while events still run, so clicks can arrive in the middle of it.
// None of them may start another request or change the material.
TEST_F(OrderScreen, ASlowPriceReplyTakesNoSecondRequest)
{
    FillJob(CuboidScan()->GetSession()->GetScanData().fusion);
    SwitchViewMode(7);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 20000));
    WaitForPrice();
    ASSERT_EQ(peer.RequestsTo(Route::Price).size(), 1u);

    // Set after the first price, so only the multi-colour request is slow and leaves time for the
    // timer below.
    peer.SetDelay(Route::Price, 1500);
    bool ranDuringWait = false;
    bool controlsOff = false;
    // A zero timer fires when events are next handled. That happens inside the click below, while
    // it waits for the reply, so the flags are set before the click returns.
    QTimer::singleShot(0, order, [&] {
        ranDuringWait = order->IsWaitingForService();
        controlsOff = !order->Form().scaleSlider->isEnabled() && !form.btnOneColor->isEnabled()
            && !form.btnMultiColor->isEnabled() && !form.btnBackFromOrder->isEnabled()
            && !order->Form().btnMakeOrder->isEnabled();
        // Emitted by hand, the signal gets through although the slider is disabled, so the screen
        // itself has to turn it away.
        emit order->Form().scaleSlider->sliderReleased();
        form.btnOneColor->click();
        // A disabled button ignores click(), so the handler is also called directly.
        order->OnClickOneColor();
        order->UpdateScale();
    });
    form.btnMultiColor->click();
    EXPECT_TRUE(ranDuringWait);
    EXPECT_TRUE(controlsOff);
    // One price from opening and one for multi colour: the four attempts made during the wait
    // added none.
    EXPECT_EQ(peer.RequestsTo(Route::Price).size(), 2u);
    EXPECT_EQ(order->MaterialChoice(), 2);
    EXPECT_TRUE(order->Form().scaleSlider->isEnabled());
    EXPECT_TRUE(form.btnOneColor->isEnabled());
    EXPECT_TRUE(form.btnBackFromOrder->isEnabled());
    EXPECT_TRUE(order->Form().btnMakeOrder->isEnabled());
}

// The job is filled by hand, because FillJob makes only fused scans. The view is left unset, and
// the screen must open without it.
TEST_F(OrderScreen, AnImportedTexturedModelIsPreviewedByItsOwnBox)
{
    std::shared_ptr<OrbTexturedMesh> model = importtest::ImportObj(dir, importtest::StretchedSphere(2), true);
    ASSERT_TRUE(model);
    static const int source = 0;
    PrintJob& job = PrintJob::Instance();
    job.kind = PrintJob::kImportedModel;
    job.importedModel = model;
    job.source = &source;
    job.fileName = QStringLiteral("mesh_151002_185108.zip");
    job.fileData = MeshZip();
    // Brings the box up to date before it is read, since the expected placement is worked out from
    // it.
    model->UpdateBoundingBox();
    const OrbMesh::Box box = model->BoundingBox();
    SwitchViewMode(7);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 20000));
    WaitForPrice();
    const QVector3D low(box.min.x, box.min.y, box.min.z);
    const QVector3D high(box.max.x, box.max.y, box.max.z);
    const QVector3D centre = (low + high) / 2.0f;
    // The same rule as for a scan: the centre with y and z negated, and the box's full extent as
    // the size.
    EXPECT_TRUE(Near(mesh().Scene(0)->GetModelPlacement(),
                     Placement(QVector3D(centre.x(), -centre.y(), -centre.z()), high - low)));
    EXPECT_EQ(modes().GetCurrentModeIndex(), 10);
    EXPECT_EQ(peer.RequestsTo(Route::Upload).size(), 1u);
    EXPECT_TRUE(order->Form().btnMakeOrder->isEnabled());
    EXPECT_TRUE(ModelInTheMiddle(Picture()));
}

} // namespace
