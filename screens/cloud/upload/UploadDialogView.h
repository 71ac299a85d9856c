/*
 * Declares a dialog that shows and collects upload data but leaves decisions to a delegate it does
 * not own. A caller constructs it, picks one of the two modes, fills the fields through the
 * setters and runs it, then reads the getters. The pointers to controls belong to the Qt parent
 * tree and live as long as the dialog. Heavier widget classes are only forward-declared, so
 * accessors that convert between them are defined in the source file.
 */
#pragma once

#include "widgets/dialogs/IVexaDialogScrollArea.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class BarCodeLineEdit;
class ColorWidget;
class ComboBoxAccess;
class IUploadDialogViewDelegate;
class IUserTokensView;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ToggleButton;
class UserTokensView;
namespace fieldvalidation {
class Validator;
}

// The upload dialog's form, in upload mode (a new model or 3D View) or in
// update mode (the information of a model in the cloud). It owns no data:
// the presenter fills it, hears of the user's actions through the delegate
// and reads the controls back.
class UploadDialogView : public IVexaDialogScrollArea
{
    Q_OBJECT
public:
    // The view keeps only a weak reference, so the caller must hold the shared pointer for as long
    // as it wants to hear of actions.
    UploadDialogView(const std::shared_ptr<IUploadDialogViewDelegate>& delegate, QWidget* parent = nullptr);
    ~UploadDialogView() override;

    // Does nothing on purpose of the class: the window title is set by BuildForm and then by the
    // chosen mode.
    void SetDefaultTitle() override {}
    void ApplyStyle() override;
    void FitToScreen() override;

    void ShowUploadMode(bool is3DView);
    void ShowUpdateMode(bool backgroundImageEditable);
    // Sets the zoom switch as well as the HD box, so call it before the user has made a choice, or
    // that choice is overwritten.
    void SetZoomState(bool zoomAllowed, bool hdChecked);

    QString GetTitle() const;
    void SetTitle(const QString& title);
    QString GetSku() const;
    void SetSku(const QString& sku);
    QString GetDescription() const;
    void SetDescription(const QString& description);
    QString GetTagsText() const;
    void SetTags(const QStringList& tags);
    // For splitting the text of GetTagsText with the same divider that SetTags joins with.
    QString GetTagDivider() const { return m_tagDivider; }
    int GetAccess() const;
    void SetAccess(int access);
    QString GetBackgroundColorName() const;
    void SetBackgroundColor(const QColor& color);
    void ChooseBackgroundColor();
    bool IsZoomOn() const;
    bool IsHDZoomChecked() const;
    void SetHDZoomChecked(bool checked);
    QSize GetPreviewSize() const;
    void ShowBackgroundPreview(const QImage& image);
    // Removes the picture and returns to the empty state, while ShowEmptyBackground leaves the
    // picture's brush alone.
    void ClearBackgroundPreview();
    void ShowEmptyBackground();
    IUserTokensView* TokensView() const;

    // For scripted runs and tests.
    UserTokensView* TokensWidget() const { return m_tokens; }
    QLineEdit* TitleEdit() const;
    QLineEdit* SkuEdit() const;
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QLabel* RemainingLabel() const { return m_remaining; }
    QLineEdit* TagsEdit() const { return m_tags; }
    ComboBoxAccess* AccessBox() const { return m_access; }
    ColorWidget* ColorRow() const { return m_colorRow; }
    ToggleButton* ZoomSwitch() const { return m_zoom; }
    QCheckBox* HdZoomBox() const { return m_hdZoom; }
    QPushButton* UploadButton() const { return m_upload; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* AdvancedButton() const { return m_advanced; }
    QPushButton* UploadImageButton() const { return m_uploadImage; }
    QPushButton* RemoveImageButton() const { return m_removeImage; }
    QLabel* BackgroundHint() const { return m_backHint; }
    QWidget* BackgroundPreview() const { return m_preview; }
    QFrame* BackImageBlock() const { return m_backImage; }
    QFrame* BackColorBlock() const { return m_backColor; }
    QFrame* ZoomBlock() const { return m_zoomOptions; }
    QFrame* AccountBlock() const { return m_account; }
    QLabel* ModelTitleLabel() const { return m_modelTitleLabel; }
    // Whether the colour block sits beside the tags.
    bool ColorBesideTags() const;
    fieldvalidation::Validator* Validator() const { return m_validator.get(); }
    // An int used as a flag: 1 after ShowUpdateMode, 0 otherwise.
    int IsUpdateMode() const { return m_updateMode; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void InitControls();
    void ConnectSignals();
    void OnUploadButton();
    void OnDescriptionChanged();
    void OnTagsEditingFinished();
    void OnSkuEditingFinished();
    // The colour block beside the tags in place of the zoom block.
    void MoveColorBesideTags();
    // The body is in the source file, which is enough because this private template is used only
    // there.
    template <typename Call>
    void Notify(Call call);

    std::weak_ptr<IUploadDialogViewDelegate> m_delegate;
    // As a member it is destroyed before the base class deletes the child widgets, so the fields
    // registered with it still exist at that moment.
    std::unique_ptr<fieldvalidation::Validator> m_validator;
    // Character 44 is the comma, the divider that the tip under the tags field tells the user to
    // type.
    const QString m_tagDivider = QString(QChar(44));
    int m_updateMode = 0;
    // Preferred sizes, one for each combination of mode and visible blocks; a mode method may set
    // one and then replace it with a smaller one.
    const QSize m_modelUploadSize{720, 1100};
    const QSize m_updateSize{720, 900};
    const QSize m_viewUploadSize{720, 900};
    const QSize m_updateNoPictureSize{720, 700};

    QLabel* m_titleLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLabel* m_modelTitleLabel = nullptr;
    BarCodeLineEdit* m_title = nullptr;
    BarCodeLineEdit* m_sku = nullptr;
    ComboBoxAccess* m_access = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_remaining = nullptr;
    QLabel* m_tagsLabel = nullptr;
    QLineEdit* m_tags = nullptr;
    // Holds either the zoom block or, after MoveColorBesideTags, the colour block.
    QVBoxLayout* m_zoomLayout = nullptr;
    QFrame* m_zoomOptions = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QWidget* m_zoomRow = nullptr;
    ToggleButton* m_zoom = nullptr;
    QCheckBox* m_hdZoom = nullptr;
    QFrame* m_backImage = nullptr;
    QFrame* m_previewPanel = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_backHint = nullptr;
    QPushButton* m_uploadImage = nullptr;
    QPushButton* m_removeImage = nullptr;
    QFrame* m_backColor = nullptr;
    QLabel* m_colorLabel = nullptr;
    QFrame* m_chooseColor = nullptr;
    // Created in InitControls rather than BuildForm, so it is still null while the rest of the
    // form is being built.
    ColorWidget* m_colorRow = nullptr;
    QFrame* m_account = nullptr;
    UserTokensView* m_tokens = nullptr;
    QFrame* m_content = nullptr;
    QFrame* m_buttons = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_upload = nullptr;
    QPushButton* m_cancel = nullptr;
};
