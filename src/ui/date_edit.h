#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

// Dates as the operator types and reads them: "dd/mm/yyyy".
// An empty or unreadable text gives an invalid date; one or two digits are
// read for the day and the month, four for the year.
QDate dateFromBrText(const QString& text);
// An invalid date gives the empty text.
QString brDateText(const QDate& date);

// A one-line date field with a calendar button beside it. Unlike QDateEdit it
// may stay empty (an optional birth date), and the operator types into a plain
// edit, so the date masks can be put on lineEdit(). The widget's own object
// name is the field's; the calendar is a popup opened by the button.
class DateEdit : public QWidget {
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

    QString text() const;
    void setText(const QString& text);

    // Invalid when the text is empty or holds no date.
    QDate date() const;
    // An invalid date empties the field.
    void setDate(const QDate& date);
    void clear();

    // The popup calendar, made on first use; nullptr until then.
    QCalendarWidget* calendar() const { return m_calendar; }

public slots:
    void showCalendar();

signals:
    // A date was picked on the calendar (typing does not emit it).
    void dateChosen(const QDate& date);

private:
    void pick(const QDate& date);

    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
