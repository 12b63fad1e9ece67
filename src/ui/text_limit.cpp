/*
 * Stores the limit as a dynamic property on the widget that holds the text and reads it back from
 * that same widget.
 */
#include "ui/text_limit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kLimitProperty = "qlx_text_limit";

// The widget that holds the text: an editable combo's own line edit.
QWidget* holder(QWidget* edit)
{
    if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit())
        return combo->lineEdit();
    return edit;
}

} // namespace

void setTextLimit(QWidget* edit, int characters)
{
    if (edit)
        holder(edit)->setProperty(kLimitProperty, characters);
}

int textLimit(const QWidget* edit)
{
    if (!edit)
        return 0;
    if (const auto* combo = qobject_cast<const QComboBox*>(edit); combo && combo->lineEdit())
        edit = combo->lineEdit();
    return edit->property(kLimitProperty).toInt();
}

bool goesPastTextLimit(const QWidget* edit, qsizetype before, qsizetype after)
{
    const int limit = textLimit(edit);
    // Shortening stays allowed: with a limit of 10, going from 12 to 11 characters passes, while
    // going from 10 to 11 is refused.
    return limit > 0 && after > limit && after > before;
}

QString composedText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}
