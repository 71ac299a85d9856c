#pragma once

class BatchActionsButtonWithMenu;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class QWidget;
class UserTokensView;

// The batch screen's form: the browser pane over the processing list in a
// vertical splitter, the list's action row, and the upload panel below
// (account chooser, upload options, the apply-preset switch). Non-owning
// pointers; the Qt tree owns every object.
class VexaBatchDialogForm
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QSplitter* splitter4MainWidget = nullptr;

    QFrame* frameBrowserMode = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* frCloudLayout = nullptr;

    QFrame* frameBatchMode = nullptr;
    QVBoxLayout* verticalLayout_8 = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frameSearch = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnAddSelected = nullptr;
    QPushButton* btnAddAll = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frameProcessing = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QFrame* frProcessingListLabel = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QLabel* lblProcessingList = nullptr;
    QSpacerItem* horizontalSpacer_4 = nullptr;
    QFrame* frBatchView = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QFrame* frameActions = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QCheckBox* chbCheckAll = nullptr;
    QFrame* frame_3 = nullptr;
    BatchActionsButtonWithMenu* btnActions = nullptr;
    QFrame* frame_4 = nullptr;
    QPushButton* btnRemove = nullptr;
    QFrame* frame_5 = nullptr;
    QPushButton* btnRemoveAll = nullptr;
    QSpacerItem* horizontalSpacer_3 = nullptr;
    QLabel* lblSelectedItems = nullptr;

    QFrame* frBatchButtons = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QFrame* frAccount = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* lblUpload = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QHBoxLayout* layoutButtons = nullptr;
    QBoxLayout* layoutUploadChoices = nullptr;
    UserTokensView* userTokensView = nullptr;
    QFrame* frameUploadOptions = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QCheckBox* chbOverwrite = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QCheckBox* chbEnableZoom = nullptr;
    QCheckBox* chbEnableHDZoom = nullptr;
    QCheckBox* chbApplyPreset = nullptr;
    QSpacerItem* horizontalSpacer_5 = nullptr;

    // Builds the form on the view (1419 x 725) and sets its texts.
    void setupUi(QDialog* view);
    // Texts in the translation context "VexaBatchDialog".
    void retranslateUi(QDialog* view);
};
