#!/bin/sh
# Installs the build into a scratch prefix and checks that the desktop
# program finds its engine and table definitions there, with its desktop
# entry, file type and icon. Arguments: the build folder.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/korvex bin/project_tables.ktd share/doc/korvex/user-guide.md share/doc/korvex/technical-manual.md \
         share/applications/korvex.desktop share/mime/packages/korvex.xml \
         share/icons/hicolor/scalable/apps/korvex.svg; do
  [ -e "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
ls "$prefix"/bin/*Korvex2015_DLL* >/dev/null || { echo "missing the engine library"; exit 1; }
grep -q '^Exec=korvex %f$' "$prefix/share/applications/korvex.desktop"
grep -q 'MimeType=application/x-korvex-data;' "$prefix/share/applications/korvex.desktop"
grep -q '<glob pattern="\*.kv5d"/>' "$prefix/share/mime/packages/korvex.xml"
"$prefix/bin/korvex" --version | grep -q '2015.5.15'
# Run from another folder, so only the program's own folder can help.
cd /
"$prefix/bin/korvex" --check-installation
