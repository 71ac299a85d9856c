#pragma once

#include <QDialog>

class ComboBoxAccess;

// "Change Listing Type": one listing-type box (0 public, 1 by direct link,
// 2 private) with OK and Cancel.
class VexaUpdateAccessDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VexaUpdateAccessDlg(QWidget* parent = nullptr);

    // Out-of-range values select public.
    void SetAccess(int access);
    int GetAccess() const;
    ComboBoxAccess* AccessBox() const { return m_access; }

private:
    ComboBoxAccess* m_access = nullptr;
};
