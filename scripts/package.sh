#!/usr/bin/env bash
# Makes the Debian package of a built tree and checks it: scripts/package.sh [BUILD_DIR]
# (default: build). The package lands in BUILD_DIR/paket/; the checks are that it holds
# both programs, the menu entry, the icon, the metainfo and the manual page, that it
# depends on the libraries the programs link and on Qt's platform plugins, and that the
# converter it holds runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)

rm -rf "$dir/paket"
(cd "$dir" && cpack -G DEB -B "$dir/paket")
debs=("$dir"/paket/lumaro_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: no single .deb in $dir/paket" >&2; exit 1; }
deb="${debs[0]}"

fout=0
inhoud=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
versie=$(dpkg-deb --field "$deb" Version)
# The menu entry gives the name that the icon and the metainfo share with it.
id=$(sed -n 's|^\./usr/share/applications/\(.*\)\.desktop$|\1|p' <<<"$inhoud")
[ -n "$id" ] || { echo "package.sh: $deb holds no menu entry" >&2; fout=1; }
for bestand in usr/bin/lumaro usr/bin/lumaro-convert \
    "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "usr/share/icons/hicolor/48x48/apps/$id.png" \
    usr/share/man/man1/lumaro-convert.1.gz; do
  if ! grep -qxF "./$bestand" <<<"$inhoud"; then
    echo "package.sh: $bestand is missing from $deb" >&2
    fout=1
  fi
done
hangtAf=$(dpkg-deb --field "$deb" Depends)
namen=$(tr ',' '\n' <<<"$hangtAf" | awk '{ print $1 }')
for pakket in qt6-qpa-plugins libqt6widgets6 libqt6core6 libstdc++6; do
  if ! grep -qxF "$pakket" <<<"$namen"; then
    echo "package.sh: $deb does not depend on $pakket (Depends: $hangtAf)" >&2
    fout=1
  fi
done

uitgepakt=$(mktemp -d)
trap 'rm -rf "$uitgepakt"' EXIT
dpkg-deb --extract "$deb" "$uitgepakt"
gemeld=$("$uitgepakt/usr/bin/lumaro-convert" --version)
if [ "$gemeld" != "lumaro-convert $versie" ]; then
  echo "package.sh: the packaged lumaro-convert says '$gemeld', the package is version $versie" >&2
  fout=1
fi
[ $fout -eq 0 ] && echo "Package: $deb (Depends: $hangtAf)"
exit $fout
