#!/bin/sh
# check_install.sh BUILD: `cmake --install` into a temporary prefix puts every file in place and
# the installed binary plays from there.
build=$1
here=$(dirname "$0")
. "$here/installed_files.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
expect_installed "$prefix" || exit 1
expect_plays "$prefix" || exit 1
echo "installed and played from $prefix"
