#include "movements/new_entry.h"
#include "movements/service_choice.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using NovaEntrada::ResultadoPlaca;

// Demo yard: ABC-1234 (1), BRA-2E19 (2) and DEF-5678 (3) are in the yard;
// QWE-4R21 (4, Maria, a person, a car) and RST-3C45 (6, Reformas & Cia, a
// company, a "Toco" truck) are out; MNO-9012 (5) has two clients; XYZ-7H88
// (7) is inactive.
class NewEntry : public StationTest {
protected:
    int contaMovimentos() const { return db->scalar(QStringLiteral("SELECT COUNT(1) FROM MOVTOCAR")).toInt(); }

    // A finished movement of this month with one service row.
    void movimentoDoMes(int cliente, int veiculo, int servico, const char* quantidade, int status)
    {
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, "
                                "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES (1, %1, %2, CURRENT_TIMESTAMP, "
                                "CURRENT_TIMESTAMP, 1, %3, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)")
                     .arg(cliente)
                     .arg(veiculo)
                     .arg(status));
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
                                "SELECT MAX(ID_MOVTOCAR_L), %1, 1, %2, 0 FROM MOVTOCAR")
                     .arg(servico)
                     .arg(QLatin1String(quantidade)));
    }

    QList<int> ids(const EscolhaServico::Lista& l) const
    {
        QList<int> r;
        for (const auto& s : l.servicos)
            r.append(s.id);
        return r;
    }
};

TEST_F(NewEntry, PlateSearchAnswers)
{
    struct Caso {
        const char* placa;
        ResultadoPlaca resultado;
        int id;
    };
    db->exec(QStringLiteral("UPDATE VEICULOCLI SET OP_STATUS = 0 WHERE ID_VEICULOCLI = 3"));
    for (const Caso& c :
         {Caso{"RST-3C45", ResultadoPlaca::Encontrado, 6}, Caso{"ABC-1234", ResultadoPlaca::NoPatio, 1},
          Caso{"XYZ-7H88", ResultadoPlaca::Inativo, 7}, Caso{"DEF-5678", ResultadoPlaca::Inativo, 3},
          Caso{"ZZZ-0000", ResultadoPlaca::NaoCadastrada, 0}, Caso{"ABC-123", ResultadoPlaca::Incorreta, 0},
          Caso{"abc-1234", ResultadoPlaca::NoPatio, 1}, Caso{" rst-3c45 ", ResultadoPlaca::Encontrado, 6}}) {
        const NovaEntrada::BuscaPlaca b = NovaEntrada::buscaPlaca(*tdm, QString::fromLatin1(c.placa));
        EXPECT_EQ(b.resultado, c.resultado) << c.placa;
        EXPECT_EQ(b.idVeiculo, c.id) << c.placa;
    }
    EXPECT_EQ(NovaEntrada::textoErroPlaca(ResultadoPlaca::Inativo), QStringLiteral("ERRO!! VEÍCULO INATIVO"));
}

TEST_F(NewEntry, ClientsOfTheVehicleEndWithTheOtherClientRow)
{
    const auto um = NovaEntrada::clientesDoVeiculo(*tdm, 6);
    ASSERT_EQ(um.size(), 2);
    EXPECT_EQ(um[0].id, 6);
    EXPECT_EQ(um[0].nome, QStringLiteral("Reformas & Cia"));
    EXPECT_EQ(um[0].dica, QStringLiteral("Nome: Reformas & Cia Materiais de Construção Ltda [PJ]\r\nTelefone: %1\r\nCNPJ: 39.051.762/0001-52")
                              .arg(db->scalar(QStringLiteral("SELECT FIRST 1 NR_TELEFONE FROM CLIFOR_FONE WHERE ID_CLIFOR = 6 "
                                                             "ORDER BY ID_CLIFOR_FONE"))));
    EXPECT_EQ(um[1].id, 0);
    EXPECT_EQ(um[1].nome, QStringLiteral("Selecionar outro"));

    const auto dois = NovaEntrada::clientesDoVeiculo(*tdm, 5);
    ASSERT_EQ(dois.size(), 3);
    EXPECT_EQ(dois[0].nome, QStringLiteral("Caçambas São Jorge"));
    EXPECT_EQ(dois[1].nome, QStringLiteral("Horizonte Azul"));

    const auto nenhum = NovaEntrada::clientesDoVeiculo(*tdm, 7);
    ASSERT_EQ(nenhum.size(), 1);
    EXPECT_EQ(nenhum[0].nome, QStringLiteral("Selecionar cliente"));
}

