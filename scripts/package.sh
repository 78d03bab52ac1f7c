#!/usr/bin/env bash
# Makes the Debian package of CORVANE Engine: a release build with Debian's build flags (dpkg-buildflags with
# every hardening feature: stack protector, _FORTIFY_SOURCE, full RELRO with BIND_NOW, PIE, stack clash and
# control-flow protection), then `cpack -G DEB` (dependencies from dpkg-shlibdeps). Prints the package's control
# information and its contents, then checks it: `lintian --pedantic` must report no error or warning, and `hardening-check` must find every
# feature in the packaged program and its audio module. Ends with the package's path.
# The package is reproducible: the same commit gives the same bytes from any clone in any folder. Every date in
# it is SOURCE_DATE_EPOCH (default: the last commit's time): rcc's modification times in the resources, the
# metainfo's release date and the manual page's date, the archive members' times (clamped to it, members sorted by
# name); no build path is in the binaries (-ffile-prefix-map) and the compiler's .comment section is stripped.
#   scripts/package.sh            build folder build/package (CORVANE_PACKAGE_BUILD to change it)
#   scripts/package.sh --configure-only   installs what the build needs, configures the build folder and stops
#                                 (the scripts' test runs it from a folder whose path has a space)
#   JOBS=N                        the build's parallelism (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CONFIGURE_ONLY=0
[ "${1:-}" = --configure-only ] && CONFIGURE_ONLY=1
if [ $CONFIGURE_ONLY = 1 ]; then bash scripts/deps.sh; else bash scripts/deps.sh lintian devscripts; fi
BUILD=${CORVANE_PACKAGE_BUILD:-build/package}
mkdir -p "$BUILD"
BUILD_ABS=$(cd "$BUILD" && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || true)
  # Outside a git checkout (an exported tree): the newest entry of the Debian changelog.
  [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' packaging/debian/changelog | head -1)" +%s)
fi
export SOURCE_DATE_EPOCH
# Times and texts the tools write do not follow the machine's zone or language.
export TZ=UTC LC_ALL=C.UTF-8
# Folders and files the build and CPack make get the same modes whatever the caller's mask.
umask 022

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Stack clash protection and control-flow protection (CET), which hardening-check also looks for, are in the
# defaults of later dpkg versions only.
export DEB_CFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
export DEB_CXXFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Source and build folders leave no trace in the binaries (debug information, and so the build-id, included):
# dpkg-buildflags maps the current folder to "." (only when its path has no space or other unusual character), so
# it is mapped here too; a build folder elsewhere is mapped as well (the later map wins). The compile and link
# commands are shell command lines made from these flag strings, so each path is quoted for the shell: a folder
# whose path has a space stays one argument.
shell_quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
prefixmap="$(shell_quote "-ffile-prefix-map=$ROOT=.") $(shell_quote "-ffile-prefix-map=$BUILD_ABS=build")"
# The flags are given on every configure (not read from the environment once), so a build folder made before
# gets them too. The optimisation level is Debian's (-O2 from dpkg-buildflags); the build type adds -DNDEBUG.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS) $prefixmap" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS) $prefixmap" \
  -DCMAKE_STRIP="$ROOT/packaging/debian/strip" \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  >/dev/null
[ $CONFIGURE_ONLY = 1 ] && { echo "package.sh: $BUILD configured"; exit 0; }
# rcc writes SOURCE_DATE_EPOCH into the resources but runs again only when an asset changes: in a build folder
# made at another commit the resources are made again, so it gives the bytes a fresh clone gives.
if [ "$(cat "$BUILD/source-date-epoch" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
  find "$BUILD" -maxdepth 1 -name 'qrc_*.cpp' -delete
  echo "$SOURCE_DATE_EPOCH" > "$BUILD/source-date-epoch"
fi
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
rm -f "$BUILD"/corvane-engine_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD"/corvane-engine_*.deb)
# CPack stores each file's own time (a checkout's, a build's) and the archive's build time: the package is made
# again from its own contents with every time at SOURCE_DATE_EPOCH, members sorted (dpkg-deb sorts them and
# clamps the ar and tar times to SOURCE_DATE_EPOCH), owned by root.
tree="$BUILD/_reproducible"
rm -rf "$tree"
dpkg-deb --raw-extract "$deb" "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
rm -rf "$tree"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

status=0
echo "== lintian --pedantic"
lintian --pedantic --tag-display-limit 0 "$deb" | tee "$BUILD/lintian.txt" || true
if grep -q '^[EW]: ' "$BUILD/lintian.txt"; then
  echo "package.sh: lintian reports errors or warnings" >&2
  status=1
fi
echo "== hardening-check and BIND_NOW of the packaged program and its audio module"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
module=$(find "$unpacked/usr/lib" -path '*/corvane-engine/libcorvane_audio.so')
if [ -z "$module" ]; then
  echo "package.sh: the audio module is not in the package" >&2
  status=1
fi
# Control-flow protection is compiled in, but the program cannot carry the IBT/SHSTK mark hardening-check looks
# for: Debian 12's C runtime start files (crt1.o) lack it, and the linker marks a program only when every input
# has it. So that one line is not counted here.
for elf in "$unpacked/usr/bin/corvane-engine" $module; do
  target=corvane-engine
  [ "$elf" = "$module" ] && target=corvane_audio
  hardening-check --nocfprotection "$elf" | tee "$BUILD/hardening.txt" || status=1
  # hardening-check finds stack clash protection by its probes, which the compiler writes only into functions
  # whose frame is larger than a page, and _FORTIFY_SOURCE by the checked libc calls it leaves, which a file that
  # calls none of those functions has none of (the audio module); such a feature reads "unknown". Then every
  # compile command of the file's target must carry the flag instead.
  for feature in "Stack clash protection:-fstack-clash-protection" "Fortify Source functions:-D_FORTIFY_SOURCE="; do
    name=${feature%%:*} flag=${feature#*:}
    grep -q "$name: unknown" "$BUILD/hardening.txt" || continue
    unflagged=$(ninja -C "$BUILD" -t commands "$target" | grep -E -e ' -c ' | grep -vc -e "$flag" || true)
    if [ "$unflagged" != 0 ]; then
      echo "package.sh: $unflagged compile commands of $target without $flag" >&2
      status=1
    else
      echo "package.sh: $name not seen in $target's code; every compile command has $flag"
    fi
  done
  readelf -d "$elf" | grep -E 'BIND_NOW|FLAGS' || { echo "package.sh: no BIND_NOW in $elf" >&2; status=1; }
done
echo "package.sh: $deb"
echo "package.sh: sha256 $(sha256sum "$deb" | cut -d' ' -f1) (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
exit $status
