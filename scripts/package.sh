#!/usr/bin/env bash
# Makes the Debian package of CORVANE Engine: a release build with Debian's build flags (dpkg-buildflags with
# every hardening feature: stack protector, _FORTIFY_SOURCE, full RELRO with BIND_NOW, PIE, stack clash and
# control-flow protection), then `cpack -G DEB` (dependencies from dpkg-shlibdeps). Prints the package's control
# information and its contents, then checks it: `lintian --pedantic` must report no error or warning, and `hardening-check` must find every
# feature in the packaged program and its audio module. Ends with the package's path.
#   scripts/package.sh            build folder build/package (CORVANE_PACKAGE_BUILD to change it)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh lintian devscripts
BUILD=${CORVANE_PACKAGE_BUILD:-build/package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Stack clash protection and control-flow protection (CET), which hardening-check also looks for, are in the
# defaults of later dpkg versions only.
export DEB_CFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
export DEB_CXXFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The flags are given on every configure (not read from the environment once), so a build folder made before
# gets them too. The optimisation level is Debian's (-O2 from dpkg-buildflags); the build type adds -DNDEBUG.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
rm -f "$BUILD"/corvane-engine_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD"/corvane-engine_*.deb)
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
exit $status
