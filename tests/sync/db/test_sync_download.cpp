/*
 * Checks how a downloaded day's reply is written into the station's database. gravaRetornoDoDia is
 * called directly through the fixture's grava, or a whole run is made with runOnce against rows
 * seeded on the test web service. Movements from database 5 are matched to local twins by base and
 * LPK: waiting local changes and newer local versions are kept, and clean or older twins are
 * replaced with their children. Each day is stored in one transaction. The tests also cover text
 * that must be cut to fit its column, parameter files fetched by FTP, credentials kept out of logs
 * and requests, and downloaded passwords stored as hashes.
 */
#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "core/station_ini.h"
#include "core/yard_locale.h"
#include "shell/fmmenu_login.h"
#include "sync/day_download.h"
#include "sync/day_rows.h"
#include "sync/download_catalogue.h"
#include "sync/movement_merge.h"
#include "sync_fixture.h"
#include "web/web_settings.h"
#include "support/event_wait.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Used as ID_UNIDADE_DATABASE both for the rows the service sends and for the local twins, so the
// merge finds a twin by this base together with the LPK.
constexpr int kOutraBase = 5; // another database of the unit

// A movement of database 5 as the web service sends it.
json movimento(int lpk, const char* motorista, const json& filhos = nullptr, const char* saida = "2026-03-01 10:40:00")
{
    // The fields by position, as the tests read them back: [0] the base, [1] the LPK, [2]
    // 7000+LPK, which the log names (MOVTOCAR 7060 for LPK 60), [7] the entry time, [8] the exit,
    // [9] the entry weight and [11] the net weight.
    json m = json::array({kOutraBase, lpk, 7000 + lpk, 0, 3, 2, motorista, "2026-03-01 10:00:00", saida, "15000.5", "5000",
                          "10000.5", "", "Campinas/SP", "0", "", 1, 1, "", 1, "2026-03-01 10:00:00", "2026-03-01 10:40:00"});
    // Children are appended only when given, so movement 42 below arrives with no CLASS, PAGTO or
    // SERV lists at all.
    if (!filhos.is_null())
        m.push_back(filhos);
    return m;
}

// A user row as the web service sends it, the password in clear.
json usuario(int id, const char* senha, const char* nome, const char* versao)
{
    const std::string email = QStringLiteral("u%1@demo.vort").arg(id).toStdString();
    // [4] holds the clear password and [8] the version the tests vary; [9] is the id that ends up
    // in ID_USUARIO_UNIDADE.
    return json::array({0, email, "", nome, senha, "KEY", 1, "2026-03-01 08:00:00", versao, id, {{"PERMS", json::array()}}});
}

class SyncDownload : public SyncTest {
protected:
    // A twin stored here, changed at dtUpdate (before the web's version of
    // 10:40:00 unless said otherwise).
    qint64 localMovement(int lpk, int changed, const char* dtUpdate = "2026-03-01 09:30:00")
    {
        // The twin's driver is always 'Local', so motorista() tells whether the web's row replaced
        // it.
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, NM_MOTORISTA, OP_STATUSMOV, OP_CHANGED_L, "
                                "DT_ENTRADA, DT_SAIDA, DT_UPDATE) VALUES (%1, %2, 'Local', 1, %3, '2026-03-01 09:00:00', "
                                "'2026-03-01 09:30:00', '%4')")
                     .arg(kOutraBase).arg(lpk).arg(changed).arg(QLatin1String(dtUpdate)));
        // Returns the local key, which the tests compare with idOf after the merge to prove the
        // twin was updated in place and not deleted and re-inserted.
        return idOf(lpk);
    }
    qint64 idOf(int lpk) const
    {
        // A movement that is absent reads as an empty string, and toLongLong turns that into 0;
        // the failed-day test relies on this.
        return db->scalar(QStringLiteral("SELECT ID_MOVTOCAR_L FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1 AND ID_MOVTOCAR_LPK = %2")
                              .arg(kOutraBase).arg(lpk)).toLongLong();
    }
    QString motorista(int lpk) const
    {
        return db->scalar(QStringLiteral("SELECT NM_MOTORISTA FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1 AND ID_MOVTOCAR_LPK = %2")
                              .arg(kOutraBase).arg(lpk));
    }
    SyncRun grava(const ordered_json& e)
    {
        // Every call gets a fresh SyncRun, so its counters and log belong to this one reply only.
        SyncRun run;
        // The bracket is held for the whole call and released when grava returns, before the test
        // reads the database.
        DmBracket bracket(*tdm);
        gravaRetornoDoDia(run, *tdm, e, 12);
        return run;
    }
};

