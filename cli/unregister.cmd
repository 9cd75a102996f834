@echo off
rem Removes the Tarnwick add-in's registration for the current user: both DLLs,
rem as register.cmd registered them, with its messages and exit status.
rem Control passes to register.cmd for good (no call): its exit status is this
rem file's, which a call through Wine's cmd does not pass on.
"%~dp0register.cmd" /u
