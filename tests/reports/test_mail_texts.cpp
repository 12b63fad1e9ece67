/*
 * Checks the mail text helpers against fixed strings: settings validation, the period text and its
 * placeholder, the confirmation prompt and each stage's progress text. complete() fills every
 * setting except the copy field and is the base each case changes.
 */
#include "reports/mail_texts.h"

#include <gtest/gtest.h>

namespace {

MailSettings complete()
{
    return {QStringLiteral("smtp.patio.test"), QStringLiteral("587"), QStringLiteral("balanca@patio.test"),
            QStringLiteral("segredo"), QStringLiteral("Balança"), QStringLiteral("ana@cliente.test"),
            QString(), QStringLiteral("Movimento {PERIODO}"), QStringLiteral("<p>{PERIODO}</p>")};
}

TEST(MailTexts, SettingsChecks)
{
    EXPECT_EQ(mailSettingsError(complete(), true), QString()); // only sorCC blank: goes on
    MailSettings noBody = complete();
    noBody.body = QStringLiteral("   ");
    // A body of spaces counts as empty. Without a web connection, that message wins over missing
    // data, so the connection is checked first.
    EXPECT_EQ(mailSettingsError(noBody, true), QStringLiteral("DEFINA OS DADOS PARA ENVIO DE EMAIL"));
    EXPECT_EQ(mailSettingsError(noBody, false), QStringLiteral("SEM CONEXÃO WEB"));
    EXPECT_EQ(mailSettingsError(complete(), false), QStringLiteral("SEM CONEXÃO WEB"));
}

TEST(MailTexts, PeriodTextAndItsPlaceholder)
{
    EXPECT_EQ(periodText(QDate(2026, 3, 5), QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    // A single day prints once; a range joins its ends with " a ". withPeriod replaces every
    // occurrence of the placeholder.
    EXPECT_EQ(periodText(QDate(2026, 3, 1), QDate(2026, 3, 31)), QStringLiteral("01/03/2026 a 31/03/2026"));
    EXPECT_EQ(withPeriod(QStringLiteral("Mov {PERIODO} ({PERIODO})"), QStringLiteral("05/03/2026")),
              QStringLiteral("Mov 05/03/2026 (05/03/2026)"));
}

TEST(MailTexts, ConfirmationListsTickedAddressesThenTheCopy)
{
    EXPECT_EQ(sendConfirmationText({QStringLiteral("a@x.test"), QStringLiteral("b@x.test")}, QStringLiteral("c@x.test")),
              QStringLiteral("Confirma o envio do arquivo para o(s) email(s) abaixo?\r\ra@x.test\rb@x.test\rc@x.test\r"));
    EXPECT_EQ(sendConfirmationText({QStringLiteral("a@x.test")}, QString()),
              QStringLiteral("Confirma o envio do arquivo para o(s) email(s) abaixo?\r\ra@x.test\r"));
}

TEST(MailTexts, EveryStageHasItsText)
{
    EXPECT_EQ(stageText(SmtpStage::Recipients), QStringLiteral("PROCESSANDO LISTA DE DESTINATÁRIOS ..."));
    // Covers all seven stages, so a new stage must be added here to be checked.
    for (SmtpStage s : {SmtpStage::Start, SmtpStage::Headers, SmtpStage::Login, SmtpStage::Sending,
                        SmtpStage::Recipients, SmtpStage::Data, SmtpStage::Logout})
        EXPECT_FALSE(stageText(s).isEmpty());
}

} // namespace
