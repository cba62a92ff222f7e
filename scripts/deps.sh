# Sourced by scripts/run and scripts/test: installs the Debian 12 packages that are missing.
packages="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libsqlite3-dev libpq-dev postgresql libjpeg-dev libsodium-dev libbenchmark-dev pxlib-dev fonts-liberation fonts-dejavu-core qt6-translations-l10n qt6-l10n-tools desktop-file-utils xvfb $*"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
