#include "ui/edit_width.h"

#include "ui/column_width.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// QLineEdit keeps this much room between its contents rectangle and the text
// on either side.
constexpr int kHorizontalMargin = 2;

// What the edit's style takes around the contents for a given width: the
// frame, and whatever the style adds.
int frameWidth(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    constexpr int probe = 200;
    option.rect = QRect(0, 0, probe, edit.height());
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return probe - edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width();
}

} // namespace

int lineEditWidthFor(const QLineEdit& edit, const QString& text)
{
    const QFontMetrics metrics(edit.font());
    const QString widest = withWidestFigures(metrics, text);
    // As the edit lays its text out: the advance rounded, one pixel for the
    // caret, and room for the glyphs that overhang their advance.
    const int overhang = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(edit.font()).horizontalAdvance(widest))) + 1;
    const QMargins margins = edit.textMargins();
    return textWidth + overhang + margins.left() + margins.right() + 2 * kHorizontalMargin + frameWidth(edit);
}

void fitLineEditTo(QLineEdit* edit, const QString& largest)
{
    const int width = lineEditWidthFor(*edit, largest);
    if (edit->maximumWidth() < width)
        edit->setMaximumWidth(width);
    if (edit->minimumWidth() < width)
        edit->setMinimumWidth(width);
}

void setTextFromStart(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}
