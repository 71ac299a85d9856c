#include "screens/account/SimpleSignIn.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QPushButton>
#include <QVBoxLayout>

SimpleSignIn::SimpleSignIn(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SimpleSignIn"));
    setWindowTitle(GetApplicationName());
    auto* layout = new QVBoxLayout(this);
    m_skip = new QPushButton(TranslatorButton::Tr(QStringLiteral("Skip")), this);
    m_skip->setObjectName(QStringLiteral("btnSkip"));
    m_skip->setDefault(true);
    layout->addWidget(m_skip);
    connect(m_skip, &QPushButton::clicked, this, &QDialog::accept);
}
