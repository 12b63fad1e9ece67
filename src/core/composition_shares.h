#pragma once

#include <QList>

#include <optional>

// A movement's load composition in whole percentages, as the movement
// window shows and takes it and as the day upload sends it ("0.00" carries
// a whole percentage exactly). The shares as stored (PC_DISTRIBUICAO, 0 to
// 1), in row order, are rounded by the largest remainder: each takes its
// whole part, and the percentages still missing from the rounded total go
// one each to the largest fractions (the earlier row first when two are
// equal). Shares that add up to 1 so add up to exactly 100; whole shares
// stay as they are. Each share is first taken to the hundredth of a
// percent, so that a value the database holds as 0.33000000000000002 counts
// as the 33 it was stored for. Nothing when a share is no share of a load
// (participacaoValida): a damaged or hostile row has no percentages.
std::optional<QList<int>> percentuaisInteiros(const QList<double>& participacoes);

// Whether a stored or sent share is one of a load: a number from 0 to 1 (to
// the hundredth of a percent), not 1e8, a negative or "nan".
bool participacaoValida(double participacao);
