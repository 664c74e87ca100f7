#!/usr/bin/env bash
# Makes the Debian packages of a built tree and checks them: scripts/package.sh [BUILD_DIR]
# (default: build). The packages land in BUILD_DIR/paket/: lumaro-convert (the converter and
# its manual page) and, when the tree has the window, lumaro (the window, its menu entry, icon
# and metainfo). The checks are that each holds its files, that lumaro-convert depends on no
# Qt and lumaro on the libraries the window links and on Qt's platform plugins, and that the
# packaged converter runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)

rm -rf "$dir/paket"
(cd "$dir" && cpack -G DEB -B "$dir/paket")

fout=0
# The one .deb of a package, or nothing.
pakketBestand() {
  local debs=("$dir"/paket/"$1"_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] && echo "${debs[0]}"
}
# Says which of the files (paths without the leading "/") the package lacks.
vraagBestanden() {
  local deb=$1 inhoud bestand
  shift
  inhoud=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
  for bestand in "$@"; do
    if ! grep -qxF "./$bestand" <<<"$inhoud"; then
      echo "package.sh: $bestand is missing from $deb" >&2
      fout=1
    fi
  done
}
afhankelijk() {
  dpkg-deb --field "$1" Depends | tr ',' '\n' | awk '{ print $1 }'
}

deb=$(pakketBestand lumaro-convert) || { echo "package.sh: no single lumaro-convert .deb in $dir/paket" >&2; exit 1; }
vraagBestanden "$deb" usr/bin/lumaro-convert usr/share/man/man1/lumaro-convert.1.gz
if afhankelijk "$deb" | grep -q '^libqt'; then
  echo "package.sh: $deb depends on Qt (Depends: $(dpkg-deb --field "$deb" Depends))" >&2
  fout=1
fi
if ! afhankelijk "$deb" | grep -qxF libstdc++6; then
  echo "package.sh: $deb does not depend on libstdc++6" >&2
  fout=1
fi
uitgepakt=$(mktemp -d)
trap 'rm -rf "$uitgepakt"' EXIT
dpkg-deb --extract "$deb" "$uitgepakt"
versie=$(dpkg-deb --field "$deb" Version)
gemeld=$("$uitgepakt/usr/bin/lumaro-convert" --version)
if [ "$gemeld" != "lumaro-convert $versie" ]; then
  echo "package.sh: the packaged lumaro-convert says '$gemeld', the package is version $versie" >&2
  fout=1
fi
[ $fout -eq 0 ] && echo "Package: $deb (Depends: $(dpkg-deb --field "$deb" Depends))"

if grep -q '^LUMARO_WINDOW:BOOL=ON$' "$dir/CMakeCache.txt"; then
  deb=$(pakketBestand lumaro) || { echo "package.sh: no single lumaro .deb in $dir/paket" >&2; exit 1; }
  # The menu entry gives the name that the icon and the metainfo share with it.
  id=$(dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed -n 's|^\./usr/share/applications/\(.*\)\.desktop$|\1|p')
  [ -n "$id" ] || { echo "package.sh: $deb holds no menu entry" >&2; fout=1; }
  vraagBestanden "$deb" usr/bin/lumaro "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" "usr/share/icons/hicolor/48x48/apps/$id.png"
  for pakket in qt6-qpa-plugins libqt6widgets6 libqt6core6 libstdc++6; do
    if ! afhankelijk "$deb" | grep -qxF "$pakket"; then
      echo "package.sh: $deb does not depend on $pakket (Depends: $(dpkg-deb --field "$deb" Depends))" >&2
      fout=1
    fi
  done
  if dpkg-deb --contents "$deb" | awk '{ print $NF }' | grep -q 'lumaro-convert'; then
    echo "package.sh: $deb holds the converter's files, which are lumaro-convert's" >&2
    fout=1
  fi
  [ $fout -eq 0 ] && echo "Package: $deb (Depends: $(dpkg-deb --field "$deb" Depends))"
fi
exit $fout
