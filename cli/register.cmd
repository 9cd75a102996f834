@echo off
rem Registers the Tarnwick add-in for the current user; no administrator
rem rights. tnwk-addin.dll beside this file is the 32-bit add-in that VB6 (and
rem 32-bit Office) loads; on 64-bit Windows x64\tnwk-addin.dll, its 64-bit
rem twin, is registered too, for the VBA editor of 64-bit Office. Each DLL goes
rem to the regsvr32 of its own bitness: a DLL of the other one does not load.
rem   register.cmd        register both
rem   register.cmd /u     remove them again, as unregister.cmd does
rem Exit status: 0 done; 1 a DLL is missing or regsvr32 failed; 2 this
rem 64-bit Windows has no 32-bit regsvr32 (SysWOW64), and nothing else failed.
rem Messages stay out of parentheses: cmd would read them as a block.
setlocal EnableExtensions DisableDelayedExpansion

set "verb=register"
set "done=registered"
set "switches=/s"
if /i "%~1"=="/u" set "verb=unregister"
if /i "%~1"=="/u" set "done=unregistered"
if /i "%~1"=="/u" set "switches=/s /u"
set "here=%~dp0"
set "failed=0"
set "nowow=0"

rem Which regsvr32 runs which DLL. 64-bit Windows shows a 32-bit cmd the
rem 32-bit SysWOW64 as its System32; it reaches the 64-bit System32 as
rem Sysnative instead. On 32-bit Windows there is no twin to load.
set "native=%PROCESSOR_ARCHITECTURE%"
if defined PROCESSOR_ARCHITEW6432 set "native=%PROCESSOR_ARCHITEW6432%"
set "regsvr32_64="
set "system64=System32"
if defined PROCESSOR_ARCHITEW6432 set "system64=Sysnative"
if /i "%native%"=="x86" goto :windows32
set "regsvr32_32=%SystemRoot%\SysWOW64\regsvr32.exe"
set "regsvr32_64=%SystemRoot%\%system64%\regsvr32.exe"
goto :run
:windows32
set "regsvr32_32=%SystemRoot%\System32\regsvr32.exe"

:run
call :one "32-bit add-in for VB6" "%regsvr32_32%" "%here%tnwk-addin.dll"
if defined regsvr32_64 call :one "64-bit add-in for the VBA editor" "%regsvr32_64%" "%here%x64\tnwk-addin.dll"

set "status=0"
if "%nowow%"=="1" set "status=2"
if not "%failed%"=="0" set "status=1"
if "%status%"=="0" echo The Tarnwick add-in is %done% for %USERNAME%.
if "%status%"=="0" if "%verb%"=="register" echo In VB6: Add-Ins ^> Add-In Manager ^> "Tarnwick Add-In" ^> Loaded/Unloaded.
if not "%status%"=="0" >&2 echo %verb%.cmd: not everything was %done%, as said above. Exit status %status%.

rem Double-clicked, the console would close before the outcome can be read:
rem a console started for a file of this folder waits for a key.
set "pause_at_end=0"
call :started_here
if "%pause_at_end%"=="1" pause
exit /b %status%

rem :one WHAT REGSVR32 DLL - one DLL through one regsvr32. regsvr32 runs
rem silently, /s: no message box; the outcome is printed here instead.
:one
set "what=%~1"
set "regsvr32=%~2"
set "dll=%~3"
if exist "%dll%" goto :one_dll
>&2 echo %verb%.cmd: the %what% is missing: "%dll%". Unpack the whole zip and run this file from its folder.
set "failed=1"
exit /b 0
:one_dll
if exist "%regsvr32%" goto :one_regsvr32
if /i not "%regsvr32%"=="%SystemRoot%\SysWOW64\regsvr32.exe" goto :one_no_regsvr32
>&2 echo %verb%.cmd: the %what% was not %done%: this 64-bit Windows has no 32-bit regsvr32, "%regsvr32%" is missing.
set "nowow=1"
exit /b 0
:one_no_regsvr32
>&2 echo %verb%.cmd: the %what% was not %done%: "%regsvr32%" is missing.
set "failed=1"
exit /b 0
:one_regsvr32
"%regsvr32%" %switches% "%dll%"
set "code=%errorlevel%"
if "%code%"=="0" goto :one_done
>&2 echo %verb%.cmd: the %what% was not %done%: "%regsvr32%" %switches% "%dll%" failed with exit status %code%.
set "failed=1"
exit /b 0
:one_done
echo %done%: the %what%, "%dll%"
exit /b 0

rem :started_here - sets pause_at_end to 1 when this console's command line
rem names this folder, as Explorer's cmd /c for a double-clicked file does; a
rem command prompt's own line does not.
:started_here
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if not defined line exit /b 0
set "rest=!line:%here%=!"
if "!rest!"=="!line!" exit /b 0
endlocal & set "pause_at_end=1"
exit /b 0
