#include "movements/movement_check.h"

#include <algorithm>

namespace {

QString semBrancos(const QString& texto)
{
    return texto.trimmed();
}

constexpr int kCemPorCento = 100; // whole percentages

QDateTime aoMinuto(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), t.timeSpec());
}

} // namespace

bool saidaAntesDaEntrada(const QDateTime& entrada, const QDateTime& saida)
{
    return aoMinuto(saida) < aoMinuto(entrada);
}

bool saidaDepoisDeAgora(const QDateTime& entrada, const QDateTime& saida, const QDateTime& agora)
{
    return aoMinuto(saida) > aoMinuto(std::max(agora, entrada));
}

double pesoLiquido(bool tipoEntrada, double pesoEntrada, double pesoSaida)
{
    return tipoEntrada ? pesoEntrada - pesoSaida : pesoSaida - pesoEntrada;
}

TotaisMovimento calculaTotais(const QString& valor, qint64 multaCentavos, const QList<QString>& recebimentos)
{
    TotaisMovimento t;
    const std::optional<qint64> servico = leCentavosGravaveis(valor);
    t.valorLegivel = servico.has_value();
    if (t.valorLegivel)
        t.receber = *servico + multaCentavos;
    qint64 recebido = 0;
    for (int n = 0; n < recebimentos.size(); ++n) {
        const std::optional<qint64> r = leCentavosGravaveis(recebimentos[n]);
        if (r)
            recebido += *r;
        else
            t.recebimentosIlegiveis.append(n);
    }
    if (t.recebidoLegivel())
        t.recebido = recebido;
    if (t.legiveis())
        t.troco = t.recebido - t.receber;
    return t;
}

qint64 somaComposicao(const QList<QString>& percentuais)
{
    qint64 soma = 0;
    for (const QString& p : percentuais)
        soma += lePercentual(p).value_or(0);
    return soma;
}

Conferencia confereMovimento(const MovimentoDigitado& d)
{
    Conferencia c;
    MovimentoGravavel& m = c.movimento;
    m.id = d.id;
    m.lancaSaida = d.lancaSaida;
    m.tipo = d.tipoEntrada ? 0 : 1;
    m.entrada = d.entrada;
    m.saida = d.saida;
    m.motorista = semBrancos(d.motorista);
    m.observacoes = semBrancos(d.observacoes);
    m.logradouro = semBrancos(d.logradouro);
    m.cidadeUf = semBrancos(d.cidadeUf);
    m.multaCentavos = d.multaCentavos;
    m.descricaoMulta = semBrancos(d.descricaoMulta);
    m.idServico = d.idServico;
    m.removidasComposicao = d.removidasComposicao;
    m.removidosRecebimentos = d.removidosRecebimentos;
    m.pesoEntrada = d.pesoEntrada;

    // 1. Weights: none unreadable or below zero, whatever is launched, since
    // the entry weight is stored either way; the rest only when the exit is
    // launched.
    if (!d.pesosLegiveis || d.pesoEntrada < 0 || d.pesoSaida < 0)
        c.erro = QStringLiteral("ERRO: PESO INVÁLIDO");
    if (d.lancaSaida) {
        m.pesoSaida = d.pesoSaida;
        m.pesoLiquido = pesoLiquido(d.tipoEntrada, d.pesoEntrada, d.pesoSaida);
        if (!d.pesosCompletos || m.pesoLiquido < 0)
            c.erro = QStringLiteral("ERRO: PESO INVÁLIDO");
        if (d.pesoSaida == 0)
            c.erro = QStringLiteral("ERRO: INFORME O PESO DE SAÍDA");
        if (d.pesoEntrada == 0)
            c.erro = QStringLiteral("ERRO: INFORME O PESO DE ENTRADA");
    }

    // 2. The change, from the rows as they are now.
    QList<QString> valores;
    for (const RecebimentoDigitado& r : d.recebimentos)
        valores.append(r.valor);
    if (calculaTotais(d.valor, d.multaCentavos, valores).troco < 0)
        c.erro = QStringLiteral("ERRO: VALOR RECEBIDO MENOR QUE O TOTAL A RECEBER");

    // 3. Quantity and 4. value.
    const std::optional<double> quantidade = leQuantia(d.quantidade);
    if (!quantidade || *quantidade < 0)
        c.erro = QStringLiteral("QUANTIDADE INVÁLIDA");
    else
        m.quantidade = *quantidade;
    const std::optional<qint64> valor = leCentavosGravaveis(d.valor);
    if (!valor)
        c.erro = QStringLiteral("VALOR INVÁLIDO");
    else
        m.valorCentavos = *valor;

    // 5. Composition: every share a whole number from 0 to 100, together
    // exactly 100, and every row naming a class.
    qint64 soma = 0;
    bool composicaoValida = true;
    bool classesValidas = true;
    for (const ComposicaoDigitada& linha : d.composicao) {
        const std::optional<int> p = lePercentual(linha.percentual);
        if (!p || *p < 0 || *p > kCemPorCento)
            composicaoValida = false;
        else
            soma += *p;
        if (linha.idClasse == 0)
            classesValidas = false;
        m.composicao.append({linha.idGravado, linha.idClasse, p.value_or(0)});
    }
    if (!composicaoValida || soma != kCemPorCento)
        c.erro = QStringLiteral("COMPOSIÇÃO INVÁLIDA");
    if (!classesValidas)
        c.erro = QStringLiteral("CLASSIFICAÇÃO INVÁLIDA");

    // 6. Receipts: never negative, each with its payment form.
    bool recebimentosValidos = true;
    bool formasValidas = true;
    for (const RecebimentoDigitado& linha : d.recebimentos) {
        const std::optional<qint64> v = leCentavosGravaveis(linha.valor);
        if (!v)
            recebimentosValidos = false;
        if (linha.idForma == 0)
            formasValidas = false;
        m.recebimentos.append({linha.idGravado, linha.idForma, v.value_or(0)});
    }
    if (!recebimentosValidos)
        c.erro = QStringLiteral("RECEBIMENTO INVÁLIDO");
    if (!formasValidas)
        c.erro = QStringLiteral("FORMA DE PAGAMENTO INVÁLIDA");

    // 7. A service chosen.
    if (d.idServico == 0)
        c.erro = QStringLiteral("SERVIÇO INVÁLIDO");

    // 8. The exit no earlier than the entry and already made. Typed to the
    // minute, an exit in the entry's minute may still read a few seconds
    // before it; it is stored at the entry's time then. The exit proposed
    // for a vehicle in the yard (entry + 30 minutes) may lie ahead of the
    // clock: stored so, it would be an exit that has not happened.
    if (d.lancaSaida) {
        if (saidaAntesDaEntrada(d.entrada, d.saida)) {
            c.erro = QStringLiteral("ERRO: SAÍDA ANTERIOR À ENTRADA");
            c.saidaAntesDaEntrada = true;
        } else if (saidaDepoisDeAgora(d.entrada, d.saida, d.agora)) {
            c.erro = QStringLiteral("ERRO: SAÍDA POSTERIOR À HORA ATUAL");
            c.saidaDepoisDeAgora = true;
        } else if (m.saida < m.entrada) {
            m.saida = m.entrada;
        }
    }
    return c;
}
