#!/bin/sh
# path_without_emulators.sh FOLDER: fills FOLDER with links to every program
# on PATH but Wine's and qemu's, the first of each name as PATH finds it.
set -eu
bin=$1
mkdir -p "$bin"
IFS=:
for folder in $PATH; do
  for program in "$folder"/*; do
    name=${program##*/}
    case $name in wine* | qemu-*) continue ;; esac
    if [ -f "$program" ] && [ -x "$program" ] && [ ! -e "$bin/$name" ]; then
      ln -s "$program" "$bin/$name"
    fi
  done
done
