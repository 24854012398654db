; The Windows installer: installs the program folder to Program Files\Kelvora (so the settings go to
; %APPDATA%\Kelvora), adds a Start-menu entry and registers the uninstaller in the list of programs.
; The folder is remembered (HKLM\Software\Kelvora, InstallDir): a later install finds it and
; upgrades it in place, wherever it is.
; makensis -DVERSION=22.0 -DFILES=<files.nsh> -DICON=<icon> -DOUTFILE=<installer> kelvora.nsi
; FILES names files.nsh, the macros InstallFiles, RemoveFiles and RemoveFolders that
; scripts/make-dist-windows.sh writes from the program folder's contents.
; 64-bit, as the programs are.
Target amd64-unicode
ManifestDPIAware true
Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT_KEY "Software\Kelvora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvora"
!define MENU_ENTRY "$SMPROGRAMS\Kelvora 郵便番号検索.lnk"
!include "${FILES}"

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

Var Installed  ; the folder of an earlier install, or empty

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderWhenUpgrading
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Kelvora を起動する"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "README.txt を表示する"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; WaitUntilClosed PREFIX: while a program of the folder runs (Windows keeps a running program's
; file locked, so it cannot be opened for writing), asks to close it, with retry and cancel.
; Cancel (and a silent run, which cannot ask) ends with exit code 2 before anything was changed.
!macro WaitUntilClosed PREFIX
Function ${PREFIX}WaitUntilClosed
  StrCpy $R2 "$INSTDIR\kelvora.exe"
  Call ${PREFIX}WaitUntilUnlocked
  StrCpy $R2 "$INSTDIR\kelvora-cli.exe"
  Call ${PREFIX}WaitUntilUnlocked
FunctionEnd

Function ${PREFIX}WaitUntilUnlocked  ; the program's path in $R2
  retry:
  IfFileExists $R2 0 done
  ClearErrors
  FileOpen $R3 $R2 a
  IfErrors 0 unlocked
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "Kelvora が実行中です（$R2）。Kelvora を閉じてから「再試行」を押してください。" \
    /SD IDCANCEL IDRETRY retry
  SetErrorLevel 2
  Abort "Kelvora が実行中のため中止しました"
  unlocked:
  FileClose $R3
  done:
FunctionEnd
!macroend
!insertmacro WaitUntilClosed ""
!insertmacro WaitUntilClosed "un."

Function .onInit
  SetRegView 64
  SetShellVarContext all
  ReadRegStr $Installed HKLM "${PRODUCT_KEY}" "InstallDir"
  ${If} $Installed == ""
    ; Installs made before the folder was remembered have only their uninstall entry.
    ReadRegStr $Installed HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${IfNot} ${FileExists} "$Installed\uninstall.exe"
    StrCpy $Installed ""
  ${EndIf}
  ; An earlier install is upgraded where it is, even when another folder was asked for (/D=):
  ; a second copy would leave the first one unregistered.
  ${If} $Installed != ""
    StrCpy $INSTDIR $Installed
  ${EndIf}
FunctionEnd

Function SkipFolderWhenUpgrading
  ${If} $Installed != ""
    Abort
  ${EndIf}
FunctionEnd

; The installer runs with administrator rights; Explorer starts the program as the user, so that
; its settings go to the user's own %APPDATA%.
Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\kelvora.exe"'
FunctionEnd

Section "Kelvora"
  ${If} $Installed != ""
    DetailPrint "$INSTDIR の Kelvora を更新します"
  ${EndIf}
  Call WaitUntilClosed
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${MENU_ENTRY}" "$INSTDIR\kelvora.exe"
  WriteRegStr HKLM "${PRODUCT_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kelvora 郵便番号検索"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kelvora developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; The program's files go first: the registration and the menu entry are removed only when they
; are all gone, so that a failed uninstall can be run again. The user's settings in
; %APPDATA%\Kelvora stay; the cache of prepared records in %LOCALAPPDATA%\Kelvora goes.
Section "Uninstall"
  Call un.WaitUntilClosed
  ClearErrors
  !insertmacro RemoveFiles
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP \
      "$INSTDIR のファイルを削除できませんでした。アンインストールは完了していません。" /SD IDOK
    SetErrorLevel 2
    Abort "アンインストールは完了していません"
  ${EndIf}
  !insertmacro RemoveFolders
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${MENU_ENTRY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\Kelvora"
SectionEnd
