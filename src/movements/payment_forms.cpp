/*
 * A fixed list of the nine receipt payment forms, built once on first call and shared by
 * reference; ids follow display order, not numeric order.
 */
#include "movements/payment_forms.h"

const QList<FormaPagtoItem>& formasPagtoFixas()
{
    static const QList<FormaPagtoItem> formas{
        {9, QStringLiteral("Boleto")}, {12, QStringLiteral("Ticket")},    {1, QStringLiteral("Dinheiro")},
        {7, QStringLiteral("Cheque")}, {3, QStringLiteral("Cartão Deb")}, {4, QStringLiteral("Cartão Cred")},
        {8, QStringLiteral("Prazo")},  {11, QStringLiteral("Cortesia")},  {99, QStringLiteral("Outro")},
    };
    return formas;
}
