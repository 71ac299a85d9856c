// Every dialog that hands its form to SetContent shows the buttons of that
// form: after show() each offered button is a visible descendant of the
// dialog, inside its window, and a click at its on-screen position reaches
// it through the window (not through a pointer to the button).
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/dialogs/VexaDialog.h"

#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "Sources/Device/Dialogs/ConnectDevicesView.h"
#include "Sources/Device/Dialogs/VexaChooseCamera.h"
#include "screens/account/SignInView.h"
#include "screens/account/SimpleRegistration.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/changepassword/VexaChangePassword.h"
#include "screens/account/internetoptions/InternetOptionsView.h"
#include "screens/account/paymenthistory/PaymentHistoryView.h"
#include "screens/account/tokens/AddClientToken.h"
#include "screens/account/twofactor/TwoFactorVerification.h"
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/calibration/canon/VexaPaperSize.h"
#include "screens/cloud/upload/AdvancedUploadOptionsView.h"
#include "screens/cloud/upload/VexaUpdateAccessDlg.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/exportdialog/exportformat/VexaExportFormat.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/exportdialog/imagedimension/ImageDimension.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/naming/NameVXMView.h"
#include "screens/naming/PresetNameView.h"
#include "screens/settings/updatedownload/DownloadNewVersion.h"
#include "screens/share/VexaMailDialog.h"
#include "screens/share/VexaShareDialog.h"
#include "screens/share/embed/AutoRotateOptions.h"
#include "screens/share/embed/VexaEmbedCode.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "screens/sku/VexaEditSKU.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"
#include "widgets/numeric/VexaNumericDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using DialogFactory = std::function<std::unique_ptr<VexaDialog>()>;

struct DialogRow
{
    const char* name;
    DialogFactory make;
};

template <typename Dialog, typename... Args>
DialogFactory Make(Args... args)
{
    return [=] { return std::unique_ptr<VexaDialog>(new Dialog(args...)); };
}

const DialogRow kDialogs[] = {
    {"ChooseImportWay", Make<ChooseImportWay>(nullptr)},
    {"ChooseExportView", Make<ChooseExportView>(nullptr)},
    {"VexaChooseCamera", Make<VexaChooseCamera>(nullptr)},
    {"ConnectDevicesView", Make<ConnectDevicesView>(std::shared_ptr<IConnectDevicesViewDelegate>(), nullptr)},
    {"BackgroundColorSelectionView", Make<BackgroundColorSelectionView>(nullptr)},
    {"VexaEditSKU", Make<VexaEditSKU>(nullptr, false)},
    {"VexaShareDialog", Make<VexaShareDialog>(nullptr)},
    {"VexaEmbedCode", Make<VexaEmbedCode>(nullptr)},
    {"AutoRotateOptions", Make<AutoRotateOptions>(nullptr)},
    {"VexaMailDialog", Make<VexaMailDialog>(nullptr)},
    {"SignInView", Make<SignInView>(std::weak_ptr<ISignInViewDelegate>(), false)},
    {"SignInViewRegional", Make<SignInView>(std::weak_ptr<ISignInViewDelegate>(), true)},
    {"InternetOptionsView", Make<InternetOptionsView>(std::weak_ptr<IInternetOptionsViewDelegate>(), nullptr)},
    {"VexaChangePassword", Make<VexaChangePassword>(nullptr)},
    {"SimpleSignIn", Make<SimpleSignIn>(nullptr)},
    {"TwoFactorVerification", Make<TwoFactorVerification>(nullptr)},
    {"PaymentHistoryView", Make<PaymentHistoryView>(std::weak_ptr<IPaymentHistoryViewDelegate>(), nullptr)},
    {"AddClientToken", Make<AddClientToken>(nullptr)},
    {"SimpleRegistration", Make<SimpleRegistration>(nullptr)},
    {"DownloadNewVersion", Make<DownloadNewVersion>(nullptr)},
    {"NameVXMView", Make<NameVXMView>(std::weak_ptr<INameVXMViewDelegate>(), nullptr)},
    {"PresetNameView", Make<PresetNameView>(nullptr)},
    {"ExportVideoDialog", Make<ExportVideoDialog>(nullptr)},
    {"ImageDimension", Make<ImageDimension>(nullptr)},
    {"ExportPhotoView", Make<ExportPhotoView>(std::weak_ptr<IExportPhotoViewDelegate>(), nullptr)},
    {"VexaExportFormat", Make<VexaExportFormat>(nullptr)},
    {"VexaPaperSize", Make<VexaPaperSize>()},
    {"VexaUploadProgress", Make<VexaUploadProgress>(nullptr)},
    {"VexaUpdateAccessDlg", Make<VexaUpdateAccessDlg>(nullptr)},
    {"AdvancedUploadOptionsView", Make<AdvancedUploadOptionsView>(nullptr)},
    {"VexaBatchLog", Make<VexaBatchLog>(nullptr)},
    {"FilesSortView", Make<FilesSortView>(nullptr)},
    {"BasicStyledMessageBox",
     Make<BasicStyledMessageBox>(QStringLiteral("Title"), QStringLiteral("#NoInternetConnection"), nullptr)},
    {"VexaNumericDlg", Make<VexaNumericDlg>(nullptr)},
    {"ChoosePresetParams", Make<ChoosePresetParams>(nullptr)},
    {"VexaProfilesManagement", Make<VexaProfilesManagement>(nullptr)},
};