TEST_F(SyncDownload, MovementMergeKeepsWaitingLocalChangesAndUpdatesCleanTwins)
{
    // The waiting change (flag 1) must survive; the clean twin (flag 0) takes the web's version.
    const qint64 sujo = localMovement(40, 1);
    const qint64 limpo = localMovement(41, 0);
    // This local payment has no web id; after the merge only the web's payment 900 remains, as the
    // LIST check shows as 900:150.25.
    db->exec(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) VALUES (%1, 1, 10)").arg(limpo));
    // This class row has web id 800, the same id the web's CLASS child carries, but class 1;
    // afterwards it reads class 2.
    db->exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_W, ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) "
                            "VALUES (800, %1, 1, 1)").arg(limpo));
    const json filhos = {{"CLASS", json::array({json::array({800, 2, "0.5"})})},
                         {"PAGTO", json::array({json::array({900, 3, "150.25"})})},
                         {"SERV", json::array()}};
    ordered_json e = {{"ID_ERRO", 0},
                      {"MOVTOCARS", json::array({movimento(40, "Da web"), movimento(41, "Da web", filhos),
                                                 movimento(42, "Novo", nullptr, "")})}};
    SyncRun run = grava(e);

    // Two movements are stored, 41 updated and 42 inserted; 40 is skipped and is not counted.
    EXPECT_EQ(run.contadores_sync[23], 2);
    EXPECT_EQ(motorista(40), QStringLiteral("Local"));
    EXPECT_EQ(idOf(40), sujo);
    EXPECT_EQ(motorista(41), QStringLiteral("Da web"));
    EXPECT_EQ(idOf(41), limpo);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(COALESCE(ID_MOVTOCAR_PAGTO_W, 0) || ':' || CAST(VL_MOVTOCAR_PAGTO AS NUMERIC(12, 2))) FROM MOVTOCAR_PAGTO "
                                        "WHERE ID_MOVTOCAR_L = %1").arg(limpo)),
              QStringLiteral("900:150.25"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_CLASS_CARGA FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1").arg(limpo)),
              QStringLiteral("2"));
    // The new row arrives with OP_CHANGED_L 0, so it is not queued for upload, and "15000.5" reads
    // as 15000.50.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_CHANGED_L || '/' || COALESCE(CAST(DT_SAIDA AS VARCHAR(30)), 'nulo') || '/' || "
                                        "CAST(QT_PESO_ENTRADA AS NUMERIC(12, 2)) FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(idOf(42))),
              QStringLiteral("0/nulo/15000.50"));

    // The same day again: the new movement is found and updated, not doubled.
    run = grava(e);
    // Three movements of base 5 and a single payment 900 prove that a second pass matches by base
    // and LPK and does not insert again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1").arg(kOutraBase)), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_PAGTO_W = 900")), 1);
}

