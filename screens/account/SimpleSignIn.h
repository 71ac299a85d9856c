#pragma once

#include <QDialog>

class QPushButton;

// The booth's quick sign-in dialog. For now it offers to go on without an
// account: "Skip" accepts, closing rejects. Exec answers 1 accepted, 0 not.
class SimpleSignIn : public QDialog
{
    Q_OBJECT
public:
    explicit SimpleSignIn(QWidget* parent = nullptr);

    QPushButton* SkipButton() const { return m_skip; }

private:
    QPushButton* m_skip = nullptr;
};
