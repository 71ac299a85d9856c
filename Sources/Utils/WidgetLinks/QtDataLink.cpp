/*
 * Carries values between one Qt widget and its data-link peers. Construction inspects the widget's
 * meta-object once and stores two bit masks, which decide from then on what is written and heard.
 * Incoming values pass through toWidget and the rounding into the widget and are then forwarded;
 * widget signals refresh the other properties and send the number through fromWidget and the
 * rounding. Two guards stop loops: blocked widget signals during writes, and the busy state while
 * a received value is being handled.
 */
#include "Sources/Utils/WidgetLinks/QtDataLink.h"

#include "Sources/Utils/DataLinks/ValueConversions.h"
#include "Sources/Utils/WidgetLinks/WidgetValues.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QVariant>

namespace vvar {
namespace qt {

namespace {

// indexOfSignal compares normalized signatures, so the text is normalized first; signals inherited
// from base classes are found too.
bool HasSignal(const QMetaObject* meta, const char* signature)
{
    return meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// A property that can be read and written, or an invalid one.
QMetaProperty WritableProperty(const QMetaObject* meta, const char* name)
{
    // The index is -1 for an unknown name. Callers only test isValid(), so a missing property and
    // a read-only one look the same to them.
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return QMetaProperty();
    const QMetaProperty property = meta->property(index);
    return property.isReadable() && property.isWritable() ? property : QMetaProperty();
}

} // namespace

QtDataLink::QtDataLink(QObject* widget, const QtLinkOptions& options)
    : m_widget(widget)
    , m_options(options)
{
    FindProperties();
    FindAndConnectSignals();
}

QtDataLink::~QtDataLink() = default;

void QtDataLink::FindProperties()
{
    const QMetaObject* meta = m_widget->metaObject();
    int mask = 0;
    const QMetaProperty value = WritableProperty(meta, "value");
    if (value.isValid()) {
        // At most one of the two value bits is set. A "value" of another type gets neither and is
        // left alone by the writers.
        if (value.userType() == QMetaType::Int)
            mask |= PropertyBit::IntValue;
        else if (value.userType() == QMetaType::Double)
            mask |= PropertyBit::DoubleValue;
    }
    if (WritableProperty(meta, "title").isValid())
        mask |= PropertyBit::Title;
    if (WritableProperty(meta, "checked").isValid())
        mask |= PropertyBit::Checked;
    if (WritableProperty(meta, "text").isValid())
        mask |= PropertyBit::Text;
    if (WritableProperty(meta, "currentIndex").isValid())
        mask |= PropertyBit::CurrentIndex;
    m_propertyMask = mask & m_options.allowedProperties;
}

void QtDataLink::FindAndConnectSignals()
{
    const QMetaObject* meta = m_widget->metaObject();
    int mask = 0;
    // The double signal wins where a widget has both, so one change is not sent twice. This choice
    // comes before the options narrow the mask: disallowing a value signal does not bring the
    // other one or textChanged back.
    if (HasSignal(meta, "valueChanged(double)"))
        mask |= SignalBit::ValueChangedDouble;
    else if (HasSignal(meta, "valueChanged(int)"))
        mask |= SignalBit::ValueChangedInt;
    if (HasSignal(meta, "toggled(bool)"))
        mask |= SignalBit::Toggled;
    // Spin boxes also announce their text (prefix, suffix and the locale's
    // decimal comma included); read as a number it would overwrite the value
    // just sent, so a widget with a value signal is heard by its value only.
    if (!(mask & (SignalBit::ValueChangedDouble | SignalBit::ValueChangedInt)) &&
        HasSignal(meta, "textChanged(QString)"))
        mask |= SignalBit::TextChanged;
    if (HasSignal(meta, "currentIndexChanged(int)"))
        mask |= SignalBit::CurrentIndexChanged;
    m_signalMask = mask & m_options.allowedSignals;

    // Connected whatever the options allow, because m_widget is a raw pointer and this signal is
    // what clears it. The string-based connects are needed since the widget is known only as a
    // QObject and its signals are found at run time.
    connect(m_widget, SIGNAL(destroyed(QObject*)), this, SLOT(ObjectDestroyed(QObject*)));
    if (m_signalMask & SignalBit::ValueChangedDouble)
        connect(m_widget, SIGNAL(valueChanged(double)), this, SLOT(ValueChangedDouble(double)));
    else if (m_signalMask & SignalBit::ValueChangedInt)
        connect(m_widget, SIGNAL(valueChanged(int)), this, SLOT(ValueChangedInt(int)));
    if (m_signalMask & SignalBit::TextChanged)
        connect(m_widget, SIGNAL(textChanged(QString)), this, SLOT(TextChanged(QString)));
    if (m_signalMask & SignalBit::Toggled)
        connect(m_widget, SIGNAL(toggled(bool)), this, SLOT(Toggled(bool)));
    if (m_signalMask & SignalBit::CurrentIndexChanged)
        connect(m_widget, SIGNAL(currentIndexChanged(int)), this, SLOT(CurrentIndexChanged(int)));
}

double QtDataLink::Rounded(double value) const
{
    return ApplyRounding(value, m_options.rounding);
}

std::string QtDataLink::NumberText(double value) const
{
    // With rounding on, the text has no fraction: 2.7 under Ceil gives "3".
    return m_options.rounding != Rounding::None ? IntegerText(Rounded(value)) : DoubleToText(value);
}

QString QtDataLink::Formatted(const std::string& text) const
{
    const QString number = QString::fromStdString(text);
    // Field width 0 adds no padding: "%1 mm" with "12" gives "12 mm".
    return m_options.format.isEmpty() ? number : m_options.format.arg(number, 0, QLatin1Char(' '));
}

void QtDataLink::WriteNumber(double number, int mask)
{
    // The mapping comes first and the rounding second: 0.256 with a toWidget of x * 100 and Round
    // becomes 25.6, then 26. The properties below are all set from this one result.
    const double v = Rounded(m_options.toWidget(number));
    // Restores the widget's own blocking state afterwards.
    const QSignalBlocker blocker(m_widget);
    if (mask & PropertyBit::DoubleValue)
        m_widget->setProperty("value", v);
    else if (mask & PropertyBit::IntValue)
        m_widget->setProperty("value", CutToInt(v));
    if (mask & (PropertyBit::Title | PropertyBit::Text)) {
        const QString text = Formatted(DoubleToText(v));
        if (mask & PropertyBit::Title)
            m_widget->setProperty("title", text);
        if (mask & PropertyBit::Text)
            m_widget->setProperty("text", text);
    }
    if (mask & PropertyBit::Checked)
        m_widget->setProperty("checked", DoubleToBool(v));
    if (mask & PropertyBit::CurrentIndex)
        m_widget->setProperty("currentIndex", CutToInt(v));
}

void QtDataLink::WriteString(const std::string& text, int mask)
{
    // The incoming text is not shown as it came: it is read as a number, mapped, rounded and
    // written out again. The properties below are derived from this new text, so they agree on the
    // same rounded number.
    const std::string t = NumberText(m_options.toWidget(TextToDouble(text)));
    const QSignalBlocker blocker(m_widget);
    if (mask & PropertyBit::DoubleValue)
        m_widget->setProperty("value", TextToDouble(t));
    else if (mask & PropertyBit::IntValue)
        m_widget->setProperty("value", TextToInt(t));
    if (mask & (PropertyBit::Title | PropertyBit::Text)) {
        const QString formatted = Formatted(t);
        if (mask & PropertyBit::Title)
            m_widget->setProperty("title", formatted);
        if (mask & PropertyBit::Text)
            m_widget->setProperty("text", formatted);
    }
    if (mask & PropertyBit::Checked)
        m_widget->setProperty("checked", TextToBool(t));
    if (mask & PropertyBit::CurrentIndex)
        m_widget->setProperty("currentIndex", TextToInt(t));
}

void QtDataLink::OnBool(const IDataLink* sender, bool value)
{
    // A value coming back while this link is sending is its own echo.
    if (!m_widget || IsBusy())
        return;
    // Must be in place before the write and the forward, so that a value returning through the
    // graph meets the IsBusy() check above.
    BusyScope busy(*this);
    WriteNumber(BoolToDouble(value), m_propertyMask);
    // Peers receive the value as it arrived. The mapping and rounding shape only what this widget
    // shows.
    ForwardBool(sender, value);
}

void QtDataLink::OnDouble(const IDataLink* sender, double value)
{
    if (!m_widget || IsBusy())
        return;
    BusyScope busy(*this);
    WriteNumber(value, m_propertyMask);
    ForwardDouble(sender, value);
}

void QtDataLink::OnString(const IDataLink* sender, const std::string& value)
{
    if (!m_widget || IsBusy())
        return;
    BusyScope busy(*this);
    WriteString(value, m_propertyMask);
    ForwardString(sender, value);
}

void QtDataLink::ValueChangedInt(int value)
{
    if (!m_widget)
        return;
    // 0x3C drops both value bits, so the property that has just changed is not written back;
    // title, text, checked and currentIndex follow it.
    WriteNumber(value, m_propertyMask & 0x3C);
    // Mapped before rounding: 37 with a fromWidget of x / 10 and Floor becomes 3.7 and is sent as
    // 3.
    SendDouble(Rounded(m_options.fromWidget(value)));
}

void QtDataLink::ValueChangedDouble(double value)
{
    if (!m_widget)
        return;
    WriteNumber(value, m_propertyMask & 0x3C);
    SendDouble(Rounded(m_options.fromWidget(value)));
}

void QtDataLink::TextChanged(const QString& text)
{
    if (!m_widget)
        return;
    const std::string bytes = text.toStdString();
    // 0x37 drops the Text bit, so the text being typed is not reformatted under the user's cursor.
    WriteString(bytes, m_propertyMask & 0x37);
    // Peers get the number's text, not the characters typed.
    SendString(NumberText(m_options.fromWidget(TextToDouble(bytes))));
}

void QtDataLink::Toggled(bool checked)
{
    if (!m_widget)
        return;
    const double number = BoolToDouble(checked);
    // 0x2F drops the Checked bit, the property this signal reports.
    WriteNumber(number, m_propertyMask & 0x2F);
    // The state passes through fromWidget as a number, so a mapping can invert it before it is
    // turned back into a bool.
    SendBool(DoubleToBool(Rounded(m_options.fromWidget(number))));
}

void QtDataLink::CurrentIndexChanged(int index)
{
    if (!m_widget)
        return;
    // 0x1F drops the CurrentIndex bit and keeps the rest.
    WriteNumber(index, m_propertyMask & 0x1F);
    SendDouble(Rounded(m_options.fromWidget(index)));
}

void QtDataLink::ObjectDestroyed(QObject*)
{
    // Cleared before leaving the graph: from here on the null checks in the handlers turn away any
    // value that still arrives. QObject emits destroyed() from its own destructor, when the widget
    // part is already gone, so no property may be touched here.
    m_widget = nullptr;
    DisconnectAll();
}

} // namespace qt
} // namespace vvar
