#pragma once

#include <QLocale>

class QCoreApplication;

// The process's locale on the yard's desktop (Portuguese, Brazil).
//
// Numbers handed to a machine (libxlsxwriter's printf, the embedded database
// engine that runs in this process, JSON, INI, SQL text) must never carry the
// desktop's decimal comma, while what people read is Brazilian whatever the
// desktop says. Every program entry calls useYardLocale right after the Qt
// application object exists (its constructor takes the whole C locale from
// the environment):
// - the C library's numeric locale goes back to "C";
// - QLocale's default becomes Portuguese (Brazil), so date edits, calendars
//   and QLocale() texts are Brazilian;
// - Qt's own Portuguese (Brazil) translations are installed, so the standard
//   buttons and dialogs (Yes/No, OK/Cancel, print and preview, file and
//   folder choosers) speak Portuguese. Missing translation files leave them
//   in English and are no error.
void useYardLocale(QCoreApplication& app);

// The locale of every text a person reads: Portuguese (Brazil).
QLocale brLocale();
