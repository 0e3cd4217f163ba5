#!/bin/sh
# Stands in for the emulator of a cross build that found none when it was
# configured. ctest skips a test whose output holds the line below
# (cmake/emulator.cmake).
echo "skipped: no emulator for this target was found when the build was configured" \
  "(Wine for Numvale.dll, qemu-user for the other Linux hosts: scripts/install-deps test" \
  "installs them; then configure again)"
exit 1
