#include "ui/elided_name_combo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// How many characters at the end of an item's text stay whole.
constexpr int kWholeTailRole = Qt::UserRole + 0x51f;

// What the box shows of an item in `room` pixels: the whole text when it
// fits, else the name ending in "…" and the last `wholeTail` characters
// whole.
QString fitted(const QString& text, int wholeTail, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const qsizetype tail = std::clamp<qsizetype>(wholeTail, 0, text.size());
    const QString rest = text.right(tail);
    const QString name = text.left(text.size() - tail);
    return metrics.elidedText(name, Qt::ElideRight, std::max(0, room - metrics.horizontalAdvance(rest))) + rest;
}

} // namespace

void addNamedItem(QComboBox* combo, const QString& name, const QString& rest, const QVariant& data)
{
    combo->addItem(name + rest, data);
    combo->setItemData(combo->count() - 1, static_cast<int>(rest.size()), kWholeTailRole);
}

// As QComboBox paints itself, with the item's text fitted to the field the
// style draws it in (less the pixel the style leaves at each side).
void ElidedNameComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!isEditable()) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        int room = field.width() - 2;
        if (!option.currentIcon.isNull())
            room -= option.iconSize.width() + 4;
        option.currentText = fitted(option.currentText, currentData(kWholeTailRole).toInt(), option.fontMetrics, room);
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
