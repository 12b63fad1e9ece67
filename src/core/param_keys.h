#pragma once

// The keys of the database's parameter tables and the default each reader
// applies when the row is missing (or, through the data module's lookups,
// when anything fails). Readers of one key may apply different defaults; each
// pair below is named after its reader.

struct ParamRead {
    const char* key;
    const char* defaultValue;
};

// PARAMETRO: unit-wide settings of this database (key column ID_PARAMETRO).
namespace ParamKey {
inline constexpr char pID_UNIDADE[] = "pID_UNIDADE";
inline constexpr char pCD_KEY_UNIDADE[] = "pCD_KEY_UNIDADE";
inline constexpr char pID_UNIDADE_DATABASE[] = "pID_UNIDADE_DATABASE";
inline constexpr char pID_UNIDADE_ESTACAO[] = "pID_UNIDADE_ESTACAO";
inline constexpr char pCD_KEY_UNIDADE_ESTACAO[] = "pCD_KEY_UNIDADE_ESTACAO";
inline constexpr char pNM_UNIDADE[] = "pNM_UNIDADE";
inline constexpr char pNM_EMPRESA[] = "pNM_EMPRESA";
inline constexpr char pID_EMPRESA[] = "pID_EMPRESA";
inline constexpr char pID_SEGMENTO_EMP[] = "pID_SEGMENTO_EMP";
inline constexpr char pDT_LAST_UPDT[] = "pDT_LAST_UPDT";
inline constexpr char pDT_LAST_UPDT_PROCSE[] = "pDT_LAST_UPDT_PROCSE";
// E-mail of the period export; written by the settings window, never sent to the web service.
inline constexpr char sorSMTPhost[] = "sorSMTPhost";
inline constexpr char sorSMTPPort[] = "sorSMTPPort";
inline constexpr char sorREM[] = "sorREM";
inline constexpr char sorPASS[] = "sorPASS";
inline constexpr char sorREMShow[] = "sorREMShow";
inline constexpr char sorTO[] = "sorTO";
inline constexpr char sorCC[] = "sorCC";
inline constexpr char sorSUBJ[] = "sorSUBJ";
inline constexpr char sorBODY[] = "sorBODY";
} // namespace ParamKey

namespace ParamDefault {
inline constexpr ParamRead unitIdInEnvelope{ParamKey::pID_UNIDADE, "0"};
inline constexpr ParamRead unitIdForVersionQuery{ParamKey::pID_UNIDADE, "9999"};
inline constexpr ParamRead unitIdInAboutBox{ParamKey::pID_UNIDADE, "0"};
inline constexpr ParamRead unitKeyInEnvelope{ParamKey::pCD_KEY_UNIDADE, ""};
inline constexpr ParamRead unitKeyForVersionQuery{ParamKey::pCD_KEY_UNIDADE, "QWPLMN"};
inline constexpr ParamRead unitDatabaseInSync{ParamKey::pID_UNIDADE_DATABASE, "0"};
inline constexpr ParamRead unitDatabaseInNewEntry{ParamKey::pID_UNIDADE_DATABASE, "0"};
inline constexpr ParamRead unitDatabaseForVersionQuery{ParamKey::pID_UNIDADE_DATABASE, "9999"};
inline constexpr ParamRead stationIdInIdentityQuery{ParamKey::pID_UNIDADE_ESTACAO, "0"};
inline constexpr ParamRead stationKeyInIdentityQuery{ParamKey::pCD_KEY_UNIDADE_ESTACAO, ""};
inline constexpr ParamRead unitNameInStatusBar{ParamKey::pNM_UNIDADE, ""};
inline constexpr ParamRead unitNameInAboutBox{ParamKey::pNM_UNIDADE, "(nome não informado)"};
inline constexpr ParamRead companyNameInAboutBox{ParamKey::pNM_EMPRESA, "(nome não informado)"};
inline constexpr ParamRead companyIdInAboutBox{ParamKey::pID_EMPRESA, "0"};
inline constexpr ParamRead businessSegment{ParamKey::pID_SEGMENTO_EMP, "0"};
inline constexpr ParamRead lastDownloadMark{ParamKey::pDT_LAST_UPDT, "2005-01-01 00:00:01"};
inline constexpr ParamRead lastCleanRun{ParamKey::pDT_LAST_UPDT_PROCSE, ""}; // empty: "Sem atualizações"
} // namespace ParamDefault

