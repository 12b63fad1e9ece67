// On a Brazilian desktop the C library's numeric locale stays "C" (what
// libxlsxwriter's printf and the embedded engine write), while QLocale's
// default, for the texts people read, is Brazilian.
#include "core/yard_locale.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(YardLocale, MachineNumbersKeepThePointOnABrazilianDesktop)
{
    // The desktop's whole locale, as the Qt application's constructor takes it.
    ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "the pt_BR.UTF-8 locale is not installed";
    ASSERT_EQ(printed(1250.5), "1250,50") << "the desktop's own numbers";

    useYardLocale(*QCoreApplication::instance());

    EXPECT_EQ(printed(1250.5), "1250.50");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(QLocale().toString(1250.5, 'f', 2), QStringLiteral("1.250,50"));
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d MMM")), QStringLiteral("13 dez."));
}

} // namespace
