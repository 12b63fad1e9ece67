#pragma once

#include <QString>
#include <QStringList>

class Tdm;

// The addresses the station has sent the period export to before, in the
// local table EMAIL_DEST (one row per address).

// Every address, in ascending order.
QStringList knownRecipients(Tdm& dm);

// Whether the address fits EMAIL_DEST.DS_EMAIL (VARCHAR(255)), measured as
// the column receives it: one WIN1252 byte per character.
bool recipientFitsTheTable(const QString& address);

// Stores the address once, however often it is given; committed on its own.
void rememberRecipient(Tdm& dm, const QString& address);
