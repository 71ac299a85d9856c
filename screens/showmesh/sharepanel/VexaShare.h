#pragma once

#include "screens/share/ShareManager.h"
#include "screens/showmesh/sharepanel/ShareRowWidgets.h"

#include <QAbstractButton>
#include <QObject>
#include <QSize>
#include <QWidget>

#include <array>

// The share row under the result's 3D view, bound to the share manager. The
// two-page row shows Facebook, Twitter and More, then Sketchfab, E-mail and
// Back; the one-page row Facebook, Twitter and E-mail. Form is any type with
// the members of ShareRowWidgets; widgets it leaves null are skipped. The
// buttons belong to the form and outlive the share.
template <class Form>
class VexaShare : public ShareManager
{
public:
    VexaShare(Form* form, QObject* parent, int twoPages)
        : ShareManager(parent)
        , m_form(form)
        , m_twoPages(twoPages)
    {
        if (m_form)
            SetVisible(m_form->frameShare, true);
        SetSharePage(true);
        UpdateIconSizes();
        ConnectButtons();
    }

    void SetSharePage(bool first) override
    {
        if (!m_form)
            return;
        const bool pages = m_twoPages != 0;
        SetVisible(m_form->btnFacebook, first);
        SetVisible(m_form->btnTwitter, first);
        SetVisible(m_form->btnMore, pages && first);
        SetVisible(m_form->btnSketchfab, pages && !first);
        SetVisible(m_form->btnBack, pages && !first);
        SetVisible(m_form->btnEmail, !pages || !first);
    }

    void ShowSharePanel(bool show)
    {
        if (!m_form)
            return;
        SetVisible(m_form->frameShare, show);
        if (m_form->btnEmail)
            m_form->btnEmail->setEnabled(sharepanel::IsProxyOff());
    }

    void UpdateIconSizes()
    {
        if (!m_form)
            return;
        int side = -1;
        for (QAbstractButton* button : Buttons()) {
            if (!button)
                continue;
            if (side < 0)
                side = sharepanel::IconSide();
            button->setIconSize(QSize(side, side));
        }
    }

    QWidget* InnerFrame() const { return m_form ? m_form->frameShareInner : nullptr; }
    bool HasTwoPages() const { return m_twoPages != 0; }

private:
    static void SetVisible(QWidget* widget, bool visible)
    {
        if (widget)
            widget->setVisible(visible);
    }

    std::array<QAbstractButton*, 6> Buttons() const
    {
        return {m_form->btnFacebook, m_form->btnTwitter, m_form->btnSketchfab,
                m_form->btnEmail,    m_form->btnMore,    m_form->btnBack};
    }

    void ConnectButtons()
    {
        if (!m_form)
            return;
        Connect(m_form->btnSketchfab, &ShareManager::OnClickSketchfab);
        Connect(m_form->btnFacebook, &ShareManager::OnClickFacebook);
        Connect(m_form->btnMore, &ShareManager::OnClickMore);
        Connect(m_form->btnTwitter, &ShareManager::OnClickTwitter);
        Connect(m_form->btnBack, &ShareManager::OnClickBack);
        Connect(m_form->btnEmail, &ShareManager::OnClickEmail);
    }

    void Connect(QAbstractButton* button, void (ShareManager::*slot)())
    {
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, this, slot);
    }

    Form* m_form;
    int m_twoPages;
};
