#!/bin/sh
# Runs a check (check.sh and its arguments) under a virtual X display. Where none can be had it
# says so and exits 77, which CTest reports as skipped rather than leaving the test out unseen.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: no xvfb-run on this machine (Debian package xvfb)"
    exit 77
fi
if ! xvfb-run -a true >/dev/null 2>&1; then
    echo "skipped: xvfb-run cannot start an X server here"
    exit 77
fi
exec xvfb-run -a sh "$@"
