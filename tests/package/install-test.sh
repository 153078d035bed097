#!/usr/bin/env bash
# Builds the Debian package from a release build folder, unpacks it into a scratch root and runs
# the unpacked game headless from an unrelated folder: it must find its data beside itself
# (usr/share/shiftform), not in the source tree.
#   install-test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/pkg/shiftform_*.deb)"
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg -x "$deb" "$scratch/root"

for f in usr/bin/shiftform usr/share/shiftform/deployment.json usr/share/shiftform/levels.json \
         usr/share/applications/com.shiftform.Shiftform.desktop \
         usr/share/metainfo/com.shiftform.Shiftform.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.shiftform.Shiftform.svg \
         usr/share/icons/hicolor/256x256/apps/com.shiftform.Shiftform.png usr/share/man/man6/shiftform.6.gz; do
  [ -e "$scratch/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
if ! dpkg-deb --field "$deb" Depends | grep -q libsdl2; then
  echo "the package's dependencies do not name the SDL library the game links"
  exit 1
fi

# Run it as a player would: from another folder, with no variable pointing at the data.
mkdir -p "$scratch/home" "$scratch/elsewhere"
cd "$scratch/elsewhere"
env -u SHIFTFORM_DATA_DIR HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_STATE_HOME="$scratch/home/state" \
  "$scratch/root/usr/bin/shiftform" --headless --frames 60 >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; exit 1; }
log="$scratch/home/state/shiftform/shiftform.log"
grep -q "game data from $scratch/root/usr/share/shiftform" "$log" || {
  echo "the installed game did not take its data from its own share folder:"; head -3 "$log"; exit 1; }
"$scratch/root/usr/bin/shiftform" --version
echo "the unpacked game ran 60 frames from $(pwd) on its own data"
