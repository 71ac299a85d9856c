#pragma once

#include "screens/settings/items/SettingsItemForm.h"

#include <QFrame>

// The kinds of settings rows, in the screen's order.
enum SettingsItemType : int
{
    AccountDetails = 0,
    DataFolders = 1,
    ChangePassword = 2,
    PresetManager = 3,
    ProxySettings = 4,
    Manual = 5,
    Acknowledgements = 6,
    PersonalData = 7,
    LockedFiles = 8,
    ShootingEvents = 9,
    RemoveAccount = 10,
};

// One clickable row of the settings screen: icon, title, description and
// an action button whose click the screen handles. Only the proxy row acts
// itself: after the screen's proxy dialog it shows the state just chosen.
class VexaSettingsItem : public QFrame
{
    Q_OBJECT
public:
    VexaSettingsItem(int kind, QWidget* parent = nullptr);
    ~VexaSettingsItem() override;

    int Kind() const { return m_kind; }
    const SettingsItemForm& Form() const { return m_ui; }

    // Texts and icon of the kind in the current language; idle look.
    void Retranslate();

signals:
    void SignalAction();

public slots:
    void LocalAction();

protected:
    bool event(QEvent* event) override;

private:
    void UpdateProxyRow();
    void SetIdleStyle();
    void Fill(const char* title, const char* description, const char* button, const char* icon);

    SettingsItemForm m_ui;
    int m_kind;
};
