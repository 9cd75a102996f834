@echo off
rem Removes the Tarnwick add-in's registration for the current user: both DLLs,
rem as register.cmd registered them, with its messages and exit status.
call "%~dp0register.cmd" /u
exit /b %errorlevel%
