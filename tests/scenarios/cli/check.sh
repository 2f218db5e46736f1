#!/bin/sh
# Runs glimmerfete and checks its exit code and that its output holds a text:
#   check.sh BINARY EXPECTED_EXIT TEXT [ARGS...]
bin=$1 want=$2 text=$3
shift 3
out=$("$bin" "$@" 2>&1)
got=$?
printf '%s\n' "$out"
if [ "$got" -ne "$want" ]; then
    echo "check: exit $got, expected $want"
    exit 1
fi
case "$out" in
*"$text"*) exit 0 ;;
esac
echo "check: output lacks: $text"
exit 1
