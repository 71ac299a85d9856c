#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class UserTokensView;

// The upload dialog's form: the account the upload goes to (the client
// token chooser), name, SKU, description, tags (comma separated),
// background colour, listing type, the two zoom switches and the AR switch,
// with Upload and Cancel. Its fields keep what the user typed between runs.
// The children carry object names so that scripted runs can fill them.
class UploadDialogView : public QDialog
{
    Q_OBJECT
public:
    explicit UploadDialogView(QWidget* parent = nullptr);

    UserTokensView* TokensView() const { return m_tokens; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* SkuEdit() const { return m_sku; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QLineEdit* TagsEdit() const { return m_tags; }
    QLineEdit* ColorEdit() const { return m_color; }
    QComboBox* AccessBox() const { return m_access; }
    QCheckBox* ZoomBox() const { return m_zoom; }
    QCheckBox* HdZoomBox() const { return m_hdZoom; }
    QCheckBox* ArBox() const { return m_ar; }

    // The tag field as a list: split at commas, trimmed, empty entries left out.
    QStringList Tags() const;
    void SetTags(const QStringList& tags);

private:
    UserTokensView* m_tokens = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_sku = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_tags = nullptr;
    QLineEdit* m_color = nullptr;
    QComboBox* m_access = nullptr;
    QCheckBox* m_zoom = nullptr;
    QCheckBox* m_hdZoom = nullptr;
    QCheckBox* m_ar = nullptr;
};
