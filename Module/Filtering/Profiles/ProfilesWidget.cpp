/*
 * Keeps a combo box whose rows 0 and 1 are fixed, so translating and selecting address them by
 * number.
 */
#include "Module/Filtering/Profiles/ProfilesWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>

ProfilesWidget::ProfilesWidget(QWidget* parent)
    : QFrame(parent)
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("ProfilesWidget"));
    m_combo->setObjectName(QStringLiteral("cmbProfiles"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    // Both rows must exist before Retranslate, which only rewrites texts. The first row added
    // becomes current, so row 1 is then chosen explicitly.
    m_combo->addItem(QString());
    m_combo->addItem(QString());
    m_combo->setCurrentIndex(1);
    Retranslate();
}

void ProfilesWidget::Retranslate()
{
    m_combo->setItemText(0, QCoreApplication::translate("profileswidget", "New..."));
    m_combo->setItemText(1, QCoreApplication::translate("profileswidget", "Default"));
}

void ProfilesWidget::SelectProfile(const QString& name)
{
    if (name == QLatin1String("Default")) {
        m_combo->setCurrentIndex(1);
        return;
    }
    const int index = m_combo->findText(name);
    // A miss (-1) and the two fixed rows leave the selection alone.
    if (index > 1)
        m_combo->setCurrentIndex(index);
}
