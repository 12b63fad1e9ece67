/*
 * A date field made of a line edit and a calendar button, with the text conversions it uses. The
 * edit's text is the only state: date() parses it on each call and setDate() writes it, so typed
 * and picked dates take the same path. The calendar popup is built on the first click and then
 * reused; a pick closes it, fills the edit and emits dateChosen.
 */
#include "ui/date_edit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

QDate dateFromBrText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // QDate rejects an impossible day or month, so a day 31 in a thirty-day month matches the
    // pattern but gives an invalid date.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QString brDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_button->setObjectName(QStringLiteral("btn_calendario"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Calendário"));
    // The button takes no focus, so Tab moves past it and focus stays in the edit.
    m_button->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
}

QString DateEdit::text() const
{
    return m_edit->text();
}

void DateEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

QDate DateEdit::date() const
{
    return dateFromBrText(m_edit->text());
}

void DateEdit::setDate(const QDate& date)
{
    m_edit->setText(brDateText(date));
}

void DateEdit::clear()
{
    m_edit->clear();
}

void DateEdit::showCalendar()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("pn_calendario"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendario"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
    }
    // An empty field opens the calendar on today.
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    // Opens just under the field's left edge, in global coordinates because the popup is a
    // top-level window.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::pick(const QDate& date)
{
    if (m_popup)
        m_popup->hide();
    setDate(date);
    // Focus goes back to the edit with its text selected, so the next typing replaces the picked
    // date.
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
    emit dateChosen(date);
}
