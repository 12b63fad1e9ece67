/*
 * Checks the settings window TfConfigQLX and the free functions behind it. These cover scale-model
 * and printer lists, the tracked parameter items and the JSON request built from the changed ones,
 * and the rules that refuse reply rows. They also cover e-mail length and address checks, station
 * ini reading, and image validation both at pick time and again at apply time. Window tests build
 * the dialog with RecordingPrompts answering its file prompts, then drive it through its tree,
 * filter, edits, image clicks and keys. Edits mark nothing until carregou is set; after that,
 * edits enable Apply even when they mark no item.
 */
#include "core/timings.h"
#include "core/scale_models.h"
#include "core/station_ini.h"
#include "settings/config_apply.h"
#include "settings/config_images.h"
#include "settings/config_ini.h"
#include "settings/config_items.h"
#include "settings/config_load.h"
#include "settings/u_fconfigqlx.h"
#include "support/recording_prompts.h"
#include "support/station_ini_fixture.h"
#include "support/test_images.h"
#include "web/info_estacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- scale models

TEST(ConfigScaleModels, ThirtyNineNamesInTheComponentsOrder)
{
    const QStringList names = ScaleModels::names();
    // There are exactly 39 names; removeDuplicates returns how many it dropped, so 0 proves every
    // name is distinct.
    ASSERT_EQ(names.size(), 39);
    EXPECT_EQ(names[0], QStringLiteral("balNenhum"));
    EXPECT_EQ(names[1], QStringLiteral("balFilizola"));
    EXPECT_EQ(names[20], QStringLiteral("balToledo9091_8530_8540"));
    EXPECT_EQ(names[30], QStringLiteral("balWeightechWT27R_ETH"));
    EXPECT_EQ(names[38], QStringLiteral("balWeightechWT3000IR_ABS"));
    QStringList unique = names;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(ConfigScaleModels, AnIndexOutsideTheListMeansNoScale)
{
    // Indices 0 to 38 are kept as they are; 39 and above, or any negative value, fall back to 0,
    // the "balNenhum" entry.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {38, 38}, {39, 0}, {50, 0}, {99, 0}, {-1, 0}};
    for (const auto& [stored, selected] : cases)
        EXPECT_EQ(ScaleModels::validIndex(stored), selected) << stored;
}

// ---------------------------------------------------------------- printers and modes

TEST(ConfigPrinters, PreviewFirstThenThePrintersInTheSystemsOrder)
{
    // The preview entry comes first, at index 0, followed by the printers in the order given.
    const QStringList choices = printerChoices({QStringLiteral("Zebra"), QStringLiteral("Epson TM-T20")});
    EXPECT_EQ(choices, (QStringList{QStringLiteral("Visualizar na tela"), QStringLiteral("Zebra"),
                                    QStringLiteral("Epson TM-T20")}));
    struct Case {
        const char* stored;
        int index;
    };
    // Lookup is exact and case-sensitive: "zebra", an empty name and a printer no longer listed
    // all select the preview at 0.
    const Case cases[] = {{"Epson TM-T20", 2}, {"Zebra", 1}, {"Visualizar na tela", 0},
                          {"Impressora removida", 0}, {"", 0}, {"zebra", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(printerChoiceIndex(choices, QString::fromUtf8(c.stored)), c.index) << c.stored;
}

TEST(ConfigModes, CasasDecimaisDiretasUnlessTheStoredModeIsTwo)
{
    // Only "2" unticks the option; the " 2" case shows a leading blank is ignored, and any other
    // text, digit or not, ticks it.
    const std::pair<const char*, bool> cases[] = {{"2", false}, {" 2", false}, {"0", true},
                                                  {"1", true},  {"3", true},   {"x", true}};
    for (const auto& [stored, ticked] : cases)
        EXPECT_EQ(casasDecimaisDiretas(QString::fromLatin1(stored)), ticked) << stored;
}

// ---------------------------------------------------------------- tracked items

TEST(ConfigItems, FourteenItemsWithTheirOwnersKeysAndFileNames)
{
    struct Expected {
        ItemOwner owner;
        const char* key;
        bool hasFile;
        const char* value;
    };
    // There is one row per ConfigItem in enum order. Only the five image items have a file, and
    // their starting value is the key plus a fixed extension. DS_SENHA belongs to the Senha owner
    // and op_ValAuto to the user.
    const Expected expected[ConfigItem::kCount] = {
        {ItemOwner::Usuario, "op_ValAuto", false, ""},
        {ItemOwner::Unidade, "nmLic", false, ""},
        {ItemOwner::Unidade, "cnpjLic", false, ""},
        {ItemOwner::Unidade, "foneLic", false, ""},
        {ItemOwner::Unidade, "end1Lic", false, ""},
        {ItemOwner::Unidade, "end2Lic", false, ""},
        {ItemOwner::Unidade, "end3Lic", false, ""},
        {ItemOwner::Unidade, "url1Lic", false, ""},
        {ItemOwner::Unidade, "logoLic_S", true, "logoLic_S.png"},
        {ItemOwner::Unidade, "logoLic_L", true, "logoLic_L.jpg"},
        {ItemOwner::Unidade, "logoLic_BMP", true, "logoLic_BMP.bmp"},
        {ItemOwner::Senha, "DS_SENHA", false, ""},
        {ItemOwner::Unidade, "logoLic_Aterr", true, "logoLic_Aterr.jpg"},
        {ItemOwner::Unidade, "Signat_Aterr", true, "Signat_Aterr.jpg"},
    };
    const TrackedItems items = buildTrackedItems();
    for (int i = 0; i < ConfigItem::kCount; ++i) {
        EXPECT_EQ(items[i].owner, expected[i].owner) << i;
        EXPECT_EQ(items[i].key, QString::fromLatin1(expected[i].key)) << i;
        EXPECT_EQ(items[i].hasFile, expected[i].hasFile) << i;
        EXPECT_EQ(items[i].value, QString::fromLatin1(expected[i].value)) << i;
        // A freshly built list has no marks and no picked files, so nothing is pending.
        EXPECT_FALSE(items[i].changed) << i;
        EXPECT_TRUE(items[i].localFile.isEmpty()) << i;
    }
    EXPECT_FALSE(anyItemChanged(items));
}

TEST(ConfigRequest, EnvelopeUserAndOnlyTheChangedItemsInItemOrder)
{
    datainfo info;
    info.idUnidade = 12;
    info.cdKeyUnidade = QStringLiteral("KU");
    info.idUnidadeEstacao = 3;
    info.cdKeyUnidadeEstacao = QStringLiteral("KE");
    info.idDispositivo = QStringLiteral("123.456.789");
    TrackedItems items = buildTrackedItems();
    // The padded firm name reaches the body trimmed, as "Firma Nova", and refreshing with false
    // sets op_ValAuto to "2".
    refreshItemValues(items, false, {QStringLiteral("  Firma Nova  "), {}, {}, {}, {}, {}, {}});
    // The items are marked in reverse order, yet PARAMETROS still lists op_ValAuto, nmLic and
    // Signat_Aterr in item order; unmarked items are left out.
    items[ConfigItem::Signat_Aterr].changed = true;
    items[ConfigItem::nmLic].changed = true;
    items[ConfigItem::op_ValAuto].changed = true;

    // The whole text is compared, so key order and compact output are part of the expectation.
    // OP_OWNER is 0 for the unit and 1 for the user, and 7 becomes ID_USUARIO_UNIDADE. An image
    // item sends its fixed file name with OP_HAS_FILE set to 1.
    const std::string body = cadParamRequest(info, 7, items).dump();
    EXPECT_EQ(body,
              R"({"ID_UNIDADE":12,"CD_KEY_UNIDADE":"KU","ID_UNIDADE_ESTACAO":3,"CD_KEY_UNIDADE_ESTACAO":"KE",)"
              R"("ID_ESTACAO":"123.456.789","ID_USUARIO_UNIDADE":7,"PARAMETROS":[)"
              R"({"OP_OWNER":1,"OP_PARAMETRO":"op_ValAuto","DS_PARAMETRO":"2","OP_HAS_FILE":0},)"
              R"({"OP_OWNER":0,"OP_PARAMETRO":"nmLic","DS_PARAMETRO":"Firma Nova","OP_HAS_FILE":0},)"
              R"({"OP_OWNER":0,"OP_PARAMETRO":"Signat_Aterr","DS_PARAMETRO":"Signat_Aterr.jpg","OP_HAS_FILE":1}]})");
}

// ---------------------------------------------------------------- reply rows the program refuses

TEST(ConfigReply, RowsTheProgramDoesNotTake)
{
    TrackedItems items = buildTrackedItems();
    items[ConfigItem::Signat_Aterr].changed = true;
    // A file row can only be taken for an image item that is marked and holds a picked file;
    // Signat_Aterr is the item set up that way here.
    items[ConfigItem::Signat_Aterr].localFile = QStringLiteral("/tmp/assinatura.jpg");
    items[ConfigItem::logoLic_L].localFile = QStringLiteral("/tmp/logo.jpg"); // sent already, no longer marked
    const int logged = 1;
    // Builds a reply row whose second field is the same in every case; the logged-in user is 1.
    auto row = [](int owner, const char* key, const char* value, int hasFile, int user) {
        return CadParamRow{owner, 40, QString::fromLatin1(key), QString::fromLatin1(value), hasFile, user};
    };
    struct Case {
        const char* name;
        CadParamRow row;
        const char* refusal; // empty: taken
    };
    // Password and user-option rows are taken only for the logged-in user; user 0 is refused for
    // the user owner, while unit rows carry user 0. A file row needs the value to be exactly that
    // item's fixed name, so relative paths, another item's name, text keys and unknown keys are
    // refused. Owner 3 is unknown.
    const Case cases[] = {
        {"firm text", row(0, "nmLic", "Firma", 0, 0), ""},
        {"user option", row(1, "op_ValAuto", "2", 0, logged), ""},
        {"own password", row(2, "DS_SENHA", "nova", 0, logged), ""},
        {"signature under its fixed name", row(0, "Signat_Aterr", "Signat_Aterr.jpg", 1, 0), ""},
        {"password of another user", row(2, "DS_SENHA", "nova", 0, 2), ConfigApplyError::senhaOutroUsuario},
        {"user option of another user", row(1, "op_ValAuto", "2", 0, 2), ConfigApplyError::parametroOutroUsuario},
        {"user option of no user", row(1, "op_ValAuto", "2", 0, 0), ConfigApplyError::parametroOutroUsuario},
        {"empty password", row(2, "DS_SENHA", "", 0, logged), ConfigApplyError::senhaVazia},
        {"file climbing out of the folder", row(0, "Signat_Aterr", "../Signat_Aterr.jpg", 1, 0),
         ConfigApplyError::arquivoInvalido},
        {"file under another item's name", row(0, "Signat_Aterr", "logoLic_S.png", 1, 0),
         ConfigApplyError::arquivoInvalido},
        {"file of an image not picked", row(0, "logoLic_S", "logoLic_S.png", 1, 0), ConfigApplyError::arquivoInvalido},
        {"file of an image picked for an earlier apply", row(0, "logoLic_L", "logoLic_L.jpg", 1, 0),
         ConfigApplyError::arquivoInvalido},
        {"file of a text item", row(0, "nmLic", "nmLic.jpg", 1, 0), ConfigApplyError::arquivoInvalido},
        {"file of an unknown key", row(0, "outro", "outro.jpg", 1, 0), ConfigApplyError::arquivoInvalido},
        {"unknown owner", row(3, "nmLic", "Firma", 0, 0), ConfigApplyError::parametroInvalido},
    };
    for (const Case& c : cases) {
        // The refused row comes after a good one: nothing of the reply is taken.
        const std::vector<CadParamRow> rows{row(0, "nmLic", "Firma", 0, 0), c.row};
        // The call returns the refusal text, or an empty string when every row is taken.
        EXPECT_EQ(refuseCadParamRows(rows, items, logged), QString::fromUtf8(c.refusal)) << c.name;
    }
}

// ---------------------------------------------------------------- e-mail texts against their column

TEST(ConfigEmail, TextLongerThanTheColumnIsNamedBeforeAnythingIsWritten)
{
    const auto texts = [](int index, const QString& value) {
        EmailTexts t;
        t[index] = value;
        return t;
    };
    // This text is exactly kMaxLength characters long; the messages show that limit as 4000.
    const QString fits = QString(EmailParams::kMaxLength, u'x');
    struct Case {
        const char* name;
        EmailTexts texts;
        QString refusal; // empty: taken
    };
    // Length is counted after trimming, in characters of the single-byte WIN1252 column rather
    // than UTF-16 units. For example, 3999 x plus two emoji, each two UTF-16 units, count as 4001,
    // not 4003. The message names the field and its length.
    const Case cases[] = {
        {"body of exactly the column's size", texts(EmailParams::kBody, fits), QString()},
        {"blanks around it are not stored", texts(EmailParams::kBody, QStringLiteral("  \n") + fits + QStringLiteral("\n ")),
         QString()},
        {"accented letters are one byte each", texts(EmailParams::kBody, QString(EmailParams::kMaxLength, u'ç')), QString()},
        {"body one character longer", texts(EmailParams::kBody, fits + u'x'),
         QStringLiteral("ERRO: \"Corpo do email\" tem 4001 caracteres; o máximo é 4000. Nada foi gravado.")},
        {"a character outside WIN1252 is one byte too",
         texts(EmailParams::kBody, fits.left(3999) + QStringLiteral("\U0001F69B\U0001F69B")),
         QStringLiteral("ERRO: \"Corpo do email\" tem 4001 caracteres; o máximo é 4000. Nada foi gravado.")},
        {"subject too", texts(7, QString(5000, u'a')),
         QStringLiteral("ERRO: \"Assunto\" tem 5000 caracteres; o máximo é 4000. Nada foi gravado.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emailTextTooLong(c.texts), c.refusal) << c.name;
}

TEST(ConfigEmail, AnAddressKeyMustHoldOneAddressOrNothing)
{
    const auto with = [](int index, const QString& value) {
        EmailTexts t;
        t[index] = value;
        return t;
    };
    // Slots 2, 5 and 6 are checked as addresses, and slot 7, the subject, is not. An address slot
    // may be blank or hold one address with blanks only around it. A blank inside, a line break or
    // a missing at sign is refused, and the message names the field.
    const struct {
        const char* name;
        EmailTexts texts;
        const char* refusal; // empty: taken
    } cases[] = {
        {"all blank", EmailTexts{}, ""},
        {"recipient with blanks around it", with(5, QStringLiteral("  ana@cliente.test \n")), ""},
        {"subject with blanks is no address", with(7, QStringLiteral("Movimento do período")), ""},
        {"recipient with a blank inside", with(5, QStringLiteral("joao silva@demo.vort")),
         "ERRO: \"Destinatário padrão\" não é um endereço de email válido. Nada foi gravado."},
        {"copy with a line break", with(6, QStringLiteral("a@bc.com\nBcc: x@yz.com")),
         "ERRO: \"Enviar cópia para\" não é um endereço de email válido. Nada foi gravado."},
        {"sender without an at sign", with(2, QStringLiteral("balanca")),
         "ERRO: \"Conta email (remetente)\" não é um endereço de email válido. Nada foi gravado."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emailAddressRefused(c.texts), QString::fromUtf8(c.refusal)) << c.name;
}

// ---------------------------------------------------------------- the station settings the window reads

class ConfigIniReading : public StationIniFileTest {
protected:
    // Replaces the station ini with exactly these bytes, so each case starts from a known file.
    void writeRaw(const QByteArray& text)
    {
        QFile f(stationIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QByteArray readRaw()
    {
        QFile f(stationIniPath());
        // A missing or unreadable file reads back as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ConfigIniReading, PrintClassificationOnlyForExactlyOne)
{
    struct Case {
        const char* line; // nullptr: no key at all
        bool ticked;
    };
    // Only the exact text "1" ticks the option; "01" shows the value is not parsed as a number,
    // and a missing key reads as unticked.
    const Case cases[] = {
        {"OP_PRINTAR_CLASS=1", true},  {"OP_PRINTAR_CLASS=01", false}, {"OP_PRINTAR_CLASS=0", false},
        {"OP_PRINTAR_CLASS=2", false}, {"OP_PRINTAR_CLASS=", false},   {"OP_PRINTAR_CLASS=sim", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case rewrites the whole file, so no key carries over from the previous case.
        writeRaw(QByteArray("[Backup]\nKeepPath=/tmp\n[Parametros]\n") + (c.line ? c.line : ""));
        QString keepPathError;
        EXPECT_EQ(readConfigIni(keepPathError).printarClass, c.ticked) << (c.line ? c.line : "(missing)");
    }
}

TEST_F(ConfigIniReading, DefaultBackupFolderThatCannotBeMadeStaysBlankAndIsReported)
{
    // A file where the folder should be: no folder can be made there.
    const QString bak = QDir(folder()).filePath(QStringLiteral("bak"));
    // As the second half shows, "bak" inside folder() is the folder a blank KeepPath falls back
    // to.
    QFile blocker(bak);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writeRaw("[Backup]\nKeepPath=  \n");

    QString keepPathError;
    EXPECT_EQ(readConfigIni(keepPathError).keepPath, QString());
    EXPECT_EQ(keepPathError, QStringLiteral("ERRO: Não foi possível criar a pasta de backup \"%1\"").arg(bak));
    EXPECT_EQ(readRaw(), QByteArray("[Backup]\nKeepPath=  \n")) << "nothing is written back";

    ASSERT_TRUE(QFile::remove(bak));
    // With the blocker removed, the same blank key yields the folder and creates it, and the call
    // clears the error left by the first read.
    EXPECT_EQ(readConfigIni(keepPathError).keepPath, bak);
    EXPECT_TRUE(keepPathError.isEmpty());
    EXPECT_TRUE(QDir(bak).exists());
}

// ---------------------------------------------------------------- image pickers

struct PickCase {
    const char* name;
    int picker; // 0 to 4: mod1 to mod5
    const char* fileName;
    QByteArray bytes;
    bool accepted;
};

std::vector<PickCase> pickCases()
{
    using namespace TestImages;
    // The sizes are: picker 0 PNG 130x60, picker 1 JPEG 480x220, picker 2 BMP 250x110 in mono or
    // colour, picker 3 JPEG 194x70, and picker 4 JPEG 190x57. Dimensions must match exactly. For
    // picker 0, 999 999 bytes pass and 1 000 000 fail. Content that disagrees with the extension
    // is refused.
    return {
        {"PNG of exactly 130x60", 0, "logo.png", encode("png", 130, 60), true},
        {"PNG one pixel taller", 0, "logo.png", encode("png", 130, 61), false},
        {"PNG one pixel wider", 0, "logo.png", encode("png", 131, 60), false},
        {"PNG of 999 999 bytes", 0, "logo.png", pngOfBytes(130, 60, 999999), true},
        {"PNG of 1 000 000 bytes", 0, "logo.png", pngOfBytes(130, 60, 1000000), false},
        {"JPEG named .png", 0, "logo.png", encode("jpeg", 130, 60), false},
        {"JPEG of 480x220", 1, "logo.jpg", encode("jpeg", 480, 220), true},
        {"PNG named .jpg", 1, "logo.jpg", encode("png", 480, 220), false},
        {"mono BMP of 250x110", 2, "logo.bmp", encode("bmp", 250, 110, true), true},
        {"colour BMP of 250x110", 2, "logo.bmp", encode("bmp", 250, 110), true},
        {"BMP of 250x109", 2, "logo.bmp", encode("bmp", 250, 109, true), false},
        {"JPEG of 194x70", 3, "logo.jpeg", encode("jpeg", 194, 70), true},
        {"JPEG of 190x57 for mod 4", 3, "logo.jpg", encode("jpeg", 190, 57), false},
        {"JPEG of 190x57", 4, "assinatura.jpg", encode("jpeg", 190, 57), true},
        {"not a picture", 4, "assinatura.jpg", QByteArray("JFIF? no"), false},
    };
}

TEST(ConfigImages, FormatSizeAndByteLimitOfEachPicker)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const PickCase& c : pickCases()) {
        const QString path = TestImages::write(dir, QString::fromLatin1(c.fileName), c.bytes);
        EXPECT_EQ(imageFileAcceptable(path, ImagePickers::kAll[c.picker]), c.accepted) << c.name;
    }
}

TEST(ConfigImages, PickedImagesAreCheckedAgainWhenApplied)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using namespace TestImages;
    const QByteArray good = encode("png", 130, 60);
    struct Case {
        const char* name;
        QByteArray now; // the file's content at the apply; empty: the file is gone
        bool taken;
    };
    const Case cases[] = {
        {"unchanged", good, true},
        {"replaced by another size", encode("png", 130, 61), false},
        {"replaced by another format", encode("jpeg", 130, 60), false},
        {"grown to 1 000 000 bytes", pngOfBytes(130, 60, 1000000), false},
        {"no picture any more", QByteArray("not a picture"), false},
        {"removed", QByteArray(), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a file that passed the picker, then changes or deletes that file
        // before the apply.
        TrackedItems items = buildTrackedItems();
        items[ConfigItem::nmLic].changed = true;
        items[ConfigItem::logoLic_S].changed = true;
        items[ConfigItem::logoLic_S].localFile = write(dir, QStringLiteral("logo.png"), good);
        ASSERT_TRUE(imageFileAcceptable(items[ConfigItem::logoLic_S].localFile, ImagePickers::kAll[0]));
        if (c.now.isEmpty())
            QFile::remove(items[ConfigItem::logoLic_S].localFile);
        else
            write(dir, QStringLiteral("logo.png"), c.now);

        // The marked text item nmLic adds no bytes, so a good result holds exactly one entry,
        // keyed by logoLic_S. Any failure returns the picker's message and no bytes at all.
        const CheckedImages checked = recheckPickedImages(items);
        if (c.taken) {
            EXPECT_TRUE(checked.erro.isEmpty()) << c.name;
            ASSERT_EQ(checked.bytes.size(), 1u) << c.name;
            EXPECT_EQ(checked.bytes.at(ConfigItem::logoLic_S), good) << c.name;
        } else {
            EXPECT_EQ(checked.erro, QStringLiteral("ERRO! Selecione um arquivo válido (PNG <1MB e 130x60 pixels)"))
                << c.name;
            EXPECT_TRUE(checked.bytes.empty()) << c.name;
        }
    }
}

TEST(ConfigImages, FormatIsTakenFromTheData)
{
    QTemporaryDir dir;
    // JPEG data saved under a .png name is reported as jpeg.
    const QString path = TestImages::write(dir, QStringLiteral("x.png"), TestImages::encode("jpeg", 10, 10));
    EXPECT_EQ(imageFormatOfData(path), QByteArray("jpeg"));
}

// ---------------------------------------------------------------- the window, before loading

class ConfigWindow : public ::testing::Test {
protected:
    template <typename T>
    T* child(const char* name)
    {
        // A missing child is reported as a failure naming it, and the null pointer is still
        // returned.
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A left click on an image box, as the user gives it.
    void clickBox(const char* name)
    {
        QLabel* box = child<QLabel>(name);
        const QPointF at(5, 5);
        // The release reports no buttons held, as a real release does once the left button is up;
        // both events go straight to the box.
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }

    // Declared before the window, so it is built first and destroyed after the window.
    RecordingPrompts prompts;
    TfConfigQLX window{1};
};

TEST_F(ConfigWindow, CreatedOnTheFirstPageWithNothingPending)
{
    EXPECT_EQ(window.objectName(), QStringLiteral("fConfigQLX"));
    EXPECT_FALSE(window.carregou);
    EXPECT_FALSE(child<QPushButton>("btn_Aplicar")->isEnabled());
    EXPECT_TRUE(child<QLabel>("lbl_msg")->isHidden());
    EXPECT_EQ(child<QStackedWidget>("pc1")->currentWidget()->objectName(), QStringLiteral("ts_geral"));
    EXPECT_FALSE(anyItemChanged(window.itens()));
}

TEST_F(ConfigWindow, EachNodeShowsItsPage)
{
    // There are nine nodes; nodes 2 and 3 share the licenciada page, and nodes 6 and 7 share the
    // printer page.
    const char* pages[TfConfigQLX::kNos] = {"ts_geral",      "ts_usuario", "ts_licenciada",
                                            "ts_licenciada", "ts_imagens", "ts_email",
                                            "ts_impressora", "ts_impressora", "ts_balanca"};
    const char* texts[TfConfigQLX::kNos] = {"Configurações gerais", "Preferências do usuário", "Licenciada",
                                            "Dados cadastrais",     "Imagens",                 "Email",
                                            "Periféricos",          "Impressora",              "Balança"};
    auto* tv1 = child<QTreeWidget>("tv1");
    auto* pc1 = child<QStackedWidget>("pc1");
    // The nodes are visited out of order, so each page must come from the node chosen rather than
    // from the one before.
    for (int no : {8, 0, 5, 1, 7, 2, 6, 3, 4}) {
        window.selecionaNo(no);
        EXPECT_EQ(tv1->currentItem()->text(0), QString::fromUtf8(texts[no])) << no;
        EXPECT_EQ(pc1->currentWidget()->objectName(), QString::fromLatin1(pages[no])) << no;
    }
    // A number past the last node shows the first page.
    window.selecionaNo(150);
    EXPECT_EQ(pc1->currentWidget()->objectName(), QStringLiteral("ts_geral"));
}

TEST_F(ConfigWindow, FilterNarrowsTheTreeToMatchingNodes)
{
    auto* tv1 = child<QTreeWidget>("tv1");
    auto* filtro = child<QLineEdit>("ed_filtro");
    EXPECT_EQ(filtro->placeholderText(), QStringLiteral("(filtrar)"));
    // Matching ignores case, since "impres" finds "Impressora", and a matching child keeps its
    // parent "Periféricos" visible.
    filtro->setText(QStringLiteral("impres"));
    QStringList visible;
    for (QTreeWidgetItemIterator it(tv1); *it; ++it)
        if (!(*it)->isHidden())
            visible.append((*it)->text(0));
    EXPECT_EQ(visible, (QStringList{QStringLiteral("Periféricos"), QStringLiteral("Impressora")}));
    filtro->clear();
    int shown = 0;
    for (QTreeWidgetItemIterator it(tv1); *it; ++it)
        shown += (*it)->isHidden() ? 0 : 1;
    // Clearing the filter shows all nine nodes again.
    EXPECT_EQ(shown, TfConfigQLX::kNos);
}

TEST_F(ConfigWindow, SmtpPasswordIsMaskedAndItemControlsCarryTheirIndex)
{
    EXPECT_EQ(child<QLineEdit>("edp_sorPASS")->echoMode(), QLineEdit::Password);
    // The tag property holds the ConfigItem index: 0 for op_ValAuto, and 1 to 7 for nmLic through
    // url1Lic, in the item table's order.
    EXPECT_EQ(child<QCheckBox>("cb_opValAutoCD")->property("tag").toInt(), 0);
    const char* edits[] = {"ed_nmLic", "ed_cnpjLic", "ed_foneLic", "ed_end1Lic", "ed_end2Lic", "ed_end3Lic", "ed_url1Lic"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(child<QLineEdit>(edits[i])->property("tag").toInt(), i + 1) << edits[i];
}

TEST_F(ConfigWindow, ChangesBeforeLoadingMarkNothing)
{
    // Before carregou is set, edits neither mark items nor enable Apply.
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Outra"));
    child<QCheckBox>("cb_syncOnStart")->setChecked(true);
    EXPECT_FALSE(anyItemChanged(window.itens()));
    EXPECT_FALSE(child<QPushButton>("btn_Aplicar")->isEnabled());

    window.carregou = true;
    // After loading, a setting that is not a tracked item enables Apply without marking anything,
    // and an item edit marks only its own item.
    child<QCheckBox>("cb_syncOnQuit")->setChecked(true);
    EXPECT_TRUE(child<QPushButton>("btn_Aplicar")->isEnabled());
    EXPECT_FALSE(anyItemChanged(window.itens()));
    child<QLineEdit>("ed_end3Lic")->setText(QStringLiteral("Campinas/SP"));
    EXPECT_TRUE(window.itens()[ConfigItem::end3Lic].changed);
    EXPECT_FALSE(window.itens()[ConfigItem::nmLic].changed);
}

TEST_F(ConfigWindow, ValidPickShowsThePictureAndMarksItsItem)
{
    QTemporaryDir dir;
    const QString path
        = TestImages::write(dir, QStringLiteral("assinatura.jpg"), TestImages::encode("jpeg", 190, 57));
    // The recorded prompt answers the file dialog with this path, and its title names the picker's
    // format.
    prompts.answerFile(path);
    clickBox("img_logolic_mod5");
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].title, QStringLiteral("Definir arquivo para Logomarca - Formato: JPG"));
    const dados_itemChanged& item = window.itens()[ConfigItem::Signat_Aterr];
    EXPECT_TRUE(item.changed);
    EXPECT_EQ(item.localFile, path);
    EXPECT_EQ(item.value, QStringLiteral("Signat_Aterr.jpg"));
    // The box shows the picture at its own 190x57 size, and the item value is the fixed file name,
    // not the picked path.
    EXPECT_EQ(child<QLabel>("img_logolic_mod5")->pixmap().size(), QSize(190, 57));
    EXPECT_TRUE(child<QPushButton>("btn_Aplicar")->isEnabled());
}

TEST_F(ConfigWindow, RefusedPickShowsThePickersErrorAndChangesNothing)
{
    QTemporaryDir dir;
    // JPEG data under a .png name fails picker 0.
    prompts.answerFile(TestImages::write(dir, QStringLiteral("logo.png"), TestImages::encode("jpeg", 130, 60)));
    clickBox("img_logolic_mod1");
    EXPECT_EQ(child<QLabel>("lbl_msg")->text(),
              QStringLiteral("ERRO! Selecione um arquivo válido (PNG <1MB e 130x60 pixels)"));
    EXPECT_FALSE(child<QLabel>("lbl_msg")->isHidden());
    EXPECT_FALSE(window.itens()[ConfigItem::logoLic_S].changed);
    EXPECT_TRUE(child<QLabel>("img_logolic_mod1")->pixmap().isNull());
    EXPECT_FALSE(child<QPushButton>("btn_Aplicar")->isEnabled());

    // An empty answer stands for a cancelled prompt and marks nothing.
    prompts.answerFile(QString()); // cancelled
    clickBox("img_logolic_mod1");
    EXPECT_FALSE(window.itens()[ConfigItem::logoLic_S].changed);
}

TEST_F(ConfigWindow, HelpButtonAndTheMessageTimer)
{
    // A real click on the button shows the help text and starts the message timer.
    child<QPushButton>("btn_Ajuda")->click();
    EXPECT_EQ(child<QLabel>("lbl_msg")->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    auto* timer = child<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), timings().messageLineMs);
}

TEST_F(ConfigWindow, EscapeClosesWithoutApplying)
{
    window.show();
    window.carregou = true;
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Pendente"));
    // Escape rejects the dialog even with a pending edit, and aplicou stays false.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &esc);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
    EXPECT_FALSE(window.aplicou);
}

} // namespace
