#include "support/cups_standin.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

constexpr const char* kAceita = CupsStandIn::kAceita;
constexpr const char* kRecusa = CupsStandIn::kRecusa;

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cups->failure().isEmpty()) << cups->failure().toStdString(); }

    // One page titled `titulo` printed by Qt on the queue, as the program
    // prints: true when the painter began and ended well.
    static bool imprime(const char* fila, const QString& titulo)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(QString::fromLatin1(fila));
        printer.setDocName(titulo);
        QPainter p;
        if (!p.begin(&printer))
            return false;
        p.drawText(QPointF(100, 100), titulo);
        return p.end();
    }

    CupsStandIn* cups = &CupsStandIn::shared();
};

// The printers Qt offers are those of the suite's own server, its default
// queue included, and a page Qt prints is a job of that server.
TEST_F(PrintQueueTest, QtPrintsThroughTheSuitesOwnServer)
{
    EXPECT_EQ(qEnvironmentVariable("CUPS_SERVER"), CupsStandIn::socket());
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), QString::fromLatin1(kAceita));
    const QStringList nomes = QPrinterInfo::availablePrinterNames();
    EXPECT_TRUE(nomes.contains(QString::fromLatin1(kAceita))) << nomes.join(u',').toStdString();
    EXPECT_TRUE(nomes.contains(QString::fromLatin1(kRecusa))) << nomes.join(u',').toStdString();

    const QString titulo = QStringLiteral("Nº 000042 página de teste");
    ASSERT_TRUE(imprime(kAceita, titulo));
    const QList<CupsStandIn::Job> jobs = cups->jobs(kAceita);
    ASSERT_FALSE(jobs.isEmpty());
    EXPECT_EQ(jobs.last().title, titulo);
}

} // namespace