TEST_F(SyncDownload, ThePlainUpdateNeverOverwritesAMovementWaitingForUpload)
{
    const qint64 sujo = localMovement(43, 1);
    DayRows rows(*tdm);
    DmBracket bracket(*tdm);
    // atualizaMovimento returns false and writes nothing while the row is flagged as waiting for
    // upload.
    EXPECT_FALSE(atualizaMovimento(rows, sujo, movimento(43, "Da web")));
    EXPECT_EQ(motorista(43), QStringLiteral("Local"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0 WHERE ID_MOVTOCAR_L = %1").arg(sujo));
    EXPECT_TRUE(atualizaMovimento(rows, sujo, movimento(43, "Da web")));
    // The accepted update sits in the transaction of DayRows and is committed before it is read
    // back.
    rows.transaction().commit();
    EXPECT_EQ(motorista(43), QStringLiteral("Da web"));
}

// A day stored late (a resumed step, a reply fetched before another station
// uploaded a newer version) never puts an older version over a newer one:
// not a movement, not a register row, nor their children.
TEST_F(SyncDownload, ARowChangedLaterHereKeepsItsVersionAndItsChildren)
{
    struct Caso {
        const char* quando; // the local row's DT_UPDATE; the web's is 2026-03-01 10:40:00 (registers 10:00:00)
        bool substitui;
    };
    // Local versions half a second later and a day later are kept; an equal version and an earlier
    // one are both replaced, so a tie goes to the web.
    const Caso casos[] = {
        {"2026-03-01 10:40:00.500", false},
        {"2026-03-02 08:00:00", false},
        {"2026-03-01 10:40:00", true},
        {"2026-03-01 09:00:00", true},
    };
    // Each case takes its own LPK, 61 to 64, and with it its own client and class ids, so the
    // cases never share rows.
    int lpk = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quando);
        ++lpk;
        const qint64 local = localMovement(lpk, 0, c.quando);
        // The local payment's web id is 9500+LPK and the web sends 9600+LPK, so the LIST shows
        // which child list survived.
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_PAGTO_W, ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                                "VALUES (%1, %2, 1, 10)").arg(9500 + lpk).arg(local));
        // One number serves as both the CLIFOR id and the CLASS_CARGA id; for the first case it is
        // 661.
        const int cliente = 600 + lpk;
        db->exec(QStringLiteral("INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, DT_UPDATE) VALUES (%1, 'Local', '%2')")
                     .arg(cliente).arg(QLatin1String(c.quando)));
        // The local phone is cliente*10 and the web's is cliente*10+1, for example 6610 against
        // 6611, so children of registers are checked too.
        db->exec(QStringLiteral("INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE) VALUES (%1, %2, '1111')")
                     .arg(cliente * 10).arg(cliente));
        db->exec(QStringLiteral("INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_UPDATE) VALUES (%1, 'Local', 1, '%2')")
                     .arg(cliente).arg(QLatin1String(c.quando)));

        const json filhos = {{"CLASS", json::array()}, {"PAGTO", json::array({json::array({9600 + lpk, 3, "5"})})}, {"SERV", json::array()}};
        json cli = json::array({cliente, "Da web", "", 0, 1, 1, 0, "", 1, "", "", 0, "", 1, "", "2026-03-01 10:00:00",
                                "2026-03-01 10:40:00"});
        cli.push_back({{"FONES", json::array({json::array({cliente * 10 + 1, "2222", ""})})}});
        const SyncRun run = grava({{"ID_ERRO", 0},
                                   {"CLIFORS", json::array({cli})},
                                   {"CLASSCARGAS", json::array({json::array({cliente, "Da web", 1, "2026-03-01 10:00:00",
                                                                             "2026-03-01 10:40:00"})})},
                                   {"MOVTOCARS", json::array({movimento(lpk, "Da web", filhos)})}});

        // One expectation covers the movement, the client and the class row, which must all follow
        // the same rule on version.
        const QString esperado = c.substitui ? QStringLiteral("Da web") : QStringLiteral("Local");
        EXPECT_EQ(motorista(lpk), esperado);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR FROM CLIFOR WHERE ID_CLIFOR = %1").arg(cliente)), esperado);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_CLASS_CARGA FROM CLASS_CARGA WHERE ID_CLASS_CARGA = %1").arg(cliente)), esperado);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_MOVTOCAR_PAGTO_W) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1").arg(local)),
                  QString::number((c.substitui ? 9600 : 9500) + lpk));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_CLIFOR_FONE) FROM CLIFOR_FONE WHERE ID_CLIFOR = %1").arg(cliente)),
                  QString::number(cliente * 10 + (c.substitui ? 1 : 0)));
        // Only what was stored is counted.
        const int n = c.substitui ? 1 : 0;
        EXPECT_EQ(run.contadores_sync[23], n);
        EXPECT_EQ(run.contadores_sync[3], n);
        EXPECT_EQ(run.contadores_sync[18], n);
    }
}

