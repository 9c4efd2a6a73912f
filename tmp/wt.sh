#!/bin/bash
# usage: wt.sh FILTER [preset]
cd /work/wt-cond
preset=${2:-win64}
source scripts/wine-session.sh
tovrek_begin_wine_session "$PWD/build/$preset/wineprefix"
cd build/$preset && TOVREK_EXE=$PWD/Tovrek2010.exe timeout 600 ./wine-run.sh ./wine_tests.exe --gtest_filter="$1" 2>&1 | tail -${3:-60}
