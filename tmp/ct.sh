#!/bin/bash
# usage: ct.sh REGEX [preset]
cd /work/wt-cond
preset=${2:-win64}
source scripts/wine-session.sh
tovrek_begin_wine_session "$PWD/build/$preset/wineprefix"
ctest --preset $preset -R "$1" --output-on-failure 2>&1 | tail -${3:-40}
