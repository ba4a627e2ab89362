#!/usr/bin/env bash
# Sourced, from the top of the source tree, by the scripts that need these
# facts, so that each is read in one place.
# shellcheck disable=SC2034 # the scripts that source this use them

# The version, as project() in CMakeLists.txt sets it.
version=$(sed -n 's/^project(knjiga VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The Linux targets, one line each of cmake/targets.txt.
mapfile -t targets < <(grep -v '^#' cmake/targets.txt | grep .)

# columns LINE: the columns of a line of targets, by the names that the
# list's opening comment gives them.
columns() { read -r cpu triple arch qemu oldest suite <<<"$1"; }
