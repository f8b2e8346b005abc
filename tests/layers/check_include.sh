#!/bin/bash
# check_include.sh COMPILER VIEW HEADER compiles|fails
# Compiles a file that includes HEADER, with VIEW (a layer's include folder)
# as its only include folder. "fails" passes only when the compiler stops
# because HEADER cannot be found from that layer.
set -u
compiler="$1" view="$2" header="$3" expect="$4"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include "%s"\n' "$header" > "$probe/probe.cpp"
output="$("$compiler" -std=c++20 -fsyntax-only -I"$view" "$probe/probe.cpp" 2>&1)"
status=$?
case "$expect" in
    compiles)
        [[ $status == 0 ]] && exit 0
        echo "$header does not compile in $view:" >&2
        echo "$output" >&2
        exit 1 ;;
    fails)
        if [[ $status != 0 ]] && grep -qF "$header: No such file or directory" <<< "$output"; then exit 0; fi
        echo "$header is reachable from $view:" >&2
        echo "$output" >&2
        exit 1 ;;
esac
echo "expect compiles or fails, not $expect" >&2
exit 2
