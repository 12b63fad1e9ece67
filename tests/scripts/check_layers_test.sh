#!/usr/bin/env bash
# scripts/check-layers.py finds an include that points up the layers in every
# form an include takes, and passes the ones that point down.
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail

check="$1/scripts/check-layers.py"
tree=$(mktemp -d /tmp/qlx-layers.XXXXXX)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core" "$tree/shell" "$tree/db"
touch "$tree/shell/x.h" "$tree/db/y.h" "$tree/core/z.h"

fail=0
# Each line goes alone into core/a.cpp: "up" lines must be reported, "down"
# lines must not.
while IFS='|' read -r expect line; do
  printf '%s\n' "$line" >"$tree/core/a.cpp"
  status=0
  out=$(/usr/bin/python3 "$check" "$tree") || status=$?
  if [ "$expect" = up ] && { [ "$status" -eq 0 ] || ! grep -q "core may not include shell/" <<<"$out"; }; then
    echo "not reported: $line"; fail=1
  fi
  if [ "$expect" = down ] && [ "$status" -ne 0 ]; then
    echo "reported wrongly: $line"; echo "$out"; fail=1
  fi
done <<'CASES'
up|#include "shell/x.h"
up|#include <shell/x.h>
up|#include"shell/x.h"
up|#include<shell/x.h>
up|  #  include   "shell/x.h"
up|#include "../shell/x.h"
up|#include "./../shell/x.h"
up|#include "../core/../shell/x.h"
down|#include "db/y.h"
down|#include <db/y.h>
down|#include "../db/y.h"
down|#include "z.h"
down|#include "core/z.h"
down|#include <QString>
down|#include <vector>
down|#include <firebird/Interface.h>
CASES

exit "$fail"
