#!/bin/sh
# check_package.sh BUILD: CPack makes glimmerfete_VERSION_ARCH.deb; unpacked into an empty root
# with dpkg -x, it holds the whole game, and the installed binary plays the autoplay from there.
build=$1
here=$(dirname "$0")
. "$here/installed_files.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
(cd "$build" && cpack -G DEB >/dev/null) || { echo "cpack failed"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$(ls "$build"/package/glimmerfete_*_"$arch".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no glimmerfete_VERSION_$arch.deb in $build/package"; exit 1; }
dpkg-deb --field "$deb" Package Version Architecture Depends Section
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || exit 1
expect_installed "$root/usr" || exit 1
expect_plays "$root/usr" || exit 1
echo "$deb installs and plays"
