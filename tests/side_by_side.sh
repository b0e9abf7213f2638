#!/bin/bash
# Runs test programs at the same time and reports each one's output in turn.
# The tests that keep the real clock spend nearly all their time waiting for
# it: one after another they took most of the suite's time on two cores.
#
#   side_by_side.sh NAME -- COMMAND... [--- NAME -- COMMAND...]...
#
# The status is the first failing program's; a program that skips (its
# output says "SKIP   : ") counts as skipped only when no other failed.
set -u
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT

names=()
pids=()
while [ $# -gt 0 ]; do
    name=$1
    shift
    [ "${1:-}" = "--" ] || { echo "side_by_side.sh: '--' must follow the name $name" >&2; exit 2; }
    shift
    command=()
    while [ $# -gt 0 ] && [ "$1" != "---" ]; do command+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    [ ${#command[@]} -gt 0 ] || { echo "side_by_side.sh: no command for $name" >&2; exit 2; }
    index=${#names[@]}
    "${command[@]}" >"$folder/$index" 2>&1 &
    names+=("$name")
    pids+=($!)
done

status=0
failed=()
for index in "${!names[@]}"; do
    wait "${pids[$index]}"
    code=$?
    if [ $code -ne 0 ]; then
        failed+=("${names[$index]}")
        [ $status -eq 0 ] && status=$code
    fi
done

for index in "${!names[@]}"; do
    echo "==== ${names[$index]}"
    if [ $status -ne 0 ]; then
        # A skip must not hide another program's failure from the summary.
        sed 's/^SKIP   : /SKIPPED: /' "$folder/$index"
    else
        cat "$folder/$index"
    fi
done
[ ${#failed[@]} -eq 0 ] || echo "==== failed: ${failed[*]}"
exit $status
