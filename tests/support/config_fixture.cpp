#include "support/config_fixture.h"

#include <QDir>
#include <QFile>

void ConfigStationTest::SetUp()
{
    StationWebTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    nlohmann::json parametros = nlohmann::json::array();
    const char* firm[] = {"nmLic", "cnpjLic", "foneLic", "end1Lic", "end2Lic", "end3Lic"};
    for (int i = 0; i < 6; ++i)
        parametros.push_back({{"id_parametro", i + 1},
                              {"id_unidade", kUnit},
                              {"op_owner", 0},
                              {"id_usuario_unidade", 0},
                              {"op_parametro", firm[i]}});
    standin().seed({{"parametros", parametros}});
    const QString folder = QStringLiteral("%1").arg(kUnit, 5, 10, QLatin1Char('0'));
    QDir root(standin().ftpRoot());
    QDir(root.filePath(folder)).removeRecursively();
    ASSERT_TRUE(root.mkpath(folder));
}

QByteArray ConfigStationTest::onFileServer(const QString& path) const
{
    QFile f(StandIn::instance().ftpRoot() + u'/' + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ConfigStationTest::goOffline()
{
    StandIn::instance().script(QStringLiteral("/"), {{{"kind", "close"}}}, true);
}