// The new movement and its three children, the price of the client's own table.
TEST_F(NewEntry, WritesTheMovementAndItsRows)
{
    struct Caso {
        int cliente, veiculo, servico;
        const char* preco;
    };
    // Maria is a person (table 2: 95); Horizonte Azul a company (table 1: 380).
    for (const Caso& c : {Caso{3, 4, 5, "95"}, Caso{4, 5, 1, "380"}}) {
        const int id = NovaEntrada::criaEntrada(*tdm, {c.cliente, c.veiculo, 1.5, c.servico});
        const QString onde = QStringLiteral(" WHERE ID_MOVTOCAR_L = %1").arg(id);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_MOVTOCAR_LPK || ' ' || OP_STATUSMOV || ' ' || OP_STATUS || ' ' || "
                                            "OP_CHANGED_L || ' ' || ID_CLIFOR || ' ' || ID_VEICULOCLI FROM MOVTOCAR")
                             + onde),
                  QStringLiteral("%1 0 1 1 %2 %3").arg(id).arg(c.cliente).arg(c.veiculo));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_FORMAPAGTO || ' ' || CAST(VL_MOVTOCAR_PAGTO AS INTEGER) FROM MOVTOCAR_PAGTO") + onde),
                  QStringLiteral("9 %1").arg(QLatin1String(c.preco)));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_SERVICOCARGA || ' ' || CAST(QT_MOVTO1 AS INTEGER) || ' ' || CAST(QT_MOVTO2 * 10 AS INTEGER) "
                                            "|| ' ' || CAST(VL_MOVTO AS INTEGER) FROM MOVTOCAR_SERVCAR")
                             + onde),
                  QStringLiteral("%1 1 15 %2").arg(c.servico).arg(QLatin1String(c.preco)));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_CLASS_CARGA || ' ' || CAST(PC_DISTRIBUICAO AS INTEGER) FROM MOVTOCAR_CLASS") + onde),
                  QStringLiteral("1 1"));
    }
}

// A client whose own table has no row for the service pays the other table's price.
TEST_F(NewEntry, PriceFallsBackToTheOtherTable)
{
    db->exec(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ID_SERVICOCARGA = 6 AND ID_TABPRECO = 2"));
    const int id = NovaEntrada::criaEntrada(*tdm, {3, 4, 1.0, 6});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(VL_MOVTO AS INTEGER) FROM MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = %1").arg(id)),
              QStringLiteral("70"));
    db->exec(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ID_SERVICOCARGA = 6"));
    const int semPreco = NovaEntrada::criaEntrada(*tdm, {6, 6, 1.0, 6});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(VL_MOVTOCAR_PAGTO AS INTEGER) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1").arg(semPreco)),
              QStringLiteral("0"));
}

// A failure after the movement's insert leaves no movement and no child row.
TEST_F(NewEntry, FailureHalfwayLeavesNothing)
{
    const int antes = contaMovimentos();
    const QString pagamentos = db->scalar(QStringLiteral("SELECT COUNT(1) FROM MOVTOCAR_PAGTO"));
    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_SERVCAR ADD CONSTRAINT CK_TESTE_RECUSA CHECK (QT_MOVTO2 < 0)"));
    EXPECT_ANY_THROW(NovaEntrada::criaEntrada(*tdm, {6, 6, 2.0, 2}));
    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_SERVCAR DROP CONSTRAINT CK_TESTE_RECUSA"));
    EXPECT_EQ(contaMovimentos(), antes);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(1) FROM MOVTOCAR_PAGTO")), pagamentos);
    // The data module works on afterwards.
    EXPECT_GT(NovaEntrada::criaEntrada(*tdm, {6, 6, 2.0, 2}), 0);
    EXPECT_EQ(contaMovimentos(), antes + 1);
}