// A day is stored in one transaction: a row that cannot be stored leaves
// nothing of its day, and the step repeated stores the whole day.
TEST_F(SyncDownload, ARowThatCannotBeStoredLeavesNothingOfItsDay)
{
    json ruim = movimento(51, "Ruim");
    // An entry time in a form the store cannot read makes the second movement fail after the
    // state, the user and the first movement have already been written.
    ruim[7] = "01/03/2026 10:00";
    // The user's password is hashed before the write, which then fails on a movement.
    const ordered_json falha = {{"ID_ERRO", 0},
                                {"UFS", json::array({json::array({951, "UX", 1})})},
                                {"USERS", json::array({usuario(701, "primeira", "Ana", "2026-03-01 09:00:00")})},
                                {"MOVTOCARS", json::array({movimento(50, "Primeiro"), ruim})}};
    SyncRun run;
    {
        DmBracket bracket(*tdm);
        // The failure leaves gravaRetornoDoDia as an exception, and the bracket's scope closes
        // before the checks.
        EXPECT_ANY_THROW(gravaRetornoDoDia(run, *tdm, falha, 12));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = 951")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO_UNIDADE = 701")), 0);
    EXPECT_EQ(idOf(50), 0);
    // The counters also read zero, so a failed day reports nothing stored, even for rows written
    // before the failure.
    EXPECT_EQ(run.contadores_sync[0], 0);
    EXPECT_EQ(run.contadores_sync[1], 0);
    EXPECT_EQ(run.contadores_sync[23], 0);

    // The same rows with a readable second movement, stored whole when the step is repeated.
    const ordered_json boa = {{"ID_ERRO", 0},
                              {"UFS", json::array({json::array({951, "UX", 1})})},
                              {"USERS", json::array({usuario(701, "primeira", "Ana", "2026-03-01 09:00:00")})},
                              {"MOVTOCARS", json::array({movimento(50, "Primeiro"), movimento(51, "Segundo")})}};
    run = grava(boa);
    // The stored value is not the clear password but a hash that passwordMatches accepts for
    // "primeira".
    EXPECT_TRUE(passwordMatches(db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 701")),
                                QStringLiteral("primeira")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = 951")), 1);
    EXPECT_EQ(motorista(50), QStringLiteral("Primeiro"));
    EXPECT_EQ(motorista(51), QStringLiteral("Segundo"));
    EXPECT_EQ(run.contadores_sync[23], 2);
}

TEST_F(SyncDownload, DecimalsAndDatesReadTheSameUnderAnotherLocale)
{
    // Under a German default locale the decimal separator is a comma, so reading "10000.5" through
    // the default locale would give a different number.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    grava({{"ID_ERRO", 0}, {"MOVTOCARS", json::array({movimento(44, "X")})}});
    // Restored right after the store, so later tests run under the program's own default.
    QLocale::setDefault(brLocale()); // the program's own default
    // The net weight 10000.50 and the exact entry time show that numbers and dates were read
    // without the locale.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(QT_PESO_LIQUIDO AS NUMERIC(12, 2)) || '/' || CAST(DT_ENTRADA AS VARCHAR(30)) FROM MOVTOCAR WHERE "
                                        "ID_MOVTOCAR_L = %1").arg(idOf(44))),
              QStringLiteral("10000.50/2026-03-01 10:00:00.0000"));
}

TEST_F(SyncDownload, ChildIdsThatAreNotPlainIntegersFailTheStep)
{
    db->exec(QStringLiteral("INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR) VALUES (501, 'Cliente')"));
    db->exec(QStringLiteral("INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE) VALUES (70, 501, '1111')"));
    // Two phone ids that are not plain integers; each must fail the step before any phone of
    // client 501 is touched.
    for (const char* id : {"12;13", "1) OR (1=1"}) {
        standin().reset(true);
        json cliente = json::array({501, "Cliente", "", 0, 1, 1, 0, "", 1, "", "", 0, "", 1, "", "2026-03-01 10:00:00",
                                    "2026-03-01 10:00:00"});
        cliente.push_back({{"FONES", json::array({json::array({id, "2222", ""})})}});
        seedRow("CLIFORS", QStringLiteral("2026-03-01 10:00:00"), cliente);
        db->exec(QStringLiteral("UPDATE SYNC_PATH SET OP_ATIVO = 0"));
        EXPECT_FALSE(runOnce().ok) << id;
        EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO [2026-03-01]: \"%1\" is not a valid integer (ID_CLIFOR_FONE)|").arg(QString::fromUtf8(id))))
            << lastLog().toStdString();
        // Phone 70 is still the only one, so no prune or insert ran with the bad id.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_FONE WHERE ID_CLIFOR = 501")), 1) << id;
    }
}

