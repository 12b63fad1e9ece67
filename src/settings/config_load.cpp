/*
 * Reads, for one user, every database value the settings window shows, in three passes through the
 * same query `dm.MySQL1` inside one DmBracket. The first pass is a single row of COALESCE
 * subselects: two PARAMETRO_USR values, three USUARIO fields and seven PARAMETRO_UNI texts. The
 * second fetches the nine e-mail PARAMETRO rows and matches each back to its key. The third runs
 * one select per image picker for its stored blob. Every key is bound as a parameter, taken from
 * ParamUsrKey, EmailParams or buildTrackedItems. casasDecimaisDiretas turns the stored user value
 * into the checkbox state.
 */
#include "settings/config_load.h"

#include "core/dm_bracket.h"

#include "core/param_keys.h"
#include "core/u_dm.h"
#include "settings/config_images.h"
#include "settings/config_items.h"

namespace EmailParams {
// The position in this array is the index everywhere else: it pairs with kCaptions[i], with the
// parameter :KMAILi and with emailTexts[i], and it is what kPort, kBody and kAddresses count on.
const std::array<const char*, kCount> kKeys{
    ParamKey::sorSMTPhost, ParamKey::sorSMTPPort, ParamKey::sorREM,  ParamKey::sorPASS, ParamKey::sorREMShow,
    ParamKey::sorTO,       ParamKey::sorCC,       ParamKey::sorSUBJ, ParamKey::sorBODY,
};
const std::array<const char*, kCount> kCaptions{
    "Servidor SMTP",
    "Porta:",
    "Conta email (remetente):",
    "Senha:",
    "Nome remetente (exibição):",
    "Destinatário padrão:",
    "Enviar cópia para:",
    "Assunto:",
    "Corpo do email:",
};
} // namespace EmailParams

namespace {

// One row: every value a COALESCE of its own subselect. The keys are bound,
// never written into the text.
const char kLoadSql[] =
    "SELECT"
    " COALESCE((SELECT FIRST 1 PUS.DS_PARAMETRO_USR FROM PARAMETRO_USR PUS"
    "  WHERE PUS.ID_USUARIO_UNIDADE = :IDUSR AND PUS.OP_PARAMETRO_USR = :KVALAUTO), '2') AS OPVALAUTO,"
    " COALESCE((SELECT FIRST 1 PUS.DS_PARAMETRO_USR FROM PARAMETRO_USR PUS"
    "  WHERE PUS.ID_USUARIO_UNIDADE = :IDUSR AND PUS.OP_PARAMETRO_USR = :KDIASSEM), '1111100') AS SHWDIASSEM,"
    " COALESCE((SELECT U.DS_EMAIL FROM USUARIO U WHERE U.ID_USUARIO_UNIDADE = :IDUSR), '') AS DSEMAIL,"
    " COALESCE((SELECT U.NM_USUARIO FROM USUARIO U WHERE U.ID_USUARIO_UNIDADE = :IDUSR), '') AS NMUSUARIO,"
    " COALESCE((SELECT U.DS_SENHA FROM USUARIO U WHERE U.ID_USUARIO_UNIDADE = :IDUSR), '') AS DSSENHA,"
    "%1"
    " FROM RDB$DATABASE";

// Builds the seven unit columns that fill the %1 of kLoadSql, comma-joined after the trailing
// comma of DSSENHA. Each .arg(i) fills both of its %1, so i = 0 gives a subselect bound to :KUNI0
// named UNI0.
QString firmColumns()
{
    QStringList cols;
    // The seven here must agree with the seven KUNI bindings, the seven UNI fields read in
    // loadConfigDb and the size of ConfigDbValues::firm.
    for (int i = 0; i < 7; ++i)
        cols.append(QStringLiteral(" COALESCE((SELECT FIRST 1 PU.DS_PARAMETRO_UNI FROM PARAMETRO_UNI PU"
                                   " WHERE PU.OP_PARAMETRO_UNI = :KUNI%1), '') AS UNI%1")
                        .arg(i));
    return cols.join(u',');
}

// The e-mail rows come on their own: nine more wide columns would not fit in
// one row of the result.
QString emailSql()
{
    QStringList params;
    for (int i = 0; i < EmailParams::kCount; ++i)
        params.append(QStringLiteral(":KMAIL%1").arg(i));
    // With kCount 9 the list reads ":KMAIL0, :KMAIL1, ..., :KMAIL8".
    return QStringLiteral("SELECT P.ID_PARAMETRO, P.DS_PARAMETRO FROM PARAMETRO P WHERE P.ID_PARAMETRO IN (%1);")
        .arg(params.join(QStringLiteral(", ")));
}

} // namespace

