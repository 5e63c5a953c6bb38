; The Windows installer, made by scripts/package-windows.sh with
;   makensis -NOCD -DVERSION=... -DAPP_DIR=... -DUNINSTALL_LIST=... -DOUT_FILE=... kestrovas.nsi
; APP_DIR is the program's folder as the portable zip has it; UNINSTALL_LIST names its files and
; folders for the uninstaller, which removes those and nothing else.
;
; It installs for the current user alone, with no administrator rights, into
; %LOCALAPPDATA%\Programs\Kestrovas, adds a Start-menu entry with the program's icon and lists
; the program under the installed apps, from where the uninstaller removes it. /S installs and
; uninstalls silently; /D=folder, last on the command line, installs elsewhere.

; A 64-bit installer for a 64-bit program: it then also runs where no 32-bit layer is installed.
Target amd64-unicode
!include "MUI2.nsh"

!define NAME "Kestrovas"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrovas"

Name "${NAME} ${VERSION}"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} installer"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${APP_DIR}\kestrovas.ico"
!define MUI_UNICON "${APP_DIR}\kestrovas.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestrovas.exe"
!insertmacro MUI_PAGE_LICENSE "${APP_DIR}\licenses\GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${APP_DIR}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kestrovas.exe" "" "$INSTDIR\kestrovas.ico" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrovas.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
