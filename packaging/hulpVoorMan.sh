#!/bin/sh
# Runs the converter named by LUMARO_CONVERT for help2man. The converter aligns its further
# usage lines under the first; help2man takes only lines that begin with "or:" as more of
# the synopsis, so they are given that form here.
"$LUMARO_CONVERT" "$@" | sed -E 's/^ +(lumaro-convert )/  or:  \1/'