bool casasDecimaisDiretas(const QString& opValAuto)
{
    bool ok = false;
    const int mode = opValAuto.trimmed().toInt(&ok);
    // Only a value that parses as the integer 2 unticks the box. " 2 " gives false, while "1" or
    // "x" gives true.
    return !(ok && mode == 2);
}

ConfigDbValues loadConfigDb(Tdm& dm, int idUsuario)
{
    ConfigDbValues v;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    // The query object is shared through dm, so it is closed before its SQL is replaced.
    q.close();
    q.setSql(QString::fromLatin1(kLoadSql).arg(firmColumns()));
    q.paramByName(QStringLiteral("IDUSR")).setInteger(idUsuario);
    q.paramByName(QStringLiteral("KVALAUTO")).setText(QString::fromLatin1(ParamUsrKey::op_ValAuto));
    q.paramByName(QStringLiteral("KDIASSEM")).setText(QString::fromLatin1(ParamUsrKey::shw_DiasSem));
    const TrackedItems items = buildTrackedItems();
    // The seven firm items follow each other from kFirstFirmText, so item kFirstFirmText + i
    // supplies the key of UNIi.
    for (int i = 0; i < 7; ++i)
        q.paramByName(QStringLiteral("KUNI%1").arg(i)).setText(items[ConfigItem::kFirstFirmText + i].key);
    q.open();
    // Because of COALESCE, none of these fields is null: a missing row reads as '2', '1111100' or
    // ''.
    v.opValAuto = q.fieldByName(QStringLiteral("OPVALAUTO")).asString();
    v.shwDiasSem = q.fieldByName(QStringLiteral("SHWDIASSEM")).asString();
    v.email = q.fieldByName(QStringLiteral("DSEMAIL")).asString();
    v.nome = q.fieldByName(QStringLiteral("NMUSUARIO")).asString();
    v.senha = q.fieldByName(QStringLiteral("DSSENHA")).asString();
    for (int i = 0; i < 7; ++i)
        v.firm[i] = q.fieldByName(QStringLiteral("UNI%1").arg(i)).asString();
    q.close();

    q.setSql(emailSql());
    for (int i = 0; i < EmailParams::kCount; ++i)
        q.paramByName(QStringLiteral("KMAIL%1").arg(i)).setText(QString::fromLatin1(EmailParams::kKeys[i]));
    q.open();
    // Rows come in any order and each is matched to its key by text. A key with no row keeps its
    // empty QString, and if a key comes twice the later row wins.
    for (; !q.eof(); q.next()) {
        const QString key = q.field(0).asString();
        for (int i = 0; i < EmailParams::kCount; ++i)
            if (key == QLatin1String(EmailParams::kKeys[i]))
                v.emailTexts[i] = q.field(1).asString();
    }
    q.close();

    // One query per picker. images[i] stays nullopt when the unit has no row for that picker's
    // key.
    for (std::size_t i = 0; i < ImagePickers::kAll.size(); ++i) {
        q.setSql(QStringLiteral("SELECT FIRST 1 PU.FL_PARAMETRO_FILE FROM PARAMETRO_UNI PU"
                                " WHERE PU.OP_PARAMETRO_UNI = :OPPAR;"));
        q.paramByName(QStringLiteral("OPPAR")).setText(items[ImagePickers::kAll[i].item].key);
        q.open();
        if (!q.eof())
            v.images[i] = q.field(0).asBlob();
        q.close();
    }
    return v;
}
