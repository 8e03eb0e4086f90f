; SPDX-FileCopyrightText: 2026 Крамелит developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The installer: for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kramelit, with a Start-menu entry and an entry in
; "Apps and features"; its uninstaller removes exactly what it put there.
; Built by package.cmake, which passes the defines below and the two lists of
; files made from the portable folder.
;   OUTFILE VERSION PUBLISHER HOMEPAGE STAGE FILES_INSTALL FILES_UNINSTALL
Unicode true
; A 64-bit installer for a 64-bit program: it runs where the program runs,
; and under a Wine that has no 32-bit half.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "WinVer.nsh"

!define APP_NAME "Крамелит"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kramelit"
; Qt 6, which the program is built on, runs on Windows 10 from version 1809
; (build 17763) and on Windows 11; on anything older its DLLs do not load.
!define LEAST_BUILD 17763
; The exit codes of a silent run that changed nothing: Windows' own
; ERROR_OLD_WIN_VERSION, and ERROR_BUSY for a program that would not close.
!define EXIT_OLD_WINDOWS 1150
!define EXIT_PROGRAM_RUNS 170

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kramelit"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} ${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© 2026 ${PUBLISHER}"

!define MUI_ICON "${STAGE}\kramelit.ico"
!define MUI_UNICON "${STAGE}\kramelit.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kramelit.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licenses\GPL-3.0-or-later.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The finish page opens on its Finish button, the default. A check box with
; the focus has its focus frame drawn tight round its text, which under Wine
; covers the last letter of "Запустить Крамелит".
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one shown where the system's language is neither.
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

; The lines are broken by hand, and each ends in three no-break spaces: a
; message box (Wine's) that measures a line narrower than it draws it then
; still shows its end, and one that wraps lines itself has none to wrap.
LangString OLD_WINDOWS ${LANG_RUSSIAN} "Крамелит работает в 64-битной Windows 10   $\r$\n(версии 1809 или новее) и в Windows 11.   $\r$\nWindows на этом компьютере старше,   $\r$\nи ничего не установлено.   $\r$\n$\r$\nНа этом компьютере Крамелит работает   $\r$\nв браузере, на странице   $\r$\n${HOMEPAGE}   "
LangString OLD_WINDOWS ${LANG_ENGLISH} "Крамелит runs on 64-bit Windows 10   $\r$\n(version 1809 or later) and on Windows 11.   $\r$\nThe Windows on this computer is older,   $\r$\nand nothing has been installed.   $\r$\n$\r$\nOn this computer Крамелит works   $\r$\nin the web browser, on the page   $\r$\n${HOMEPAGE}   "
LangString STILL_RUNNING ${LANG_RUSSIAN} "Крамелит открыт и не закрывается.   $\r$\nЗакройте его и начните снова:   $\r$\nничего не изменено.   "
LangString STILL_RUNNING ${LANG_ENGLISH} "Крамелит is open and does not close.   $\r$\nClose it and start again:   $\r$\nnothing has been changed.   "

; Whether the program runs: its window is there, or Windows keeps its file
; open (as it does a running program's, which cannot be deleted then).
; $0 is 1 while it runs, else 0.
!macro PROGRAM_RUNS un
Function ${un}ProgramRuns
  StrCpy $0 0
  FindWindow $1 "" "${APP_NAME}"
  ${If} $1 <> 0
    StrCpy $0 1
  ${ElseIf} ${FileExists} "$INSTDIR\kramelit.exe"
    ClearErrors
    FileOpen $1 "$INSTDIR\kramelit.exe" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asks a running program to close, as its close box would (WM_CLOSE to its
; window), and waits up to 10 s for it to end. Where it still runs, says so
; and ends this installer or uninstaller before anything is changed, with
; EXIT_PROGRAM_RUNS in a silent run.
Function ${un}CloseProgram
  StrCpy $2 0
  ${Do}
    Call ${un}ProgramRuns
    ${If} $0 = 0
      Return
    ${EndIf}
    ${If} $2 = 0
      FindWindow $1 "" "${APP_NAME}"
      ${If} $1 <> 0
        SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=2000
      ${EndIf}
    ${EndIf}
    Sleep 250
    IntOp $2 $2 + 1
  ${LoopUntil} $2 >= 40
  MessageBox MB_ICONSTOP|MB_OK "$(STILL_RUNNING)" /SD IDOK
  SetErrorLevel ${EXIT_PROGRAM_RUNS}
  Quit
FunctionEnd
!macroend
!insertmacro PROGRAM_RUNS ""
!insertmacro PROGRAM_RUNS "un."

Function .onInit
  ; The version first: on an older Windows the program cannot start, and a
  ; silent install must not leave a school's PCs with a program that fails
  ; at its first start.
  ${IfNot} ${AtLeastBuild} ${LEAST_BUILD}
    MessageBox MB_ICONSTOP|MB_OK "$(OLD_WINDOWS)" /SD IDOK
    SetErrorLevel ${EXIT_OLD_WINDOWS}
    Quit
  ${EndIf}
  Call CloseProgram
FunctionEnd

Function FinishShow
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $HWNDPARENT ${WM_NEXTDLGCTL} $0 1
FunctionEnd

Function un.onInit
  Call un.CloseProgram
FunctionEnd

Section
  SetShellVarContext current
  ; An installed version is uninstalled first, by its own uninstaller run
  ; in place, so that no file of it that this version lacks is left; the
  ; entry in "Apps and features" is then this version's alone.
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\uninstall.exe"
    ExecWait '"$R0\uninstall.exe" /S _?=$R0' $R1
    ${If} $R1 <> 0
      MessageBox MB_ICONSTOP|MB_OK "$(STILL_RUNNING)" /SD IDOK
      SetErrorLevel ${EXIT_PROGRAM_RUNS}
      Quit
    ${EndIf}
    ; Run in place, the uninstaller cannot delete itself.
    Delete "$R0\uninstall.exe"
    RMDir "$R0"
  ${EndIf}
  !include "${FILES_INSTALL}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\kramelit.exe" "" "$INSTDIR\kramelit.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kramelit.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  ; Only the files the installer put there, then their folders if empty: a
  ; folder the user chose may hold files of their own.
  !include "${FILES_UNINSTALL}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The per-user programs folder, which the installer may have made; kept
  ; if anything else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
