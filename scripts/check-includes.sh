#!/usr/bin/env bash
# Checks the include rule of the portable core (text/CMakeLists.txt): each
# folder of text/ includes only from itself, common/ and the folders listed
# for it here, and nothing in text/ includes Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [common]="common"
  [header]="header common"
  [views]="views common header decode date"
  [viewer]="viewer common header views decode date host"
  [reply]="reply common host"
  [decode]="decode common"
  [date]="date common"
)

status=0
for folder in text/*/; do
  folder=${folder%/}; name=${folder#text/}
  if [ -z "${allowed[$name]+set}" ]; then
    echo "include rule: $folder has no entry in scripts/check-includes.sh" >&2; status=1; continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}; target=${hit#*:}
    case "$target" in
      windows.h|*/windows.h) echo "include rule: $file includes Windows" >&2; status=1; continue ;;
    esac
    top=${target%%/*}
    [ "$top" = text ] && { rest=${target#text/}; top=${rest%%/*}; }
    [[ " ${allowed[$name]} " == *" $top "* ]] && continue
    case "$target" in */*) echo "include rule: $file includes $target" >&2; status=1 ;; esac
  done < <(grep -HoE '^#include [<"][^>"]+' "$folder"/*.cpp "$folder"/*.h 2>/dev/null |
           sed -E 's/#include [<"]//' | grep -iE '(^text/|^host/|windows\.h)')
done
[ $status -ne 0 ] || echo "includes: every folder of text/ keeps to its include rule"
exit $status