// The service may keep a text the station's column cannot hold: longer, or
// with a character outside WIN1252. Refused, the row would fail its day at
// every run from then on; it is stored as the column takes it (cut to its
// length, such a character as "?", as the connection writes it), the run's
// log says which row and column changed, and the runs go on.
TEST_F(SyncDownload, ATextTheStationCannotHoldIsStoredAsItsColumnTakesItAndLogged)
{
    // "Łukasz " is 7 characters; with 153 more it makes 160. The stored value has Ł as "?" and is
    // cut to 150: "?ukasz " plus 143 letters.
    const QString nome = QStringLiteral("Łukasz ") + QString(153, u'a');
    json cliente = json::array({601, nome.toStdString(), "", 0, 1, 1, 0, "", 1, "", "", 0, "", 1, "",
                                "2026-03-01 10:00:00", "2026-03-01 10:00:00"});
    // The DS_NRO value "Quadra 14, lote 7, casa 2" is 25 characters and is cut to its first 20,
    // "Quadra 14, lote 7, c".
    cliente.push_back({{"ENDERECOS",
                        json::array({json::array(
                            {6010, "Rua Um", "Quadra 14, lote 7, casa 2", "", "Centro", "13070-125", 3509502, ""})})}});
    seedRow("CLIFORS", QStringLiteral("2026-03-01 10:00:00"), cliente);
    SyncResult r = runOnce();
    EXPECT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR FROM CLIFOR WHERE ID_CLIFOR = 601")),
              QStringLiteral("?ukasz ") + QString(143, u'a'));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_NRO FROM CLIFOR_ENDERECO WHERE ID_CLIFOR_ENDERECO = 6010")),
              QStringLiteral("Quadra 14, lote 7, c"));
    for (const char* linha :
         {"|Texto ajustado ao gravar: CLIFOR 601, NM_CLIFOR (caractere fora do WIN1252 gravado como "
          "\"?\"; 160 caracteres, a coluna guarda 150)|",
          "|Texto ajustado ao gravar: CLIFOR_ENDERECO 6010, DS_NRO (25 caracteres, a coluna guarda 20)"})
        EXPECT_TRUE(lastLog().contains(QString::fromUtf8(linha))) << lastLog().toStdString();

    // The next day comes as any other. The next run asks again for the
    // watermark's own second, so it stores the row, and says so, once more;
    // a run that does not bring the row does not speak of it.
    seedRow("UFS", QStringLiteral("2026-03-02 09:00:00"), json::array({961, "NV", 1}));
    // The second run brings the next day and the third brings the day after. The log is checked
    // only after the third run, which must not mention the adjusted text.
    r = runOnce();
    EXPECT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = 961")), 1);
    seedRow("UFS", QStringLiteral("2026-03-03 09:00:00"), json::array({962, "NX", 1}));
    r = runOnce();
    EXPECT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = 962")), 1);
    EXPECT_FALSE(lastLog().contains(QStringLiteral("Texto ajustado"))) << "said only by the runs that stored it";

    // A movement of another station too, its driver's name kept whole otherwise.
    const SyncRun run = grava({{"ID_ERRO", 0}, {"MOVTOCARS", json::array({movimento(60, "Łukasz Kowalczyk")})}});
    EXPECT_FALSE(run.falhou_sync);
    EXPECT_EQ(motorista(60), QStringLiteral("?ukasz Kowalczyk"));
    EXPECT_TRUE(run.log_sync.contains(QStringLiteral(
        "Texto ajustado ao gravar: MOVTOCAR 7060, NM_MOTORISTA (caractere fora do WIN1252 gravado como \"?\")")))
        << run.log_sync.toStdString();
}

TEST_F(SyncDownload, LongChildListsArePrunedInPieces)
{
    QList<qint64> ids;
    // The first id is 99004 and the rest are even numbers from 4 up, so 99005, being odd, is never
    // listed. The list is longer than three pieces.
    for (qint64 i = 1; i <= 3 * kMaxIdsPorLista + 7; ++i)
        ids.append(i == 1 ? 99004 : i * 2);
    db->exec(QStringLiteral("INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE) VALUES (99004, 99501, '1')"));
    db->exec(QStringLiteral("INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE) VALUES (99005, 99501, '1')"));
    DayRows rows(*tdm);
    DmBracket bracket(*tdm);
    fb::Param pai;
    pai.setInteger(99501);
    // IDPAI limits the prune to client 99501. The listed 99004 is kept and the unlisted 99005
    // goes, though 99004 lies in only one piece, so the pieces together decide what survives.
    rows.executa(sqlPoda("CLIFOR_FONE", "ID_CLIFOR", "ID_CLIFOR_FONE", ids), {{"IDPAI", pai}});
    rows.transaction().commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_CLIFOR_FONE) FROM CLIFOR_FONE WHERE ID_CLIFOR = 99501")), QStringLiteral("99004"));
}

