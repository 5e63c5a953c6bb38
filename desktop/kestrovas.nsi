; The Windows installer, made by scripts/package-windows.sh with
;   makensis -NOCD -DVERSION=... -DAPP_DIR=... -DUNINSTALL_LIST=... -DOUT_FILE=... kestrovas.nsi
; APP_DIR is the program's folder as the portable zip has it; UNINSTALL_LIST names its files and
; folders for the uninstaller, which removes those and nothing else.
;
; It installs for the current user alone, with no administrator rights, into
; %LOCALAPPDATA%\Programs\Kestrovas, adds a Start-menu entry with the program's icon and lists
; the program under the installed apps, with its publisher (the program's own name) and size,
; from where the uninstaller removes it. /S installs and
; uninstalls silently; /D=folder, last on the command line, installs elsewhere.
;
; A first installation also notes what it had to make around its own: the folders above the
; program's folder that were missing (%LOCALAPPDATA%\Programs on a new account) and the list of
; installed apps, when the user had none yet. The uninstaller removes those again, as far as
; nothing else has come into them.

; A 64-bit installer for a 64-bit program: it then also runs where no 32-bit layer is installed.
Target amd64-unicode
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"

!define NAME "Kestrovas"
!define INSTALLED_APPS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${INSTALLED_APPS_KEY}\Kestrovas"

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

; What a first installation makes around its own folder and key: $0 the highest of the missing
; folders above $INSTDIR (empty if none was missing), $1 1 if the list of installed apps is new.
Function NoteWhatIsMissing
    StrCpy $0 ""
    StrCpy $2 "$INSTDIR"
    ${Do}
        ${GetParent} "$2" $2
        ${If} $2 == ""
        ${OrIf} ${FileExists} "$2\*.*"
            ${Break}
        ${EndIf}
        StrCpy $0 "$2"
    ${Loop}
    ClearErrors
    EnumRegKey $2 HKCU "${INSTALLED_APPS_KEY}" 0
    ${If} ${Errors}
        StrCpy $1 1
    ${Else}
        StrCpy $1 0
    ${EndIf}
FunctionEnd

Section "Install"
    SetShellVarContext current
    ; An installation over an earlier one keeps the earlier one's notes.
    ClearErrors
    ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} ${Errors}
        Call NoteWhatIsMissing
    ${Else}
        ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "MadeFolder"
        ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "MadeList"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File /r "${APP_DIR}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kestrovas.exe" "" "$INSTDIR\kestrovas.ico" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${NAME}"
    ; The size the installed apps show, in KiB: all that is in the program's folder now, the
    ; uninstaller included.
    ${GetSize} "$INSTDIR" "/S=0K" $4 $5 $6
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $4
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrovas.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${If} $0 != ""
        WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeFolder" "$0"
    ${EndIf}
    ${If} $1 == 1
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeList" 1
    ${EndIf}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "MadeFolder"
    ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "MadeList"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The folders the first installation made above the program's folder, each only if empty.
    ${If} $0 != ""
        StrCpy $2 "$INSTDIR"
        ${Do}
            ${GetParent} "$2" $2
            ${If} $2 == ""
                ${Break}
            ${EndIf}
            ClearErrors
            RMDir "$2"
            ${If} ${Errors} ; not empty, and then neither is any folder above it
                ${Break}
            ${EndIf}
        ${LoopUntil} $2 == $0
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${If} $1 == 1
        DeleteRegKey /ifempty HKCU "${INSTALLED_APPS_KEY}"
    ${EndIf}
SectionEnd
