#pragma once

// A loopback port nobody listens on: taken from the system, then let go.
int unusedLoopbackPort();
