#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need. Quick when all is present.
#   scripts/deps.sh [PACKAGE...]     extra packages a script needs besides these (e.g. lintian)
# On a fresh system this is several hundred packages and takes minutes: it says how many and how far it is.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config clang libclang-rt-14-dev
  # Qt 6 and its multimedia back end
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # Qt's own texts (file dialog, standard buttons) in Japanese, loaded with the application's language
  qt6-translations-l10n
  libqt6svg6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  libgl-dev libxkbcommon-dev
  # device, storage, animation, JSON
  libhidapi-dev librlottie-dev libsodium-dev qtkeychain-qt6-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts
  fonts-noto-cjk fonts-material-design-icons-iconfont fonts-courier-prime
  # installing and packaging: icon rendering, desktop entry and AppStream checks, dpkg-shlibdeps
  librsvg2-bin desktop-file-utils appstream dpkg-dev
  # headless display, audio and keyring for the tests and screenshots
  xvfb xauth x11-utils imagemagick xdotool pulseaudio pulseaudio-utils dbus dbus-x11 gnome-keyring libsecret-tools
  # the screenshot scripts find what the window shows through its accessibility tree (scripts/ui-target.py)
  at-spi2-core python3-dbus
  # TLS for HTTPS (Qt's OpenSSL back end); python3 serves the version file over HTTPS for the screenshots
  libssl3 python3
  "$@"
)

# One dpkg-query for all of them (the scripts that run under test-env.sh pass here once per run).
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[${p%:*}]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "deps.sh: missing packages (${missing[*]}) and not root; install them as root." >&2
    exit 1
  fi
fi

echo "deps.sh: ${#missing[@]} Debian packages missing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "deps.sh: updating the package lists (apt-get update)"
$SUDO apt-get update -qq
total=$(apt-get -s install --no-install-recommends "${missing[@]}" | grep -c '^Inst ' || true)
echo "deps.sh: installing $total packages with their dependencies (apt-get install); on a fresh system this takes minutes"
# apt's own lines would be a few thousand: a line every 50 packages downloaded, unpacked and set up instead.
# Errors go to standard error unfiltered.
$SUDO apt-get install -y -q --no-install-recommends -o Dpkg::Progress-Fancy=0 "${missing[@]}" |
  awk -v total="$total" '
    /^Get:/ { if (++got % 50 == 0) printf "deps.sh: downloaded %d of %d\n", got, total; fflush() }
    /^Unpacking / { if (++unpacked % 50 == 0) printf "deps.sh: unpacked %d of %d\n", unpacked, total; fflush() }
    /^Setting up / { if (++set % 50 == 0) printf "deps.sh: set up %d of %d\n", set, total; fflush() }
    END { printf "deps.sh: %d packages installed\n", set }'