class SyncFiles : public SyncTest {
protected:
    void putFile(const QString& name, const QByteArray& bytes)
    {
        // Files go under folder 00012 of the FTP root of the test web service.
        QDir(standin().ftpRoot()).mkpath(QStringLiteral("00012"));
        QFile f(standin().ftpRoot() + QStringLiteral("/00012/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void offer(const char* day, const char* name)
    {
        // The row offers parameter 71, pLOGO, naming the file to fetch; the day argument picks
        // which day's reply carries it.
        seedRow("PARAMS_UNI", QString::fromUtf8(day) + QStringLiteral(" 08:00:00"), json::array({71, "pLOGO", name, 1}));
    }
};

TEST_F(SyncFiles, AParameterFileLandsInItsRowAndAFailedOneKeepsTheEarlier)
{
    // The logo is 12 bytes, so OCTET_LENGTH 12 shows that the first content stayed in place after
    // every failure.
    const QByteArray png("\x89PNG\r\n\x1a\nlogo", 12);
    putFile(QStringLiteral("logo.png"), png);
    offer("2026-03-01", "logo.png");
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PARAMETRO_UNI FROM PARAMETRO_UNI WHERE ID_PARAMETRO_UNI = 71")),
              QStringLiteral("logo.png"));
    EXPECT_EQ(count(QStringLiteral("SELECT OCTET_LENGTH(FL_PARAMETRO_FILE) FROM PARAMETRO_UNI WHERE ID_PARAMETRO_UNI = 71")), 12);

    // The failures are a name that climbs out of the folder, a file that is not on the server, and
    // an FTP login that is refused.
    const struct {
        const char* day;
        const char* name;
        bool refuse;
    } failures[] = {
        {"2026-03-02", "../logo.png", false},
        {"2026-03-03", "outro.png", false},
        {"2026-03-04", "logo.png", true},
    };
    const QString password = webSettings().ftpPassword;
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        standin().reset(true);
        // The new content is 4 bytes, so a fetch that was wrongly accepted would show in the
        // length check.
        putFile(QStringLiteral("logo.png"), QByteArray("novo"));
        standin().refuseFtpLogin(f.refuse);
        offer(f.day, f.name);
        // Each failure fails the run and logs the error with its day, while the password never
        // appears in the log.
        EXPECT_FALSE(runOnce().ok);
        EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO DOWNLOAD ARQUIVO |ERRO [%1]: ").arg(QString::fromUtf8(f.day))))
            << lastLog().toStdString();
        EXPECT_FALSE(lastLog().contains(password));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PARAMETRO_UNI FROM PARAMETRO_UNI WHERE ID_PARAMETRO_UNI = 71")),
                  QStringLiteral("logo.png"));
        EXPECT_EQ(count(QStringLiteral("SELECT OCTET_LENGTH(FL_PARAMETRO_FILE) FROM PARAMETRO_UNI WHERE ID_PARAMETRO_UNI = 71")), 12);
        // Done after each failed run before the next case, as the integer-id test also does before
        // its runs.
        db->exec(QStringLiteral("UPDATE SYNC_PATH SET OP_ATIVO = 0"));
    }
    // The refusal is switched off again so that it does not carry over into later tests.
    standin().refuseFtpLogin(false);
}

// While a parameter file is fetched the windows paint, but a click that the
// window system queued meanwhile waits for the end of the run: handled then,
// it could start work on the attachment the day is being stored on.
TEST_F(SyncFiles, AClickQueuedDuringTheFileWaitsForTheEndOfTheRun)
{
    struct Clicks : QObject {
        int presses = 0;
        // Counts presses and returns false, so the event is only observed and is still delivered
        // to the window.
        bool eventFilter(QObject*, QEvent* e) override
        {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } clicks;
    QWidget janela;
    janela.resize(200, 100);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, kEventCapMs));
    janela.installEventFilter(&clicks);

    putFile(QStringLiteral("logo.png"), QByteArray("logo"));
    offer("2026-03-01", "logo.png");
    const QPointF at(10, 10);
    // Asynchronous delivery puts the press in the window system's queue, where an event loop
    // turned during the run could deliver it.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        janela.windowHandle(), at, janela.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(clicks.presses, 0) << "the click was handled while the day was stored";
    // Kept, not lost: handed on once the run is over (on a desktop the next
    // event of the window system wakes the loop for it).
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    EXPECT_EQ(clicks.presses, 1) << "the click is handled after the run";
}

