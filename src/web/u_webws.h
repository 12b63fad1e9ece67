#pragma once

// Everything a caller of the web service needs: where the peers are, the
// station identity and envelopes, the transport, the reply helpers, the
// reachability probe, the device identifier and the file server.
#include "shell/info_estacao.h"
#include "shell/station_device.h"
#include "shell/u_ftp.h"
#include "shell/web_probe.h"
#include "shell/web_reply.h"
#include "shell/web_settings.h"
#include "shell/web_transport.h"
