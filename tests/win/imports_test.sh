#!/usr/bin/env bash
# The programs start on Windows 7 SP1 and later, 32-bit or 64-bit, with nothing beside them: each
# imports only DLLs that Windows 7 itself has (no MinGW run-time DLL, no API set of a later
# Windows or of the Universal CRT), no function that kernel32 gained after Windows 7, and its
# header asks for subsystem version 6.1 at most.
# usage: imports_test.sh OBJDUMP PROCESSOR PROGRAM...   (PROCESSOR: x86_64 or i686)
set -u
objdump=$1
processor=$2
shift 2
case "$processor" in
  x86_64) format=pei-x86-64 ;;
  i686) format=pei-i386 ;;
  *) echo "FAIL: unknown processor $processor"; exit 1 ;;
esac
# The system's own DLLs of Windows 7 SP1 that a desktop program of this kind may import.
windows7_dlls=" advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll gdi32.dll
  imm32.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll
  secur32.dll shell32.dll shlwapi.dll user32.dll usp10.dll uxtheme.dll version.dll winmm.dll
  ws2_32.dll "
windows7_dlls=" $(echo $windows7_dlls) "
# Functions of kernel32 that came with Windows 8 or later and that C and C++ run-times reach for.
later_functions="GetSystemTimePreciseAsFileTime CreateFile2 GetCurrentThreadStackLimits
  WaitOnAddress WakeByAddressSingle WakeByAddressAll SetThreadDescription GetThreadDescription
  InitializeSynchronizationBarrier EnterSynchronizationBarrier CreateEventExW GetOverlappedResultEx
  SetDefaultDllDirectories"
failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL $*"
}

for program in "$@"; do
  name=${program##*/}
  headers=$("$objdump" -p "$program") || { fail "$name: $objdump -p cannot read it"; continue; }
  grep -q "file format $format\$" <<< "$headers" || fail "$name is not $format"
  subsystem=$(awk '$1 == "MajorSubsystemVersion" { major = $2 } $1 == "MinorSubsystemVersion" { minor = $2 }
    END { print major "." minor }' <<< "$headers")
  [[ "$subsystem" == 6.1 ]] || fail "$name asks for subsystem version $subsystem, not 6.1 (Windows 7)"
  dlls=$(sed -n 's/^\tDLL Name: //p' <<< "$headers" | tr 'A-Z' 'a-z' | sort -u)
  [[ -n "$dlls" ]] || fail "$name imports no DLL: the listing was not read"
  for dll in $dlls; do
    [[ "$windows7_dlls" == *" $dll "* ]] || fail "$name imports $dll, which is not a DLL of Windows 7"
  done
  # The functions listed under each DLL, as "dll function".
  imports=$(awk -F '[\t ]+' '/^\tDLL Name: / { dll = tolower($4) }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ && dll { print dll, $4 }' <<< "$headers")
  grep -q '^kernel32.dll ' <<< "$imports" || fail "$name: no function of kernel32.dll was read"
  for function in $later_functions; do
    ! grep -qx "kernel32.dll $function" <<< "$imports" || fail "$name imports $function, which Windows 7 lacks"
  done
  echo "$name ($format, subsystem $subsystem):" $dlls
done
[[ "$failures" -eq 0 ]] && echo "passed"
[[ "$failures" -eq 0 ]]