TEST_F(SyncFiles, NoCredentialReachesAnAddressTheLogOrLogproc)
{
    // A status 500 on the download request fails the run, so the error path is what writes the log
    // checked below.
    standin().script(QStringLiteral("/ws/refreshaDia_W2L.php"), json::array({{{"kind", "status"}, {"status", 500}}}));
    seedRow("UFS", QStringLiteral("2026-03-01 09:00:00"), json::array({901, "Estado", 1}));
    EXPECT_FALSE(runOnce().ok);
    const QString unitKey = parametro("pCD_KEY_UNIDADE");
    const QString log = lastLog();
    EXPECT_FALSE(log.contains(unitKey));
    EXPECT_FALSE(log.contains(webSettings().ftpPassword));
    for (const auto& r : standin().requests()) {
        // No request may carry a query string, and no path may contain the unit key.
        EXPECT_EQ(r["query"], "");
        EXPECT_EQ(QString::fromStdString(r["path"].get<std::string>()).indexOf(unitKey), -1);
    }
}

// A downloaded password is kept as the login keeps it, as its hash, and the
// user logs in here at once with the password sent, with no service to ask.
// The row brought again (the same version, or a newer one with the same
// password) keeps its stored hash; a changed password replaces it. Only
// what is not known without it is hashed or checked.
TEST_F(SyncDownload, PasswordsAreKeptAsTheirHashes)
{
    // No service answers: a login has only what the download stored.
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlBase"), QStringLiteral("https://127.0.0.1:1/ws/"));
    const auto senha = [this] { return db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 701")); };
    // A login counts only when it succeeds as user 701 with no warning attached.
    const auto entra = [this](const char* typed) {
        const LoginResult r = autentica_usuario(*tdm, QStringLiteral("u701@demo.vort"), QString::fromUtf8(typed));
        return r.ok && r.idUsuario == 701 && r.aviso.isEmpty();
    };
    // slowPasswordOperations counts hashes and checks; the difference across a call gives that
    // call's cost.
    const qint64 antesDosNovos = slowPasswordOperations();
    grava({{"ID_ERRO", 0},
           {"USERS", json::array({usuario(701, "primeira", "Ana", "2026-03-01 09:00:00"),
                                  usuario(702, "outra", "Bia", "2026-03-01 09:00:00")})}});
    // Two new users cost two hashes and no checks, since nothing is stored to compare against.
    EXPECT_EQ(slowPasswordOperations() - antesDosNovos, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO_UNIDADE IN (701, 702)")), 2);
    // An empty LIST means no password of either user was stored without the argon2 prefix.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_USUARIO_UNIDADE) FROM USUARIO WHERE ID_USUARIO_UNIDADE IN (701, 702) "
                                        "AND DS_SENHA NOT STARTING WITH '$argon2'")),
              QString());
    EXPECT_TRUE(entra("primeira"));

    // For the same version, or for an older one, nothing is hashed and the hash is kept. A newer
    // version with the same password costs one check that matches. A newer version with a new
    // password costs a check that fails and then a hash.
    const struct {
        const char* caso;
        const char* senha;
        const char* nome;
        const char* versao;
        bool mesmoHash;
        int operacoes; // hashes and checks
    } casos[] = {
        {"the same row again", "primeira", "Ana", "2026-03-01 09:00:00", true, 0},
        {"a newer row, the same password", "primeira", "Ana Maria", "2026-03-02 09:00:00", true, 1},
        {"a newer row, a new password", "segunda", "Ana Maria", "2026-03-03 09:00:00", false, 2},
        {"an older row", "antiga", "Ana", "2026-03-01 08:00:00", true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString antes = senha();
        const qint64 operacoesAntes = slowPasswordOperations();
        grava({{"ID_ERRO", 0}, {"USERS", json::array({usuario(701, c.senha, c.nome, c.versao)})}});
        EXPECT_EQ(slowPasswordOperations() - operacoesAntes, c.operacoes);
        EXPECT_TRUE(isPasswordHash(senha())) << senha().toStdString();
        EXPECT_EQ(senha() == antes, c.mesmoHash);
    }
    // "segunda" still logs in, because the older row in the last case did not replace the hash
    // stored from the third case.
    EXPECT_TRUE(entra("segunda"));
}

} // namespace
