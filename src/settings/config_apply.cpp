/*
 * Applies the configuration screen in a fixed order. First, e-mail text lengths, e-mail addresses,
 * ports and the backup folder are checked, with nothing written when any of them fails. Then the
 * ini file and the e-mail parameters are written, and they stay written whatever happens
 * afterwards. Only when a tracked item has changed are the picked images checked again and the
 * changed items posted to the cadParam service. The reply's rows are vetted against what was sent,
 * images are uploaded by FTP, and each row is written to the local tables; the changed flags of
 * the items stored are then cleared.
 */
#include "settings/config_apply.h"

#include "core/backup_folder.h"
#include "core/dm_bracket.h"

#include "core/password_hash.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "db/win1252.h"
#include "settings/config_images.h"
#include "web/info_estacao.h"
#include "web/u_ftp.h"
#include "web/web_probe.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <algorithm>
#include <optional>

namespace {

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Runs one write on MySQL2 and commits it on its own.
template <typename Bind>
void exec2(Tdm& dm, const QString& sql, Bind&& bind)
{
    fb::Query& q = dm.MySQL2;
    // Closing first lets the one shared query be reused for each statement.
    q.close();
    q.setSql(sql);
    bind(q);
    q.execSql();
    // Each statement is committed on its own, so the rows written before an exception stay stored;
    // aplicaAlteracoes relies on this when it clears the flags of the items already written.
    dm.tr2.commit();
}

void writeUnitRow(Tdm& dm, const CadParamRow& row, const QByteArray* file)
{
    // A Firebird upsert keyed on ID_PARAMETRO_UNI. With no file, the blob column is set to null.
    exec2(dm,
          QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_UNI (ID_PARAMETRO_UNI, OP_PARAMETRO_UNI, DS_PARAMETRO_UNI, "
                         "OP_HAS_FILE, FL_PARAMETRO_FILE) VALUES (:IDPU, :OPPAR, :DSPAR, :OPHFL, :PMFL) "
                         "MATCHING (ID_PARAMETRO_UNI);"),
          [&](fb::Query& q) {
              q.paramByName(QStringLiteral("IDPU")).setInteger(row.idParametro);
              q.paramByName(QStringLiteral("OPPAR")).setText(row.key);
              q.paramByName(QStringLiteral("DSPAR")).setText(row.value);
              q.paramByName(QStringLiteral("OPHFL")).setInteger(row.hasFile);
              if (file)
                  q.paramByName(QStringLiteral("PMFL")).setBlob(*file);
              else
                  q.paramByName(QStringLiteral("PMFL")).setNull();
          });
}

void writeUserRow(Tdm& dm, const CadParamRow& row)
{
    exec2(dm,
          QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, OP_PARAMETRO_USR, "
                         "DS_PARAMETRO_USR) VALUES (:IDPU, :IDUU, :OPPAR, :DSPAR) MATCHING (ID_PARAMETRO_USR);"),
          [&](fb::Query& q) {
              q.paramByName(QStringLiteral("IDPU")).setInteger(row.idParametro);
              q.paramByName(QStringLiteral("IDUU")).setInteger(row.idUsuario);
              q.paramByName(QStringLiteral("OPPAR")).setText(row.key);
              q.paramByName(QStringLiteral("DSPAR")).setText(row.value);
          });
}

// The password is kept the way the login keeps it: as its hash.
void writePasswordRow(Tdm& dm, const CadParamRow& row)
{
    const QString hash = hashPassword(row.value);
    exec2(dm, QStringLiteral("UPDATE USUARIO SET DS_SENHA = :DSPASS WHERE ID_USUARIO_UNIDADE = :IDUU;"),
          [&](fb::Query& q) {
              q.paramByName(QStringLiteral("DSPASS")).setText(hash);
              q.paramByName(QStringLiteral("IDUU")).setInteger(row.idUsuario);
          });
}

// The item a reply row answers for, or -1.
int itemOfRow(const TrackedItems& items, const CadParamRow& row)
{
    // Only owners 0 to 2 map to an ItemOwner; anything else matches no item.
    if (row.owner < 0 || row.owner > 2)
        return -1;
    return trackedItemIndex(items, static_cast<ItemOwner>(row.owner), row.key);
}