// The mark the full resynchronisation writes, so the next run downloads everything.
inline constexpr char kFullResyncMark[] = "2006-01-10 00:00:01";

// PARAMETRO_UNI: the yard firm (key column OP_PARAMETRO_UNI).
namespace ParamUniKey {
inline constexpr char nmLic[] = "nmLic";
inline constexpr char cnpjLic[] = "cnpjLic";
inline constexpr char foneLic[] = "foneLic";
inline constexpr char end1Lic[] = "end1Lic";
inline constexpr char end2Lic[] = "end2Lic";
inline constexpr char end3Lic[] = "end3Lic";
inline constexpr char url1Lic[] = "url1Lic";
// File parameters: the value is the file name, the file is in FL_PARAMETRO_FILE.
inline constexpr char logoLic_S[] = "logoLic_S";
inline constexpr char logoLic_L[] = "logoLic_L";
inline constexpr char logoLic_BMP[] = "logoLic_BMP";
inline constexpr char logoLic_Aterr[] = "logoLic_Aterr";
// The settings window writes the signature with a capital S; the manifest reads it with a small s.
inline constexpr char Signat_Aterr[] = "Signat_Aterr";
inline constexpr char signat_Aterr_manifest[] = "signat_Aterr";
} // namespace ParamUniKey

namespace ParamUniDefault {
inline constexpr ParamRead firmNameOnTicket{ParamUniKey::nmLic, "Nome da Empresa"};
inline constexpr ParamRead firmNameElsewhere{ParamUniKey::nmLic, ""};
inline constexpr ParamRead firmDocument{ParamUniKey::cnpjLic, ""};
inline constexpr ParamRead firmPhone{ParamUniKey::foneLic, ""};
inline constexpr ParamRead firmAddress{ParamUniKey::end1Lic, ""};
} // namespace ParamUniDefault

// The fixed file names of the file parameters.
namespace ParamUniFile {
inline constexpr char logoLic_S[] = "logoLic_S.png";
inline constexpr char logoLic_L[] = "logoLic_L.jpg";
inline constexpr char logoLic_BMP[] = "logoLic_BMP.bmp";
inline constexpr char logoLic_Aterr[] = "logoLic_Aterr.jpg";
inline constexpr char Signat_Aterr[] = "Signat_Aterr.jpg";
} // namespace ParamUniFile

// PARAMETRO_USR: per user (ID_USUARIO_UNIDADE, OP_PARAMETRO_USR).
namespace ParamUsrKey {
inline constexpr char op_ValAuto[] = "op_ValAuto"; // service editor money typing
inline constexpr char opValAuto[] = "opValAuto";   // movement window and fine dialog money typing
inline constexpr char shw_DiasSem[] = "shw_DiasSem";
} // namespace ParamUsrKey

namespace ParamUsrDefault {
inline constexpr ParamRead serviceEditorMoneyMode{ParamUsrKey::op_ValAuto, "2"};
inline constexpr ParamRead movementMoneyMode{ParamUsrKey::opValAuto, "0"};
inline constexpr ParamRead weekdays{ParamUsrKey::shw_DiasSem, "1111100"};
} // namespace ParamUsrDefault

// USUARIO_PERMISSAO: permission ids.
namespace Permission {
inline constexpr int deleteMovements = 9;
} // namespace Permission

// CLIFOR_PARAMADIC: per client. A row with this key, whatever its value, hides the values on tickets.
namespace ClientParamKey {
inline constexpr char op_show_values[] = "op_show_values";
} // namespace ClientParamKey
