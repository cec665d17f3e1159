#!/usr/bin/env bash
# Checks that the README names the commands the project really runs: the test
# command is the one .ci/run runs, the main and release commands exist, and
# the version the README and the release name is the one project() gives,
# which is the one the DLL carries (through the generated varnook_version.h).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fail() { echo "docs drift: $*" >&2; status=1; }

ci_command=$(grep -E '^exec ' .ci/run | sed 's/^exec //')
[ "$ci_command" = "bash scripts/test.sh" ] || fail ".ci/run runs '$ci_command', not 'bash scripts/test.sh'"

for command in "bash scripts/test.sh" "bash scripts/preview.sh" "bash scripts/package.sh"; do
  grep -qF "\`$command" README.md || fail "README.md does not give '$command'"
  script=${command#bash }
  [ -f "$script" ] || fail "README.md gives '$command', but $script does not exist"
done

version=$(bash scripts/project-version.sh)
grep -qF "Varnook-$version-win32.zip" README.md || fail "README.md does not name Varnook-$version-win32.zip"
grep -qF "Varnook plug-in $version" release/readme.txt || fail "release/readme.txt is not for version $version"

[ $status -ne 0 ] || echo "docs: README commands match .ci/run and scripts/; version $version everywhere"
exit $status
