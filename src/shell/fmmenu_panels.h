#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

// The main window's status bar panels, numbered from 0, shared by the window
// and the synchronisation's progress.
enum Panel {
    pnVersao = 0,
    pnUnidade = 1,
    pnEstacao = 2,
    pnUsuario = 3,
    pnSync = 4,
    pnProgresso = 5,
    pnOffline = 6,
    pnAtualizacao = 7,
};

// Room beside a panel's text.
inline constexpr int kPanelMargin = 18;

inline constexpr char kF5Text[] = "F5 - Atualizar dados";

// Panel 7 after a clean run: the run's start to the minute. The start of the
// last clean run is stored to the second ("dd/mm/yyyy hh:nn:ss"); the panel
// shows it in the one form, at start-up as at the end of a run.
inline QString dadosAtualizadosEm(const QDateTime& inicio)
{
    return QStringLiteral("Dados atualizados em ") + inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
inline QString dadosAtualizadosEm(const QString& guardado)
{
    static const QRegularExpression segundos(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d):\\d\\d$"));
    const QRegularExpressionMatch m = segundos.match(guardado.trimmed());
    return QStringLiteral("Dados atualizados em ") + (m.hasMatch() ? m.captured(1) : guardado);
}
