#!/bin/sh
# Checks what Varnook.dll shows the system: a 32-bit DLL with address-space
# randomisation and no-execute data on, exactly the sixteen callbacks under
# their plain names, and imports from KERNEL32, USER32 and msvcrt alone.
# Usage: check_dll_interface.sh OBJDUMP DLL
set -eu
objdump=$1
dll=$2
headers=$("$objdump" -p "$dll")

expected="BKC_OnBeforeFilter2
BKC_OnDragDrop
BKC_OnEveryMinute
BKC_OnExit
BKC_OnFinishRetrieve
BKC_OnKeyDispatch
BKC_OnMenuInit
BKC_OnOpenCompose
BKC_OnOpenFolder
BKC_OnOpenMail
BKC_OnOutgoing
BKC_OnPlugInInfo
BKC_OnPlugInSetup
BKC_OnRetrieve
BKC_OnSend
BKC_OnStart"

exports=$(printf '%s\n' "$headers" |
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | LC_ALL=C sort)
status=0
if ! printf '%s\n' "$headers" | grep -Eq '^Magic[[:space:]]+010b'; then
  echo "not a PE32 (32-bit) image" >&2
  status=1
fi
characteristics=$(printf '%s\n' "$headers" | sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\).*/\1/p')
# 0x0040 DYNAMIC_BASE, 0x0100 NX_COMPAT.
if [ -z "$characteristics" ] || [ $((0x$characteristics & 0x0140)) -ne $((0x0140)) ]; then
  echo "DllCharacteristics ${characteristics:-missing}: DYNAMIC_BASE and NX_COMPAT must be set" >&2
  status=1
fi
if [ "$exports" != "$expected" ]; then
  echo "exports differ from the sixteen callbacks:" >&2
  printf '%s\n' "$exports" >&2
  status=1
fi

imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ -z "$imports" ]; then
  echo "no import table found" >&2
  status=1
fi
for library in $imports; do
  case $(printf '%s' "$library" | tr '[:lower:]' '[:upper:]') in
  KERNEL32.DLL | USER32.DLL | MSVCRT.DLL) ;;
  *)
    echo "imports from $library" >&2
    status=1
    ;;
  esac
done
[ $status -ne 0 ] || echo "Varnook.dll: PE32, DllCharacteristics $characteristics, 16 plain-name exports; imports: $(echo $imports)"
exit $status
