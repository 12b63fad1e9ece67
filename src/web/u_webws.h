#pragma once

// Everything a caller of the web service needs: where the peers are, the
// station identity and envelopes, the transport, the reply helpers, the
// reachability probe, the device identifier and the file server.
#include "web/info_estacao.h"
#include "web/station_device.h"
#include "web/u_ftp.h"
#include "web/web_probe.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"