TEST_F(NewEntry, ServicesOfferedWithTheClientsPrices)
{
    // A company with a "Toco" truck (category 1, class 1).
    const EscolhaServico::Lista empresa = EscolhaServico::load_ps(*tdm, 6, 6, 2.0);
    EXPECT_EQ(ids(empresa), (QList<int>{2, 12}));
    ASSERT_EQ(empresa.servicos.size(), 2);
    EXPECT_EQ(empresa.servicos[0].preco, 320.0);
    EXPECT_TRUE(empresa.mensagem.isEmpty());
    // The same company with a car: every company service.
    EXPECT_EQ(ids(EscolhaServico::load_ps(*tdm, 6, 4, 2.0)), (QList<int>{1, 2, 3, 4, 8, 9, 12}));
    // An inactive service is not offered.
    db->exec(QStringLiteral("UPDATE SERVICOCARGA SET OP_STATUS = 0 WHERE ID_SERVICOCARGA = 12"));
    EXPECT_EQ(ids(EscolhaServico::load_ps(*tdm, 6, 6, 2.0)), (QList<int>{2}));
    // A person pays table 2.
    const EscolhaServico::Lista pessoa = EscolhaServico::load_ps(*tdm, 3, 4, 0.1);
    ASSERT_FALSE(pessoa.servicos.isEmpty());
    EXPECT_EQ(pessoa.servicos[0].id, 5);
    EXPECT_EQ(pessoa.servicos[0].preco, 95.0);
}

// Maria has 0,80 m³ of free disposal this month (demo); a deleted movement
// of 0,50 m³ does not count.
TEST_F(NewEntry, FreeVolumeOfTheMonth)
{
    movimentoDoMes(3, 4, 7, "0.5", 0);
    struct Caso {
        double quantidade;
        bool gratuito;
        const char* mensagem;
    };
    for (const Caso& c : {Caso{0.19, true, ""}, Caso{0.20, true, ""}, Caso{0.21, false, "VOLUME ACUMULADO NO MÊS: 1,01 m3"}}) {
        const EscolhaServico::Lista l = EscolhaServico::load_ps(*tdm, 3, 4, c.quantidade);
        EXPECT_EQ(ids(l).contains(7), c.gratuito) << c.quantidade;
        EXPECT_EQ(l.mensagem, QString::fromUtf8(c.mensagem)) << c.quantidade;
    }
}

// Sums of hundredths that floating point puts a hair above 1 still allow it.
TEST_F(NewEntry, FreeVolumeComparedInHundredths)
{
    db->exec(QStringLiteral("UPDATE MOVTOCAR_SERVCAR SET ID_SERVICOCARGA = 5 WHERE ID_SERVICOCARGA = 7"));
    movimentoDoMes(3, 4, 7, "0.34", 1);
    movimentoDoMes(3, 4, 7, "0.56", 1);
    EXPECT_TRUE(ids(EscolhaServico::load_ps(*tdm, 3, 4, 0.10)).contains(7));
}

// A client type the rules do not know offers nothing, with a message, and no IN ().
TEST_F(NewEntry, NoAllowedServiceGivesAnEmptyListAndItsMessage)
{
    db->exec(QStringLiteral("UPDATE CLIFOR SET OP_TIPOCAD = 2 WHERE ID_CLIFOR = 6"));
    const EscolhaServico::Lista l = EscolhaServico::load_ps(*tdm, 6, 6, 1.0);
    EXPECT_TRUE(l.servicos.isEmpty());
    EXPECT_EQ(l.mensagem, EscolhaServico::textoSemServicos());
}

} // namespace
