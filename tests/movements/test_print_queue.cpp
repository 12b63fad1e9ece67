#include "movements/print_queue.h"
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

struct Caso {
    const char* nome;
    bool aberta;        // the queue accepts jobs when it is asked
    bool pausada;       // it holds the jobs it takes
    bool fechaAntes;    // it refuses jobs from the print on
    bool cancelaDepois; // the job is cancelled after the print
    bool aceita;        // the queue's word before the print
    bool recebeu;       // the print system's word on the job after it
};

// Whatever the painter says (it ends well on a refusing queue), the queue's
// word before the print and the job's state after it tell whether the ticket
// reached the queue. An older job of the same title never passes for it.
TEST_F(PrintQueueTest, TheQueueAndTheJobSayWhetherThePrintWasTaken)
{
    const QString titulo = QStringLiteral("Nº 000123");
    const QList<Caso> casos{
        {"Accepting", true, false, false, false, true, true},
        {"Refusing", false, false, false, false, false, false},
        {"RefusingFromTheSubmissionOn", true, false, true, false, true, false},
        {"HeldOnAPausedQueue", true, true, false, false, true, true},
        {"CancelledAfterTheSubmission", true, true, false, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The queue took a job of the same title before.
        ASSERT_TRUE(cups->setAccepting(kRecusa, true));
        ASSERT_TRUE(imprime(kRecusa, titulo));
        ASSERT_TRUE(cups->setAccepting(kRecusa, c.aberta));
        ASSERT_TRUE(cups->setPaused(kRecusa, c.pausada));

        const PrintQueue fila(QString::fromLatin1(kRecusa));
        EXPECT_EQ(fila.aceitaTrabalhos(), c.aceita);
        if (c.fechaAntes) {
            ASSERT_TRUE(cups->setAccepting(kRecusa, false));
        }
        // Qt's painter ends well whether the queue took the job or not.
        EXPECT_TRUE(imprime(kRecusa, titulo));
        if (c.cancelaDepois) {
            ASSERT_TRUE(cups->cancel(kRecusa, cups->jobs(kRecusa).last().id));
        }
        EXPECT_EQ(fila.trabalhoAceito(titulo), c.recebeu);

        ASSERT_TRUE(cups->setAccepting(kRecusa, false));
        ASSERT_TRUE(cups->setPaused(kRecusa, false));
    }
}

TEST_F(PrintQueueTest, AQueueThatIsNotThereTakesNothing)
{
    const PrintQueue fila(QStringLiteral("fila-que-nao-existe"));
    EXPECT_FALSE(fila.aceitaTrabalhos());
    EXPECT_FALSE(fila.trabalhoAceito(QStringLiteral("Nº 000123")));
}

} // namespace
