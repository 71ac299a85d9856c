/*
 * Runs each button's work from start to end inside its click handler: check the input, disable the
 * dialog, make the blocking call, then show the outcome. The handlers share no state but the
 * form's widgets, and no result is kept between clicks. For a removal, RequestParams turns the
 * form into the request and RemoveBGResultPath names the file for the answer. Input checks and the
 * question about credits come before the call, so leaving early sends nothing.
 */
#include "screens/arfactory/debug/RemoveBGDebugDialog.h"

#include "screens/arfactory/debug/RemoveBGDebugTexts.h"
#include "screens/arfactory/removebg/AccountFetcher.h"
#include "screens/arfactory/removebg/BackRemover.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

void ShowMessage(const QString& text)
{
    VexaMessageBox box(text);
    ExecMessageBox(&box);
}

// Compares the exact, case-sensitive item texts of the format combo. "auto" has no branch of its
// own and reaches the last return, as does unknown or empty text, so a new item without a branch
// here would silently be requested as auto.
int FormatOf(const QString& text)
{
    if (text == QLatin1String("jpg"))
        return RemoveBGFormatJpg;
    if (text == QLatin1String("png"))
        return RemoveBGFormatPng;
    if (text == QLatin1String("zip"))
        return RemoveBGFormatZip;
    return RemoveBGFormatAuto;
}

// Works as FormatOf does, for the foreground type: the item texts must match exactly, and "auto"
// is the fallthrough.
int TypeOf(const QString& text)
{
    if (text == QLatin1String("person"))
        return RemoveBGTypePerson;
    if (text == QLatin1String("product"))
        return RemoveBGTypeProduct;
    if (text == QLatin1String("car"))
        return RemoveBGTypeCar;
    return RemoveBGTypeAuto;
}

// Enables the dialog again however the handler ends.
class Disabled
{
public:
    explicit Disabled(QWidget* widget) : m_widget(widget) { m_widget->setEnabled(false); }
    // Enables without looking at the earlier state. Guards on the same widget must therefore not
    // be nested, as the inner one would enable it too early.
    ~Disabled() { m_widget->setEnabled(true); }
    // A copy would enable the widget when it is destroyed, while the first guard is still meant to
    // hold it disabled.
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

private:
    // Not owned; the widget must outlive the guard.
    QWidget* m_widget;
};

} // namespace

// For "C:/shots/ring.v2.png", 1700000000000 and "png" the result is
// "C:/shots/ring.v2_1700000000000.png". It only composes the name; the caller checks whether such
// a file exists.
QString RemoveBGResultPath(const QString& imagePath, int64_t epochMs, const QString& format)
{
    const QFileInfo image(imagePath);
    return QDir(image.path()).filePath(image.completeBaseName() + QLatin1Char('_') + QString::number(epochMs)
                                       + QLatin1Char('.') + format);
}

RemoveBGDebugDialog::RemoveBGDebugDialog(QWidget* parent)
    : QDialog(parent)
{
    // Must come before the connects, which need the buttons to exist.
    m_form.SetupUi(this);
    connect(m_form.btnAccountInfo, &QPushButton::clicked, this, [this] { OnAccountInfo(); });
    connect(m_form.btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_form.btnRemoveBG, &QPushButton::clicked, this, [this] { OnRemoveBackground(); });
}

RemoveBGParams RemoveBGDebugDialog::RequestParams() const
{
    RemoveBGParams params;
    const int resolution = m_form.cmbResolution->currentIndex();
    // Read by index because the item texts are translated. Index 0 is preview, 1 is full, and
    // anything else, including -1 for no selection, is auto; reordering the combo's items changes
    // the request.
    params.size = resolution == 0 ? RemoveBGSizePreview : resolution == 1 ? RemoveBGSizeFull : RemoveBGSizeAuto;
    params.format = FormatOf(m_form.cmbFormat->currentText());
    params.type = TypeOf(m_form.cmbType->currentText());
    params.semitransparency = m_form.chbTransparency->isChecked() ? 1 : 0;
    return params;
}

void RemoveBGDebugDialog::OnAccountInfo()
{
    const QString key = m_form.txtApiKey->text();
    if (key.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter your API key."));
        return;
    }
    // Holds until the handler returns, so the dialog also stays disabled while the outcome is
    // shown.
    Disabled busy(this);
    AccountFetchResult result;
    {
        // The inner scope destroys the fetcher before the message appears; just the result is
        // kept.
        removeBG::AccountFetcher fetcher;
        result = fetcher.Fetch(key);
    }
    if (IsAccountAnswer(result))
        ShowMessage(QStringLiteral("Your account info:\n") + FormatRemoveBGAccountInfo(result.info));
    else
        ShowMessage(QStringLiteral("Fetching account info failed:\n") + FormatRemoveBGError(result.error));
}

void RemoveBGDebugDialog::OnBrowse()
{
    const QString path = FileDialogs::GetOpenFileName(this, QStringLiteral("Choose an image"),
                                                      QStringLiteral("Images (*.png *.jpg *.jpeg)|*.png;*.jpg;*.jpeg|"),
                                                      QString());
    // An empty path means nothing was chosen, and the earlier entry stays.
    if (!path.isEmpty())
        m_form.txtFile->setText(path);
}

void RemoveBGDebugDialog::OnRemoveBackground()
{
    const QString key = m_form.txtApiKey->text();
    if (key.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter your API key."));
        return;
    }
    const QString image = m_form.txtFile->text();
    // The path can also be typed by hand, so a missing file or a folder is turned away here.
    if (image.isEmpty() || !QFileInfo(image).isFile()) {
        ShowMessage(QStringLiteral("Please choose a file to remove background"));
        return;
    }
    // Taken once, before the question, so the request sent is the one the user agreed to.
    const RemoveBGParams params = RequestParams();
    // Auto asks as well as full, since it too may be charged; only preview goes ahead without a
    // question.
    if (params.size != RemoveBGSizePreview) {
        VexaMessageBoxYesNo question(QStringLiteral("The chosen resolution might lead to a charge of 1 credit from "
                                                    "your balance.\nDo you want to continue?"));
        if (!ExecMessageBoxAccepted(&question))
            return;
    }
    Disabled busy(this);
    RemoveBGResult result;
    {
        removeBG::BackRemover remover;
        result = remover.RemoveBackgroundFromFile(key, image, params);
    }
    if (!result.HasData()) {
        ShowMessage(QStringLiteral("Remove background failed:\n") + FormatRemoveBGError(result.error));
        return;
    }
    // Two answers in the same millisecond get the next free time stamp, so
    // no answer overwrites another.
    int64_t stamp = QDateTime::currentMSecsSinceEpoch();
    QString target = RemoveBGResultPath(image, stamp, m_form.cmbFormat->currentText());
    while (QFileInfo::exists(target))
        target = RemoveBGResultPath(image, ++stamp, m_form.cmbFormat->currentText());
    QFile file(target);
    // NewOnly makes the open fail if the file has appeared since the loop's check, so an existing
    // file is not overwritten.
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        ShowMessage(QStringLiteral("Can't save the file:\n") + target);
        return;
    }
    // A file written only in part is no answer: it goes again.
    const bool written = file.write(*result.data) == result.data->size() && file.flush();
    // Closed before Explorer shows it. The flush above has already revealed write errors, which
    // close would not report.
    file.close();
    if (!written) {
        file.remove();
        ShowMessage(QStringLiteral("Can't save the file:\n") + target);
        return;
    }
    // Success gets no message box; the folder view is the confirmation.
    FileDialogs::ShowInExplorer(target);
}
