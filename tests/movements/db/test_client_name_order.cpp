// Clients come by name in the order a Brazilian reads it, blind to case and
// accents, wherever a movement's client is chosen or shown in a list: the
// picker's drop-down and its F3 list, the new entry's clients of a vehicle,
// and the latest entries sorted by client.
#include "movements/client_picker.h"
#include "movements/new_entry.h"
#include "movements/u_fut.h"
#include "support/brazilian_names.h"
#include "support/test_database.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every client with the same phone, which the picker's search matches, and
// linked to vehicle 5, which has a finished movement for each of them.
class ClientNameOrder : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeClientNames(*db);
        db->exec(QStringLiteral("DELETE FROM CLIFOR_FONE"));
        db->exec(QStringLiteral("DELETE FROM VEICULOCLI_CLIFOR"));
        db->exec(QStringLiteral("DELETE FROM MOVTOCAR"));
        db->exec(QStringLiteral("INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE) "
                                "SELECT ID_CLIFOR, ID_CLIFOR, '(19) 3232-0000' FROM CLIFOR"));
        db->exec(QStringLiteral("INSERT INTO VEICULOCLI_CLIFOR (ID_VEICULOCLI_CLIFOR, ID_VEICULOCLI, ID_CLIFOR) "
                                "SELECT ID_CLIFOR, 5, ID_CLIFOR FROM CLIFOR"));
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
                                "DT_SAIDA, OP_STATUSMOV, OP_STATUS, TP_MOVTOCAR) SELECT 1, ID_CLIFOR, 5, "
                                "TIMESTAMP '2024-06-30 08:00:00', TIMESTAMP '2024-06-30 09:00:00', 1, 1, 0 FROM CLIFOR"));
    }
};

TEST_F(ClientNameOrder, ThePickersDropDownAndItsF3List)
{
    for (SeletorCliente::Modo modo : {SeletorCliente::Modo::NovaEntrada, SeletorCliente::Modo::Relatorio}) {
        QStringList dropDown;
        for (const SeletorCliente::dadosSgCliFor& r : SeletorCliente::pesquisa(*tdm, modo, QStringLiteral("3232")))
            dropDown.append(r.nome);
        EXPECT_EQ(inOrder(dropDown), inOrder(namesInBrazilianOrder()));
        QStringList f3;
        for (const SeletorCliente::LinhaLista& r : SeletorCliente::listaCompleta(*tdm, modo))
            f3.append(r.nome);
        EXPECT_EQ(inOrder(f3), inOrder(namesInBrazilianOrder()));
    }
}

TEST_F(ClientNameOrder, TheNewEntrysClientsOfTheVehicle)
{
    QStringList names;
    for (const NovaEntrada::dados_clis& r : NovaEntrada::clientesDoVeiculo(*tdm, 5))
        names.append(r.nome);
    EXPECT_EQ(inOrder(names.mid(0, namesInBrazilianOrder().size())), inOrder(namesInBrazilianOrder()));
}

TEST_F(ClientNameOrder, TheLatestEntriesByClientBothWays)
{
    TfUT w;
    w.load_sg1(0, 1, 1, false);
    const auto clients = [&w] {
        QStringList names;
        for (int r = 0; r < w.sg1->rowCount(); ++r)
            names.append(w.sg1->item(r, 2)->text());
        return names;
    };
    w.sg1HeaderClick(2);
    ASSERT_EQ(w.sentido_ordem, QStringLiteral("ASC"));
    EXPECT_EQ(inOrder(clients()), inOrder(namesInBrazilianOrder()));
    w.sg1HeaderClick(2);
    ASSERT_EQ(w.sentido_ordem, QStringLiteral("DESC"));
    QStringList down = namesInBrazilianOrder();
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(inOrder(clients()), inOrder(down));
}

} // namespace
