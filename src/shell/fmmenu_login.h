#pragma once

#include "web/info_estacao.h"

#include <QString>

#include <optional>

class Tdm;

// The login of the main window's login panel, its e-mail completion, the
// logged user's e-mail and the request of the password mail: the work behind
// the windows, without widgets.

struct LoginResult {
    bool ok = false;
    int idUsuario = 0; // ID_USUARIO_UNIDADE of the logged user
    QString mensagem;  // why the login was refused
    QString aviso;     // what went wrong in a login that succeeded all the same
};

// Checks the e-mail and the password against the local USUARIO table and,
// when the local password does not match, against the web service, which
// knows the user's current password (a password changed elsewhere works at
// once and is kept locally). Database errors and replies that cannot be read
// are raised; every refusal comes back with its message.
//
// The local password is kept as a hash: a hash is verified, a password an
// older database holds as typed is compared exactly and replaced by its hash
// once it matched; the web service's password is stored as a hash too. A
// matched password lets the user in even when its hash cannot be written;
// that failure comes back as the result's warning.
LoginResult autentica_usuario(Tdm& dm, const QString& email, const QString& senha);

// The first address of USUARIO, in address order, that begins with the typed
// text (a plain prefix: quotes, "%" and "_" are ordinary characters); empty
// when none. Runs on MySQL1 without a bracket of its own.
QString completa_email(Tdm& dm, const QString& typed);

// The e-mail of a user (empty when there is no such row), in its own bracket.
QString email_do_usuario(Tdm& dm, int idUsuario);

// The station's identity for a request envelope: unit id and key from
// PARAMETRO through one query on MySQL2 (inside the caller's bracket),
// station id and key from the INI file, and the device identifier.
datainfo identidade_envelope(Tdm& dm);

// Asks the web service to mail the user instructions to reset the password.
// Nothing on success, otherwise the message to show (a refusal whose DS_ERRO
// is empty reads "ERRO (API WEB)"); errors while talking to the web service
// or reading its reply are raised.
std::optional<QString> solicita_redefinicao_senha(Tdm& dm, const QString& email);
