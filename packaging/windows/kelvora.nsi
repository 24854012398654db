; The Windows installer: installs the program folder to Program Files\Kelvora (so the settings go to
; %APPDATA%\Kelvora), adds a Start-menu entry and registers the uninstaller in the list of programs.
; makensis -DVERSION=22.0 -DSOURCE=<program folder> -DOUTFILE=<installer> kelvora.nsi
; 64-bit, as the programs are.
Target amd64-unicode
ManifestDPIAware true
!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvora"

Name "Kelvora 郵便番号検索"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kelvora"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1041 "ProductName" "Kelvora"
VIAddVersionKey /LANG=1041 "FileDescription" "Kelvora セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (c) 2026 Kelvora developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Kelvora"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\kelvora.exe"
  File "${SOURCE}\kelvora-cli.exe"
  File "${SOURCE}\qlKEN_ALL.CSV"
  File "${SOURCE}\qlKEN_ALL.index.tsv"
  File "${SOURCE}\ravto.htm"
  File "${SOURCE}\README.txt"
  File "${SOURCE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kelvora 郵便番号検索.lnk" "$INSTDIR\kelvora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kelvora 郵便番号検索"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kelvora developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's settings in %APPDATA%\Kelvora stay.
Section "Uninstall"
  Delete "$INSTDIR\kelvora.exe"
  Delete "$INSTDIR\kelvora-cli.exe"
  Delete "$INSTDIR\qlKEN_ALL.CSV"
  Delete "$INSTDIR\qlKEN_ALL.index.tsv"
  Delete "$INSTDIR\ravto.htm"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kelvora 郵便番号検索.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
