#pragma once

#include "widgets/calendar/DateTextFormatter.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

// A "yyyy.MM.dd" date field that formats what is typed and pops up a
// calendar from the button beside it.
class VexaCalendarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VexaCalendarWidget(QWidget* parent = nullptr);
    ~VexaCalendarWidget() override;

    // Today for an empty field; an invalid date for a text that is no date.
    QDate GetDate() const;

    QLineEdit* DateField() const { return m_txtDate; }
    QToolButton* CalendarButton() const { return m_toolBtnCalendar; }
    QCalendarWidget* Calendar() const { return m_calendar.get(); }

public slots:
    // Hides the calendar and shows the date; also the calendar's day click.
    void SetDate(const QDate& date);
    void ShowCalendar();
    void OnTextEdited(const QString& text);
    void OnEditingFinished();

private:
    void BuildForm();
    void ConnectSignals();
    void ApplyStyle();

    // A window of its own (no parent), so it is owned here.
    std::unique_ptr<QCalendarWidget> m_calendar;
    DateTextFormatter m_formatter;
    QLineEdit* m_txtDate = nullptr;
    QToolButton* m_toolBtnCalendar = nullptr;
};
