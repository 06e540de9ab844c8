#!/usr/bin/env bash
# Builds the catalogue files into BUILD_DIR/data from Debian's astronomy data
# packages, fetched once into a cache outside the source tree.
source "$(dirname "$0")/lib.sh"
build_dir=${1:?usage: build-data.sh BUILD_DIR}
mkdir -p "$build_dir/data"
