#pragma once

#include "Sources/Utils/DataLinks/BaseDataLink.h"
#include "Sources/Utils/WidgetLinks/QtLinkOptions.h"

#include <QObject>

namespace vvar {
namespace qt {

// Ties one Qt widget to the data-link graph. The properties it may write and
// the change signals it listens to are found on the widget's meta-object and
// narrowed by the options. A change of the widget is written into the
// widget's other properties and sent to the peers; a value from a peer is
// written into the widget with its signals blocked and forwarded. Values
// travel as numbers: texts are read as numbers on the way in and out.
//
// The link has no QObject parent: its owner (a shared pointer) decides its
// life. Once the widget is destroyed the link goes quiet and leaves the
// graph. Everything runs on the GUI thread.
class QtDataLink : public QObject, public BaseDataLink
{
    Q_OBJECT

public:
    // `widget` must not be null; its meta-object is read at once.
    QtDataLink(QObject* widget, const QtLinkOptions& options);
    ~QtDataLink() override;

    void OnBool(const IDataLink* sender, bool value) override;
    void OnDouble(const IDataLink* sender, double value) override;
    void OnString(const IDataLink* sender, const std::string& value) override;

    QObject* Widget() const { return m_widget; }
    int PropertyMask() const { return m_propertyMask; }
    int SignalMask() const { return m_signalMask; }

public slots:
    void ValueChangedInt(int value);
    void ValueChangedDouble(double value);
    void TextChanged(const QString& text);
    void Toggled(bool checked);
    void CurrentIndexChanged(int index);
    void ObjectDestroyed(QObject* object);

private:
    void FindProperties();
    void FindAndConnectSignals();
    double Rounded(double value) const;
    // The text sent for, and written from, a number read out of a text.
    std::string NumberText(double value) const;
    QString Formatted(const std::string& text) const;
    void WriteNumber(double number, int mask);
    void WriteString(const std::string& text, int mask);

    QObject* m_widget;
    int m_propertyMask = 0;
    int m_signalMask = 0;
    QtLinkOptions m_options;
};

} // namespace qt
} // namespace vvar