// An e-mail setting's caption as a message names it.
QString captionWithoutColon(int index)
{
    // A caption ending in ':' loses that colon so it reads naturally inside the quotes of a
    // message.
    QString caption = text(EmailParams::kCaptions[index]);
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}

} // namespace

QString emailAddressRefused(const EmailTexts& texts)
{
    // Only the address fields are checked; an empty one is allowed, and the first invalid one is
    // reported.
    for (int i : EmailParams::kAddresses) {
        const QString endereco = texts[i].trimmed();
        if (!endereco.isEmpty() && !valida_email(endereco))
            return QStringLiteral("ERRO: \"%1\" não é um endereço de email válido. Nada foi gravado.")
                .arg(captionWithoutColon(i));
    }
    return QString();
}

QString emailTextTooLong(const EmailTexts& texts)
{
    for (int i = 0; i < EmailParams::kCount; ++i) {
        // Measured as the column receives it: one byte per character.
        const qsizetype length = fb::toWin1252(texts[i].trimmed()).size();
        // For example, "ação" counts as 4 here, one byte per character in Windows-1252, where
        // UTF-8 would take 6.
        if (length > EmailParams::kMaxLength) {
            return QStringLiteral("ERRO: \"%1\" tem %2 caracteres; o máximo é %3. Nada foi gravado.")
                .arg(captionWithoutColon(i))
                .arg(length)
                .arg(EmailParams::kMaxLength);
        }
    }
    return QString();
}

namespace {

// A TCP port: digits only, from 1 to 65535.
bool isPort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // toInt alone would accept a sign, so the digit test refuses "+80"; "080" passes as 80,
    // "65536" fails the range, and a number too large for int fails toInt.
    return ok && !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })
        && port >= 1 && port <= 65535;
}

QString notAPort(const QString& caption)
{
    return QStringLiteral("ERRO: \"%1\" deve ser um número de 1 a 65535. Nada foi gravado.").arg(caption);
}

} // namespace

QString portRefused(const ConfigApplyInput& input)
{
    const QString smtpPort = input.emailTexts[EmailParams::kPort].trimmed();
    // An empty SMTP port or scale port is allowed. The SMTP port is checked first, and only the
    // first error is returned.
    if (!smtpPort.isEmpty() && !isPort(smtpPort))
        return notAPort(captionWithoutColon(EmailParams::kPort));
    const QString scalePort = input.ini.idPort.trimmed();
    if (!scalePort.isEmpty() && !isPort(scalePort))
        return notAPort(QString::fromLatin1(kScalePortCaption));
    return QString();
}

void writeEmailParams(Tdm& dm, const EmailTexts& texts)
{
    DmBracket bracket(dm);
    // One upsert per e-mail setting, each committed by exec2, with the value trimmed.
    for (int i = 0; i < EmailParams::kCount; ++i)
        exec2(dm,
              QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES (:ID, :DS) "
                             "MATCHING (ID_PARAMETRO);"),
              [&](fb::Query& q) {
                  q.paramByName(QStringLiteral("ID")).setText(QString::fromLatin1(EmailParams::kKeys[i]));
                  q.paramByName(QStringLiteral("DS")).setText(texts[i].trimmed());
              });
}

void refreshItemValues(TrackedItems& items, bool casasDecimaisDiretas, const std::array<QString, 7>& firmTexts)
{
    // Only the values are set, not the changed flags, so cadParamRequest sends these items only if
    // they were already marked changed.
    items[ConfigItem::op_ValAuto].value = casasDecimaisDiretas ? QStringLiteral("1") : QStringLiteral("2");
    for (int i = 0; i < 7; ++i)
        items[ConfigItem::kFirstFirmText + i].value = firmTexts[i].trimmed();
}

