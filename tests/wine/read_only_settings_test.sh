#!/usr/bin/env bash
# Settings that nothing may write, not even the superuser (who writes a file
# marked read-only all the same): the immutable attribute on a settings file,
# and on a folder that has no settings file yet. Runs the Immutable tests of
# settings_file_test twice per case: saving fails silently and touches
# nothing, then a fresh process (the client's next start) loads what the file
# held. The attribute is always taken off again, also when a step fails.
# Usage: read_only_settings_test.sh SOURCE_DIR TEST_PROGRAM WINEPREFIX WORK_DIR
# Exits 77 (skipped) where the immutable attribute cannot be set.
set -euo pipefail
src=$1
program=$2
prefix=$3
work=$(mktemp -d "$4/read-only-settings.XXXXXX")
immutable=()
cleanup() {
  for path in "${immutable[@]}"; do chattr -i "$path" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

if ! touch "$work/probe" || ! chattr +i "$work/probe" 2>/dev/null; then
  echo "skipped: chattr +i is not possible here (needs a filesystem with the immutable attribute and CAP_LINUX_IMMUTABLE)"
  exit 77
fi
chattr -i "$work/probe"
rm -f "$work/probe"

# run_case NAME SETTINGS_PATH NAMES SHOW_MISSING
run_case() {
  local name=$1 settings=$2 test log
  for test in SavingFailsSilentlyAndTouchesNothing TheNextStartLoadsWhatTheFileHeld; do
    log="$work/$name-$test.log"
    if ! VARNOOK_IMMUTABLE_SETTINGS="$(windows_path "$settings")" VARNOOK_IMMUTABLE_NAMES=$3 \
        VARNOOK_IMMUTABLE_SHOW_MISSING=$4 \
        sh "$src/cmake/wine-run.sh" "$prefix" "$program" --gtest_filter="ImmutableSettingsTest.$test" >"$log" 2>&1 ||
        ! grep -q '^\[  PASSED  \] 1 test' "$log"; then
      cat "$log"
      echo "FAILED: $name: $test"
      exit 1
    fi
    echo "passed: $name: $test"
  done
}

mkdir "$work/file"
printf '[main]\r\nnoheader=1\r\nn=2\r\n00=To\r\n01=Cc\r\n' >"$work/file/Varnook.ini"
chattr +i "$work/file/Varnook.ini"
immutable+=("$work/file/Varnook.ini")
run_case "an immutable file" "$work/file/Varnook.ini" "To,Cc" 1

mkdir "$work/folder"
chattr +i "$work/folder"
immutable+=("$work/folder")
run_case "an immutable folder without a file" "$work/folder/Varnook.ini" "" 0
