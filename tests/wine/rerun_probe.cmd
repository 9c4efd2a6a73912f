@echo off
rem A program for the Wine runner's test. Each run leaves a line in %1\runs.txt; %2 says what the runs do:
rem   silent-once  the first run ends with 3 before printing anything, the next prints a line and ends with 0;
rem   silent       every run ends with 3 before printing anything;
rem   fails        a run prints a line and ends with 1, as a test whose assertion failed.
set first=yes
if exist "%~1\runs.txt" set first=no
echo run>>"%~1\runs.txt"
if "%~2"=="fails" goto fails
if "%~2"=="silent" exit /b 3
if "%first%"=="yes" exit /b 3
echo printed on the second run
exit /b 0
:fails
echo an assertion failed
exit /b 1
