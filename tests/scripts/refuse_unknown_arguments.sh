#!/usr/bin/env bash
# Every script of scripts/ refuses an argument it does not know with its
# usage (exit status 2) before it does anything, and answers --help with it
# (status 0). One that went on instead would start a build or an install:
# the time limit ends it, and the case fails.
set -uo pipefail
cd "$(dirname "$0")/../.."

failed=0
check() {
    local expected=$1; shift
    local output status
    output=$(timeout 20 "$@" 2>&1)
    status=$?
    if [[ $status -ne $expected || $output != usage:* ]]; then
        echo "FAIL: $* gave status $status (expected $expected): ${output:0:200}"
        failed=1
    fi
}

for script in scripts/*; do
    check 2 "$script" --bogus
    check 0 "$script" --help
done
check 2 scripts/fuzz 5 no_such_target
check 2 scripts/fuzz five
check 2 scripts/package -Dnot-a-setting
check 2 scripts/package --windows --bogus
check 2 tests/scripts/windows_install_check.sh --bogus
check 2 tests/scripts/run_check.sh --bogus
check 0 tests/scripts/run_check.sh --help
check 2 scripts/check-install /tmp extra
exit $failed