CheckedImages recheckPickedImages(const TrackedItems& items)
{
    // The file may have changed since it was picked; what is sent, stored and
    // uploaded is what passes the tests now, read once.
    CheckedImages checked;
    for (int i = 0; i < ConfigItem::kCount; ++i) {
        if (!items[i].changed || !items[i].hasFile)
            continue;
        const ImagePicker* picker = ImagePickers::byItem(i);
        std::optional<QByteArray> bytes = picker ? readAcceptableImage(items[i].localFile, *picker) : std::nullopt;
        // The first image that fails empties the result and stops the check. An item without a
        // picker gets the generic invalid-file error.
        if (!bytes) {
            checked.bytes.clear();
            checked.erro = picker ? text(picker->errorText) : text(ConfigApplyError::arquivoInvalido);
            return checked;
        }
        // Keyed by item index; every changed item with a file gets an entry when no error is
        // returned.
        checked.bytes.emplace(i, std::move(*bytes));
    }
    return checked;
}

nlohmann::ordered_json cadParamRequest(const datainfo& info, int idUsuario, const TrackedItems& items)
{
    nlohmann::ordered_json body = identidade_ws(info);
    body["ID_USUARIO_UNIDADE"] = idUsuario;
    // Changed items only, in item order; ordered_json keeps the keys in the order they are
    // inserted.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const dados_itemChanged& it : items) {
        if (!it.changed)
            continue;
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        p["OP_OWNER"] = static_cast<int>(it.owner);
        p["OP_PARAMETRO"] = it.key.toStdString();
        p["DS_PARAMETRO"] = it.value.toStdString();
        p["OP_HAS_FILE"] = it.hasFile ? 1 : 0;
        list.push_back(std::move(p));
    }
    body["PARAMETROS"] = std::move(list);
    return body;
}

