#!/bin/sh
# validate.sh TOOL ARGS...: runs a desktop validator; skipped (77) where it is not installed.
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
fi
exec "$@"
