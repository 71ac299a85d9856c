#include "screens/arfactory/router/ARFactoryDebugDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QString Describe(const ARSessionData& ar)
{
    QStringList dimensions;
    for (double value : ar.dimensions)
        dimensions << QString::number(value);
    const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    return QStringLiteral("dimensions: %1\nplaceable: %2\nscaling: %3\nmasks in AR: %4\n"
                          "mask boundary: %5, %6, %7, %8\nauto rotation: %9 (%10 s)")
        .arg(dimensions.isEmpty() ? QStringLiteral("none") : dimensions.join(QStringLiteral(" x ")))
        .arg(yesNo(ar.placeable))
        .arg(ar.scaling)
        .arg(yesNo(ar.useMasksInAR))
        .arg(ar.maskBoundary[0])
        .arg(ar.maskBoundary[1])
        .arg(ar.maskBoundary[2])
        .arg(ar.maskBoundary[3])
        .arg(yesNo(ar.autoRotation))
        .arg(ar.autoRotationTime);
}

} // namespace

ARFactoryDebugDialog::ARFactoryDebugDialog(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ARFactoryDebugDialog"));
    setWindowTitle(QStringLiteral("AR factory"));
    m_text->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    m_text->setPlainText(QStringLiteral("no session"));
}

void ARFactoryDebugDialog::SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session)
{
    if (!session || !session->GetSession()) {
        m_text->setPlainText(QStringLiteral("no session"));
        return;
    }
    m_text->setPlainText(session->HasARSessionData() ? Describe(session->GetARSessionData())
                                                     : QStringLiteral("no AR data"));
}

QString ARFactoryDebugDialog::Text() const
{
    return m_text->toPlainText();
}
