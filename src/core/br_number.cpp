#include "core/br_number.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QString formatNumberBr(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 16);
    if (!std::isfinite(value))
        return QString::number(value);

    // QString::number always writes C digits and rounds a tie away from zero,
    // as the money displays always have; only the separators are ours.
    const QString plain = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    const QString fraction = point < 0 ? QString() : plain.mid(point + 1);

    QString text;
    text.reserve(plain.size() + plain.size() / 3 + 2);
    const bool allZero = std::all_of(plain.cbegin(), plain.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (value < 0 && !allZero)
        text += u'-';
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += u'.';
        text += whole[i];
    }
    if (!fraction.isEmpty())
        text += u',' + fraction;
    return text;
}

QString formatMoney(double value)
{
    return formatNumberBr(value, 2);
}

QString formatWeight(double value)
{
    return formatNumberBr(value, 0);
}

double parseNumberBr(const QString& text, bool* ok)
{
    // Blanks around the number are ignored, as the program has always trimmed
    // them; inside it only digits, one comma and an exponent are allowed.
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?$)"));
    QString number = text.trimmed();
    bool good = pattern.match(number).hasMatch();
    double value = 0;
    if (good) {
        number.replace(u',', u'.');
        value = QLocale::c().toDouble(number, &good);
        if (!good || !std::isfinite(value)) {
            good = false;
            value = 0;
        }
    }
    if (ok)
        *ok = good;
    return value;
}

double parseGroupedBr(const QString& text, bool* ok)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?(([0-9]{1,3}(\.[0-9]{3})+|[0-9]+)(,[0-9]*)?|,[0-9]+)$)"));
    const QString number = text.trimmed();
    if (!pattern.match(number).hasMatch()) {
        if (ok)
            *ok = false;
        return 0;
    }
    return parseNumberBr(QString(number).remove(u'.'), ok);
}

double parseMoneyBr(const QString& text, bool* ok)
{
    QString number = text;
    number.remove(u'.');
    return parseNumberBr(number, ok);
}
