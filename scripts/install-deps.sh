#!/usr/bin/env bash
# Installs every Debian package the build, the demo run and the tests need.
# Idempotent: packages already present are skipped by apt itself.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/defaults.sh
. "$here/defaults.sh"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev
  firebird-dev firebird3.0-server firebird3.0-utils
  libcurl4-openssl-dev nlohmann-json3-dev libxlsxwriter-dev libargon2-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib python3-aiosmtpd openssl ca-certificates
  xvfb xauth fonts-dejavu-core tango-icon-theme
  libspreadsheet-writeexcel-perl fonts-liberation
  python3-xlrd python3-openpyxl poppler-utils
  qt6-serialport-dev socat
  libcups2-dev cups-daemon
  qt6-translations-l10n locales tzdata
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  # The server's SYSDBA password is the station's default database password, so
  # a demo or test database on the server opens with the program's defaults.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $QLX_DB_PASSWORD_DEFAULT" \
    | $SUDO debconf-set-selections
  echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
  $SUDO apt-get update -qq
  # The server package tries to start its service; in a container without an
  # init system that may fail, which must not stop the install.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends -f
fi

# The yard's desktop locale, which the tests run under (a fresh Debian lists
# it in /etc/locale.gen commented out).
if ! locale -a 2>/dev/null | grep -ix 'pt_BR\.utf-\?8' >/dev/null; then
  $SUDO sed -i 's/^#[[:space:]]*\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  if ! grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
