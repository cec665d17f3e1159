#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each one for a number
# of seconds, default 60 (0 only replays the seed corpus), with its seeds and
# dictionary. Exits non-zero when any target finds an input that fails; the
# input is kept in build/fuzz/findings/. New corpus entries go to
# build/fuzz/corpus/, outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
targets=(fuzz_viewer_block fuzz_compose_cleanup fuzz_sign_line_count fuzz_encoded_words fuzz_reply_path fuzz_mail_date
  fuzz_picker_names)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

failed=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  if [ "$seconds" -gt 0 ]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-runs=0)
  fi
  echo "== $target: ${seconds}s"
  if ! "build/fuzz/bin/$target" "${limit[@]}" -max_len=8192 -timeout=10 -print_final_stats=1 \
      -dict="fuzz/dict/$target.dict" -artifact_prefix="$findings/" \
      "$corpus" "fuzz/corpus/$target" 2>"build/fuzz/$target.log"; then
    tail -n 60 "build/fuzz/$target.log"
    failed+=("$target")
  else
    grep -E '^(stat::|Done|INFO: seed corpus)' "build/fuzz/$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found failing inputs in: ${failed[*]} (see build/fuzz/findings/)" >&2
  exit 1
fi
