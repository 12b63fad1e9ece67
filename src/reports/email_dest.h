#pragma once

#include <QString>
#include <QStringList>

class Tdm;

// The addresses the station has sent the period export to before, in the
// local table EMAIL_DEST (one row per address).

// Every address, in ascending order.
QStringList knownRecipients(Tdm& dm);

// Stores the address once, however often it is given; committed on its own.
void rememberRecipient(Tdm& dm, const QString& address);
