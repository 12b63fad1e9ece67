/*
 * Checks the pure parsing of scale answers: Converte writes raw bytes as readable text,
 * interpretaResposta turns one whole answer into a LeituraBalanca with a state, a weight and a
 * message, and portaBalanca turns a module and port setting into the port string the scale port
 * opens. One table of answers covers both accepted forms: digits framed between the STX and ETX
 * bytes, and a comma line whose third field ends in "kg". The table also covers signs, blanks,
 * bounds and malformed input.
 */
#include "movements/scale_answer.h"

#include <gtest/gtest.h>

namespace {

using Estado = LeituraBalanca::Estado;

TEST(ScaleAnswer, ConverteWritesPrintableBytesAndCodes)
{
    // Printable bytes come out as themselves and the others as '#' with their decimal code, each
    // followed by one blank, so these four bytes give "#2 ", "1 ", "2 ", "#3 ".
    EXPECT_EQ(Converte(QByteArray("\x02"
                                  "12\x03",
                                  4)),
              QStringLiteral("#2 1 2 #3 "));
    // Quotes, the backquote, 127 and 255 are written as codes too, while a blank and '!' are kept,
    // so three spaces separate "#255" from "!": its separator, the blank itself and the blank's
    // separator.
    EXPECT_EQ(Converte(QByteArray("\"'`\x7f\xff !", 7)), QStringLiteral("#34 #39 #96 #127 #255   ! "));
}

// One table row: the raw answer and the state and weight it must parse to; nome also names the
// generated test.
struct Caso {
    const char* nome;
    QByteArray resposta;
    Estado estado;
    qint64 peso;
};

class ScaleAnswerCases : public ::testing::TestWithParam<Caso> { };

TEST_P(ScaleAnswerCases, ReadsTheWeight)
{
    const LeituraBalanca l = interpretaResposta(GetParam().resposta);
    EXPECT_EQ(l.estado, GetParam().estado) << l.mensagem.toStdString();
    EXPECT_EQ(l.peso, GetParam().peso);
    // The message is empty exactly when a weight was read, so every other state says why.
    EXPECT_EQ(l.mensagem.isEmpty(), GetParam().estado == Estado::Peso);
}

// Framed digits count only their first five, read as grams and cut to whole units: "012345" keeps
// 01234, which gives 1, and "15000" gives 15. The line form keeps its third field up to the 'k',
// drops blanks, takes '+' or nothing before the number, refuses '-' and errs above 999999999. Only
// the exact STX byte opens a frame.
INSTANTIATE_TEST_SUITE_P(
    Forms, ScaleAnswerCases,
    ::testing::Values(Caso{"SixDigitsAfterStxTakeFive",
                           QByteArray("\x02"
                                      "012345\x03"),
                           Estado::Peso, 1},
                      Caso{"FiveDigitsAreGrams",
                           QByteArray("\x02"
                                      "15000\x03"),
                           Estado::Peso, 15},
                      Caso{"ThreeFieldLine", QByteArray("ST,GS,+0012345kg\r\n"), Estado::Peso, 12345},
                      Caso{"ThreeFieldLineWithoutSign", QByteArray("ST,GS, 0012345kg\r\n"), Estado::Peso, 12345},
                      Caso{"MinusSignIsRefused", QByteArray("ST,GS,-0012345kg\r\n"), Estado::Recusada, 0},
                      Caso{"ThreeFieldLineWithoutSignOrBlank", QByteArray("ST,GS,12345kg\r\n"), Estado::Peso, 12345},
                      Caso{"BlanksBeforeTheSign", QByteArray("ST,GS,  +12 345 kg\r\n"), Estado::Peso, 12345},
                      Caso{"MinusAfterABlankIsRefused", QByteArray("ST,GS, -0012345kg\r\n"), Estado::Recusada, 0},
                      Caso{"MinusAfterBlanksIsRefused", QByteArray("ST,GS,   -5kg\r\n"), Estado::Recusada, 0},
                      Caso{"SignedStxIsRefused",
                           QByteArray("\x02"
                                      "-1234\x03"),
                           Estado::Recusada, 0},
                      Caso{"BeyondWhatTheMovementKeeps", QByteArray("ST,GS,+1000000000kg\r\n"), Estado::Erro, 0},
                      Caso{"LargestWeight", QByteArray("ST,GS,+999999999kg\r\n"), Estado::Peso, 999999999},
                      Caso{"TwoSignsDoNotParse", QByteArray("ST,GS,+-12kg\r\n"), Estado::Erro, 0},
                      Caso{"FirstByte20IsNoStx",
                           QByteArray("\x14"
                                      "012345\x03"),
                           Estado::Erro, 0},
                      Caso{"FirstByte200IsNoStx",
                           QByteArray("\xc8"
                                      "012345\x03"),
                           Estado::Erro, 0},
                      Caso{"FirstByte29IsNoStx",
                           QByteArray("\x1d"
                                      "012345\x03"),
                           Estado::Erro, 0},
                      Caso{"TwoFields", QByteArray("ST,+0012345kg\r\n"), Estado::Erro, 0},
                      Caso{"ThirdFieldWithoutK", QByteArray("ST,GS,+0012345\r\n"), Estado::Erro, 0},
                      Caso{"Garbage", QByteArray("\x7f\x80zz'?\r\n"), Estado::Erro, 0},
                      Caso{"Empty", QByteArray(), Estado::Erro, 0},
                      Caso{"PartialFrame",
                           QByteArray("\x02"
                                      "012"),
                           Estado::Erro, 0},
                      Caso{"StxWithoutDigits", QByteArray("\x02\x03"), Estado::Erro, 0},
                      Caso{"LettersInTheLine", QByteArray("ST,GS,+00x2345kg\r\n"), Estado::Erro, 0}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// A reading that gets no weight says why, never a silent 0.
TEST(ScaleAnswer, NoAnswerAndAnAnswerInNeitherFormSaySo)
{
    EXPECT_EQ(interpretaResposta(QByteArray()).mensagem, QStringLiteral("ERRO: A BALANÇA NÃO RESPONDEU"));
    // Garbage, a frame cut before its end byte and a line with two fields share one message;
    // Converte shows the bytes on failure.
    for (const QByteArray& r : {QByteArray("\x7f\x80zz'?\r\n"),
                                QByteArray("\x02"
                                           "012"),
                                QByteArray("ST,+0012345kg\r\n")})
        EXPECT_EQ(interpretaResposta(r).mensagem, QStringLiteral("ERRO: RESPOSTA INVÁLIDA DA BALANÇA"))
            << Converte(r).toStdString();
}

TEST(ScaleAnswer, ErrorNamesTheTextThatDidNotParse)
{
    // A frame with no digits names the text it tried to read as a number, in Converte's form.
    EXPECT_EQ(interpretaResposta(QByteArray("\x02\x03")).mensagem,
              QStringLiteral("ERRO: '#3' não é um número inteiro válido"));
}

struct CasoPorta {
    const char* modulo;
    const char* porta;
    const char* esperado;
};

TEST(ScaleAnswer, PortRule)
{
    // Serial names are upper-cased and their port ignored, so "com4" and "Com3" with port 9 both
    // keep just the name. Device paths are kept, with trailing blanks trimmed. Anything else
    // becomes "TCP:" + module + ":" + port, and the port is left empty when none is set.
    for (const CasoPorta& c :
         {CasoPorta{"com4", "", "COM4"}, CasoPorta{"Com3", "9", "COM3"},
          CasoPorta{"192.168.0.20", "4001", "TCP:192.168.0.20:4001"}, CasoPorta{"/dev/ttyUSB0", "", "/dev/ttyUSB0"},
          CasoPorta{"/dev/ttyS0 ", "4001", "/dev/ttyS0"}, CasoPorta{"balanca.local", "", "TCP:balanca.local:"}})
        EXPECT_EQ(portaBalanca(QString::fromLatin1(c.modulo), QString::fromLatin1(c.porta)),
                  QString::fromLatin1(c.esperado))
            << c.modulo;
}

} // namespace