// Buttons Qt makes inside its own controls (line-edit actions, tab scroll
// arrows) are not the form's.
bool IsInsideQtControl(const QWidget* button, const QWidget* content)
{
    for (const QWidget* up = button->parentWidget(); up && up != content; up = up->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QTabBar*>(up) ||
            qobject_cast<const QComboBox*>(up) || qobject_cast<const QScrollBar*>(up))
            return true;
    }
    return false;
}

// What the form offers: its buttons the form itself has not hidden.
QList<QAbstractButton*> OfferedButtons(QWidget* content)
{
    QList<QAbstractButton*> offered;
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
        if (IsInsideQtControl(button, content))
            continue;
        if (button->isVisibleTo(content))
            offered.append(button);
    }
    return offered;
}

void ExpectEveryButtonShownAndClickable(VexaDialog& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.Content();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(dialog.isAncestorOf(content) || content == &dialog);
    const QList<QAbstractButton*> offered = OfferedButtons(content);
    for (QAbstractButton* button : offered) {
        SCOPED_TRACE(button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"");
        EXPECT_TRUE(dialog.isAncestorOf(button));
        EXPECT_TRUE(button->isVisible());
        const QRect onDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        // A check box takes presses on its indicator and text only, which
        // start at its left edge.
        const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const QPoint press = indicator ? QPoint(onDialog.left() + std::min(8, onDialog.width() / 2), onDialog.center().y())
                                       : onDialog.center();
        EXPECT_FALSE(onDialog.isEmpty());
        EXPECT_TRUE(dialog.rect().contains(onDialog.center())) << "the button lies outside the dialog's window";
        if (!button->isEnabled() || !dialog.isAncestorOf(button))
            continue;
        // The form's own handlers open further dialogs or networks; what is
        // proven here is that a press at the button's place reaches it.
        QObject::disconnect(button, nullptr, nullptr, nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
        EXPECT_EQ(clicked.count(), 1);
    }
}

TEST(DialogContent, EveryOfferedButtonIsShownInsideTheDialogAndTakesAClick)
{
    for (const DialogRow& row : kDialogs) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<VexaDialog> dialog = row.make();
        ExpectEveryButtonShownAndClickable(*dialog);
        dialog->hide();
    }
}

TEST(DialogContent, ContentWithoutParentIsLaidIntoTheDialog)
{
    class Bare : public IVexaDialogWidget
    {
    public:
        Bare()
            : IVexaDialogWidget(nullptr, DefaultDialogFlags)
        {
            auto* frame = new QWidget;
            frame->setMinimumSize(320, 180);
            button = new QPushButton(QStringLiteral("Go"), frame);
            button->move(250, 140);
            SetContent(frame);
        }
        QPushButton* button = nullptr;
    };
    Bare dialog;
    ExpectEveryButtonShownAndClickable(dialog);
    EXPECT_GE(dialog.width(), 320);
    EXPECT_GE(dialog.height(), 180);
}

// The choosers' real handlers: a click on each choice at its place on the
// window closes the chooser with the choice's signal.
TEST(DialogContent, ChoosersAnswerAClickOnTheirWindow)
{
    struct Row
    {
        const char* name;
        std::function<std::unique_ptr<VexaDialog>()> make;
        const char* button;
        const char* signal;
        int result;
    };
    const Row rows[] = {
        {"import photos", Make<ChooseImportWay>(nullptr), "btnBrowseLeft", SIGNAL(SignalImportPhotos()),
         QDialog::Accepted},
        {"import mesh", Make<ChooseImportWay>(nullptr), "btnBrowseRight", SIGNAL(SignalImportMesh()),
         QDialog::Accepted},
        {"import cancel", Make<ChooseImportWay>(nullptr), "btnCancel", SIGNAL(rejected()), QDialog::Rejected},
        {"export videos", Make<ChooseExportView>(nullptr), "btnBrowseLeft", SIGNAL(SignalExportVideos()),
         QDialog::Accepted},
        {"export photos", Make<ChooseExportView>(nullptr), "btnBrowseRight", SIGNAL(SignalExportPhotos()),
         QDialog::Accepted},
        {"export cancel", Make<ChooseExportView>(nullptr), "btnCancel", SIGNAL(rejected()), QDialog::Rejected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<VexaDialog> dialog = row.make();
        QSignalSpy answered(dialog.get(), row.signal);
        bool clickedOnWindow = false;
        QTimer::singleShot(0, dialog.get(), [&] {
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(row.button));
            if (!button || !button->isVisible() || !QTest::qWaitForWindowExposed(dialog.get())) {
                dialog->done(-1);
                return;
            }
            clickedOnWindow = true;
            const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
            QDir().mkpath(shots);
            dialog->grab().save(shots + QLatin1Char('/') + dialog->metaObject()->className() + QStringLiteral(".png"));
            const QPoint at = button->mapTo(dialog.get(), button->rect().center());
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        });
        const int result = dialog->exec();
        EXPECT_TRUE(clickedOnWindow);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(answered.count(), 1);
    }
}

} // namespace
