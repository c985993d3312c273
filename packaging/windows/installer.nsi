; The Windows installer: installs for the current user only, without administrator rights, and
; registers an uninstaller in the user's list of programs. It carries both builds and installs the
; 64-bit programs on a 64-bit Windows, the 32-bit ones elsewhere; it is a 32-bit program itself,
; so that every Windows starts it. Built by scripts/package:
; makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DTITLE=... -DPUBLISHER=... -DFILES64=folder
;          -DFILES32=folder -DICON=batchcalc.ico -DOUTFILE=setup.exe installer.nsi
Unicode true
!ifdef TARGET
  ; A 64-bit build of the same installer, for tests on a system that runs no 32-bit programs.
  Target ${TARGET}
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
; The installed files keep the times they have in FILES64 and FILES32: the last commit's, as in
; the zips.
SetDateSave on
RequestExecutionLevel user
ManifestDPIAware true

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BatchCalc"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\BatchCalc"
Icon "${ICON}"
UninstallIcon "${ICON}"
; Every page's bottom line names the product, not the maker of the installer.
BrandingText "BatchCalc ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${TITLE} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright (c) The BatchCalc authors, MIT License"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include x64.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\BatchCalc.exe"
; The Chinese text names the button [我同意(I)], while the button reads 我接受(I).
!define MUI_LICENSEPAGE_TEXT_BOTTOM "如果你接受许可证的条款，请点击 [我接受(I)] 继续安装。你必须在同意后才能安装 $(^NameDA) 。"
!insertmacro MUI_PAGE_LICENSE "${FILES64}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Every file the installer writes, so that the uninstaller removes exactly these.
!macro PROGRAM_FILES DO
  !insertmacro ${DO} "BatchCalc.exe"
  !insertmacro ${DO} "batchcalc-cli.exe"
  !insertmacro ${DO} "BatchCalc.html"
  !insertmacro ${DO} "README.txt"
  !insertmacro ${DO} "LICENSE.txt"
  !insertmacro ${DO} "THIRD-PARTY.txt"
!macroend
!macro INSTALL_FILE64 NAME
  File "${FILES64}\${NAME}"
!macroend
!macro INSTALL_FILE32 NAME
  File "${FILES32}\${NAME}"
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; One section for each build; .onInit leaves only the one this Windows runs selected, so that the
; directory page states the space of the files it installs.
Section "-64" section64
  SetOutPath "$INSTDIR"
  !insertmacro PROGRAM_FILES INSTALL_FILE64
SectionEnd

Section "-32" section32
  SetOutPath "$INSTDIR"
  !insertmacro PROGRAM_FILES INSTALL_FILE32
SectionEnd

Function .onInit
  ${If} ${RunningX64}
    !insertmacro UnselectSection ${section32}
  ${Else}
    !insertmacro UnselectSection ${section64}
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\BatchCalc.exe"

  WriteRegStr HKCU "${KEY}" "DisplayName" "${TITLE}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$\"$INSTDIR\BatchCalc.exe$\",0"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro PROGRAM_FILES REMOVE_FILE
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
