#include "ui/message_line.h"
#include "core/timings.h"

#include "ui/hourglass.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

MessageLine::MessageLine(QLabel* label, QTimer* timer, QObject* parent)
    : QObject(parent)
    , m_label(label)
    , m_timer(timer)
{
    m_label->setTextFormat(Qt::PlainText);
    // The line keeps its room whether it shows a message or not, and a long
    // message never takes room from the controls beside it: nothing of the
    // window moves when a message comes or goes (a click meant for one
    // button must not land on its neighbour). A text longer than the line
    // is cut at its end and read whole in the line's tooltip.
    QSizePolicy policy = m_label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setRetainSizeWhenHidden(true);
    m_label->setSizePolicy(policy);
    m_timer->setSingleShot(true);
    m_timer->setInterval(timings().messageLineMs);
    m_timer->stop();
    connect(m_timer, &QTimer::timeout, this, &MessageLine::onTimeout);
}

void MessageLine::keepRoomFor(const QStringList& messages)
{
    // Measured in the line's own font as a message sets it (never bold).
    QFont font = m_label->font();
    font.setBold(false);
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& message : messages)
        widest = std::max(widest, metrics.horizontalAdvance(message));
    const int margins = m_label->contentsMargins().left() + m_label->contentsMargins().right() + 2 * m_label->margin();
    m_label->setMinimumWidth(std::max(m_label->minimumWidth(), static_cast<int>(std::ceil(widest)) + margins));
}

void MessageLine::wrapOver(int lines)
{
    m_label->setWordWrap(true);
    const int margins = m_label->contentsMargins().top() + m_label->contentsMargins().bottom() + 2 * m_label->margin();
    m_label->setMinimumHeight(lines * QFontMetrics(m_label->font()).lineSpacing() + margins);
}

void MessageLine::apply(const QString& text, const QColor& color)
{
    m_label->setText(text);
    m_label->setToolTip(text);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setBold(false);
    m_label->setFont(font);
}

void MessageLine::show(const QString& text, const QColor& color)
{
    apply(text, color);
    m_label->setVisible(true);
    m_timer->stop();
    m_timer->setInterval(timings().messageLineMs);
    m_timer->start();
}

void MessageLine::clear()
{
    m_timer->stop();
    if (m_notice.isEmpty()) {
        m_label->clear();
        m_label->setToolTip(QString());
        m_label->setVisible(false);
    } else {
        apply(m_notice, m_noticeColor);
        m_label->setVisible(true);
    }
}

void MessageLine::onTimeout()
{
    clear();
    emit expired();
}

void MessageLine::setStandingNotice(const QString& text, const QColor& color)
{
    m_notice = text;
    m_noticeColor = color;
    if (!m_timer->isActive())
        clear();
}

void MessageLine::clearStandingNotice()
{
    m_notice.clear();
    if (!m_timer->isActive())
        clear();
}

void runShowingErrorsOn(MessageLine& line, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        line.showError(currentExceptionText());
    }
}

QString MessageLine::text() const
{
    return m_label->text();
}

QColor MessageLine::color() const
{
    return m_label->palette().color(QPalette::WindowText);
}

bool MessageLine::isShown() const
{
    return !m_label->isHidden() && !m_label->text().isEmpty();
}
