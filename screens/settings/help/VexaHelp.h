#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The help dialog: where to write for help and the web site, as links the
// system opens, and Close.
class VexaHelp : public QDialog
{
    Q_OBJECT
public:
    explicit VexaHelp(QWidget* parent);
    ~VexaHelp() override;

    QLabel* HelpLabel() const { return m_help; }
    QPushButton* CloseButton() const { return m_close; }

private:
    QLabel* m_help;
    QPushButton* m_close;
};