std::vector<CadParamRow> cadParamRows(const nlohmann::ordered_json& retorno)
{
    const nlohmann::ordered_json& list = jsonPath(retorno, QStringLiteral("PARAMETROS"));
    if (!list.is_array())
        throw WebReplyError(QStringLiteral("PARAMETROS não é uma lista"));
    std::vector<CadParamRow> rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each field is read by a path such as "PARAMETROS[0].OP_OWNER" from the reply's root.
        const QString at = QStringLiteral("PARAMETROS[%1].").arg(i);
        CadParamRow row;
        row.owner = jsonInt(retorno, at + QStringLiteral("OP_OWNER"));
        row.idParametro = jsonInt(retorno, at + QStringLiteral("ID_PARAMETRO"));
        row.key = jsonString(retorno, at + QStringLiteral("OP_PARAMETRO"));
        row.value = jsonString(retorno, at + QStringLiteral("DS_PARAMETRO"));
        row.hasFile = jsonInt(retorno, at + QStringLiteral("OP_HAS_FILE"));
        row.idUsuario = jsonInt(retorno, at + QStringLiteral("ID_USUARIO_UNIDADE"));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString refuseCadParamRows(const std::vector<CadParamRow>& rows, const TrackedItems& items, int idUsuario)
{
    for (const CadParamRow& row : rows) {
        switch (row.owner) {
        case static_cast<int>(ItemOwner::Unidade):
            // A file row must answer a changed item that was sent with a file, carry the same
            // value, and have a local file. This also guarantees that images.bytes holds that item
            // when the row is written.
            if (row.hasFile != 0) {
                const int i = itemOfRow(items, row);
                if (i < 0 || !items[i].hasFile || !items[i].changed || row.value != items[i].value
                    || items[i].localFile.isEmpty())
                    return text(ConfigApplyError::arquivoInvalido);
            }
            break;
        case static_cast<int>(ItemOwner::Usuario):
            // User and password rows must belong to the current user, and a password may not be
            // empty.
            if (row.idUsuario != idUsuario)
                return text(ConfigApplyError::parametroOutroUsuario);
            break;
        case static_cast<int>(ItemOwner::Senha):
            if (row.idUsuario != idUsuario)
                return text(ConfigApplyError::senhaOutroUsuario);
            if (row.value.isEmpty())
                return text(ConfigApplyError::senhaVazia);
            break;
        default:
            // Any other owner refuses the whole reply, so no row is written.
            return text(ConfigApplyError::parametroInvalido);
        }
    }
    return QString();
}

bool aplicaAlteracoes(Tdm& dm, int idUsuario, const ConfigApplyInput& input, TrackedItems& items, QString& erro)
{
    // Each check runs only if the ones before it passed; these checks and the backup-folder check
    // run before anything is written.
    erro = emailTextTooLong(input.emailTexts);
    if (erro.isEmpty())
        erro = emailAddressRefused(input.emailTexts);
    if (erro.isEmpty())
        erro = portRefused(input);
    if (!erro.isEmpty())
        return false;
    // An empty folder is the default one, which the backup makes itself.
    if (!input.ini.keepPath.trimmed().isEmpty())
        erro = problemaPastaBackup(input.ini.keepPath);
    if (!erro.isEmpty())
        return false;
    // From here on, the ini file and the e-mail parameters are stored even if the web part below
    // fails.
    writeConfigIni(input.ini);
    writeEmailParams(dm, input.emailTexts);
    if (!anyItemChanged(items))
        return true;

    const CheckedImages images = recheckPickedImages(items);
    if (!images.erro.isEmpty()) {
        erro = images.erro;
        return false;
    }

    fillStationFromIni(info_estacao);
    if (!web_online()) {
        erro = text(ConfigApplyError::semConexao);
        return false;
    }
    // Runs only once the service is reachable, before the item values are refreshed for the
    // request.
    fillUnitFromParameters(info_estacao);
    refreshItemValues(items, input.casasDecimaisDiretas, input.firmTexts);

    const QString reply = postWs(wsUrl(WsEndpoint::cadParam), cadParamRequest(info_estacao, idUsuario, items));
    if (isEmptyReply(reply)) {
        erro = text(ConfigApplyError::apiWeb);
        return false;
    }
    const nlohmann::ordered_json root = parseReply(reply);
    const nlohmann::ordered_json& retorno = retorno_ws(root, ReplyAt::First);
    // An error reported by the service is returned as it stands, with no row written.
    if (const ErroWs e = erroWs(retorno); !e.ok()) {
        erro = e.dsErro;
        return false;
    }
    const std::vector<CadParamRow> rows = cadParamRows(retorno);
    if (const QString refused = refuseCadParamRows(rows, items, idUsuario); !refused.isEmpty()) {
        erro = refused;
        return false;
    }

    // An image the file server did not take leaves its row unwritten and its
    // item marked: the apply reports it, and the next apply sends it again.
    QStringList uploadErrors;
    std::vector<int> written;
    try {
        DmBracket bracket(dm);
        for (const CadParamRow& row : rows) {
            const int item = itemOfRow(items, row);
            if (row.owner == static_cast<int>(ItemOwner::Unidade)) {
                if (row.hasFile != 0) {
                    // at() finds the bytes, since refuseCadParamRows admitted only rows whose
                    // items recheckPickedImages read.
                    const QByteArray& content = images.bytes.at(item);
                    // Only 1 sends the file to the file server; another
                    // non-zero value stores it in the row alone.
                    if (row.hasFile == 1) {
                        try {
                            ftpUploadBytes(conta_ftp(), info_estacao.idUnidade, content, row.value);
                        } catch (const std::exception& e) {
                            uploadErrors.append(QStringLiteral("%1 %2: %3")
                                                    .arg(text(ConfigApplyError::upload), row.value, text(e.what())));
                            // The row is skipped and its item stays out of written, so it keeps
                            // its changed flag.
                            continue;
                        }
                    }
                    writeUnitRow(dm, row, &content);
                } else {
                    writeUnitRow(dm, row, nullptr);
                }
            } else if (row.owner == static_cast<int>(ItemOwner::Usuario)) {
                writeUserRow(dm, row);
            } else {
                writePasswordRow(dm, row);
            }
            // Rows that match no tracked item are still written, but they clear no flag.
            if (item >= 0)
                written.push_back(item);
        }
    } catch (...) {
        // An exception clears only the flags of the items already committed, then propagates.
        for (int i : written)
            items[i].changed = false;
        throw;
    }

    if (!uploadErrors.isEmpty()) {
        for (int i : written)
            items[i].changed = false;
        erro = uploadErrors.join(u'\n');
        return false;
    }
    // On full success, every item's flag is cleared, including items whose rows the reply did not
    // return.
    for (dados_itemChanged& it : items)
        it.changed = false;
    return true;
}
