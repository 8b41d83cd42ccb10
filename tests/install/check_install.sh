#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop reads
# there: every file in place, the desktop entry and the metainfo valid, the
# MIME package readable, and --help/--version answered without a display.
# Usage: check_install.sh CMAKE BUILD_DIR APP_ID VERSION
set -euo pipefail
cmake=$1 build=$2 id=$3 version=$4

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failed=0
fail() { echo "FAIL: $*"; failed=1; }

for f in bin/quorvel \
         "share/applications/$id.desktop" \
         "share/icons/hicolor/scalable/apps/$id.svg" \
         "share/metainfo/$id.metainfo.xml" \
         "share/mime/packages/$id.xml"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/quorvel" ] || fail "bin/quorvel is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The MIME package builds a database that maps *.ini to the desktop entry's type.
mime=$(mktemp -d)
cp -r "$prefix/share/mime/packages" "$mime/"
update-mime-database "$mime" 2>/dev/null || fail "update-mime-database"
grep -q ':text/x-ini:\*\.ini$' "$mime/globs2" || fail "no *.ini glob for text/x-ini"
grep -q '^MimeType=.*text/x-ini;' "$prefix/share/applications/$id.desktop" || fail "desktop entry lacks text/x-ini"
rm -rf "$mime"

# Terminal answers need no window system.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/quorvel" --version) || fail "--version"
[ "$out" = "Quorvel $version" ] || fail "--version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/quorvel" --help) || fail "--help"
case $out in *"[FILE]"*) ;; *) fail "--help printed '$out'" ;; esac

[ $failed -eq 0 ] && echo "install tree: all checks passed"
exit $failed
