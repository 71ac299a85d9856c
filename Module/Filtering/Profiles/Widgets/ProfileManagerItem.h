#pragma once

#include "Module/Filtering/Profiles/Widgets/VexaProfileManagementSpacer.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One preset in the preset manager: a tick box, the name in bold and which
// of the three parameter groups it carries. Its separator belongs to it and
// goes with it.
class ProfileManagerItem : public QFrame
{
    Q_OBJECT
public:
    ProfileManagerItem(bool crop, bool color, bool paintbrush, const QString& name, QWidget* parent = nullptr);
    ~ProfileManagerItem() override;

    bool IsChecked() const;
    QString Name() const { return m_name; }
    bool HasCrop() const { return m_crop; }
    bool HasColor() const { return m_color; }
    bool HasPaintbrush() const { return m_paintbrush; }

    // The labels' natural widths, after adjusting their size.
    int CropLabelWidth() const;
    int ColorLabelWidth() const;
    void SetCropLabelWidth(int width);
    void SetColorLabelWidth(int width);

    void SetSpacerState(int state);
    void SetSpacerVisible(bool visible);
    VexaProfileManagementSpacer* Spacer() const { return m_spacer; }

    QCheckBox* CheckBox() const { return m_checkBox; }
    QLabel* CropLabel() const { return m_cropLabel; }
    QLabel* ColorLabel() const { return m_colorLabel; }
    QLabel* PaintbrushLabel() const { return m_paintbrushLabel; }

signals:
    void StateChanged();

private:
    void OnCheckStateChanged(int state);

    QLabel* m_titleLabel;
    QLabel* m_cropLabel;
    QLabel* m_colorLabel;
    QLabel* m_paintbrushLabel;
    QCheckBox* m_checkBox;
    // Guarded: in the layout it is a child of the list as well, which may
    // delete it first when the dialog goes.
    QPointer<VexaProfileManagementSpacer> m_spacer;
    QHBoxLayout* m_rowLayout;
    QVBoxLayout* m_textColumn;
    QHBoxLayout* m_titleLine;
    QHBoxLayout* m_paramsLine;
    QString m_name;
    bool m_crop;
    bool m_color;
    bool m_paintbrush;
};
